// Spell cards of the stage index 3 boss, slots 3 to 7: three grids of
// side-stepping meridian bullets and two laser fans.
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage4;

// One side-step grid: a boss meridian sphere whose bullets turn to their
// side axis (direction s) at age 5 and then turn by pi / 60 per tick about
// (1, 1, 0) until age p3.
struct GridCall {
  // Passed unchanged as BossMeridian's first two arguments. Attack4 on row 3 passes 4 and 5, so
  // the two may differ.
  int a;
  int b;
  float speed;
  // Copied into the volley's spread field.
  float spread;
  // Sent as the fourth motion parameter. The cards here use 60 or 80.
  float p3;
  // The side-step sign, +1 or -1, sent as the fifth motion parameter. The cards flip it to get
  // mirrored grids.
  float side;
};

// Builds a centre volley on the boss's forward and side rows, with fourth argument 10. It sets the
// six MotionSideStep parameters and fires a boss meridian sphere with offset as both angle
// arguments, so a rising offset turns each successive sphere.
void Grid(Actor* actors, const BossFrame& fr, int group, const GridCall& g, float offset) {
  SphereVolley v = CentreVolley(group, RowsFS0(fr), g.speed, 10.0f);
  v.spread = g.spread;
  // The order is the turn axis (1, 1, 0), the end age p3, the side sign, and the per-tick turn of
  // pi / 60.
  SetParams(v, 1.0f, 1.0f, 0.0f, g.p3, g.side, kPi / 60.0f);
  v.motion = &MotionSideStep;
  BossMeridian(actors, g.a, g.b, offset, offset, v);
}

// The volleys of an 80-frame grid cycle: c = 0, 5, ..., 40.
bool GridVolley(int c) { return c <= 40 && c % 5 == 0; }

// Group 5 when playerIndex is 5, group 4 otherwise. Attack5 does not call this and always uses
// group 4.
int GridGroup(const GameState& state) { return state.playerIndex == 5 ? 5 : 4; }

}  // namespace

// Only difficulty rows 0 and 1 fire grids. On rows 2 and 3 the card still declares and moves the
// boss but spawns nothing.
void Stage4BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 3);
  const int c = t % 80;
  const int d = DifficultyRow(state);
  const BossFrame fr = FrameOf(actors[1]);
  if (GridVolley(c)) {
    // half is 0 for c = 0..10, 1 for c = 15..25, and 0 again for c = 30..40, so the side sign
    // flips twice within one cycle.
    const int half = (c / 15) % 2;
    // first is true on even 80-frame cycles. On odd cycles every sign is inverted.
    const bool first = t % 160 < 80;
    // Example: t = 15 gives half 1 and first true, so s = -1. t = 95 has the same c but first is
    // false, so s = +1.
    const float s = (half == 0 && first) || (half == 1 && !first) ? 1.0f : -1.0f;
    PlaySe(sounds, kSoundShot1);
    if (d == 0) {
      // The offset grows by pi / 160 per frame of c and reaches pi / 4 at c = 40. Row 1 grows by
      // pi / 200 and reaches pi / 5.
      Grid(actors, fr, GridGroup(state), {4, 4, 3.0f, 3.0f, 60.0f, s}, static_cast<float>(c) * kPi / 5.0f * 0.03125f);
    } else if (d == 1) {
      Grid(actors, fr, GridGroup(state), {5, 5, 4.0f, 3.0f, 60.0f, s}, static_cast<float>(c) * kPi / 5.0f / 40.0f);
    }
  }
  // One move per 80-frame cycle, placed after the last volley at c = 40.
  if (c == 75) MoveBoss(actors);
}

// Row 0 fires nothing. Rows 1 and 2 share one layout, and row 3 uses denser, faster grids.
void Stage4BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 4);
  const int c = t % 80;
  const int d = DifficultyRow(state);
  const BossFrame fr = FrameOf(actors[1]);
  if (GridVolley(c)) {
    PlaySe(sounds, kSoundShot1);
    const int g = GridGroup(state);
    if (d == 1 || d == 2) {
      // The offset is c x pi / 100, so it reaches 0.4 pi at c = 40.
      const float e = static_cast<float>(c) * kPi / 5.0f / 20.0f;
      // Each volley fires two grids with the same offset but opposite side signs and different
      // speed and spread.
      Grid(actors, fr, g, {4, 4, 3.5f, 1.0f, 80.0f, 1.0f}, e);
      Grid(actors, fr, g, {4, 4, 3.0f, 3.0f, 80.0f, -1.0f}, e);
    } else if (d == 3) {
      // The offset is c x pi / 120, so it reaches pi / 3 at c = 40.
      const float e = static_cast<float>(c) * kPi / 5.0f / 24.0f;
      Grid(actors, fr, g, {4, 5, 4.5f, 1.0f, 60.0f, 1.0f}, e);
      Grid(actors, fr, g, {5, 4, 4.0f, 3.0f, 60.0f, -1.0f}, e);
    }
  }
  if (c == 75) MoveBoss(actors);
}

// The same at every difficulty row.
void Stage4BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 5);
  const int c = t % 80;
  const BossFrame fr = FrameOf(actors[1]);
  if (GridVolley(c)) {
    PlaySe(sounds, kSoundShot1);
    const float e = static_cast<float>(c) * kPi / 5.0f / 20.0f;
    Grid(actors, fr, 4, {5, 5, 4.5f, 1.0f, 80.0f, 1.0f}, e);
    Grid(actors, fr, 4, {5, 5, 4.0f, 3.0f, 80.0f, -1.0f}, e);
    // This check runs only inside grid frames, and 80 is not a multiple of 15, so the count per
    // cycle varies. The first cycle fires at t = 0, 15 and 30; the second at t = 90, 105 and 120.
    if (t % 15 == 0) {
      SphereVolley v = CentreVolley(11, RowsFSF(fr), 3.0f, 10.0f);
      v.jitter = 4.0f;
      v.spread = 6.0f;
      Actor1Ring(actors, 5, 5, 2, 0.0f, 0.0f, v);
    }
  }
  if (c == 75) MoveBoss(actors);
}

