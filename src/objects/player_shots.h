// The player's weapon pass: once per frame, after the stage controller and
// before the player's control. In order: the tick of a running bomb; the
// gate (the pass ends while a dialogue holds the stage, the player is out,
// the boss fight is over, or time or the frame is stopped); the shots of the
// player index while shotFlag is 1; the shot binding (shotFlag follows the
// Shot binding as the ConfigRecord's shotMode says); the bomb start.
//
// Random draws, in order: the sphere volleys' speed draws (one per bullet),
// the petals' RandomDirection (two each) and the SpawnBullet jitter draws,
// then the bomb's draws (player_bombs.h).
#pragma once

#include "objects/camera_record.h"
#include "objects/kept_groups.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct ConfigRecord;
struct GameState;

// `kept`: the stage's kept groups, which the bomb spares.
void PlayerShotAndBomb(CameraRecord& camera, EffectSprite* sprites, GameState& state, SoundSet& sounds,
                       const ConfigRecord& stageConfig, Actor* actors, KeptGroups kept);

// Whether the gate is open (shots, binding and bomb start may run).
bool WeaponGateOpen(const GameState& state, const Actor* actors);

// The shots of one tick for the player index (step 3), with the shot clock.
void FirePlayerShots(const CameraRecord& camera, GameState& state, const ConfigRecord& config, Actor* actors);

// The shot binding (step 4).
void UpdateShotFlag(GameState& state, const ConfigRecord& config);

// The aim frame of the player's shots.
struct AimFrame {
  Vector3 right;     // up x forward
  Vector3 aimRight;  // right carried along with the aim
  Vector3 optionA;   // OA, offset from the player's position
  Vector3 optionB;   // OB
};
AimFrame AimFrameOf(const Actor& player, const GameState& state);

// The opacity the laser beams of index 3 get at shot clock t (after the
// tick's decrement): fading in below 10, fading out from 50 to 40; -1 where
// the opacity is left as it is.
float LaserOpacity(int t);
