// Building a ModelBase piece by piece (for the MV1 writer: fixtures,
// stand-in models, tools). A typical model:
//
//   ModelBase m;
//   const int root = AddModelFrame(&m, "root", -1);
//   const int mat = AddModelMaterial(&m, "skin", ColorF{1, 1, 1, 1});
//   MeshGeometry g;  // positions, normals, uvs, triangle indices
//   AddModelMesh(&m, root, mat, g);
//   std::vector<uint8_t> file = Mv1WriteFile(m);
//
// The functions keep the model in the shape the reader produces: vertex
// ranges of each frame together, the meshes of a frame together, faces
// built from the triangle lists, hierarchy links and bind poses filled in.
#pragma once

#include <string>
#include <vector>

#include "kitformats/model_base.h"

// Adds a frame under parent (-1: top level) with an identity transform;
// returns its index.
int AddModelFrame(ModelBase* model, const std::string& name, int parent);
int AddModelMaterial(ModelBase* model, const std::string& name, ColorF diffuse);
// A texture whose colour image is colourFile (relative to the model's
// directory); returns its index.
int AddModelTexture(ModelBase* model, const std::string& name, const std::string& colourFile);

struct MeshGeometry {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;   // one per position, or empty
  std::vector<float> uvs;         // u, v per position, or empty
  std::vector<uint32_t> indices;  // three per triangle
  // Per position, up to maxWeights (bone slot, weight) pairs; empty: none.
  std::vector<std::vector<SkinWeight>> weights;
  int maxWeights = 0;
};

// Adds a mesh to a frame: the positions (and normals and weights) join the
// frame's vertex data, every position gets one mesh vertex, and the
// triangles go into as many plain (unweighted) or 4-bone triangle lists as
// the 16-bit list counts need. The meshes of a frame must be added one
// after another. Returns the mesh index, or -1 (a bad frame or material, a
// frame that already has meshes other than the last one, or an index past
// the positions).
int AddModelMesh(ModelBase* model, int frame, int material, const MeshGeometry& geometry);

// A key set of the given kind driving `target`; times ascending, values
// keyCount * ModelKeyValueCount(kind). Returns its index.
int AddModelKeySet(ModelBase* model, int kind, int target, uint32_t flags, const std::vector<float>& times,
                   const std::vector<float>& values);
int AddModelAnimationSet(ModelBase* model, const std::string& name, float length);
// An animation of a frame within a set using key sets first..first+count-1.
int AddModelAnimation(ModelBase* model, int set, int frame, int firstKeySet, int keySetCount);

// Fills the child and sibling links, the top-level links, the faces of every
// mesh, the animation lookup and the bind poses from what was added.
void FinishModel(ModelBase* model);
