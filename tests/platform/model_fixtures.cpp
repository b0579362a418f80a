/*
 * Builds the small test models declared in the header by filling a ModelBase through the builder
 * calls. Each builder adds frames and a material, then fills one MeshGeometry with positions,
 * normals, optional UVs, skin weights and triangle indices. It hands that mesh to AddModelMesh on
 * a frame, calls FinishModel last and returns the model by value. AddFace appends one textured
 * quad for the cube. The MV1 and raw-byte writers put fixtures on disk, creating missing
 * directories, while the PMD and VMD helpers build face-morph data and keys in memory for the
 * loaders to read back.
 */
#include "model_fixtures.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_writer.h"
#include "platform/kit_math.h"

namespace {

// One face of a box: centre c, outward normal n, up vector up, half sizes.
void AddFace(MeshGeometry* g, Vector3 c, Vector3 n, Vector3 up, float half) {
  // right is perpendicular to both up and the normal; for the front face n = (0, 0, -1) with up =
  // +y it comes out as +x, so the corners run top-left, top-right, bottom-right, bottom-left.
  const Vector3 right = Cross3(up, -n);
  const Vector3 corners[4] = {c + (up - right) * half, c + (up + right) * half, c + (right - up) * half,
                              c + (-right - up) * half};
  // UV pairs follow the corner order, from (0, 0) at top-left round to (0, 1) at bottom-left.
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // Indices are offset by the vertex count before this face, so faces appended one after another
  // share one index space.
  const uint32_t base = static_cast<uint32_t>(g->positions.size());
  for (int i = 0; i < 4; ++i) {
    g->positions.push_back(corners[i]);
    g->normals.push_back(n);
    g->uvs.push_back(uvs[i * 2]);
    g->uvs.push_back(uvs[i * 2 + 1]);
  }
  // The triangles (0, 1, 2) and (0, 2, 3) split the quad along its top-left to bottom-right
  // diagonal.
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) g->indices.push_back(base + k);
}

}  // namespace

ModelBase CubeModel(float half, const std::string& textureFile, ColorF diffuse) {
  ModelBase m;
  const int root = AddModelFrame(&m, "cube", -1);
  const int material = AddModelMaterial(&m, "surface", diffuse);
  m.materials[material].ambient = ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  // An empty name leaves layer 0 without a texture, so the cube draws in its diffuse colour only.
  if (!textureFile.empty()) {
    const int texture = AddModelTexture(&m, "surface", textureFile);
    m.materials[material].layers[0].push_back(MaterialLayer{texture, 0});
  }
  MeshGeometry g;
  const Vector3 axes[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& n : axes) {
    // up must not be parallel to n, or the cross product in AddFace would be zero, so the two y
    // faces use +z as their up.
    const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    // Each face centre sits half away along its normal; six faces give 24 vertices and 12
    // triangles in one mesh.
    AddFace(&g, n * half, n, up, half);
  }
  AddModelMesh(&m, root, material, g);
  FinishModel(&m);
  return m;
}

