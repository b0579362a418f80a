// Whether an Actor or a decor model counts as shown, and a decor model's
// opacity: the one answer every pass asks for (shots and their homing, bombs,
// lock-on candidates, the push-away, the collision pass, the scenes and the
// drawing). The answers are game state kept in the Actor's record and in the
// GameState, set by the same calls that set the kit's model, so a stage plays
// the same whether its model files loaded, failed or are missing.
#pragma once

#include "core/game_state.h"
#include "objects/play_records.h"

// A model handle of -2 marks a sprite enemy: it has no model and is drawn as
// a camera-facing sprite of its portraitImage, always, with its opacity in
// params[0]. Such an Actor counts as shown, so it can be locked on, homed at,
// bombed and hit like any visible enemy: what the player sees on the screen
// is what the game treats as present. Every other Actor answers its
// modelShown flag: 1 once it has been given a model (whether or not the file
// loaded), then what ShowActorModel last set; an Actor never given a model
// and never shown counts as hidden.
bool ActorModelShown(const Actor& actor);

// Shows (1) or hides (0) an Actor's model: keeps the flag, and sets the
// kit's model so it is drawn accordingly.
void ShowActorModel(Actor& actor, int shown);

// Gives an Actor a model handle and marks it shown, as the kit starts every
// model it loads or clones. A failed load (-1) is marked shown all the same:
// the game treats the Actor as if its model had loaded.
void GiveActorModel(Actor& actor, KitHandle model);

// Whether the Actor has a model for the rules that hold only "with a model"
// (its placement and the righting of its up axis, the animation blends and
// the speed limit): a handle other than -1, or a model given whose file
// failed to load, so those rules run alike with and without the files.
bool ActorHasModel(const Actor& actor);

// The decor models (0-40, as DecorModelSlot numbers them) that scripts show,
// hide and fade. Scripts set and read them through these calls only, so what
// a script reads back is what it set, with or without the model file. The
// opacity is clamped to 0..1 as the kit clamps it. An index outside 0-40
// does nothing; read, it answers hidden and opacity 0.
void ShowDecorModel(GameState& state, int index, int shown);
bool DecorModelShown(const GameState& state, int index);
void SetDecorOpacity(GameState& state, int index, float opacity);
float DecorOpacity(const GameState& state, int index);

// Puts `model` into decor slot `index` and starts its state as the kit
// starts a loaded model: shown, opacity 1, whether or not the load worked.
// An image put into a slot (the wall sprite) is not a model: it starts
// hidden, opacity 0. Returns the slot, or nullptr outside 0-40.
KitHandle* PutDecorModel(GameState& state, int index, KitHandle model, bool isModel = true);

// Every decor slot back to "no model": hidden, opacity 0 (the handles are
// left alone). A stage's loader starts from this, so the state of a slot the
// stage does not fill never depends on the stages played before.
void ForgetDecorState(GameState& state);
