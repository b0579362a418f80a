// Damaged PMD and VMD files fail cleanly: every truncation, wrong magic,
// counts too large for the file and indices out of range (the sanitizer
// build checks that nothing is read out of bounds on the way).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kitformats/pmd_reader.h"
#include "kitformats/vmd_format.h"
#include "pmd_fixture.h"

namespace {

// Where the fixture model's fields sit (see pmd_format.h for the layout).
constexpr size_t kVertexCount = 283;
// Each offset is the one before it plus the size of the fields between them, and the trailing note
// gives those sizes or the running total. For example, the vertex count at 283 plus its 4 bytes
// puts the vertices at 287, and six 38-byte vertices then put the index count at 515.
constexpr size_t kVertices = kVertexCount + 4;                             // 6 x 38
constexpr size_t kIndexCount = kVertices + 6 * 38;                         // 515
constexpr size_t kIndices = kIndexCount + 4;                               // 9 x 2
constexpr size_t kMaterialCount = kIndices + 9 * 2;                        // 537
constexpr size_t kMaterials = kMaterialCount + 4;                          // 2 x 70
constexpr size_t kBoneCount = kMaterials + 2 * 70;                         // 681
constexpr size_t kBones = kBoneCount + 2;                                  // 3 x 39
constexpr size_t kIkCount = kBones + 3 * 39;                               // 800
// The single IK chain takes 15 bytes: 11 fixed bytes, then two 2-byte links. That puts the morph
// count at 802 + 15 = 817.
constexpr size_t kIk = kIkCount + 2;                                       // 11 + 2 links x 2
constexpr size_t kMorphCount = kIk + 15;                                   // 817
// The base morph takes 57 bytes (25 fixed plus two 16-byte entries) and the smile morph takes 41
// (one entry). With the 2-byte count, that puts the morph list count at 819 + 57 + 41 = 917.
constexpr size_t kMorph0 = kMorphCount + 2;                                // 25 + 2 x 16
constexpr size_t kMorph1 = kMorph0 + 57;                                   // 25 + 16
constexpr size_t kMorphListCount = kMorph1 + 41;                           // 917
// The morph list is a 1-byte count with one 2-byte entry. The bone group section after it is a
// 1-byte count and one 50-byte name.
constexpr size_t kGroupCount = kMorphListCount + 1 + 2;                    // 920
constexpr size_t kBoneListCount = kGroupCount + 1 + 50;                    // 971
// The bone list is a 4-byte count and two 3-byte entries. The English section then holds a flag, a
// 20-byte name, a 256-byte comment, three 20-byte bone names, one 20-byte name for the listed
// morph and one 50-byte group name.
constexpr size_t kEnglish = kBoneListCount + 4 + 2 * 3;                    // 981
constexpr size_t kToonNames = kEnglish + 1 + 20 + 256 + 3 * 20 + 20 + 50;  // 1388
// Ten 100-byte toon names come next, followed by the physics section.
constexpr size_t kBodyCount = kToonNames + 1000;                           // 2388
// Two 83-byte rigid bodies follow, then one 124-byte joint ends the file at 2686.
constexpr size_t kJointCount = kBodyCount + 4 + 2 * 83;                    // 2558
constexpr size_t kEnd = kJointCount + 4 + 124;                             // 2686

// The bytes are built afresh on each call, so every damage case patches an untouched copy.
std::vector<uint8_t> ModelBytes() { return PmdWriteFile(pmdtest::SmallModel()); }

// Writes the low width bytes of value in little-endian order; for example, width 2 with 0xFFFF
// sets two bytes to 0xFF. at + width must lie inside the vector.
void Put(std::vector<uint8_t>* b, size_t at, int width, uint32_t value) {
  for (int i = 0; i < width; ++i) (*b)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Only the image, size and directory are set, so these reads carry no model path and no texture
// loader.
PmdResult Read(const std::vector<uint8_t>& bytes, ModelBase* m) {
  ModelReadRequest r;
  r.image = bytes.data();
  r.size = bytes.size();
  r.directory = "Model/x";
  return PmdReader(r, m);
}

// Every offset used below depends on this table, so a change to the fixture shows up here first.
// Only the low byte of each count is checked, since every count is below 256.
TEST(PmdDamage, FixtureLayoutIsAsExpected) {
  const std::vector<uint8_t> b = ModelBytes();
  // This is an ASSERT so that the indexing below never runs on a shorter buffer.
  ASSERT_EQ(b.size(), kEnd);
  EXPECT_EQ(b[kVertexCount], 6);
  EXPECT_EQ(b[kIndexCount], 9);
  EXPECT_EQ(b[kMaterialCount], 2);
  EXPECT_EQ(b[kBoneCount], 3);
  EXPECT_EQ(b[kIkCount], 1);
  EXPECT_EQ(b[kMorphCount], 2);
  EXPECT_EQ(b[kMorphListCount], 1);
  EXPECT_EQ(b[kGroupCount], 1);
  EXPECT_EQ(b[kBoneListCount], 2);
  EXPECT_EQ(b[kEnglish], 1);
  EXPECT_EQ(std::memcmp(&b[kToonNames], "toon01.bmp", 10), 0);
  EXPECT_EQ(b[kBodyCount], 2);
  EXPECT_EQ(b[kJointCount], 1);
}

TEST(PmdDamage, EveryTruncationFailsExceptAtSectionEnds) {
  const std::vector<uint8_t> whole = ModelBytes();
  // These are the places a file may stop: before the English section, before the toon names,
  // before physics, and at the full end. Each must still yield both meshes.
  const std::set<size_t> sectionEnds = {kEnglish, kToonNames, kBodyCount, kEnd};
  // n runs up to the full size inclusive, so every prefix is read, from the empty one to the whole
  // file.
  for (size_t n = 0; n <= whole.size(); ++n) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
    ModelBase m;
    const PmdResult r = Read(cut, &m);
    if (sectionEnds.count(n)) {
      EXPECT_EQ(r.status, PmdStatus::kOk) << n << " " << r.message;
      EXPECT_EQ(m.meshes.size(), 2u) << n;
    } else if (n < 3) {
      EXPECT_EQ(r.status, PmdStatus::kNotPmd) << n;
    } else {
      EXPECT_EQ(r.status, PmdStatus::kDamaged) << n;
      EXPECT_FALSE(r.message.empty()) << n;
      // A failed read leaves the model with no frames, so no partly built model is kept.
      EXPECT_TRUE(m.frames.empty()) << n;
    }
  }
}

TEST(PmdDamage, ForeignMagicIsNotPmd) {
  std::vector<uint8_t> b = ModelBytes();
  b[0] = 'p';
  ModelBase m;
  EXPECT_EQ(Read(b, &m).status, PmdStatus::kNotPmd);
  // A short buffer that starts with other bytes is reported as not PMD rather than as damaged.
  b = {'M', 'V', '1', '1', 0, 0};
  EXPECT_EQ(Read(b, &m).status, PmdStatus::kNotPmd);
}

// Describes one patch to the fixture bytes and a substring its failure message must contain. An
// empty substring matches any message, so those cases check only the status.
struct Damage {
  const char* what;
  size_t at;
  int width;
  uint32_t value;
  const char* message;  // a part of the expected message
};

// A few cases depend on the fixture's values. The smile morph's entries index the base morph's two
// entries, so entry 2 is out of range. Bone list groups count from 1 and there is one group, so
// both 0 and 2 fail. A joint count of 2 needs 248 bytes where only 124 remain. A second material
// run of 9 after the first run of 3 needs more than the file's 9 indices.
TEST(PmdDamage, BadCountsAndIndicesFailWithAMessage) {
  // Counts are set beyond what the remaining bytes could hold, some near the 32-bit limit where
  // count times record size would wrap. Indices are set to exactly the count they must stay below,
  // e.g. index 6 with 6 vertices, or bone 3 with 3 bones. Offsets within records: vertex bones at
  // 32 and 34 of 38; material toon at 44 and index run at 46 of 70; bone parent at 20; IK target
  // at 2, link count at 4, links from 11; morph vertex count at 20, entries from 25.
  const Damage cases[] = {
      {"vertex count", kVertexCount, 4, 0xFFFFFFFF, "vertex count too large"},
      {"vertex count +1", kVertexCount, 4, 7, ""},
      {"index count", kIndexCount, 4, 0x7FFFFFFE, "index count too large"},
      {"index count not /3", kIndexCount, 4, 8, "multiple of 3"},
      {"index past vertices", kIndices + 4, 2, 6, "index past the vertices"},
      {"vertex bone", kVertices + 38 * 2 + 32, 2, 3, "vertex bone out of range"},
      {"vertex second bone", kVertices + 38 * 5 + 34, 2, 0xFFFF, "vertex bone out of range"},
      {"material count", kMaterialCount, 4, 0x10000000, "material count too large"},
      {"material index run", kMaterials + 70 + 46, 4, 9, "more indices"},
      {"material run not /3", kMaterials + 46, 4, 4, "multiple of 3"},
      {"material toon", kMaterials + 44, 1, 10, "toon index"},
      {"bone count", kBoneCount, 2, 0xFFFF, "bone count too large"},
      {"bone parent", kBones + 39 + 20, 2, 3, "bone parent out of range"},
      {"IK count", kIkCount, 2, 0x4000, "IK chain count too large"},
      {"IK bone", kIk, 2, 3, "IK chain bone"},
      {"IK target", kIk + 2, 2, 0xFFFF, "IK chain bone"},
      {"IK link count", kIk + 4, 1, 0xFF, ""},
      {"IK link", kIk + 11, 2, 9, "IK link bone"},
      {"morph count", kMorphCount, 2, 0xFFFF, "morph count too large"},
      {"morph vertex count", kMorph0 + 20, 4, 0x0FFFFFFF, "morph vertex count too large"},
      {"base morph vertex", kMorph0 + 25, 4, 6, "morph vertex out of range"},
      {"morph vertex", kMorph1 + 25, 4, 2, "morph vertex out of range"},
      {"morph list entry", kMorphListCount + 1, 2, 2, "morph list entry"},
      {"morph list count", kMorphListCount, 1, 0xFF, ""},
      {"bone group count", kGroupCount, 1, 0xFF, ""},
      {"bone list count", kBoneListCount, 4, 0x40000000, "bone list count too large"},
      {"bone list bone", kBoneListCount + 4, 2, 3, "bone list entry"},
      {"bone list group 0", kBoneListCount + 6, 1, 0, "group out of range"},
      {"bone list group", kBoneListCount + 6, 1, 2, "group out of range"},
      {"English flag", kEnglish, 1, 2, "English section"},
      {"body count", kBodyCount, 4, 0x7FFFFFFF, "rigid body count too large"},
      {"body bone", kBodyCount + 4 + 20, 2, 3, "rigid body bone"},
      {"joint count", kJointCount, 4, 2, "joint count too large"},
      {"joint body", kJointCount + 4 + 20, 4, 2, "joint body"},
      {"joint body B", kJointCount + 4 + 24, 4, 0xFFFFFFFF, "joint body"},
  };
  // Each case starts from fresh bytes, so only one field is damaged at a time.
  for (const Damage& d : cases) {
    std::vector<uint8_t> b = ModelBytes();
    Put(&b, d.at, d.width, d.value);
    ModelBase m;
    const PmdResult r = Read(b, &m);
    EXPECT_EQ(r.status, PmdStatus::kDamaged) << d.what;
    // find("") returns 0, so cases with an empty substring always pass this check.
    EXPECT_NE(r.message.find(d.message), std::string::npos) << d.what << ": " << r.message;
    EXPECT_TRUE(m.frames.empty()) << d.what;
  }
}

TEST(PmdDamage, BoneParentLoopsFail) {
  // Parent 0 makes bone 0 its own parent. Parent 2 closes the chain 0 → 2 → 1 → 0, because bone
  // 2's parent is 1 and bone 1's parent is 0.
  for (uint16_t parent : {uint16_t{0}, uint16_t{2}}) {
    PmdFile f = pmdtest::SmallModel();
    f.bones[0].parent = parent;  // itself, or a loop through its descendants
    ModelBase m;
    const PmdResult r = Read(PmdWriteFile(f), &m);
    EXPECT_EQ(r.status, PmdStatus::kDamaged) << parent;
    EXPECT_NE(r.message.find("loop"), std::string::npos);
  }
}

// The weight byte is the first bone's percentage. 250 is clamped, so the first slot weighs 1.0 and
// the second slot is left unused (bone -1), as for a 100 % vertex.
TEST(PmdDamage, HugeWeightsAreClamped) {
  PmdFile f = pmdtest::SmallModel();
  f.vertices[1].weight = 250;
  ModelBase m;
  ASSERT_EQ(Read(PmdWriteFile(f), &m).status, PmdStatus::kOk);
  // Frame 3 is the geometry frame, which follows the three bone frames.
  const ModelFrame& g = m.frames[3];
  // Mesh 0 takes file indices 0, 1, 2, so its vertex 1 is file vertex 1, and that vertex's
  // position index selects its weights.
  const uint32_t p = m.meshVertices[m.meshes[0].vertexFirst + 1].position;
  // There are two weight slots per position.
  EXPECT_FLOAT_EQ(m.weights[g.weightFirst + 2 * p].weight, 1.0f);
  EXPECT_EQ(m.weights[g.weightFirst + 2 * p + 1].bone, -1);
}

// One vertex shared by many meshes and moved by many morphs: the shapes
// would hold meshes x morphs vertices, more than the file size allows.
PmdFile SharedVertexModel(int meshes, int morphs) {
  // There is one vertex and one bone. Each material is one triangle made of vertex 0 three times,
  // so that vertex is copied into every mesh.
  PmdFile f;
  f.vertices.resize(1);
  f.bones.resize(1);
  for (int i = 0; i < meshes; ++i) {
    f.indices.insert(f.indices.end(), {0, 0, 0});
    PmdMaterial mat;
    mat.indexCount = 3;
    f.materials.push_back(mat);
  }
  // The base morph's only entry is vertex 0. Each other morph (type 1) moves base entry 0, which
  // is that vertex in every mesh.
  PmdMorph base;
  base.vertices = {{0, Vector3{0, 0, 0}}};
  f.morphs.push_back(base);
  for (int i = 0; i < morphs; ++i) {
    PmdMorph m;
    m.type = 1;
    m.vertices = {{0, Vector3{1, 0, 0}}};
    f.morphs.push_back(m);
  }
  return f;
}

TEST(PmdDamage, ShapesAreBoundedByTheFileSize) {
  ModelBase m;
  // 20 meshes and 20 morphs give 20 × 20 = 400 shape vertices: one per mesh for each non-base
  // morph.
  ASSERT_EQ(Read(PmdWriteFile(SharedVertexModel(20, 20)), &m).status, PmdStatus::kOk);
  EXPECT_EQ(m.shapeVertices.size(), 400u);
  // 200 × 200 = 40000 shape vertices exceed the bound for a file this small, so the read reports
  // damage.
  const PmdResult r = Read(PmdWriteFile(SharedVertexModel(200, 200)), &m);
  EXPECT_EQ(r.status, PmdStatus::kDamaged);
  EXPECT_NE(r.message.find("morphs too large"), std::string::npos);
}

// The fixture motion: header 50, bone keys (6 x 111), morph keys (23),
// three empty sections.
constexpr size_t kBoneKeyCount = 50;
// Bone keys are 111 bytes each, so 50 + 4 + 6 × 111 = 720. Morph keys are 23 bytes, so the camera
// count sits at 720 + 4 + 23 = 747.
constexpr size_t kMorphKeyCount = kBoneKeyCount + 4 + 6 * 111;  // 720
constexpr size_t kCameraCount = kMorphKeyCount + 4 + 23;        // 747
// The camera, light and shadow sections are each just a 4-byte count of zero.
constexpr size_t kLightCount = kCameraCount + 4;
constexpr size_t kShadowCount = kLightCount + 4;
constexpr size_t kMotionEnd = kShadowCount + 4;  // 759

std::vector<uint8_t> MotionBytes() { return VmdWriteFile(pmdtest::SmallMotion()); }

TEST(VmdDamage, EveryTruncationFailsExceptAtSectionEnds) {
  const std::vector<uint8_t> whole = MotionBytes();
  ASSERT_EQ(whole.size(), kMotionEnd);
  // The motion may stop after the morph keys or after any later section, and each such prefix
  // keeps all six bone keys.
  const std::set<size_t> ends = {kCameraCount, kLightCount, kShadowCount, kMotionEnd};
  for (size_t n = 0; n <= whole.size(); ++n) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
    VmdMotion m;
    const VmdResult r = VmdParse(cut.data(), cut.size(), &m);
    if (ends.count(n)) {
      EXPECT_EQ(r.status, VmdStatus::kOk) << n;
      EXPECT_EQ(m.boneKeys.size(), 6u);
    } else if (n < 26) {
      EXPECT_EQ(r.status, VmdStatus::kNotVmd) << n;
    } else {
      EXPECT_EQ(r.status, VmdStatus::kDamaged) << n;
      EXPECT_FALSE(r.message.empty());
      // A failed parse leaves no bone keys behind.
      EXPECT_TRUE(m.boneKeys.empty());
    }
  }
}

