// The MV1 model file layout shared by the reader and the writer.
//
// A file is the magic "MV11" and one LZ block. The decoded bytes are placed
// right after the magic, so the image the records live in starts with the
// magic and every offset in it counts from the magic's first byte. Word n of
// the header or of a record is the little-endian u32 at byte 4 n of it; an
// offset or reference of 0 means none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr uint8_t kMv1Magic[4] = {0x4D, 0x56, 0x31, 0x31};  // "MV11"

// Header words.
enum Mv1HeaderWord : int {
  kHwWord2 = 2,
  kHwRawASize = 4,
  kHwRawBSize = 5,
  kHwRawAOffset = 6,
  kHwRawBOffset = 7,
  kHwFrameCount = 8,
  kHwFirstFrame = 9,
  kHwTopLevelCount = 10,
  kHwFirstTopLevel = 11,
  kHwLastTopLevel = 12,
  kHwBoneListCount = 13,
  kHwBoneListOffset = 14,
  kHwMaterialCount = 15,
  kHwFirstMaterial = 16,
  kHwTextureCount = 17,
  kHwFirstTexture = 18,
  kHwMeshCount = 19,
  kHwFirstMesh = 20,
  kHwLightCount = 21,
  kHwFirstLight = 22,
  kHwSkinBoneCount = 23,
  kHwFirstSkinBone = 24,
  kHwBoneUseCount = 25,
  kHwBoneUseOffset = 26,
  kHwListCount = 27,
  kHwFirstList = 28,
  kHwType0Vertices = 31,
  kHwType1Vertices = 32,
  kHwType2Vertices = 33,
  kHwType3Bytes = 34,
  kHwPositionBytes = 35,
  kHwNormalCount = 36,
  kHwMeshVertexBytes = 37,
  kHwFaceCount = 38,
  kHwListVertexCount = 39,
  kHwListIndexCount = 40,
  kHwWord41 = 41,
  kHwWord42 = 42,
  kHwStringSize = 43,
  kHwStringOffset = 44,
  kHwKeyDataBytes = 45,
  kHwKeySetCount = 48,
  kHwKeySetStride = 49,
  kHwFirstKeySet = 50,
  kHwAnimationCount = 51,
  kHwAnimationStride = 52,
  kHwFirstAnimation = 53,
  kHwAnimationSetCount = 54,
  kHwFirstAnimationSet = 55,
  kHwShapeBlock = 60,
  kHwPhysicsBlock = 61,
  kMv1HeaderWords = 62,
};

// Smallest record sizes in bytes (up to the last word the reader uses).
inline constexpr uint32_t kMv1FrameBytes = 55 * 4;
inline constexpr uint32_t kMv1TextureBytes = 14 * 4;
inline constexpr uint32_t kMv1MaterialBytes = 179 * 4;
inline constexpr uint32_t kMv1ToonBytes = 11 * 4;
inline constexpr uint32_t kMv1LightBytes = 25 * 4;
inline constexpr uint32_t kMv1MeshBytes = 19 * 4;
inline constexpr uint32_t kMv1ListBytes = 28;
inline constexpr uint32_t kMv1SkinBoneBytes = 84;
inline constexpr uint32_t kMv1BoneUseBytes = 8;
inline constexpr uint32_t kMv1KeySetBytes = 20;
inline constexpr uint32_t kMv1AnimationBytes = 7 * 4;
inline constexpr uint32_t kMv1AnimationSetBytes = 12 * 4;
inline constexpr uint32_t kMv1ShapeBlockBytes = 16 * 4;
inline constexpr uint32_t kMv1ShapeFrameBytes = 7 * 4;
inline constexpr uint32_t kMv1ShapeMeshBytes = 7 * 4;
inline constexpr uint32_t kMv1ShapeVertexBytes = 7 * 4;
inline constexpr uint32_t kMv1PhysicsBlockBytes = 5 * 4;
inline constexpr uint32_t kMv1RigidBodyBytes = 24 * 4;
inline constexpr uint32_t kMv1JointBytes = 30 * 4;

// Material texture layers: three lists of up to 8 six-word layers.
inline constexpr int kMv1LayerLists = 3;
inline constexpr int kMv1MaxLayers = 8;
inline constexpr int kMv1LayerCountWord[kMv1LayerLists] = {22, 71, 120};
inline constexpr int kMv1MaterialToonWord = 178;

// Quantised positions: q / 60000 of the range above the minimum.
inline constexpr float kMv1PositionQuantDivisor = 60000.0f;

// The header of quantised key times and values: value = base + unit * q.
struct KeyQuantHeader {
  uint8_t base = 0x80;  // bit 7: base 0; else sign (bit 6) * 10^+-k
  uint8_t unit = 0;     // (low nibble) * 10^+-k
};
// Decodes the header; false when its base exponent lies outside the table
// (bits 4 and 5 both set).
bool DecodeKeyQuantHeader(KeyQuantHeader h, float* base, float* unit);

// Bytes per size code of the mesh's index widths (0 none, 1, 2 or 4 bytes).
constexpr uint32_t Mv1MeshIndexBytes(uint32_t code) { return code == 0 ? 0 : code == 3 ? 4 : code; }
// Bytes per code of a triangle list's vertex-index width (byte, u16, u32;
// 3 stores nothing) and triangle-index width (byte, u16; others nothing).
constexpr uint32_t Mv1ListVertexIndexBytes(uint32_t code) { return code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 4 : 0; }
constexpr uint32_t Mv1ListTriangleIndexBytes(uint32_t code) { return code == 0 ? 1 : code == 1 ? 2 : 0; }

inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline float LoadF32(const uint8_t* p) {
  const uint32_t u = LoadU32(p);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
