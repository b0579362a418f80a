// Morphs of PMD models driven by VMD face keys: models and motions are
// written by the project's PMD and VMD writers and read back through the
// readers, then posed, morphed and skinned as the kit places them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitformats/pmd_reader.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_writer.h"
#include "model_fixtures.h"
#include "platform/kit_math.h"
#include "platform/kit_model_geometry.h"
#include "platform/kit_model_morph.h"
#include "platform/kit_model_pose.h"

namespace {

constexpr float kQuarterTurn = 1.5707963f;

// The face model with its motions (animation sets 0, 1, ...), through their
// files as a load reads them.
ModelBase LoadFace(const std::vector<VmdMotion>& motions) {
  const std::vector<uint8_t> pmd = PmdWriteFile(MorphFacePmd());
  PmdFile parsed;
  EXPECT_EQ(PmdParse(pmd.data(), pmd.size(), &parsed).status, PmdStatus::kOk);
  ModelReadRequest request;
  request.image = pmd.data();
  request.size = pmd.size();
  ModelBase model;
  EXPECT_EQ(PmdBuildModel(parsed, request, &model).status, PmdStatus::kOk);
  for (size_t i = 0; i < motions.size(); ++i) {
    const std::vector<uint8_t> vmd = VmdWriteFile(motions[i]);
    VmdMotion read;
    EXPECT_EQ(VmdParse(vmd.data(), vmd.size(), &read).status, VmdStatus::kOk);
    PmdAddMotion(&model, read, "face" + std::to_string(i));
  }
  return model;
}

VmdMotion Motion(std::vector<VmdMorphKey> faces, std::vector<VmdBoneKey> bones = {}) {
  VmdMotion m;
  m.morphKeys = std::move(faces);
  m.boneKeys = std::move(bones);
  return m;
}

float ShapeWeight(const ModelBase& model, const std::vector<AnimationAttachment>& attachments,
                  const std::string& name) {
  std::vector<float> weights;
  BlendShapeWeights(model, attachments, &weights);
  for (size_t s = 0; s < model.shapeFrames.size(); ++s) {
    if (model.shapeFrames[s].name == name) return weights[s];
  }
  ADD_FAILURE() << "no shape " << name;
  return -1.0f;
}

// The face's four vertices (v0..v3) as placed for collision: posed,
// morphed, skinned. Material 0 holds (v0, v2, v1), material 1 (v0, v1, v3).
struct Face {
  Vector3 v[4];
};

Face Place(const ModelBase& model, const std::vector<AnimationAttachment>& attachments) {
  std::vector<Matrix4> world;
  std::vector<Matrix4> palette;
  PoseModelFrames(model, attachments, &world);
  BuildModelPalette(model, world, IdentityMatrix(), &palette);
  std::vector<float> weights;
  std::vector<Vector3> offsets;
  BlendShapeWeights(model, attachments, &weights);
  MorphOffsets(model, weights, &offsets);
  std::vector<ModelTriangle> triangles;
  CollectModelTriangles(model, palette, -1, &triangles, &offsets);
  Face face;
  EXPECT_EQ(triangles.size(), 2u);
  if (triangles.size() != 2) return face;
  const ModelTriangle& a = triangles[0].material == 0 ? triangles[0] : triangles[1];
  const ModelTriangle& b = triangles[0].material == 0 ? triangles[1] : triangles[0];
  face.v[0] = a.corners[0];
  face.v[2] = a.corners[1];
  face.v[1] = a.corners[2];
  // The copies of v0 and v1 in the second mesh move with the first.
  EXPECT_LT(Length3(b.corners[0] - face.v[0]), 1e-5f);
  EXPECT_LT(Length3(b.corners[1] - face.v[1]), 1e-5f);
  face.v[3] = b.corners[2];
  return face;
}

void ExpectFace(const Face& face, const Vector3 (&expected)[4]) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(Length3(face.v[i] - expected[i]), 1e-4f)
        << "v" << i << " at (" << face.v[i].x << ", " << face.v[i].y << ", " << face.v[i].z << ")";
  }
}

