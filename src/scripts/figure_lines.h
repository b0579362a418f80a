// White line figures that some attacks lay out in the StageWork. Each
// figure's draw hook sits beside the attack that writes its records; the
// stage's content names the hook with the section, attack slot and frames in
// which it draws, and the frame's scenery pass calls it.
#pragma once

#include "core/game_state.h"
#include "core/stage_work.h"
#include "objects/play_records.h"
#include "platform/kit_types.h"

// What a figure's draw hook reads.
struct FigureView {
  const GameState& state;
  const Actor* actors;
  StageWork& work;
};
using FigureHook = void (*)(const FigureView& view);

// The 12 edges of the box with the given corners, each corner scaled.
void DrawBoxEdges(const Vector3* corners, float scale);
// White segment from P to P + 1000 (Q - P).
void DrawRay(Vector3 p, Vector3 q);
// A white segment (or a ray) between StageWork records `from` and `to`;
// records outside the stage's array draw nothing.
void WorkLine(StageWork& work, int from, int to, bool ray);
// Segments from record 2n to record 2n + 1, n = 0..count-1.
void WorkSegmentPairs(StageWork& work, int count);
