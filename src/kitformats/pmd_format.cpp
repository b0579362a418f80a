/*
 * Turns a PMD byte image into a PmdFile. PmdParse resets the output, fills in the default toon
 * names and checks the magic, then ReadAll reads the sections in file order through one Parse,
 * which holds the reader, the destination and the first failure message. Each section reader reads
 * a count, uses Count to check that many fixed-size records remain, then resizes and fills the
 * array. It checks each index against an array read earlier, so the reading order also decides
 * which checks are possible. Trailing optional sections are read only while bytes remain. Any
 * failure resets the output and reports kDamaged with the message.
 */
#include "kitformats/pmd_format.h"

#include <cstdio>
#include <cstring>

#include "kitformats/pmd_bytes.h"

namespace {

// Magic 3, version 4, name 20 and comment 256 bytes: ReadAll needs all 283 before it reads any
// field.
constexpr size_t kHeaderBytes = 3 + 4 + 20 + 256;
constexpr size_t kVertexBytes = 38;
constexpr size_t kMaterialBytes = 70;
constexpr size_t kBoneBytes = 39;
// 2 + 2 + 1 + 2 + 4 bytes: bone, target, link count, iterations and limit.
constexpr size_t kIkBytes = 11;     // without its links
constexpr size_t kMorphBytes = 25;  // without its vertices
constexpr size_t kMorphVertexBytes = 16;
constexpr size_t kGroupNameBytes = 50;
constexpr size_t kBoneListBytes = 3;
constexpr size_t kToonNameBytes = 100;
constexpr size_t kBodyBytes = 83;
constexpr size_t kJointBytes = 124;

struct Parse {
  PmdByteReader in;
  PmdFile* file = nullptr;
  std::string message;

