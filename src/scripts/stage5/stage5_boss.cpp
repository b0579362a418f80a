// The boss's normal attacks of stage index 4: the ring volleys with their
// servants (the first with a tilting circle burst while the boss stands), and
// the turning meridian spheres.

#include "core/game_state.h"
#include "objects/enemy_spawn.h"
#include "platform/kit_math.h"
#include "scripts/stage5/stage5_common.h"
#include "scripts/stage_routines.h"

namespace {

using ::PlaySe;
using stage5::Ring;
using stage5::SpawnRing;

// The servants' posts, in spawn order, with the lowest difficulty of each.
struct ServantPost {
  // Handed to the servant as params 3 to 5; the servant itself always spawns at the boss's current
  // position.
  Vector3 post;
  // A post is used only when state.difficulty is at least this, so difficulties 0 and 1 give four
  // servants, 2 gives six and 3 or more give eight.
  int minDifficulty;
};

const ServantPost kServantPosts[] = {
    {{100, 100, -120}, 0}, {{-100, -100, -120}, 0}, {{-100, 100, -120}, 0}, {{100, -100, -120}, 0},
    {{60, 0, -100}, 2},    {{-60, 0, -100}, 2},     {{0, 60, -100}, 3},     {{0, -60, -100}, 3},
};

// Spawns one servant per usable post, each with kind 5, behaviour 24 and 50000 life; role is 0 for
// the first attack's set and 1 for the second's.
void SpawnServants(const GameState& state, Actor* actors, int16_t role) {
  const Vector3 at = actors[1].position;
  for (const ServantPost& s : kServantPosts) {
    if (state.difficulty < s.minDifficulty) continue;
    SpawnEnemyWithParams(actors, {.position = at,
                                  .kind = 5,
                                  .life = 50000.0f,
                                  .behaviour = 24,
                                  .role = role,
                                  .variant = 0,
                                  .dropKind = 0,
                                  .params = {0.0f, 0.0f, 0.0f, s.post.x, s.post.y, s.post.z}});
  }
}

struct RingRow {
  int a;
  int perRing;
  int rings;
  float speed;
};

// Indexed by difficulty 0 to 3; difficulty 2, for example, gives a = 16, 10 bullets per ring and 5
// rings at speed 7.
const RingRow kRingTable[4] = {{12, 6, 3, 6.0f}, {14, 8, 4, 6.5f}, {16, 10, 5, 7.0f}, {18, 12, 6, 7.5f}};

// Steps 1 and 2 of the first two attacks: the volley with a move at c = 0,
// 30, 60 and 90, and a set of servants of `role` at c = 0.
void VolleyAndServants(GameState& state, Actor* actors, const SoundSet& sounds, int c, int16_t role) {
  if (c == 0 || c == 30 || c == 60 || c == 90) {
    PlaySe(sounds, kSoundShot1);
    actors[1].moveTarget = BossMoveTarget(1);
    const int d = state.difficulty;
    // Guards the kRingTable index; at any other difficulty the boss still moves and the sound
    // plays, but no ring is fired.
    if (d >= 0 && d <= 3) {
      const RingRow& row = kRingTable[d];
      SpawnRing(actors, Ring{.a = row.a,
                             .perRing = row.perRing,
                             .rings = row.rings,
                             .group = 0,
                             .distance = 10.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = row.speed,
                             .lifetime = 10.0f});
    }
  }
  // Only once per 160-frame cycle, so each cycle adds one set of servants to its four volleys.
  if (c == 0) SpawnServants(state, actors, role);
}

// One meridian sphere of the third attack.
void TurningSphere(Actor* actors, int d, float longitude, int group) {
  const Actor& boss = actors[1];
  // Speed rises 0.4 per difficulty step, e.g. 5.7 at difficulty 3.
  const SphereVolley volley{.group = group,
                            .offset = {0.0f, 0.0f, 0.0f},
                            .distance = 10.0f,
                            .axes = AxisRows{{boss.forward, boss.up, Vector3{0.0f, 0.0f, 0.0f}}},
                            .vector = {0.0f, 0.0f, 0.0f},
                            .velocityMode = kVelocityRadial,
                            .baseSpeed = 0.4f * static_cast<float>(d) + 4.5f,
                            .jitter = 0.0f,
                            .spread = 0.0f,
                            .lifetime = 10.0f,
                            .params = {},
                            .motion = &MotionConstant};
  // Latitude steps grow with difficulty (6 at 0, 12 at 3) over a fixed four meridians; the
  // longitude turns the whole sphere.
  SpawnBossMeridianSphere(
      actors,
      MeridianLayout{
          .latitudeSteps = 2 * d + 6, .meridians = 4, .latitudeOffset = -kPi / 4.0f, .longitudeOffset = longitude},
      volley, 1.0f);
}

}  // namespace

// Runs on a 160-frame cycle: volleys at c = 0 to 90, then from c = 120 the boss holds still
// (lockTarget -1, moveTarget set to its own position) and fires circles every second frame up to
// 150. lockTarget returns to 0 at c = 159, before the next cycle's first move.
void Stage5BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 160;
  Actor& boss = actors[1];
  VolleyAndServants(state, actors, sounds, c, 0);
  if (c == 120) {
    boss.lockTarget = -1;
    boss.moveTarget = boss.position;
  }
  if (c >= 120 && c <= 150 && c % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    for (int n = 0; n <= 1; ++n) {
      // (c - 120) / 2 runs 0 to 15, so each pair tilts pi / 32 further than the last; n = 0 and 1
      // give two circles whose speeds differ by 1, e.g. 11 bullets at speeds 5 and 6 at difficulty
      // 2, and only the c = 120 pair has poles.
      SpawnRing(actors, Ring{.a = 32,
                             .perRing = d + 9,
                             .rings = 1,
                             .latitudeOffset = static_cast<float>((c - 120) / 2) * kPi / 32.0f,
                             .group = 2,
                             .distance = 10.0f,
                             .axes = BossAxes(boss),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = 0.5f * static_cast<float>(d) + 4.0f + static_cast<float>(n),
                             .lifetime = 1.0f,
                             .poles = c == 120 ? 1 : 0});
    }
  }
  if (c == 159) boss.lockTarget = 0;
}

// Uses the first attack's volleys and servants on the same 160-frame cycle, with servant role 1
// and no standing burst.
void Stage5BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  VolleyAndServants(state, actors, sounds, t % 160, 1);
}

void Stage5BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 140;
  if (c == 0 || c == 40 || c == 60) actors[1].moveTarget = BossMoveTarget(1);
  // The volley step counts on the clock itself; a difficulty of 8 or more
  // would make it zero or negative, so it is kept at 1 or more.
  const int step = 8 - d > 0 ? 8 - d : 1;
  // Tested on t, not c: when 140 is not a multiple of the step (8 at difficulty 0, 6 at difficulty
  // 2), the firing frames land on different c values from cycle to cycle.
  if (t % step != 0) return;
  if (c <= 40) {
    PlaySe(sounds, kSoundShot1);
    // Longitude grows with c to pi / 4 at c = 40, so the group 0 spheres turn one way.
    TurningSphere(actors, d, static_cast<float>(c) * kPi / 160.0f, 0);
  }
  if (c >= 60 && c <= 100) {
    PlaySe(sounds, kSoundShot1);
    // Longitude runs from -3 pi / 8 at c = 60 to -5 pi / 8 at c = 100, turning the group 2 spheres
    // the opposite way.
    TurningSphere(actors, d, static_cast<float>(-c) * kPi / 160.0f, 2);
  }
}
