// The Phantasm midboss's third and fourth spell cards: the arena swapped for
// two large scenery models while a leash holds the player near a wall point
// and bullets stream across, and the vanishing into a gap with a lit dome
// that shows where the midboss comes back.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/enemy_spawn.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/phantasm/phantasm_midboss_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

using namespace phantasm_midboss;

// --- Card 66: scenery swap, marker, leash and streams.

constexpr int kHalfCycle = 525;
// At 1575, three half-cycles, the boss is sent to BossMoveTarget(0) and every later frame returns
// at once.
constexpr int kProgrammeEnd = 3 * kHalfCycle;
// Records 0 and 1 of this group are the two scenery models; the fast shots from the far side are
// spawned into it too.
constexpr int kSceneryGroup = 20;
constexpr int kLeafEvenGroup = 14;
constexpr int kLeafOddGroup = 16;
constexpr int kLineGroup = 7;
constexpr int kSprayGroup = 5;
constexpr float kWind = 8.75f;  // 35 x 0.25 per frame
// The squared leash radius, 100 units, compared against the y and z offsets only.
constexpr float kLeashSquared = 10000.0f;

// The two scenery records fade to `opacity`, the arena and the 30 stage
// models to `arena`.
void CrossFade(GameState& state, Actor* actors, float opacity, float arena) {
  for (int i = 0; i < 2; ++i) {
    if (Bullet* b = GroupRecord(actors, kSceneryGroup, i)) SetModelOpacity(b->handle, opacity);
  }
  // The arena model is no decor slot: its opacity is set on the model.
  SetModelOpacity(state.arenaModel, arena);
  for (int i = 0; i < kStageModelCount; ++i) SetDecorOpacity(state, i, arena);
}

// Every stream bullet differs only in group, place, aim vector, speed, jitter and lifetime; each
// flies straight under MotionConstant, with its offset taken from the midboss.
BulletSpawn StraightShot(int group, Vector3 offset, Vector3 vector, float speed, float jitter, float lifetime) {
  return BulletSpawn{.group = group,
                     .offset = offset,
                     .positionMode = kPositionOffset,
                     .distance = 0.0f,
                     .axes = {},
                     .angles = {},
                     .vector = vector,
                     .velocityMode = kVelocityViaPoint,
                     .speed = speed,
                     .jitter = jitter,
                     .lifetime = lifetime,
                     .params = {},
                     .motion = &MotionConstant,
                     .additive = 0,
                     .subtractive = 0,
                     .size = 1.0f};
}

// One model starts 200 below and 150 before W, the other 200 above and 150 beyond it, each
// drifting at 0.01 with x tilted by 0.2 sigma.
void SceneryModels(Actor* actors, Vector3 w, float sigma) {
  const Vector3 p1 = actors[1].position;
  SpawnBullet(actors, 1,
              StraightShot(kSceneryGroup, Vector3{0.0f, -200.0f, w.z - 150.0f} - p1, Vector3{0.2f * sigma, 0.0f, -1.0f},
                           0.01f, 0.0f, -390.0f));
  SpawnBullet(actors, 1,
              StraightShot(kSceneryGroup, Vector3{0.0f, 200.0f, w.z + 150.0f} - p1, Vector3{0.2f * sigma, 0.0f, 1.0f},
                           0.01f, 0.0f, -390.0f));
  // Record 0 faces +z and record 1 faces -z, each whatever direction it was spawned with.
  const Vector3 forwards[2] = {{0.2f * sigma, 0.0f, 1.0f}, {0.2f * sigma, 0.0f, -1.0f}};
  for (int i = 0; i < 2; ++i) {
    if (Bullet* b = GroupRecord(actors, kSceneryGroup, i)) {
      b->up = Vector3{0.0f, 1.0f, 0.0f};
      b->forward = forwards[i];
    }
  }
}

// A point on a disc of radius up to 100 about W in the wall plane x = -175
// sigma, pushed up to 50 along z.
Vector3 WallSpot(Vector3 w, float sigma) {
  const int r = RandomUpTo(100);
  const int a = RandomUpTo(200);
  const int q = RandomUpTo(50);
  // a up to 200 covers a full turn clockwise; a = 50 gives -pi/2, putting the spot r below W with
  // no z offset beyond q.
  const float angle = -static_cast<float>(a) * kPi / 100.0f;
  const float radius = static_cast<float>(r);
  return Vector3{-175.0f * sigma, w.y + radius * std::sin(angle),
                 w.z + radius * std::cos(angle) + static_cast<float>(q)};
}

