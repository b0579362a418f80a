// Model geometry straight from a model base: references the file stored
// (bone slots, bone list entries, face vertices, positions, UVs) are checked
// before use, and the grid answers like testing every triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kitformats/mv1_builder.h"
#include "model_fixtures.h"
#include "platform/kit_collision.h"
#include "platform/kit_math.h"
#include "platform/kit_model_geometry.h"
#include "platform/kit_model_pose.h"

namespace {

// Builds the bind-pose palette by posing with no attachments, then building with the identity as
// the model's world matrix.
std::vector<Matrix4> BindPalette(const ModelBase& m) {
  std::vector<Matrix4> frames;
  PoseModelFrames(m, {}, &frames);
  std::vector<Matrix4> palette;
  BuildModelPalette(m, frames, IdentityMatrix(), &palette);
  return palette;
}

TEST(ModelGeometry, SkinnedVerticesNameCheckedPaletteEntries) {
  const ModelBase m = SkinnedRibbonModel();
  const ModelMesh& mesh = m.meshes[0];
  ASSERT_TRUE(MeshRangesValid(m, mesh));
  const int frames = static_cast<int>(m.frames.size());
  // Row 2 (vertices 4 and 5) is weighted half and half to the two bones.
  const ResolvedVertex v = ResolveMeshVertex(m, mesh, 4);
  // Palette entries for skin bones follow one per frame, so skin bone k sits at index frames + k
  // (2 and 3 here).
  EXPECT_EQ(v.bones[0], frames + 0);
  EXPECT_EQ(v.bones[1], frames + 1);
  EXPECT_FLOAT_EQ(v.weights[0] + v.weights[1], 1.0f);
  // Vertex 4 is at (-2, 10, 0); the tip's world y of 10 and its offset of -10 cancel, so both
  // bones leave it at y = 10.
  const Vector3 p = PlaceVertex(v, BindPalette(m));
  EXPECT_NEAR(p.y, 10.0f, 1e-5f);
}

// One corruption of a freshly built ribbon, with a label printed when a check fails.
struct Damage {
  const char* what;
  void (*apply)(ModelBase* m);
};

const Damage kDamages[] = {
    {"bone list entry past the skin bones", [](ModelBase* m) { m->boneList[1] = 99; }},
    {"negative bone list entry", [](ModelBase* m) { m->boneList[0] = -5; }},
    {"bone list range past the list", [](ModelBase* m) { m->frames[0].boneListFirst = 1000; }},
    {"weight slot past the frame's bone list", [](ModelBase* m) { m->weights[0].bone = 7; }},
    {"skin bone naming a missing frame", [](ModelBase* m) { m->skinBones[1].frame = 42; }},
    {"position index past the frame", [](ModelBase* m) { m->meshVertices[0].position = 100000; }},
    {"normal index past the frame", [](ModelBase* m) { m->meshVertices[1].normal = 100000; }},
    {"face vertex past the mesh", [](ModelBase* m) { m->faces[0].vertex[2] = 500; }},
    {"UV range past the array",
     [](ModelBase* m) {
       // One set of two components makes the mesh claim a non-empty UV range, so the far start is
       // actually read.
       m->meshes[0].uvFirst = 1 << 30;
       m->meshes[0].uvSets = 1;
       m->meshes[0].uvComponents = 2;
     }},
    {"weights range past the array", [](ModelBase* m) { m->frames[0].weightFirst = 1 << 30; }},
    {"mesh faces past the array", [](ModelBase* m) { m->meshes[0].faceCount = 1 << 20; }},
    {"mesh frame out of range", [](ModelBase* m) { m->meshes[0].frame = 9; }},
    {"key set range past the array", [](ModelBase* m) { m->animations[0].keySetCount = 50; }},
    {"key values past the array", [](ModelBase* m) { m->keySets[0].valueFirst = 1 << 20; }},
};

TEST(ModelGeometry, DamagedReferencesAreSkippedNotFollowed) {
  for (const Damage& d : kDamages) {
    // Each damage starts from an intact model, so only one reference is wrong at a time.
    ModelBase m = SkinnedRibbonModel();
    d.apply(&m);
    std::vector<Matrix4> frames;
    // Posing with set 0 at full weight makes the animation and key-set references get followed
    // too.
    PoseModelFrames(m, {AnimationAttachment{0, 1.0f, 0.0f}}, &frames);
    std::vector<Matrix4> palette;
    BuildModelPalette(m, frames, IdentityMatrix(), &palette);
    std::vector<ModelTriangle> triangles;
    CollectModelTriangles(m, palette, -1, &triangles);
    // The ribbon has 8 triangles; skipped faces may lower the count but never raise it.
    EXPECT_LE(triangles.size(), 8u) << d.what;
    for (const ModelTriangle& t : triangles) {
      for (const Vector3& c : t.corners) EXPECT_TRUE(IsFinite3(c)) << d.what;
    }
    for (const ModelMesh& mesh : m.meshes) {
      // Vertices are resolved only in meshes whose ranges pass the check; each must name palette
      // entries in range, with weights summing to 1.
      if (!MeshRangesValid(m, mesh)) continue;
      for (int i = 0; i < mesh.vertexCount; ++i) {
        const ResolvedVertex v = ResolveMeshVertex(m, mesh, i);
        float total = 0.0f;
        for (int k = 0; k < kVertexBones; ++k) {
          EXPECT_GE(v.bones[k], 0) << d.what;
          EXPECT_LT(v.bones[k], static_cast<int>(palette.size())) << d.what;
          total += v.weights[k];
        }
        EXPECT_NEAR(total, 1.0f, 1e-5f) << d.what;
      }
    }
  }
}

TEST(ModelGeometry, GridAnswersLikeTestingEveryTriangle) {
  // 20 x 20 cells of size 5 make the 800 triangles asserted below.
  const ModelBase m = GridModel(20, 100.0f);
  std::vector<ModelTriangle> triangles;
  CollectModelTriangles(m, BindPalette(m), -1, &triangles);
  ASSERT_EQ(triangles.size(), 800u);
  CollisionGrid grid;
  BuildCollisionGrid(triangles, 8, 8, 8, &grid);
  // A fixed seed keeps the 500 spheres the same on every run.
  std::mt19937 random(7);
  // Centres reach 10 beyond the grid on each side and up to 8 above or below its plane, with radii
  // up to 9, so some spheres touch and some miss.
  std::uniform_real_distribution<float> coordinate(-10.0f, 110.0f);
  std::uniform_real_distribution<float> height(-8.0f, 8.0f);
  std::uniform_real_distribution<float> size(0.0f, 9.0f);
  std::vector<int> hits;
  int touched = 0;
  for (int i = 0; i < 500; ++i) {
    const Vector3 c{coordinate(random), height(random), coordinate(random)};
    const float r = size(random);
    SphereHitsGrid(grid, c, r, &hits);
    std::vector<int> expected;
    for (size_t t = 0; t < triangles.size(); ++t) {
      if (SphereTouchesTriangle(c, r, triangles[t].corners)) expected.push_back(static_cast<int>(t));
    }
    // The grid's hits must equal the brute-force list exactly: ascending triangle order, with no
    // duplicates.
    EXPECT_EQ(hits, expected) << "sphere " << i;
    touched += !expected.empty();
  }
  // Requiring over 100 touching spheres keeps the comparison from passing on mostly empty answers.
  EXPECT_GT(touched, 100);
}

}  // namespace

