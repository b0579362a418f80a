// The white line figure of the running attack or road, drawn by the hook
// that the stage's content names for it; the box edges of the play area
// come from the same line helpers.
#pragma once

#include "render/world_scenery.h"
#include "scripts/figure_lines.h"

// The figure of the running attack, at most one; nothing when none applies.
void DrawLineFigures(const RenderView& view);
