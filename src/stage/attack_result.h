// What the end of a boss or midboss attack gives: the cancel of the boss's
// bullets and the bonus of a captured spell card. The stage controller calls
// both when an attack ends.
//
// BulletCancel here frees every bullet of the boss Actor (a bullet spawned
// this tick, age 0, is left alone) and returns the cancel bonus of the score
// items those bullets become while time is left (200 k + k (k - 1) / 2 for k
// items); the items themselves and the drops and gifts thrown toward the
// player belong to the collisions pass and are not made here.
#pragma once

#include "objects/play_records.h"

struct GameState;

int BulletCancel(Actor* actors, GameState& state, int secondsLeft, int graze);
// The bonus of a captured card: 0 when no second is left, otherwise a base
// plus a step per second by stage index (0 for the tutorial and any other
// index).
int SpellCardBonus(int stageIndex, int secondsLeft);
