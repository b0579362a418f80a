/*
 * Reads VMD motion bytes into a VmdMotion, and converts between a bone key's 64-byte interpolation
 * table and its four curves. VmdParse checks the signature, then ReadAll walks the sections in
 * file order through a Parse. The Parse's reader tracks position and failure, and a Count check
 * runs before each section is read or skipped; only the first failure message is kept. The curve
 * functions read and write the first 16 bytes of the table, and VmdCurveValue evaluates a curve by
 * bisection on its x polynomial.
 */
#include "kitformats/vmd_format.h"

#include <cstring>

#include "kitformats/pmd_bytes.h"

namespace {

constexpr char kSignature2[] = "Vocaloid Motion Data 0002";
constexpr char kSignature1[] = "Vocaloid Motion Data file";
// Both signatures sit in a 30-byte field, and the model name starts right after it.
constexpr size_t kSignatureBytes = 30;
// A bone key is 15 name + 4 frame + 12 position + 16 rotation + 64 interpolation = 111 bytes.
constexpr size_t kBoneKeyBytes = 111;
constexpr size_t kMorphKeyBytes = 23;
constexpr size_t kCameraKeyBytes = 61;
constexpr size_t kLightKeyBytes = 28;
constexpr size_t kShadowKeyBytes = 9;
// This is the minimum per IK key: a 4-byte frame, the shown byte and the 4-byte entry count.
constexpr size_t kIkKeyBytes = 9;  // without its entries
constexpr size_t kIkEntryBytes = 21;

struct Parse {
  PmdByteReader in;
  std::string message;
  // Only the first reason is kept, so a later failure in a cut-short file cannot replace the
  // cause.
  bool Fail(const std::string& why) {
    if (message.empty()) message = why;
    return false;
  }
  // Runs right after a count is read. A failed read is reported as a cut-short count, and a count
  // whose records cannot fit in the remaining bytes is refused before the caller resizes or skips.
  bool Count(uint32_t n, size_t bytes, const char* what) {
    if (!in.ok) return Fail(std::string(what) + " count cut short");
    if (!in.Need(n, bytes)) return Fail(std::string(what) + " count too large for the file");
    return true;
  }
  // A section of fixed-size records nothing plays: checked, skipped.
  bool Skip(uint32_t* count, size_t bytes, const char* what) {
    *count = in.U32();
    if (!Count(*count, bytes, what)) return false;
    // Widening to size_t before multiplying keeps a large count times the record size from
    // wrapping in 32 bits.
    in.Take(size_t{*count} * bytes);
    return true;
  }
};

bool ReadIkKeys(Parse* p, VmdMotion* m) {
  PmdByteReader& in = p->in;
  m->ikKeys = in.U32();
  if (!p->Count(m->ikKeys, kIkKeyBytes, "IK key")) return false;
  for (uint32_t i = 0; i < m->ikKeys; ++i) {
    // Skips the frame and the shown byte to reach the entry count.
    in.Take(5);
    const uint32_t entries = in.U32();
    if (!p->Count(entries, kIkEntryBytes, "IK key entry")) return false;
    in.Take(size_t{entries} * kIkEntryBytes);
  }
  return true;
}

bool ReadAll(Parse* p, VmdMotion* m) {
  PmdByteReader& in = p->in;
  // The old signature shortens the model name to 10 bytes. VmdParse has already made sure that one
  // of the two signatures is present.
  m->oldSignature = std::memcmp(in.data, kSignature1, sizeof kSignature1 - 1) == 0;
  in.at = kSignatureBytes;
  m->modelName = in.Text(m->oldSignature ? 10 : 20);
  const uint32_t bones = in.U32();
  if (!p->Count(bones, kBoneKeyBytes, "bone key")) return false;
  // The resize is bounded by the Count check above, so a count can never ask for more keys than
  // the remaining bytes hold.
  m->boneKeys.resize(bones);
  for (VmdBoneKey& k : m->boneKeys) {
    k.bone = in.Text(15);
    k.frame = in.U32();
    k.position = in.Vec3();
    for (float& q : k.rotation) q = in.F32();
    in.Bytes(k.interpolation.data(), k.interpolation.size());
  }
  const uint32_t morphs = in.U32();
  if (!p->Count(morphs, kMorphKeyBytes, "morph key")) return false;
  m->morphKeys.resize(morphs);
  for (VmdMorphKey& k : m->morphKeys) {
    k.morph = in.Text(15);
    k.frame = in.U32();
    k.weight = in.F32();
  }
  // Later sections are optional: the file may end before each one.
  if (in.Left() == 0) return true;
  if (!p->Skip(&m->cameraKeys, kCameraKeyBytes, "camera key")) return false;
  if (in.Left() == 0) return true;
  if (!p->Skip(&m->lightKeys, kLightKeyBytes, "light key")) return false;
  if (in.Left() == 0) return true;
  if (!p->Skip(&m->shadowKeys, kShadowKeyBytes, "shadow key")) return false;
  if (in.Left() == 0) return true;
  return ReadIkKeys(p, m);
}

// Cubic Bezier from 0 to 1 with control values a and b, at t.
float Cubic(float a, float b, float t) {
  const float u = 1.0f - t;
  return 3.0f * u * u * t * a + 3.0f * u * t * t * b + t * t * t;
}

}  // namespace