// The phases follow the section frame t, not the cycle frame: leaves for t below 525, lines for
// 525 to 1049, sprays from 1050 on.
void Streams(Actor* actors, int t, Vector3 w, float sigma) {
  const Vector3 p1 = actors[1].position;
  // Every tenth frame a speed-35 shot leaves x = -350 sigma at W's height and z.
  if (t % 10 == 0) {
    SpawnBullet(actors, 1,
                StraightShot(kSceneryGroup, Vector3{-350.0f * sigma, w.y, w.z} - p1,
                             Vector3{-2000.0f * sigma, 0.0f, 0.0f}, 35.0f, 0.0f, -30.0f));
  }
  if (t < kHalfCycle) {
    for (int i = 0; i < 3; ++i) {
      const Vector3 at = WallSpot(w, sigma);
      // Leaves alternate between two groups by frame parity; at speed 0.005 they barely fall, so
      // Wind does nearly all of their moving.
      SpawnBullet(actors, 1,
                  StraightShot(t % 2 == 0 ? kLeafEvenGroup : kLeafOddGroup, at - p1, Vector3{0.0f, -2000.0f, 0.0f},
                               0.005f, 0.0f, 1.0f));
    }
  }
  // Every third frame, a line of 20 bullets 10 apart runs back along d from a point 100 from the
  // wall centre; all move across at 8.75, the wind's speed.
  if (t >= kHalfCycle && t < 2 * kHalfCycle && t % 3 == 0) {
    const int n = RandomUpTo(200);
    const float a = -static_cast<float>(n) * kPi / 100.0f;
    const Vector3 along{0.0f, std::sin(a), std::cos(a)};
    const Vector3 c = Vector3{-160.0f * sigma, w.y, w.z} + along * 100.0f;
    const Vector3 d = RandomDirectionInCone(along, kPi / 16.0f, kPi / 3.0f);
    for (int i = 0; i < 20; ++i) {
      SpawnBullet(actors, 1,
                  StraightShot(kLineGroup, c - d * (10.0f * static_cast<float>(i)) - p1, Vector3{-sigma, 0.0f, 0.0f},
                               8.75f, 0.0f, 1.0f));
    }
  }
  if (t >= 2 * kHalfCycle) {
    for (int i = 0; i < 2; ++i) {
      const Vector3 at = WallSpot(w, sigma);
      // Two sprays a frame, with 0.4 jitter on their shared sideways aim.
      SpawnBullet(actors, 1, StraightShot(kSprayGroup, at - p1, Vector3{-sigma, 0.0f, 0.0f}, 8.75f, 0.4f, 1.0f));
    }
  }
}

// Pushes every live leaf 8.75 along x each frame, toward -x while sigma is 1.
void Wind(Actor* actors, float sigma) {
  for (int group : {kLeafEvenGroup, kLeafOddGroup}) {
    ForEachRecord(actors, group, [&](Bullet& b) {
      if (b.age >= 0.0f) b.position.x += kWind * sigma;
    });
  }
}

// A player further than 100 from W across y and z misses (the x distance
// does not count); under the cheat flag only the sound plays.
void Leash(GameState& state, Actor& player, Vector3 w, const SoundSet& sounds) {
  // Only a player in role 0 is checked; a miss sets role 1, so later frames skip the check until
  // the role returns to 0.
  if (player.role != 0) return;
  const float dy = player.position.y - w.y;
  const float dz = player.position.z - w.z;
  // dy = 60 and dz = 80 give exactly 10000, which still counts as inside.
  if (dy * dy + dz * dz <= kLeashSquared) return;
  if (state.cheatFlag == 0) {
    state.spellBonusValid = 0;
    // A timer already running is left as it is.
    if (player.timer <= 0.0f) player.timer = 50.0f;
    player.role = 1;
  }
  PlaySe(sounds, kSoundPichu);
}

// --- Card 67: the gap and the domes.

constexpr int kDomeCycle = 250;
// Dome, gap and night-dome indices are decor slots after the kStageModelCount stage models;
// kLitStageModel is used as a slot index without that offset.
constexpr int kDomeDecor = kStageModelCount + kPhantasmDomeFirst;
constexpr int kGapDecor = kStageModelCount + kGapModel;
constexpr int kNightDomeDecor = kStageModelCount + kNightDome;
constexpr int kLitStageModel = 9;
constexpr int kVolleyGroup = 4;

// A missing slot yields handle -1, which is passed on to the model calls unchanged.
KitHandle DecorHandle(GameState& state, int index) {
  const KitHandle* slot = DecorModelSlot(state, index);
  return slot ? *slot : -1;
}

// Colour e on the eight domes and on stage model 9.
void DomeColour(GameState& state, float e) {
  const ColorF colour = MakeColorF(e, e, e, 0.0f);
  for (int i = 0; i < kPhantasmDomeCount; ++i) SetModelEmissiveScale(DecorHandle(state, kDomeDecor + i), colour);
  SetModelEmissiveScale(DecorHandle(state, kLitStageModel), colour);
}

