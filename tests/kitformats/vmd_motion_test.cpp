// VMD motions: records through our writer and back, the Bezier curves of
// the interpolation bytes, and motions baked into a PMD model's animation
// sets (including the numbered files beside the model).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kitformats/pmd_reader.h"
#include "kitformats/vmd_format.h"
#include "kitformats/vmd_writer.h"
#include "pmd_fixture.h"

namespace {

using pmdtest::kCentre;
using pmdtest::kEase;
using pmdtest::kFastStart;
using pmdtest::kLongBone;

// Writes the fixture motion, parses it and compares it key by key. Writing the parsed motion again
// must give identical bytes, so a field that the parser drops or the writer invents shows up here.
TEST(VmdFormat, KeysSurviveTheWriterAndParser) {
  const VmdMotion in = pmdtest::SmallMotion();
  const std::vector<uint8_t> bytes = VmdWriteFile(in);
  // The size is a sum of fixed parts: 30 and 20 bytes, a 4-byte count, six bone records of 111
  // bytes, another 4-byte count, one 23-byte morph record and 12 more bytes, 759 in all.
  EXPECT_EQ(bytes.size(), 30u + 20 + 4 + 6 * 111 + 4 + 23 + 12);
  VmdMotion out;
  const VmdResult r = VmdParse(bytes.data(), bytes.size(), &out);
  ASSERT_EQ(r.status, VmdStatus::kOk) << r.message;
  EXPECT_FALSE(out.oldSignature);
  EXPECT_EQ(out.modelName, "tester");
  ASSERT_EQ(out.boneKeys.size(), in.boneKeys.size());
  for (size_t i = 0; i < in.boneKeys.size(); ++i) {
    EXPECT_EQ(out.boneKeys[i].bone, in.boneKeys[i].bone);
    EXPECT_EQ(out.boneKeys[i].frame, in.boneKeys[i].frame);
    EXPECT_FLOAT_EQ(out.boneKeys[i].position.x, in.boneKeys[i].position.x);
    EXPECT_EQ(out.boneKeys[i].rotation, in.boneKeys[i].rotation);
    EXPECT_EQ(out.boneKeys[i].interpolation, in.boneKeys[i].interpolation);
  }
  EXPECT_EQ(out.boneKeys[4].bone, kLongBone.substr(0, 15));  // 15 bytes, no terminator
  // Key 0 has kFastStart on its X channel only, so Y decodes as a straight line and the rotation
  // channel holds some other curve.
  const VmdCurve x = VmdKeyCurve(out.boneKeys[0], kVmdCurveX);
  EXPECT_EQ(x.x1, kFastStart.x1);
  EXPECT_EQ(x.y1, kFastStart.y1);
  EXPECT_EQ(x.x2, kFastStart.x2);
  EXPECT_EQ(x.y2, kFastStart.y2);
  EXPECT_TRUE(VmdCurveIsLinear(VmdKeyCurve(out.boneKeys[0], kVmdCurveY)));
  EXPECT_FALSE(VmdCurveIsLinear(VmdKeyCurve(out.boneKeys[0], kVmdCurveRotation)));
  ASSERT_EQ(out.morphKeys.size(), 1u);
  EXPECT_EQ(out.morphKeys[0].morph, "smile");
  EXPECT_FLOAT_EQ(out.morphKeys[0].weight, 0.5f);
  EXPECT_EQ(VmdWriteFile(out), bytes);
}

TEST(VmdFormat, InterpolationBytesFollowTheStandardLayout) {
  VmdBoneKey k;
  VmdSetKeyCurve(&k, kVmdCurveX, VmdCurve{1, 2, 3, 4});
  VmdSetKeyCurve(&k, kVmdCurveY, VmdCurve{5, 6, 7, 8});
  VmdSetKeyCurve(&k, kVmdCurveZ, VmdCurve{9, 10, 11, 12});
  VmdSetKeyCurve(&k, kVmdCurveRotation, VmdCurve{13, 14, 15, 16});
  // x1 of X, Y, Z, R; then y1; then x2; then y2.
  const uint8_t row0[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(k.interpolation[i], row0[i]) << i;
  EXPECT_EQ(k.interpolation[16], 5);  // row 1 starts one byte in
  // Each later row repeats row 0 shifted by its row number. Byte 48 starts row 3, so it holds row
  // 0's byte 3, the rotation x1 of 13.
  EXPECT_EQ(k.interpolation[48], 13);
  // Only the first row is read.
  k.interpolation[20] = 99;
  // Byte 20 is row 1's copy of row 0 byte 5, which is Y's y1 of 6. Overwriting it with 99 leaves
  // the decoded y1 at 6.
  EXPECT_EQ(VmdKeyCurve(k, kVmdCurveY).y1, 6);
}

// With oldSignature set, the model name field holds ten bytes. The 13-character name therefore
// comes back cut to "0123456789", while the bone keys still parse in full.
TEST(VmdFormat, OldSignatureHasATenByteName) {
  VmdMotion in = pmdtest::SmallMotion();
  in.oldSignature = true;
  in.modelName = "0123456789abc";
  const std::vector<uint8_t> bytes = VmdWriteFile(in);
  VmdMotion out;
  ASSERT_EQ(VmdParse(bytes.data(), bytes.size(), &out).status, VmdStatus::kOk);
  EXPECT_TRUE(out.oldSignature);
  EXPECT_EQ(out.modelName, "0123456789");
  EXPECT_EQ(out.boneKeys.size(), in.boneKeys.size());
}

TEST(VmdCurve, ValuesFollowTheBezier) {
  for (float s : {0.0f, 0.3f, 0.77f, 1.0f}) EXPECT_FLOAT_EQ(VmdCurveValue(VmdCurve{}, s), s);
  EXPECT_FLOAT_EQ(VmdCurveValue(VmdCurve{0, 0, 127, 127}, 0.4f), 0.4f);  // also straight
  // x(t) = 3t^2 - 2t^3 and y(t) = 3t - 6t^2 + 4t^3: t = 1/4 gives
  // x 0.15625, y 0.4375.
  EXPECT_NEAR(VmdCurveValue(kFastStart, 0.15625f), 0.4375f, 1e-4f);
  // At s = 0.5 the formulas give t = 0.5, where x = 0.75 - 0.25 = 0.5 and y = 1.5 - 1.5 + 0.5 =
  // 0.5, so the curve crosses the diagonal there.
  EXPECT_NEAR(VmdCurveValue(kFastStart, 0.5f), 0.5f, 1e-4f);
  // Symmetric ease: slow start, half way at the middle, slow end.
  EXPECT_NEAR(VmdCurveValue(kEase, 0.5f), 0.5f, 1e-3f);
  EXPECT_LT(VmdCurveValue(kEase, 0.2f), 0.2f);
  EXPECT_GT(VmdCurveValue(kEase, 0.8f), 0.8f);
  // Inputs below 0 or above 1 are clamped to the ends of the curve.
  EXPECT_FLOAT_EQ(VmdCurveValue(kEase, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(VmdCurveValue(kEase, 2.0f), 1.0f);
  // Bytes above 127 stay inside 0..1.
  const float v = VmdCurveValue(VmdCurve{255, 255, 200, 0}, 0.5f);
  EXPECT_GE(v, 0.0f);
  EXPECT_LE(v, 1.0f);
}

// Serialises the fixture model and reads it back under file name md in Model/Tester. These match
// the paths that the numbered-motion test supplies.
ModelBase LoadedModel() {
  const std::vector<uint8_t> bytes = PmdWriteFile(pmdtest::SmallModel());
  ModelReadRequest r;
  r.image = bytes.data();
  r.size = bytes.size();
  r.fileName = "md";
  r.directory = "Model/Tester";
  ModelBase m;
  // This is an EXPECT rather than an ASSERT because gtest's fatal assertions compile only in
  // functions that return void.
  EXPECT_EQ(PmdReader(r, &m).status, PmdStatus::kOk);
  return m;
}

// Scans the animation's block of key sets in the shared keySets pool and returns the first one
// with the given target, or nullptr. The returned pointer stays valid only while m.keySets is not
// resized.
const KeySet* FindKeys(const ModelBase& m, int animation, ModelKeyTarget target) {
  const ModelAnimation& a = m.animations[animation];
  for (int i = 0; i < a.keySetCount; ++i) {
    if (m.keySets[a.keySetFirst + i].target == static_cast<int>(target)) return &m.keySets[a.keySetFirst + i];
  }
  return nullptr;
}

std::vector<float> Times(const ModelBase& m, const KeySet& k) {
  // All key sets share one keyTimes pool. A set owns keyCount entries starting at timeFirst.
  return std::vector<float>(m.keyTimes.begin() + k.timeFirst, m.keyTimes.begin() + k.timeFirst + k.keyCount);
}

TEST(PmdMotion, CurvedKeysAreBakedFrameByFrame) {
  ModelBase m = LoadedModel();
  const int set = PmdAddMotion(&m, pmdtest::SmallMotion(), "md000");
  ASSERT_EQ(set, 0);
  ASSERT_EQ(m.animationSets.size(), 1u);
  EXPECT_EQ(m.animationSets[0].name, "md000");
  EXPECT_EQ(m.animationSets[0].number, 0);
  EXPECT_FLOAT_EQ(m.animationSets[0].length, 10.0f);

  // FindFrameAnimation takes a set number and a model frame index, and gives -1 when that set
  // never keys that frame.
  const int centre = FindFrameAnimation(m, 0, 0);
  ASSERT_GE(centre, 0);
  EXPECT_EQ(m.animations[centre].targetFrame, 0);
  const KeySet* rot = FindKeys(m, centre, ModelKeyTarget::kRotation);
  const KeySet* pos = FindKeys(m, centre, ModelKeyTarget::kTranslation);
  ASSERT_NE(rot, nullptr);
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(rot->kind, static_cast<int>(ModelKeyKind::kQuaternion));
  EXPECT_EQ(pos->kind, static_cast<int>(ModelKeyKind::kVector));
  std::vector<float> want;
  for (int i = 0; i <= 10; ++i) want.push_back(static_cast<float>(i));
  // The curves here are not straight, so both channels are baked to one key per frame, 0 through
  // 10.
  EXPECT_EQ(Times(m, *rot), want);
  EXPECT_EQ(Times(m, *pos), want);
  // Translation = bind offset (0, 0.5, 0) + the key position, X along the
  // fast-start curve, Z straight.
  const float* p = &m.keyValues[pos->valueFirst];
  // Each key holds three floats. For frame 5, s = 0.5 and kFastStart gives 0.5, so x = 1.0, y =
  // 0.5 and z = -0.5.
  for (int i = 0; i <= 10; ++i) {
    const float s = i / 10.0f;
    EXPECT_NEAR(p[3 * i + 0], 2.0f * VmdCurveValue(kFastStart, s), 1e-5f) << i;
    EXPECT_NEAR(p[3 * i + 1], 0.5f, 1e-6f) << i;
    EXPECT_NEAR(p[3 * i + 2], -s, 1e-5f) << i;
  }
  // Rotation about Y from 0 to 90 degrees along the ease curve.
  const float* q = &m.keyValues[rot->valueFirst];
  // Each key holds four floats. At frame 10 the angle is pi/2, so q[41] = sin(pi/4) and q[43] =
  // cos(pi/4), both about 0.7071.
  for (int i = 0; i <= 10; ++i) {
    const float angle = 0.5f * 3.14159265f * VmdCurveValue(kEase, i / 10.0f);
    EXPECT_NEAR(q[4 * i + 1], std::sin(angle / 2), 1e-4f) << i;
    EXPECT_NEAR(q[4 * i + 3], std::cos(angle / 2), 1e-4f) << i;
    EXPECT_NEAR(q[4 * i + 0], 0.0f, 1e-6f);
  }
  // The straight value at frame 2 would be sin(0.05 pi), about 0.156. The eased curve starts
  // slowly, so the baked value is smaller.
  EXPECT_LT(q[4 * 2 + 1], std::sin(0.5f * 3.14159265f * 0.2f / 2));  // eased, not straight
}

TEST(PmdMotion, StraightKeysStayAsTheyAreAndUnknownBonesAreIgnored) {
  ModelBase m = LoadedModel();
  PmdAddMotion(&m, pmdtest::SmallMotion(), "md000");
  const int arm = FindFrameAnimation(m, 0, 1);
  ASSERT_GE(arm, 0);
  const KeySet* rot = FindKeys(m, arm, ModelKeyTarget::kRotation);
  ASSERT_NE(rot, nullptr);
  // These rotation keys are straight, so they are kept at their own frames rather than baked per
  // frame.
  EXPECT_EQ(Times(m, *rot), (std::vector<float>{0.0f, 5.0f}));         // sorted by frame
  EXPECT_EQ(FindKeys(m, arm, ModelKeyTarget::kTranslation), nullptr);  // never moved
  // With four floats per key, offset 4 is the first component of the second key's quaternion.
  EXPECT_FLOAT_EQ(m.keyValues[rot->valueFirst + 4], 0.70710678f);
  // The long-named bone matches by its first 15 bytes.
  const int twist = FindFrameAnimation(m, 0, 2);
  ASSERT_GE(twist, 0);
  EXPECT_EQ(Times(m, *FindKeys(m, twist, ModelKeyTarget::kRotation)), (std::vector<float>{3.0f}));
  EXPECT_EQ(m.animations.size(), 4u);  // "nobody" has no frame
}

TEST(PmdMotion, MorphKeysDriveTheModelsShapes) {
  ModelBase m = LoadedModel();
  VmdMotion motion = pmdtest::SmallMotion();
  motion.morphKeys.push_back(VmdMorphKey{"smile", 9, 0.25f});
  motion.morphKeys.push_back(VmdMorphKey{"smile", 2, 1.0f});
  motion.morphKeys.push_back(VmdMorphKey{"smile", 2, 0.75f});  // the later key of frame 2 wins
  motion.morphKeys.push_back(VmdMorphKey{"frown", 30, 1.0f});  // no such shape
  PmdAddMotion(&m, motion, "md000");
  const int shapes = FindFrameAnimation(m, 0, 3);  // the geometry frame
  ASSERT_GE(shapes, 0);
  const ModelAnimation& a = m.animations[shapes];
  ASSERT_EQ(a.keySetCount, 1);
  const KeySet& k = m.keySets[a.keySetFirst];
  // Morph weights are stored as linear keys and are not baked per frame.
  EXPECT_EQ(k.kind, static_cast<int>(ModelKeyKind::kLinear));
  EXPECT_EQ(k.target, static_cast<int>(ModelKeyTarget::kShape));
  EXPECT_EQ(k.targetWord, 0);
  // The frame-4 key of weight 0.5 comes from the fixture motion. The two keys on frame 2 collapse
  // into one.
  EXPECT_EQ(Times(m, k), (std::vector<float>{2.0f, 4.0f, 9.0f}));
  EXPECT_FLOAT_EQ(m.keyValues[k.valueFirst], 0.75f);
  EXPECT_FLOAT_EQ(m.keyValues[k.valueFirst + 1], 0.5f);
  EXPECT_FLOAT_EQ(m.animationSets[0].length, 10.0f);  // the unknown morph's key does not count
}

TEST(PmdMotion, LaterKeyOnOneFrameWinsAndLongSegmentsAreCapped) {
  ModelBase m = LoadedModel();
  VmdMotion motion;
  VmdBoneKey first = pmdtest::Key("arm", 0, {1, 0, 0}, {0, 0, 0, 1});
  VmdBoneKey second = pmdtest::Key("arm", 0, {2, 0, 0}, {0, 0, 0, 1});
  VmdBoneKey far = pmdtest::Key("arm", 300, {3, 0, 0}, {0, 0, 0, 1});
  VmdSetKeyCurve(&far, kVmdCurveY, kEase);
  motion.boneKeys = {first, far, second};
  PmdAddMotion(&m, motion, "x");
  const int arm = FindFrameAnimation(m, 0, 1);
  const KeySet* pos = FindKeys(m, arm, ModelKeyTarget::kTranslation);
  ASSERT_NE(pos, nullptr);
  const std::vector<float> times = Times(m, *pos);
  // The 0-to-300 segment has an eased Y curve, so it is baked in kVmdBakedStepsPerSegment steps.
  // With even spacing, a first step of 10 frames over 300 frames means 30 steps.
  ASSERT_EQ(times.size(), static_cast<size_t>(kVmdBakedStepsPerSegment) + 1);
  EXPECT_FLOAT_EQ(times[1], 10.0f);
  EXPECT_FLOAT_EQ(times.back(), 300.0f);
  EXPECT_FLOAT_EQ(m.keyValues[pos->valueFirst], 0.5f + 2.0f);  // arm bind x + the later key
}

TEST(PmdMotion, RotationsStayOnOneSideOfTheSphere) {
  ModelBase m = LoadedModel();
  VmdMotion motion;
  // Taken as given, the dot product of these two keys is 1 * -0.995, which is below 0. The stored
  // pair must have a positive dot product, which keeps interpolation between them on the short
  // arc.
  motion.boneKeys = {pmdtest::Key("arm", 0, {}, {0, 0, 0, 1}), pmdtest::Key("arm", 4, {}, {0, 0, -0.1f, -0.995f})};
  PmdAddMotion(&m, motion, "x");
  const KeySet* rot = FindKeys(m, FindFrameAnimation(m, 0, 1), ModelKeyTarget::kRotation);
  ASSERT_NE(rot, nullptr);
  const float* q = &m.keyValues[rot->valueFirst];
  EXPECT_GT(q[0] * q[4] + q[1] * q[5] + q[2] * q[6] + q[3] * q[7], 0.0f);
}

// Holds in-memory files keyed by path, plus every path requested, in the order asked.
struct FakeFiles {
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> asked;
};

// Matches the reader callback that PmdLoadMotions takes. Each request is logged even when it
// misses, and a missing path returns false with bytes left untouched.
bool ReadFake(void* context, const std::string& path, std::vector<uint8_t>* bytes) {
  auto* fs = static_cast<FakeFiles*>(context);
  fs->asked.push_back(path);
  const auto it = fs->files.find(path);
  if (it == fs->files.end()) return false;
  *bytes = it->second;
  return true;
}

TEST(PmdMotion, NumberedMotionsBesideTheModelBecomeAnimations) {
  ModelBase m = LoadedModel();
  FakeFiles fs;
  VmdMotion second;
  second.boneKeys = {pmdtest::Key("arm", 7, {}, {0, 0, 0, 1})};
  fs.files["Model/Tester/md000.vmd"] = VmdWriteFile(pmdtest::SmallMotion());
  fs.files["Model/Tester/md001.vmd"] = VmdWriteFile(second);
  fs.files["Model/Tester/md002.vmd"] = {'V', 'o', 'c'};       // damaged: kept as an empty set
  fs.files["Model/Tester/md004.vmd"] = VmdWriteFile(second);  // after a gap: not read
  std::vector<std::string> messages;
  // The loader asks for md000, md001 and so on, and stops at the first missing number, so md004 is
  // never reached. The damaged md002 still counts as a set, which gives 3.
  EXPECT_EQ(PmdLoadMotions(&m, ReadFake, &fs, &messages), 3);
  EXPECT_EQ(fs.asked.back(), "Model/Tester/md003.vmd");
  ASSERT_EQ(m.animationSets.size(), 3u);
  EXPECT_EQ(m.animationSets[0].name, "md000");
  EXPECT_EQ(m.animationSets[1].name, "md001");
  EXPECT_EQ(m.animationSets[1].number, 1);
  // Set 1's only key is on frame 7, so its length is 7.
  EXPECT_FLOAT_EQ(m.animationSets[1].length, 7.0f);
  EXPECT_GE(FindFrameAnimation(m, 0, 0), 0);
  EXPECT_EQ(FindFrameAnimation(m, 1, 0), -1);  // motion 1 keys only the arm
  EXPECT_GE(FindFrameAnimation(m, 1, 1), 0);
  // The damaged set has no animations, shown by firstAnimation -1, and it adds one message that
  // names its file.
  EXPECT_EQ(m.animationSets[2].firstAnimation, -1);
  EXPECT_EQ(FindFrameAnimation(m, 2, 1), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("md002.vmd"), std::string::npos);
  EXPECT_EQ(PmdMotionPath(m, 1000), "");
}

}  // namespace
