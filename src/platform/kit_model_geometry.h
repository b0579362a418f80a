// The vertices and triangles of a model base as the renderer and the
// collision code use them. The model keeps indices as its file stored them;
// everything here checks them: a vertex whose position, normal, UV or bone
// reference leaves its range falls back to a harmless value, and a face
// naming a vertex outside its mesh is skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "kitformats/model_base.h"
#include "platform/kit_types.h"

inline constexpr int kVertexBones = 4;

// One vertex ready for drawing: its position in the space of the palette
// entries it names (see BuildModelPalette), up to four palette entries with
// weights adding up to 1, a normal, the first UV set and the diffuse colour.
struct ResolvedVertex {
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float u = 0.0f;
  float v = 0.0f;
  uint32_t diffuse = 0xFFFFFFFFu;
  int bones[kVertexBones] = {0, 0, 0, 0};
  float weights[kVertexBones] = {1.0f, 0.0f, 0.0f, 0.0f};
};

// True when the mesh's frame and vertex and face ranges lie inside the model.
bool MeshRangesValid(const ModelBase& base, const ModelMesh& mesh);
// Vertex `index` (0..vertexCount-1) of a mesh whose ranges are valid. A
// vertex of a frame without skin weights follows its frame's palette entry;
// a weighted vertex follows the skin bones of its weights (the frame's bone
// list slot, then the bone list entry, both checked; the four largest
// weights are kept and scaled to add up to 1; no usable weight: its frame).
ResolvedVertex ResolveMeshVertex(const ModelBase& base, const ModelMesh& mesh, int index);
// The three mesh vertices of face `face` (0..faceCount-1) of a mesh whose
// ranges are valid; false when one of them is outside the mesh.
bool MeshFaceVertices(const ModelBase& base, const ModelMesh& mesh, int face, uint32_t out[3]);
// A resolved vertex's position under a palette (world space).
Vector3 PlaceVertex(const ResolvedVertex& vertex, const std::vector<Matrix4>& palette);

struct ModelTriangle {
  Vector3 corners[3];
  int frame = -1;
  int mesh = -1;
  int material = -1;
};

// The triangles of the model's meshes (of one frame, or every frame for
// frame -1) under a palette. `morph`, when given and sized as
// ModelBase::meshVertices, holds offsets added to the vertices' positions
// before they are placed (see MorphOffsets).
void CollectModelTriangles(const ModelBase& base, const std::vector<Matrix4>& palette, int frame,
                           std::vector<ModelTriangle>* out, const std::vector<Vector3>* morph = nullptr);
