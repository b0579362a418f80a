// A small skinned PMD model and a VMD motion for it, made by our own
// writer, for the PMD and VMD tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kitformats/pmd_format.h"
#include "kitformats/pmd_writer.h"
#include "kitformats/vmd_format.h"
#include "kitformats/vmd_writer.h"

namespace pmdtest {

// Code page 932 bytes of "センター" (centre), the usual root bone name.
inline const std::string kCentre = "\x83\x5A\x83\x93\x83\x5E\x81\x5B";
// Exactly 20 bytes (no terminator in the file); motions store 15 of them.
inline const std::string kLongBone = "forearm_twist_bone_L";

// Three bones (centre, arm under it, the long-named one under the arm),
// six vertices with one- and two-bone weights, two materials (a colour
// texture with a sphere map and toon 2 with outlines; a second texture,
// no toon, no outlines), an IK chain, a base morph and one other, display
// lists, English names, toon names and one rigid body with a joint.
inline PmdFile SmallModel() {
  PmdFile f;
  f.name = "tester";
  f.comment = "fixture model";
  auto vertex = [](Vector3 p, uint16_t b0, uint16_t b1, uint8_t w, uint8_t noEdge) {
    PmdVertex v;
    v.position = p;
    v.normal = Vector3{0.0f, 0.0f, -1.0f};
    v.u = p.x * 0.5f;
    v.v = p.y * 0.25f;
    v.bones = {b0, b1};
    v.weight = w;
    v.noEdge = noEdge;
    return v;
  };
  f.vertices = {vertex({0, 0, 0}, 0, 0, 100, 0), vertex({1, 0, 0}, 0, 1, 60, 0), vertex({1, 1, 0}, 1, 2, 0, 0),
                vertex({0, 2, 0}, 2, 1, 100, 1), vertex({1, 2, 0}, 1, 2, 25, 1), vertex({0, 3, 0}, 2, 2, 40, 0)};
  f.indices = {0, 1, 2, 2, 3, 4, 3, 5, 4};
  PmdMaterial skin;
  skin.diffuse = ColorF{1.0f, 0.5f, 0.25f, 0.8f};
  skin.power = 5.0f;
  skin.specular = Vector3{0.1f, 0.2f, 0.3f};
  skin.ambient = Vector3{0.4f, 0.5f, 0.6f};
  skin.toon = 2;
  skin.edge = 1;
  skin.indexCount = 3;
  skin.texture = "tex\\skin.bmp*env.sph";
  PmdMaterial cloth;
  cloth.diffuse = ColorF{0.2f, 0.3f, 0.4f, 1.0f};
  cloth.toon = kPmdNoToon;
  cloth.edge = 0;
  cloth.indexCount = 6;
  cloth.texture = "cloth.png";
  f.materials = {skin, cloth};
  PmdBone centre;
  centre.name = kCentre;
  centre.position = Vector3{0.0f, 0.5f, 0.0f};
  centre.type = 1;
  PmdBone arm;
  arm.name = "arm";
  arm.parent = 0;
  arm.tail = 2;
  arm.position = Vector3{0.5f, 1.0f, 0.0f};
  PmdBone twist;
  twist.name = kLongBone;
  twist.parent = 1;
  twist.position = Vector3{0.5f, 2.5f, 0.25f};
  twist.type = 2;
  f.bones = {centre, arm, twist};
  PmdIkChain ik;
  ik.bone = 2;
  ik.target = 1;
  ik.iterations = 15;
  ik.limit = 0.5f;
  ik.links = {1, 0};
  f.ikChains = {ik};
  PmdMorph base;
  base.name = "base";
  base.type = 0;
  base.vertices = {{3, Vector3{0, 2, 0}}, {5, Vector3{0, 3, 0}}};
  PmdMorph smile;
  smile.name = "smile";
  smile.type = 3;
  smile.vertices = {{1, Vector3{0.0f, 0.1f, 0.0f}}};
  f.morphs = {base, smile};
  f.morphList = {1};
  f.boneGroups = {{"body", "Body"}};
  f.boneList = {{1, 1}, {2, 1}};
  f.hasEnglish = true;
  f.englishName = "Tester";
  f.englishComment = "fixture";
  f.bones[0].englishName = "center";
  f.bones[1].englishName = "arm";
  f.bones[2].englishName = "twist";
  f.morphs[1].englishName = "smile";
  f.hasToonNames = true;
  for (int i = 0; i < kPmdToonTextureCount; ++i) f.toonNames[i] = PmdDefaultToonName(i);
  f.toonNames[2] = "mytoon.bmp";
  f.hasPhysics = true;
  PmdRigidBody body;
  body.name = "head";
  body.bone = 1;
  body.shape = 1;
  body.size = Vector3{1, 2, 3};
  body.values = {1.0f, 0.5f, 0.5f, 0.0f, 0.5f};
  PmdRigidBody loose = body;
  loose.name = "loose";
  loose.bone = kPmdNoBone;
  f.bodies = {body, loose};
  PmdJoint joint;
  joint.name = "neck";
  joint.bodyA = 0;
  joint.bodyB = 1;
  joint.values[2] = Vector3{-1, -1, -1};
  f.joints = {joint};
  return f;
}

inline VmdBoneKey Key(const std::string& bone, uint32_t frame, Vector3 position, std::array<float, 4> rotation) {
  VmdBoneKey k;
  k.bone = bone;
  k.frame = frame;
  k.position = position;
  k.rotation = rotation;
  VmdSetLinear(&k);
  return k;
}

// An ease-in-out curve and a curve with a known point (x 0.15625, y 0.4375).
inline constexpr VmdCurve kEase{64, 0, 63, 127};
inline constexpr VmdCurve kFastStart{0, 127, 127, 0};

// Keys for the centre (moving, curved), the arm (turning, straight), the
// long-named bone (by its 15-byte motion name), a bone the model lacks and
// a morph.
inline VmdMotion SmallMotion() {
  VmdMotion m;
  m.modelName = "tester";
  const float s = 0.70710678f;
  VmdBoneKey c0 = Key(kCentre, 0, {0, 0, 0}, {0, 0, 0, 1});
  VmdBoneKey c10 = Key(kCentre, 10, {2, 0, -1}, {0, s, 0, s});
  VmdSetKeyCurve(&c10, kVmdCurveX, kFastStart);
  VmdSetKeyCurve(&c10, kVmdCurveRotation, kEase);
  VmdBoneKey a5 = Key("arm", 5, {0, 0, 0}, {s, 0, 0, s});
  VmdBoneKey a0 = Key("arm", 0, {0, 0, 0}, {0, 0, 0, 1});
  VmdBoneKey t0 = Key(kLongBone.substr(0, 15), 3, {0, 0, 0}, {0, 0, s, s});
  VmdBoneKey ghost = Key("nobody", 0, {5, 5, 5}, {0, 0, 0, 1});
  m.boneKeys = {c10, a5, ghost, c0, t0, a0};
  m.morphKeys = {VmdMorphKey{"smile", 4, 0.5f}};
  return m;
}

}  // namespace pmdtest
