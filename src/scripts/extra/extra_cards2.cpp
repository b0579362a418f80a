// The Extra boss's cards 56 and 57: three copies of the boss firing beside
// it, and planes of waiting bullets closing in from the walls that the
// boss's shots set moving as they pass.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// Gives sprites 2 to 19 a random size of RandomUpTo(20) plus sizeBase and scatters them 300 from
// the boss in random directions. Card 56 passes 10 and card 57 passes 20.
void Sparkles(Actor* actors, EffectSprite* sprites, int sizeBase) {
  for (int i = 2; i <= 19; ++i) {
    sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + sizeBase);
    sprites[i].position = actors[1].position + RandomDirection(300.0f);
  }
}

// Writes size -1 to the same eighteen sprites. Card 56 calls this at frame 30 and card 57 at frame
// 90.
void SparklesOff(EffectSprite* sprites) {
  for (int i = 2; i <= 19; ++i) sprites[i].size = -1;
}

// Only the three counts vary. Every ring here starts at offset 0 with one pole and size 1.
RingLayout Shape(int a, int perRing, int rings) {
  return RingLayout{.latitudeSteps = a,
                    .perRing = perRing,
                    .rings = rings,
                    .latitudeOffset = 0.0f,
                    .longitudeOffset = 0.0f,
                    .poles = 1,
                    .additive = 0,
                    .size = 1.0f};
}

// The axis rows are d, up × d, d, with the sphere placed 10 along them. Empty params and constant
// motion are shared by every volley in both cards.
SphereVolley Volley(int group, Vector3 offset, Vector3 d, Vector3 up, int velocityMode, float speed) {
  return SphereVolley{.group = group,
                      .offset = offset,
                      .distance = 10.0f,
                      .axes = AxisRows{{d, Cross3(up, d), d}},
                      .vector = {0.0f, 0.0f, 0.0f},
                      .velocityMode = velocityMode,
                      .baseSpeed = speed,
                      .jitter = 0.0f,
                      .spread = 0.0f,
                      .lifetime = 1.0f,
                      .params = {},
                      .motion = &MotionConstant};
}

// --- Card 56: the copies.

struct CopyVolley {
  // Index into actors; 1 is the boss itself.
  int shooter;
  // The shooter fires on frames where t % every == 0.
  int every;
};

// In their order: Actor 2, 3, the boss, Actor 4.
const CopyVolley kCopyVolleys[] = {{2, 20}, {3, 18}, {1, 22}, {4, 32}};

// One stacked salvo from a copy, fired when t % 240 equals phase. The spheres leave together and
// differ only in speed, speed0 + speedStep × i. For copy 3 that gives 2.6, 3.3, 4.0, 4.7 and 5.4.
struct HeavyVolley {
  int shooter;
  int phase;  // t mod 240
  int spheres;
  int a, perRing, rings;
  int group;
  float speed0, speedStep;
};

// Phases 30, 60 and 90 stagger copies 2, 3 and 4 by 30 frames within each 240-frame window, in
// groups 12 to 14.
const HeavyVolley kHeavyVolleys[] = {
    {2, 30, 10, 8, 6, 3, 12, 2.5f, 0.3f},
    {3, 60, 5, 12, 8, 4, 13, 2.6f, 0.7f},
    {4, 90, 3, 12, 8, 4, 14, 2.5f, 1.7f},
};

// Each shot also redraws the shooter's move target, so copies wander only as often as they fire.
// The boss fires from offset zero with radial velocity. A copy's position is given relative to
// actor 1 and uses kVelocityViaPoint.
void CopyFire(Actor* actors, const SoundSet& sounds, int k) {
  Actor& shooter = actors[k];
  PlaySe(sounds, kSoundShot1);
  const Vector3 d = RandomDirectionInCone(shooter.forward, 0.0f, kPi / 32.0f);
  shooter.moveTarget = BossMoveTarget(1);
  const bool boss = k == 1;
  SpawnBossRingSphere(actors, Shape(16, 8, 6),
                      Volley(10, boss ? Vector3{0, 0, 0} : shooter.position - actors[1].position, d, shooter.up,
                             boss ? kVelocityRadial : kVelocityViaPoint, 3.5f));
}

