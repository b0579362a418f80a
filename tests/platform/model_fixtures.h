// Test models made with the model builder: a cube (optionally textured), a
// skinned ribbon with two lean poses, a small bullet and a flat grid of many
// triangles. Front faces wind clockwise as seen from outside (the kit's
// left-handed convention), normals point outwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/pmd_format.h"
#include "kitformats/vmd_format.h"

// A cube of half-size `half` round the origin; textureFile ("" none) is the
// colour image of its one material, relative to the model's directory.
ModelBase CubeModel(float half, const std::string& textureFile, ColorF diffuse);
// A ribbon from y = 0 to y = 20 (x -2..2, facing -z) skinned to two bones:
// frame 0 "root" at the origin and frame 1 "tip" at y = 10; the lower half
// follows the root, the upper half the tip, the middle row both. Animation
// set 0 leans the tip by +0.8 radians about z, set 1 by -0.8.
ModelBase SkinnedRibbonModel();
inline constexpr float kRibbonLean = 0.8f;
// An octahedron of radius 1 (8 triangles).
ModelBase BulletModel();
// A square grid of cells x cells quads (2 triangles each) in the y = 0
// plane, from 0 to `size` along x and z, facing up.
ModelBase GridModel(int cells, float size);
// Writes the model as an MV1 file; false on failure.
bool WriteModelFile(const std::string& path, const ModelBase& model);
// Writes bytes to a file, making its directory; false on failure.
bool WriteFixtureBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A PMD face of two bones, "root" at the origin and "head" at y = 10 under
// it, and four vertices: v0 (-1, 10, 0), v1 (1, 10, 0) and v2 (0, 12, 0)
// on the head, v3 (0, 8, 0) on the root. Material 0 is the triangle
// (v0, v2, v1), material 1 the triangle (v0, v1, v3), so v0 and v1 belong to
// both meshes. Morph "open" moves v2 by (0, 2, 0) and v0 by (-1, 0, 0);
// morph "wink" moves v1 by (0, 0, 4) and v2 by (1, 0, 0).
PmdFile MorphFacePmd();
// A VMD face key (morph weight at a frame) and a head key turning the head
// bone about z by `angle` radians at a frame.
VmdMorphKey FaceKey(const std::string& morph, uint32_t frame, float weight);
VmdBoneKey HeadTurnKey(uint32_t frame, float angle);