// Appends v as 4 little-endian bytes.
void AppendU32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

TEST(VmdDamage, BadCountsFailWithAMessage) {
  // Camera and shadow counts of 1 fail because their keys would need more bytes than remain after
  // them. The other counts are too large for the whole file.
  const Damage cases[] = {
      {"bone keys", kBoneKeyCount, 4, 0xFFFFFFFF, "bone key count too large"},
      {"bone keys +1", kBoneKeyCount, 4, 7, ""},
      {"morph keys", kMorphKeyCount, 4, 0x20000000, "morph key count too large"},
      {"camera keys", kCameraCount, 4, 1, "camera key count too large"},
      {"light keys", kLightCount, 4, 0x80000000, "light key count too large"},
      {"shadow keys", kShadowCount, 4, 1, "shadow key count too large"},
  };
  for (const Damage& d : cases) {
    std::vector<uint8_t> b = MotionBytes();
    Put(&b, d.at, d.width, d.value);
    VmdMotion m;
    const VmdResult r = VmdParse(b.data(), b.size(), &m);
    EXPECT_EQ(r.status, VmdStatus::kDamaged) << d.what;
    EXPECT_NE(r.message.find(d.message), std::string::npos) << d.what << ": " << r.message;
  }
  // Changing the first byte of the magic makes the file not VMD, rather than damaged.
  std::vector<uint8_t> bad = MotionBytes();
  bad[0] = 'v';
  VmdMotion m;
  EXPECT_EQ(VmdParse(bad.data(), bad.size(), &m).status, VmdStatus::kNotVmd);
}

