/*
 * Fires the player's shots and advances the shot clock once per frame. PlayerShotAndBomb ticks the
 * bomb, then checks WeaponGateOpen, fires when shotFlag is 1, updates shotFlag from the shot
 * input, and lets a bomb start. Firing is split by player-index pairs (0-1, 2-3, 4-5) into three
 * routines. Each uses state.shotCycleTimer as its clock t, spawns from Actor 0, and then counts
 * the timer down and reloads it. The second shots are gated by power through FireBand tables, and
 * each reload length is divisible by every band period it uses, so the patterns repeat evenly.
 */
#include "objects/player_shots.h"

#include "core/control_actions.h"
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_spawn.h"
#include "objects/model_visibility.h"
#include "objects/player_bombs.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr int kMainShot = 0;
constexpr int kSecondShot = 1;
constexpr float kNearRange2 = 90000.0f;  // 300 units, squared

// t mod n for the shot clock (never negative while the pass runs; a negative
// clock from a damaged state still gives 0 to n - 1).
int Mod(int t, int n) { return ((t % n) + n) % n; }

// A firing test of the second shots: fires when t mod `every` is 0 and the
// power is from `low` to `high` (inclusive).
struct FireBand {
  int every;
  int low;
  int high;
};

// The first band whose power range holds p decides. For example, with homing bands and power 50, t
// = 18 fires (18 mod 9 = 0) but t = 12 does not. Power below 8 never fires.
template <int N>
bool Fires(const FireBand (&bands)[N], int t, int p) {
  for (const FireBand& b : bands) {
    if (p >= b.low && p <= b.high && Mod(t, b.every) == 0) return true;
  }
  return false;
}

// Open upper bound for the top band.
constexpr int kNoTop = 1 << 30;
constexpr FireBand kHomingBands[] = {{18, 8, 47}, {9, 48, 63}, {6, 64, 79}, {4, 80, kNoTop}};
constexpr FireBand kNeedleBands[] = {{18, 8, 31}, {9, 32, 47}, {6, 48, 63}, {4, 64, 79}, {3, 80, kNoTop}};
constexpr FireBand kMissileBands[] = {{18, 8, 15}, {9, 16, 31},  {6, 32, 47},
                                      {4, 48, 59}, {3, 60, 127}, {2, 128, kNoTop}};
constexpr FireBand kPetalBands[] = {{6, 8, 31}, {4, 32, 47}, {3, 48, 63}, {2, 64, 79}, {1, 80, kNoTop}};

Vector3 Rotated(Vector3 v, Vector3 axis, float angle) { return TransformDirection(v, RotationAboutAxis(axis, angle)); }

// A BulletSpawn placed at an offset from the spawning Actor, with a size of 1 and the given speed,
// jitter, lifetime and motion.
BulletSpawn Shot(int group, Vector3 offset, Vector3 vector, float speed, float jitter, float lifetime,
                 BulletMotion motion) {
  BulletSpawn s{};
  s.group = group;
  s.offset = offset;
  s.positionMode = kPositionOffset;
  s.vector = vector;
  s.velocityMode = kVelocityViaPoint;
  s.speed = speed;
  s.jitter = jitter;
  s.lifetime = lifetime;
  s.motion = motion;
  s.size = 1.0f;
  return s;
}

// The first and third axis rows are both aimDirection. baseSpeed 30 and lifetime 50 are fixed for
// every volley.
SphereVolley Volley(int group, float distance, const AimFrame& f, const GameState& state, Vector3 vector,
                    int velocityMode) {
  SphereVolley v{};
  v.group = group;
  v.distance = distance;
  v.axes = AxisRows{{state.aimDirection, f.aimRight, state.aimDirection}};
  v.vector = vector;
  v.velocityMode = velocityMode;
  v.baseSpeed = 30.0f;
  v.lifetime = 50.0f;
  return v;
}

RingLayout Rings(int a, int count, int rings, float d, int poles) {
  RingLayout l{};
  l.latitudeSteps = a;
  l.perRing = count;
  l.rings = rings;
  l.longitudeOffset = d;
  l.poles = poles;
  l.size = 1.0f;
  return l;
}

