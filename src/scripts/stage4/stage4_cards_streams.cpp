// Spell cards of the stage index 3 boss, slots 8 to 12 and 17: bullets
// streaming in from the arena's walls every frame while the boss fires
// spheres, and spheres whose bullets all take one new velocity at an age.
#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage4;

// Chooses which walls a stream uses. LeftAndRight alternates between the two side walls by point
// index.
enum class Walls { LeftAndFar, RightAndFar, LeftAndRight };

// A wall stream: `repeats(d)` points per frame on the walls, each flying
// into the arena along a random direction near the wall's inward axis. A
// speed of 0 spawns nothing (the draws are still made).
struct WallStream {
  Walls walls;
  // The bullet group of every point spawned.
  int group;
  // The speed for each difficulty row. A speed of 0 suppresses spawning on that row.
  float speeds[4];
};

// LeftAndRight streams get 2d points per frame: none on row 0, six on row 3. The other streams get
// d + 2, from two to five.
int StreamRepeats(const WallStream& s, int d) { return s.walls == Walls::LeftAndRight ? 2 * d : d + 2; }

void Stream(Actor* actors, const WallStream& s, int d) {
  const int repeats = StreamRepeats(s, d);
  for (int i = 0; i < repeats; ++i) {
    Vector3 p{};
    Vector3 axis{};
    // Even i puts the point on the x = -150 wall, odd i on x = 150. y and z are spread over that
    // wall.
    if (s.walls == Walls::LeftAndRight) {
      const int u = RandomUpTo(350);
      const int w = RandomUpTo(300);
      p = Vector3{static_cast<float>((i % 2) * 300 - 150), static_cast<float>(w - 150), static_cast<float>(u - 175)};
      // The sign of x follows the wall chosen by i.
      axis = Vector3{static_cast<float>((i % 2) * 20 - 10), 0.0f, -10.0f};
    } else {
      // One draw picks a spot along two joined walls: u >= 300 lands on the side wall, lower u on
      // the far wall at z = -175.
      const int u = RandomUpTo(650);
      const int w = RandomUpTo(300);
      const float side = s.walls == Walls::LeftAndFar ? -150.0f : 150.0f;
      // Example: u = 300 gives z = -175, the corner shared with the far wall.
      if (u >= 300) {
        p = Vector3{side, static_cast<float>(w - 150), static_cast<float>(u - 475)};
      } else {
        // x = 150 - u, so u = 0 lands at x = 150 and u = 299 at x = -149.
        p = Vector3{static_cast<float>(150 - u), static_cast<float>(w - 150), -175.0f};
      }
      axis = Vector3{s.walls == Walls::LeftAndFar ? -10.0f : 10.0f, 0.0f, -10.0f};
    }
    // The direction lies within pi / 8 of the axis. It is drawn before the speed check below.
    const Vector3 dir = RandomDirectionInCone(axis, 0.0f, kPi / 8.0f);
    const float speed = s.speeds[d];
    if (speed == 0.0f) continue;
    // The spawn position is relative to actor 1, so subtracting its position puts the bullet at
    // the absolute wall point p.
    SpawnBullet(actors, 1,
                {.group = s.group,
                 .offset = p - actors[1].position,
                 .positionMode = kPositionOffset,
                 .distance = 0.0f,
                 .axes = {},
                 .angles = {0.0f, 0.0f, 0.0f},
                 .vector = dir,
                 .velocityMode = kVelocityViaPoint,
                 .speed = speed,
                 .jitter = 0.0f,
                 .lifetime = 10.0f,
                 .params = {},
                 .motion = &MotionFastStart,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
}

// Rows 2 and 3 spawn nothing but still make their random draws each frame.
const WallStream kStream8{Walls::LeftAndFar, 5, {3.0f, 3.5f, 0.0f, 0.0f}};
// Row 0 spawns nothing.
const WallStream kStream9{Walls::RightAndFar, 5, {0.0f, 3.5f, 3.5f, 4.0f}};
// Row 0 gets zero points from StreamRepeats, so its speed is never read.
const WallStream kStream10{Walls::LeftAndRight, 5, {3.5f, 3.5f, 3.5f, 3.5f}};
// Uses group 6. Every row spawns.
const WallStream kStream17{Walls::LeftAndFar, 6, {3.0f, 3.5f, 4.0f, 4.5f}};

}  // namespace

// Streams from the left and far walls every frame. Every 20 frames, rows 0 and 1 add a ring
// sphere; rows 2 and 3 only play the sound.
void Stage4BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 8);
  const int d = DifficultyRow(state);
  Stream(actors, kStream8, d);
  if (t % 20 == 0) {
    PlaySe(sounds, kSoundShot2);
    if (d <= 1) {
      SphereVolley v = CentreVolley(5, RowsFSF(FrameOf(actors[1])), d == 0 ? 3.5f : 4.5f, 10.0f);
      v.jitter = 4.0f;
      v.spread = 3.0f;
      v.motion = &MotionFastStart;
      if (d == 0) {
        Actor1Ring(actors, 10, 6, 3, 0.0f, 0.0f, v);
      } else {
        Actor1Ring(actors, 14, 8, 4, 0.0f, 0.0f, v);
      }
    }
  }
}

