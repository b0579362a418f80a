// Small helpers that the routines of several stages share: a sound effect
// played from its start, the spawn axes built from the boss's orientation,
// the boss's random move, the plain sphere volleys of Actor 1, a flash of
// light, the switches into the midboss and boss sections and the midboss
// leaving the road.
#pragma once

#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "objects/sphere_patterns.h"

// Plays a sound effect in the background from its start.
void PlaySe(const SoundSet& sounds, int entry);

// The rows (f, u x f, f) of Actor 1's forward axis f and up axis u as they
// stand now (u x f is not normalised).
AxisRows BossAxes(const Actor& boss);

// Actor 1's move target := BossMoveTarget(1) (two draws).
void MoveBoss(Actor* actors);

// A volley from Actor 1's centre with the usual arguments (offset (0, 0, 0),
// distance 10, outward velocity, no jitter or spread, no parameters,
// MotionConstant) and the given group, axes, base speed and lifetime;
// callers change the fields that differ.
SphereVolley CentreVolley(int group, const AxisRows& axes, float baseSpeed, float lifetime);

// Ring spheres of shooter 1 with poles, no blending, size 1.
void Actor1Ring(Actor* actors, int a, int perRing, int rings, float latitude, float longitude,
                const SphereVolley& volley);
// Meridian spheres of shooter 1, and the boss form with size 1.
void Actor1Meridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley);
void BossMeridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley);

// Starts the midboss section with Actor 1 as the midboss placed at `at`, its
// life that of the midboss's first attack and `lifeBars` life bars left.
void EnterMidbossSection(GameState& state, Actor& boss, Vector3 at, int lifeBars);

// Starts the boss section: Actor 1 becomes the boss, its life bars and the
// section clock start over, the attack check holds one tick and the boss's
// dialogue timer restarts.
void EnterBossSection(GameState& state, Actor& boss);

// Sprite 0 (size 16) and sprites 1-3 (size 12) sparkle around the fighter:
// each at its position + RandomDirection(5), in turn (two draws each).
void PlaceSparkles(const Actor& fighter, EffectSprite* sprites);

// The midboss of the first three stages arrives: Actor 1 enters the midboss
// section at the upper left with 0 life bars left, heads for the fixed point
// 75 units left of the boss's home (-75, 0, -130), shows its model with four
// sparkles about it (two draws each, as PlaceSparkles), and the section
// clock goes back to -200 for its entry.
void MidbossArrivesWithSparkles(GameState& state, Actor* actors, EffectSprite* sprites);

// The midboss fight that opens with a conversation: Actor 1 enters the
// midboss section at the boss's home (0, 0, -130), drawing nothing, with
// three life bars, the attack check holds a tick, and the midboss's dialogue
// timer and the section clock start over.
void StartTalkingMidbossFight(GameState& state, Actor* actors);

// The opening of the second road at section frame t: the midboss withdraws
// 175 units down the road, and 29 ticks later it is hidden at the origin and
// the effect sprites 0..lastSprite are cleared.
void WithdrawMidboss(Actor& boss, EffectSprite* sprites, int lastSprite, int t);

// A flash of light at `at`: one group 10 bullet of Actor 0 placed a random
// unit step away and drifting slowly back through `at`, with the given
// (negative, so counted down) lifetime.
void SpawnFlash(Actor* actors, Vector3 at, float lifetime);
