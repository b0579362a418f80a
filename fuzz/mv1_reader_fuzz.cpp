// Any bytes as an MV1 model: as a whole file (magic and LZ block) and as an
// already decoded image. The reader must stay inside the bytes, fail with a
// message or give a model whose every index stays inside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kitformats/mv1_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The links the renderer and the animation player follow without checking.
void CheckModel(const ModelBase& m) {
  const size_t frames = m.frames.size();
  for (const ModelFrame& f : m.frames) {
    Check(f.parent < static_cast<int>(frames));
    Check(static_cast<size_t>(f.positionFirst) + f.positionCount <= m.positions.size());
    Check(static_cast<size_t>(f.normalFirst) + f.normalCount <= m.normals.size());
    Check(static_cast<size_t>(f.weightFirst) + static_cast<size_t>(f.positionCount) * f.maxWeights <= m.weights.size());
    Check(f.meshCount == 0 || static_cast<size_t>(f.firstMesh) + f.meshCount <= m.meshes.size());
  }
  for (const ModelMesh& mesh : m.meshes) {
    Check(static_cast<size_t>(mesh.vertexFirst) + mesh.vertexCount <= m.meshVertices.size());
    Check(static_cast<size_t>(mesh.faceFirst) + mesh.faceCount <= m.faces.size());
    for (int i = 0; i < mesh.faceCount; ++i) {
      for (uint32_t v : m.faces[mesh.faceFirst + i].vertex) Check(v < static_cast<uint32_t>(mesh.vertexCount));
    }
  }
  for (const TriangleList& list : m.triangleLists) {
    Check(list.mesh >= 0 && static_cast<size_t>(list.mesh) < m.meshes.size());
    for (int i = 0; i < list.indexCount; ++i)
      Check(m.listIndices[list.indexFirst + i] < static_cast<uint32_t>(list.vertexCount));
  }
  for (const KeySet& k : m.keySets) {
    Check(static_cast<size_t>(k.timeFirst) + k.keyCount <= m.keyTimes.size());
    Check(static_cast<size_t>(k.valueFirst) + static_cast<size_t>(k.keyCount) * ModelKeyValueCount(k.kind) <=
          m.keyValues.size());
  }
  for (const ModelAnimation& a : m.animations) {
    Check(a.targetFrame >= 0 && static_cast<size_t>(a.targetFrame) < frames);
    Check(a.keySetCount == 0 || static_cast<size_t>(a.keySetFirst) + a.keySetCount <= m.keySets.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ModelReadRequest request;
  request.image = data;
  request.size = size;
  request.directory = "models";
  ModelBase model;
  if (Mv1Reader(request, &model).status == Mv1Status::kOk) CheckModel(model);
  if (Mv1ReadImage(data, size, request, &model).status == Mv1Status::kOk) CheckModel(model);
  return 0;
}
