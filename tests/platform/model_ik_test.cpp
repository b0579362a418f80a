// IK chains of PMD models solved on the posed frames: models and motions are
// written by the project's PMD and VMD writers and read back through the
// readers, then posed as drawing poses them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kitformats/pmd_reader.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_writer.h"
#include "platform/kit_math.h"
#include "platform/kit_model_pose.h"

namespace {

// Code page 932 bytes of "左ひざ" (left knee).
const std::string kLeftKnee = "\x8d\xb6\x82\xd0\x82\xb4";

enum LegBone : uint16_t { kCentre, kHip, kKnee, kAnkle, kLegIk };

PmdBone Bone(const std::string& name, uint16_t parent, Vector3 at) {
  PmdBone b;
  b.name = name;
  b.parent = parent;
  b.position = at;
  return b;
}

// A leg of two 5-unit links hanging from a hip at height 10 under a centre
// bone, with an IK bone (not under the centre) at the ankle: the chain
// brings the ankle onto the IK bone by turning the knee and the hip.
PmdFile LegModel(const std::string& kneeName, float limit, uint16_t iterations) {
  PmdFile f;
  f.name = "leg";
  f.bones = {Bone("centre", kPmdNoBone, {0.0f, 10.0f, 0.0f}), Bone("hip", kCentre, {0.0f, 10.0f, 0.0f}),
             Bone(kneeName, kHip, {0.0f, 5.0f, 0.0f}), Bone("ankle", kKnee, {0.0f, 0.0f, 0.0f}),
             Bone("legIK", kPmdNoBone, {0.0f, 0.0f, 0.0f})};
  f.bones[kLegIk].type = 2;
  PmdIkChain chain;
  chain.bone = kLegIk;
  chain.target = kAnkle;
  chain.iterations = iterations;
  chain.limit = limit;
  chain.links = {kKnee, kHip};
  f.ikChains = {chain};
  return f;
}

VmdBoneKey Key(const std::string& bone, uint32_t frame, Vector3 move) {
  VmdBoneKey k;
  k.bone = bone;
  k.frame = frame;
  k.position = move;
  VmdSetLinear(&k);
  return k;
}

// The model and motion through their files, as a load reads them.
ModelBase LoadLeg(const PmdFile& file, const VmdMotion& motion) {
  const std::vector<uint8_t> pmd = PmdWriteFile(file);
  PmdFile parsed;
  EXPECT_EQ(PmdParse(pmd.data(), pmd.size(), &parsed).status, PmdStatus::kOk);
  ModelReadRequest request;
  request.image = pmd.data();
  request.size = pmd.size();
  ModelBase model;
  EXPECT_EQ(PmdBuildModel(parsed, request, &model).status, PmdStatus::kOk);
  const std::vector<uint8_t> vmd = VmdWriteFile(motion);
  VmdMotion read;
  EXPECT_EQ(VmdParse(vmd.data(), vmd.size(), &read).status, VmdStatus::kOk);
  PmdAddMotion(&model, read, "walk");
  return model;
}

std::vector<Matrix4> PoseAt(const ModelBase& model, float time) {
  std::vector<Matrix4> world;
  PoseModelFrames(model, {AnimationAttachment{0, 1.0f, time}}, &world);
  return world;
}

Vector3 At(const std::vector<Matrix4>& world, int frame) {
  return Vector3{world[frame].m[3][0], world[frame].m[3][1], world[frame].m[3][2]};
}

// The ankle in the hip's own space: a knee bent forward (the shin folding
// back, behind a model facing -z) puts it at z > 0.
Vector3 AnkleInHipSpace(const std::vector<Matrix4>& world) {
  const Vector3 d = At(world, kAnkle) - At(world, kHip);
  const Matrix4& h = world[kHip];
  return Vector3{Dot3(d, Vector3{h.m[0][0], h.m[0][1], h.m[0][2]}), Dot3(d, Vector3{h.m[1][0], h.m[1][1], h.m[1][2]}),
                 Dot3(d, Vector3{h.m[2][0], h.m[2][1], h.m[2][2]})};
}

TEST(ModelIk, AMovingTargetBringsTheFootOntoItWithTheKneeBentForward) {
  VmdMotion motion;
  // The IK bone steps forward and up, then back and down to one side.
  motion.boneKeys = {Key("legIK", 0, {0.0f, 0.0f, 0.0f}), Key("legIK", 10, {0.0f, 3.0f, -2.0f}),
                     Key("legIK", 20, {1.0f, 1.0f, 2.0f})};
  const ModelBase model = LoadLeg(LegModel(kLeftKnee, 0.5f, 40), motion);
  struct Case {
    float time;
    Vector3 target;
  };
  const Case cases[] = {{5.0f, {0.0f, 1.5f, -1.0f}},
                        {10.0f, {0.0f, 3.0f, -2.0f}},
                        {15.0f, {0.5f, 2.0f, 0.0f}},
                        {20.0f, {1.0f, 1.0f, 2.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const std::vector<Matrix4> world = PoseAt(model, c.time);
    EXPECT_LT(Length3(At(world, kLegIk) - c.target), 1e-4f);  // the IK bone follows its keys
    EXPECT_LT(Length3(At(world, kAnkle) - c.target), 0.01f);
    // The links keep their lengths and the knee folds forward.
    EXPECT_NEAR(Length3(At(world, kKnee) - At(world, kHip)), 5.0f, 1e-3f);
    EXPECT_NEAR(Length3(At(world, kAnkle) - At(world, kKnee)), 5.0f, 1e-3f);
    EXPECT_GT(AnkleInHipSpace(world).z, 0.0f);
  }
}

TEST(ModelIk, AKneeBendsOnlyAboutItsXAxis) {
  VmdMotion motion;
  motion.boneKeys = {Key("legIK", 0, {0.0f, 4.0f, -1.0f})};
  const ModelBase model = LoadLeg(LegModel(kLeftKnee, 0.5f, 40), motion);
  const std::vector<Matrix4> world = PoseAt(model, 0.0f);
  // The knee's x axis stays the hip's.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(world[kKnee].m[0][c], world[kHip].m[0][c], 1e-5f);
  // Bend by the law of cosines: hip to ankle sqrt(37), links of 5, so the
  // knee's inner angle has cosine (25 + 25 - 37) / 50 = 0.26.
  const Vector3 thigh = At(world, kKnee) - At(world, kHip);
  const Vector3 shin = At(world, kAnkle) - At(world, kKnee);
  EXPECT_NEAR(AngleBetween(thigh, shin), kPi - std::acos(0.26f), 2e-3f);
}

TEST(ModelIk, AnUnreachableTargetLeavesTheLegStraightTowardIt) {
  VmdMotion motion;
  // 15 units below the hip and 2 forward: beyond the leg's 10.
  motion.boneKeys = {Key("legIK", 0, {0.0f, -5.0f, -2.0f})};
  const ModelBase model = LoadLeg(LegModel(kLeftKnee, 0.5f, 40), motion);
  const std::vector<Matrix4> world = PoseAt(model, 0.0f);
  const Vector3 hip{0.0f, 10.0f, 0.0f};
  const Vector3 toward = Normalize3(Vector3{0.0f, -15.0f, -2.0f});
  EXPECT_LT(Length3(At(world, kAnkle) - (hip + toward * 10.0f)), 0.01f);
  EXPECT_LT(Length3(At(world, kKnee) - (hip + toward * 5.0f)), 0.05f);
  EXPECT_GE(AnkleInHipSpace(world).z, 0.0f);
}

TEST(ModelIk, AChainWhoseTargetIsNotAnimatedStillSolves) {
  VmdMotion motion;
  // Only the centre moves (a crouch of 1); the IK bone keeps its bind place.
  motion.boneKeys = {Key("centre", 0, {0.0f, -1.0f, 0.0f})};
  const ModelBase model = LoadLeg(LegModel(kLeftKnee, 0.5f, 40), motion);
  const std::vector<Matrix4> world = PoseAt(model, 0.0f);
  EXPECT_LT(Length3(At(world, kHip) - Vector3{0.0f, 9.0f, 0.0f}), 1e-5f);
  EXPECT_LT(Length3(At(world, kAnkle)), 0.01f);
  EXPECT_GT(AnkleInHipSpace(world).z, 0.0f);
}

// An arm of one 5-unit link from the origin, pointing down, whose goal sits
// a quarter turn away at (5, 0, 0): each iteration turns the link by at most
// 4 x the control weight radians.
TEST(ModelIk, EachTurnIsLimitedByTheControlWeight) {
  struct Case {
    float weight;
    uint16_t iterations;
    float turned;  // radians
  };
  const Case cases[] = {
      {0.1f, 1, 0.4f}, {0.1f, 3, 1.2f}, {0.05f, 2, 0.4f}, {0.5f, 1, kPi / 2.0f}, {0.1f, 10, kPi / 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weight << " x " << c.iterations);
    PmdFile f;
    f.bones = {Bone("shoulder", kPmdNoBone, {0.0f, 0.0f, 0.0f}), Bone("hand", 0, {0.0f, -5.0f, 0.0f}),
               Bone("handIK", kPmdNoBone, {0.0f, -5.0f, 0.0f})};
    PmdIkChain chain;
    chain.bone = 2;
    chain.target = 1;
    chain.iterations = c.iterations;
    chain.limit = c.weight;
    chain.links = {0};
    f.ikChains = {chain};
    VmdMotion motion;
    motion.boneKeys = {Key("handIK", 0, {5.0f, 5.0f, 0.0f})};
    const ModelBase model = LoadLeg(f, motion);
    const std::vector<Matrix4> world = PoseAt(model, 0.0f);
    const Vector3 expected{5.0f * std::sin(c.turned), -5.0f * std::cos(c.turned), 0.0f};
    EXPECT_LT(Length3(At(world, 1) - expected), 1e-3f);
  }
}

TEST(ModelIk, AChainWithoutKneesReachesByPlainDescent) {
  // The same leg with an ordinary middle joint, turning freely, reaches a
  // target to its side.
  VmdMotion motion;
  motion.boneKeys = {Key("legIK", 0, {3.0f, 2.0f, -1.0f})};
  const ModelBase model = LoadLeg(LegModel("joint", 0.5f, 60), motion);
  const std::vector<Matrix4> world = PoseAt(model, 0.0f);
  EXPECT_LT(Length3(At(world, kAnkle) - Vector3{3.0f, 2.0f, -1.0f}), 0.01f);
}

}  // namespace
