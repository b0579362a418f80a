/*
 * Turns a model base's stored meshes into checked vertices and world-space triangles.
 * ResolveMeshVertex reads a mesh vertex's position, normal, UV and skin weights, testing each
 * stored index before use. PlaceVertex blends the vertex through a palette whose first entries are
 * the frames and whose later entries are the skin bones. CollectModelTriangles runs both over each
 * mesh with valid ranges, adding morph offsets first when given, and emits one triangle per face
 * whose corners all lie in the mesh.
 */
#include "platform/kit_model_geometry.h"

#include <algorithm>

#include "platform/kit_math.h"

namespace {

// Widened to 64 bits so first + count cannot overflow; a negative first or count is rejected.
bool InRange(int64_t first, int64_t count, size_t size) {
  return first >= 0 && count >= 0 && first + count <= static_cast<int64_t>(size);
}

// The palette entry of a frame's skin-bone slot, or -1.
int BoneEntry(const ModelBase& base, const ModelFrame& frame, int slot) {
  if (slot < 0 || slot >= frame.boneListCount) return -1;
  const int64_t at = static_cast<int64_t>(frame.boneListFirst) + slot;
  if (at < 0 || at >= static_cast<int64_t>(base.boneList.size())) return -1;
  const int bone = base.boneList[at];
  if (bone < 0 || bone >= static_cast<int>(base.skinBones.size())) return -1;
  // Palette entries are laid out frames first, then skin bones: with 10 frames, skin bone 3 is
  // entry 13.
  return static_cast<int>(base.frames.size()) + bone;
}

}  // namespace

bool MeshRangesValid(const ModelBase& base, const ModelMesh& mesh) {
  return mesh.frame >= 0 && mesh.frame < static_cast<int>(base.frames.size()) &&
         InRange(mesh.vertexFirst, mesh.vertexCount, base.meshVertices.size()) &&
         InRange(mesh.faceFirst, mesh.faceCount, base.faces.size());
}

ResolvedVertex ResolveMeshVertex(const ModelBase& base, const ModelMesh& mesh, int index) {
  ResolvedVertex out;
  const ModelFrame& frame = base.frames[mesh.frame];
  const MeshVertex& mv = base.meshVertices[static_cast<size_t>(mesh.vertexFirst) + index];
  // These defaults leave a rigid vertex with full weight on its frame's palette entry, which is
  // what is returned whenever skinning below is skipped.
  out.bones[0] = mesh.frame;
  out.diffuse = mv.diffuse;
  const bool positionOk = mv.position < static_cast<uint32_t>(std::max(frame.positionCount, 0)) &&
                          InRange(frame.positionFirst, frame.positionCount, base.positions.size());
  if (positionOk) out.position = base.positions[static_cast<size_t>(frame.positionFirst) + mv.position];
  if (mv.normal < static_cast<uint32_t>(std::max(frame.normalCount, 0)) &&
      InRange(frame.normalFirst, frame.normalCount, base.normals.size())) {
    out.normal = base.normals[static_cast<size_t>(frame.normalFirst) + mv.normal];
  }
  if (mesh.uvSets > 0 && mesh.uvComponents >= 2) {
    const int64_t at =
        static_cast<int64_t>(mesh.uvFirst) + static_cast<int64_t>(index) * mesh.uvSets * mesh.uvComponents;
    if (at >= 0 && at + 2 <= static_cast<int64_t>(base.uvs.size())) {
      out.u = base.uvs[at];
      out.v = base.uvs[at + 1];
    }
  }
  const int slots = frame.maxWeights;
  if (!positionOk || slots <= 0 || (frame.vertexFormat & kFrameNoWeights) != 0) return out;
  // Weights are stored per frame position, not per mesh vertex, in runs of maxWeights slots.
  const int64_t first = static_cast<int64_t>(frame.weightFirst) + static_cast<int64_t>(mv.position) * slots;
  if (!InRange(first, slots, base.weights.size())) return out;
  int bones[kVertexBones];
  float weights[kVertexBones];
  int kept = 0;
  for (int k = 0; k < slots; ++k) {
    const SkinWeight& w = base.weights[first + k];
    // A negative bone ends the vertex's list; a slot whose bone cannot be mapped, or whose weight
    // is zero, negative or NaN, is skipped instead.
    if (w.bone < 0) break;
    const int entry = BoneEntry(base, frame, w.bone);
    if (entry < 0 || !(w.weight > 0.0f)) continue;
    if (kept < kVertexBones) {
      bones[kept] = entry;
      weights[kept++] = w.weight;
      continue;
    }
    // Replace the smallest kept weight.
    int smallest = 0;
    for (int j = 1; j < kVertexBones; ++j) {
      if (weights[j] < weights[smallest]) smallest = j;
    }
    // Only a strictly larger weight displaces a kept one, so on ties the earlier slot stays.
    if (w.weight > weights[smallest]) {
      bones[smallest] = entry;
      weights[smallest] = w.weight;
    }
  }
  float total = 0.0f;
  for (int j = 0; j < kept; ++j) total += weights[j];
  if (kept == 0 || !(total > 0.0f)) return out;
  // Kept weights 0.6 and 0.2 add to 0.8 and become 0.75 and 0.25; unused slots get bone 0 and
  // weight 0.
  for (int j = 0; j < kVertexBones; ++j) {
    out.bones[j] = j < kept ? bones[j] : 0;
    out.weights[j] = j < kept ? weights[j] / total : 0.0f;
  }
  return out;
}