// The homing shots' target: the lock candidate, else the nearest shown live
// Actor within 300 units (the lower slot on a tie), else -1.
int HomingTarget(const CameraRecord& camera, const Actor* actors) {
  // A set lock candidate wins outright. Otherwise slot 0, the player itself, is skipped, and a NaN
  // life also fails the test. Strict comparisons exclude exactly 300 units and keep the lower slot
  // on a tie.
  if (camera.lockCandidate != -1) return camera.lockCandidate;
  int best = -1;
  float bestD = 0.0f;
  for (int i = 1; i < kActorCount; ++i) {
    const Actor& a = actors[i];
    if (!(a.life > 0.0f)) continue;
    const float d = LengthSquared3(a.position - actors[0].position);
    if (!(d < kNearRange2) || !ActorModelShown(a)) continue;
    if (best == -1 || d < bestD) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

// The main volley fires every 3 frames. Worked case at power 50: count 3, rings 1. The timer
// counts 35 down to 0, a 36-frame cycle divisible by each band period.
void ConeShots(const CameraRecord& camera, GameState& state, Actor* actors, const AimFrame& f, int t) {
  const int p = state.power;
  if (Mod(t, 3) == 0) {
    const int count = p < 48 ? 4 : 3;
    const int rings = p < 16 ? 0 : p < 80 ? 1 : 2;
    SpawnRingSphere(actors, 0, Rings(24, count, rings, 0.0f, 1),
                    Volley(kMainShot, 10.0f, f, state, Vector3{}, kVelocityRadial));
  }
  if (state.playerIndex == 0) {
    if (Fires(kHomingBands, t, p)) {
      SphereVolley v = Volley(kSecondShot, 10.0f, f, state, Vector3{}, kVelocityRadial);
      v.params[0] = kPi / 30.0f;
      v.params[1] = 10000.0f;
      // The slot number, or -1, travels as a float in params[4].
      v.params[4] = static_cast<float>(HomingTarget(camera, actors));
      v.motion = &MotionTurnTowardTag;
      SpawnRingSphere(actors, 0, Rings(6, 4, 1, 0.0f, 1), v);
    }
  } else if (Fires(kNeedleBands, t, p)) {
    // The needle side offset runs 2 to 13 over t mod 12; for example, t = 10 gives 12.
    const float k = static_cast<float>(Mod(t, 12) + 2);
    const Vector3 back = -state.aimDirection;
    SpawnBullet(actors, 0, Shot(kSecondShot, f.optionA + f.aimRight * k, back, 50.0f, 0.0f, 50.0f, &MotionConstant));
    SpawnBullet(actors, 0, Shot(kSecondShot, f.optionB - f.aimRight * k, back, 50.0f, 0.0f, 50.0f, &MotionConstant));
  }
  state.shotCycleTimer -= 1;
  if (state.shotCycleTimer < 0) state.shotCycleTimer = 35;
}

// The timer reloads to this value when it reaches -1. Below power 16 the laser cycle is therefore
// 60 frames (59 to 0).
int LaserReload(int p) {
  if (p < 16) return 59;
  if (p < 32) return 89;
  if (p < 48) return 119;
  if (p < 60) return 149;
  if (p < 80) return 179;
  if (p < 96) return 209;
  return 239;
}

// Main shots fire in pairs every 3 frames, each fanned about player.up and sent along -dir. Index
// 3 (laser) moves the power steps from 32/64 to 48/96. For example, power 40 gives four shots for
// index 2 but two for index 3.
void StreamShots(GameState& state, Actor* actors, const AimFrame& f, int t) {
  const Actor& player = actors[0];
  const int p = state.power;
  const bool laser = state.playerIndex == 3;
  if (Mod(t, 3) == 0) {
    struct Pair {
      float side;
      float angle;
    };
    static constexpr float kSmall = kPi / 64.0f;
    static constexpr float kWide = kPi / 32.0f;
    static constexpr Pair kTwo[] = {{2, 0}, {-2, 0}};
    static constexpr Pair kFour[] = {{2, kSmall}, {-2, kSmall}, {2, -kSmall}, {-2, -kSmall}};
    static constexpr Pair kSix[] = {{2, 0}, {-2, 0}, {2, kWide}, {-2, kWide}, {2, -kWide}, {-2, -kWide}};
    const Pair* pairs = kSix;
    int n = 6;
    if (p < (laser ? 48 : 32)) {
      pairs = kTwo;
      n = 2;
    } else if (p < (laser ? 96 : 64)) {
      pairs = kFour;
      n = 4;
    }
    for (int k = 0; k < n; ++k) {
      const Vector3 dir = Rotated(state.aimDirection, player.up, pairs[k].angle);
      SpawnBullet(actors, 0, Shot(kMainShot, f.aimRight * pairs[k].side, -dir, 30.0f, 0.0f, 50.0f, &MotionConstant));
    }
  }
  if (!laser && Fires(kMissileBands, t, p)) {
    // The missile offset along up runs -6 to 5 with t mod 12.
    const float k = static_cast<float>(Mod(t, 12) - 6);
    const Vector3 back = -state.aimDirection;
    for (const Vector3 option : {f.optionA, f.optionB}) {
      BulletSpawn s = Shot(kSecondShot, option + player.up * k, back, 30.0f, 0.0f, 1.0f, &MotionSpeedUpLinear);
      s.params[0] = 0.8f;
      SpawnBullet(actors, 0, s);
    }
  }
  state.shotCycleTimer -= 1;
  if (state.shotCycleTimer == -1) state.shotCycleTimer = laser ? LaserReload(p) : 35;
  if (!laser) return;

  const int now = state.shotCycleTimer;
  // The laser spawns only from power 8, while the timer is 40 or more or below 10.
  if (!(p >= 8 && (now >= 40 || now < 10))) return;
  const float opacity = LaserOpacity(now);
  // -1 (timer above 50 or between 10 and 39) leaves both records' opacity unchanged, though the
  // laser still spawns.
  if (opacity >= 0.0f) {
    for (int r = 0; r < 2 && r < player.groupCapacity[kSecondShot]; ++r) {
      SetModelOpacity(player.groupBullets[kSecondShot][r].handle, opacity);
    }
  }
  for (const Vector3 option : {f.optionA, f.optionB}) {
    BulletSpawn s = Shot(kSecondShot, option, state.aimDirection * -10000.0f, 0.01f, 0.0f, 0.0f, &MotionConstant);
    // params 0-2 carry a world point behind the option, and params[5] carries -1, for the motion
    // code.
    const Vector3 tail = player.position + option - state.aimDirection;
    s.params[0] = tail.x;
    s.params[1] = tail.y;
    s.params[2] = tail.z;
    s.params[5] = -1.0f;
    SpawnBullet(actors, 0, s);
  }
}

void RingShots(const ConfigRecord& config, GameState& state, Actor* actors, const AimFrame& f, int t) {
  const int p = state.power;
  if (Mod(t, 4) == 0) {
    // The main ring fires every 4 frames: count 4 below power 16 (no rings), 2 up to 47, 4 up to
    // 79, 6 beyond.
    const int count = p < 16 ? 4 : p < 48 ? 2 : p < 80 ? 4 : 6;
    const int rings = p < 16 ? 0 : 1;
    SpawnRingSphere(actors, 0, Rings(3, count, rings, 0.0f, 1),
                    Volley(kMainShot, 30.0f, f, state, state.aimDirection * -1000.0f, kVelocityViaPoint));
  }
  if (state.playerIndex == 5) {
    if (Mod(t, 2) == 0 && p >= 8) {
      const int count = p < 32 ? 2 : p < 60 ? 3 : p < 96 ? 4 : 5;
      const float reach = AimingPressed(config, state.padWord, state.extraWord) != 0 ? 200.0f : 100.0f;
      // The longitude offset t·π/72 turns through a full circle over the 144-frame cycle (143 down
      // to 0).
      SpawnRingSphere(actors, 0, Rings(6, count, 1, static_cast<float>(t) * kPi / 72.0f, 0),
                      Volley(kSecondShot, 40.0f, f, state, state.aimDirection * reach, kVelocityViaPoint2));
    }
  } else if (Fires(kPetalBands, t, p)) {
    for (const Vector3 option : {f.optionA, f.optionB}) {
      // Random offset of up to 4 per option, with shot jitter 0.2.
      const Vector3 J = RandomDirection(4.0f);
      SpawnBullet(actors, 0, Shot(kSecondShot, option + J, -state.aimDirection, 35.0f, 0.2f, 50.0f, &MotionConstant));
    }
  }
  state.shotCycleTimer -= 1;
  if (state.shotCycleTimer < 0) state.shotCycleTimer = 143;
}

}  // namespace

// The timer counts down, so timer values 9 to 0 give opacity 0.1 to 1.0 (fading in), and 50 to 40
// give 1.0 to 0 (fading out). For example, 45 gives 0.5.
float LaserOpacity(int t) {
  if (t >= 0 && t < 10) return 1.0f - static_cast<float>(t) / 10.0f;
  if (t >= 40 && t <= 50) return static_cast<float>(t - 40) / 10.0f;
  return -1.0f;
}

// right is up × forward. aimRight is right carried by the rotation from forward onto aimDirection.
// The two options sit 10 units to either side, swung about up by aimAngle in opposite senses.
AimFrame AimFrameOf(const Actor& player, const GameState& state) {
  AimFrame f{};
  f.right = Cross3(player.up, player.forward);
  f.aimRight = TransformDirection(f.right, RotationBetween(player.forward, state.aimDirection));
  f.optionA = Rotated(f.right, player.up, -state.aimAngle) * 10.0f;
  f.optionB = Rotated(Cross3(player.forward, player.up), player.up, state.aimAngle) * 10.0f;
  return f;
}

// Closed when the check hold is on without the suspend allowance, when the player's role is -1,
// when the boss's role is -1 in the boss section, or while frozen or frame-stopped.
bool WeaponGateOpen(const GameState& state, const Actor* actors) {
  if (state.attackCheckHold != 0 && state.allowDuringSuspend != 1) return false;
  if (actors[0].role == -1) return false;
  if (actors[1].role == -1 && state.section == kSectionBoss) return false;
  return state.freeze == 0 && state.frameStop == 0;
}

void FirePlayerShots(const CameraRecord& camera, GameState& state, const ConfigRecord& config, Actor* actors) {
  const AimFrame f = AimFrameOf(actors[0], state);
  const int t = state.shotCycleTimer;
  // Any index outside 0-5 fires nothing and leaves the timer unchanged.
  switch (state.playerIndex) {
    case 0:
    case 1:
      ConeShots(camera, state, actors, f, t);
      break;
    case 2:
    case 3:
      StreamShots(state, actors, f, t);
      break;
    case 4:
    case 5:
      RingShots(config, state, actors, f, t);
      break;
    default:
      break;
  }
}

void UpdateShotFlag(GameState& state, const ConfigRecord& config) {
  const bool pressed = ShotPressed(config, state.padWord, state.extraWord) != 0;
  int& flag = state.shotFlag;
  // Mode 0 toggles. Pressing from 0 marks -1, and releasing turns that into 1 (firing). Pressing
  // from 1 marks -2, which stops firing at once, and releasing returns to 0. Mode 1 fires while
  // held; other modes leave the flag as it is.
  switch (config.shotMode) {
    case 0:
      if (pressed) {
        if (flag == 0) {
          flag = -1;
        } else if (flag == 1) {
          flag = -2;
        }
      } else if (flag == -1) {
        flag = 1;
      } else if (flag == -2) {
        flag = 0;
      }
      break;
    case 1:
      flag = pressed ? 1 : 0;
      break;
    default:
      break;
  }
}

void PlayerShotAndBomb(CameraRecord& camera, EffectSprite* sprites, GameState& state, SoundSet& sounds,
                       const ConfigRecord& stageConfig, Actor* actors, KeptGroups kept) {
  // The bomb ticks even when the gate is closed.
  BombTick(camera, sprites, state, sounds, actors, kept);
  if (!WeaponGateOpen(state, actors)) return;
  // Firing reads the flag set on an earlier frame, since the update follows.
  if (state.shotFlag == 1) FirePlayerShots(camera, state, stageConfig, actors);
  UpdateShotFlag(state, stageConfig);
  BombStart(stageConfig, state, sounds, actors);
}
