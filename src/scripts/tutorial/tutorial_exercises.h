// The tutorial's exercises that take more than one line: the walk back to
// the start point, the point items to collect and the lock-on targets that
// fire back. Called by the lesson script in tutorial_script.cpp.
#pragma once

#include "core/game_state.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

namespace tutorial {

// What one call of the lesson script works on. `pageState` and
// `lessonClock` are StageWork[3].z and StageWork[3].x.
struct Lesson {
  GameState& state;
  Actor* actors;
  SoundSet sounds;
  int t;
  float& pageState;
  float& lessonClock;
};

// The player's start point, where the return walk leads.
inline constexpr Vector3 kStartPoint{0.0f, 0.0f, 150.0f};

// Holds Skip off and the lock and controls closed so the player is steered
// back to its move target, and turns the player 5 degrees a call toward
// facing -z (its forward and up axes and the aim direction alike).
void ReturnWalk(Lesson& lesson);
// The return walk's goal: the player within sqrt(500) of its move target.
bool WithinReturnDistance(const Actor& player);

// One point item in the player's group 5, flying from a random point near
// the boss's home straight along +z.
void SpawnPointItem(Lesson& lesson);

// The lock-on exercise after its set-up: Actors 2 and 3 each fire a ring
// sphere every 100 frames, 50 apart, while alive; while the player holds no
// lock, both live targets are restored to life 100.
void LockOnVolleysAndRestore(Lesson& lesson);

}  // namespace tutorial
