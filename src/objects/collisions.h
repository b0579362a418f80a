// The collision pass: once per frame, after the actor update, skipped while
// the time stop is on; it returns at once while the replay frame-stop is on.
//
// Three kinds of contact: the boss Actor's bullets (every Actor other than
// the player, in fact) against the player (a hit makes a miss, a near pass a
// graze); the player's item groups 4-39 against the player (pickups, with the
// magnet that draws items in); the player's groups 0-3 against every other
// live Actor (damage, defeat and drops). Random draws, in pass order: the
// graze spark's jitter (two), the two hit sparks' directions (two each) per
// damage step, the defeat flash (two) and what EnemyDefeat draws.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"

struct GameState;
struct StageWork;

void CollisionPass(SoundSet& sounds, StageWork& work, GameState& state, Actor* actors);

// What one shape test gives.
enum class ContactResult { Nothing, Hit, Graze };

// The shape tests on their own (no graze bookkeeping; the model tests call
// the kit and leave their count in the GameState's modelHitResult).
// `pickup` adds 5 to the sphere's reach (the player collecting its items).
ContactResult SphereContact(Vector3 d, float bulletRadius, float bodyRadius, bool pickup);
ContactResult SpheroidContact(Vector3 d, Vector3 forward, float bulletRadius, float bodyRadius);

// The score of a power item collected at full power for hitCounter c.
int FullPowerItemScore(int c);
// The value of a point item collected at height z (before truncation of the
// height part): the base and factor by stage and difficulty.
int PointItemScore(int stageIndex, int difficulty, float z);

// Adds to the score without passing the int range.
void AddScore(GameState& state, long long amount);
