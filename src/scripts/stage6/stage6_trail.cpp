// The boss's trail cards of stage index 5: carrier bullets leave nearly
// motionless trail bullets behind them, and every trail laid within one
// period flies off at the same moment, away from a release point drawn at
// random each period and kept in StageWork records 197 to 199.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/lock_on.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage6::kNoParams;

// Trail cards: carrier spheres fly out, and every few frames LayTrails puts one slow trail bullet
// in group 1 at each live carrier. Each trail gets a velocity along a release vector turned about
// a swing axis, and a params[0] that counts the frames left in the period. The release vector and
// axis live in StageWork records 199 and 198. A card draws them on the first lay of each period
// before laying, and skips both steps when the records are too few. Each TrailCard sets the
// period, the swing rule and the distance factor for its card.
constexpr int kExtraAngle = 197;  // x: an extra swing angle
constexpr int kSwingAxis = 198;   // A
constexpr int kRelease = 199;     // W
constexpr int kTrailGroup = 1;
constexpr int kFactorFrom = 101;

// How one card lays its trails.
struct TrailCard {
  int carrierGroup;
  int period;  // p0 = period - t mod period
  // The p2 that every trail gets when the card uses no distance factor.
  float baseP2;
  int halfCycle;    // distance factor: "A" half when t mod halfCycle >= halfCycle / 2; 0 none
  int swingModulo;  // theta = ((t mod swingModulo) / 10) pi / swingDivisor
  float swingDivisor;
  bool extraAngle;  // theta also adds record 197's x
  // Given to every trail bullet as its lifetime.
  float lifetime;
};

constexpr TrailCard kTrail9{8, 100, 40.0f, 200, 100, 10.0f, true, 1.0f};
// halfCycle 0 turns the distance factor off, so every kTrail10 trail gets p2 = 60.
constexpr TrailCard kTrail10{7, 30, 60.0f, 0, 120, 12.0f, false, 1.0f};
constexpr TrailCard kTrail13{7, 120, 40.0f, 240, 120, 12.0f, false, 10.0f};
constexpr TrailCard kTrail14{7, 100, 60.0f, 200, 120, 12.0f, false, 1.0f};

// The release records need the stage's full work; a smaller one lays no
// trails and draws no release frame.
bool HasReleaseFrame(const StageWork& work) { return work.records.size() > static_cast<std::size_t>(kRelease); }

// A release vector of length `length` within pi / 2 of the boss's back and
// its swing axis at pi / 2 from it (three draws).
void DrawReleaseBehind(const Actor& boss, StageWork& work, float length) {
  // Subtracting forward from the zero vector gives its negation, the boss's back.
  const Vector3 x = RandomDirectionInCone(Vector3{0.0f, 0.0f, 0.0f} - boss.forward, 0.0f, kPi / 2.0f);
  work.records[kRelease] = x;
  work.records[kSwingAxis] = RandomDirectionOnCone(x, kPi / 2.0f);
  // The swing axis is drawn from the unit x before record 199 is scaled by `length`.
  work.records[kRelease] = x * length;
}