ModelBase SkinnedRibbonModel() {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  const int tip = AddModelFrame(&m, "tip", root);
  // The tip's translation is relative to the root, so at bind the tip sits at world y = 10.
  m.frames[tip].translation = Vector3{0.0f, 10.0f, 0.0f};
  const int material = AddModelMaterial(&m, "ribbon", ColorF{0.9f, 0.6f, 0.2f, 1.0f});
  m.materials[material].ambient = ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  // Skin bones: the root (offset identity) and the tip (offset undoes its
  // bind translation).
  SkinBone a;
  a.frame = root;
  a.offset = IdentityMatrix();
  SkinBone b;
  b.frame = tip;
  b.offset = IdentityMatrix();
  // Row 3 holds the translation, so this offset moves by -10 in y; at bind the tip's world y of 10
  // and this offset cancel, and tip-weighted vertices stay where they were written.
  b.offset.m[3][1] = -10.0f;
  m.skinBones = {a, b};
  // Weight bone numbers are slots in the root frame's bone list: slot 0 names skin bone 0 (root)
  // and slot 1 names skin bone 1 (tip).
  m.boneList = {0, 1};
  m.frames[root].boneListFirst = 0;
  m.frames[root].boneListCount = 2;
  MeshGeometry g;
  g.maxWeights = 2;
  for (int row = 0; row <= 4; ++row) {
    // Rows lie at y = 0, 5, 10, 15 and 20, with two vertices each: vertex 2 * row on the left and
    // 2 * row + 1 on the right.
    const float y = 5.0f * static_cast<float>(row);
    for (float x : {-2.0f, 2.0f}) {
      g.positions.push_back(Vector3{x, y, 0.0f});
      g.normals.push_back(Vector3{0.0f, 0.0f, -1.0f});
      // Rows 0 and 1 follow the root only, row 2 is split 0.5 / 0.5, and rows 3 and 4 follow the
      // tip only; zero weights are left out, so each vertex lists one or two entries, within
      // maxWeights of 2.
      const float tipWeight = row < 2 ? 0.0f : row == 2 ? 0.5f : 1.0f;
      std::vector<SkinWeight> w;
      if (tipWeight < 1.0f) w.push_back(SkinWeight{0, 1.0f - tipWeight});
      if (tipWeight > 0.0f) w.push_back(SkinWeight{1, tipWeight});
      g.weights.push_back(w);
    }
  }
  for (uint32_t row = 0; row < 4; ++row) {
    const uint32_t bl = row * 2;
    const uint32_t br = bl + 1;
    const uint32_t tl = bl + 2;
    const uint32_t tr = bl + 3;
    // Each of the four quads between a row and the next gives the triangles (tl, tr, br) and (tl,
    // br, bl), 8 in all.
    for (uint32_t k : {tl, tr, br, tl, br, bl}) g.indices.push_back(k);
  }
  AddModelMesh(&m, root, material, g);
  const float leans[2] = {kRibbonLean, -kRibbonLean};
  for (int s = 0; s < 2; ++s) {
    const int set = AddModelAnimationSet(&m, s == 0 ? "lean+" : "lean-", 10.0f);
    // One key at time 0, with value (0, 0, lean) on the rotation target, goes to the tip frame;
    // set 0 uses +kRibbonLean and set 1 its negative.
    const int keys = AddModelKeySet(&m, static_cast<int>(ModelKeyKind::kVector),
                                    static_cast<int>(ModelKeyTarget::kRotation), 0, {0.0f}, {0.0f, 0.0f, leans[s]});
    AddModelAnimation(&m, set, tip, keys, 1);
  }
  FinishModel(&m);
  return m;
}

ModelBase BulletModel() {
  ModelBase m;
  const int root = AddModelFrame(&m, "bullet", -1);
  const int material = AddModelMaterial(&m, "glow", ColorF{0.3f, 0.8f, 1.0f, 1.0f});
  m.materials[material].ambient = ColorF{1.0f, 1.0f, 1.0f, 1.0f};
  MeshGeometry g;
  const Vector3 tips[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& t : tips) {
    // The tips are unit length, so each position doubles as its outward normal.
    g.positions.push_back(t);
    g.normals.push_back(t);
  }
  // Each octant's triangle, wound clockwise seen from outside.
  for (int sx : {0, 1}) {
    for (int sy : {2, 3}) {
      for (int sz : {4, 5}) {
        // n is the octant's direction, for example (1, 1, 1) for +x, +y, +z.
        const Vector3 n = tips[sx] + tips[sy] + tips[sz];
        const Vector3 a = tips[sx];
        const Vector3 b = tips[sy];
        const Vector3 c = tips[sz];
        // Clockwise seen from outside in a left-handed system: (b - a) x
        // (c - a) points outwards.
        const bool outward = Dot3(Cross3(b - a, c - a), n) > 0.0f;
        // For that octant, (b - a) x (c - a) = (1, 1, 1) and its dot with n is 3 > 0, so the order
        // stays x, y, z; otherwise the last two swap.
        g.indices.push_back(static_cast<uint32_t>(sx));
        g.indices.push_back(static_cast<uint32_t>(outward ? sy : sz));
        g.indices.push_back(static_cast<uint32_t>(outward ? sz : sy));
      }
    }
  }
  AddModelMesh(&m, root, material, g);
  FinishModel(&m);
  return m;
}

