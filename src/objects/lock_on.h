// The lock-on candidate: the Actor that the player's aim points at, which
// the player's homing shots follow and which the aiming mode pulls the aim
// toward. The lock itself (lockTarget) is taken and released by the input
// frame when the Lock binding is used.
#pragma once

#include <cstdint>

#include "objects/camera_record.h"
#include "objects/play_records.h"

struct ConfigRecord;
struct GameState;

// While 1, a candidate whose model is hidden stays valid. 0 at process
// start; the stage restart sets 0, the stage controller and some attack
// routines set 1.
extern std::uint8_t gTargetHiddenActors;

// Whether slot i may become the candidate (life, behaviour 34 role 4 and
// above excluded, the tutorial's shown-model rule, within the box's reach).
bool IsLockCandidateEligible(const Actor* actors, int i, const GameState& state, Vector3 half);
// The best eligible slot 1-199 within pi/16 of the aim (the lower slot on
// equal scores), or -1.
int BestLockCandidate(const Actor* actors, const GameState& state, Vector3 half);

// The candidate step of the player's control for this frame: drops a
// candidate that left the aim or died, then searches for a new one unless a
// lock is held, the Lock binding is held or no attack runs.
void UpdateLockCandidate(CameraRecord& camera, Actor* actors, GameState& state, const ConfigRecord& config,
                         Vector3 half);
