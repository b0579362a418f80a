// MikuMikuDance VMD motion files as records.
//
// Layout (little-endian, text fields fixed-width code page 932):
//   header   signature[30] "Vocaloid Motion Data 0002", model name[20]
//            (the older "Vocaloid Motion Data file" has a name[10])
//   bone keys    u32 n, n x 111 bytes: bone name[15], frame u32, position
//                f32x3 (added to the bone's bind offset), rotation f32x4
//                (x, y, z, w), interpolation u8[64]
//   morph keys   u32 n, n x 23 bytes: morph name[15], frame u32, weight f32
//   camera keys  u32 n, n x 61 bytes      } kept as counts; a motion file
//   light keys   u32 n, n x 28 bytes      } may end before any of these
//   shadow keys  u32 n, n x 9 bytes       } sections, but a section that
//   IK keys      u32 n, each: frame u32,  } starts must be whole
//                shown u8, u32 m, m x (name[20], enabled u8)
//
// Frames count at 30 per second. A bone key's interpolation bytes hold four
// cubic Bezier curves from (0, 0) to (1, 1), one each for the X, Y and Z
// position and for the rotation; each curve's two control points (x1, y1),
// (x2, y2) are bytes 0-127 meaning 0..1. The first 16 bytes carry them:
//   bytes 0-3 x1, bytes 4-7 y1, bytes 8-11 x2, bytes 12-15 y2, each in the
//   order X, Y, Z, rotation.
// The other 48 bytes repeat the table shifted for old readers and are kept
// but not read. A key's curves shape the motion from the bone's previous key
// to this key: at the fraction s of the way in frames, the curve's point
// with x = s gives the fraction y of the way in value (position lerp,
// rotation slerp). (20, 20, 107, 107) is the straight line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_types.h"

inline constexpr int kVmdCurveX = 0;
inline constexpr int kVmdCurveY = 1;
inline constexpr int kVmdCurveZ = 2;
inline constexpr int kVmdCurveRotation = 3;

struct VmdCurve {
  uint8_t x1 = 20;
  uint8_t y1 = 20;
  uint8_t x2 = 107;
  uint8_t y2 = 107;
};

struct VmdBoneKey {
  std::string bone;
  uint32_t frame = 0;
  Vector3 position{0.0f, 0.0f, 0.0f};
  std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w
  std::array<uint8_t, 64> interpolation{};
};

struct VmdMorphKey {
  std::string morph;
  uint32_t frame = 0;
  float weight = 0.0f;
};

struct VmdMotion {
  bool oldSignature = false;  // "Vocaloid Motion Data file" with a 10-byte name
  std::string modelName;
  std::vector<VmdBoneKey> boneKeys;
  std::vector<VmdMorphKey> morphKeys;
  // Sections nothing plays; their records are checked and skipped.
  uint32_t cameraKeys = 0;
  uint32_t lightKeys = 0;
  uint32_t shadowKeys = 0;
  uint32_t ikKeys = 0;
};

enum class VmdStatus { kOk, kNotVmd, kDamaged };

struct VmdResult {
  VmdStatus status = VmdStatus::kNotVmd;
  std::string message;
};

// Parses a whole VMD file. On failure *out is left empty.
VmdResult VmdParse(const uint8_t* data, size_t size, VmdMotion* out);

// The curve of one channel (kVmdCurve*) of a key, and setting it in the
// standard layout (all 64 bytes).
VmdCurve VmdKeyCurve(const VmdBoneKey& key, int channel);
void VmdSetKeyCurve(VmdBoneKey* key, int channel, VmdCurve curve);
// Sets every channel to the straight line.
void VmdSetLinear(VmdBoneKey* key);
bool VmdCurveIsLinear(VmdCurve curve);

// The curve's y at x = s (s in 0..1, clamped).
float VmdCurveValue(VmdCurve curve, float s);