void LayTrails(Actor* actors, const StageWork& work, const TrailCard& card, int t) {
  const Actor& boss = actors[1];
  const Vector3 w = work.records[kRelease];
  const Vector3 axis = work.records[kSwingAxis];
  // The integer division steps theta once per ten frames; for example, kTrail9 at t = 259 gives 59
  // / 10 = 5, so theta = 5pi/10 = pi/2.
  float theta = static_cast<float>((t % card.swingModulo) / 10) * kPi / card.swingDivisor;
  if (card.extraAngle) theta += work.records[kExtraAngle].x;
  const Vector3 release = stage6::Turn(w, axis, theta);
  // For example, kTrail9 gives p0 = 91 at t = 109 and p0 = 1 at t = 199. Trails laid later in a
  // period get smaller counts, so they all reach the period's end together.
  const float p0 = static_cast<float>(card.period - t % card.period);
  // The factor starts at t = 101, after the first period in which the release length may be
  // 100000.
  const bool factor = card.halfCycle > 0 && t >= kFactorFrom;
  // With halfCycle 200, the "A" half is t mod 200 from 100 to 199.
  const bool halfA = factor && t % card.halfCycle >= card.halfCycle / 2;
  float p2 = card.baseP2;
  const int capacity = boss.groupCapacity[card.carrierGroup];
  // Every slot of the carrier group is visited; dead slots get a p2 but spawn no trail.
  for (int i = 0; i < capacity; ++i) {
    const Bullet& carrier = boss.groupBullets[card.carrierGroup][i];
    if (factor) {
      // This is a squared distance, compared with 90000 = 300². With the carrier at w, p2 = 40 in
      // the A half and 46 otherwise; at 300 away it is 30 or 40.
      const float dist = LengthSquared3(carrier.position - w);
      p2 = halfA ? 30.0f + ((90000.0f - dist) / 300.0f) / 30.0f : ((90000.0f - dist) / 300.0f) / 50.0f + 40.0f;
    }
    if (!IsBulletLive(carrier)) continue;
    SpawnBullet(actors, 1,
                {.group = kTrailGroup,
                 .offset = carrier.position - boss.position,
                 .positionMode = kPositionOffset,
                 .distance = 0.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = release,
                 .velocityMode = kVelocityFromVector,
                 .speed = 0.1f,
                 .jitter = 0.0f,
                 .lifetime = card.lifetime,
                 .params = {p0, 0.0f, p2, 0.0f, 0.0f, 0.0f},
                 .motion = &MotionRestartRamp,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

// Carrier spheres that circle as they fly: e = (t mod 200) / 100 picks the
// sense of the helix.
void HelixCarriers(Actor* actors, int t, int ab, int group, float speed, float latitude, float longitude) {
  // The integer division makes e either 0 or 1. Card 9 fires at every multiple of 100, so its
  // helices alternate between phase 0 and phase pi.
  const float e = static_cast<float>((t % 200) / 100);
  const float params[6] = {e * kPi, 0.0f, kPi / 100.0f, 0.0f, 0.0f, 0.0f};
  stage6::FireMeridian(actors,
                       {.a = ab,
                        .b = ab,
                        .latitudeOffset = latitude,
                        .longitudeOffset = longitude,
                        .group = group,
                        .baseSpeed = speed,
                        .jitter = 0.0f,
                        .spread = 0.0f,
                        .lifetime = 1.0f},
                       stage6::FlatAxes(actors[1]), params, &MotionHelix);
}

// Plain carriers always go to group 7 and leave lifetime at its default.
void PlainCarriers(Actor* actors, int ab, float latitude, float longitude, float speed) {
  stage6::FireMeridian(actors,
                       {.a = ab,
                        .b = ab,
                        .latitudeOffset = latitude,
                        .longitudeOffset = longitude,
                        .group = 7,
                        .baseSpeed = speed,
                        .jitter = 0.0f,
                        .spread = 0.0f},
                       stage6::FlatAxes(actors[1]), kNoParams, &MotionConstant);
}

}  // namespace

void Stage6BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 100;
  if (t == 0) DeclareSpellCard(sounds, state, 43);
  if (c == 0) {
    PlaySe(sounds, kSoundShot1);
    HelixCarriers(actors, t, 14, 8, 8.0f, 0.0f, 0.0f);
  }
  // Lays happen at c = 9, 19, ... 99, ten per period. The draw at c = 9 is the first lay of each
  // period.
  if (t % 10 == 9 && HasReleaseFrame(work)) {
    if (c == 9) {
      // The length is 100000 in the first period and 300 after it.
      DrawReleaseBehind(actors[1], work, t < 100 ? 100000.0f : 300.0f);
      // The extra angle is reset to 0 each period, and no code here sets it to anything else.
      work.records[kExtraAngle].x = 0.0f;
    }
    LayTrails(actors, work, kTrail9, t);
  }
  if (c == 60) actors[1].moveTarget = BossMoveTarget(1);
}

void Stage6BossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 60;
  if (t == 0) DeclareSpellCard(sounds, state, 48);
  if (c == 0) {
    // With d = 2 this gives 10 by 10 rings at speed 14, lifetime 150 and distance 20.
    stage6::FireRing(actors,
                     {.a = 2 * d + 6,
                      .perRing = 2 * d + 6,
                      .rings = 2,
                      .group = 7,
                      .baseSpeed = 2.0f * static_cast<float>(d) + 10.0f,
                      .jitter = 0.0f,
                      .spread = 0.0f,
                      .lifetime = 150.0f,
                      .distance = 20.0f},
                     BossAxes(actors[1]));
  }
  // Lays on every frame. The 30-frame trail period runs twice per 60-frame cycle, and the unit
  // release vector is redrawn once per cycle.
  if (HasReleaseFrame(work)) {
    if (c == 2) {
      const Vector3 x = RandomDirection(1.0f);
      work.records[kRelease] = x;
      work.records[kSwingAxis] = RandomDirectionOnCone(x, kPi / 2.0f);
    }
    LayTrails(actors, work, kTrail10, t);
  }
  if (c == 30) {
    actors[1].moveTarget = BossMoveTarget(1);
    PlaySe(sounds, kSoundPw);
  }
}

void Stage6BossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int c = t % 120;
  // The phase within a 720-frame cycle of six 120-frame steps, which chooses when the volleys
  // fire.
  const int h = t % 720;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 45);
    gTargetHiddenActors = 1;
  }
  if (c == 0 && h != 240) actors[1].moveTarget = BossMoveTarget(1);
  // Volleys fire at h = 0, 120, 240, 420, 540 and 660, with no volley between 240 and 420.
  if ((c == 0 && h <= 240) || (c == 60 && h >= 360)) {
    PlaySe(sounds, kSoundKira);
    // The two 8-wide volleys come at h = 120 and 420. At 540 and 660 a second 6-wide sphere,
    // offset by pi/12 and faster, goes out with the first.
    if (h == 120 || h == 420) {
      PlainCarriers(actors, 8, 0.0f, 0.0f, 4.0f);
    } else {
      PlainCarriers(actors, 6, 0.0f, 0.0f, 4.0f);
      if (h == 540 || h == 660) PlainCarriers(actors, 6, kPi / 12.0f, kPi / 12.0f, 6.0f);
    }
  }
  if (t % 10 == 9 && HasReleaseFrame(work)) {
    if (c == 9) DrawReleaseBehind(actors[1], work, 300.0f);
    LayTrails(actors, work, kTrail13, t);
  }
}

void Stage6BossAttack14(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 100;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 50);
    gTargetHiddenActors = 1;
  }
  if (c == 0) {
    PlaySe(sounds, kSoundKira);
    HelixCarriers(actors, t, 2 * d + 6, 7, 10.0f, 0.0f, 0.0f);
    // Every fourth volley adds a second helix offset by pi/32 in latitude and -pi/32 in longitude.
    if (t % 400 == 0) HelixCarriers(actors, t, 2 * d + 6, 7, 10.0f, kPi / 32.0f, -kPi / 32.0f);
  }
  // Lays at c = 4, 9, ... 99, twenty per 100-frame period, with the draw at c = 4 first.
  if (t % 5 == 4 && HasReleaseFrame(work)) {
    if (c == 4) DrawReleaseBehind(actors[1], work, t < 100 ? 100000.0f : 300.0f);
    LayTrails(actors, work, kTrail14, t);
  }
  if (c == 60) actors[1].moveTarget = BossMoveTarget(1);
}
