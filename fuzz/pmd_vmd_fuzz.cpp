// Any bytes as a PMD model and as a VMD motion (baked into a small fixed
// model). The readers must stay inside the bytes, fail with a message or
// give a model whose every index stays inside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kitformats/pmd_reader.h"
#include "tests/kitformats/pmd_fixture.h"

namespace {

// Aborting makes the fuzzer record the input as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}

// The links the renderer and the animation player follow without checking.
void CheckModel(const ModelBase& m) {
  const size_t frames = m.frames.size();
  for (const ModelFrame& f : m.frames) {
    // Only the upper bound is tested, so any negative parent passes.
    Check(f.parent < static_cast<int>(frames));
    Check(static_cast<size_t>(f.positionFirst) + f.positionCount <= m.positions.size());
    Check(static_cast<size_t>(f.normalFirst) + f.normalCount <= m.normals.size());
    Check(static_cast<size_t>(f.weightFirst) + static_cast<size_t>(f.positionCount) * f.maxWeights <= m.weights.size());
    Check(static_cast<size_t>(f.boneListFirst) + f.boneListCount <= m.boneList.size());
    // Runs only after the weight range check above has passed, so these reads stay inside weights.
    // A bone of -1 is accepted.
    for (int i = 0; i < f.positionCount * f.maxWeights; ++i) {
      const SkinWeight& w = m.weights[f.weightFirst + i];
      Check(w.bone >= -1 && w.bone < f.boneListCount);
    }
  }
  for (const SkinBone& b : m.skinBones) Check(b.frame >= 0 && static_cast<size_t>(b.frame) < frames);
  for (const ModelMesh& mesh : m.meshes) {
    Check(static_cast<size_t>(mesh.vertexFirst) + mesh.vertexCount <= m.meshVertices.size());
    Check(static_cast<size_t>(mesh.faceFirst) + mesh.faceCount <= m.faces.size());
    for (int i = 0; i < mesh.faceCount; ++i) {
      for (uint32_t v : m.faces[mesh.faceFirst + i].vertex) Check(v < static_cast<uint32_t>(mesh.vertexCount));
    }
  }
  for (const ModelMaterial& mat : m.materials) {
    // Only the first layer set of each material is checked.
    for (const MaterialLayer& l : mat.layers[0])
      Check(l.texture >= 0 && static_cast<size_t>(l.texture) < m.textures.size());
    // A toon value of -1 is accepted as well as any texture index.
    Check(mat.toon.ints[0] >= -1 && mat.toon.ints[0] < static_cast<int>(m.textures.size()));
  }
  for (const ShapeFrame& s : m.shapeFrames) {
    Check(s.frame >= 0 && static_cast<size_t>(s.frame) < frames);
    // A shape frame without meshes may hold any firstMesh.
    Check(s.meshCount == 0 || static_cast<size_t>(s.firstMesh) + s.meshCount <= m.shapeMeshes.size());
  }
  for (const ShapeMesh& s : m.shapeMeshes) {
    Check(s.mesh >= 0 && static_cast<size_t>(s.mesh) < m.meshes.size());
    Check(static_cast<size_t>(s.vertexFirst) + s.vertexCount <= m.shapeVertices.size());
    for (int i = 0; i < s.vertexCount; ++i) {
      // s.mesh was already range-checked just above, so indexing meshes here stays inside the
      // array.
      Check(m.shapeVertices[s.vertexFirst + i].vertex < static_cast<uint32_t>(m.meshes[s.mesh].vertexCount));
    }
  }
  for (const KeySet& k : m.keySets) {
    Check(static_cast<size_t>(k.timeFirst) + k.keyCount <= m.keyTimes.size());
    Check(static_cast<size_t>(k.valueFirst) + static_cast<size_t>(k.keyCount) * ModelKeyValueCount(k.kind) <=
          m.keyValues.size());
    // Key times within a set must not decrease. Equal neighbouring times pass.
    for (int i = 1; i < k.keyCount; ++i) Check(m.keyTimes[k.timeFirst + i - 1] <= m.keyTimes[k.timeFirst + i]);
  }
  for (const ModelAnimation& a : m.animations) {
    Check(a.targetFrame >= 0 && static_cast<size_t>(a.targetFrame) < frames);
    Check(a.keySetCount == 0 || static_cast<size_t>(a.keySetFirst) + a.keySetCount <= m.keySets.size());
  }
  // One lookup entry per animation set per frame. For example, 2 sets and 30 frames need 60
  // entries.
  Check(m.animationLookup.size() == m.animationSets.size() * frames);
}

// Built once, on first use, by writing the small fixture model and reading it back. The reader's
// status is ignored.
const ModelBase& FixtureModel() {
  static const ModelBase model = [] {
    const std::vector<uint8_t> bytes = PmdWriteFile(pmdtest::SmallModel());
    ModelReadRequest r;
    r.image = bytes.data();
    r.size = bytes.size();
    ModelBase m;
    PmdReader(r, &m);
    return m;
  }();
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ModelReadRequest request;
  request.image = data;
  request.size = size;
  request.directory = "Model/x";
  ModelBase model;
  // The same bytes are tried as a PMD model and, independently, as a VMD motion.
  if (PmdReader(request, &model).status == PmdStatus::kOk) CheckModel(model);
  VmdMotion motion;
  if (VmdParse(data, size, &motion).status == VmdStatus::kOk) {
    // Each motion is added to a fresh copy, so motions from earlier inputs never pile up on the
    // fixture.
    ModelBase animated = FixtureModel();
    PmdAddMotion(&animated, motion, "m");
    CheckModel(animated);
  }
  return 0;
}
