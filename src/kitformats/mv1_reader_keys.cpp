// Key sets, animation sets and animations.
#include <algorithm>

#include "kitformats/mv1_reader_internal.h"
#include "platform/kit_math.h"

namespace {

// A full turn in radians; the angle encodings below spread their 16-bit codes over this range.
constexpr float kTwoPi = 6.28318530717958647692f;

// Reads the two header bytes, a base code then a unit code, and decodes them with
// DecodeKeyQuantHeader. The && skips decoding when either byte lay past the end, so a short image
// gives false without decoding zeros.
bool ReadQuantHeader(Mv1Cursor* c, float* base, float* unit) {
  KeyQuantHeader h;
  h.base = c->U8();
  h.unit = c->U8();
  return c->ok && DecodeKeyQuantHeader(h, base, unit);
}

// Decodes the key set record at r: byte 0 is the kind, byte 1 the target, bytes 2-3 the flags, and
// word 1 the offset of its data. The data holds, in this order, a shape word (shape targets only),
// the key count, the times, an optional quantisation header, then the values. Times and values are
// appended to the model's shared arrays, and the set keeps their start positions. storedFloats
// grows by the number of time and value entries actually stored, so the caller can check that sum
// against the header.
bool ReadKeySet(Mv1Load* load, uint32_t r, KeySet* set, uint64_t* storedFloats) {
  ModelBase& m = *load->model;
  set->kind = load->image[r];
  set->target = load->image[r + 1];
  set->flags = LoadU16(load->image + r + 2);
  const uint32_t flags = set->flags;
  const uint32_t at = load->Word(r, 1);
  Mv1Cursor c = load->At(at);
  // Offset 0 means the set has no data. Marking the cursor failed makes every read return 0, so
  // only the case allowed just below can still load.
  if (at == 0) c.ok = false;  // no data: any read below fails
  if (set->target == static_cast<int>(ModelKeyTarget::kShape)) set->targetWord = c.U16();
  uint32_t count = 1;
  // A single-key set reads no count. Otherwise the flags pick an 8-bit or 16-bit count, and a
  // 32-bit count when neither flag is set.
  if (!(flags & kKeySingle)) count = (flags & kKeyCountU8) ? c.U8() : (flags & kKeyCountU16) ? c.U16() : c.U32();
  // The only set accepted with unreadable data is a single key of a kind that has no values and is
  // not a shape target, because a shape target would need its word. Such a set ends up as one key
  // at time 0 with no values.
  if (!c.ok && !(flags & kKeySingle && ModelKeyValueCount(set->kind) == 0 &&
                 set->target != static_cast<int>(ModelKeyTarget::kShape))) {
    return load->Fail("key data outside the file");
  }
  // The count comes straight from the file. The budget is checked before the resize, so a count
  // such as 0xFFFFFFFF fails instead of allocating.
  if (!load->WithinBudget(m.keyTimes.size() + count)) return load->Fail("key count too large");
  set->keyCount = static_cast<int>(count);
  set->timeFirst = static_cast<int>(m.keyTimes.size());
  m.keyTimes.resize(m.keyTimes.size() + count);
  float* times = m.keyTimes.data() + set->timeFirst;
  if (flags & kKeySingle) {
    times[0] = 0.0f;
  } else if (flags & kKeyUniform) {
    // Uniform times are generated, not stored, so they add nothing to storedFloats. For example,
    // start 10, step 2 and count 3 give 10, 12, 14. Any failed read here yields 0 and is caught
    // later by Need or by the c.ok test.
    const float start = (flags & kKeyStartU16) ? static_cast<float>(c.U16()) : (flags & kKeyStartZero) ? 0.0f : c.F32();
    const float step = (flags & kKeyStepU16) ? static_cast<float>(c.U16()) : c.F32();
    for (uint32_t k = 0; k < count; ++k) times[k] = start + step * static_cast<float>(k);
  } else if (flags & kKeyTimesQuantised) {
    float base = 0.0f;
    float unit = 0.0f;
    if (!ReadQuantHeader(&c, &base, &unit)) return load->Fail("key time header damaged");
    // Need checks the whole run at once, so the loop cannot fail partway. For example, base 1.0,
    // unit 0.5 and a stored 4 give a time of 3.0.
    if (!c.Need(uint64_t{count} * 2)) return load->Fail("key times outside the file");
    for (uint32_t k = 0; k < count; ++k) times[k] = base + unit * static_cast<float>(c.U16());
    *storedFloats += count;
  } else {
    if (!c.Need(uint64_t{count} * 4)) return load->Fail("key times outside the file");
    for (uint32_t k = 0; k < count; ++k) times[k] = c.F32();
    *storedFloats += count;
  }
  // Each key carries ModelKeyValueCount(kind) values. For example, 3 keys of a 4-value kind give
  // 12 values.
  const uint64_t values = uint64_t{count} * ModelKeyValueCount(set->kind);
  set->valueFirst = static_cast<int>(m.keyValues.size());
  // This parses as (c.ok || single) ? true : Fail. With no values to read, the set succeeds if
  // every earlier read worked, or if it is the single-key case allowed above.
  if (values == 0) return c.ok || (flags & kKeySingle) ? true : load->Fail("key data outside the file");
  const bool quantised = (flags & kKeyValuesQuantised) != 0;
  float base = 0.0f;
  float unit = 0.0f;
  // The angle encodings use fixed ranges, so they carry no quantisation header.
  const bool angle = quantised && (flags & (kKeyValuesSignedAngle | kKeyValuesAngle));
  if (quantised && !angle && !ReadQuantHeader(&c, &base, &unit)) return load->Fail("key value header damaged");
  // Quantised values take 2 bytes each and floats 4. The check also fails if any earlier read had
  // already failed.
  if (!c.Need(values * (quantised ? 2 : 4))) return load->Fail("key values outside the file");
  if (!load->WithinBudget(m.keyValues.size() + values)) return load->Fail("key values too many");
  m.keyValues.resize(m.keyValues.size() + values);
  float* out = m.keyValues.data() + set->valueFirst;
  for (uint64_t k = 0; k < values; ++k) {
    if (!quantised) {
      out[k] = c.F32();
    } else if (flags & kKeyValuesSignedAngle) {
      // A signed angle maps 0 to -π and 65535 to +π.
      out[k] = kTwoPi * static_cast<float>(c.U16()) / 65535.0f - kPi;
    } else if (flags & kKeyValuesAngle) {
      // An unsigned angle maps 0 to 0 and 65535 to 2π.
      out[k] = kTwoPi * static_cast<float>(c.U16()) / 65535.0f;
    } else {
      out[k] = base + unit * static_cast<float>(c.U16());
    }
  }
  *storedFloats += values;
  return true;
}

}  // namespace

