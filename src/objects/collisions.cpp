/*
 * Runs one frame's contact tests between bullet records and Actor bodies and applies the results:
 * pickups and the item magnet, player hits, grazes, and enemy damage and defeat. CollisionPass
 * picks the (body, owner, group) triples, and TestGroup walks each group's live records. ShapeTest
 * chooses a sphere, spheroid, beam-segment or model test by the owner's group type. TestGroup then
 * dispatches the result to Pickup, PlayerHit, Damage or Graze, followed by RemoveAfterContact. A
 * Pass shares the targets and two flags for the whole frame, so at most one graze is scored and
 * one enemy-damage sound plays per pass. Every score change goes through AddScore, which clamps to
 * the int range.
 */
#include "objects/collisions.h"

#include <climits>
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "core/stage_work.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "objects/enemy_defeat.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"

namespace {

// SoundSet entries.
constexpr int kSoundHit = 0;
constexpr int kSoundGraze = 11;
constexpr int kSoundEnemyDamage = 12;
constexpr int kSoundPowerUp = 14;
constexpr int kSoundExtend = 15;
constexpr int kSoundEnemyVanish = 16;

// Extra reach beyond a hit that still counts as a graze: 12 for spheres and 18 for spheroids,
// beams and models.
constexpr float kGrazeMargin = 12.0f;
constexpr float kLongGrazeMargin = 18.0f;

void Play(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

// Item groups that are drawn toward the player.
bool IsMagnetGroup(int g) { return g == 5 || g == 6 || g == 11 || g == 12; }

// What one pass keeps while it runs.
struct Pass {
  SoundSet& sounds;
  StageWork& work;
  GameState& state;
  Actor* actors;
  // Set by the first graze, after which GrazeCounts refuses further grazes in this pass.
  bool grazed = false;
  // Limits the enemy-damage sound to once per pass however many hits land.
  bool damageSoundPlayed = false;
};

// The kit's sphere-against-model test on a bullet's model.
bool ModelContact(GameState& state, KitHandle model, Vector3 centre, float radius) {
  // The hit list is freed and its handle set to -1 so modelHitResult never keeps a freed list;
  // only hitCount is left for readers.
  RefreshModelCollision(model, -1);
  state.modelHitResult = SphereHitsModel(model, -1, centre, radius);
  const bool hit = state.modelHitResult.hitCount >= 1;
  FreeHitList(state.modelHitResult.hitList);
  state.modelHitResult.hitList = -1;
  return hit;
}

// The effective radius of a model beam and the scale of its model: full
// size, shrinking at the end of its life, or growing after its spawn.
float BeamRadius(Bullet& b, float r) {
  const float a = b.age;
  const float m = b.lifeLimit;
  auto scale = [&](float s) { ScaleModel(b.handle, Vector3{s, s, s}); };
  if (r > 2.0f * m) {
    scale(r / 100.0f);
    return r;
  }
  if (r >= 2.0f * (m - a)) {
    scale(2.0f * (m - a) / 100.0f);
    return m - a;
  }
  if (r < 2.0f * a) return r;
  scale(2.0f * a / 100.0f);
  return a;
}

// The shape test of one record against body i. `mayGraze` says whether a
// graze could be scored here: the model graze test runs only then.
ContactResult ShapeTest(Pass& p, int i, int j, int g, Bullet& b, bool mayGraze) {
  const Actor& body = p.actors[i];
  const Actor& owner = p.actors[j];
  const int type = owner.groupType[g];
  const float r = owner.groupRadius[g];
  const float R = body.radius;
  const Vector3 d = b.position - body.position;
  switch (type) {
    case kGroupImages:
    case kGroupImageBeams:
      // Only the player touching its own items gets the extra pickup reach.
      return SphereContact(d, r, R, i == 0 && j == 0);
    case kGroupLongImages:
      return SpheroidContact(d, b.forward, r, R);
    case kGroupModelBeams: {
      // A draw scale of exactly 1 means a fixed 400-unit beam; otherwise the length is r times the
      // scale.
      const float length = owner.groupDrawScale[g] == 1.0f ? 400.0f : r * owner.groupDrawScale[g];
      const float e = BeamRadius(b, r);
      const float D = SegmentPointDistance(b.position, b.position + b.forward * length, body.position);
      if (D < 0.8f * e + R) return ContactResult::Hit;
      if (D < 0.8f * e + R + kLongGrazeMargin) return ContactResult::Graze;
      return ContactResult::Nothing;
    }
    default:
      break;
  }
  // Before the kit's model test, a bullet moved by MotionSetZSpeedAtAge must lie within 80 of a
  // 300-long segment ahead of it, and a model must lie within its scaled sphere plus margin. Any
  // other type never touches.
  if (b.motion == &MotionSetZSpeedAtAge) {
    if (!(SegmentPointDistance(b.position, b.position + b.forward * 300.0f, body.position) < 80.0f)) {
      return ContactResult::Nothing;
    }
  } else if (type == kGroupModels) {
    const float reach = r * b.sizeFactor + R + kLongGrazeMargin;
    if (!(LengthSquared3(d) < reach * reach)) return ContactResult::Nothing;
  } else {
    return ContactResult::Nothing;
  }
  if (ModelContact(p.state, b.handle, body.position, R)) return ContactResult::Hit;
  // mayGraze is only true for body 0, so the graze test uses the player's own position and radius.
  if (mayGraze && ModelContact(p.state, b.handle, p.actors[0].position, p.actors[0].radius + kLongGrazeMargin)) {
    return ContactResult::Graze;
  }
  return ContactResult::Nothing;
}

// Whether a graze of this record would be scored.
bool GrazeCounts(const Pass& p, int i, int j, int type, const Bullet& b) {
  // Grazes count only on every third section frame, only for the player's body, and only once per
  // pass. Sphere and spheroid types also need an owner other than the player, so the player's own
  // items never graze.
  if (p.state.sectionFrame % 3 != 0 || i != 0 || p.grazed) return false;
  const bool modelTest =
      type == kGroupModelBeams || (type != kGroupImages && type != kGroupLongImages && type != kGroupImageBeams &&
                                   (b.motion == &MotionSetZSpeedAtAge || type == kGroupModels));
  return modelTest || j != 0;
}

void Graze(Pass& p, Vector3 d) {
  GameState& s = p.state;
  s.graze += 1;
  p.grazed = true;
  // A graze scores 500 and places a spark 5 units from the player toward the bullet.
  AddScore(s, 500);
  Play(p.sounds, kSoundGraze);
  BulletSpawn spark{};
  spark.group = kGrazeSparkGroup;
  spark.offset = Normalize3(d) * 5.0f;
  spark.positionMode = kPositionOffset;
  spark.velocityMode = kVelocityRadial;
  spark.speed = 5.0f;
  spark.jitter = 1.0f;
  spark.lifetime = -5.0f;
  spark.size = 1.0f;
  SpawnBullet(p.actors, 0, spark);
}

// A spark or flash that sets off from the body's centre outward.
void BodySpark(Actor* actors, const Actor& body, int group, Vector3 at, float speed, float lifetime) {
  BulletSpawn s{};
  s.group = group;
  s.offset = at;
  s.positionMode = kPositionAbsolute;
  s.distance = 1.0f;
  s.vector = body.position;
  s.velocityMode = kVelocityFromVector;
  s.speed = speed;
  s.lifetime = lifetime;
  s.size = 1.0f;
  SpawnBullet(actors, 0, s);
}

// Answers true only for groups 20 and 36 on the Phantasm stage, for ConvertAllEnemyBullets to use.
bool KeepInFullPowerConversion(const GameState& state, const Actor*, int g) {
  return state.stageIndex == kPhantasmStage && (g == 20 || g == 36);
}

void PowerItem(Pass& p, const Bullet& item) {
  GameState& s = p.state;
  if (s.power < 128) {
    // Steps of one, stopping at 128: params[5] of 0 gives one step, 1 gives eight.
    const float raises = 7.0f * item.params[5] + 1.0f;
    int done = 0;
    while (static_cast<float>(done) < raises && s.power < 128) {
      s.power += 1;
      ++done;
      const int n = s.power;
      if (n == 8 || n == 16 || n == 32 || n == 48 || n == 64 || n == 80 || n == 96 || n == 128) {
        Play(p.sounds, kSoundPowerUp);
      }
    }
    AddScore(s, 10);
    if (s.power == 128) {
      // Reaching exactly 128 starts the full-power timer and converts the enemy bullets once.
      s.fullPowerTimer = 50;
      ConvertAllEnemyBullets(p.actors, &KeepInFullPowerConversion, s);
    }
    return;
  }
  // At full power the item instead raises hitCounter by 1, or by 7 when params[5] is set, and
  // scores by FullPowerItemScore.
  s.hitCounter += 1;
  if (item.params[5] != 0.0f) s.hitCounter += 6;
  AddScore(s, FullPowerItemScore(s.hitCounter));
}

void Pickup(Pass& p, int g, Bullet& item) {
  GameState& s = p.state;
  Play(p.sounds, kSoundGraze);
  switch (g) {
    case kScoreItemGroup: {
      // Added exactly: the float value is not allowed to round the score.
      const double sum = static_cast<double>(s.score) + static_cast<double>(item.params[1]);
      // Adding the difference lets AddScore still clamp the result.
      AddScore(s, static_cast<long long>(std::trunc(sum)) - s.score);
      break;
    }
    case kPointItemGroup:
      s.pointItems += 1;
      AddScore(s, PointItemScore(s.stageIndex, s.difficulty, item.position.z));
      break;
    case kPowerItemGroup:
      PowerItem(p, item);
      break;
    case kBombItemGroup:
      s.bombs += 1;
      Play(p.sounds, kSoundGraze);
      break;
    case kLifeItemGroup:
      p.actors[0].life += 1.0f;
      Play(p.sounds, kSoundExtend);
      break;
    default:
      // Unknown groups return here, before the removal and magnet steps that follow in TestGroup.
      return;
  }
  // Collecting a magnet item sets every live magnet-group item with the same params[4] batch
  // homing, once.
  if (!IsMagnetGroup(g)) return;
  const float batch = item.params[4];
  Actor& player = p.actors[0];
  for (int group : {5, 6, 11, 12}) {
    ForEachLiveBullet(player, group, [batch](Bullet& other, int) {
      if (other.motion != &MotionHomeToTag && other.params[4] == batch) other.motion = &MotionHomeToTag;
    });
  }
}

// Removal after a pickup, a player hit or a damage step.
void RemoveAfterContact(Pass& p, int j, int g, Bullet& b) {
  const Actor& owner = p.actors[j];
  const int type = owner.groupType[g];
  // Model beams, the player's graze sparks, piercing groups and, unless playerIndex is 0 or 2,
  // group 2 stay after contact.
  if (type == kGroupModelBeams) return;
  if (j == 0) {
    if (g == kGrazeSparkGroup) return;
    if (g == 2 && p.state.playerIndex != 0 && p.state.playerIndex != 2) return;
  }
  if (owner.groupPierce[g] != 0) return;
  if (j != 0 && b.lifeLimit != 1.0f) {
    // Another Actor's bullet with a lifeLimit other than 1 is moved to 5 below its new limit
    // instead of being freed.
    b.age = 10000.0f;
    b.lifeLimit = 10005.0f;
    return;
  }
  FreeBullet(b, type);
}

void PlayerHit(Pass& p, int g) {
  GameState& s = p.state;
  // On the Phantasm stage a group 39 contact only sets records[5].x and is no hit at all.
  if (s.stageIndex == kPhantasmStage && g == 39) {
    if (p.work.records.size() > 5) p.work.records[5].x = 1.0f;
    return;
  }
  if (s.cheatFlag == 0) {
    Actor& player = p.actors[0];
    s.spellBonusValid = 0;
    // The timer starts at 50 only if it is not already running while role is 0; role 1 then also
    // stops the rest of the pass's bullet tests against the player.
    if (player.timer <= 0.0f && player.role == 0) player.timer = 50.0f;
    player.role = 1;
  }
  Play(p.sounds, kSoundHit);
}

// Damage to body i by the player's record of group g. Returns true when the
// body was defeated.
bool Damage(Pass& p, int i, int g, const Bullet& shot) {
  GameState& s = p.state;
  // While attack checks are held, no damage is dealt unless allowDuringSuspend is 1.
  if (s.attackCheckHold != 0 && s.allowDuringSuspend != 1) return false;
  Actor& body = p.actors[i];
  if (!p.damageSoundPlayed) {
    Play(p.sounds, kSoundEnemyDamage);
    p.damageSoundPlayed = true;
  }
  AddScore(s, 20);
  BodySpark(p.actors, body, kHitSparkGroups[0], body.position + Vector3{0.0f, 0.0f, 0.01f}, 0.01f, -10.0f);
  Vector3 u = RandomDirection(1.0f);
  BodySpark(p.actors, body, kHitSparkGroups[1], body.position + u, 5.0f, -8.0f);
  u = RandomDirection(1.0f);
  BodySpark(p.actors, body, kHitSparkGroups[2], body.position + u, 5.0f, -8.0f);

  // Shots younger than 20 ticks hit harder, e.g. age 10 gives 1.1 and age 0 gives 1.2.
  const float factor = shot.age >= 20.0f ? 1.0f : 1.0f + 0.2f * (20.0f - shot.age) / 20.0f;
  float damage = s.shotDamage[g] * factor;
  const bool phantasmCard = s.stageIndex == kPhantasmStage && s.bombBannerTimer != 0 && s.section == kSectionBoss &&
                            i == 1 && s.spellBannerTimer > 0;
  // Damage is cut to a thirtieth before the section starts or during the Phantasm boss card, and
  // to a tenth during any other spell banner.
  if (s.sectionFrame < 0 || phantasmCard) {
    damage /= 30.0f;
  } else if (s.spellBannerTimer != 0) {
    damage /= 10.0f;
  }
  body.life -= damage;
  // A NaN life is not treated as a defeat.
  if (!(body.life <= 0.0f)) return false;

  body.life = 0.0f;
  u = RandomDirection(1.0f);
  BodySpark(p.actors, body, kDefeatFlashGroup, body.position + u, 0.01f, body.kind >= 3 ? -3.0f : -6.0f);
  if (body.kind >= 3) {
    Play(p.sounds, kSoundEnemyVanish);
    EnemyDefeat(p.actors, s, i);
  }
  return true;
}

// The records of group g of Actor j against body i. Returns false when the
// body is done (defeated).
bool TestGroup(Pass& p, int i, int j, int g) {
  Actor* actors = p.actors;
  Actor& owner = actors[j];
  Actor& body = actors[i];
  const int type = owner.groupType[g];
  const bool magnet = j == 0 && IsMagnetGroup(g);
  for (int r = 0; r < GroupLiveEnd(owner, g); ++r) {
    Bullet& b = owner.groupBullets[g][r];
    // A directionless bullet never touches anything (play_records.h).
    if (b.directionless || !(b.age >= 1.0f || b.lifeLimit == 1.0f || b.lifeLimit == 0.0f)) continue;
    const bool mayGraze = GrazeCounts(p, i, j, type, b);
    ContactResult result = ShapeTest(p, i, j, g, b, mayGraze);
    // With playerIndex 2, image records of the player's group 2 never register a hit.
    if (result == ContactResult::Hit && j == 0 && g == 2 && p.state.playerIndex == 2 &&
        (type == kGroupImages || type == kGroupImageBeams)) {
      result = ContactResult::Nothing;
    }
    if (result == ContactResult::Graze && !mayGraze) result = ContactResult::Nothing;

    if (result == ContactResult::Hit) {
      if (i == 0 && j == 0) {
        Pickup(p, g, b);
        RemoveAfterContact(p, j, g, b);
      } else if (i == 0) {
        PlayerHit(p, g);
        RemoveAfterContact(p, j, g, b);
        return true;  // the rest of this group is skipped
      } else {
        // A defeat ends this body's tests, and CollisionPass skips its remaining groups.
        if (Damage(p, i, g, b)) return false;
        RemoveAfterContact(p, j, g, b);
      }
    } else if (result == ContactResult::Graze) {
      Graze(p, b.position - body.position);
    } else if (magnet && (type == kGroupImages || type == kGroupImageBeams)) {
      const Actor& player = actors[0];
      // While role is 1 with timer above 34 and no bomb banner, nothing is pulled. Otherwise an
      // item within both radii plus 45 units, or any item during a bomb banner, starts homing.
      const bool missing = player.role == 1 && player.timer > 34.0f && p.state.bombBannerTimer == 0;
      const float reach = owner.groupRadius[g] + body.radius + 5.0f + 40.0f;
      if (!missing && (Length3(b.position - body.position) < reach || p.state.bombBannerTimer != 0)) {
        b.motion = &MotionHomeToTag;
      }
    }
  }
  return true;
}

// Whether body i takes part: alive and shown, by the same answer the
// lock-on, the shots, the bombs and the push-away ask for.
bool BodyTakesPart(const Actor& body) {
  // The negated test also rejects a NaN life.
  if (!(body.life > 0.0f)) return false;
  return ActorModelShown(body);
}

}  // namespace

// E.g. radii 4 and 3 give T = 7: a centre distance of 6 hits, 10 grazes (below 19) and 20 misses.
ContactResult SphereContact(Vector3 d, float bulletRadius, float bodyRadius, bool pickup) {
  const float T = bulletRadius + bodyRadius + (pickup ? 5.0f : 0.0f);
  const float length = Length3(d);
  if (length < T) return ContactResult::Hit;
  if (length < T + kGrazeMargin) return ContactResult::Graze;
  return ContactResult::Nothing;
}

ContactResult SpheroidContact(Vector3 d, Vector3 f, float r, float R) {
  // Foci at ±r√3 along f with a focal sum below 4r give a spheroid 2r long and r wide, widened by
  // the body radius.
  const float k = r * std::sqrt(3.0f);
  const float s = Length3(d + f * k) + Length3(d - f * k);
  if (s < 4.0f * r + R) return ContactResult::Hit;
  if (s < 4.0f * r + R + kLongGrazeMargin) return ContactResult::Graze;
  return ContactResult::Nothing;
}

int FullPowerItemScore(int c) {
  // E.g. c 5 scores 50, 15 scores 500 and 25 scores 5000; from 33 on, a flat 51200.
  if (c <= 10) return 10 * c;
  if (c <= 20) return 100 * (c - 10);
  if (c <= 32) return 1000 * (c - 20);
  return 51200;
}

int PointItemScore(int stageIndex, int difficulty, float z) {
  int C = 0;
  float K = 0.0f;
  // A difficulty outside 0-3 on a normal stage leaves base and factor at 0.
  if (stageIndex == kExtraStage || stageIndex == kPhantasmStage) {
    C = 35600;
    K = 400.0f;
  } else if (difficulty == 0 || difficulty == 1) {
    C = 13900;
    K = 100.0f;
  } else if (difficulty == 2) {
    C = 21020;
    K = 180.0f;
  } else if (difficulty == 3) {
    C = 31665;
    K = 270.0f;
  }
  // E.g. difficulty 2 at z = -75 gives 21020 + 180 * 100 = 39020.
  const float extra = K * (z + 175.0f);
  // A height far outside the box (never met in play) cannot overflow.
  const int part = std::isfinite(extra) && std::fabs(extra) < 1.0e9f ? static_cast<int>(extra) : 0;
  return C + part;
}

void AddScore(GameState& state, long long amount) {
  // Summing in long long lets the clamp catch results past either end of int.
  long long sum = static_cast<long long>(state.score) + amount;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  state.score = static_cast<int>(sum);
}

void CollisionPass(SoundSet& sounds, StageWork& work, GameState& state, Actor* actors) {
  // Body 0 is tested first, so pickups and a player hit come before any enemy damage in the same
  // pass.
  if (state.frameStop != 0) return;
  Pass p{sounds, work, state, actors};
  // Body 0, the player: its pickups, then every other Actor's bullets.
  Actor& player = actors[0];
  if (BodyTakesPart(player)) {
    for (int g = 4; g < kGroupCount; ++g) {
      // Index 4's petals and bursts (18-21) are bomb objects, not items.
      if (player.groupCapacity[g] <= 0 || (g >= 18 && g <= 21)) continue;
      TestGroup(p, 0, 0, g);
    }
    for (int j = 1; j < kActorCount; ++j) {
      for (int g = 0; g < kGroupCount; ++g) {
        if (actors[j].groupCapacity[g] <= 0) continue;
        // Once the player is hit (role nonzero), its remaining bullet tests this pass are skipped.
        if (player.role != 0) break;
        // On stage 6, Actor 1's group 11 never hits the player.
        if (state.stageIndex == kStage6 && j == 1 && g == 11) continue;
        TestGroup(p, 0, j, g);
      }
      if (player.role != 0) break;
    }
  }
  // Every other body against the player's shots, bombs and graze sparks.
  for (int i = 1; i < kActorCount; ++i) {
    if (!BodyTakesPart(actors[i])) continue;
    for (int g = 0; g < 4; ++g) {
      if (player.groupCapacity[g] <= 0) continue;
      // A defeated body skips the player's remaining shot groups.
      if (!TestGroup(p, i, 0, g)) break;
    }
  }
}
