// What the end of a fight leaves behind: the items a defeated enemy drops,
// the cancel of the boss's bullets into score items at the end of an attack,
// and the bonus of a captured spell card. The conversion of a bullet into a
// score item flying to the player is shared with the collision pass and the
// bombs.
//
// All items are bullets of the player Actor's item groups: 4 score items
// (value in params[1]), 5 point items, 6 power items (params[5]: 0 small,
// 1 big), 11 bomb item, 12 extra-life item. params[4] is the batch value:
// collecting an item draws every item of its batch to the player.
#pragma once

#include "objects/play_records.h"

struct GameState;

// Player groups holding items and effects.
inline constexpr int kGrazeSparkGroup = 3;
inline constexpr int kScoreItemGroup = 4;
inline constexpr int kPointItemGroup = 5;
inline constexpr int kPowerItemGroup = 6;
inline constexpr int kHitSparkGroups[3] = {7, 8, 9};
inline constexpr int kDefeatFlashGroup = 10;
inline constexpr int kBombItemGroup = 11;
inline constexpr int kLifeItemGroup = 12;

// The rotating drop table: 0 a point item, 1 a small power item, 2 a big one.
inline constexpr int kDropTableSize = 32;
extern const int kDropTable[kDropTableSize];

// A score item worth `value` at `position`, homing on the player (speed 8,
// 300 ticks). `tagMarker` also marks the tag as the shooter through the
// third angle (the item's tag is the player either way).
void SpawnScoreItem(Actor* actors, Vector3 position, float value, bool tagMarker);

// Every live bullet (age 0 or more) of Actors 1-199 becomes a score item
// worth 100 and is freed; a directionless one past its spawn point
// (IsNowhere) is freed without an item.
// `keep` (may be null) spares a group of an Actor.
void ConvertAllEnemyBullets(Actor* actors, bool (*keep)(const GameState& state, const Actor* actors, int group),
                            const GameState& state);

// The drops and defeat side effects of Actor `index` (kind 3 or more),
// defeated by a shot or a bomb. Draws: jittered items two each; a burst of
// behaviour 5 the cone direction (two) and one speed per bullet.
void EnemyDefeat(Actor* actors, GameState& state, int index);

// The end of a boss or midboss attack: every bullet of Actor 1 older than
// this tick is freed and, while seconds are left, becomes a score item worth
// graze + 500 (a directionless one past its spawn point, IsNowhere, none);
// after certain attacks power or point items and fight-end gifts are thrown
// from the boss toward the player. Returns the cancel bonus 200 k + k (k - 1) / 2 of the k cancelled
// bullets (counted also when the item group is full, and for directionless
// bullets).
int BulletCancel(Actor* actors, GameState& state, int secondsLeft, int graze);

// The bonus of a captured card: 0 when no second is left, otherwise a base
// plus a step per second by stage index (0 for the tutorial and any other
// index).
int SpellCardBonus(int stageIndex, int secondsLeft);
