// Byte-level decodings: images are written, then single fields are patched
// to the values whose decoding is fixed.
#include <gtest/gtest.h>

#include <cmath>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_format.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"
#include "mv1_fixture.h"

namespace {

using mv1test::GetWord;
using mv1test::PutWord;
using mv1test::ReadImage;

// Expected magnitude at the two ends of the signed-angle range in
// SignedAngleValuesSpanMinusPiToPi.
constexpr float kPi = 3.14159265358979323846f;

// The offset of record `index` of the list whose first record is in header
// word firstWord (records linked by word 1).
uint32_t Record(const std::vector<uint8_t>& image, int firstWord, int index) {
  uint32_t at = GetWord(image, 4 * firstWord);
  for (int i = 0; i < index; ++i) at = GetWord(image, at + 4);
  return at;
}

// Writes the low 16 bits of v little-endian, low byte first. For example, 60000 (0xEA60) is stored
// as 0x60 then 0xEA, and 65535 as 0xFF 0xFF.
void PutU16(std::vector<uint8_t>* image, uint32_t offset, uint32_t v) {
  (*image)[offset] = static_cast<uint8_t>(v);
  (*image)[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// One header byte, whether decoding it must succeed, and the float it must decode to. The value is
// checked only when ok is true.
struct QuantCase {
  uint8_t byte;
  bool ok;
  float value;
};

// Decodes each case as the base byte with unit byte 0x01 held fixed. Outputs are preset to -7 so a
// decode that never writes base cannot match. Failing bytes only have their return value checked.
TEST(Mv1Decode, KeyQuantHeaderBase) {
  const QuantCase cases[] = {
      {0x80, true, 0.0f},   {0xFF, true, 0.0f},   {0x42, true, -100.0f}, {0x12, true, 0.01f}, {0x00, true, 1.0f},
      {0x0F, true, 1e15f},  {0x4F, true, -1e15f}, {0x20, true, 1.0f},    {0x21, true, 0.1f},  {0x2F, true, 1e-15f},
      {0x1F, true, 1e-15f}, {0x30, false, 0.0f},  {0x3F, false, 0.0f},   {0x70, false, 0.0f},
  };
  for (const QuantCase& c : cases) {
    float base = -7.0f;
    float unit = -7.0f;
    EXPECT_EQ(DecodeKeyQuantHeader(KeyQuantHeader{c.byte, 0x01}, &base, &unit), c.ok) << int{c.byte};
    if (c.ok) {
      EXPECT_FLOAT_EQ(base, c.value) << int{c.byte};
    }
  }
}

// Base byte 0x80 decodes to 0 in the table above, so every unit byte here must decode successfully
// and only unit is compared.
TEST(Mv1Decode, KeyQuantHeaderUnit) {
  const QuantCase cases[] = {
      {0x95, true, 0.5f}, {0x0F, true, 15.0f}, {0x73, true, 3e7f},   {0xF1, true, 1e-7f},
      {0x85, true, 5.0f}, {0x00, true, 0.0f},  {0x1A, true, 100.0f},
  };
  for (const QuantCase& c : cases) {
    float base = -7.0f;
    float unit = -7.0f;
    ASSERT_TRUE(DecodeKeyQuantHeader(KeyQuantHeader{0x80, c.byte}, &base, &unit));
    EXPECT_FLOAT_EQ(unit, c.value) << int{c.byte};
  }
}

// The chosen header must let the 16-bit codes 0..65535 span [min, max]: base must be at or below
// min and base + 65535 * unit at or above max. The empty range {0, 0} is included.
TEST(Mv1Decode, ChosenQuantHeadersCoverTheirRange) {
  const float ranges[][2] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {-250.0f, 3.0f}, {10.0f, 100000.0f}, {0.0f, 0.0f}};
  for (const auto& r : ranges) {
    const KeyQuantHeader h = ChooseKeyQuantHeader(r[0], r[1]);
    float base = 0.0f;
    float unit = 0.0f;
    ASSERT_TRUE(DecodeKeyQuantHeader(h, &base, &unit));
    EXPECT_LE(base, r[0]);
    EXPECT_GE(base + unit * 65535.0f, r[1]);
  }
}

TEST(Mv1Decode, QuantisedPositionsDivideBy60000) {
  ModelBase m;
  const int f = AddModelFrame(&m, "f", -1);
  MeshGeometry g = mv1test::Quad(0.0f);
  g.positions = {{-1.0f, 2.0f, 10.0f}, {3.0f, 4.0f, 20.0f}, {0, 3, 15}, {0, 3, 15}};
  AddModelMesh(&m, f, -1, g);
  // Marks the frame's positions as quantised, so the writer stores a per-axis header followed by
  // u16 codes instead of floats.
  m.frames[f].vertexFormat = 3 | kFrameNoWeights | kFramePositionsQuantised;
  FinishModel(&m);
  std::vector<uint8_t> image = Mv1WriteImage(m);
  // Word 49 of the first frame record holds the offset of its vertex data.
  const uint32_t data = GetWord(image, Record(image, kHwFirstFrame, 0) + 4 * 49);
  // Header: minimum and range per axis: x (-1, 4), y (2, 2), z (10, 10).
  EXPECT_FLOAT_EQ(LoadF32(image.data() + data), -1.0f);
  EXPECT_FLOAT_EQ(LoadF32(image.data() + data + 4), 4.0f);
  // The header is six floats (minimum and range for x, y and z), so the codes start 24 bytes in.
  const uint32_t q = data + 24;
  // Patches the first position to the codes (60000, 0, 65535), which are then read back.
  PutU16(&image, q, 60000);
  PutU16(&image, q + 2, 0);
  PutU16(&image, q + 4, 65535);
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  // Each axis decodes as minimum + range * code / 60000. For x this gives -1 + 4 * 60000 / 60000 =
  // 3.
  EXPECT_FLOAT_EQ(back.positions[0].x, 3.0f);  // minimum + range
  EXPECT_FLOAT_EQ(back.positions[0].y, 2.0f);  // minimum
  EXPECT_FLOAT_EQ(back.positions[0].z, 10.0f + 10.0f * 65535.0f / 60000.0f);
  // Codes above 60000 decode past the stored range: z comes out at about 20.92, beyond the largest
  // input of 20.
  EXPECT_GT(back.positions[0].z, 20.0f);
}

TEST(Mv1Decode, ByteWeightTerminatorEndsThePositionsList) {
  ModelBase m;
  const int f = AddModelFrame(&m, "f", -1);
  MeshGeometry g = mv1test::Quad(0.0f);
  g.maxWeights = 3;
  // Four vertices with 0, 1, 2 and 3 weights. Only the last reaches maxWeights, so it is the only
  // one written without a 0xFF terminator.
  g.weights = {{}, {{5, 1.0f}}, {{1, 0.5f}, {2, 0.5f}}, {{1, 0.2f}, {2, 0.2f}, {3, 0.6f}}};
  AddModelMesh(&m, f, -1, g);
  m.frames[f].vertexFormat = 3 | (3 << 16);
  FinishModel(&m);
  std::vector<uint8_t> image = Mv1WriteImage(m);
  // The weight bytes start 12 words after the frame's vertex data offset.
  const uint32_t weights = GetWord(image, Record(image, kHwFirstFrame, 0) + 4 * 49) + 4 * 12;
  // Position 0: 0xFF at once; position 1: (5, 255) then 0xFF.
  const uint8_t expected[] = {0xFF, 5, 255, 0xFF, 1, 128, 2, 128, 0xFF, 1, 51, 2, 51, 3, 153};
  for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(image[weights + i], expected[i]) << i;
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  // The read-back weights are flat, with three slots per vertex. w[3] is vertex 1, slot 0, and
  // w[11] is vertex 3, slot 2. Slots after a terminator hold bone -1.
  const SkinWeight* w = back.weights.data();
  EXPECT_EQ(w[0].bone, -1);
  EXPECT_EQ(w[3].bone, 5);
  EXPECT_FLOAT_EQ(w[3].weight, 1.0f);
  EXPECT_EQ(w[4].bone, -1);
  EXPECT_EQ(w[9 + 2].bone, 3);
  EXPECT_FLOAT_EQ(w[9 + 2].weight, 153.0f / 255.0f);
  // The normals still follow the weights.
  EXPECT_FLOAT_EQ(back.normals[3].y, 1.0f);
}

TEST(Mv1Decode, ToonEdgeBitsPackEightVerticesToAByte) {
  ModelBase m;
  const int f = AddModelFrame(&m, "f", -1);
  MeshGeometry g;
  for (int i = 0; i < 10; ++i) g.positions.push_back(Vector3{float(i), 0.0f, 0.0f});
  g.indices = {0, 1, 2};
  AddModelMesh(&m, f, -1, g);
  // Enables per-vertex toon edge bits on a 10-vertex mesh.
  m.meshes[0].vertexFlags = 1 | kMeshToonEdge | kMeshSharedColour;
  m.meshVertices[0].toonEdge = 1;
  m.meshVertices[8].toonEdge = 1;
  FinishModel(&m);
  std::vector<uint8_t> image = Mv1WriteImage(m);
  // Shared colour pair (8 bytes), 10 byte-wide position indices, no normal
  // indices, no UVs, then 2 bytes of edge bits.
  const uint32_t bits = GetWord(image, Record(image, kHwFirstMesh, 0) + 4 * 18) + 8 + 10;
  // Vertex 0 sets bit 0 of byte 0. Vertex 8 sets bit 0 of byte 1 (8 / 8 = 1, 8 % 8 = 0).
  EXPECT_EQ(image[bits], 0x01);
  EXPECT_EQ(image[bits + 1], 0x01);
  // Moving the bit to 0x02 in byte 1 clears vertex 8 and sets vertex 9.
  image[bits + 1] = 0x02;
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  EXPECT_EQ(back.meshVertices[0].toonEdge, 1);
  EXPECT_EQ(back.meshVertices[8].toonEdge, 0);
  EXPECT_EQ(back.meshVertices[9].toonEdge, 1);
  // Patching the edge bits leaves vertex 9's position index untouched.
  EXPECT_EQ(back.meshVertices[9].position, 9u);
}

TEST(Mv1Decode, SingleKeyValuesFollowTheDataKindWord) {
  ModelBase m;
  AddModelFrame(&m, "f", -1);
  AddModelKeySet(&m, 5, 18, kKeySingle, {0.0f}, {0.75f});
  m.keySets[0].targetWord = 0x1234;
  FinishModel(&m);
  const std::vector<uint8_t> image = Mv1WriteImage(m);
  // Word 1 of the first key set record gives the offset of its data.
  const uint32_t data = GetWord(image, GetWord(image, 4 * kHwFirstKeySet) + 4);
  EXPECT_EQ(LoadU16(image.data() + data), 0x1234);
  // A single key is stored as a u16 target word followed directly by an f32 value at byte 2, with
  // no padding.
  EXPECT_FLOAT_EQ(LoadF32(image.data() + data + 2), 0.75f);
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  ASSERT_EQ(back.keySets[0].keyCount, 1);
  EXPECT_EQ(back.keyTimes[back.keySets[0].timeFirst], 0.0f);
  EXPECT_EQ(back.keySets[0].targetWord, 0x1234);
}

// Uniform times are stored only as a start and a step. The reader rebuilds key i as start + i *
// step, so patching the start shifts every time. Here 10, 10.5 and 11 come from start 10 and step
// 0.5.
TEST(Mv1Decode, UniformTimesStoreStartThenStep) {
  ModelBase m;
  AddModelFrame(&m, "f", -1);
  AddModelKeySet(&m, 5, 11, kKeyCountU8 | kKeyUniform | kKeyStartU16, {3.0f, 3.5f, 4.0f}, {1.0f, 2.0f, 3.0f});
  FinishModel(&m);
  std::vector<uint8_t> image = Mv1WriteImage(m);
  const uint32_t data = GetWord(image, GetWord(image, 4 * kHwFirstKeySet) + 4);
  EXPECT_EQ(image[data], 3);                                // count byte
  EXPECT_EQ(LoadU16(image.data() + data + 1), 3);           // start, a whole number
  EXPECT_FLOAT_EQ(LoadF32(image.data() + data + 3), 0.5f);  // step, a float
  EXPECT_FLOAT_EQ(LoadF32(image.data() + data + 7), 1.0f);  // first value
  PutU16(&image, data + 1, 10);
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  EXPECT_EQ(back.keyTimes, (std::vector<float>{10.0f, 10.5f, 11.0f}));
  EXPECT_EQ(back.keyValues, (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(Mv1Decode, SignedAngleValuesSpanMinusPiToPi) {
  ModelBase m;
  AddModelFrame(&m, "f", -1);
  AddModelKeySet(&m, 1, 0, kKeyCountU8 | kKeyValuesQuantised | kKeyValuesSignedAngle, {0.0f}, {0.0f, 0.0f, 0.0f});
  FinishModel(&m);
  std::vector<uint8_t> image = Mv1WriteImage(m);
  // count byte, one float time, then three u16 values.
  const uint32_t values = GetWord(image, GetWord(image, 4 * kHwFirstKeySet) + 4) + 1 + 4;
  PutU16(&image, values, 0);
  PutU16(&image, values + 2, 65535);
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  // Code 0 decodes to -pi and code 65535 to pi. The writer's code for 0.0 must land within 1e-4 of
  // zero.
  EXPECT_FLOAT_EQ(back.keyValues[0], -kPi);
  EXPECT_FLOAT_EQ(back.keyValues[1], kPi);
  EXPECT_NEAR(back.keyValues[2], 0.0f, 1e-4f);
}

TEST(Mv1Decode, QuantisedValuesUseTheirHeader) {
  ModelBase m;
  AddModelFrame(&m, "f", -1);
  AddModelKeySet(&m, 5, 11, kKeyValuesQuantised | kKeyTimesQuantised, {0.0f, 1.0f, 2.0f}, {-100.0f, -99.5f, 0.0f});
  FinishModel(&m);
  Mv1WriteOptions options;
  // Forces the headers instead of letting the writer choose them. Going by the decoding tests, the
  // time header is base 0, unit 0.5, and the value header is base -100, unit 0.5.
  options.keyQuant.push_back(Mv1KeyQuantChoice{KeyQuantHeader{0x80, 0x95}, KeyQuantHeader{0x42, 0x95}});
  const std::vector<uint8_t> image = Mv1WriteImage(m, options);
  // u32 count, time header, 3 u16 times, value header, 3 u16 values.
  const uint32_t data = GetWord(image, GetWord(image, 4 * kHwFirstKeySet) + 4);
  EXPECT_EQ(image[data + 4], 0x80);
  EXPECT_EQ(image[data + 5], 0x95);
  EXPECT_EQ(LoadU16(image.data() + data + 8), 2);  // time 1.0 = 0 + 0.5 * 2
  EXPECT_EQ(image[data + 12], 0x42);
  EXPECT_EQ(LoadU16(image.data() + data + 16), 1);    // -99.5 = -100 + 0.5 * 1
  EXPECT_EQ(LoadU16(image.data() + data + 18), 200);  // 0 = -100 + 0.5 * 200
  ModelBase back;
  ASSERT_EQ(ReadImage(image, &back).status, Mv1Status::kOk);
  EXPECT_FLOAT_EQ(back.keyValues[1], -99.5f);
  EXPECT_FLOAT_EQ(back.keyTimes[2], 2.0f);
}

TEST(Mv1Decode, TexturePathsJoinTheModelDirectory) {
  const ModelBase m = mv1test::FullModel();
  const std::vector<uint8_t> image = Mv1WriteImage(m);
  // The model directory is joined to the stored file. Backslashes become '/', a trailing separator
  // is not doubled and a "." segment is dropped. colourFile keeps the stored relative name.
  const std::string cases[][2] = {{"", "tex/skin.png"},
                                  {"data/model", "data/model/tex/skin.png"},
                                  {"data/model/", "data/model/tex/skin.png"},
                                  {"data\\model\\", "data/model/tex/skin.png"},
                                  {"data/./model", "data/model/tex/skin.png"}};
  for (const auto& c : cases) {
    ModelBase back;
    ASSERT_EQ(ReadImage(image, &back, c[0]).status, Mv1Status::kOk);
    EXPECT_EQ(back.textures[0].colourPath, c[1]);
    EXPECT_EQ(back.textures[0].colourFile, "tex/skin.png");
    EXPECT_EQ(back.textures[0].alphaPath, "");
  }
}

TEST(Mv1Decode, Cp932TrailBytesAreNotSeparators) {
  // 0x95 0x5C is one double-byte character whose second byte is '\'.
  const std::string stored = "a\\\x95\x5C.png";
  // Only the first backslash becomes '/'. The 0x5C that follows lead byte 0x95 stays part of its
  // character.
  EXPECT_EQ(ModelRelativePath("dir/", stored), "dir/a/\x95\x5C.png");
  EXPECT_TRUE(IsContainedRelativePath(stored));
  // Rejected: climbing out with either separator, an absolute path and a drive prefix. A name that
  // merely starts with ".." is accepted.
  EXPECT_FALSE(IsContainedRelativePath("..\\x.png"));
  EXPECT_FALSE(IsContainedRelativePath("a/../../x.png"));
  EXPECT_FALSE(IsContainedRelativePath("/etc/x.png"));
  EXPECT_FALSE(IsContainedRelativePath("C:x.png"));
  EXPECT_TRUE(IsContainedRelativePath("a/..b/x.png"));
}

// paths records every colourPath the loader was asked for. missing names the colourFile the loader
// should refuse.
struct LoaderLog {
  std::vector<std::string> paths;
  std::string missing;
};

// Loader callback that reports failure exactly when the texture's colourFile equals log->missing.
bool RecordingLoader(void* context, ModelTexture& texture, int) {
  LoaderLog* log = static_cast<LoaderLog*>(context);
  log->paths.push_back(texture.colourPath);
  return texture.colourFile != log->missing;
}

TEST(Mv1Decode, MissingTextureFailsTheLoadWithItsName) {
  const ModelBase m = mv1test::FullModel();
  const std::vector<uint8_t> image = Mv1WriteImage(m);
  LoaderLog log;
  ModelReadRequest request = mv1test::RequestFor(image, "models");
  request.loadTexture = RecordingLoader;
  request.textureContext = &log;
  ModelBase back;
  ASSERT_EQ(Mv1ReadImage(image.data(), image.size(), request, &back).status, Mv1Status::kOk);
  // With directory "models", the loader is called once, with the joined path.
  EXPECT_EQ(log.paths, std::vector<std::string>{"models/tex/skin.png"});

  log.missing = "tex/skin.png";
  // The same back that the first read filled is reused here.
  const Mv1ReadResult r = Mv1ReadImage(image.data(), image.size(), request, &back);
  EXPECT_EQ(r.status, Mv1Status::kTextureFailed);
  // The failure is reported by the texture's name, not its file. No frames are left behind after
  // the failed read.
  EXPECT_EQ(r.textureName, "skin");
  EXPECT_TRUE(back.frames.empty());
}

TEST(Mv1Decode, TexturePathLeavingTheDirectoryFails) {
  ModelBase m = mv1test::FullModel();
  // The path climbs two levels above the model directory.
  m.textures[0].colourFile = "../../secret.png";
  const std::vector<uint8_t> image = Mv1WriteImage(m);
  ModelBase back;
  const Mv1ReadResult r = ReadImage(image, &back, "models");
  // A path escaping the directory fails the same way a refusing loader does, with the same status
  // and the texture's name.
  EXPECT_EQ(r.status, Mv1Status::kTextureFailed);
  EXPECT_EQ(r.textureName, "skin");
}

}  // namespace
