// A small model that uses every kind of record, for the MV1 tests.
#pragma once

#include <cmath>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"

namespace mv1test {

// A quad (two triangles) at height y, with UVs and upward normals.
inline MeshGeometry Quad(float y) {
  MeshGeometry g;
  g.positions = {{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}};
  g.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  // UVs are stored flat, two floats per vertex, so the four corners take eight values in the same
  // order as the positions.
  g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  // Both triangles share the diagonal from vertex 0 to vertex 2, so the quad has four vertices but
  // six indices.
  g.indices = {0, 1, 2, 0, 2, 3};
  return g;
}

// Two frames (root and an arm under it), a weighted mesh on the arm, a plain
// mesh on the root, a textured material with toon settings, a light, two
// skin bones, one shape, physics records and an animation set with a
// rotation and a translation key set.
inline ModelBase FullModel() {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  const int arm = AddModelFrame(&m, "arm", root);
  // Together with the root's scale of 2, this translation puts the arm's origin at (0, 4, 0) in
  // the bind-pose round-trip test.
  m.frames[arm].translation = {0.0f, 2.0f, 0.0f};
  m.frames[arm].rotation = {0.0f, 0.5f, 0.0f};
  m.frames[arm].rotationOrder = 2;
  m.frames[root].scale = {2.0f, 2.0f, 2.0f};
  const int tex = AddModelTexture(&m, "skin", "tex/skin.png");
  const int mat = AddModelMaterial(&m, "body", ColorF{1.0f, 0.5f, 0.25f, 1.0f});
  // The layer names the texture by its index, so the material must be added after the texture it
  // points at.
  m.materials[mat].layers[0].push_back(MaterialLayer{tex, 0});
  m.materials[mat].hasToon = true;
  m.materials[mat].toon.type = 1;
  m.materials[mat].toon.ints = {3, 4, 5, 6};
  m.materials[mat].toon.colour = ColorF{0.1f, 0.2f, 0.3f, 0.4f};
  const int plain = AddModelMaterial(&m, "plain", ColorF{0.5f, 0.5f, 0.5f, 1.0f});
  AddModelMesh(&m, root, plain, Quad(0.0f));
  MeshGeometry weighted = Quad(1.0f);
  // With two slots per vertex, each vertex's list below holds one or two (bone, weight) pairs
  // whose weights add up to 1; for example, vertex 3 splits 0.25 and 0.75 between bones 0 and 1.
  weighted.maxWeights = 2;
  weighted.weights = {{{0, 1.0f}}, {{0, 0.5f}, {1, 0.5f}}, {{1, 1.0f}}, {{0, 0.25f}, {1, 0.75f}}};
  AddModelMesh(&m, arm, mat, weighted);

  m.skinBones.resize(2);
  m.skinBones[0].frame = root;
  m.skinBones[1].frame = arm;
  for (SkinBone& b : m.skinBones) {
    // Setting only the diagonal leaves each offset an identity matrix, because every other element
    // keeps its zero.
    for (int i = 0; i < 4; ++i) b.offset.m[i][i] = 1.0f;
  }
  // Row 3 holds translation in this layout (the bind-pose test reads the arm's origin from m[3]),
  // so bone 1's offset moves y by -2, the negation of the arm's own translation.
  m.skinBones[1].offset.m[3][1] = -2.0f;
  // The arm's range (first 0, count 2) covers both entries of the bone list, and each skin bone's
  // useFirst and useCount select exactly one entry of boneUse.
  m.boneList = {0, 1};
  m.frames[arm].boneListFirst = 0;
  m.frames[arm].boneListCount = 2;
  m.boneUse = {{arm, 0}, {arm, 1}};
  m.skinBones[0].useFirst = 0;
  m.skinBones[0].useCount = 1;
  m.skinBones[1].useFirst = 1;
  m.skinBones[1].useCount = 1;
  m.frames[arm].skinBone = 1;

  ModelLight light;
  light.name = "sun";
  light.ints[0] = 0;
  light.ints[1] = 7;
  light.floats = {1, 2, 3, 4, 5, 6, 7};
  m.lights.push_back(light);
  // The root frame refers to the light by its index in m.lights, so the light is pushed first.
  m.frames[root].light = 0;

  m.hasShapes = true;
  m.shapeFrames.push_back(ShapeFrame{"smile", arm, 1, 0});
  m.shapeMeshes.push_back(ShapeMesh{1, 0, 2});
  m.shapeVertices.push_back(ShapeVertex{1, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}});
  m.shapeVertices.push_back(ShapeVertex{2, {0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 1.0f}});
  // The arm's shape range covers the single shape frame at index 0, which names the arm as its
  // frame.
  m.frames[arm].shapeCount = 1;
  m.frames[arm].firstShapeFrame = 0;

  m.hasPhysics = true;
  m.gravity = -9.8f;
  RigidBody body;
  body.name = "body";
  body.frame = arm;
  body.floats1 = {0.5f, 1.5f, 2.5f};
  m.rigidBodies.push_back(body);
  // Aggregate initialisation sets only the name and the frame; every other field keeps its
  // default.
  m.rigidBodies.push_back(RigidBody{"hand", root});
  PhysicsJoint joint;
  joint.name = "wrist";
  joint.bodyA = 0;
  joint.bodyB = 1;
  joint.words[3] = 42;
  m.joints.push_back(joint);

  const int set = AddModelAnimationSet(&m, "wave", 30.0f);
  const int rot =
      AddModelKeySet(&m, static_cast<int>(ModelKeyKind::kVector), static_cast<int>(ModelKeyTarget::kRotation), 0,
                     {0.0f, 10.0f, 30.0f}, {0, 0, 0, 0, 1, 0, 0, 2, 0});
  AddModelKeySet(&m, static_cast<int>(ModelKeyKind::kVector), static_cast<int>(ModelKeyTarget::kTranslation), 0,
                 {0.0f, 30.0f}, {0, 2, 0, 0, 3, 0});
  // The final count of 2 makes the animation cover the rotation set and the translation set added
  // right after it, which the round-trip test checks as keySetCount 2, so the two key sets must
  // stay adjacent.
  AddModelAnimation(&m, set, arm, rot, 2);
  // FinishModel runs after every record is in place; the bone-list test calls it again after
  // changing triangle lists.
  FinishModel(&m);
  return m;
}

inline ModelReadRequest RequestFor(const std::vector<uint8_t>& bytes, const std::string& directory = "") {
  ModelReadRequest r;
  // The request points into bytes without holding it, so the vector must outlive every use of the
  // request.
  r.image = bytes.data();
  r.size = bytes.size();
  r.path = "model.mv1";
  r.fileName = "model";
  r.directory = directory;
  return r;
}

// Reads an image made by the writer.
inline Mv1ReadResult ReadImage(const std::vector<uint8_t>& image, ModelBase* out, const std::string& directory = "") {
  // The same buffer goes in twice, once as the raw image and size and once inside the request.
  return Mv1ReadImage(image.data(), image.size(), RequestFor(image, directory), out);
}

inline void PutWord(std::vector<uint8_t>* image, uint32_t offset, uint32_t value) {
  // Writes the word low byte first. operator[] does no bounds check, so offset + 3 must lie inside
  // the image.
  for (int i = 0; i < 4; ++i) (*image)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
// The bare-model test reads header word w at byte offset 4 * w.
inline uint32_t GetWord(const std::vector<uint8_t>& image, uint32_t offset) { return LoadU32(image.data() + offset); }

}  // namespace mv1test