void Stage4BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 9);
  const int d = DifficultyRow(state);
  Stream(actors, kStream9, d);
  if (t % 20 == 0) {
    PlaySe(sounds, kSoundShot2);
    // g and p1 are drawn every 20 frames even on row 0, which fires nothing.
    const Vector3 g = RandomDirectionInCone(Vector3{0.0f, 1.0f, 0.0f}, 0.0f, kPi / 8.0f);
    const int p1 = RandomUpTo(30) + 20;
    if (d >= 1) {
      SphereVolley v = CentreVolley(5, RowsFSF(FrameOf(actors[1])), d == 3 ? 3.5f : 2.0f, 10.0f);
      v.jitter = 4.0f;
      v.spread = 3.0f;
      // The parameters are 10, the random age p1, a turn of -pi / 100, and the random direction g.
      SetParams(v, 10.0f, static_cast<float>(p1), -kPi / 100.0f, g.x, g.y, g.z);
      v.motion = &MotionTurnWindow;
      // Row 3 gets 9 x 9 at speed 3.5. Rows 1 and 2 get 7 x 7 at speed 2.
      const int a = d == 3 ? 9 : 7;
      BossMeridian(actors, a, a, 0.0f, 0.0f, v);
    }
  }
}

void Stage4BossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 10);
  const int d = DifficultyRow(state);
  Stream(actors, kStream10, d);
  if (t % 20 == 0) {
    PlaySe(sounds, kSoundShot2);
    const BossFrame fr = FrameOf(actors[1]);
    SphereVolley v = CentreVolley(5, RowsFSF(fr), 4.5f, 10.0f);
    v.jitter = 4.0f;
    v.spread = 3.0f;
    // The boss's forward axis, scaled by 1/10 and fixed at firing, becomes the first three
    // MotionAccelerate parameters for every bullet of the ring.
    SetParams(v, fr.f.x / 10.0f, fr.f.y / 10.0f, fr.f.z / 10.0f, 0.0f, 0.0f, 0.0f);
    v.motion = &MotionAccelerate;
    Actor1Ring(actors, 8, 6, 3, 0.0f, 0.0f, v);
  }
}

// The same on every row: every 15 frames it fires nine rings, each given its own new velocity at
// age 35.
void Stage4BossAttack11(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 11);
  const BossFrame fr = FrameOf(actors[1]);
  if (t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    // t % 30 is 0 or 15 here, so e alternates between 0 and pi / 12 from one shot to the next.
    const float e = static_cast<float>(t % 30) * kPi / 15.0f / 12.0f;
    for (int i = 0; i <= 2; ++i) {
      for (int j = 0; j <= 2; ++j) {
        // The side axis, scaled to length 4, is turned by i x pi / 3 about the forward axis, then
        // by j x pi / 3 about the side axis. This gives nine distinct velocities.
        Vector3 v = TransformDirection(fr.s * 4.0f, RotationAboutAxis(fr.f, static_cast<float>(i) * kPi / 3.0f));
        v = TransformDirection(v, RotationAboutAxis(fr.s, static_cast<float>(j) * kPi / 3.0f));
        SphereVolley volley = CentreVolley(11, RowsFSF(fr), 4.0f, 10.0f);
        SetParams(volley, v.x, v.y, v.z, 35.0f, 0.0f, 0.0f);
        volley.motion = &MotionSetVelocityAt;
        Actor1Ring(actors, 6, 6, 1, e, e, volley);
      }
    }
  }
  if (t % 90 == 0) MoveBoss(actors);
}

void Stage4BossAttack12(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 12);
  if (t % 20 != 0) return;
  const BossFrame fr = FrameOf(actors[1]);
  PlaySe(sounds, kSoundShot1);
  // One draw per shot gives m in steps of 0.5 from 1.0. All three spheres of the shot share it.
  const float m = static_cast<float>(RandomUpTo(6)) * 0.5f + 1.0f;
  for (int k = 0; k <= 2; ++k) {
    // The three spheres have speeds 2, 4.5 and 7.
    SphereVolley v = CentreVolley(11, RowsFS0(fr), 2.5f * static_cast<float>(k) + 2.0f, 10.0f);
    // At age 30 every bullet of the shot takes the same velocity, m times the boss's forward axis.
    SetParams(v, m * fr.f.x, m * fr.f.y, m * fr.f.z, 30.0f, 0.0f, 0.0f);
    v.motion = &MotionSetVelocityAt;
    BossMeridian(actors, 8, 8, 0.0f, 0.0f, v);
  }
}

void Stage4BossAttack17(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  DeclareAtZero(state, sounds, 17);
  const int d = DifficultyRow(state);
  Stream(actors, kStream17, d);
  if (t % 20 == 0) {
    PlaySe(sounds, kSoundShot2);
    static constexpr int kA[4] = {5, 6, 7, 8};
    static constexpr float kSpeed[4] = {1.5f, 2.0f, 2.5f, 3.0f};
    const BossFrame fr = FrameOf(actors[1]);
    // Group 5 for playerIndex 5, otherwise group 4.
    SphereVolley v = CentreVolley(state.playerIndex == 5 ? 5 : 4, RowsFSF(fr), kSpeed[d], 10.0f);
    v.jitter = 4.0f;
    v.spread = 3.0f;
    // The forward axis is scaled by 1/20, half the factor Attack10 uses.
    SetParams(v, fr.f.x / 20.0f, fr.f.y / 20.0f, fr.f.z / 20.0f, 0.0f, 0.0f, 0.0f);
    v.motion = &MotionAccelerate;
    BossMeridian(actors, kA[d], kA[d], 0.0f, 0.0f, v);
  }
}
