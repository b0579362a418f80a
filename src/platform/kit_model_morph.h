// Morphs: each shape frame of a model moves some mesh vertices by stored
// position offsets, scaled by the shape's weight and summed over shapes,
// before skinning. The weights come from the shape keys of the attached
// animations (a PMD model's VMD face keys), blended as bone poses blend.
// Common to both backends: the collision code moves the polygons with the
// offsets, the renderer draws with the weights.
#pragma once

#include <cstdint>
#include <vector>

#include "kitformats/model_base.h"
#include "platform/kit_model_pose.h"
#include "platform/kit_types.h"

// The weight of every shape (indexed as ModelBase::shapeFrames) under the
// attachments, blended as PoseModelFrames blends a bone: the attachments
// whose animation keys the shape each give their key value at their time
// times their weight; when those weights add up to more than 1 the sum is
// divided by them, below 1 the rest pose (weight 0) fills the rest. A shape
// no attachment keys has weight 0. True when any weight is non-zero.
bool BlendShapeWeights(const ModelBase& base, const std::vector<AnimationAttachment>& attachments,
                       std::vector<float>* weights);

// Position offsets per mesh vertex (indexed as ModelBase::meshVertices): for
// each shape, its weight times its offset, summed over shapes. Shape records
// whose ranges leave the model are skipped.
void MorphOffsets(const ModelBase& base, const std::vector<float>& weights, std::vector<Vector3>* offsets);

// Every offset of every shape, grouped by the mesh vertex it moves (the
// renderer's per-vertex lists): mesh vertex v's entries are
// entries[start[v]] .. entries[start[v + 1] - 1]. Empty when the model has
// no usable shape vertex.
struct MorphEntry {
  int shape = 0;
  Vector3 offset{0.0f, 0.0f, 0.0f};
};
struct MorphTable {
  std::vector<uint32_t> start;  // meshVertices.size() + 1 entries
  std::vector<MorphEntry> entries;
};
MorphTable BuildMorphTable(const ModelBase& base);