// Every sphere uses the shooter's exact forward axis with no cone jitter, so the salvo separates
// only along that line.
void HeavyFire(Actor* actors, const SoundSet& sounds, const HeavyVolley& h) {
  const Actor& shooter = actors[h.shooter];
  PlaySe(sounds, kSoundShot1);
  for (int i = 0; i < h.spheres; ++i) {
    SpawnBossRingSphere(actors, Shape(h.a, h.perRing, h.rings),
                        Volley(h.group, shooter.position - actors[1].position, shooter.forward, shooter.up,
                               kVelocityViaPoint, h.speed0 + h.speedStep * static_cast<float>(i)));
  }
}

// Three radial spheres in group 14 at speeds 2.5, 4.2 and 5.9, the same speeds as copy 4's heavy
// row.
void BossTriple(Actor* actors, const SoundSet& sounds) {
  const Actor& boss = actors[1];
  PlaySe(sounds, kSoundShot1);
  for (int i = 0; i < 3; ++i) {
    SpawnRingSphere(actors, 1, Shape(12, 8, 4),
                    Volley(14, {0, 0, 0}, boss.forward, boss.up, kVelocityRadial, 2.5f + 1.7f * static_cast<float>(i)));
  }
}

// --- Card 57: the closing walls.

constexpr int kWaitGroup = 2;
// Release scans this group for the boss's shots.
constexpr int kShotGroup = 7;
// XSweep writes records up to 6 × 2 + 2 = 14 and YSweep reads up to 6 × 2 + 3 = 15, hence 16.
constexpr int kWallRecords = 16;

