// What the routines of stage index 3 share: the sound entries they play, the
// boss's frame (forward F, up U and side S = U x F as they stand at the call),
// the sphere volleys with the stage's default values (Actor 1 fires, offset
// (0, 0, 0), distance 10, outward velocity, no jitter or spread) and the
// declaration of a card at its frame 0.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "objects/sphere_patterns.h"
#include "scripts/figure_lines.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"
#include "scripts/stage_script.h"

struct GameState;

namespace stage4 {

// SoundSet entries the stage plays.

struct BossFrame {
  Vector3 f;
  Vector3 u;
  Vector3 s;
};
BossFrame FrameOf(const Actor& boss);
// The axis rows (F, S, F) and (F, S, 0).
AxisRows RowsFSF(const BossFrame& frame);
AxisRows RowsFS0(const BossFrame& frame);

// The difficulty as a row of the routines' tables: 0 to 3 (a level outside
// them reads the nearest row).
int DifficultyRow(const GameState& state);

// Copies six parameters into a volley.
void SetParams(SphereVolley& volley, float p0, float p1, float p2, float p3, float p4, float p5);

// The SpellCardId of boss slots 3 to 20; -1 for any other slot.
int CardOfSlot(int slot);
// At t = 0 declares the card of the slot.
void DeclareAtZero(GameState& state, const SoundSet& sounds, int slot);

}  // namespace stage4

// The lines that road 2's lined enemies trail.
void DrawStage4RoadLines(const FigureView& view);
