/*
 * Derives per-shape morph weights from the attached animations and turns weights into per-vertex
 * offsets. ForEachShapeVertex is the one walk over shape records, checking every range and mapping
 * each record to a model-wide mesh vertex index. MorphOffsets and BuildMorphTable both use it, so
 * they skip the same bad records. BlendShapeWeights works on key sets alone; its output is what
 * MorphOffsets takes.
 */
#include "platform/kit_model_morph.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/kit_math.h"

namespace {

// 64-bit arithmetic keeps first + count from overflowing; negative values fail.
bool InRange(int64_t first, int64_t count, size_t size) {
  return first >= 0 && count >= 0 && first + count <= static_cast<int64_t>(size);
}

// Calls visit(mesh vertex, offset) for each vertex of shape `s` whose
// records stay inside the model.
template <typename Visit>
void ForEachShapeVertex(const ModelBase& base, size_t s, Visit visit) {
  const ShapeFrame& shape = base.shapeFrames[s];
  if (!InRange(shape.firstMesh, shape.meshCount, base.shapeMeshes.size())) return;
  for (int k = 0; k < shape.meshCount; ++k) {
    const ShapeMesh& sm = base.shapeMeshes[static_cast<size_t>(shape.firstMesh) + k];
    if (sm.mesh < 0 || sm.mesh >= static_cast<int>(base.meshes.size())) continue;
    if (!InRange(sm.vertexFirst, sm.vertexCount, base.shapeVertices.size())) continue;
    const ModelMesh& mesh = base.meshes[sm.mesh];
    if (!InRange(mesh.vertexFirst, mesh.vertexCount, base.meshVertices.size())) continue;
    for (int i = 0; i < sm.vertexCount; ++i) {
      const ShapeVertex& v = base.shapeVertices[static_cast<size_t>(sm.vertexFirst) + i];
      // Shape vertex indices are relative to their mesh, so they are checked against its count and
      // then offset by its first vertex.
      if (v.vertex >= static_cast<uint32_t>(mesh.vertexCount)) continue;
      visit(static_cast<size_t>(mesh.vertexFirst) + v.vertex, v.position);
    }
  }
}

}  // namespace

bool BlendShapeWeights(const ModelBase& base, const std::vector<AnimationAttachment>& attachments,
                       std::vector<float>* weights) {
  const size_t shapes = base.shapeFrames.size();
  weights->assign(shapes, 0.0f);
  if (shapes == 0) return false;
  // Per-thread scratch holding the sum of attachment weights that keyed each shape.
  static thread_local std::vector<float> totals;
  totals.assign(shapes, 0.0f);
  for (size_t f = 0; f < base.frames.size(); ++f) {
    const ModelFrame& frame = base.frames[f];
    if (frame.shapeCount <= 0 || !InRange(frame.firstShapeFrame, frame.shapeCount, shapes)) continue;
    for (const AnimationAttachment& a : attachments) {
      if (a.weight == 0.0f) continue;
      const int anim = FindFrameAnimation(base, a.set, static_cast<int>(f));
      if (anim < 0 || anim >= static_cast<int>(base.animations.size())) continue;
      const ModelAnimation& animation = base.animations[anim];
      if (!InRange(animation.keySetFirst, animation.keySetCount, base.keySets.size())) continue;
      for (int s = animation.keySetFirst; s < animation.keySetFirst + animation.keySetCount; ++s) {
        const KeySet& k = base.keySets[s];
        if (k.target != static_cast<int>(ModelKeyTarget::kShape) || ModelKeyValueCount(k.kind) != 1) continue;
        // targetWord picks a shape among the frame's own shapes, counted from its firstShapeFrame.
        if (k.targetWord < 0 || k.targetWord >= frame.shapeCount) continue;
        float value = 0.0f;
        if (!SampleKeySet(base, k, a.time, &value, 1)) continue;
        const size_t shape = static_cast<size_t>(frame.firstShapeFrame) + k.targetWord;
        (*weights)[shape] += value * a.weight;
        totals[shape] += a.weight;
      }
    }
  }
  bool any = false;
  for (size_t s = 0; s < shapes; ++s) {
    float& w = (*weights)[s];
    // Two attachments of weight 1 keying 0.8 and 0.4 sum to 1.2 and give 0.6; one attachment of
    // weight 0.5 keying 0.8 gives 0.4, undivided.
    if (totals[s] > 1.0f) w /= totals[s];
    // A non-finite result becomes 0, so it cannot carry NaN into the offsets.
    if (!std::isfinite(w)) w = 0.0f;
    any = any || w != 0.0f;
  }
  return any;
}

void MorphOffsets(const ModelBase& base, const std::vector<float>& weights, std::vector<Vector3>* offsets) {
  offsets->assign(base.meshVertices.size(), Vector3{0.0f, 0.0f, 0.0f});
  // A weights vector shorter than the shape list leaves the remaining shapes unapplied.
  const size_t shapes = std::min(weights.size(), base.shapeFrames.size());
  for (size_t s = 0; s < shapes; ++s) {
    const float w = weights[s];
    if (w == 0.0f) continue;
    ForEachShapeVertex(base, s, [&](size_t v, Vector3 offset) { (*offsets)[v] = (*offsets)[v] + offset * w; });
  }
}

MorphTable BuildMorphTable(const ModelBase& base) {
  MorphTable table;
  const size_t vertices = base.meshVertices.size();
  std::vector<uint32_t> counts(vertices, 0);
  size_t total = 0;
  for (size_t s = 0; s < base.shapeFrames.size(); ++s) {
    ForEachShapeVertex(base, s, [&](size_t v, Vector3) {
      ++counts[v];
      ++total;
    });
  }
  // With no entry at all, start stays empty too, not vertices + 1 zeros.
  if (total == 0) return table;
  // Prefix sums of the counts: counts 2, 0, 1 give start 0, 2, 2, 3.
  table.start.assign(vertices + 1, 0);
  for (size_t v = 0; v < vertices; ++v) table.start[v + 1] = table.start[v] + counts[v];
  table.entries.resize(total);
  // One write cursor per vertex; the second pass visits shapes in the same order, so each vertex's
  // entries fill exactly its counted slots, in shape order.
  std::vector<uint32_t> next(table.start.begin(), table.start.end() - 1);
  for (size_t s = 0; s < base.shapeFrames.size(); ++s) {
    ForEachShapeVertex(base, s, [&](size_t v, Vector3 offset) {
      table.entries[next[v]++] = MorphEntry{static_cast<int>(s), offset};
    });
  }
  return table;
}