ModelBase GridModel(int cells, float size) {
  ModelBase m;
  const int root = AddModelFrame(&m, "grid", -1);
  const int material = AddModelMaterial(&m, "ground", ColorF{0.5f, 0.7f, 0.4f, 1.0f});
  MeshGeometry g;
  // GridModel(20, 100) gives a step of 5, 441 vertices and 800 triangles.
  const float step = size / static_cast<float>(cells);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      // Vertices run row by row in z with x fastest, so vertex (x, z) is at index z * (cells + 1)
      // + x.
      g.positions.push_back(Vector3{x * step, 0.0f, z * step});
      g.normals.push_back(Vector3{0.0f, 1.0f, 0.0f});
    }
  }
  const uint32_t row = static_cast<uint32_t>(cells + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
      const uint32_t a = z * row + x;
      // The quad at a uses the vertex one row on in z (a + row) and its neighbour, giving the
      // triangles (a+row, a+row+1, a+1) and (a+row, a+1, a).
      for (uint32_t k : {a + row, a + row + 1, a + 1, a + row, a + 1, a}) g.indices.push_back(k);
    }
  }
  AddModelMesh(&m, root, material, g);
  FinishModel(&m);
  return m;
}

bool WriteModelFile(const std::string& path, const ModelBase& model) {
  return WriteFixtureBytes(path, Mv1WriteFile(model));
}

bool WriteFixtureBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path p(path);
  // A bare file name has no parent path, so it is written in the working directory without
  // creating anything.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state after opening and writing decides the result, so a failed open or a short
  // write returns false.
  return static_cast<bool>(out);
}

PmdFile MorphFacePmd() {
  PmdFile f;
  f.name = "face";
  PmdBone root;
  root.name = "root";
  PmdBone head;
  head.name = "head";
  // Bone 1 hangs under bone 0 and sits at y = 10.
  head.parent = 0;
  head.position = Vector3{0.0f, 10.0f, 0.0f};
  f.bones = {root, head};
  const Vector3 at[4] = {{-1.0f, 10.0f, 0.0f}, {1.0f, 10.0f, 0.0f}, {0.0f, 12.0f, 0.0f}, {0.0f, 8.0f, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    PmdVertex v;
    v.position = at[i];
    v.normal = Vector3{0.0f, 0.0f, -1.0f};
    // v0 to v2 put both bone slots on the head (bone 1), and v3 puts both on the root.
    const uint16_t bone = i < 3 ? 1 : 0;
    v.bones = {bone, bone};
    f.vertices.push_back(v);
  }
  f.indices = {0, 2, 1, 0, 1, 3};
  PmdMaterial m;
  // Each material spans three indices in order, so material 0 takes indices 0 to 2 and material 1
  // takes indices 3 to 5.
  m.indexCount = 3;
  f.materials = {m, m};
  PmdMorph base;
  base.name = "base";
  base.type = 0;
  // Base entry i names vertex i with its rest position, for v0 to v2 only, so the indices in the
  // other morphs read the same whether taken as base-list slots or as vertex numbers.
  for (uint32_t v = 0; v < 3; ++v) base.vertices.push_back(PmdMorphVertex{v, at[v]});
  PmdMorph open;
  open.name = "open";
  open.type = 3;
  open.vertices = {PmdMorphVertex{2, {0.0f, 2.0f, 0.0f}}, PmdMorphVertex{0, {-1.0f, 0.0f, 0.0f}}};
  PmdMorph wink;
  wink.name = "wink";
  wink.type = 2;
  wink.vertices = {PmdMorphVertex{1, {0.0f, 0.0f, 4.0f}}, PmdMorphVertex{2, {1.0f, 0.0f, 0.0f}}};
  f.morphs = {base, open, wink};
  return f;
}

VmdMorphKey FaceKey(const std::string& morph, uint32_t frame, float weight) {
  VmdMorphKey k;
  k.morph = morph;
  k.frame = frame;
  k.weight = weight;
  return k;
}

VmdBoneKey HeadTurnKey(uint32_t frame, float angle) {
  VmdBoneKey k;
  k.bone = "head";
  k.frame = frame;
  // This is a half-angle quaternion (x, y, z, w) about z; an angle of pi/2 gives z = w = about
  // 0.7071.
  k.rotation = {0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)};
  VmdSetLinear(&k);
  return k;
}