// Each 120-frame cycle has a laser phase for c < 60 and a ring phase for c = 60..95. Frames c =
// 100..115 are quiet apart from the move at 110.
void Stage4BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 6);
  const int c = t % 120;
  const int d = DifficultyRow(state);
  const BossFrame fr = FrameOf(actors[1]);
  // 120 is a multiple of 5, so t % 5 == 0 matches c % 5 == 0. This gives 12 laser rings, at c =
  // 0..55.
  if (c < 60 && t % 5 == 0) {
    PlaySe(sounds, kSoundLaser);
    const int a = d == 0 ? 12 : 16;
    const int perRing = d == 0 ? 6 : 8;
    const float speed = d == 0 ? 8.0f : 10.0f;
    // The longitude turns by pi / 60 per frame of c, so the last ring, at c = 55, sits at 11 pi /
    // 12.
    Actor1Ring(actors, a, perRing, 1, 0.0f, static_cast<float>(c) * kPi / 5.0f / 12.0f,
               CentreVolley(11, RowsFSF(fr), speed, 10.0f));
  } else if (c >= 60 && c < 100 && t % 5 == 0) {
    PlaySe(sounds, kSoundShot1);
    // q runs from 12 to 19 over the ring phase.
    const int q = c / 5;
    // Its base speed is set from q in each row's branch below.
    SphereVolley slow = CentreVolley(0, RowsFSF(fr), 0.0f, 10.0f);
    slow.jitter = 4.0f;
    if (d == 0) {
      Actor1Ring(actors, 10, 8, 3, 0.0f, 0.0f, CentreVolley(4, RowsFSF(fr), 6.0f, 10.0f));
      // The slow rings speed up from 1.5 at q = 12 to 2.9 at q = 19.
      slow.baseSpeed = static_cast<float>(q - 12) * 0.2f + 1.5f;
      Actor1Ring(actors, 10, 8, 3, 0.0f, 0.0f, slow);
    } else {
      Actor1Ring(actors, 12, 10, 4, 0.0f, 0.0f, CentreVolley(4, RowsFSF(fr), 8.0f, 10.0f));
      // The speed runs from 2.0 at q = 12 to 4.1 at q = 19.
      slow.baseSpeed = static_cast<float>(q - 12) * 0.3f + 2.0f;
      Actor1Ring(actors, 12, 10, 3, 0.0f, 0.0f, slow);
    }
  }
  if (c == 60 || c == 110) MoveBoss(actors);
}

// The first part of the cycle (c <= 60) spins a six-spoke laser star and fires meridian pairs. The
// rest fires rings, on rows 2 and 3 only.
void Stage4BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 7);
  const int c = t % 120;
  const int d = DifficultyRow(state);
  const Actor& boss = actors[1];
  const BossFrame fr = FrameOf(boss);
  if (c <= 60) {
    if (t % 5 == 0) {
      PlaySe(sounds, kSoundLaser);
      const Vector3 zero{0.0f, 0.0f, 0.0f};
      // Six spokes sit pi / 3 apart, and the star turns pi / 12 per shot. The distance shrinks
      // from 14 at c = 0 to 2 at c = 60.
      for (int k = 0; k <= 5; ++k) {
        SpawnBullet(
            actors, 1,
            {.group = 11,
             .offset = fr.f * 20.0f,
             .positionMode = kPositionRotated,
             .distance = static_cast<float>(14 - c / 5),
             .axes = AxisRows{{fr.f, zero, zero}},
             .angles = {static_cast<float>(c / 5) * kPi / 12.0f + static_cast<float>(k) * kPi / 3.0f, 0.0f, 0.0f},
             .vector = zero,
             .velocityMode = kVelocityRadial,
             .speed = 0.0f,
             .jitter = 0.0f,
             .lifetime = -20.0f,
             .params = {boss.position.x, boss.position.y, boss.position.z, 0.0f, 0.0f, 0.0f},
             .motion = &MotionConstant,
             .additive = 0,
             .subtractive = 0,
             .size = 1.0f});
      }
    }
    // With c <= 60 and 120 divisible by 15, this fires at c = 0, 15, 30, 45 and 60.
    if (t % 15 == 0) {
      PlaySe(sounds, kSoundShot1);
      // Row 2 gets fewer and slower bullets than the other rows.
      const int a = d == 2 ? 10 : 12;
      const float s = d == 2 ? 5.5f : 6.5f;
      for (int k = 0; k <= 1; ++k) {
        // The second sphere is turned pi / 32 in both angles and is 1 faster.
        const float e = static_cast<float>(k) * kPi * 0.03125f;
        Actor1Meridian(actors, a, a, e, e, CentreVolley(0, RowsFS0(fr), static_cast<float>(k) + s, 100.0f));
      }
    }
  } else if (t % 6 == 0) {
    PlaySe(sounds, kSoundShot1);
    // Rows 0 and 1 play the sound but fire nothing.
    if (d >= 2) {
      const int a = d == 2 ? 6 : 8;
      const float v = d == 2 ? 7.0f : 8.0f;
      for (int k = 0; k < 2; ++k) Actor1Ring(actors, a, a, 2, 0.0f, 0.0f, CentreVolley(4, RowsFSF(fr), v, 70.0f));
    }
  }
  if (c == 60 || c == 110) MoveBoss(actors);
}
