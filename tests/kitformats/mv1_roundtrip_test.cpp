// Models written by the MV1 writer read back as they were, in every coding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"
#include "mv1_compare.h"
#include "mv1_fixture.h"

namespace {

using mv1test::ExpectSameModel;
using mv1test::FullModel;
using mv1test::ReadImage;

// The checks are non-fatal, so a failed write or read still returns what was read and the caller's
// comparison then shows which fields differ.
ModelBase RoundTrip(const ModelBase& m, const Mv1WriteOptions& options = {}) {
  const std::vector<uint8_t> image = Mv1WriteImage(m, options);
  EXPECT_FALSE(image.empty());
  ModelBase back;
  const Mv1ReadResult r = ReadImage(image, &back);
  EXPECT_EQ(r.status, Mv1Status::kOk) << r.message;
  return back;
}

TEST(Mv1RoundTrip, EveryRecordKindReadsBackUnchanged) {
  const ModelBase m = FullModel();
  const ModelBase back = RoundTrip(m);
  ExpectSameModel(m, back);
  // Spot checks of what the comparison relies on.
  ASSERT_EQ(back.frames.size(), 2u);
  // The reader rebuilds the parent and child links: the arm's parent is the root, and the root's
  // first child is the arm.
  EXPECT_EQ(back.frames[1].parent, 0);
  EXPECT_EQ(back.frames[0].firstChild, 1);
  // Mesh 1 is the weighted quad on the arm; its two triangles come back as two faces.
  EXPECT_EQ(back.meshes[1].faceCount, 2);
  EXPECT_EQ(back.materials[0].layers[0][0].texture, 0);
  // Set 0 animates frame 1 (the arm) with animation 0, while the root has none and yields -1.
  EXPECT_EQ(FindFrameAnimation(back, 0, 1), 0);
  EXPECT_EQ(FindFrameAnimation(back, 0, 0), -1);
  EXPECT_EQ(back.animations[0].keySetCount, 2);
}

TEST(Mv1RoundTrip, ListsLinkedInAnotherOrderResolveByTheirIndices) {
  const ModelBase m = FullModel();
  Mv1WriteOptions options;
  // The writer links its lists in reverse; the reader follows stored indices rather than file
  // order, so the model still compares equal.
  options.reverseListOrder = true;
  ExpectSameModel(m, RoundTrip(m, options));
}

TEST(Mv1RoundTrip, BindPoseComposesScaleRotationTranslationThenParent) {
  const ModelBase back = RoundTrip(FullModel());
  // Arm: rotation order YXZ, 0.5 rad about Y, translated (0, 2, 0) under a
  // root scaled by 2: its origin lands at (0, 4, 0) and its X axis turns.
  const Matrix4& w = back.frames[1].worldMatrix;
  // The arm's (0, 2, 0) translation is scaled by the root's 2, so the origin reads (0, 4, 0).
  EXPECT_NEAR(w.m[3][0], 0.0f, 1e-6f);
  EXPECT_NEAR(w.m[3][1], 4.0f, 1e-6f);
  EXPECT_NEAR(w.m[3][2], 0.0f, 1e-6f);
  // Turning 0.5 rad about Y sends the X axis to (cos 0.5, 0, -sin 0.5); after the root's scale of
  // 2 that is about (1.755, 0, -0.959).
  EXPECT_NEAR(w.m[0][0], 2.0f * std::cos(0.5f), 1e-5f);
  EXPECT_NEAR(w.m[0][2], -2.0f * std::sin(0.5f), 1e-5f);
}

struct FrameCoding {
  const char* name;
  uint32_t flags;  // low 16 bits of the vertex format
  // The largest difference the comparison accepts per value; 0 demands exact equality.
  float tolerance;
};

class Mv1FrameCoding : public ::testing::TestWithParam<FrameCoding> {};

TEST_P(Mv1FrameCoding, PositionsWeightsAndNormalsSurvive) {
  const FrameCoding& c = GetParam();
  ModelBase m = FullModel();
  // The high 16 bits carry the frame's own maxWeights, so the arm, with 2 weights, gets flags |
  // 0x20000.
  for (ModelFrame& f : m.frames) f.vertexFormat = c.flags | (static_cast<uint32_t>(f.maxWeights) << 16);
  // With no stored normals the reader yields zero normals.
  const bool noNormals = (c.flags & kFrameNormalMask) == 0;
  const bool noWeights = (c.flags & kFrameNoWeights) != 0;
  ModelBase expected = m;
  if (noNormals) {
    for (Vector3& n : expected.normals) n = Vector3{0.0f, 0.0f, 0.0f};
  }
  if (noWeights) {
    // The expected weights are reset to the default SkinWeight because this coding stores none.
    for (SkinWeight& w : expected.weights) w = SkinWeight{};
  }
  // The tolerances match each coding's step: 1/127 for byte normals, 1/32767 for short normals and
  // 1/60000 for quantised positions.
  ExpectSameModel(expected, RoundTrip(m), c.tolerance);
}

// The name lambda turns each case's name into the test's suffix, so a failure names its coding.
INSTANTIATE_TEST_SUITE_P(
    Codings, Mv1FrameCoding,
    ::testing::Values(FrameCoding{"float_positions_float_normals", 3, 0.0f},
                      FrameCoding{"quantised_positions", 3 | kFramePositionsQuantised, 1.0f / 60000.0f},
                      FrameCoding{"byte_normals", 1, 1.0f / 127.0f}, FrameCoding{"short_normals", 2, 1.0f / 32767.0f},
                      FrameCoding{"no_normals", 0, 0.0f}, FrameCoding{"no_weights", 3 | kFrameNoWeights, 0.0f},
                      FrameCoding{"u16_bone_indices", 3 | kFrameWeightIndexU16, 0.0f},
                      FrameCoding{"u16_weights", 3 | kFrameWeightValueU16, 0.0f},
                      FrameCoding{"u16_both", 3 | kFrameWeightIndexU16 | kFrameWeightValueU16, 0.0f}),
    [](const ::testing::TestParamInfo<FrameCoding>& p) { return std::string(p.param.name); });

TEST(Mv1RoundTrip, WeightListsEndAtTheTerminatorOrAfterEverySlot) {
  for (uint32_t wide : {0u, static_cast<uint32_t>(kFrameWeightIndexU16)}) {
    ModelBase m = FullModel();
    ModelFrame& arm = m.frames[1];
    // Format 3 with the arm's maxWeights of 2 in the high bits; wide additionally switches bone
    // indices to 16 bits.
    arm.vertexFormat = 3u | wide | (2u << 16);
    // With two slots per position, slots 2k and 2k+1 belong to position k, so w[2] and w[3] are
    // position 1 and r[6] and r[7] are position 3.
    SkinWeight* w = m.weights.data() + arm.weightFirst;
    w[0] = SkinWeight{};  // position 0: no weights at all
    w[1] = SkinWeight{};
    w[2] = SkinWeight{1, 1.0f};  // position 1: one weight, then the terminator
    w[3] = SkinWeight{};
    const ModelBase back = RoundTrip(m);
    ExpectSameModel(m, back);
    const SkinWeight* r = back.weights.data() + back.frames[1].weightFirst;
    // An empty slot reads back as bone -1.
    EXPECT_EQ(r[0].bone, -1);
    EXPECT_EQ(r[2].bone, 1);
    EXPECT_FLOAT_EQ(r[2].weight, 1.0f);
    EXPECT_EQ(r[3].bone, -1);
    // Position 3 keeps the fixture's pair, 0.25 on bone 0 and 0.75 on bone 1, filling both slots
    // with no terminator.
    EXPECT_EQ(r[6].bone, 0);  // position 3 keeps both slots
    EXPECT_EQ(r[7].bone, 1);
  }
}

struct MeshCoding {
  const char* name;
  // The low bits choose the position-index width, the bits at kMeshNormalIndexShift choose the
  // normal-index width, and the named flag bits add UV, colour and toon-edge codings.
  uint32_t flags;
};

class Mv1MeshCoding : public ::testing::TestWithParam<MeshCoding> {};

TEST_P(Mv1MeshCoding, MeshVerticesSurvive) {
  const MeshCoding& c = GetParam();
  ModelBase m = FullModel();
  for (ModelMesh& mesh : m.meshes) mesh.vertexFlags = c.flags;
  for (size_t i = 0; i < m.meshVertices.size(); ++i) {
    // Toon edges are set on every third vertex only when the coding stores them; otherwise the
    // expected value is 0.
    m.meshVertices[i].toonEdge = (c.flags & kMeshToonEdge) ? static_cast<uint8_t>(i % 3 == 0) : 0;
    // A shared colour stores one diffuse for the whole mesh, so every vertex gets the same value;
    // otherwise each vertex differs by its index, which catches a reader that repeats one colour.
    m.meshVertices[i].diffuse = (c.flags & kMeshSharedColour) ? 0xFF102030u : 0xFF000000u + static_cast<uint32_t>(i);
    // When no index of a kind is stored, the reader yields 0, so the expected model is set to
    // match.
    if (!(c.flags & kMeshPositionIndexMask)) m.meshVertices[i].position = 0;
    if (!((c.flags >> kMeshNormalIndexShift) & 3)) m.meshVertices[i].normal = 0;
  }
  // 16-bit UVs lose up to one step of 1/65535; all other codings must come back exactly.
  ExpectSameModel(m, RoundTrip(m), (c.flags & kMeshUvU16) ? 1.0f / 65535.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Codings, Mv1MeshCoding,
    ::testing::Values(MeshCoding{"byte_indices", 1 | (1 << kMeshNormalIndexShift)},
                      MeshCoding{"u16_indices", 2 | (2 << kMeshNormalIndexShift)},
                      MeshCoding{"u32_indices", 3 | (3 << kMeshNormalIndexShift)},
                      MeshCoding{"no_position_indices", 0 | (1 << kMeshNormalIndexShift)}, MeshCoding{"no_indices", 0},
                      MeshCoding{"u16_uvs", 1 | (1 << kMeshNormalIndexShift) | kMeshUvU16},
                      MeshCoding{"shared_colour", 1 | (1 << kMeshNormalIndexShift) | kMeshSharedColour},
                      MeshCoding{"toon_edges", 2 | (1 << kMeshNormalIndexShift) | kMeshToonEdge}),
    [](const ::testing::TestParamInfo<MeshCoding>& p) { return std::string(p.param.name); });

TEST(Mv1RoundTrip, TriangleListIndexWidths) {
  for (uint8_t vertexCode : {0, 1, 2}) {
    for (uint8_t indexCode : {0, 1}) {
      ModelBase m = FullModel();
      // The vertex code fills the low two bits and the index code sits at bit 2; for example,
      // vertex 2 with index 1 gives 2 | 4 = 6.
      for (TriangleList& list : m.triangleLists) list.widths = static_cast<uint8_t>(vertexCode | (indexCode << 2));
      SCOPED_TRACE(testing::Message() << "vertex " << int{vertexCode} << " index " << int{indexCode});
      ExpectSameModel(m, RoundTrip(m));
    }
  }
}

TEST(Mv1RoundTrip, BoneListsOfEachListType) {
  ModelBase m = FullModel();
  // A type 2 list carries an explicit bone list, here three entries including 7.
  m.triangleLists[1].type = 2;
  m.triangleLists[1].bones = {0, 1, 7};
  m.triangleLists[0].type = 3;
  m.triangleLists[0].maxBones = 12;
  // The triangle lists changed after the fixture's FinishModel, so the model is finished again
  // before writing.
  FinishModel(&m);
  const ModelBase back = RoundTrip(m);
  ExpectSameModel(m, back);
  // The face keeps the type of the list it was written from.
  EXPECT_EQ(back.faces[back.meshes[1].faceFirst].type, 2);
}

struct KeyCoding {
  const char* name;
  int kind;
  int target;
  uint32_t flags;
  std::vector<float> times;
  float tolerance;
};

class Mv1KeyCoding : public ::testing::TestWithParam<KeyCoding> {};

TEST_P(Mv1KeyCoding, KeysSurvive) {
  const KeyCoding& c = GetParam();
  ModelBase m = FullModel();
  std::vector<float> values;
  // Each key takes per values, so the value array holds times.size() * per floats.
  const int per = ModelKeyValueCount(c.kind);
  // Unsigned angles cover [0, 2 pi); every other coding also takes negatives.
  const float first = (c.flags & kKeyValuesAngle) ? 0.5f : -1.0f;
  // Values step by 0.25; for example, four keys with three values each run from -1 to 1.75.
  for (size_t k = 0; k < c.times.size() * per; ++k) values.push_back(first + 0.25f * static_cast<float>(k));
  const int set = AddModelKeySet(&m, c.kind, c.target, c.flags, c.times, values);
  // Shape targets carry targetWord 3; every other target carries 0.
  m.keySets[set].targetWord = c.target == static_cast<int>(ModelKeyTarget::kShape) ? 3 : 0;
  ExpectSameModel(m, RoundTrip(m), c.tolerance);
}

// Evenly spaced times, 2 apart, for the uniform codings; the listed times are uneven and must be
// stored one by one.
const std::vector<float> kUniform = {5.0f, 7.0f, 9.0f, 11.0f};
const std::vector<float> kListed = {0.0f, 1.5f, 4.0f, 10.0f};

INSTANTIATE_TEST_SUITE_P(
    Codings, Mv1KeyCoding,
    ::testing::Values(
        KeyCoding{"float_u32_count", 1, 10, 0, kListed, 0.0f},
        KeyCoding{"byte_count", 1, 10, kKeyCountU8, kListed, 0.0f},
        KeyCoding{"u16_count", 1, 10, kKeyCountU16, kListed, 0.0f},
        KeyCoding{"single_key", 0, 0, kKeySingle, {0.0f}, 0.0f},
        KeyCoding{"single_key_shape", 5, 18, kKeySingle, {0.0f}, 0.0f},
        KeyCoding{"uniform_float", 1, 10, kKeyUniform, kUniform, 0.0f},
        KeyCoding{"uniform_u16_start", 1, 10, kKeyUniform | kKeyStartU16, kUniform, 0.0f},
        KeyCoding{"uniform_u16_start_step", 5, 11, kKeyUniform | kKeyStartU16 | kKeyStepU16, kUniform, 0.0f},
        KeyCoding{"uniform_zero_start", 7, 0, kKeyUniform | kKeyStartZero | kKeyStepU16, {0, 2, 4, 6}, 0.0f},
        KeyCoding{"quantised_times", 1, 5, kKeyTimesQuantised, kListed, 0.001f},
        KeyCoding{"quantised_values", 0, 0, kKeyValuesQuantised, kListed, 0.0005f},
        KeyCoding{"quantised_both", 1, 10, kKeyTimesQuantised | kKeyValuesQuantised | kKeyCountU8, kListed, 0.001f},
        KeyCoding{"signed_angles", 1, 0, kKeyValuesQuantised | kKeyValuesSignedAngle, kListed, 0.0001f},
        KeyCoding{"angles", 5, 1, kKeyValuesQuantised | kKeyValuesAngle, {0.0f}, 0.0001f},
        KeyCoding{"shape_weights", 5, 18, kKeyCountU16 | kKeyValuesQuantised, kListed, 0.0005f},
        KeyCoding{"valueless_kind", 3, 15, kKeyCountU8, kListed, 0.0f}),
    [](const ::testing::TestParamInfo<KeyCoding>& p) { return std::string(p.param.name); });

TEST(Mv1RoundTrip, EveryKeyFlagCombination) {
  // Count widths x time forms x value forms x kinds, on a one-frame model.
  const uint32_t counts[] = {0, kKeyCountU8, kKeyCountU16};
  // Eight time forms: six uniform variants, plain float times (0) and quantised times.
  const uint32_t timeForms[] = {kKeyUniform,
                                kKeyUniform | kKeyStepU16,
                                kKeyUniform | kKeyStartU16,
                                kKeyUniform | kKeyStartU16 | kKeyStepU16,
                                kKeyUniform | kKeyStartZero,
                                kKeyUniform | kKeyStartZero | kKeyStepU16,
                                0,
                                kKeyTimesQuantised};
  const uint32_t valueForms[] = {0, kKeyValuesQuantised, kKeyValuesQuantised | kKeyValuesSignedAngle,
                                 kKeyValuesQuantised | kKeyValuesAngle};
  // The flag sets are 4 value forms times 1 single-key form plus 3 count widths times 8 time
  // forms, which makes 100 sets; with 5 kinds that gives 500 round trips.
  std::vector<uint32_t> flagSets;
  for (uint32_t value : valueForms) {
    flagSets.push_back(kKeySingle | value);
    for (uint32_t count : counts) {
      for (uint32_t time : timeForms) flagSets.push_back(count | time | value);
    }
  }
  for (int kind : {0, 1, 3, 5, 7}) {
    for (uint32_t flags : flagSets) {
      ModelBase m;
      AddModelFrame(&m, "f", -1);
      std::vector<float> times = {0.0f};
      if (!(flags & kKeySingle)) {
        // Uniform times start at 0 when the start is stored as zero and at 4 otherwise;
        // non-uniform times are uneven.
        times = (flags & kKeyStartZero) ? std::vector<float>{0, 2, 4, 6} : std::vector<float>{4, 6, 8, 10};
        if (!(flags & kKeyUniform)) times = {0.0f, 1.5f, 4.0f, 10.0f};
      }
      std::vector<float> values;
      // Values cycle through eight steps from 0.1 to 2.69, all inside the unsigned angle range [0,
      // 2 pi).
      for (size_t k = 0; k < times.size() * ModelKeyValueCount(kind); ++k)
        values.push_back(0.1f + 0.37f * float(k % 8));
      AddModelKeySet(&m, kind, 18, flags, times, values);
      // Every key set here targets 18 and carries targetWord 77, which must come back unchanged.
      m.keySets[0].targetWord = 77;
      FinishModel(&m);
      SCOPED_TRACE(testing::Message() << "kind " << kind << " flags 0x" << std::hex << flags);
      // If times or values are quantised, a round-trip error of up to 2e-4 is accepted; otherwise
      // the values must match exactly.
      ExpectSameModel(m, RoundTrip(m), (flags & (kKeyTimesQuantised | kKeyValuesQuantised)) ? 2e-4f : 0.0f);
    }
  }
}

TEST(Mv1RoundTrip, AngleKeysCoverTheirRanges) {
  // Unsigned angles start at 0 and signed ones at -pi; the fixture's values
  // run from -1 upwards, so shift them into the unsigned range.
  ModelBase m = FullModel();
  const int set =
      AddModelKeySet(&m, 5, 1, kKeyValuesQuantised | kKeyValuesAngle, {0.0f, 1.0f, 2.0f}, {0.0f, 3.0f, 6.2f});
  const ModelBase back = RoundTrip(m);
  const KeySet& k = back.keySets[set];
  // 6.2 lies just under 2 pi (about 6.283), near the top of the unsigned range.
  EXPECT_NEAR(back.keyValues[k.valueFirst + 2], 6.2f, 1e-4f);
  EXPECT_NEAR(back.keyValues[k.valueFirst + 1], 3.0f, 1e-4f);
}

TEST(Mv1RoundTrip, ComputedNormalsAverageTheFaceNormals) {
  ModelBase m;
  const int f = AddModelFrame(&m, "f", -1);
  const int mat = AddModelMaterial(&m, "m", ColorF{1, 1, 1, 1});
  MeshGeometry g;
  // Two triangles folded along the x axis: one in the z = 0 plane facing +z,
  // one in the y = 0 plane facing +y (as wound); the shared edge's normals
  // average to the diagonal.
  g.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Filler values that the writer drops, because format 0 stores no normals.
  g.normals = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};  // not stored (format 0 below)
  // Face (0, 1, 2) has the normal (1,0,0) x (0,1,0) = +z, and face (0, 3, 1) has (0,0,1) x (1,0,0)
  // = +y.
  g.indices = {0, 1, 2, 0, 3, 1};
  AddModelMesh(&m, f, mat, g);
  // With no stored normals, computeNormals makes the reader derive them from the faces.
  m.frames[f].computeNormals = true;
  m.frames[f].vertexFormat = 0;  // no normals stored
  FinishModel(&m);
  const ModelBase back = RoundTrip(m);
  const float d = std::sqrt(0.5f);
  // Vertices 0 and 1 lie on both faces, so +z and +y average to (0, 1, 1) / sqrt 2.
  mv1test::ExpectNear3(back.normals[0], Vector3{0.0f, d, d}, 1e-6f, "shared vertex 0");
  mv1test::ExpectNear3(back.normals[1], Vector3{0.0f, d, d}, 1e-6f, "shared vertex 1");
  mv1test::ExpectNear3(back.normals[2], Vector3{0.0f, 0.0f, 1.0f}, 1e-6f, "z face only");
  mv1test::ExpectNear3(back.normals[3], Vector3{0.0f, 1.0f, 0.0f}, 1e-6f, "y face only");
}

TEST(Mv1RoundTrip, MaterialWithoutToonSettingsGetsTheDefaults) {
  ModelBase m = FullModel();
  ModelBase back = RoundTrip(m);
  // Material 1 is the fixture's plain material, which was built without toon settings.
  const ToonSettings& t = back.materials[1].toon;
  EXPECT_FALSE(back.materials[1].hasToon);
  EXPECT_EQ(t.type, 0);
  // The reader fills these values for a material with no toon record.
  EXPECT_EQ(t.ints, (std::array<int32_t, 4>{-1, -1, 2, 1}));
  EXPECT_EQ(t.value, 0.0f);
  EXPECT_EQ(t.value2, 0.0f);
  EXPECT_EQ(t.colour.a, 1.0f);
  EXPECT_EQ(t.colour.r, 0.0f);
  EXPECT_TRUE(back.materials[0].hasToon);
  // The textured material keeps the toon values the fixture set.
  EXPECT_EQ(back.materials[0].toon.ints, (std::array<int32_t, 4>{3, 4, 5, 6}));
}

TEST(Mv1RoundTrip, BareModelWithoutOptionalRecordsLoads) {
  ModelBase m;
  const int f = AddModelFrame(&m, "only", -1);
  AddModelMesh(&m, f, -1, mv1test::Quad(0.0f));
  FinishModel(&m);
  const std::vector<uint8_t> image = Mv1WriteImage(m);
  // No textures, lights, shapes, physics or animation: counts and offsets 0.
  for (int w : {kHwTextureCount, kHwLightCount, kHwShapeBlock, kHwPhysicsBlock, kHwKeySetCount, kHwFirstKeySet}) {
    // Header word w sits at byte offset 4 * w.
    EXPECT_EQ(mv1test::GetWord(image, 4 * w), 0u) << w;
  }
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  ExpectSameModel(m, back);
  EXPECT_FALSE(back.hasShapes);
  EXPECT_FALSE(back.hasPhysics);
}

TEST(Mv1RoundTrip, LargeMeshSplitsIntoSeveralLists) {
  ModelBase m;
  const int f = AddModelFrame(&m, "grid", -1);
  MeshGeometry g;
  // The grid has 121 * 121 = 14,641 vertices and two triangles per cell.
  const int n = 120;  // 121 x 121 vertices, 28,800 triangles
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) g.positions.push_back(Vector3{float(x), 0.0f, float(z)});
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const uint32_t a = z * (n + 1) + x;
      // Each cell splits into (a, a+1, a+n+1) and (a+1, a+n+2, a+n+1).
      g.indices.insert(g.indices.end(), {a, a + 1, a + n + 1, a + 1, a + n + 2, a + n + 1});
    }
  }
  ASSERT_EQ(AddModelMesh(&m, f, -1, g), 0);
  FinishModel(&m);
  // One mesh this large is split into at least two triangle lists.
  EXPECT_GE(m.triangleLists.size(), 2u);
  const ModelBase back = RoundTrip(m);
  ExpectSameModel(m, back);
  EXPECT_EQ(back.meshes[0].faceCount, 2 * n * n);
  // The last cell has a = 119 * 121 + 119 = 14,518, so its second triangle is (14,519, 14,640,
  // 14,639).
  EXPECT_EQ(back.faces[2 * n * n - 1].vertex,
            (std::array<uint32_t, 3>{uint32_t(n * (n + 1) - 1), uint32_t((n + 1) * (n + 1) - 1),
                                     uint32_t((n + 1) * (n + 1) - 2)}));
}

}  // namespace
