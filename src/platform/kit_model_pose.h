// Posing a model: the animation player (attached animations blended by
// their weights into frame matrices) and the matrix palette that takes each
// frame's and each skin bone's vertices to world space. Common to both
// backends: the renderer draws with the palette, the collision code moves
// the polygons with it.
#pragma once

#include <vector>

#include "kitformats/model_base.h"
#include "platform/kit_types.h"

struct AnimationAttachment {
  int set = -1;         // index into ModelBase::animationSets
  float weight = 1.0f;  // blend rate
  float time = 0.0f;    // in the animation's time units
};

// The values of a key set at time t (count values): before the first key
// the first holds, after the last the last, between two keys quaternions
// blend spherically and other values linearly. False when its ranges leave
// the model's arrays.
bool SampleKeySet(const ModelBase& m, const KeySet& k, float t, float* out, int count);

// The animation set attached by `number`, or -1.
int FindAnimationSetByNumber(const ModelBase& base, int number);

// World matrices (model space) of every frame, posed by the attachments.
// For each frame, the attachments whose set drives it contribute their key
// values with their weights; translation and scale are blended linearly and
// rotation by normalised quaternion sums. When the weights of the driving
// attachments add up to less than 1, the bind pose fills the rest; above 1
// they are scaled to 1. A frame no attachment drives keeps its bind pose.
// Then, while any attachment has a weight, the model's IK chains are solved
// on that pose (SolveModelIk), so drawing and collision share it.
void PoseModelFrames(const ModelBase& base, const std::vector<AnimationAttachment>& attachments,
                     std::vector<Matrix4>* world);

// The palette of an instance: for each frame its posed world matrix x the
// instance matrix, then for each skin bone its offset x the posed world of
// its frame x the instance matrix (a skin bone with a frame out of range
// uses the instance matrix alone).
void BuildModelPalette(const ModelBase& base, const std::vector<Matrix4>& frameWorld, const Matrix4& instance,
                       std::vector<Matrix4>* palette);
