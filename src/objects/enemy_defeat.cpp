/*
 * Handles items and bullet cancels at the end of a fight. Every item is a bullet that SpawnBullet
 * creates as Actor 0, placed in one of the player's item groups, with its value, batch or power
 * size held in its params. EnemyDefeat gives a defeated enemy either the fixed drop of its
 * dropKind or the next kDropTable entry. Table drops are gated by GameState.dropCounter, which
 * EnemyDefeat advances on every call, and it then runs the side effects of behaviours 5 and 17.
 * BulletCancel frees Actor 1's bullets into score items and a bonus. It then throws items from the
 * boss according to section, stage and the boss and midboss sequence tables.
 */
#include "objects/enemy_defeat.h"

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_spawn.h"
#include "objects/bullets.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

// Read at GameState.dropIndex, which moves on by one per table drop, so the cycle repeats every 32
// such drops: 15 point items, 16 small power items and one big power item, the big one last.
const int kDropTable[kDropTableSize] = {1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1,
                                        0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 2};

void SpawnScoreItem(Actor* actors, Vector3 position, float value, bool tagMarker) {
  BulletSpawn s{};
  s.group = kScoreItemGroup;
  s.offset = position;
  s.positionMode = kPositionAbsolute;
  s.velocityMode = kVelocityViaPoint2;
  s.speed = 8.0f;
  s.lifetime = 300.0f;  // no age limit
  s.params[1] = value;
  if (tagMarker) s.angles[2] = kTagIsShooterMarker;
  s.motion = &MotionHomeToTag;
  s.size = 1.0f;
  SpawnBullet(actors, 0, s);
}

void ConvertAllEnemyBullets(Actor* actors, bool (*keep)(const GameState&, const Actor*, int), const GameState& state) {
  // Starts at 1 because Actor 0 holds the items, so the new score items are never walked and
  // converted again.
  for (int j = 1; j < kActorCount; ++j) {
    Actor& a = actors[j];
    for (int g = 0; g < kGroupCount; ++g) {
      const int capacity = a.groupCapacity[g];
      if (capacity <= 0) continue;
      // keep receives the whole Actor array and the group number, not Actor j, so a group it
      // spares is spared on every enemy Actor alike.
      if (keep && keep(state, actors, g)) continue;
      ForEachLiveBullet(a, g, [&](Bullet& b, int) {
        if (!IsNowhere(b)) SpawnScoreItem(actors, b.position, 100.0f, true);
        FreeBullet(b, a.groupType[g]);
      });
    }
  }
}

namespace {

// One dropped item of a defeat: it sets off from the enemy along +z.
void DropItem(Actor* actors, const Actor& enemy, int group, float powerSize, float batch, float jitter) {
  BulletSpawn s{};
  s.group = group;
  s.offset = enemy.position + Vector3{0.0f, 0.0f, 1.0f};
  s.positionMode = kPositionAbsolute;
  s.distance = 1.0f;
  s.vector = enemy.position;
  s.velocityMode = kVelocityFromVector;
  s.speed = 3.0f;
  s.jitter = jitter;
  s.lifetime = 1.0f;
  s.params[4] = batch;
  s.params[5] = powerSize;
  s.size = 1.0f;
  SpawnBullet(actors, 0, s);
}

// Item kinds of the drop table and of the fixed drops.
enum DropItemKind { kDropPoint = 0, kDropSmallPower = 1, kDropBigPower = 2 };

// Any kind other than kDropPoint spawns a power item, and only kDropBigPower makes it big, so a
// kind outside 0..2 gives small power items; a count of 0 or less spawns nothing.
void DropOfKind(Actor* actors, const Actor& enemy, int kind, int count, float batch, float jitter) {
  for (int n = 0; n < count; ++n) {
    if (kind == kDropPoint) {
      DropItem(actors, enemy, kPointItemGroup, 0.0f, batch, jitter);
    } else {
      DropItem(actors, enemy, kPowerItemGroup, kind == kDropBigPower ? 1.0f : 0.0f, batch, jitter);
    }
  }
}

// The fixed drops of drop kinds 1 to 6: (first kind, count, second kind,
// count, jitter). Returns false for any other drop kind.
bool FixedDrop(Actor* actors, const Actor& enemy, const GameState& state, float batch) {
  // Power 127 counts as full, and at full power drop kinds 4 and 6 trade power items for point
  // items. Example: kind 4 at power 127 drops one big power and three point items, below 127 two
  // big and two small, all with jitter 0.3.
  const bool full = state.power >= 127;
  switch (enemy.dropKind) {
    case 1:
      DropOfKind(actors, enemy, kDropPoint, 1, batch, 0.0f);
      return true;
    case 2:
      DropOfKind(actors, enemy, kDropSmallPower, 1, batch, 0.0f);
      return true;
    case 3:
      DropOfKind(actors, enemy, kDropBigPower, 1, batch, 0.0f);
      return true;
    case 4:
      DropOfKind(actors, enemy, kDropBigPower, full ? 1 : 2, batch, 0.3f);
      DropOfKind(actors, enemy, full ? kDropPoint : kDropSmallPower, full ? 3 : 2, batch, 0.3f);
      return true;
    case 5:
      DropOfKind(actors, enemy, kDropBigPower, 1, batch, 0.3f);
      DropOfKind(actors, enemy, kDropSmallPower, 4, batch, 0.3f);
      return true;
    case 6:
      // The extra stage always takes the power-item branch, even at full power.
      if (full && state.stageIndex != kExtraStage) {
        DropOfKind(actors, enemy, kDropBigPower, 1, batch, 0.3f);
        DropOfKind(actors, enemy, kDropPoint, 7, batch, 0.3f);
      } else {
        DropOfKind(actors, enemy, kDropBigPower, 2, batch, 0.3f);
        DropOfKind(actors, enemy, kDropSmallPower, 6, batch, 0.3f);
      }
      return true;
    default:
      return false;
  }
}

// The bullet burst of behaviour 5, fired as the boss Actor from the enemy.
void DefeatBurst(Actor* actors, const Actor& enemy, const GameState& state) {
  // The difficulty scales the sphere: difficulty 2 gives 6 latitude steps, 6 bullets per ring, 3
  // rings and a base speed of 3.5 + 0.8 = 4.3.
  const int n = state.difficulty;
  const Vector3 r = RandomDirectionInCone(enemy.forward, 0.0f, kPi / 4.0f);
  RingLayout layout{};
  layout.latitudeSteps = 2 * n + 2;
  layout.perRing = 2 * n + 2;
  layout.rings = n + 1;
  layout.poles = 1;
  layout.size = 1.0f;
  SphereVolley v{};
  v.group = 10;
  v.offset = enemy.position;
  v.distance = 10.0f;
  v.axes = AxisRows{{r, Cross3(enemy.up, r), r}};
  v.velocityMode = kVelocityViaPoint;
  v.baseSpeed = 3.5f + 0.4f * static_cast<float>(n);
  v.lifetime = 1.0f;
  SpawnBossRingSphere(actors, layout, v);
}

}  // namespace