VmdResult VmdParse(const uint8_t* data, size_t size, VmdMotion* out) {
  *out = VmdMotion{};
  VmdResult result;
  const bool signed2 =
      data && size >= sizeof kSignature2 && std::memcmp(data, kSignature2, sizeof kSignature2 - 1) == 0;
  const bool signed1 =
      data && size >= sizeof kSignature1 && std::memcmp(data, kSignature1, sizeof kSignature1 - 1) == 0;
  // If neither signature matches, the status stays kNotVmd with an empty message and *out stays
  // empty.
  if (!signed1 && !signed2) return result;
  Parse p;
  p.in.data = data;
  p.in.size = size;
  // A reader that ran past the end without failing a Count check leaves no message, and this is
  // reported as "file cut short".
  if (size < kSignatureBytes || !ReadAll(&p, out) || !p.in.ok) {
    *out = VmdMotion{};
    result.status = VmdStatus::kDamaged;
    result.message = p.message.empty() ? "file cut short" : p.message;
    return result;
  }
  result.status = VmdStatus::kOk;
  return result;
}

VmdCurve VmdKeyCurve(const VmdBoneKey& key, int channel) {
  // Only the low two bits pick the channel, so any int maps to 0-3.
  const int c = channel & 3;
  return VmdCurve{key.interpolation[c], key.interpolation[4 + c], key.interpolation[8 + c], key.interpolation[12 + c]};
}

void VmdSetKeyCurve(VmdBoneKey* key, int channel, VmdCurve curve) {
  const int c = channel & 3;
  std::array<uint8_t, 64>& b = key->interpolation;
  b[c] = curve.x1;
  b[4 + c] = curve.y1;
  b[8 + c] = curve.x2;
  b[12 + c] = curve.y2;
  // Rows 1-3 repeat row 0 shifted left by the row number.
  for (int row = 1; row < 4; ++row) {
    // For row 1, b[16] to b[30] copy b[1] to b[15], and b[31] is 0.
    for (int j = 0; j < 16; ++j) b[16 * row + j] = j + row < 16 ? b[j + row] : 0;
  }
}

void VmdSetLinear(VmdBoneKey* key) {
  for (int c = 0; c < 4; ++c) VmdSetKeyCurve(key, c, VmdCurve{});
}

bool VmdCurveIsLinear(VmdCurve curve) { return curve.x1 == curve.y1 && curve.x2 == curve.y2; }

float VmdCurveValue(VmdCurve curve, float s) {
  // Negative s and NaN both give 0.
  if (!(s > 0.0f)) return 0.0f;
  if (s >= 1.0f) return 1.0f;
  // The default (20, 20, 107, 107) returns s without any bisection.
  if (VmdCurveIsLinear(curve)) return s;
  const float x1 = curve.x1 / 127.0f;
  const float x2 = curve.x2 / 127.0f;
  // Bytes above 127 would make x(t) non-monotonic; they count as 127.
  const float a = x1 > 1.0f ? 1.0f : x1;
  const float b = x2 > 1.0f ? 1.0f : x2;
  // x(t) rises from 0 to 1: bisect for x(t) = s.
  float lo = 0.0f;
  float hi = 1.0f;
  // 24 halvings shrink the interval to 2^-24 of its width, about float precision.
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (Cubic(a, b, mid) < s)
      lo = mid;
    else
      hi = mid;
  }
  const float t = 0.5f * (lo + hi);
  // y bytes above 127 count as 1, as the x bytes do.
  const float y1 = curve.y1 > 127 ? 1.0f : curve.y1 / 127.0f;
  const float y2 = curve.y2 > 127 ? 1.0f : curve.y2 / 127.0f;
  return Cubic(y1, y2, t);
}