namespace {

// True when every element pair differs by at most the tolerance.
bool MatricesNear(const Matrix4& a, const Matrix4& b, float tolerance) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (std::fabs(a.m[i][j] - b.m[i][j]) > tolerance) return false;
    }
  }
  return true;
}

// A frame with a bind rotation (Euler and quaternion) and translation, and
// one animation set turning it by quaternion keys between times 0 and 10.
ModelBase QuaternionKeyModel(float angle) {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  const int child = AddModelFrame(&m, "child", root);
  // The root carries an Euler rotation and a translation, so the child's world matrix depends on
  // both.
  m.frames[root].rotation = Vector3{0.2f, -0.3f, 0.1f};
  m.frames[root].translation = Vector3{1.0f, 2.0f, 3.0f};
  m.frames[child].translation = Vector3{0.0f, 5.0f, 0.0f};
  // The bind quaternion is a turn of 0.7 about y (half angle 0.35).
  m.frames[child].quaternion = {0.0f, std::sin(0.35f), 0.0f, std::cos(0.35f)};
  const int set = AddModelAnimationSet(&m, "turn", 10.0f);
  // Quaternion keys at times 0 and 10, four values each: the identity, then a turn of angle about
  // z.
  const int keys =
      AddModelKeySet(&m, static_cast<int>(ModelKeyKind::kQuaternion), static_cast<int>(ModelKeyTarget::kRotation), 0,
                     {0.0f, 10.0f}, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)});
  AddModelAnimation(&m, set, child, keys, 1);
  FinishModel(&m);
  return m;
}

