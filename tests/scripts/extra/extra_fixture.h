// The Extra stage's enemy pool as its loader lays it out, and a field for
// calling the Extra routines one frame at a time with the loader's beam
// groups and the stage's full StageWork.
#pragma once

#include <cstdint>

#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/draw_replay.h"
#include "scripts/stage3/stage3_fixture.h"

// Slot runs: 2-4 boss copies (kind 3), 5-84 kind 4, 85-114 kind 5, 115-124
// kind 6, 125-129 kind 7, 130-144 kind 8, 145-149 kind 9; the rest end the
// spawnable slots.
inline int16_t ExtraPoolKind(int slot) {
  struct Run {
    int last;
    int16_t kind;
  };
  constexpr Run kRuns[] = {{1, 0}, {4, 3}, {84, 4}, {114, 5}, {124, 6}, {129, 7}, {144, 8}, {149, 9}};
  for (const Run& r : kRuns) {
    if (slot <= r.last) return r.kind;
  }
  return -1;
}

// Actor 1 with the Extra loader's pool, difficulty 4, the stage's 250-entry
// StageWork, and groups 8 and 9 as beam groups (a beam keeps its speed in
// velocity.x and its direction in forward).
class ExtraField : public Stage3Field {
 public:
  void SetUp() override {
    Stage3Field::SetUp();
    state->stageIndex = 6;
    state->difficulty = 4;
    for (int i = 0; i < kActorCount; ++i) actors[static_cast<std::size_t>(i)].kind = ExtraPoolKind(i);
    work.records.assign(250, Vector3{0.0f, 0.0f, 0.0f});
    boss().groupType[8] = 2;
    boss().groupType[9] = 2;
  }
};

// Replays of the generator, continuing from where it stands, in a routine's
// own order: R(n), the boss's random move (worked out by the shared replay,
// apart from the game's direction helpers), and skipped draws (sphere speeds
// whose spread is 0).
inline float ReplayR(int n) { return static_cast<float>(RandomUpTo(n)); }
inline Vector3 ReplayMoveTarget() { return draw_replay::ToFloat(draw_replay::Replay().MoveTarget()); }
inline void SkipDraws(int n) { draw_replay::Replay().Skip(n); }
