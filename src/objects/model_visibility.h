// Whether an Actor counts as shown: the one answer every pass asks for
// (shots and their homing, bombs, lock-on candidates, the push-away and the
// collision pass).
#pragma once

#include "objects/play_records.h"

// A model handle of -2 marks a sprite enemy: it has no model and is drawn as
// a camera-facing sprite of its portraitImage, always, with its opacity in
// params[0]. Such an Actor counts as shown, so it can be locked on, homed at,
// bombed and hit like any visible enemy: what the player sees on the screen
// is what the game treats as present. Every other handle is answered by the
// kit's IsModelShown, so a hidden model, and a slot without a model (-1),
// counts as not shown.
bool ActorModelShown(const Actor& actor);
