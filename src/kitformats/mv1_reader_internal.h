// Shared state of one MV1 load: the decoded image with checked reads, the
// offset-to-index maps of every record list, and the failure message.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_format.h"
#include "kitformats/mv1_reader.h"

// A model may hold at most this many decoded elements of any one array per
// byte of its decoded image: counts that stored data does not back (vertices
// with no stored fields, uniform key times, the weight slots of positions
// whose lists end early, the animation lookup table) cannot grow past it.
inline constexpr uint64_t kMv1ElementsPerByte = 16;

// A bounds-checked reader over the image. A read past the end sets ok to
// false and yields 0; callers test ok once after a run of reads.
struct Mv1Cursor {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
  bool ok = true;

  bool Need(uint64_t n) {
    if (!ok || n > size - at) ok = false;
    return ok;
  }
  uint8_t U8() { return Need(1) ? data[at++] : 0; }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint16_t v = LoadU16(data + at);
    at += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    const uint32_t v = LoadU32(data + at);
    at += 4;
    return v;
  }
  float F32() {
    if (!Need(4)) return 0.0f;
    const float v = LoadF32(data + at);
    at += 4;
    return v;
  }
  // An unsigned value of 1, 2 or 4 bytes (0 bytes: 0).
  uint32_t Width(uint32_t bytes) { return bytes == 1 ? U8() : bytes == 2 ? U16() : bytes == 4 ? U32() : 0; }
};

// One record list: offsets by index and indices by offset.
struct Mv1List {
  std::vector<uint32_t> offsets;  // offsets[index]
  std::vector<uint32_t> order;    // offsets in list order
  std::unordered_map<uint32_t, int> index;
};

struct Mv1Load {
  const uint8_t* image = nullptr;
  size_t size = 0;
  ModelBase* model = nullptr;
  Mv1ReadResult result;

  Mv1List frames, materials, textures, meshes, lights, lists, animationSets;
  Mv1List shapeFrames, shapeMeshes, bodies, joints;

  bool Fail(const std::string& why) {
    if (result.message.empty()) result.message = why;
    result.status = Mv1Status::kDamaged;
    return false;
  }
  bool Has(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
  // Word n of the record at offset (the record's size was checked).
  uint32_t Word(uint32_t offset, int n) const { return LoadU32(image + offset + 4 * n); }
  float Float(uint32_t offset, int n) const { return LoadF32(image + offset + 4 * n); }
  uint32_t Header(int n) const { return Word(0, n); }
  Mv1Cursor At(uint32_t offset) const {
    Mv1Cursor c{image, size, 0, true};
    if (offset > size)
      c.ok = false;
    else
      c.at = offset;
    return c;
  }
  // Array positions are ints: no array grows past INT32_MAX either.
  bool WithinBudget(uint64_t elements) const {
    return elements <= kMv1ElementsPerByte * size && elements <= 0x7FFFFFFF;
  }

  // Resolves a reference into a list: 0 gives -1; an offset that is not a
  // record of the list fails.
  bool Ref(const Mv1List& list, uint32_t offset, int* out, const char* what);
  // Resolves a reference into records laid out consecutively.
  bool Consecutive(uint32_t first, uint32_t stride, uint32_t count, uint32_t offset, int* out, const char* what);
  // The NUL-terminated name at a string offset (0: "").
  bool Text(uint32_t offset, std::string* out, const char* what);
};

// Walks a linked record list of `count` records of at least `bytes` bytes
// from `first`; the record's index is its word `indexWord` (-1: its place in
// the list). Links must stay in the image, not revisit a record, and end with
// 0 exactly after `count` records; indices must be below count and unique.
bool Mv1WalkList(Mv1Load* load, uint32_t count, uint32_t first, uint32_t bytes, int indexWord, const char* what,
                 Mv1List* list);

// Steps of the load, in order (each false on a damaged file).
bool Mv1ReadFrameVertices(Mv1Load* load);
bool Mv1ReadMeshes(Mv1Load* load);
bool Mv1ReadTriangleLists(Mv1Load* load);
bool Mv1ComputeNormals(Mv1Load* load);
bool Mv1ReadAnimations(Mv1Load* load);
