// Inverse kinematics on a posed model: each of the model's IK chains turns
// its links by cyclic coordinate descent so that its effector frame reaches
// its goal frame.
#pragma once

#include <vector>

#include "kitformats/model_base.h"
#include "platform/kit_types.h"

// The effector counts as on its goal within this distance (model units).
inline constexpr float kIkReachedDistance = 1e-4f;
// A knee's bend about its x axis stays between this and pi radians (half a
// degree keeps a straight leg bent enough to know which way it folds).
inline constexpr float kIkKneeMinimumBend = 0.00872665f;

// Solves the chains in the model's order. `local` holds every frame's local
// matrix and `world` its world matrix (local x parent's world) as the motion
// posed them; the links' local matrices are changed and every world matrix
// is brought up to date. Per chain, for each of its iterations, each link
// from the effector's parent outward turns (about its own origin) by the
// smallest rotation that points it from the effector toward the goal, at
// most the chain's limit per turn; a knee instead keeps a pure turn about
// its own x axis with the bend (the shin folding back, toward +z, behind a
// model facing -z) between kIkKneeMinimumBend and pi. A chain stops early
// once the effector is within kIkReachedDistance of the goal. Chains or
// links naming frames outside the model are skipped.
void SolveModelIk(const ModelBase& base, std::vector<Matrix4>* local, std::vector<Matrix4>* world);

// The largest turn (radians) of one link in one iteration for a chain's
// stored control weight.
float IkTurnLimit(float controlWeight);