void EnemyDefeat(Actor* actors, GameState& state, int index) {
  // An index out of range changes nothing, not even dropCounter.
  if (index < 0 || index >= kActorCount) return;
  const Actor& enemy = actors[index];
  // Items of a fixed drop share a batch of their own: the defeated slot,
  // below zero so that it never meets an enemy variant or a cancel's items.
  const float fixedBatch = -static_cast<float>(index + 1);
  if (!FixedDrop(actors, enemy, state, fixedBatch)) {
    const int b = enemy.behaviourNumber;
    // Table drops come when dropCounter is 0, one defeat in three; behaviours 26 and 27 always
    // drop, and so does 19 on the first road from section frame 900 on. Example: at counter 0 a
    // defeat drops and sets 1, and the next two defeats set 2 then 0 without dropping.
    const bool drops = state.dropCounter == 0 ||
                       (b == 19 && state.section == kSectionFirstRoad && state.sectionFrame >= 900) || b == 26 ||
                       b == 27;
    if (drops) {
      // dropIndex is 0 to 31 by construction; an out-of-range value from a
      // damaged state wraps into the table instead of reading past it.
      const int slot = ((state.dropIndex % kDropTableSize) + kDropTableSize) % kDropTableSize;
      // The batch is the enemy's variant, so collecting one such item draws the table items of
      // every enemy of that variant.
      DropOfKind(actors, enemy, kDropTable[slot], 1, static_cast<float>(enemy.variant), 0.0f);
      // dropIndex moves on only when a table item actually drops.
      state.dropIndex = (slot + 1) % kDropTableSize;
    }
  }
  if (enemy.behaviourNumber == 5) DefeatBurst(actors, enemy, state);
  if (enemy.behaviourNumber == 17) ConvertAllEnemyBullets(actors, nullptr, state);
  // Advanced on every defeat, fixed drops included, cycling 0, 1, 2.
  state.dropCounter = state.dropCounter + 1 >= 3 ? 0 : state.dropCounter + 1;
}

namespace {

// An item thrown from the boss toward the player.
void ThrowItem(Actor* actors, int group, float powerSize, float jitter, float value) {
  // toBoss runs from the player (Actor 0) to Actor 1; it is the spawn offset, and its unit vector
  // times 10 is the velocity vector.
  const Vector3 toBoss = actors[1].position - actors[0].position;
  const Vector3 n = Normalize3(toBoss);
  BulletSpawn s{};
  s.group = group;
  s.offset = toBoss;
  s.positionMode = kPositionOffset;
  s.distance = 10.0f;
  s.angles[2] = kTagIsShooterMarker;
  s.vector = n * 10.0f;
  s.velocityMode = kVelocityViaPoint;
  s.speed = 3.0f;
  s.jitter = jitter;
  s.lifetime = 1000.0f;
  s.params[1] = value;
  s.params[5] = powerSize;
  s.size = 1.0f;
  SpawnBullet(actors, 0, s);
}

int SmallItemsAfterAttack(int stageIndex) {
  // Relies on the order of the stage indexes: every index past kStage6 gets 19, and stage 4 gets
  // 7.
  if (stageIndex <= kStage3) return 4;
  if (stageIndex == kStage4) return 7;
  if (stageIndex <= kStage6) return 11;
  return 19;
}

// A position outside the table reads 0, the same as an empty entry, so pos + 1 past the end counts
// as no following attack.
int SequenceEntry(const int32_t* table, int size, int pos) { return (pos >= 0 && pos < size) ? table[pos] : 0; }

}  // namespace

