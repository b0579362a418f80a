// MikuMikuDance PMD model files as records.
//
// Layout (little-endian, text fields fixed-width code page 932, cut at the
// first NUL):
//   header     "Pmd", f32 version, name[20], comment[256]
//   vertices   u32 n, n x 38 bytes: position f32x3, normal f32x3, uv f32x2,
//              bone u16x2, weight u8 (percent of the first bone), edge u8
//              (1: the vertex draws no outline)
//   indices    u32 n (a multiple of 3), n x u16 vertex index
//   materials  u32 n, n x 70 bytes: diffuse f32x3, alpha f32, power f32,
//              specular f32x3, ambient f32x3, toon u8 (0-9, 255 none),
//              edge u8 (1: outlined), index count u32, texture[20]
//   bones      u16 n, n x 39 bytes: name[20], parent u16 (0xFFFF none),
//              tail u16, type u8, ik u16, position f32x3 (model space)
//   IK chains  u16 n, each: bone u16, target u16, links u8, iterations u16,
//              limit f32, links x u16
//   morphs     u16 n, each: name[20], u32 vertices, type u8, vertices x
//              (u32 index, f32x3); the base morph (type 0) indexes model
//              vertices and holds positions, the others index the base
//              morph's list and hold offsets
//   morph list u8 n, n x u16 morph
//   bone group names   u8 n, n x name[50]
//   bone list  u32 n, n x (u16 bone, u8 group)
// Optional sections follow, each present only when bytes remain:
//   English    u8 flag; when 1: name[20], comment[256], a bone name[20] per
//              bone, a morph name[20] per morph but the base, a group
//              name[50] per bone group
//   toon textures  10 x name[100]
//   rigid bodies   u32 n, n x 83 bytes; joints u32 n, n x 124 bytes
//
// Every count is checked against the bytes left before anything is
// allocated for it, every index against its array; a section cut short,
// a count too large or an index out of range fails the parse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_types.h"

inline constexpr uint16_t kPmdNoBone = 0xFFFF;
inline constexpr uint8_t kPmdNoToon = 0xFF;
inline constexpr int kPmdToonTextureCount = 10;

struct PmdVertex {
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float u = 0.0f;
  float v = 0.0f;
  std::array<uint16_t, 2> bones{0, 0};
  uint8_t weight = 100;  // percent of bones[0]; the rest goes to bones[1]
  uint8_t noEdge = 0;    // 1: no outline at this vertex
};

struct PmdMaterial {
  ColorF diffuse{1.0f, 1.0f, 1.0f, 1.0f};  // a: the material's alpha
  float power = 0.0f;
  Vector3 specular{0.0f, 0.0f, 0.0f};
  Vector3 ambient{0.0f, 0.0f, 0.0f};
  uint8_t toon = kPmdNoToon;  // index into the toon texture names, 255 none
  uint8_t edge = 0;           // 1: the material draws outlines
  uint32_t indexCount = 0;    // its run of the index list (a multiple of 3)
  std::string texture;        // "colour.bmp", "colour.bmp*sphere.sph" or "sphere.spa"
};

struct PmdBone {
  std::string name;
  uint16_t parent = kPmdNoBone;
  uint16_t tail = 0;  // kept as stored (0 or 0xFFFF: none)
  uint8_t type = 0;   // 0 rotate, 1 rotate and move, 2 IK, ... (kept)
  uint16_t ik = 0;    // kept as stored
  Vector3 position{0.0f, 0.0f, 0.0f};
  std::string englishName;
};

struct PmdIkChain {
  uint16_t bone = 0;
  uint16_t target = 0;
  uint16_t iterations = 0;
  float limit = 0.0f;
  std::vector<uint16_t> links;
};

struct PmdMorphVertex {
  uint32_t index = 0;
  Vector3 position{0.0f, 0.0f, 0.0f};
};

struct PmdMorph {
  std::string name;
  uint8_t type = 0;  // 0 the base morph
  std::vector<PmdMorphVertex> vertices;
  std::string englishName;
};

struct PmdBoneGroup {
  std::string name;
  std::string englishName;
};

struct PmdBoneListEntry {
  uint16_t bone = 0;
  uint8_t group = 0;  // 1-based bone group
};

// Physics records, kept as stored; nothing simulates them.
struct PmdRigidBody {
  std::string name;
  uint16_t bone = kPmdNoBone;
  uint8_t group = 0;
  uint16_t mask = 0;
  uint8_t shape = 0;
  Vector3 size{0.0f, 0.0f, 0.0f};
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 rotation{0.0f, 0.0f, 0.0f};
  std::array<float, 5> values{};  // mass, damping, rotation damping, restitution, friction
  uint8_t mode = 0;
};

struct PmdJoint {
  std::string name;
  uint32_t bodyA = 0;
  uint32_t bodyB = 0;
  std::array<Vector3, 8> values{};  // position, rotation, limits, springs
};

struct PmdFile {
  float version = 1.0f;
  std::string name;
  std::string comment;
  std::vector<PmdVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<PmdMaterial> materials;
  std::vector<PmdBone> bones;
  std::vector<PmdIkChain> ikChains;
  std::vector<PmdMorph> morphs;
  std::vector<uint16_t> morphList;
  std::vector<PmdBoneGroup> boneGroups;
  std::vector<PmdBoneListEntry> boneList;
  // Optional sections (a file may end before any of them).
  bool hasEnglish = false;
  std::string englishName;
  std::string englishComment;
  bool hasToonNames = false;
  std::array<std::string, kPmdToonTextureCount> toonNames;
  bool hasPhysics = false;
  std::vector<PmdRigidBody> bodies;
  std::vector<PmdJoint> joints;
};

enum class PmdStatus {
  kOk,
  kNotPmd,         // no "Pmd" magic: another reader may accept the file
  kDamaged,        // malformed; the message says where
  kTextureFailed,  // a texture could not be loaded (or names a path outside)
};

struct PmdResult {
  PmdStatus status = PmdStatus::kNotPmd;
  std::string message;      // why the load failed ("" otherwise)
  std::string textureName;  // kTextureFailed: the texture's file name
};

// Parses a whole PMD file. On failure *out is left empty.
PmdResult PmdParse(const uint8_t* data, size_t size, PmdFile* out);

// The default toon texture name of toon index i (0-9): "toon01.bmp" ...
std::string PmdDefaultToonName(int index);
