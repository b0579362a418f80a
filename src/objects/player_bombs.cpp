/*
 * Runs the player's bombs. BombStart spends a bomb when its gates pass, records the origin and
 * spawns the player index's objects. BombTick then adds 1 to the player's timer each unfrozen
 * frame and hands the time t to one of six behaviours until BombEnd at kBombLength. Each behaviour
 * turns enemy bullets inside some region into score items through Convert, and Barriers, StarShell
 * and Beam also damage enemies in that region through DamageIf. Orbs and Spinners test several
 * regions per frame against one static group list from ListConvertibleGroups, taken fresh each
 * frame.
 */
#include "objects/player_bombs.h"

#include <cmath>
#include <cstdint>

#include "core/control_actions.h"
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "objects/collisions.h"
#include "objects/enemy_defeat.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"

namespace {

constexpr int kSoundBomb = 5;
constexpr int kSoundEnemyVanish = 16;
constexpr float kNearRange2 = 90000.0f;  // 300 units, squared

// Turns v by angle about axis through a rotation matrix; BombStart uses it to fan the spinners
// around the player's up.
Vector3 Rotated(Vector3 v, Vector3 axis, float angle) { return TransformDirection(v, RotationAboutAxis(axis, angle)); }

// Places a score item worth 100 at the bullet's position, then frees the record with its group's
// type; the position is read before the free.
void Convert(Actor* actors, Bullet& b, int groupType) {
  SpawnScoreItem(actors, b.position, 100.0f, false);
  FreeBullet(b, groupType);
}

// Converts every candidate bullet of Actor j for which `inside` holds. A
// directionless bullet past its spawn point is in no bomb's reach: it stays.
template <typename Test>
void ConvertOf(Actor* actors, KeptGroups spared, int j, Test inside) {
  Actor& a = actors[j];
  for (int g = 0; g < kGroupCount; ++g) {
    // Groups with no records are never touched, and neither are groups kept for the stage, which
    // are judged by Actor 1's role.
    if (a.groupCapacity[g] <= 0 || GroupKept(spared, g, actors[1].role)) continue;
    // Only records below the live end can be in use, so the walk stops there.
    const int end = GroupLiveEnd(a, g);
    for (int r = 0; r < end; ++r) {
      Bullet& b = a.groupBullets[g][r];
      // Records whose age is not above 0 are passed over, a NaN age included.
      if (!(b.age > 0.0f) || IsNowhere(b)) continue;
      if (inside(b.position)) Convert(actors, b, a.groupType[g]);
    }
  }
}

// The enemy groups a bomb may convert bullets of, in the order ConvertOf
// visits them, with the records to walk. A conversion frees enemy records
// and fills only the player's, so one list serves every conversion of a
// bomb's frame.
struct ConvertibleGroup {
  // Actor slot, from 1 up; the player's own groups are never listed.
  std::int16_t actor;
  std::int16_t group;
  // The group's live end when the list was made; it is not read again while converting.
  int end;
};
struct ConvertibleGroups {
  // Room for one entry per group of every Actor but the player, the most ListConvertibleGroups can
  // add.
  ConvertibleGroup list[(kActorCount - 1) * kGroupCount];
  int count = 0;
};

// Refills one static list on each call and returns it, so the reference holds only until the next
// call. Groups with a live end of 0 are left out. Example: if only Actor 3's groups 0 and 4 have
// live ends 12 and 0, the list holds one entry, {3, 0, 12}.
const ConvertibleGroups& ListConvertibleGroups(const Actor* actors, KeptGroups spared) {
  static ConvertibleGroups groups;
  groups.count = 0;
  for (int j = 1; j < kActorCount; ++j) {
    const Actor& a = actors[j];
    for (int g = 0; g < kGroupCount; ++g) {
      if (a.groupCapacity[g] <= 0 || GroupKept(spared, g, actors[1].role)) continue;
      const int end = GroupLiveEnd(a, g);
      if (end > 0) groups.list[groups.count++] = {static_cast<std::int16_t>(j), static_cast<std::int16_t>(g), end};
    }
  }
  return groups;
}

// Converts every listed record for which inside holds, with the same skips as ConvertOf, but
// walking each group only to the end recorded in the list.
template <typename Test>
void ConvertListed(Actor* actors, const ConvertibleGroups& groups, Test inside) {
  for (int k = 0; k < groups.count; ++k) {
    const ConvertibleGroup& c = groups.list[k];
    Actor& a = actors[c.actor];
    for (int r = 0; r < c.end; ++r) {
      Bullet& b = a.groupBullets[c.group][r];
      if (!(b.age > 0.0f) || IsNowhere(b)) continue;
      if (inside(b.position)) Convert(actors, b, a.groupType[c.group]);
    }
  }
}

// Lists the groups once and tests every listed record with one region; Petals uses it.
template <typename Test>
void ConvertAll(Actor* actors, KeptGroups spared, Test inside) {
  ConvertListed(actors, ListConvertibleGroups(actors, spared), inside);
}

// One frame of bomb damage to Actor j: the score grows by 20, then life drops by shotDamage[2].
// The drop is a thirtieth of that when sectionFrame is negative or on Actor 1 in the Phantasm boss
// section, and a tenth while the spell banner runs. Example: with shotDamage[2] at 3 and a spell
// banner up, life falls by 0.3. At 0 or below, life is pinned to 0 and a defeat flash is spawned
// at the Actor's position plus a random unit offset. Only kinds above 2 also play the vanish sound
// and go through EnemyDefeat.
void BombDamage(Actor* actors, GameState& state, const SoundSet& sounds, int j) {
  Actor& a = actors[j];
  AddScore(state, 20);
  const float d = state.shotDamage[2];
  if (state.sectionFrame < 0 || (state.stageIndex == kPhantasmStage && state.section == kSectionBoss && j == 1)) {
    a.life -= d / 30.0f;
  } else if (state.spellBannerTimer != 0) {
    a.life -= d / 10.0f;
  } else {
    a.life -= d;
  }
  if (!(a.life <= 0.0f)) return;
  a.life = 0.0f;
  const Vector3 u = RandomDirection(1.0f);
  BulletSpawn s{};
  s.group = kDefeatFlashGroup;
  s.offset = a.position + u;
  s.positionMode = kPositionAbsolute;
  s.distance = 1.0f;
  s.vector = a.position;
  s.velocityMode = kVelocityFromVector;
  s.speed = 0.01f;
  s.lifetime = -4.0f;
  s.size = 1.0f;
  SpawnBullet(actors, 0, s);
  if (a.kind > 2) {
    StartSound(sounds.entries[kSoundEnemyVanish], 1, 1);
    EnemyDefeat(actors, state, j);
  }
}

// Damages Actor j when the index's test holds, its model is shown and it
// lives, tested in that order.
void DamageIf(Actor* actors, GameState& state, const SoundSet& sounds, int j, bool test) {
  // The region test has already been computed by the caller for every slot, dead or hidden, before
  // these checks.
  if (!test || !ActorModelShown(actors[j]) || !(actors[j].life > 0.0f)) return;
  BombDamage(actors, state, sounds, j);
}

// The nearest live Actor 1-199 within 300 units of the player (the lower
// slot on a tie), or -1.
int NearestEnemy(const Actor* actors) {
  int best = -1;
  float bestD = 0.0f;
  for (int i = 1; i < kActorCount; ++i) {
    if (!(actors[i].life > 0.0f)) continue;
    const float d = LengthSquared3(actors[i].position - actors[0].position);
    if (!(d < kNearRange2)) continue;
    if (best == -1 || d < bestD) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

// Builds a spawn placed relative to the spawning Actor at size 1, with every other field zero from
// value initialisation; callers set params, vector or additive afterwards.
BulletSpawn PlayerBullet(int group, Vector3 offset, float distance, int velocityMode, float speed, float lifetime,
                         BulletMotion motion) {
  BulletSpawn s{};
  s.group = group;
  s.offset = offset;
  s.positionMode = kPositionOffset;
  s.distance = distance;
  s.velocityMode = velocityMode;
  s.speed = speed;
  s.lifetime = lifetime;
  s.motion = motion;
  s.size = 1.0f;
  return s;
}

// Index 0's bomb. Every bomb-group record of age 0 or more converts enemy bullets within 20 units
// (400 is 20 squared), using a group list made once before any orb converts. Then on each t that
// is a multiple of 5 below 90 (t = 5 to 85, so 17 launches), one orb is fired in a random
// direction within π/3 of forward, with lifetime t − 120. Its target goes in params[4] as a float:
// the camera's lock candidate, else the nearest enemy, else -1.
void Orbs(const CameraRecord& camera, Actor* actors, float t, KeptGroups spared) {
  const Actor& player = actors[0];
  const Actor& owner = actors[0];
  const ConvertibleGroups& groups = ListConvertibleGroups(actors, spared);
  for (int r = 0; r < owner.groupCapacity[kBombGroup]; ++r) {
    const Bullet& orb = owner.groupBullets[kBombGroup][r];
    if (orb.age < 0.0f) continue;
    const Vector3 centre = orb.position;
    ConvertListed(actors, groups, [&](Vector3 q) { return LengthSquared3(q - centre) < 400.0f; });
  }
  const int whole = static_cast<int>(t);
  if (whole % 5 != 0 || !(t < 90.0f)) return;
  const int target = camera.lockCandidate != -1 ? camera.lockCandidate : NearestEnemy(actors);
  const Vector3 D = RandomDirectionOnCone(player.forward * 10.0f, kPi / 3.0f);
  BulletSpawn s = PlayerBullet(kBombGroup, D, 0.0f, kVelocityRadial, 6.0f, t - 120.0f, &MotionTurnTowardTag);
  s.params[0] = kPi / 64.0f;
  s.params[1] = 100.0f;
  s.params[4] = static_cast<float>(target);
  SpawnBullet(actors, 0, s);
}

// Moves the model of bomb record `record` if the group has that many; records 0 to 3 are the four
// barriers that BombStart shows for index 1.
void PlaceBarrier(Actor* actors, int record, Vector3 at) {
  Actor& p = actors[0];
  if (record < p.groupCapacity[kBombGroup]) PlaceModel(p.groupBullets[kBombGroup][record].handle, at);
}

// Index 1's bomb, in two phases around bombOrigin. Up to t = 30 the four barriers sit 30 units out
// on ±x and ±z, all shifted by one shared jitter, and the region is fixed in stage coordinates: x
// above 100 or z above 120. From t = 31 to 100, each barrier moves out 6 units per frame on x and
// 8 on z with its own jitter, and sweeps a 60-unit slab just beyond it. After t = 100 nothing
// happens.
void Barriers(GameState& state, const SoundSet& sounds, Actor* actors, float t, KeptGroups spared) {
  const Vector3 O = state.bombOrigin;
  if (t <= 30.0f) {
    const Vector3 J = RandomDirection(10.0f);
    RandomDirection(10.0f);  // drawn and not used
    PlaceBarrier(actors, 0, O + Vector3{-30, 0, 0} + J);
    PlaceBarrier(actors, 1, O + Vector3{30, 0, 0} + J);
    PlaceBarrier(actors, 2, O + Vector3{0, 0, 30} + J);
    PlaceBarrier(actors, 3, O + Vector3{0, 0, -30} + J);
    auto outside = [](Vector3 q) { return q.x > 100.0f || q.z > 120.0f; };
    // Each Actor is converted and then damaged before the next one; a defeat draws random numbers
    // in between, so this order fixes the draws.
    for (int j = 1; j < kActorCount; ++j) {
      ConvertOf(actors, spared, j, outside);
      DamageIf(actors, state, sounds, j, outside(actors[j].position));
    }
    return;
  }
  if (t > 100.0f) return;
  // Example: at t = 40, a = 60 and b = 80, so the slabs are x in (O.x+60, O.x+120) and (O.x−120,
  // O.x−60), and z in (O.z+80, O.z+140) and (O.z−140, O.z−80).
  const float a = 6.0f * (t - 30.0f);
  const float b = 8.0f * (t - 30.0f);
  // The order of these four calls fixes which random draw each barrier gets; reordering them
  // changes where each barrier lands.
  PlaceBarrier(actors, 1, O + Vector3{30 + a, 0, 0} + RandomDirection(10.0f));
  PlaceBarrier(actors, 0, O + Vector3{-30 - a, 0, 0} + RandomDirection(10.0f));
  PlaceBarrier(actors, 2, O + Vector3{0, 0, 30 + b} + RandomDirection(10.0f));
  PlaceBarrier(actors, 3, O + Vector3{0, 0, -30 - b} + RandomDirection(10.0f));
  auto sweep = [&](Vector3 q) {
    return (O.x + a < q.x && q.x < O.x + a + 60.0f) || (O.x - a - 60.0f < q.x && q.x < O.x - a) ||
           (O.z + b < q.z && q.z < O.z + b + 60.0f) || (O.z - b - 60.0f < q.z && q.z < O.z - b);
  };
  for (int j = 1; j < kActorCount; ++j) {
    ConvertOf(actors, spared, j, sweep);
    DamageIf(actors, state, sounds, j, sweep(actors[j].position));
  }
}

// Index 2's bomb: until t = 90, a shell 60 units thick whose middle radius is 4t around
// bombOrigin. It grows 4 units per frame, the base speed that BombStart gives the stars. Example:
// at t = 20 it holds distances between 50 and 110; at t = 90, between 330 and 390.
void StarShell(GameState& state, const SoundSet& sounds, Actor* actors, float t, KeptGroups spared) {
  if (t > 90.0f) return;
  const Vector3 O = state.bombOrigin;
  auto band = [&](Vector3 q) {
    const float d = Length3(q - O);
    return 4.0f * t - 30.0f < d && d < 4.0f * t + 30.0f;
  };
  for (int j = 1; j < kActorCount; ++j) {
    ConvertOf(actors, spared, j, band);
    DamageIf(actors, state, sounds, j, band(actors[j].position));
  }
}

// Index 3's bomb: until t = 120, each frame spawns one bomb-group bullet at the player's forward,
// with vector set to the reversed aim and a via point (params 0 to 2) one aim length behind the
// player. The region comes from bomb record 0 only: everything within 100 units of the 300-unit
// segment running from its position along its forward.
void Beam(GameState& state, const SoundSet& sounds, Actor* actors, float t, KeptGroups spared) {
  if (t > 120.0f) return;
  Actor& player = actors[0];
  BulletSpawn s = PlayerBullet(kBombGroup, player.forward, 0.0f, kVelocityViaPoint, 0.0f, -1.0f, &MotionConstant);
  s.vector = -state.aimDirection;
  const Vector3 tail = player.position + player.forward - state.aimDirection;
  s.params[0] = tail.x;
  s.params[1] = tail.y;
  s.params[2] = tail.z;
  s.params[5] = -1.0f;
  SpawnBullet(actors, 0, s);
  // Record 0 is read only when the group has records.
  if (player.groupCapacity[kBombGroup] <= 0) return;
  const Bullet& head = player.groupBullets[kBombGroup][0];
  const Vector3 a = head.position;
  const Vector3 b = head.position + head.forward * 300.0f;
  auto near = [&](Vector3 q) { return SegmentPointDistance(a, b, q) < 100.0f; };
  for (int j = 1; j < kActorCount; ++j) {
    ConvertOf(actors, spared, j, near);
    DamageIf(actors, state, sounds, j, near(actors[j].position));
  }
}

// Whether a live record (age above 0) of the player's group g lies within 20
// units of q.
bool NearRecordOf(const Actor& player, int g, Vector3 q) {
  const int end = GroupLiveEnd(player, g);
  for (int r = 0; r < end; ++r) {
    const Bullet& o = player.groupBullets[g][r];
    if (o.age > 0.0f && LengthSquared3(q - o.position) < 400.0f) return true;
  }
  return false;
}

// Index 4's bomb. Enemy bullets are converted within 20 units of any live record of the bomb group
// (the two homers from BombStart) or of the burst groups 20 and 21. On even t below 110, each of
// the first two bomb records drops a petal into group 18 or 19 with lifetime t − 160. A live petal
// bursts at age exactly 60, or when a live enemy comes within 20 units: its record is freed and an
// additive burst goes into group 20 or 21 at its place.
void Petals(Actor* actors, float t, KeptGroups spared) {
  Actor& player = actors[0];
  ConvertAll(actors, spared, [&](Vector3 q) {
    return NearRecordOf(player, kBombGroup, q) || NearRecordOf(player, 20, q) || NearRecordOf(player, 21, q);
  });
  const int whole = static_cast<int>(t);
  if (whole % 2 == 0 && t < 110.0f && player.groupCapacity[kBombGroup] >= 1) {
    for (int k = 0; k < 2; ++k) {
      if (k >= player.groupCapacity[kBombGroup]) break;
      const Vector3 from = player.groupBullets[kBombGroup][k].position - player.position;
      SpawnBullet(actors, 0, PlayerBullet(18 + k, from, 10.0f, kVelocityRadial, 0.001f, t - 160.0f, &MotionConstant));
    }
  }
  // Bursts go into groups 20 and 21, so this loop never visits what it spawns; group 19 is skipped
  // where it has fewer records than group 18.
  for (int r = 0; r < player.groupCapacity[18]; ++r) {
    for (int k = 0; k < 2; ++k) {
      const int g = 18 + k;
      if (r >= player.groupCapacity[g]) continue;
      Bullet& petal = player.groupBullets[g][r];
      if (!(petal.age > 0.0f)) continue;
      bool burst = petal.age == 60.0f;
      for (int i = 1; !burst && i < kActorCount; ++i) {
        burst = actors[i].life > 0.0f && LengthSquared3(actors[i].position - petal.position) < 400.0f;
      }
      if (!burst) continue;
      const Vector3 at = petal.position - player.position;
      FreeBullet(petal, player.groupType[g]);
      BulletSpawn s = PlayerBullet(20 + k, at, 10.0f, kVelocityRadial, 0.001f, -15.0f, &MotionConstant);
      s.additive = 1;
      SpawnBullet(actors, 0, s);
    }
  }
}

// Index 5's bomb. Every bomb record, live or not, gets up along y and a forward of (cos πt/8, 0,
// sin πt/12), and its model is turned by it. Only records of age 0 or more then convert bullets
// inside an ellipsoid around them, 100 units in x and z and 200 in y. Example: a bullet 190 above
// a spinner counts, since 190²/4 = 9025 < 10000.
void Spinners(Actor* actors, float t, KeptGroups spared) {
  Actor& player = actors[0];
  const ConvertibleGroups& groups = ListConvertibleGroups(actors, spared);
  for (int r = 0; r < player.groupCapacity[kBombGroup]; ++r) {
    Bullet& o = player.groupBullets[kBombGroup][r];
    o.up = Vector3{0.0f, 1.0f, 0.0f};
    o.forward = Vector3{std::cos(kPi * t / 8.0f), 0.0f, std::sin(kPi * t / 12.0f)};
    OrientModelByAxes(o.handle, -o.forward, o.up, 0.0f);
    if (o.age < 0.0f) continue;
    const Vector3 c = o.position;
    ConvertListed(actors, groups, [&](Vector3 q) {
      const Vector3 d = q - c;
      return d.x * d.x + d.y * d.y / 4.0f + d.z * d.z < 10000.0f;
    });
  }
}

}  // namespace

// Hides the first 4 bomb models for index 1, the first 5 for index 5, and none for the others. On
// stage 6 with Actor 1 in role 13 or 14, or on the extra stage with role 9 or more but not 17, it
// sets the size of effect sprite 5 or 1 to -1 and shows Actor 1's model.
void BombEnd(EffectSprite* sprites, GameState& state, Actor* actors) {
  Actor& player = actors[0];
  state.bombBannerTimer = 0;
  player.timer = 0.0f;
  player.role = kPlayerStateNormal;
  const int hidden = state.playerIndex == 1 ? 4 : state.playerIndex == 5 ? 5 : 0;
  for (int r = 0; r < hidden && r < player.groupCapacity[kBombGroup]; ++r) {
    ShowModel(player.groupBullets[kBombGroup][r].handle, 0);
  }
  const int slot = actors[1].role;
  if (state.stageIndex == kStage6 && (slot == 13 || slot == 14)) {
    sprites[5].size = -1;
    ShowActorModel(actors[1], 1);
  }
  if (state.stageIndex == kExtraStage && slot >= 9 && slot != 17) {
    sprites[1].size = -1;
    ShowActorModel(actors[1], 1);
  }
}

void BombTick(const CameraRecord& camera, EffectSprite* sprites, GameState& state, const SoundSet& sounds,
              Actor* actors, KeptGroups spared) {
  Actor& player = actors[0];
  if (player.role != kPlayerStateBomb || state.freeze != 0 || state.frameStop != 0) return;
  // The timer rises before it is read, so behaviours see t from 1, and the frame that reaches 160
  // only ends the bomb; the timer holds whole values from 0, so the == test is met exactly.
  player.timer += 1.0f;
  const float t = player.timer;
  if (t == static_cast<float>(kBombLength)) {
    BombEnd(sprites, state, actors);
    return;
  }
  // Indexes outside 0 to 5 do nothing each frame but still end at 160.
  switch (state.playerIndex) {
    case 0:
      Orbs(camera, actors, t, spared);
      break;
    case 1:
      Barriers(state, sounds, actors, t, spared);
      break;
    case 2:
      StarShell(state, sounds, actors, t, spared);
      break;
    case 3:
      Beam(state, sounds, actors, t, spared);
      break;
    case 4:
      Petals(actors, t, spared);
      break;
    case 5:
      Spinners(actors, t, spared);
      break;
    default:
      break;
  }
}

void BombStart(const ConfigRecord& config, GameState& state, const SoundSet& sounds, Actor* actors) {
  Actor& player = actors[0];
  // A running banner blocks a new bomb; the banner is set to 40 below.
  if (state.bombBannerTimer != 0) return;
  if (!(state.bombs >= 1 || state.cheatFlag == 1)) return;
  if (BombPressed(config, state.padWord, state.extraWord) == 0) return;
  // A running bomb (PlayerState 2) also fails this test.
  if (!(player.role == kPlayerStateNormal || (player.role == kPlayerStateMiss && player.timer >= 44.0f))) return;

  state.spellBonusValid = 0;
  StartSound(sounds.entries[kSoundBomb], 1, 1);
  state.bombBannerTimer = 40;
  player.role = kPlayerStateBomb;
  // With cheatFlag at 1, the stock is left as it is.
  if (state.cheatFlag != 1) state.bombs -= 1;
  // Barriers and StarShell measure their regions from this point for the whole bomb.
  state.bombOrigin = player.position;
  player.timer = 0.0f;

  // side = up × forward, used to spread the index 2 sphere and the index 4 homers.
  const Vector3 side = Cross3(player.up, player.forward);
  switch (state.playerIndex) {
    case 1:
      // Index 1 shows the four barrier models that Barriers places and BombEnd hides; indexes 0
      // and 3 spawn nothing here.
      for (int r = 0; r < 4 && r < player.groupCapacity[kBombGroup]; ++r) {
        ShowModel(player.groupBullets[kBombGroup][r].handle, 1);
      }
      break;
    case 2: {
      MeridianLayout layout{8, 8, 0.0f, 0.0f};
      SphereVolley v{};
      v.group = kBombGroup;
      v.distance = 10.0f;
      v.axes = AxisRows{{player.forward, side, Vector3{0.0f, 0.0f, 0.0f}}};
      v.velocityMode = kVelocityRadial;
      v.baseSpeed = 4.0f;
      v.lifetime = 10.0f;
      SpawnMeridianSphere(actors, 0, layout, v);
      break;
    }
    case 4:
      SpawnBullet(
          actors, 0,
          PlayerBullet(kBombGroup, side * 10.0f, 10.0f, kVelocityRadial, 8.0f, -120.0f, &MotionHomeNearestEnemy));
      SpawnBullet(
          actors, 0,
          PlayerBullet(kBombGroup, side * -10.0f, 10.0f, kVelocityRadial, 8.0f, -120.0f, &MotionHomeNearestEnemy));
      break;
    case 5:
      // k = 0, 2, 4, 6 and 8 gives five spinners at 0, 2π/5, 4π/5, 6π/5 and 8π/5 about the
      // player's up.
      for (int k = 0; k <= 8; k += 2) {
        const Vector3 at = Rotated(player.forward, player.up, static_cast<float>(k) * kPi / 5.0f);
        SpawnBullet(actors, 0, PlayerBullet(kBombGroup, at, 10.0f, kVelocityRadial, 6.0f, -160.0f, &MotionSpiral));
      }
      break;
    default:
      break;
  }
}