TEST(ModelMorph, AWeightMovesVerticesThatFractionOfTheirOffset) {
  struct Case {
    float open;
    float wink;
    Vector3 expected[4];
  };
  const Case cases[] = {
      {0.0f, 0.0f, {{-1.0f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 12.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
      {0.5f, 0.0f, {{-1.5f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 13.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
      {1.0f, 0.0f, {{-2.0f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 14.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
      {0.0f, 0.5f, {{-1.0f, 10.0f, 0.0f}, {1.0f, 10.0f, 2.0f}, {0.5f, 12.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
      // Both morphs move v2: their offsets add up.
      {0.5f, 0.5f, {{-1.5f, 10.0f, 0.0f}, {1.0f, 10.0f, 2.0f}, {0.5f, 13.0f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
      {0.25f, 1.0f, {{-1.25f, 10.0f, 0.0f}, {1.0f, 10.0f, 4.0f}, {1.0f, 12.5f, 0.0f}, {0.0f, 8.0f, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << ", wink " << c.wink);
    const ModelBase model = LoadFace({Motion({FaceKey("open", 0, c.open), FaceKey("wink", 0, c.wink)})});
    ExpectFace(Place(model, {AnimationAttachment{0, 1.0f, 0.0f}}), c.expected);
  }
}

TEST(ModelMorph, MorphsMoveTheVerticesBeforeSkinning) {
  // The head turned a quarter turn about z with "open" at 1: the offsets
  // turn with the head. v2 sits 2 above the head and moves 2 further up,
  // so it ends 4 along the head's turned y axis, (-1, 0, 0).
  const ModelBase model = LoadFace({Motion({FaceKey("open", 0, 1.0f)}, {HeadTurnKey(0, kQuarterTurn)})});
  const Vector3 expected[4] = {{0.0f, 8.0f, 0.0f}, {0.0f, 11.0f, 0.0f}, {-4.0f, 10.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  ExpectFace(Place(model, {AnimationAttachment{0, 1.0f, 0.0f}}), expected);
}

TEST(ModelMorph, FaceKeysInterpolateLinearlyPerMorph) {
  // Keys written out of order, as motion files may hold them.
  const ModelBase model =
      LoadFace({Motion({FaceKey("open", 20, 1.0f), FaceKey("wink", 40, 1.0f), FaceKey("open", 10, 0.2f),
                        FaceKey("open", 40, 0.0f), FaceKey("wink", 0, 0.0f)})});
  struct Case {
    float time;
    float open;
    float wink;
    float v2y;  // 12 + 2 x open
  };
  const Case cases[] = {
      {0.0f, 0.2f, 0.0f, 12.4f},    // before open's first key: its first value
      {10.0f, 0.2f, 0.25f, 12.4f},  // on a key
      {15.0f, 0.6f, 0.375f, 13.2f},  {20.0f, 1.0f, 0.5f, 14.0f},
      {25.0f, 0.75f, 0.625f, 13.5f}, {30.0f, 0.5f, 0.75f, 13.0f},
      {40.0f, 0.0f, 1.0f, 12.0f},    {55.0f, 0.0f, 1.0f, 12.0f},  // after the last keys: their values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const std::vector<AnimationAttachment> at = {AnimationAttachment{0, 1.0f, c.time}};
    EXPECT_NEAR(ShapeWeight(model, at, "open"), c.open, 1e-5f);
    EXPECT_NEAR(ShapeWeight(model, at, "wink"), c.wink, 1e-5f);
    EXPECT_NEAR(Place(model, at).v[2].y, c.v2y, 1e-4f);
  }
}

TEST(ModelMorph, BlendedAnimationsBlendTheirMorphWeights) {
  // Motion 0 keys "open" 1 and "wink" 0.4; motion 1 keys "open" 0.2 only.
  const ModelBase model =
      LoadFace({Motion({FaceKey("open", 0, 1.0f), FaceKey("wink", 0, 0.4f)}), Motion({FaceKey("open", 0, 0.2f)})});
  struct Case {
    float rate0;
    float rate1;
    float open;
    float wink;
  };
  const Case cases[] = {
      {0.25f, 0.75f, 0.4f, 0.1f},                            // 0.25 x 1 + 0.75 x 0.2; 0.25 x 0.4
      {0.75f, 0.25f, 0.8f, 0.3f}, {0.5f, 0.0f, 0.5f, 0.2f},  // below a total of 1, the rest is weight 0
      {0.0f, 0.5f, 0.1f, 0.0f},   {1.0f, 1.0f, 0.6f, 0.4f},  // above 1, divided by the keying rates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate0 << " / " << c.rate1);
    const std::vector<AnimationAttachment> at = {AnimationAttachment{0, c.rate0, 0.0f},
                                                 AnimationAttachment{1, c.rate1, 0.0f}};
    EXPECT_NEAR(ShapeWeight(model, at, "open"), c.open, 1e-5f);
    EXPECT_NEAR(ShapeWeight(model, at, "wink"), c.wink, 1e-5f);
    const Face face = Place(model, at);
    EXPECT_NEAR(face.v[2].y, 12.0f + 2.0f * c.open, 1e-4f);
    EXPECT_NEAR(face.v[1].z, 4.0f * c.wink, 1e-4f);
  }
}

TEST(ModelMorph, AnUnknownMorphNameIsIgnored) {
  // "winks" and "smile" name no morph of the model; "open" does.
  const ModelBase named =
      LoadFace({Motion({FaceKey("smile", 0, 1.0f), FaceKey("winks", 0, 1.0f), FaceKey("open", 0, 0.5f)})});
  const std::vector<AnimationAttachment> at = {AnimationAttachment{0, 1.0f, 0.0f}};
  EXPECT_NEAR(ShapeWeight(named, at, "open"), 0.5f, 1e-6f);
  EXPECT_EQ(ShapeWeight(named, at, "wink"), 0.0f);
  const Vector3 half[4] = {{-1.5f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 13.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  ExpectFace(Place(named, at), half);
  // A motion whose face keys all name unknown morphs still turns the head.
  const ModelBase unknown = LoadFace({Motion({FaceKey("smile", 0, 1.0f)}, {HeadTurnKey(0, kQuarterTurn)})});
  const Vector3 turned[4] = {{0.0f, 9.0f, 0.0f}, {0.0f, 11.0f, 0.0f}, {-2.0f, 10.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  ExpectFace(Place(unknown, at), turned);
}

// The per-vertex lists the renderer uploads. The meshes keep their
// vertices in first-use order: mesh 0 holds v0, v2, v1 (mesh vertices 0 to
// 2), mesh 1 v0, v1, v3 (3 to 5); shape 0 is "open", shape 1 "wink".
TEST(ModelMorph, TheMorphTableListsEachMeshVertexsOffsets) {
  const ModelBase model = LoadFace({});
  ASSERT_EQ(model.meshVertices.size(), 6u);
  const MorphTable table = BuildMorphTable(model);
  ASSERT_EQ(table.start.size(), 7u);
  struct Entry {
    int shape;
    Vector3 offset;
  };
  const std::vector<Entry> expected[6] = {
      {{0, {-1.0f, 0.0f, 0.0f}}}, {{0, {0.0f, 2.0f, 0.0f}}, {1, {1.0f, 0.0f, 0.0f}}},
      {{1, {0.0f, 0.0f, 4.0f}}},  {{0, {-1.0f, 0.0f, 0.0f}}},
      {{1, {0.0f, 0.0f, 4.0f}}},  {},
  };
  for (size_t v = 0; v < 6; ++v) {
    SCOPED_TRACE(v);
    ASSERT_EQ(table.start[v + 1] - table.start[v], expected[v].size());
    for (size_t e = 0; e < expected[v].size(); ++e) {
      const MorphEntry& got = table.entries[table.start[v] + e];
      EXPECT_EQ(got.shape, expected[v][e].shape);
      EXPECT_EQ(got.offset, expected[v][e].offset);
    }
  }
}

}  // namespace
