// Spell cards of the stage index 3 boss, slots 13 to 16 and 18 to 20:
// spheres whose bullets pause, turn by a random angle and fly on, and the
// cards of the last life bars.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage4;

// One parameter set of MotionPauseThenTurn for a whole volley. Draws, in
// this order: the cone direction (two), its roll, the pause age, the turn
// age and the turn step.
void RandomTurn(SphereVolley& v) {
  // A direction within pi / 8 of +y, then rolled about z by a random whole number of degrees.
  Vector3 g = RandomDirectionInCone(Vector3{0.0f, 1.0f, 0.0f}, 0.0f, kPi / 8.0f);
  const float roll = static_cast<float>(RandomUpTo(359)) * kPi / 180.0f;
  g = TransformDirection(g, RotationAboutAxis(Vector3{0.0f, 0.0f, 1.0f}, roll));
  // The pause age starts at 20. The turn age is at least 5 frames later.
  const int p0 = RandomUpTo(30) + 20;
  const int p1 = p0 + 5 + RandomUpTo(20);
  // k is RandomUpTo(12) - 6, so the turn step is a multiple of pi / 12.
  const int k = RandomUpTo(12) - 6;
  float p2 = static_cast<float>(k) * kPi / 12.0f;
  // Small steps are doubled: k = 1 gives pi / 12, doubled to pi / 6, and k = 0 stays 0.
  if (std::fabs(p2) < kPi / 6.0f) p2 = 2.0f * p2;
  // The order is pause age, turn age, turn step, then the rolled direction.
  SetParams(v, static_cast<float>(p0), static_cast<float>(p1), p2, g.x, g.y, g.z);
  v.motion = &MotionPauseThenTurn;
}

// A ring layout without a speed. Callers pass the speed separately.
struct RingCall {
  int a;
  int perRing;
  int rings;
};

// Sound shot1, the random turn and one turning ring sphere.
void TurningVolley(Actor* actors, const SoundSet& sounds, int group, const RingCall& r, float speed, float jitter) {
  PlaySe(sounds, kSoundShot1);
  SphereVolley v = CentreVolley(group, RowsFSF(FrameOf(actors[1])), speed, 10.0f);
  v.jitter = jitter;
  RandomTurn(v);
  Actor1Ring(actors, r.a, r.perRing, r.rings, 0.0f, 0.0f, v);
}

// Slot 16's rings between its turning volleys: layout, longitude step
// (q x pi / divisor) and speed (qTerm x step + base, qTerm = qBase + qSign q).
struct Slot16Ring {
  RingCall ring;
  float divisor;
  int qBase;
  int qSign;
  float step;
  float base;
};
const Slot16Ring kSlot16Outer[4] = {
    {{6, 5, 2}, 12.0f, 10, -1, 0.2f, 2.0f},
    {{8, 5, 3}, 14.0f, 0, 1, 0.2f, 2.5f},
    {{10, 6, 3}, 16.0f, 0, 1, 0.3f, 3.0f},
    {{12, 6, 4}, 18.0f, 0, 1, 0.3f, 3.5f},
};
const Slot16Ring kSlot16Inner[4] = {
    {{6, 5, 2}, 6.0f, 0, 1, 0.3f, 2.0f},
    {{8, 5, 3}, 7.0f, 0, 1, 0.3f, 2.5f},
    {{10, 6, 3}, 8.0f, 0, 1, 0.4f, 3.0f},
    {{12, 6, 4}, 9.0f, 0, 1, 0.4f, 3.5f},
};

// Example: outer row 0 at c = 55 gives q = 11, longitude 11 pi / 12 and speed (10 - 11) x 0.2 + 2
// = 1.8. Row 1 at the same c gives 11 pi / 14 and 4.7.
void Slot16Rings(Actor* actors, const Slot16Ring& r, int q, float spread) {
  const float e = static_cast<float>(q) * kPi / r.divisor;
  const float speed = static_cast<float>(r.qBase + r.qSign * q) * r.step + r.base;
  SphereVolley v = CentreVolley(4, RowsFSF(FrameOf(actors[1])), speed, 150.0f);
  // Jitter is fixed at 1. The spread comes from the caller: 1 for the inner rings, 5 for the
  // outer.
  v.jitter = 1.0f;
  v.spread = spread;
  Actor1Ring(actors, r.ring.a, r.ring.perRing, r.ring.rings, 0.0f, e, v);
}

// A plain ring sphere of the last cards: layout, group and base speed.
struct PlainRing {
  RingCall ring;
  int group;
  float speed;
};

// extraSpeed is added to the table speed. Attack18 passes 0 or 1.
void FirePlain(Actor* actors, const PlainRing& r, float extraSpeed) {
  Actor1Ring(actors, r.ring.a, r.ring.perRing, r.ring.rings, 0.0f, 0.0f,
             CentreVolley(r.group, RowsFSF(FrameOf(actors[1])), extraSpeed + r.speed, 10.0f));
}

}  // namespace

