// The mechanics that the boss's time-stop cards of stage index 4 share: the
// charge-up sprites, the time stop itself (the GameState's freeze flag), the
// closing and far spheres laid out around the player and behind the boss, the
// turned copies of a ring sphere and the conversion of stopped bullets into
// randomly aimed model bullets.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage5/stage5_common.h"

struct GameState;

namespace stage5 {

// Sound pw; EffectSprites 5 to 19 in order: size := RandomUpTo(20) + 10, then
// position := boss + RandomDirection(300) (three draws per sprite).
void ChargeUp(Actor* actors, EffectSprite* sprites, const SoundSet& sounds);
// EffectSprites 5 to 19 off.
void ChargeSpritesOff(EffectSprite* sprites);

// freeze := 1 and the boss's move target := BossMoveTarget(1).
void StopTime(GameState& state, Actor* actors);
// freeze := 0.
void ResumeTime(GameState& state);

// The rows (Fp, Fp x Up, Fp) of the player's forward and up axes.
AxisRows PlayerAxes(const Actor& player);

// The closing sphere h: centre Q = D - 30 h unit(D) from the boss (D = player
// - boss); with the random turn Q := cone(Q) (two draws) and the longitude and
// then latitude offsets (R(100) - 50) pi / 600 (one draw each). Every bullet
// heads for the player's position of now. Spawns the sphere and answers its
// arguments for the turned copies.
struct ClosingSphere {
  int h;
  int a;
  int perRing;
  int rings;
  float speed;
  bool randomTurn;
};
Ring SpawnClosingSphere(Actor* actors, const ClosingSphere& sphere);

// The far sphere of cycle frame c: centre cone(unit(boss - player) x (30 (c /
// 10) - 270)) (two draws), offsets drawn as in the closing sphere, spreading
// outward from its centre.
struct FarSphere {
  int c;
  int a;
  int perRing;
  int rings;
  float speed;
};
void SpawnFarSphere(Actor* actors, const FarSphere& sphere);

// The sphere `ring` again with base speed `speed`, the parameters (pi / 12,
// k pi / 3, 1, 0, 0, 0) and MotionDoubleTurnOnce, for k = 0, 2 and 4.
void SpawnTurnedRings(Actor* actors, Ring ring, float speed);

// The conversion step of bullet index i of Actor 1 from group `from` to group
// `to` with speed v: a live source bullet draws RandomUpTo(3) and on 0 moves
// into the destination record i as a model bullet with a random velocity of
// length v (two draws); the source record is freed. An index outside either
// group does nothing.
void ConvertBullet(Actor* actors, int from, int to, int i, float v);
// The conversion of every index below the capacity of `from`.
void ConvertGroup(Actor* actors, int from, int to, float v);

}  // namespace stage5