TEST(ModelPose, BindPoseSurvivesBlendingWithNothing) {
  const ModelBase m = QuaternionKeyModel(1.0f);
  std::vector<Matrix4> world;
  // Weight 0: the bind pose as computed at load.
  PoseModelFrames(m, {AnimationAttachment{0, 0.0f, 0.0f}}, &world);
  // With weight 0, every frame must match the world matrix stored at load to within 1e-6.
  for (size_t f = 0; f < m.frames.size(); ++f) EXPECT_TRUE(MatricesNear(world[f], m.frames[f].worldMatrix, 1e-6f));
  // A set that drives only the child leaves the root's bind pose (with its
  // Euler rotation) as it was, through the quaternion round trip.
  PoseModelFrames(m, {AnimationAttachment{0, 1.0f, 0.0f}}, &world);
  EXPECT_TRUE(MatricesNear(world[0], m.frames[0].worldMatrix, 1e-5f));
}

TEST(ModelPose, QuaternionKeysTurnLikeTheFrameQuaternion) {
  const float angle = 1.2f;
  const ModelBase m = QuaternionKeyModel(angle);
  const float times[] = {0.0f, 5.0f, 10.0f, 20.0f};
  // The expected angles are none at 0, half at 5, all at 10, and held at 20, past the set's length
  // of 10.
  const float expected[] = {0.0f, angle / 2, angle, angle};
  for (int i = 0; i < 4; ++i) {
    std::vector<Matrix4> world;
    PoseModelFrames(m, {AnimationAttachment{0, 1.0f, times[i]}}, &world);
    ModelFrame turned = m.frames[1];
    // The key replaces the bind quaternion while keeping the child's translation, and the result
    // is placed under the root's world matrix (local x parent).
    turned.quaternion = {0.0f, 0.0f, std::sin(expected[i] / 2), std::cos(expected[i] / 2)};
    const Matrix4 want = MultiplyMatrices(FrameLocalMatrix(turned), m.frames[0].worldMatrix);
    EXPECT_TRUE(MatricesNear(world[1], want, 1e-5f)) << "time " << times[i];
  }
  // Half the weight blends half way toward the bind rotation.
  std::vector<Matrix4> world;
  PoseModelFrames(m, {AnimationAttachment{0, 0.5f, 10.0f}}, &world);
  const Matrix4 local = MultiplyMatrices(world[1], [&] {
    // world[1] = local x parent: take the parent back out.
    Matrix4 inv = IdentityMatrix();
    const Matrix4& p = m.frames[0].worldMatrix;
    // The parent is rotation plus translation with no scale, so its inverse is the transposed 3 x
    // 3 with the translation negated and taken through each axis row.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) inv.m[r][c] = p.m[c][r];
    }
    for (int c = 0; c < 3; ++c) {
      inv.m[3][c] = -(p.m[3][0] * p.m[c][0] + p.m[3][1] * p.m[c][1] + p.m[3][2] * p.m[c][2]);
    }
    return inv;
  }());
  // The bind quaternion turns about y by 0.7, the key about z by 1.2: the
  // blend lies between them, so x goes neither fully one way nor the other.
  const ModelFrame& bind = m.frames[1];
  ModelFrame key = m.frames[1];
  key.quaternion = {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
  // A tolerance of 1e-2 makes the blend differ clearly from both the bind rotation and the key
  // rotation.
  EXPECT_FALSE(MatricesNear(local, FrameLocalMatrix(bind), 1e-2f));
  EXPECT_FALSE(MatricesNear(local, FrameLocalMatrix(key), 1e-2f));
  EXPECT_NEAR(local.m[3][1], 5.0f, 1e-4f) << "translation kept";
}

}  // namespace
