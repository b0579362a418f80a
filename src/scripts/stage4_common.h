// What the routines of stage index 3 share: the sound entries they play, the
// boss's frame (forward F, up U and side S = U x F as they stand at the call),
// the sphere volleys with the stage's default values (Actor 1 fires, offset
// (0, 0, 0), distance 10, outward velocity, no jitter or spread) and the
// declaration of a card at its frame 0.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "objects/sphere_patterns.h"
#include "scripts/stage_script.h"
#include "scripts/sound_entries.h"

struct GameState;

namespace stage4 {

// SoundSet entries the stage plays.

// Plays a sound effect in the background from its start.
void PlaySe(const SoundSet& sounds, int entry);

struct BossFrame {
  Vector3 f;
  Vector3 u;
  Vector3 s;
};
BossFrame FrameOf(const Actor& boss);
// The axis rows (F, S, F) and (F, S, 0).
AxisRows RowsFSF(const BossFrame& frame);
AxisRows RowsFS0(const BossFrame& frame);

// The difficulty as a row of the routines' tables: 0 to 3 (a level outside
// them reads the nearest row).
int DifficultyRow(const GameState& state);

// A volley from Actor 1's centre: group, axes, base speed and lifetime;
// offset (0, 0, 0), distance 10, velocity mode 2, no jitter, no spread, no
// parameters, MotionConstant.
SphereVolley Volley(int group, const AxisRows& axes, float baseSpeed, float lifetime);

// SpawnRingSphere(a, perRing, rings, latitude, longitude, shooter 1, ...)
// with poles and no blending, size 1.
void Ring(Actor* actors, int a, int perRing, int rings, float latitude, float longitude, const SphereVolley& volley);
// SpawnMeridianSphere(a, b, latitude, longitude, shooter 1, ...).
void Meridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley);
// SpawnBossMeridianSphere(a, b, latitude, longitude, ..., size 1).
void BossMeridian(Actor* actors, int a, int b, float latitude, float longitude, const SphereVolley& volley);

// Copies six parameters into a volley.
void SetParams(SphereVolley& volley, float p0, float p1, float p2, float p3, float p4, float p5);

// Actor 1's move target := BossMoveTarget(1) (two draws).
void MoveBoss(Actor* actors);

// The SpellCardId of boss slots 3 to 20; -1 for any other slot.
int CardOfSlot(int slot);
// At t = 0 declares the card of the slot.
void DeclareAtZero(GameState& state, const SoundSet& sounds, int slot);

}  // namespace stage4
