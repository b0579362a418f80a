/*
 * Carries out the time-stop mechanics of stage index 4's boss fight against Actor 0, the player,
 * and Actor 1, the boss. ChargeUp and ChargeSpritesOff scatter and hide one shared range of
 * EffectSprites around the boss, and StopTime and ResumeTime set and clear the GameState freeze
 * flag. The sphere spawners build Rings from the two actors' positions. SpawnClosingSphere returns
 * the Ring it spawned so SpawnTurnedRings can respawn it turned. ConvertGroup walks one bullet
 * group of the boss and moves some live bullets into the same index of another group with fresh
 * random velocities.
 */
#include "scripts/stage5/stage5_timestop.h"

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/stage_script.h"

namespace stage5 {

namespace {

// The charge sprites are indices 5 to 19 inclusive, fifteen in all. ChargeUp and ChargeSpritesOff
// both loop over this one range, so moving a bound moves both.
constexpr int kFirstChargeSprite = 5;
constexpr int kLastChargeSprite = 19;

// The centre jitter of both sphere kinds: a random direction within pi/6 of v.
Vector3 Cone(Vector3 v) { return RandomDirectionInCone(v, 0.0f, kPi / 6.0f); }

// (RandomUpTo(100) - 50) pi / 600: one draw.
float SmallTurn() { return static_cast<float>(RandomUpTo(100) - 50) * kPi / 600.0f; }

}  // namespace

void ChargeUp(Actor* actors, EffectSprite* sprites, const SoundSet& sounds) {
  PlaySe(sounds, kSoundPw);
  // The boss position is read once, so all fifteen sprites scatter around where the boss is at the
  // call.
  const Vector3 at = actors[1].position;
  for (int i = kFirstChargeSprite; i <= kLastChargeSprite; ++i) {
    sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + 10);
    sprites[i].position = at + RandomDirection(300.0f);
  }
}

void ChargeSpritesOff(EffectSprite* sprites) {
  // A size of -1 is the value ChargeSpritesOff writes to switch a sprite off.
  for (int i = kFirstChargeSprite; i <= kLastChargeSprite; ++i) sprites[i].size = -1;
}

void StopTime(GameState& state, Actor* actors) {
  state.freeze = 1;
  actors[1].moveTarget = BossMoveTarget(1);
}

void ResumeTime(GameState& state) { state.freeze = 0; }

AxisRows PlayerAxes(const Actor& player) {
  const Vector3 f = player.forward;
  return AxisRows{{f, Cross3(f, player.up), f}};
}

Ring SpawnClosingSphere(Actor* actors, const ClosingSphere& s) {
  const Vector3 b = actors[1].position;
  const Vector3 p = actors[0].position;
  const Vector3 d = p - b;
  // Example: h = 2 with the player 500 from the boss puts Q 440 along D, 60 short of the player.
  // Without the turn, the velocity vector p - (b + Q) is then 60 long and points at the player.
  Vector3 q = d - Normalize3(d) * (30.0f * static_cast<float>(s.h));
  float longitude = 0.0f;
  float latitude = 0.0f;
  // Without randomTurn no random draw is made and both offsets stay 0.
  if (s.randomTurn) {
    q = Cone(q);
    longitude = SmallTurn();
    latitude = SmallTurn();
  }
  // Built once, then both spawned and returned, so the turned copies share this centre, these axes
  // and these offsets.
  const Ring ring{.a = s.a,
                  .perRing = s.perRing,
                  .rings = s.rings,
                  .latitudeOffset = latitude,
                  .longitudeOffset = longitude,
                  .group = 0,
                  .offset = q,
                  .distance = 150.0f,
                  .axes = PlayerAxes(actors[0]),
                  .vector = p - (b + q),
                  .velocityMode = kVelocityViaPoint2,
                  .baseSpeed = s.speed,
                  .lifetime = 100.0f};
  SpawnRing(actors, ring);
  return ring;
}

void SpawnFarSphere(Actor* actors, const FarSphere& s) {
  const Vector3 b = actors[1].position;
  const Vector3 p = actors[0].position;
  // c / 10 is integer division. c = 0 scales the boss-minus-player unit by -270, putting the
  // centre 270 from the boss toward the player. c = 15 gives -240, and c = 90 gives 0.
  const Vector3 q = Cone(Normalize3(b - p) * static_cast<float>(30 * (s.c / 10) - 270));
  const float longitude = SmallTurn();
  const float latitude = SmallTurn();
  SpawnRing(actors, Ring{.a = s.a,
                         .perRing = s.perRing,
                         .rings = s.rings,
                         .latitudeOffset = latitude,
                         .longitudeOffset = longitude,
                         .group = 0,
                         .offset = q,
                         .distance = 300.0f,
                         .axes = BossAxes(actors[1]),
                         .velocityMode = kVelocityViaPoint,
                         .baseSpeed = s.speed,
                         .lifetime = 10.0f});
}

// ring arrives by value, so the caller's Ring keeps its own motion and speed.
void SpawnTurnedRings(Actor* actors, Ring ring, float speed) {
  ring.baseSpeed = speed;
  ring.motion = &MotionDoubleTurnOnce;
  // k = 0, 2 and 4 set the second parameter to 0, 2pi/3 and 4pi/3: three copies a third of a turn
  // apart.
  for (int k = 0; k <= 4; k += 2) {
    const float params[6] = {kPi / 12.0f, static_cast<float>(k) * kPi / 3.0f, 1.0f, 0, 0, 0};
    for (int j = 0; j < 6; ++j) ring.params[j] = params[j];
    SpawnRing(actors, ring);
  }
}

void ConvertBullet(Actor* actors, int from, int to, int i, float v) {
  Actor& boss = actors[1];
  // The range checks come before any random draw, so a rejected index, like a dead source,
  // consumes nothing from the random sequence.
  if (from < 0 || from >= kGroupCount || to < 0 || to >= kGroupCount) return;
  if (i < 0 || i >= boss.groupCapacity[from] || i >= boss.groupCapacity[to]) return;
  Bullet& src = boss.groupBullets[from][i];
  if (!IsBulletLive(src)) return;
  if (RandomUpTo(3) != 0) return;
  Bullet& dst = boss.groupBullets[to][i];
  // Everything dst needs is copied from src before FreeBullet releases src at the end.
  dst.position = src.position;
  dst.directionless = src.directionless;  // placed where no one sees src, it is not seen either
  dst.velocity = RandomDirection(v);
  dst.forward = Normalize3(dst.velocity);
  dst.up = UpAxisForForward(dst.forward);
  ShowModel(dst.handle, 1);
  PlaceModel(dst.handle, dst.position);
  OrientModelByAxes(dst.handle, -dst.forward, dst.up, 0.0f);
  dst.motion = &MotionConstant;
  dst.step = Vector3{0.0f, 0.0f, 0.0f};
  dst.age = 0.0f;
  dst.lifeLimit = 10000.0f;
  NoteRecordUsed(boss, to, i);
  dst.tag = 0;
  FreeBullet(src, boss.groupType[from]);
}

void ConvertGroup(Actor* actors, int from, int to, float v) {
  if (from < 0 || from >= kGroupCount) return;
  // Bounded by the capacity of `from`; ConvertBullet turns away the indices past the capacity of
  // `to`.
  const int n = actors[1].groupCapacity[from];
  for (int i = 0; i < n; ++i) ConvertBullet(actors, from, to, i, v);
}

}  // namespace stage5