bool MeshFaceVertices(const ModelBase& base, const ModelMesh& mesh, int face, uint32_t out[3]) {
  const MeshFace& f = base.faces[static_cast<size_t>(mesh.faceFirst) + face];
  for (int k = 0; k < 3; ++k) {
    // Face corners index into the mesh, not the model; the face index itself is not checked, so it
    // must be below faceCount.
    if (f.vertex[k] >= static_cast<uint32_t>(mesh.vertexCount)) return false;
    out[k] = f.vertex[k];
  }
  return true;
}

Vector3 PlaceVertex(const ResolvedVertex& vertex, const std::vector<Matrix4>& palette) {
  Vector3 sum{0.0f, 0.0f, 0.0f};
  for (int j = 0; j < kVertexBones; ++j) {
    if (vertex.weights[j] == 0.0f) continue;
    const int entry = vertex.bones[j];
    // An entry outside the palette adds nothing, and the sum is not rescaled for it.
    if (entry < 0 || static_cast<size_t>(entry) >= palette.size()) continue;
    sum = sum + TransformPoint(vertex.position, palette[entry]) * vertex.weights[j];
  }
  return sum;
}

void CollectModelTriangles(const ModelBase& base, const std::vector<Matrix4>& palette, int frame,
                           std::vector<ModelTriangle>* out, const std::vector<Vector3>* morph) {
  out->clear();
  // Offsets sized unlike the mesh vertices are ignored rather than indexed.
  if (morph && morph->size() != base.meshVertices.size()) morph = nullptr;
  // Per-thread scratch for one mesh's placed vertices, reused across meshes and calls.
  static thread_local std::vector<Vector3> placed;
  for (size_t m = 0; m < base.meshes.size(); ++m) {
    const ModelMesh& mesh = base.meshes[m];
    if (frame >= 0 && mesh.frame != frame) continue;
    if (!MeshRangesValid(base, mesh)) continue;
    placed.resize(mesh.vertexCount);
    for (int i = 0; i < mesh.vertexCount; ++i) {
      ResolvedVertex r = ResolveMeshVertex(base, mesh, i);
      if (morph) r.position = r.position + (*morph)[static_cast<size_t>(mesh.vertexFirst) + i];
      placed[i] = PlaceVertex(r, palette);
    }
    for (int f = 0; f < mesh.faceCount; ++f) {
      uint32_t v[3];
      if (!MeshFaceVertices(base, mesh, f, v)) continue;
      ModelTriangle t;
      for (int k = 0; k < 3; ++k) t.corners[k] = placed[v[k]];
      t.frame = mesh.frame;
      t.mesh = static_cast<int>(m);
      t.material = mesh.material;
      out->push_back(t);
    }
  }
}