void Stage4BossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 13);
  if (t % 5 != 0) return;
  // Row 0 uses 10 x 7 in 5 rings. The other rows use 12 x 8 in 6.
  const RingCall r = DifficultyRow(state) == 0 ? RingCall{10, 7, 5} : RingCall{12, 8, 6};
  TurningVolley(actors, sounds, 5, r, 3.0f, 5.0f);
}

void Stage4BossAttack14(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 14);
  if (t % 5 != 0) return;
  const int d = DifficultyRow(state);
  // Rows 1 and 2 share the smaller layout. Rows 0 and 3 get the larger one.
  const RingCall r = d == 1 || d == 2 ? RingCall{14, 9, 7} : RingCall{16, 10, 8};
  TurningVolley(actors, sounds, 5, r, 3.5f, 5.0f);
}

void Stage4BossAttack15(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 15);
  if (t % 5 != 0) return;
  TurningVolley(actors, sounds, 5, RingCall{14, 9, 6}, 5.0f, 4.0f);
  // Every fourth turning volley is joined by a plain group 10 ring at speed 7.
  if (t % 20 == 0) {
    SphereVolley v = CentreVolley(10, RowsFSF(FrameOf(actors[1])), 7.0f, 10.0f);
    v.jitter = 4.0f;
    Actor1Ring(actors, 6, 5, 2, 0.0f, 0.0f, v);
  }
}

// Each 80-frame cycle fires turning volleys at c = 0..20, outer rings at c = 25..35 and 55..65,
// and inner rings at c = 40..50. Frames c = 70 and 75 are quiet.
void Stage4BossAttack16(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 16);
  const int c = t % 80;
  const int d = DifficultyRow(state);
  const int q = c / 5;
  if (c % 5 == 0 && c <= 65) {
    if (c <= 20) {
      static constexpr RingCall kRings[4] = {{8, 8, 4}, {10, 10, 5}, {12, 12, 6}, {14, 14, 7}};
      static constexpr float kSpeeds[4] = {4.5f, 5.0f, 5.5f, 6.5f};
      // Group 7 for playerIndex 2 or 4, otherwise group 5.
      const int g = state.playerIndex == 2 || state.playerIndex == 4 ? 7 : 5;
      TurningVolley(actors, sounds, g, kRings[d], kSpeeds[d], 4.0f);
    } else if (c >= 40 && c <= 50) {
      PlaySe(sounds, kSoundShot1);
      Slot16Rings(actors, kSlot16Inner[d], q, 1.0f);
    } else {
      PlaySe(sounds, kSoundShot1);
      Slot16Rings(actors, kSlot16Outer[d], q, 5.0f);
    }
  }
  if (c == 0) MoveBoss(actors);
}

// Each 50-frame cycle fires ring pairs at c = 0 and c = 15 and a trio at c = 30.
void Stage4BossAttack18(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 18);
  const int c = t % 50;
  const int d = DifficultyRow(state);
  if (c == 0 || c == 15) {
    static constexpr PlainRing kPairs[4][2] = {
        {{{12, 8, 4}, 9, 3.0f}, {{12, 8, 4}, 9, 5.0f}},
        {{{14, 9, 5}, 9, 3.5f}, {{14, 9, 5}, 9, 5.5f}},
        {{{16, 10, 6}, 9, 4.0f}, {{16, 10, 6}, 9, 6.0f}},
        {{{18, 11, 7}, 9, 4.5f}, {{18, 11, 7}, 9, 6.5f}},
    };
    PlaySe(sounds, kSoundShot1);
    // k is 0 at c = 0 and 1 at c = 15, so the second pair is 1 faster. Row 0 fires speeds 3 and 5,
    // then 4 and 6.
    const float k = static_cast<float>(c / 15);
    for (const PlainRing& r : kPairs[d]) FirePlain(actors, r, k);
  }
  if (c == 30) {
    // Only rows 2 and 3 use g3: group 18 for playerIndex 5, otherwise group 6.
    const int g3 = state.playerIndex == 5 ? 18 : 6;
    // Not static, because g3 depends on the player index.
    const PlainRing kTrios[4][3] = {
        {{{14, 8, 4}, 7, 4.0f}, {{14, 8, 4}, 7, 6.0f}, {{10, 5, 3}, 4, 5.0f}},
        {{{16, 9, 5}, 7, 5.0f}, {{16, 9, 5}, 7, 7.0f}, {{12, 6, 3}, 4, 6.0f}},
        {{{18, 10, 6}, 7, 5.0f}, {{18, 10, 6}, 7, 7.0f}, {{8, 5, 2}, g3, 6.0f}},
        {{{20, 11, 7}, 7, 7.0f}, {{20, 11, 7}, 7, 8.0f}, {{10, 6, 3}, g3, 7.0f}},
    };
    PlaySe(sounds, kSoundShot1);
    for (const PlainRing& r : kTrios[d]) FirePlain(actors, r, 0.0f);
  }
  if (c == 0) MoveBoss(actors);
}

