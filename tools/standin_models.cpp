// The stand-in models: boxes and octahedra in one colour each, written by our
// own MV1 and PMD writers. Actor models carry the five animations the game
// attaches to every actor (a slight lean each, so a blend shows).
#include "standin_models.h"

#include <array>
#include <cmath>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_writer.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_format.h"
#include "kitformats/vmd_writer.h"
#include "platform/kit_math.h"

namespace {

constexpr int kActorAnimations = 5;

ColorF Scaled(ColorF c, float k) { return ColorF{c.r * k, c.g * k, c.b * k, 1.0f}; }

// One face of a box: centre c, outward normal n, up vector up, half size.
// Front faces wind clockwise as seen from the side the normal points to;
// `inward` turns the face to be seen from inside the box.
void AddBoxFace(MeshGeometry* g, Vector3 c, Vector3 n, Vector3 up, Vector3 half, bool inward) {
  const Vector3 right = Cross3(up, -n);
  const Vector3 u{up.x * half.x, up.y * half.y, up.z * half.z};
  const Vector3 r{right.x * half.x, right.y * half.y, right.z * half.z};
  const Vector3 corners[4] = {c + u - r, c + u + r, c + r - u, c - r - u};
  const Vector3 normal = inward ? -n : n;
  const auto base = static_cast<uint32_t>(g->positions.size());
  for (const Vector3& corner : corners) {
    g->positions.push_back(corner);
    g->normals.push_back(normal);
  }
  const std::array<uint32_t, 6> out = {0, 1, 2, 0, 2, 3};
  const std::array<uint32_t, 6> in = {0, 2, 1, 0, 3, 2};
  for (uint32_t k : inward ? in : out) g->indices.push_back(base + k);
}

MeshGeometry BoxGeometry(Vector3 half, bool inward) {
  MeshGeometry g;
  const Vector3 axes[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& n : axes) {
    const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Vector3 c{n.x * half.x, n.y * half.y, n.z * half.z};
    AddBoxFace(&g, c, n, up, half, inward);
  }
  return g;
}

MeshGeometry OctahedronGeometry(float radius) {
  MeshGeometry g;
  const Vector3 tips[6] = {{radius, 0, 0},  {-radius, 0, 0}, {0, radius, 0},
                           {0, -radius, 0}, {0, 0, radius},  {0, 0, -radius}};
  // Each face: one of +-x, one of +-y, one of +-z, wound clockwise from outside.
  for (int sx = 0; sx < 2; ++sx) {
    for (int sy = 0; sy < 2; ++sy) {
      for (int sz = 0; sz < 2; ++sz) {
        const Vector3 a = tips[sx];
        const Vector3 b = tips[2 + sy];
        const Vector3 c = tips[4 + sz];
        const float k = 0.57735027f;  // 1 / sqrt(3): the face normal is a unit diagonal
        const Vector3 n{sx ? -k : k, sy ? -k : k, sz ? -k : k};
        const auto base = static_cast<uint32_t>(g.positions.size());
        for (const Vector3& p : {a, b, c}) {
          g.positions.push_back(p);
          g.normals.push_back(n);
        }
        // The three tips turn one way or the other round the normal,
        // depending on how many of the signs are negative.
        const bool flip = ((sx + sy + sz) % 2) == 1;
        const uint32_t order[3] = {0, flip ? 1u : 2u, flip ? 2u : 1u};
        for (uint32_t corner : order) g.indices.push_back(base + corner);
      }
    }
  }
  return g;
}

// A model of one frame, one material and one mesh; the material lights
// itself partly, so the shape shows in any light.
ModelBase SingleMeshModel(const MeshGeometry& g, ColorF colour) {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  const int material = AddModelMaterial(&m, "body", colour);
  m.materials[material].ambient = Scaled(colour, 0.5f);
  m.materials[material].emissive = Scaled(colour, 0.4f);
  AddModelMesh(&m, root, material, g);
  return m;
}

// Animation k leans the root by k * 0.1 radians about z.
void AddActorAnimations(ModelBase* m) {
  for (int k = 0; k < kActorAnimations; ++k) {
    const int set = AddModelAnimationSet(m, "motion" + std::to_string(k), 10.0f);
    const float lean = 0.1f * static_cast<float>(k);
    const int keys = AddModelKeySet(m, static_cast<int>(ModelKeyKind::kVector),
                                    static_cast<int>(ModelKeyTarget::kRotation), 0, {0.0f}, {0.0f, 0.0f, lean});
    AddModelAnimation(m, set, 0, keys, 1);
  }
}

std::vector<uint8_t> Finish(ModelBase m) {
  FinishModel(&m);
  return Mv1WriteFile(m);
}

}  // namespace

std::vector<uint8_t> StandInRoomModel(ColorF colour, float halfWidth) {
  return Finish(SingleMeshModel(BoxGeometry(Vector3{halfWidth, halfWidth, halfWidth}, true), colour));
}

std::vector<uint8_t> StandInPropModel(ColorF colour, float halfWidth) {
  return Finish(SingleMeshModel(BoxGeometry(Vector3{halfWidth, 0.5f, halfWidth}, false), colour));
}

std::vector<uint8_t> StandInActorModel(ColorF colour) {
  ModelBase m = SingleMeshModel(BoxGeometry(Vector3{2.0f, 3.0f, 2.0f}, false), colour);
  AddActorAnimations(&m);
  return Finish(std::move(m));
}

std::vector<uint8_t> StandInShotModel(ColorF colour) {
  return Finish(SingleMeshModel(OctahedronGeometry(1.0f), colour));
}

std::vector<uint8_t> StandInPmdActor(ColorF colour) {
  const MeshGeometry g = BoxGeometry(Vector3{2.0f, 3.0f, 2.0f}, false);
  PmdFile pmd;
  pmd.name = "standin";
  for (size_t i = 0; i < g.positions.size(); ++i) {
    PmdVertex v;
    v.position = g.positions[i];
    v.normal = g.normals[i];
    pmd.vertices.push_back(v);
  }
  for (uint32_t index : g.indices) pmd.indices.push_back(static_cast<uint16_t>(index));
  PmdMaterial material;
  material.diffuse = colour;
  material.ambient = Vector3{colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f};
  material.indexCount = static_cast<uint32_t>(pmd.indices.size());
  pmd.materials.push_back(material);
  PmdBone root;
  root.name = kStandInPmdBone;
  root.tail = kPmdNoBone;
  pmd.bones.push_back(root);
  return PmdWriteFile(pmd);
}

std::vector<std::vector<uint8_t>> StandInPmdMotions() {
  std::vector<std::vector<uint8_t>> motions;
  for (int k = 0; k < kActorAnimations; ++k) {
    VmdMotion motion;
    motion.modelName = "standin";
    VmdBoneKey key;
    key.bone = kStandInPmdBone;
    const float half = 0.05f * static_cast<float>(k);
    key.rotation = {0.0f, 0.0f, std::sin(half), std::cos(half)};
    VmdSetLinear(&key);
    motion.boneKeys.push_back(key);
    motions.push_back(VmdWriteFile(motion));
  }
  return motions;
}
