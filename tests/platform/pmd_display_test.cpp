// A skinned PMD model with its numbered VMD motions, loaded through the kit
// and drawn in blends of two motions: the GPU skinning places the ribbon
// where the kit's pose says.
#include <cmath>
#include <string>

#include "display_fixture.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_writer.h"
#include "model_fixtures.h"
#include "platform/kit_3d.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr float kLean = 0.8f;

// A ribbon from y = 0 to 20 (x -2..2) on two bones: "root" at the origin
// and "tip" at y = 10; rows below 10 follow the root, the middle row both,
// rows above the tip.
PmdFile RibbonPmd() {
  PmdFile f;
  f.name = "ribbon";
  for (int row = 0; row <= 4; ++row) {
    for (float x : {-2.0f, 2.0f}) {
      PmdVertex v;
      v.position = Vector3{x, 5.0f * static_cast<float>(row), 0.0f};
      v.normal = Vector3{0.0f, 0.0f, -1.0f};
      v.bones = {0, 1};
      v.weight = static_cast<uint8_t>(row < 2 ? 100 : row == 2 ? 50 : 0);
      f.vertices.push_back(v);
    }
  }
  for (uint16_t row = 0; row < 4; ++row) {
    const uint16_t bl = static_cast<uint16_t>(row * 2);
    for (uint16_t k : {static_cast<uint16_t>(bl + 2), static_cast<uint16_t>(bl + 3), static_cast<uint16_t>(bl + 1),
                       static_cast<uint16_t>(bl + 2), static_cast<uint16_t>(bl + 1), bl}) {
      f.indices.push_back(k);
    }
  }
  PmdMaterial m;
  m.diffuse = ColorF{0.2f, 0.8f, 0.9f, 1.0f};
  m.indexCount = static_cast<uint32_t>(f.indices.size());
  f.materials.push_back(m);
  PmdBone root;
  root.name = "root";
  PmdBone tip;
  tip.name = "tip";
  tip.parent = 0;
  tip.position = Vector3{0.0f, 10.0f, 0.0f};
  f.bones = {root, tip};
  return f;
}