// params[0] = -1 marks a bullet as still waiting. Release changes only bullets holding exactly -1,
// then sets 1 so none is released twice.
void WaitingBullet(Actor* actors, Vector3 at) {
  SpawnBullet(actors, 1,
              {.group = kWaitGroup,
               .offset = at,
               .positionMode = kPositionAbsolute,
               .distance = 1.0f,
               .axes = {},
               .angles = {},
               .vector = {0.0f, 0.0f, 0.0f},
               .velocityMode = kVelocityRadial,
               .speed = 4.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {-1.0f, 0.0001f, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionRampOnSignal,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// A random integer from RandomUpTo, as a float. R(240) - 120 centres the anchors on zero.
float R(int n) { return static_cast<float>(RandomUpTo(n)); }

// Records 0 to 3 get one random point on each side wall (x = 150, y = 150, x = -150, y = -150).
// Records 4 and 5 get points on the planes z = -175 and z = 175.
void DrawWallAnchors(Vector3* w) {
  // In each entry the first random coordinate is drawn first.
  w[0].x = 150.0f;
  w[0].y = R(240) - 120.0f;
  w[0].z = R(300) - 150.0f;
  w[1].x = R(240) - 120.0f;
  w[1].y = 150.0f;
  w[1].z = R(300) - 150.0f;
  w[2].x = -150.0f;
  w[2].y = R(240) - 120.0f;
  w[2].z = R(300) - 150.0f;
  w[3].x = R(240) - 120.0f;
  w[3].y = -150.0f;
  w[3].z = R(300) - 150.0f;
  w[4].x = R(240) - 120.0f;
  w[4].y = R(240) - 120.0f;
  w[4].z = -175.0f;
  w[5].x = R(240) - 120.0f;
  w[5].y = R(240) - 120.0f;
  w[5].z = 175.0f;
}

// k steps by 5 from 0 to 55, so s runs 150, 125, … down to -125 and the side walls pass through
// the centre. Each call spawns 44 + 54 = 98 waiting bullets.
void ClosingWalls(Actor* actors, const Vector3* w, int k) {
  const float s = 150.0f - 5.0f * static_cast<float>(k);
  // Eleven points along z, from -175 to 175 in steps of 35, on each side wall at its anchor's
  // other coordinate.
  for (int i = 0; i <= 10; ++i) {
    const float v = -175.0f + 35.0f * static_cast<float>(i);
    WaitingBullet(actors, {s, w[0].y, v});
    WaitingBullet(actors, {-s, w[2].y, v});
    WaitingBullet(actors, {w[1].x, s, v});
    WaitingBullet(actors, {w[3].x, -s, v});
  }
  // The end planes start at z = -175 and 175 and close by 5.83 per k. At k = 55 the depth is about
  // 320.7, putting them near ±146.
  const float depth = 5.83f * static_cast<float>(k);
  for (int i = 0; i <= 8; ++i) {
    const float v = -150.0f + 35.0f * static_cast<float>(i);
    WaitingBullet(actors, {s, v, w[0].z});
    WaitingBullet(actors, {-s, v, w[2].z});
    WaitingBullet(actors, {v, s, w[1].z});
    WaitingBullet(actors, {v, -s, w[3].z});
    WaitingBullet(actors, {w[4].x, v, depth - 175.0f});
    WaitingBullet(actors, {v, w[5].y, 175.0f - depth});
  }
}

// Sweep j runs for k in [210 + 15j, 270 + 15j), but the caller stops at k = 295. It redraws its
// anchors at k = 210 + 30j, which for j = 1 and 2 is 15 and 30 frames after it starts. Until then
// it reads whatever records 6j and 6j + 2 hold.
void XSweep(Actor* actors, Vector3* w, int k) {
  for (int j = 0; j < 3; ++j) {
    const int start = 210 + 15 * j;
    if (k < start || k >= start + 60) continue;
    if (k == 210 + 30 * j) {
      w[6 * j].x = 150.0f;
      w[6 * j].y = R(240) - 120.0f;
      w[6 * j].z = R(180) - 90.0f;
      w[6 * j + 2].x = -150.0f;
      w[6 * j + 2].y = R(240) - 120.0f;
      w[6 * j + 2].z = R(180) - 90.0f;
    }
    // k steps by 5, so m steps by 25. At k = start + 55, m = 275 and the planes reach x = ±125.
    const float m = 5.0f * static_cast<float>(k - start);
    for (int i = 0; i <= 12; ++i) {
      const float v = -150.0f + 25.0f * static_cast<float>(i);
      WaitingBullet(actors, {150.0f - m, v, m + w[6 * j].z});
      WaitingBullet(actors, {m - 150.0f, v, m + w[6 * j + 2].z});
    }
  }
}

// Sweep j starts at k = 300, 315 or 330 and runs until the caller's cycle ends at 385. Its records
// 6j + 1 and 6j + 3 are 1, 3, 7, 9, 13 and 15. Of these, only 1 and 3 are written after the
// zeroing at t == 0, by DrawWallAnchors.
void YSweep(Actor* actors, const Vector3* w, int k) {
  for (int j = 0; j < 3; ++j) {
    const int start = 300 + 15 * j;
    if (k < start || k >= start + 60) continue;
    const float m = 5.0f * static_cast<float>(k - start);
    for (int i = 0; i <= 12; ++i) {
      const float v = -150.0f + 25.0f * static_cast<float>(i);
      WaitingBullet(actors, {v, 150.0f - m, m + w[6 * j + 1].z});
      WaitingBullet(actors, {v, m - 150.0f, m + w[6 * j + 3].z});
    }
  }
}

// Speed 8 in a random direction within pi / 3 of the boss's forward axis. These group-7 shots are
// what Release measures against.
void BossShot(Actor* actors) {
  const Actor& boss = actors[1];
  const Vector3 along = RandomDirectionInCone(boss.forward, 0.0f, kPi / 3.0f);
  SpawnBullet(actors, 1,
              {.group = kShotGroup,
               .offset = {0.0f, 0.0f, 0.0f},
               .positionMode = kPositionOffset,
               .distance = 1.0f,
               .axes = {},
               .angles = {},
               .vector = along,
               .velocityMode = kVelocityViaPoint2,
               .speed = 8.0f,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {},
               .motion = &MotionConstant,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// Waiting bullets within 60 of a live shot start moving away from it.
void Release(Actor& boss) {
  const Bullet* shots = boss.groupBullets[kShotGroup];
  Bullet* waiting = boss.groupBullets[kWaitGroup];
  // Every live shot is checked against every waiting bullet each frame. 3600 is 60 squared, so no
  // square root is needed. A released bullet moves straight away from the shot at speed 4.
  for (int i = 0; i < boss.groupCapacity[kShotGroup]; ++i) {
    const Bullet& b = shots[i];
    if (!(b.age > 0.0f)) continue;
    for (int j = 0; j < boss.groupCapacity[kWaitGroup]; ++j) {
      Bullet& w = waiting[j];
      if (!(w.age > 0.0f) || w.params[0] != -1.0f) continue;
      const Vector3 d = w.position - b.position;
      if (Dot3(d, d) >= 3600.0f) continue;
      w.params[0] = 1.0f;
      w.forward = Normalize3(d);
      w.velocity = w.forward * 4.0f;
    }
  }
}

}  // namespace

// Timeline: frame 0 declares the card and shows sparkles. Frame 30 brings in the copies. From
// frame 60 each shooter fires small volleys. From frame 270 the heavy salvos and the boss's triple
// join.
void ExtraBossAttack11(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 56);
    Sparkles(actors, sprites, 10);
  }
  if (t == 30) {
    for (int k = 2; k <= 4; ++k) {
      Actor& copy = actors[k];
      copy.position = actors[1].position;
      copy.life = 500.0f;
      copy.lockTarget = 0;
      copy.moveTarget = BossMoveTarget(1);
      ShowActorModel(copy, 1);
    }
    // Only a lock on the boss is moved, to RandomUpTo(3) + 1.
    if (actors[0].lockTarget == 1) actors[0].lockTarget = static_cast<int16_t>(RandomUpTo(3) + 1);
    SparklesOff(sprites);
  }
  if (t >= 60) {
    for (const CopyVolley& v : kCopyVolleys) {
      // The boss fires regardless of life; a copy is skipped once its life is not above zero.
      if (t % v.every != 0 || (v.shooter != 1 && !(actors[v.shooter].life > 0.0f))) continue;
      CopyFire(actors, sounds, v.shooter);
    }
  }
  if (t >= 270) {
    for (const HeavyVolley& h : kHeavyVolleys) {
      if (t % 240 == h.phase && actors[h.shooter].life > 0.0f) HeavyFire(actors, sounds, h);
    }
    // Fires at t = 390, 830, 1270 and so on.
    if (t % 440 == 390) BossTriple(actors, sounds);
  }
}

// From frame 90 a 390-frame cycle runs: walls close for k 0 to 55, X sweeps for 210 to 295, and Y
// sweeps for 300 to 385. From frame 150 the boss shoots and Release runs.
void ExtraBossAttack12(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 57);
    Sparkles(actors, sprites, 20);
    PlaySe(sounds, kSoundPw);
  }
  // The walls keep their anchors in work records 0 to 15.
  if (StageWorkRecord(work, kWallRecords - 1) == nullptr) return;
  // Every record below is reached by indexing from record 0's pointer, up to w[15].
  Vector3* w = StageWorkRecord(work, 0);
  if (t == 0) {
    // Anchors the sweeps read before (or without) drawing them start at
    // depth 0 instead of whatever an earlier card left there.
    for (int i = 6; i < kWallRecords; ++i) w[i] = Vector3{0.0f, 0.0f, 0.0f};
  }
  if (t == 90) SparklesOff(sprites);
  // k = -1 before frame 90 keeps every k check below false.
  const int k = t >= 90 ? (t - 90) % 390 : -1;
  if (k >= 0 && t % 5 == 0) {
    if (k < 60) {
      PlaySe(sounds, kSoundShot1);
      if (k == 0) DrawWallAnchors(w);
      ClosingWalls(actors, w, k);
    }
    if (k >= 210 && k < 300) {
      PlaySe(sounds, kSoundShot1);
      XSweep(actors, w, k);
    }
    if (k >= 300) {
      PlaySe(sounds, kSoundShot1);
      YSweep(actors, w, k);
    }
  }
  // Shots come only after the walls finish (k ≥ 60). The move target changes on every fourth shot
  // frame, when t % 120 == 0.
  if (t > 149 && t % 30 == 0 && k >= 60) {
    PlaySe(sounds, kSoundShot1);
    BossShot(actors);
    if (t % 120 == 0) actors[1].moveTarget = BossMoveTarget(1);
  }
  // t % 390 == 270 is k = 180, between the closing walls and the X sweeps.
  if (t > 149 && t % 390 == 270) {
    PlaySe(sounds, kSoundShot1);
    const Actor& boss = actors[1];
    SpawnRingSphere(actors, 1, Shape(6, 6, 2),
                    Volley(kShotGroup, {0, 0, 0}, boss.forward, boss.up, kVelocityRadial, 8.0f));
  }
  // Runs every frame from 150, not just on frames that spawn shots.
  if (t > 149) Release(actors[1]);
}