// Must run after frames and the animation-set list are loaded, because it uses m.frames.size() and
// load->animationSets. Key sets and animation records are not linked: the header gives a first
// offset, a stride and a count.
bool Mv1ReadAnimations(Mv1Load* load) {
  ModelBase& m = *load->model;
  const uint32_t keySets = load->Header(kHwKeySetCount);
  const uint32_t keyStride = load->Header(kHwKeySetStride);
  const uint32_t firstKeySet = load->Header(kHwFirstKeySet);
  if (keySets) {
    // The last record starts at (count-1)*stride and must still hold a full record. For example, 3
    // sets with stride 40 need 80 + kMv1KeySetBytes bytes from the first set. Here count-1 cannot
    // wrap because count is nonzero.
    if (keyStride < kMv1KeySetBytes || firstKeySet == 0 ||
        !load->Has(firstKeySet, uint64_t{keySets - 1} * keyStride + kMv1KeySetBytes)) {
      return load->Fail("key sets outside the file");
    }
  }
  m.keySets.resize(keySets);
  uint64_t storedFloats = 0;
  for (uint32_t i = 0; i < keySets; ++i) {
    if (!ReadKeySet(load, firstKeySet + i * keyStride, &m.keySets[i], &storedFloats)) return false;
  }
  // The header's key-data byte count must cover at least 4 bytes per stored entry. A larger header
  // value is accepted.
  if (storedFloats * 4 > load->Header(kHwKeyDataBytes)) return load->Fail("key data total too small");

  const uint32_t animations = load->Header(kHwAnimationCount);
  const uint32_t animStride = load->Header(kHwAnimationStride);
  const uint32_t firstAnimation = load->Header(kHwFirstAnimation);
  if (animations) {
    if (animStride < kMv1AnimationBytes || firstAnimation == 0 ||
        !load->Has(firstAnimation, uint64_t{animations - 1} * animStride + kMv1AnimationBytes)) {
      return load->Fail("animations outside the file");
    }
  }
  // The animation index each record carries (the target of references).
  std::vector<int> animationIndex(animations, -1);
  std::vector<uint8_t> taken(animations, 0);
  for (uint32_t i = 0; i < animations; ++i) {
    const uint32_t index = load->Word(firstAnimation + i * animStride, 0);
    // Together with the taken flags, this makes the index words a permutation of 0..animations-1.
    // That is why each slot of m.animations is filled exactly once below.
    if (index >= animations || taken[index]) return load->Fail("animation index out of range or repeated");
    taken[index] = 1;
    animationIndex[i] = static_cast<int>(index);
  }

  const size_t setCount = load->animationSets.offsets.size();
  m.animationSets.resize(setCount);
  for (size_t i = 0; i < setCount; ++i) {
    const uint32_t r = load->animationSets.offsets[i];
    AnimationSet& s = m.animationSets[i];
    if (!load->Text(load->Word(r, 2), &s.name, "animation set")) return false;
    s.number = static_cast<int>(load->Word(r, 3));
    s.length = load->Float(r, 4);
    s.value = static_cast<int32_t>(load->Word(r, 5));
    int record = -1;
    // Word 6 is the offset of the set's first animation record. Consecutive turns it into a record
    // position, or -1 for offset 0, and animationIndex then gives that record's index.
    if (!load->Consecutive(firstAnimation, animStride, animations, load->Word(r, 6), &record, "animation")) {
      return false;
    }
    s.firstAnimation = record < 0 ? -1 : animationIndex[record];
    // Only the low two flag bits are kept.
    s.flags = static_cast<uint8_t>(load->Word(r, 11) & 3);
  }

  const uint64_t frames = m.frames.size();
  // The lookup holds one slot per (set, frame) pair. For example, 2 sets and 10 frames give 20
  // slots, each -1 until an animation claims it.
  if (!load->WithinBudget(setCount * frames)) return load->Fail("animation table too large");
  m.animationLookup.assign(setCount * frames, -1);
  m.animations.resize(animations);
  for (uint32_t i = 0; i < animations; ++i) {
    const uint32_t r = firstAnimation + i * animStride;
    // The animation is stored at its own index word, not at its record position.
    ModelAnimation& a = m.animations[animationIndex[i]];
    if (!load->Ref(load->animationSets, load->Word(r, 1), &a.set, "animation set")) return false;
    const uint32_t target = load->Word(r, 2);
    // Word 2 is a frame index, not an offset, so it is compared against the frame count.
    if (target >= frames) return load->Fail("animation targets a missing frame");
    a.targetFrame = static_cast<int>(target);
    a.length = load->Float(r, 3);
    a.rotationOrder = static_cast<int32_t>(load->Word(r, 4));
    const uint32_t storedCount = load->Word(r, 5);
    if (!load->Consecutive(firstKeySet, keyStride, keySets, load->Word(r, 6), &a.keySetFirst, "key set")) {
      return false;
    }
    // The count is clipped so the range ends at the last key set. For example, starting at set 5
    // of 8 with a stored count of 10 gives 3.
    a.keySetCount =
        a.keySetFirst < 0 ? 0 : static_cast<int32_t>(std::min<uint64_t>(storedCount, keySets - a.keySetFirst));
    // An animation without a set stays out of the table. If two animations share a set and frame,
    // the later record wins.
    if (a.set >= 0) m.animationLookup[a.set * frames + target] = animationIndex[i];
  }
  return true;
}