// A motion turning the tip bone about z by `angle` at frame 0.
VmdMotion LeanMotion(float angle) {
  VmdMotion motion;
  motion.modelName = "ribbon";
  VmdBoneKey key;
  key.bone = "tip";
  key.rotation = {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
  motion.boneKeys.push_back(key);
  return motion;
}

TEST_F(DisplayKit, PmdRibbonInBlendedMotions) {
  ASSERT_TRUE(WriteBytes("display_fixtures/pmd_ribbon.pmd", PmdWriteFile(RibbonPmd())));
  ASSERT_TRUE(WriteBytes("display_fixtures/pmd_ribbon000.vmd", VmdWriteFile(LeanMotion(kLean))));
  ASSERT_TRUE(WriteBytes("display_fixtures/pmd_ribbon001.vmd", VmdWriteFile(LeanMotion(-kLean))));
  SetMmdPhysicsMode(1);
  const KitHandle first = ModelLoad("display_fixtures/pmd_ribbon.pmd");
  ASSERT_GT(first, 0);
  const KitHandle ribbons[3] = {first, CloneModel(first), CloneModel(first)};
  const float weights[3][2] = {{1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(AttachModelAnimation(ribbons[i], 0), 0);
    ASSERT_EQ(AttachModelAnimation(ribbons[i], 1), 1);
    SetAnimationWeight(ribbons[i], 0, weights[i][0]);
    SetAnimationWeight(ribbons[i], 1, weights[i][1]);
    PlaceModel(ribbons[i], Vector3{-22.0f + 22.0f * i, 0.0f, 0.0f});
  }
  SelectDrawTarget(-2);
  SetClearColor(0, 0, 0);
  ClearTarget();
  SetFaceCulling(0);
  SetDepthTest3D(1);
  SetDepthWrite3D(1);
  EnableFog(0);
  EnableDefaultLight(0);
  SetClipPlanes(2.0f, 20000.0f);
  SetPerspective(kPi / 3.0f);
  AimCamera(Vector3{0, 10, -60}, Vector3{0, 10, 0}, Vector3{0, 1, 0});
  for (KitHandle r : ribbons) ASSERT_EQ(RenderModel(r), 0);
  const CapturedPixels frame = Capture();
  auto at = [&frame](Vector3 world) {
    const Vector3 s = WorldToScreen(world);
    return Pixel(frame, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  };
  for (int i = 0; i < 3; ++i) {
    const float lean = (weights[i][0] - weights[i][1]) * kLean;
    const float x = -22.0f + 22.0f * i;
    const Vector3 upper{x - 8.0f * std::sin(lean), 10.0f + 8.0f * std::cos(lean), 0.0f};
    EXPECT_NE(at(upper), 0u) << "ribbon " << i << " upper half";
    EXPECT_NE(at(Vector3{x, 3.0f, 0.0f}), 0u) << "ribbon " << i << " lower half";
    if (i != 1) {
      EXPECT_EQ(at(Vector3{x, 18.0f, 0.0f}), 0u) << "ribbon " << i << " leans away from straight up";
    }
  }
  // The kit's pose of the tip frame (frame 1) agrees.
  const Vector3 y = TransformDirection(Vector3{0, 1, 0}, ModelFrameMatrix(ribbons[0], 1));
  EXPECT_NEAR(std::atan2(-y.x, y.y), kLean, 1e-4f);
}

// The face model with its head turned a quarter turn about z and its
// "open" morph at 1: the vertex program adds the offsets before skinning,
// so v2 lands 4 units left of the head (at x = -4), where neither the
// unmorphed face (x >= -2) nor offsets added after the turn (v2 at -2, 12)
// would reach.
TEST_F(DisplayKit, PmdMorphDrawnBeforeSkinning) {
  VmdMotion motion;
  motion.boneKeys = {HeadTurnKey(0, kPi / 2.0f)};
  motion.morphKeys = {FaceKey("open", 0, 1.0f)};
  ASSERT_TRUE(WriteBytes("display_fixtures/pmd_face.pmd", PmdWriteFile(MorphFacePmd())));
  ASSERT_TRUE(WriteBytes("display_fixtures/pmd_face000.vmd", VmdWriteFile(motion)));
  const KitHandle face = ModelLoad("display_fixtures/pmd_face.pmd");
  ASSERT_GT(face, 0);
  ASSERT_EQ(AttachModelAnimation(face, 0), 0);
  SelectDrawTarget(-2);
  SetClearColor(0, 0, 0);
  ClearTarget();
  SetFaceCulling(0);
  SetDepthTest3D(1);
  SetDepthWrite3D(1);
  EnableFog(0);
  EnableDefaultLight(0);
  SetClipPlanes(2.0f, 20000.0f);
  SetPerspective(kPi / 3.0f);
  AimCamera(Vector3{0, 10, -20}, Vector3{0, 10, 0}, Vector3{0, 1, 0});
  ASSERT_EQ(RenderModel(face), 0);
  const CapturedPixels frame = Capture();
  auto at = [&frame](Vector3 world) {
    const Vector3 s = WorldToScreen(world);
    return Pixel(frame, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  };
  EXPECT_NE(at(Vector3{-3.5f, 10.0f, 0.0f}), 0u) << "the morphed, turned tip of the face";
  EXPECT_NE(at(Vector3{-0.5f, 10.0f, 0.0f}), 0u) << "the face near the head";
  EXPECT_EQ(at(Vector3{-5.0f, 10.0f, 0.0f}), 0u) << "beyond the morphed tip";
  EXPECT_EQ(at(Vector3{-1.5f, 11.5f, 0.0f}), 0u) << "where offsets added after the turn would reach";
}

}  // namespace
