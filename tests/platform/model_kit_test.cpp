// The kit's model state, animation weights and collision with the null
// backend: what game logic reads back must not depend on a GPU. Also the
// kit's WorldToScreen numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_writer.h"
#include "model_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"

namespace {

namespace fs = std::filesystem;

// Each test in a directory of its own (tests run in parallel; the kit
// writes Log.txt into the working directory).
class ModelKit : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    own_ = home_ / (std::string("model_kit_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(own_);
    fs::create_directories(own_);
    fs::current_path(own_);
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    ResetCameraAndProjection();
  }
  void TearDown() override {
    StopKit();
    fs::current_path(home_);
    fs::remove_all(own_);
  }
  static KitHandle Load(const ModelBase& model, const std::string& name) {
    const std::string path = "models/" + name + ".mv1";
    if (!WriteModelFile(path, model)) return kNoHandle;
    return ModelLoad(path.c_str());
  }
  fs::path home_;
  fs::path own_;
};

int Hits(KitHandle model, Vector3 centre, float radius) {
  const ModelHitResult r = SphereHitsModel(model, -1, centre, radius);
  EXPECT_GT(r.hitList, 0);
  EXPECT_EQ(FreeHitList(r.hitList), 0);
  return r.hitCount;
}

struct SphereCase {
  const char* what;
  Vector3 centre;
  float radius;
  int hits;
};

// A cube of half-size 10 at the origin (12 triangles; each face is split
// along its top-left to bottom-right diagonal).
constexpr SphereCase kCubeCases[] = {
    {"touching one face inside one triangle", {5.0f, 2.0f, -15.0f}, 5.001f, 1},
    {"just short of that face", {5.0f, 2.0f, -15.0f}, 4.999f, 0},
    {"touching a face on its diagonal", {0.0f, 0.0f, -15.0f}, 5.001f, 2},
    {"inside, clear of every face", {0.0f, 0.0f, 0.0f}, 9.0f, 0},
    {"inside, reaching every face", {0.0f, 0.0f, 0.0f}, 10.5f, 12},
    {"missing far away", {100.0f, 100.0f, 100.0f}, 20.0f, 0},
    {"grazing the edge x = 10, z = -10", {13.0f, 0.0f, -14.0f}, 5.001f, 2},
    {"just missing that edge", {13.0f, 0.0f, -14.0f}, 4.999f, 0},
    {"touching the corner (10, 10, -10) only", {13.0f, 14.0f, -10.0f}, 5.001f, 5},
    {"a tiny sphere on a face", {1.0f, 3.0f, -10.0f}, 0.001f, 1},
    {"a negative radius", {0.0f, 0.0f, -10.0f}, -1.0f, 0},
};

TEST_F(ModelKit, SphereAgainstCubeTable) {
  const KitHandle cube = Load(CubeModel(10.0f, "", ColorF{1, 1, 1, 1}), "cube");
  ASSERT_GT(cube, 0);
  ASSERT_EQ(BuildModelCollision(cube, -1, 8, 8, 8), 0);
  for (const SphereCase& c : kCubeCases) EXPECT_EQ(Hits(cube, c.centre, c.radius), c.hits) << c.what;
  // The same answers without a grid (the polygons tested directly).
  ASSERT_EQ(FreeModelCollision(cube, -1), 0);
  for (const SphereCase& c : kCubeCases) EXPECT_EQ(Hits(cube, c.centre, c.radius), c.hits) << c.what << " (no grid)";
}

TEST_F(ModelKit, HitListHoldsThePolygonsTouched) {
  const KitHandle cube = Load(CubeModel(10.0f, "", ColorF{1, 1, 1, 1}), "cube");
  ASSERT_EQ(BuildModelCollision(cube, -1, 8, 8, 8), 0);
  const ModelHitResult r = SphereHitsModel(cube, -1, Vector3{5.0f, 2.0f, -12.0f}, 3.0f);
  ASSERT_EQ(r.hitCount, 1);
  ModelHitPolygon p;
  ASSERT_EQ(HitListPolygon(r.hitList, 0, &p), 0);
  for (const Vector3& c : p.corners) EXPECT_FLOAT_EQ(c.z, -10.0f);
  EXPECT_EQ(p.material, 0);
  EXPECT_EQ(p.frame, 0);
  EXPECT_EQ(HitListPolygon(r.hitList, 1, &p), -1);
  EXPECT_EQ(FreeHitList(r.hitList), 0);
  EXPECT_EQ(FreeHitList(r.hitList), -1);
  EXPECT_EQ(HitListPolygon(r.hitList, 0, &p), -1);
}

TEST_F(ModelKit, GridFollowsTheModelOnlyAfterARefresh) {
  const KitHandle cube = Load(CubeModel(10.0f, "", ColorF{1, 1, 1, 1}), "cube");
  ASSERT_EQ(BuildModelCollision(cube, -1, 8, 8, 8), 0);
  const Vector3 nearOld{5.0f, 2.0f, -15.0f};
  const Vector3 nearNew{105.0f, 2.0f, -25.0f};  // the moved and doubled cube's front face is at z = -20
  PlaceModel(cube, Vector3{100.0f, 0.0f, 0.0f});
  ScaleModel(cube, Vector3{2.0f, 2.0f, 2.0f});
  EXPECT_EQ(Hits(cube, nearOld, 5.0f), 1) << "the grid keeps the placement it was built with";
  EXPECT_EQ(Hits(cube, nearNew, 5.0f), 0);
  ASSERT_EQ(RefreshModelCollision(cube, -1), 0);
  EXPECT_EQ(Hits(cube, nearOld, 5.0f), 0);
  EXPECT_EQ(Hits(cube, nearNew, 5.0f), 1);
  EXPECT_EQ(Hits(cube, nearNew, 4.9f), 0);
  // Turned half way round about y, the back face now faces -z.
  RotateModelEuler(cube, Vector3{0.0f, kPi, 0.0f});
  ASSERT_EQ(RefreshModelCollision(cube, -1), 0);
  EXPECT_EQ(Hits(cube, nearNew, 5.0f), 1);
}

TEST_F(ModelKit, CollisionCallsRejectBadArguments) {
  const KitHandle cube = Load(CubeModel(10.0f, "", ColorF{1, 1, 1, 1}), "cube");
  EXPECT_EQ(RefreshModelCollision(cube, -1), -1) << "no grid yet";
  EXPECT_EQ(BuildModelCollision(cube, 5, 8, 8, 8), -1) << "no frame 5";
  EXPECT_EQ(SphereHitsModel(cube, 5, Vector3{0, 0, 0}, 1.0f).hitList, kNoHandle);
  EXPECT_EQ(SphereHitsModel(-1, -1, Vector3{0, 0, 0}, 1.0f).hitList, kNoHandle);
  EXPECT_EQ(BuildModelCollision(cube, 0, 8, 8, 8), 0) << "frame 0 by itself";
  EXPECT_EQ(RefreshModelCollision(cube, 0), 0);
  EXPECT_EQ(FreeModelCollision(cube, 0), 0);
  EXPECT_EQ(FreeModelCollision(cube, 0), -1);
  EXPECT_EQ(FreeHitList(-1), -1);
}

TEST_F(ModelKit, ClonesShareTheBaseButNotTheirState) {
  const KitHandle a = Load(CubeModel(1.0f, "", ColorF{1, 1, 1, 1}), "cube");
  const KitHandle b = CloneModel(a);
  ASSERT_GT(b, 0);
  PlaceModel(a, Vector3{1, 2, 3});
  ScaleModel(a, Vector3{2, 2, 2});
  ShowModel(a, 0);
  SetModelOpacity(a, 1.7f);
  EXPECT_EQ(ModelPosition(b), (Vector3{0, 0, 0}));
  EXPECT_EQ(ModelScale(b), (Vector3{1, 1, 1}));
  EXPECT_EQ(IsModelShown(a), 0);
  EXPECT_NE(IsModelShown(b), 0);
  EXPECT_FLOAT_EQ(ModelOpacity(a), 1.0f);
  SetModelOpacity(a, -0.5f);
  EXPECT_FLOAT_EQ(ModelOpacity(a), 0.0f);
  EXPECT_FLOAT_EQ(ModelOpacity(b), 1.0f);
  EXPECT_EQ(ModelMaterialCount(b), 1);
  // Hidden and shown models both draw without a device.
  EXPECT_EQ(RenderModel(a), 0);
  EXPECT_EQ(RenderModel(b), 0);
  EXPECT_EQ(DestroyModel(a), 0);
  EXPECT_EQ(RenderModel(a), -1);
  EXPECT_EQ(ModelMaterialCount(b), 1) << "the base lives on with its last instance";
  EXPECT_EQ(RenderModel(b), 0);
}

TEST_F(ModelKit, OrientByAxesPutsTheModelAxesWhereAsked) {
  const KitHandle m = Load(CubeModel(1.0f, "", ColorF{1, 1, 1, 1}), "cube");
  // Model z along world x, model y along world y.
  OrientModelByAxes(m, Vector3{1, 0, 0}, Vector3{0, 1, 0}, 0.0f);
  Matrix4 r = ModelMatrix(m);
  Vector3 z = TransformDirection(Vector3{0, 0, 1}, r);
  Vector3 y = TransformDirection(Vector3{0, 1, 0}, r);
  EXPECT_NEAR(z.x, 1.0f, 1e-6f);
  EXPECT_NEAR(y.y, 1.0f, 1e-6f);
  // A quarter twist turns y about the (model) z axis.
  OrientModelByAxes(m, Vector3{1, 0, 0}, Vector3{0, 1, 0}, kPi / 2);
  r = ModelMatrix(m);
  z = TransformDirection(Vector3{0, 0, 1}, r);
  y = TransformDirection(Vector3{0, 1, 0}, r);
  EXPECT_NEAR(z.x, 1.0f, 1e-6f);
  EXPECT_NEAR(std::fabs(y.z), 1.0f, 1e-6f);
}

TEST_F(ModelKit, OutlineWidthsArePerMaterialAndInstance) {
  const KitHandle a = Load(CubeModel(1.0f, "", ColorF{1, 1, 1, 1}), "cube");
  const KitHandle b = CloneModel(a);
  EXPECT_FLOAT_EQ(ModelOutlineWidth(a, 0), 0.0f);
  EXPECT_EQ(SetOutlineWidth(a, 0, 0.3f), 0);
  EXPECT_FLOAT_EQ(ModelOutlineWidth(a, 0), 0.3f);
  EXPECT_FLOAT_EQ(ModelOutlineWidth(b, 0), 0.0f);
  EXPECT_EQ(SetOutlineWidth(a, 1, 0.3f), -1);
  EXPECT_EQ(SetOutlineDotWidth(a, 0, 0.0f), 0);
  EXPECT_EQ(SetOutlineWidth(a, -1, 0.0f), -1);
  EXPECT_FLOAT_EQ(ModelOutlineWidth(-1, 0), -1.0f);
}

// The tip frame's y axis after posing: it leans by the blended angle.
float TipLean(KitHandle ribbon) {
  const Matrix4 tip = ModelFrameMatrix(ribbon, 1);
  const Vector3 y = TransformDirection(Vector3{0, 1, 0}, tip);
  return std::atan2(-y.x, y.y);
}

TEST_F(ModelKit, AnimationWeightsBlendThePose) {
  const KitHandle ribbon = Load(SkinnedRibbonModel(), "ribbon");
  ASSERT_GT(ribbon, 0);
  EXPECT_NEAR(TipLean(ribbon), 0.0f, 1e-6f) << "bind pose";
  EXPECT_EQ(AttachModelAnimation(ribbon, 0), 0);
  EXPECT_EQ(AttachModelAnimation(ribbon, 1), 1);
  EXPECT_EQ(AttachModelAnimation(ribbon, 2), -1) << "no animation 2";
  EXPECT_EQ(SetAnimationWeight(ribbon, 2, 1.0f), -1);
  // Rotation about z turns y toward -x for a positive angle.
  struct Case {
    float w0, w1, lean;
  };
  const Case cases[] = {
      {1.0f, 0.0f, kRibbonLean},     {0.0f, 1.0f, -kRibbonLean}, {0.5f, 0.5f, 0.0f},
      {0.5f, 0.0f, kRibbonLean / 2}, {0.0f, 0.0f, 0.0f},         {2.0f, 2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetAnimationWeight(ribbon, 0, c.w0), 0);
    ASSERT_EQ(SetAnimationWeight(ribbon, 1, c.w1), 0);
    EXPECT_FLOAT_EQ(ModelAnimationWeight(ribbon, 0), c.w0);
    EXPECT_FLOAT_EQ(ModelAnimationWeight(ribbon, 1), c.w1);
    EXPECT_NEAR(std::fabs(TipLean(ribbon)), std::fabs(c.lean), 2e-3f) << c.w0 << " " << c.w1;
  }
  // The sign: one animation leans one way, the other the other.
  SetAnimationWeight(ribbon, 0, 1.0f);
  SetAnimationWeight(ribbon, 1, 0.0f);
  const float plus = TipLean(ribbon);
  SetAnimationWeight(ribbon, 0, 0.0f);
  SetAnimationWeight(ribbon, 1, 1.0f);
  EXPECT_NEAR(plus, -TipLean(ribbon), 1e-5f);
  EXPECT_FLOAT_EQ(ModelAnimationWeight(ribbon, 5), -1.0f);
}

TEST_F(ModelKit, CollisionFollowsTheSkinnedPose) {
  const KitHandle ribbon = Load(SkinnedRibbonModel(), "ribbon");
  const int lean = AttachModelAnimation(ribbon, 0);
  SetAnimationWeight(ribbon, lean, 0.0f);
  BuildModelCollision(ribbon, -1, 8, 8, 8);
  // The straight ribbon's top edge is at (x, 20, 0).
  const Vector3 top{0.0f, 20.0f, 0.0f};
  EXPECT_GT(Hits(ribbon, top, 0.5f), 0);
  SetAnimationWeight(ribbon, lean, 1.0f);
  ASSERT_EQ(RefreshModelCollision(ribbon, -1), 0);
  EXPECT_EQ(Hits(ribbon, top, 0.5f), 0);
  // Leaning by 0.8 about z at y = 10, the top centre is at 10 (-sin, cos).
  const Vector3 leant{-10.0f * std::sin(kRibbonLean), 10.0f + 10.0f * std::cos(kRibbonLean), 0.0f};
  EXPECT_GT(Hits(ribbon, leant, 0.5f), 0);
  // The bottom half does not move.
  EXPECT_GT(Hits(ribbon, Vector3{0.0f, 2.0f, 0.0f}, 0.5f), 0);
}

// The face model's two polygons as its refreshed grid holds them: corners
// v0, v2, v1 of material 0 and v3 of material 1 (see MorphFacePmd).
void ExpectFaceCorners(KitHandle face, const Vector3 (&expected)[4]) {
  const ModelHitResult r = SphereHitsModel(face, -1, Vector3{0.0f, 10.0f, 0.0f}, 30.0f);
  ASSERT_EQ(r.hitCount, 2);
  for (int i = 0; i < 2; ++i) {
    ModelHitPolygon p;
    ASSERT_EQ(HitListPolygon(r.hitList, i, &p), 0);
    const Vector3 want[2][3] = {{expected[0], expected[2], expected[1]}, {expected[0], expected[1], expected[3]}};
    ASSERT_TRUE(p.material == 0 || p.material == 1);
    for (int k = 0; k < 3; ++k) {
      const Vector3 d = p.corners[k] - want[p.material][k];
      EXPECT_LT(Length3(d), 1e-4f) << "material " << p.material << " corner " << k << " at (" << p.corners[k].x << ", "
                                   << p.corners[k].y << ", " << p.corners[k].z << ")";
    }
  }
  EXPECT_EQ(FreeHitList(r.hitList), 0);
}

TEST_F(ModelKit, CollisionSeesTheMorphedAndSkinnedPose) {
  // Motion 0 turns the head a quarter turn about z and opens the mouth.
  VmdMotion motion;
  motion.boneKeys = {HeadTurnKey(0, 1.5707963f)};
  motion.morphKeys = {FaceKey("open", 0, 1.0f)};
  ASSERT_TRUE(WriteFixtureBytes("models/face.pmd", PmdWriteFile(MorphFacePmd())));
  ASSERT_TRUE(WriteFixtureBytes("models/face000.vmd", VmdWriteFile(motion)));
  const KitHandle face = ModelLoad("models/face.pmd");
  ASSERT_GT(face, 0);
  const int attached = AttachModelAnimation(face, 0);
  ASSERT_EQ(attached, 0);
  SetAnimationWeight(face, attached, 0.0f);
  ASSERT_EQ(BuildModelCollision(face, -1, 8, 8, 8), 0);
  const Vector3 rest[4] = {{-1.0f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 12.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  ExpectFaceCorners(face, rest);
  // Whole: the mouth's offsets are added in the head's space, then turned.
  SetAnimationWeight(face, attached, 1.0f);
  ASSERT_EQ(RefreshModelCollision(face, -1), 0);
  const Vector3 whole[4] = {{0.0f, 8.0f, 0.0f}, {0.0f, 11.0f, 0.0f}, {-4.0f, 10.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  ExpectFaceCorners(face, whole);
  // Half: an eighth of a turn and half the offsets; v0 is 1.5 left of the
  // head, v2 3 above it, turned by 45 degrees.
  SetAnimationWeight(face, attached, 0.5f);
  ASSERT_EQ(RefreshModelCollision(face, -1), 0);
  const Vector3 half[4] = {{-1.0606602f, 8.9393398f, 0.0f},
                           {0.7071068f, 10.7071068f, 0.0f},
                           {-2.1213203f, 12.1213203f, 0.0f},
                           {0.0f, 8.0f, 0.0f}};
  ExpectFaceCorners(face, half);
}

TEST_F(ModelKit, WrongKindsOfHandleDoNothing) {
  EXPECT_EQ(PlaceModel(-1, Vector3{1, 1, 1}), -1);
  EXPECT_EQ(RenderModel(0), -1);
  EXPECT_EQ(CloneModel(-1), kNoHandle);
  EXPECT_EQ(ModelMaterialCount(-1), -1);
  EXPECT_EQ(IsModelShown(12345), 0);
  EXPECT_EQ(AttachModelAnimation(-1, 0), -1);
  EXPECT_EQ(BuildModelCollision(-1, -1, 8, 8, 8), -1);
}

// WorldToScreen: camera at (0, 0, -100) looking at the origin with a 60
// degree field of view on the 800 x 600 screen.
struct ScreenCase {
  const char* what;
  Vector3 world;
  float centreX, centreY;
  Vector3 expected;
};

TEST_F(ModelKit, WorldToScreenNumbers) {
  const float yScale = 1.0f / std::tan(kPi / 6.0f);  // 1.7320508
  const float xScale = yScale * 0.75f;
  const float depthAt100 = 20000.0f / 19998.0f * 98.0f / 100.0f;
  const ScreenCase cases[] = {
      {"the target", {0, 0, 0}, 400, 300, {400.0f, 300.0f, depthAt100}},
      {"right of it", {10, 0, 0}, 400, 300, {400.0f + 10.0f * xScale / 100.0f * 400.0f, 300.0f, depthAt100}},
      {"above it", {0, 10, 0}, 400, 300, {400.0f, 300.0f - 10.0f * yScale / 100.0f * 300.0f, depthAt100}},
      {"on the near plane", {0, 0, -98}, 400, 300, {400.0f, 300.0f, 0.0f}},
      {"on the far plane", {0, 0, 19900}, 400, 300, {400.0f, 300.0f, 1.0f}},
      {"off-centre view",
       {10, 10, 0},
       360,
       250,
       {360.0f + 10.0f * xScale / 100.0f * 400.0f, 250.0f - 10.0f * yScale / 100.0f * 300.0f, depthAt100}},
  };
  for (const ScreenCase& c : cases) {
    ResetCameraAndProjection();
    SetClipPlanes(2.0f, 20000.0f);
    SetPerspective(kPi / 3.0f);
    SetViewCentre(c.centreX, c.centreY);
    AimCamera(Vector3{0, 0, -100}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    const Vector3 s = WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(s.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(s.z, c.expected.z, 1e-5f) << c.what;
  }
  // Left-handed: with the camera looking along +z and y up, +x is right;
  // turned to look along +x, the world's -z comes out on the right.
  AimCamera(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0});
  EXPECT_GT(WorldToScreen(Vector3{10, 0, -1}).x, 400.0f);
  // Invalid planes and fields of view keep the last good ones.
  SetClipPlanes(0.0f, 10.0f);
  SetClipPlanes(5.0f, 5.0f);
  SetPerspective(0.0f);
  EXPECT_FLOAT_EQ(Current3DState().nearClip, 2.0f);
  EXPECT_FLOAT_EQ(Current3DState().farClip, 20000.0f);
  EXPECT_NEAR(Current3DState().fovRadians, kPi / 3.0f, 1e-6f);
}

}  // namespace
