// Test models made with the model builder: a cube (optionally textured), a
// skinned ribbon with two lean poses, a small bullet and a flat grid of many
// triangles. Front faces wind clockwise as seen from outside (the kit's
// left-handed convention), normals point outwards.
#pragma once

#include <string>

#include "kitformats/model_base.h"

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