// Only x and z follow s; the gap stays 0.2 tall.
void GapSize(GameState& state, float s) { ScaleModel(DecorHandle(state, kGapDecor), Vector3{s, 0.2f, s}); }

void ShowGap(GameState& state, Vector3 at, float& gapOut) {
  // gapOut records whether the gap is shown: 1 here, 0 in HideGap.
  gapOut = 1.0f;
  PlaceModel(DecorHandle(state, kGapDecor), at);
  ShowDecorModel(state, kGapDecor, 1);
}

void HideGap(GameState& state, float& gapOut) {
  gapOut = 0.0f;
  ShowDecorModel(state, kGapDecor, 0);
}

// The midboss sinks into the gap: a new turn is drawn (after the first
// cycle), the domes are turned by it and one of them, drawn next, is lit.
void Vanish(GameState& state, Actor* actors, int t, Vector3& domeWork, float& turn) {
  // Vanish runs at cycle frame 10, so t is 10 only in the first cycle and the night dome is hidden
  // once.
  if (t == 10) ShowDecorModel(state, kNightDomeDecor, 0);
  const ColorF dark = MakeColorF(0.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kPhantasmDomeCount; ++i) SetModelEmissiveScale(DecorHandle(state, kDomeDecor + i), dark);
  // In the first cycle turn keeps the 2 set at frame 0.
  if (t > kDomeCycle) turn = static_cast<float>(RandomUpTo(7));
  // Each step of turn yaws the domes by 45 degrees; turn = 2 gives a yaw of pi.
  const Vector3 angles{-kPi / 6.0f, 3.0f * kPi / 2.0f - turn * kPi / 4.0f, 0.0f};
  for (int i = 0; i < kPhantasmDomeCount; ++i) RotateModelEuler(DecorHandle(state, kDomeDecor + i), angles);
  const int r = RandomUpTo(7);
  domeWork.x = static_cast<float>(r);
  // Only the dome drawn here is shown; turn minus its index then fixes where Reappear puts the
  // midboss, and turn is redrawn before the next cycle.
  turn = turn - static_cast<float>(r);
  for (int i = 0; i < kPhantasmDomeCount; ++i) ShowDecorModel(state, kDomeDecor + i, i == r ? 1 : 0);
  ShowGap(state, actors[1].position, domeWork.y);
  // Attacks stay off until cycle frame 170.
  state.attackActive = 0;
}

// The midboss and actor 199 stay hidden here while the midboss is moved and the player's lock is
// cleared; their models are shown again at cycle frame 160.
void Reappear(Actor* actors, float turn) {
  ShowActorModel(actors[1], 0);
  ShowActorModel(actors[199], 0);
  actors[0].lockTarget = -1;
  const float alpha = -turn * kPi / 4.0f;
  // A point on the radius-150 circle about the origin: turn 0 puts it at (-150, 0, 0), turn -2 at
  // about (0, 0, 150).
  const Vector3 at{-150.0f * std::cos(alpha), 0.0f, 150.0f * std::sin(alpha)};
  actors[1].position = at;
  actors[1].moveTarget = at;
}

void DomeVolley(Actor* actors) {
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 16,
                             .perRing = 10,
                             .rings = 8,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 1,
                             .size = 1.0f},
                  SphereVolley{.group = kVolleyGroup,
                               .offset = {0.0f, 0.0f, 0.0f},
                               .distance = 70.0f,
                               .axes = BossAxes(actors[1]),
                               .vector = {0.0f, 0.0f, 0.0f},
                               .velocityMode = kVelocityRadial,
                               .baseSpeed = 6.0f,
                               .jitter = 10.0f,
                               .spread = 4.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

}  // namespace

