// Draws the sorted DrawList into the eye pass's WorldLayer, first entry to
// last (far to near): effect sprites, Actor models, decor points and bullets.
#pragma once

#include "objects/draw_list.h"
#include "render/world_scenery.h"

void DrawDrawList(const RenderView& view, const DrawList& list);
// One entry (the walk calls this for each).
void DrawDrawListEntry(const RenderView& view, const DrawListEntry& entry);

// The player's defeat flashes that the DrawList holds fade and grow with
// their age: opacity (life limit - age) / life limit, scale age / 2. Part of
// the frame's state (the player's pickup and graze tests read the scaled
// model), so it runs before the eye passes whether or not they are drawn.
void DefeatFlashesFollowAge(const DrawList& list, const Actor* actors);

// How long an elongated bullet looks: the tangent of the angle between its
// axis and the view direction, the angle folded into 0 to pi/2; 1000 for an
// axis across the view (or one that cannot be measured), 0 for a zero axis.
float ElongationTangent(Vector3 axis, Vector3 viewDirection);

// The screen log line of a model the kit could not draw.
const char* ModelDrawFailedText();
// Renders a model, logging the failure text when the kit returns -1.
void RenderModelOrLog(KitHandle model);
