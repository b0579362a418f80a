/*
 * Serializes a PmdFile into PMD bytes through one PmdByteWriter. WriteMain emits the required
 * sections in their fixed order, then WriteOptional appends the English, toon-name and physics
 * sections as far as the file's flags reach. Each section is its element count followed by its
 * records, so the order of the writes is the layout, and moving a call shifts every later byte.
 * The two helpers share only the writer's output buffer.
 */
#include "kitformats/pmd_writer.h"

#include "kitformats/pmd_bytes.h"

namespace {

void WriteMain(PmdByteWriter& w, const PmdFile& f) {
  // The magic is three bytes with no terminator, and the version float follows it directly.
  w.Text("Pmd", 3);
  w.F32(f.version);
  w.Text(f.name, 20);
  w.Text(f.comment, 256);
  w.U32(static_cast<uint32_t>(f.vertices.size()));
  for (const PmdVertex& v : f.vertices) {
    w.Vec3(v.position);
    w.Vec3(v.normal);
    w.F32(v.u);
    w.F32(v.v);
    w.U16(v.bones[0]);
    w.U16(v.bones[1]);
    w.U8(v.weight);
    w.U8(v.noEdge);
  }
  w.U32(static_cast<uint32_t>(f.indices.size()));
  for (uint16_t i : f.indices) w.U16(i);
  w.U32(static_cast<uint32_t>(f.materials.size()));
  for (const PmdMaterial& m : f.materials) {
    w.Vec3(Vector3{m.diffuse.r, m.diffuse.g, m.diffuse.b});
    w.F32(m.diffuse.a);
    w.F32(m.power);
    w.Vec3(m.specular);
    w.Vec3(m.ambient);
    w.U8(m.toon);
    w.U8(m.edge);
    w.U32(m.indexCount);
    w.Text(m.texture, 20);
  }
  // Bone, IK chain and morph counts are 16-bit, while the vertex, index and material counts above
  // are 32-bit.
  w.U16(static_cast<uint32_t>(f.bones.size()));
  for (const PmdBone& b : f.bones) {
    w.Text(b.name, 20);
    w.U16(b.parent);
    w.U16(b.tail);
    w.U8(b.type);
    w.U16(b.ik);
    w.Vec3(b.position);
  }
  w.U16(static_cast<uint32_t>(f.ikChains.size()));
  for (const PmdIkChain& c : f.ikChains) {
    w.U16(c.bone);
    w.U16(c.target);
    // Each chain writes its link count as one byte before the iterations, and writes its links
    // only after the limit.
    w.U8(static_cast<uint32_t>(c.links.size()));
    w.U16(c.iterations);
    w.F32(c.limit);
    for (uint16_t l : c.links) w.U16(l);
  }
  w.U16(static_cast<uint32_t>(f.morphs.size()));
  for (const PmdMorph& m : f.morphs) {
    w.Text(m.name, 20);
    // A morph's vertex count comes before its type byte, and its vertices follow the type.
    w.U32(static_cast<uint32_t>(m.vertices.size()));
    w.U8(m.type);
    for (const PmdMorphVertex& v : m.vertices) {
      w.U32(v.index);
      w.Vec3(v.position);
    }
  }
  // The morph display list and bone group counts are single bytes, while the bone list count is
  // 32-bit.
  w.U8(static_cast<uint32_t>(f.morphList.size()));
  for (uint16_t m : f.morphList) w.U16(m);
  w.U8(static_cast<uint32_t>(f.boneGroups.size()));
  for (const PmdBoneGroup& g : f.boneGroups) w.Text(g.name, 50);
  w.U32(static_cast<uint32_t>(f.boneList.size()));
  for (const PmdBoneListEntry& e : f.boneList) {
    w.U16(e.bone);
    w.U8(e.group);
  }
}

void WriteOptional(PmdByteWriter& w, const PmdFile& f) {
  // With none of the three flags set, the output ends after the main sections.
  if (!f.hasEnglish && !f.hasToonNames && !f.hasPhysics) return;
  w.U8(f.hasEnglish ? 1 : 0);
  if (f.hasEnglish) {
    w.Text(f.englishName, 20);
    w.Text(f.englishComment, 256);
    for (const PmdBone& b : f.bones) w.Text(b.englishName, 20);
    // The loop starts at 1, so the first morph gets no English name, while bone and group names
    // cover every entry.
    for (size_t i = 1; i < f.morphs.size(); ++i) w.Text(f.morphs[i].englishName, 20);
    for (const PmdBoneGroup& g : f.boneGroups) w.Text(g.englishName, 50);
  }
  // Toon names are written when either toon names or physics are present, because physics follows
  // them.
  if (!f.hasToonNames && !f.hasPhysics) return;
  for (int i = 0; i < kPmdToonTextureCount; ++i) {
    // An empty slot is filled with PmdDefaultToonName(i), so each of the kPmdToonTextureCount
    // slots is a 100-byte field.
    w.Text(f.toonNames[i].empty() ? PmdDefaultToonName(i) : f.toonNames[i], 100);
  }
  if (!f.hasPhysics) return;
  w.U32(static_cast<uint32_t>(f.bodies.size()));
  for (const PmdRigidBody& b : f.bodies) {
    w.Text(b.name, 20);
    w.U16(b.bone);
    w.U8(b.group);
    w.U16(b.mask);
    w.U8(b.shape);
    w.Vec3(b.size);
    w.Vec3(b.position);
    w.Vec3(b.rotation);
    for (float v : b.values) w.F32(v);
    w.U8(b.mode);
  }
  w.U32(static_cast<uint32_t>(f.joints.size()));
  for (const PmdJoint& j : f.joints) {
    w.Text(j.name, 20);
    w.U32(j.bodyA);
    w.U32(j.bodyB);
    for (const Vector3& v : j.values) w.Vec3(v);
  }
}

}  // namespace

std::vector<uint8_t> PmdWriteFile(const PmdFile& file) {
  PmdByteWriter w;
  WriteMain(w, file);
  WriteOptional(w, file);
  return w.out;
}