  // Keeps only the first message, so the innermost failure is the one reported; it returns false
  // so callers can return it directly.
  bool Fail(const std::string& why) {
    if (message.empty()) message = why;
    return false;
  }
  // Reads a count and checks that many records of `bytes` fit.
  bool Count(uint32_t n, size_t bytes, const char* what) {
    // A count read past the end comes back as 0 with ok cleared, so the reader state is tested
    // first. Need divides instead of multiplying, so a count of 0xFFFFFFFF vertices fails here
    // instead of reaching resize.
    if (!in.ok) return Fail(std::string(what) + " count cut short");
    if (!in.Need(n, bytes)) return Fail(std::string(what) + " count too large for the file");
    return true;
  }
};

bool ReadVertices(Parse* p) {
  PmdByteReader& in = p->in;
  const uint32_t n = in.U32();
  if (!p->Count(n, kVertexBytes, "vertex")) return false;
  p->file->vertices.resize(n);
  for (PmdVertex& v : p->file->vertices) {
    v.position = in.Vec3();
    v.normal = in.Vec3();
    v.u = in.F32();
    v.v = in.F32();
    v.bones[0] = in.U16();
    v.bones[1] = in.U16();
    v.weight = in.U8();
    v.noEdge = in.U8();
  }
  const uint32_t indices = in.U32();
  if (!p->Count(indices, 2, "index")) return false;
  if (indices % 3 != 0) return p->Fail("index count is not a multiple of 3");
  p->file->indices.resize(indices);
  for (uint16_t& i : p->file->indices) {
    i = in.U16();
    if (i >= n) return p->Fail("index past the vertices");
  }
  return true;
}

bool ReadMaterials(Parse* p) {
  PmdByteReader& in = p->in;
  const uint32_t n = in.U32();
  if (!p->Count(n, kMaterialBytes, "material")) return false;
  p->file->materials.resize(n);
  // Summed in 64 bits so that many large 32-bit counts cannot wrap before the comparison with the
  // index list, which comes earlier in the file.
  uint64_t used = 0;
  for (PmdMaterial& m : p->file->materials) {
    const Vector3 d = in.Vec3();
    m.diffuse = ColorF{d.x, d.y, d.z, in.F32()};
    m.power = in.F32();
    m.specular = in.Vec3();
    m.ambient = in.Vec3();
    m.toon = in.U8();
    m.edge = in.U8();
    m.indexCount = in.U32();
    m.texture = in.Text(20);
    if (m.indexCount % 3 != 0) return p->Fail("material index count is not a multiple of 3");
    used += m.indexCount;
    if (m.toon != kPmdNoToon && m.toon >= kPmdToonTextureCount) return p->Fail("material toon index out of range");
  }
  if (used > p->file->indices.size()) return p->Fail("materials use more indices than the file has");
  return true;
}

bool ReadBones(Parse* p) {
  PmdByteReader& in = p->in;
  const uint32_t n = in.U16();
  if (!p->Count(n, kBoneBytes, "bone")) return false;
  p->file->bones.resize(n);
  for (PmdBone& b : p->file->bones) {
    b.name = in.Text(20);
    b.parent = in.U16();
    b.tail = in.U16();
    b.type = in.U8();
    b.ik = in.U16();
    b.position = in.Vec3();
    // The bone count is known before the records, so each parent can be checked as it is read,
    // even one that points forward.
    if (b.parent != kPmdNoBone && b.parent >= n) return p->Fail("bone parent out of range");
  }
  // Vertices come before bones in the file, so their bone numbers can only be checked here.
  for (const PmdVertex& v : p->file->vertices) {
    if (v.bones[0] >= n || v.bones[1] >= n) return p->Fail("vertex bone out of range");
  }
  const uint32_t chains = in.U16();
  // This covers only the fixed 11 bytes of each chain. Links use up that room, so a later chain
  // may run short, which the next link check or the final ok test then reports.
  if (!p->Count(chains, kIkBytes, "IK chain")) return false;
  p->file->ikChains.resize(chains);
  for (PmdIkChain& c : p->file->ikChains) {
    c.bone = in.U16();
    c.target = in.U16();
    const uint32_t links = in.U8();
    c.iterations = in.U16();
    c.limit = in.F32();
    if (!p->Count(links, 2, "IK link")) return false;
    c.links.resize(links);
    for (uint16_t& l : c.links) {
      l = in.U16();
      if (l >= n) return p->Fail("IK link bone out of range");
    }
    if (c.bone >= n || c.target >= n) return p->Fail("IK chain bone out of range");
  }
  return in.ok || p->Fail("IK chains cut short");
}

bool ReadMorphs(Parse* p) {
  PmdByteReader& in = p->in;
  const uint32_t n = in.U16();
  if (!p->Count(n, kMorphBytes, "morph")) return false;
  p->file->morphs.resize(n);
  const PmdMorph* base = nullptr;
  for (PmdMorph& m : p->file->morphs) {
    m.name = in.Text(20);
    const uint32_t vertices = in.U32();
    m.type = in.U8();
    if (!p->Count(vertices, kMorphVertexBytes, "morph vertex")) return false;
    m.vertices.resize(vertices);
    for (PmdMorphVertex& v : m.vertices) {
      v.index = in.U32();
      v.position = in.Vec3();
    }
    // The first type-0 morph becomes the base. The pointer stays valid because morphs is not
    // resized after this point.
    if (m.type == 0 && !base) base = &m;
  }
  // The base morph names model vertices; every other morph names entries of
  // the base morph's list.
  for (const PmdMorph& m : p->file->morphs) {
    // A second pass is needed because the base may come after morphs that refer to it. With no
    // base the limit is 0, so any other morph with vertices fails.
    const size_t limit = &m == base ? p->file->vertices.size() : base ? base->vertices.size() : 0;
    for (const PmdMorphVertex& v : m.vertices) {
      if (v.index >= limit) return p->Fail("morph vertex out of range");
    }
  }
  const uint32_t shown = in.U8();
  if (!p->Count(shown, 2, "morph list")) return false;
  p->file->morphList.resize(shown);
  for (uint16_t& m : p->file->morphList) {
    m = in.U16();
    if (m >= n) return p->Fail("morph list entry out of range");
  }
  const uint32_t groups = in.U8();
  if (!p->Count(groups, kGroupNameBytes, "bone group")) return false;
  p->file->boneGroups.resize(groups);
  for (PmdBoneGroup& g : p->file->boneGroups) g.name = in.Text(kGroupNameBytes);
  const uint32_t listed = in.U32();
  if (!p->Count(listed, kBoneListBytes, "bone list")) return false;
  p->file->boneList.resize(listed);
  for (PmdBoneListEntry& e : p->file->boneList) {
    e.bone = in.U16();
    e.group = in.U8();
    if (e.bone >= p->file->bones.size()) return p->Fail("bone list entry out of range");
    // Groups are 1-based: with 3 groups, 1 to 3 pass and 0 fails.
    if (e.group == 0 || e.group > groups) return p->Fail("bone list group out of range");
  }
  return true;
}

bool ReadEnglish(Parse* p) {
  PmdByteReader& in = p->in;
  PmdFile& f = *p->file;
  const uint8_t flag = in.U8();
  // Flag 0 means the section is absent. Any value other than 0 or 1 counts as damage.
  if (flag == 0) return true;
  if (flag != 1) return p->Fail("English section flag damaged");
  const uint64_t morphs = f.morphs.empty() ? 0 : f.morphs.size() - 1;
  // The whole section is sized from the counts already read and checked at once, before any name
  // is read. Example: 2 bones, 3 morphs and 1 group need 20 + 256 + 40 + 40 + 50 = 406 bytes.
  const uint64_t bytes = 20 + 256 + 20 * uint64_t{f.bones.size()} + 20 * morphs + kGroupNameBytes * f.boneGroups.size();
  if (!in.Need(1, bytes)) return p->Fail("English section cut short");
  f.hasEnglish = true;
  f.englishName = in.Text(20);
  f.englishComment = in.Text(256);
  for (PmdBone& b : f.bones) b.englishName = in.Text(20);
  for (size_t i = 1; i < f.morphs.size(); ++i) f.morphs[i].englishName = in.Text(20);
  for (PmdBoneGroup& g : f.boneGroups) g.englishName = in.Text(kGroupNameBytes);
  return true;
}

bool ReadPhysics(Parse* p) {
  PmdByteReader& in = p->in;
  PmdFile& f = *p->file;
  const uint32_t n = in.U32();
  if (!p->Count(n, kBodyBytes, "rigid body")) return false;
  f.hasPhysics = true;
  f.bodies.resize(n);
  for (PmdRigidBody& b : f.bodies) {
    b.name = in.Text(20);
    b.bone = in.U16();
    b.group = in.U8();
    b.mask = in.U16();
    b.shape = in.U8();
    b.size = in.Vec3();
    b.position = in.Vec3();
    b.rotation = in.Vec3();
    for (float& v : b.values) v = in.F32();
    b.mode = in.U8();
    if (b.bone != kPmdNoBone && b.bone >= f.bones.size()) return p->Fail("rigid body bone out of range");
  }
  const uint32_t joints = in.U32();
  if (!p->Count(joints, kJointBytes, "joint")) return false;
  f.joints.resize(joints);
  for (PmdJoint& j : f.joints) {
    j.name = in.Text(20);
    j.bodyA = in.U32();
    j.bodyB = in.U32();
    for (Vector3& v : j.values) v = in.Vec3();
    // Joints may only name bodies of this section, counted by n above.
    if (j.bodyA >= n || j.bodyB >= n) return p->Fail("joint body out of range");
  }
  return true;
}

bool ReadAll(Parse* p) {
  PmdByteReader& in = p->in;
  PmdFile& f = *p->file;
  // With the whole header present none of its reads can fail. Reading starts past the magic, which
  // PmdParse has already checked.
  if (in.size < kHeaderBytes) return p->Fail("header cut short");
  in.at = 3;
  f.version = in.F32();
  f.name = in.Text(20);
  f.comment = in.Text(256);
  if (!ReadVertices(p) || !ReadMaterials(p) || !ReadBones(p) || !ReadMorphs(p)) return false;
  // A read past the end that no section reported still fails the parse here.
  if (!in.ok) return p->Fail("file cut short");
  // Older files end here; a section that starts must be whole.
  if (in.Left() == 0) return true;
  if (!ReadEnglish(p)) return false;
  if (in.Left() == 0) return true;
  // All ten names, 1000 bytes, must be present together; a partial block fails instead of being
  // read in part.
  if (!in.Need(kPmdToonTextureCount, kToonNameBytes)) return p->Fail("toon texture names cut short");
  f.hasToonNames = true;
  for (std::string& name : f.toonNames) name = in.Text(kToonNameBytes);
  if (in.Left() == 0) return true;
  return ReadPhysics(p);
}

}  // namespace

std::string PmdDefaultToonName(int index) {
  char name[24];
  std::snprintf(name, sizeof name, "toon%02d.bmp", index + 1);
  return name;
}

PmdResult PmdParse(const uint8_t* data, size_t size, PmdFile* out) {
  *out = PmdFile{};
  // The defaults are set before the magic check, so a result that is not PMD still carries them.
  // After damage, the reset below leaves them empty.
  for (int i = 0; i < kPmdToonTextureCount; ++i) out->toonNames[i] = PmdDefaultToonName(i);
  PmdResult result;
  // A null pointer, fewer than 3 bytes or a wrong magic return the default kNotPmd status with no
  // message.
  if (!data || size < 3 || std::memcmp(data, "Pmd", 3) != 0) return result;
  Parse p;
  p.in.data = data;
  p.in.size = size;
  p.file = out;
  if (!ReadAll(&p)) {
    *out = PmdFile{};
    result.status = PmdStatus::kDamaged;
    result.message = p.message;
    return result;
  }
  result.status = PmdStatus::kOk;
  return result;
}
