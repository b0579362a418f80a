// The byte buffer the MV1 writer fills: fixed records are laid out first, the
// variable data (vertices, list data, keys) is appended after them and the
// records are patched to point at it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_writer.h"

struct Mv1Out {
  std::vector<uint8_t> bytes;

  uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
  void Align() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
  // Appends n zero bytes and returns their offset.
  uint32_t Reserve(size_t n) {
    Align();
    const uint32_t at = Size();
    bytes.resize(bytes.size() + n, 0);
    return at;
  }
  void PutWord(uint32_t offset, int word, uint32_t v) {
    uint8_t* p = bytes.data() + offset + 4 * word;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void PutFloat(uint32_t offset, int word, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    PutWord(offset, word, u);
  }
  void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    U32(u);
  }
  void Width(uint32_t bytesPerValue, uint32_t v) {
    if (bytesPerValue == 1) U8(v);
    if (bytesPerValue == 2) U16(v);
    if (bytesPerValue == 4) U32(v);
  }
};

// Rounds x to the nearest integer in [0, top].
inline uint32_t Mv1Quantise(double x, uint32_t top) {
  if (!(x > 0.0)) return 0;
  if (x >= top) return top;
  return static_cast<uint32_t>(std::lround(x));
}

// Offsets of every fixed record, known before the variable data is written.
struct Mv1Layout {
  std::vector<uint32_t> frames, textures, materials, lights, meshes, lists, keySets, animations, animationSets;
  std::vector<uint32_t> shapeFrames, shapeMeshes, bodies, joints;
  uint32_t skinBones = 0;
  uint32_t boneList = 0;
  uint32_t boneUse = 0;
  uint32_t shapeBlock = 0;
  uint32_t physicsBlock = 0;
};

// Variable data of each kind; each returns the offset of what it appended
// (0 when it appended nothing). false when the model does not fit the
// coding its fields ask for.
bool Mv1WriteFrameVertices(Mv1Out* out, const ModelBase& model, const ModelFrame& frame, uint32_t* at);
bool Mv1WriteMeshVertices(Mv1Out* out, const ModelBase& model, const ModelMesh& mesh, uint32_t* at);
bool Mv1WriteListData(Mv1Out* out, const ModelBase& model, const TriangleList& list, uint32_t* at);
bool Mv1WriteKeyData(Mv1Out* out, const ModelBase& model, const KeySet& set, const Mv1KeyQuantChoice& quant,
                     uint32_t* at);
