// The player set-up: once per stage, after the stage set-up has allocated its
// Bullet arrays and before the stage's content loader. Loads the character's
// model, option images, portrait and faces for the run's playerIndex, fills
// the player Actor (slot 0) and its BulletGroups, writes the shot damage of
// groups 0-2 and the bomb name, gives the boss Actor (slot 1) its base record
// and its 40 groups, and puts slots 2-199 into the free default state.
//
// The entries of the BulletArrayTable that the stage set-up owns (2, 8-17 and
// 18-57) must be allocated before the call; this allocates entries 0, 1, 3
// and, for player index 4, 4-7. Load results are stored unexamined: a failed
// load leaves -1 in its field.
#pragma once

#include <cstdint>

#include "objects/bullet_arrays.h"
#include "objects/play_records.h"

struct GameState;

void PlayerSetup(GameState& state, Actor* actors, BulletArrayTable& table,
                 const std::int32_t (&bulletPoolSizes)[kGroupCount]);

// The model file of a character (0 A, 1 B, 2 C) at a model quality: 0 the
// full model, 1 (and any value other than 0) the low-polygon model.
const char* PlayerModelPath(int character, int modelQuality);

// The per-group shot damage of groups 0, 1 and 2 for a player index 0-5.
struct PlayerShotDamage {
  float group0;
  float group1;
  float group2;
};
PlayerShotDamage ShotDamageOf(int playerIndex);