// The card runs three half-cycles of 525 frames; each moves to a wall, places a marker and W,
// fades the scenery in, streams bullets under the leash, then fades the arena back.
void PhantasmMidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0 || t > kProgrammeEnd) return;
  if (t == kProgrammeEnd) {
    actors[1].moveTarget = BossMoveTarget(0);
    return;
  }
  // Record 0 keeps W between frames; without it the card does nothing.
  Vector3* wRecord = StageWorkRecord(work, 0);
  if (wRecord == nullptr) return;
  Vector3& w = *wRecord;
  const int k = t % kHalfCycle;
  // sigma is 1 for t in 0 to 524 and 1050 up, -1 for 525 to 1049; t = 600 gives -1.
  const float sigma = t % (2 * kHalfCycle) < kHalfCycle ? 1.0f : -1.0f;
  if (t == 0) DeclareSpellCard(sounds, state, 66);
  if (k == 0) {
    // The new wall target is the -175 sigma plane, with y and z offsets centred on zero.
    const int y = RandomUpTo(100);
    const int z = RandomUpTo(150);
    actors[1].moveTarget = Vector3{-175.0f * sigma, static_cast<float>(y - 50), static_cast<float>(z - 75)};
  }
  if (k == 30) {
    PlaySe(sounds, kSoundPw);
    SpawnEnemyWithParams(actors, {.position = actors[1].moveTarget,
                                  .kind = 7,
                                  .life = 15000.0f,
                                  .behaviour = 34,
                                  .role = 5,
                                  .variant = 0,
                                  .dropKind = 0,
                                  .params = {0.0f, 0.0f, 0.0f, sigma, 0.0f, 0.0f}});
    // W is where the midboss was sent, not where it stands now.
    w = actors[1].moveTarget;
  }
  if (k == 75) SceneryModels(actors, w, sigma);
  // The fades run from 0 to 1 over 20 frames: real quotients.
  if (k >= 75 && k < 95) {
    // k = 80 gives scenery 0.25 and arena 0.75.
    CrossFade(state, actors, static_cast<float>(k - 75) / 20.0f, static_cast<float>(95 - k) / 20.0f);
  }
  // Frame 95 sets the end values exactly, since the ramp stops at 19/20.
  if (k == 95) CrossFade(state, actors, 1.0f, 0.0f);
  if (k >= 75 && k <= 465) Streams(actors, t, w, sigma);
  // Wind runs every frame, so leaves keep drifting after the streams stop.
  Wind(actors, sigma);
  // The leash starts ten frames into the fade and ends ten frames after the last stream.
  if (k >= 85 && k < 475) Leash(state, actors[0], w, sounds);
  if (k >= 445 && k < 465) {
    // The reverse fade: k = 450 gives scenery 0.75 and arena 0.25.
    CrossFade(state, actors, static_cast<float>(465 - k) / 20.0f, static_cast<float>(k - 445) / 20.0f);
  }
  if (k == 465) CrossFade(state, actors, 0.0f, 1.0f);
}

// Each 250-frame cycle dims the domes, sinks the midboss into a growing gap, moves it while
// hidden, relights one dome, reopens the gap to bring it back, then fires ten volleys.
void PhantasmMidbossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  // Record 0 holds the shown dome index in x and the gap flag in y; record 10 holds the turn in x.
  Vector3* domeRecord = StageWorkRecord(work, 0);
  Vector3* turnRecord = StageWorkRecord(work, 10);
  if (domeRecord == nullptr || turnRecord == nullptr) return;
  Vector3& dome = *domeRecord;
  float& turn = turnRecord->x;
  const int c = t % kDomeCycle;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 67);
    // Both start at 2 so the first cycle uses a fixed turn.
    dome.x = 2.0f;
    turn = 2.0f;
  }
  if (c == 0) PlaySe(sounds, kSoundPw);
  // The dome colours fade over ten frames: real quotients.
  if (c < 10) DomeColour(state, static_cast<float>(10 - c) / 10.0f);
  if (c == 10) Vanish(state, actors, t, dome, turn);
  // The gap follows the midboss and grows from 0 to 0.18 in x and z.
  if (c >= 10 && c < 20) {
    PlaceModel(DecorHandle(state, kGapDecor), actors[1].position);
    GapSize(state, static_cast<float>(c - 10) * 0.2f / 10.0f);
  }
  if (c == 20) Reappear(actors, turn);
  // The gap shrinks from 0.2 back to 0.02 before it hides at 30.
  if (c >= 20 && c < 30) GapSize(state, static_cast<float>(30 - c) * 0.2f / 10.0f);
  if (c == 30) HideGap(state, dome.y);
  if (c >= 30 && c < 40) DomeColour(state, static_cast<float>(c - 30) / 10.0f);
  if (c == 40) DomeColour(state, 1.0f);
  // The gap reopens wherever Reappear put the midboss.
  if (c == 150) ShowGap(state, actors[1].position, dome.y);
  if (c >= 150 && c < 160) GapSize(state, static_cast<float>(c - 150) * 0.2f / 10.0f);
  if (c == 160) {
    ShowActorModel(actors[1], 1);
    ShowActorModel(actors[199], 1);
  }
  // The gap closes over the reappeared midboss, as at 20 to 29.
  if (c >= 160 && c < 170) GapSize(state, static_cast<float>(170 - c) * 0.2f / 10.0f);
  if (c == 170) {
    HideGap(state, dome.y);
    state.attackActive = 1;
  }
  // 250 is even, so t and c share parity: even c from 190 to 208 gives ten volleys.
  if (c >= 190 && c < 210 && t % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    DomeVolley(actors);
  }
}
