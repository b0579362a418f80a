// Whether an Actor counts as shown: the one answer every pass asks for
// (shots and their homing, bombs, lock-on candidates, the push-away and the
// collision pass).
#pragma once

#include "objects/play_records.h"
#include "shell/base/game_state.h"

// A model handle of -2 marks a sprite enemy: it has no model and is drawn as
// a camera-facing sprite of its portraitImage, always, with its opacity in
// params[0]. Such an Actor counts as shown, so it can be locked on, homed at,
// bombed and hit like any visible enemy: what the player sees on the screen
// is what the game treats as present. Every other handle is answered by the
// kit's IsModelShown, so a hidden model, and a slot without a model (-1),
// counts as not shown.
bool ActorModelShown(const Actor& actor);

// Shows (1) or hides (0) an Actor's model. Scripts show and hide Actors
// through this call only, so what the game later asks of the Actor's
// visibility follows what it set.
void ShowActorModel(Actor& actor, int shown);

// The decor models (0-40, as DecorModelSlot numbers them) that scripts show,
// hide and fade. Scripts set and read them through these calls only, so what
// a script reads back is what it set. An index outside 0-40 does nothing;
// read, it answers hidden and opacity 0.
void ShowDecorModel(GameState& state, int index, int shown);
bool DecorModelShown(const GameState& state, int index);
void SetDecorOpacity(GameState& state, int index, float opacity);
float DecorOpacity(const GameState& state, int index);