// Each 200-frame cycle fires 16 shots, every 10 frames at c = 0..150, then rests until the cycle
// ends.
void Stage4BossAttack19(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 19);
  const int c = t % 200;
  const int d = DifficultyRow(state);
  if (c < 160 && t % 10 == 0) {
    struct Row {
      int a;
      float divisor;
      float s1;
      float s2;
      float p3;
      float p5;
    };
    static const Row kRows[4] = {
        {6, 16.0f, 3.0f, 4.0f, 80.0f, kPi / 150.0f},
        {7, 20.0f, 4.0f, 5.0f, 70.0f, kPi / 120.0f},
        {8, 24.0f, 5.0f, 6.0f, 60.0f, kPi / 100.0f},
        {9, 28.0f, 6.0f, 7.0f, 50.0f, kPi / 80.0f},
    };
    PlaySe(sounds, kSoundShot1);
    // 200 is a multiple of 20, so shots alternate. c = 0, 20, ... use sign +1 and group 7; c = 10,
    // 30, ... use -1 and group 8.
    const bool even = t % 20 == 0;
    const float s = even ? 1.0f : -1.0f;
    const int g = even ? 7 : 8;
    const int q = c / 10;
    const Row& row = kRows[d];
    // The longitude grows with q = 0..15. Row 0 reaches 15 pi / 16, row 3 reaches 15 pi / 28.
    const float e = static_cast<float>(q) * kPi / row.divisor;
    const BossFrame fr = FrameOf(actors[1]);
    SphereVolley v = CentreVolley(g, AxisRows{{-fr.f, fr.s, Vector3{0.0f, 0.0f, 0.0f}}}, row.s1, 10.0f);
    // The first two parameters and the fifth all follow the shot's sign, so even and odd shots
    // mirror each other.
    SetParams(v, -s, -s, 0.0f, row.p3, s, row.p5);
    v.motion = &MotionSideStepFast;
    // The same volley fires twice. The second runs at s2, which is 1 above s1 on every row.
    BossMeridian(actors, row.a, row.a, e, 0.0f, v);
    v.baseSpeed = row.s2;
    BossMeridian(actors, row.a, row.a, e, 0.0f, v);
  }
  if (c == 0) MoveBoss(actors);
}

// Every 10 frames, two ring spheres fire from one random point on fixed axes. The boss moves every
// 50 frames.
void Stage4BossAttack20(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 20);
  const int d = DifficultyRow(state);
  if (t % 10 == 0) {
    struct Call {
      RingCall ring;
      float speed;
      float jitter;
      float spread;
      float lifetime;
    };
    static constexpr Call kFirst[4] = {
        {{4, 4, 0}, 2.0f, 0.0f, 4.0f, 10.0f},
        {{8, 8, 0}, 2.5f, 1.0f, 4.0f, 1.0f},
        {{8, 3, 1}, 3.0f, 0.0f, 4.0f, 10.0f},
        {{8, 3, 1}, 3.5f, 0.0f, 4.0f, 10.0f},
    };
    static constexpr Call kSecond[4] = {
        {{6, 6, 3}, 2.0f, 5.0f, 3.0f, 10.0f},
        {{8, 8, 4}, 2.5f, 4.0f, 3.0f, 10.0f},
        {{10, 10, 4}, 3.0f, 4.0f, 3.0f, 10.0f},
        {{12, 12, 6}, 3.5f, 4.0f, 3.0f, 10.0f},
    };
    // Fixed axes, whatever way the boss faces.
    const AxisRows axes{{{0.0001f, 0.0001f, 1.0f}, {1.0f, 0.0001f, 0.0001f}, {0.0001f, 0.0001f, 1.0f}}};
    PlaySe(sounds, kSoundShot1);
    // length starts at 50. The random direction of that length is then squashed to a fifth along
    // z.
    const int length = RandomUpTo(150) + 50;
    const Vector3 p = RandomDirection(static_cast<float>(length));
    const Vector3 offset{p.x, p.y, 0.2f * p.z};
    const Call* calls[2] = {&kFirst[d], &kSecond[d]};
    const int groups[2] = {10, 9};
    // Both spheres use kVelocityViaPoint: the first with a vector along -z, the second with a zero
    // vector.
    const Vector3 vectors[2] = {{0.0001f, 0.0001f, -10.0f}, {0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 2; ++i) {
      const Call& call = *calls[i];
      // The fourth argument is the table's lifetime. Row 1's first call uses 1 instead of 10.
      SphereVolley v = CentreVolley(groups[i], axes, call.speed, call.lifetime);
      v.offset = offset;
      v.vector = vectors[i];
      v.velocityMode = kVelocityViaPoint;
      v.jitter = call.jitter;
      v.spread = call.spread;
      Actor1Ring(actors, call.ring.a, call.ring.perRing, call.ring.rings, 0.0f, 0.0f, v);
    }
  }
  if (t % 50 == 0) MoveBoss(actors);
}