int BulletCancel(Actor* actors, GameState& state, int secondsLeft, int graze) {
  // Example: graze 30 makes every score item and thrown item worth 530.
  const float value = static_cast<float>(graze) + 500.0f;
  Actor& boss = actors[1];
  int bonus = 0;
  int items = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    const int type = boss.groupType[g];
    const int end = GroupLiveEnd(boss, g);
    for (int i = 0; i < end; ++i) {
      Bullet& b = boss.groupBullets[g][i];
      if (!(b.age > 0.0f)) continue;
      // With no seconds left, the bullets are freed with neither an item nor a bonus.
      if (secondsLeft > 0) {
        // A directionless bullet counts toward the bonus as every cancelled
        // bullet does, but past its spawn point it yields no item: one that
        // nobody could see or pick up would only hold a record.
        if (!IsNowhere(b)) SpawnScoreItem(actors, b.position, value, true);
        // The k-th cancelled bullet adds 200 + (k - 1), so three bullets give 200 + 201 + 202 =
        // 603.
        bonus += 200 + items;
        ++items;
      }
      FreeBullet(b, type);
    }
  }

  // The sequence position already names the entry after the ended attack.
  const int pos = state.sequencePos;
  const int midbossHere = SequenceEntry(state.midbossSequence, kMidbossSlots, pos);
  const int midbossNext = SequenceEntry(state.midbossSequence, kMidbossSlots, pos + 1);
  const int bossNext = SequenceEntry(state.bossSequence, kBossSlots, pos + 1);
  int big = 0;
  int small = 0;
  if (secondsLeft > 0) {
    // The midboss throws after a spell (banner shown), or, outside stage 2, when no midboss entry
    // follows.
    const bool midbossDrop = state.section == kSectionMidboss &&
                             (state.spellBannerTimer > 0 || (state.stageIndex != kStage2 && midbossHere == 0));
    // The boss throws only after a spell that another boss entry follows, so its last attack
    // throws nothing here.
    const bool bossDrop = state.section == kSectionBoss && state.spellBannerTimer > 0 && bossNext != 0;
    if (midbossDrop || bossDrop) {
      big = 1;
      small = SmallItemsAfterAttack(state.stageIndex);
    }
  }
  // At full power the same count comes as point items: stage 4 after a qualifying attack throws 7
  // + 1 = 8 point items.
  if (state.power < 127) {
    for (int n = 0; n < small; ++n) ThrowItem(actors, kPowerItemGroup, 0.0f, 5.0f, value);
    for (int n = 0; n < big; ++n) ThrowItem(actors, kPowerItemGroup, 1.0f, 5.0f, value);
  } else {
    for (int n = 0; n < small + big; ++n) ThrowItem(actors, kPointItemGroup, 0.0f, 5.0f, value);
  }

  // These gifts come in the midboss section only, with seconds left. Stage indexes 1, 3 and 5 get
  // a bomb item and 4, 6 and 7 a life item when no midboss entry follows; index 2 gets a life item
  // when the entry after the next is empty.
  if (state.section == kSectionMidboss && secondsLeft > 0) {
    const int s = state.stageIndex;
    if (midbossHere == 0) {
      if (s == 1 || s == 3 || s == 5) ThrowItem(actors, kBombItemGroup, 0.0f, 0.0f, value);
      if (s == 4 || s == 6 || s == 7) ThrowItem(actors, kLifeItemGroup, 0.0f, 0.0f, value);
    }
    if (midbossNext == 0 && s == 2) ThrowItem(actors, kLifeItemGroup, 0.0f, 0.0f, value);
  }
  return bonus;
}

int SpellCardBonus(int stageIndex, int secondsLeft) {
  struct Row {
    int base;
    int step;
  };
  static constexpr Row kRows[kTutorialStage] = {{200000, 20000}, {200000, 20000}, {250000, 25000}, {300000, 30000},
                                                {400000, 40000}, {600000, 60000}, {700000, 70000}, {700000, 70000}};
  // Example: stage index 2 with 10 seconds left gives 250000 + 10 x 25000 = 500000.
  if (secondsLeft <= 0 || stageIndex < 0 || stageIndex >= kTutorialStage) return 0;
  return kRows[stageIndex].base + secondsLeft * kRows[stageIndex].step;
}
