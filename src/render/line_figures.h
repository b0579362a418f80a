// The white line figures some attacks compute into the StageWork array,
// and the box edges of the play area.
#pragma once

#include "render/world_scenery.h"

// The 12 edges of the box with the given corners, each corner scaled.
void DrawBoxEdges(const Vector3* corners, float scale);
// White segment from P to P + 1000 (Q - P).
void DrawRay(Vector3 p, Vector3 q);
// The figure of the running attack, at most one; nothing when none applies.
void DrawLineFigures(const RenderView& view);
// The star figure of stage 6's AttackSlots 5 and 6 at t = sectionFrame mod 150.
void DrawStarFigure(StageWork& work, int slot, int sectionFrame);