TEST(VmdDamage, IkSectionIsCheckedAndSkipped) {
  // Appends an IK section after the shadow count: a key count, then one key with frame 12, a shown
  // flag, and one entry made of a 20-byte name and an enabled byte. That is 34 bytes in all.
  std::vector<uint8_t> b = MotionBytes();
  AppendU32(&b, 1);   // one IK key
  AppendU32(&b, 12);  // frame
  b.push_back(1);     // shown
  AppendU32(&b, 1);   // one entry
  for (int i = 0; i < 20; ++i) b.push_back(i < 3 ? 'l' : 0);
  b.push_back(1);
  VmdMotion m;
  ASSERT_EQ(VmdParse(b.data(), b.size(), &m).status, VmdStatus::kOk);
  // IK keys are counted, not stored.
  EXPECT_EQ(m.ikKeys, 1u);
  // Every cut inside the IK section is damaged. Only a cut exactly at kMotionEnd, with no IK
  // section at all, is whole.
  for (size_t n = kMotionEnd + 1; n < b.size(); ++n) {
    EXPECT_EQ(VmdParse(b.data(), n, &m).status, VmdStatus::kDamaged) << n;
  }
  // kMotionEnd + 9 is the entry count, after the 4-byte key count, the 4-byte frame and the shown
  // byte.
  Put(&b, kMotionEnd + 9, 4, 0xFFFFFFFF);
  const VmdResult r = VmdParse(b.data(), b.size(), &m);
  EXPECT_EQ(r.status, VmdStatus::kDamaged);
  EXPECT_NE(r.message.find("IK key entry count too large"), std::string::npos);
}

}  // namespace
