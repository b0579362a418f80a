// BehaviourRoutines 27 to 30 (the Extra stage's road enemies and the Extra
// midboss's familiars), 32 (the Phantasm boss bouncing off the walls), 34 and
// 35 (the Phantasm stage's familiars and road enemies). These read nothing
// of the GameState.
#include <cmath>

#include "core/direction_helpers.h"
#include "objects/actor_update.h"
#include "objects/behaviour_routines.h"
#include "objects/behaviour_support.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_random.h"

using namespace behaviour;

namespace {

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// s of the multi-volley patterns: +1 for an even phase k, -1 for an odd one.
float PhaseSign(int k) { return k % 2 == 0 ? 1.0f : -1.0f; }

// Fade-in of the Phantasm familiars: t / 10 up to t = 10.
void FadeIn10(const Actor& a, float t) {
  if (t <= 10.0f) SetModelFade(a, t / 10.0f);
}

}  // namespace

// Motion is set every tick by Swing, but a ring is fired only on ticks that SlotStagger accepts
// for this slot. Role 0 uses the small ring settings and any other role the larger ones. Both fire
// into group 19 at speed 10.
void BehaviourRoutine27(GameState&, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  Swing(a, t);
  // The early return comes after Swing, so the actor keeps moving on ticks when it does not fire.
  if (!SlotStagger(t, slot)) return;
  if (a.role == 0) {
    FireRing(actors, OwnFrame(a), Ring{.a = 4, .n = 4, .b = 0, .group = 19, .speed = 10.0f});
  } else {
    FireRing(actors, OwnFrame(a), Ring{.a = 12, .n = 6, .b = 1, .group = 19, .speed = 10.0f});
  }
}

// Role 0 dips and fires once, at t = 25. Every other role follows a three-part path: along P012
// until t = 15, held still from 15 to 30, then along P345. These roles fire once, at t = 15.
void BehaviourRoutine28(GameState&, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  if (a.role == 0) {
    Dip(a, t, 20.0f, 55.0f, 3.0f);
    // The test is exact equality, so the volley fires only on the one tick whose timer equals 25.
    if (t != 25.0f) return;
    ShotSound(sounds);
    // The three rings leave at speeds 10, 12 and 14 before SlowDown is applied with 10.
    for (int k = 0; k < 3; ++k) {
      FireRing(actors, OwnFrame(a),
               SlowDown(Ring{.a = 14, .n = 7, .b = 3, .group = 0, .speed = 10.0f + 2.0f * AsFloat(k)}, 10.0f));
    }
    return;
  }
  if (t < 15.0f) {
    a.velocity = P012(a) * 3.0f;
  } else if (t < 30.0f) {
    a.velocity = kZero;
  } else {
    a.velocity = P345(a) * 3.0f;
  }
  if (t != 15.0f) return;
  ShotSound(sounds);
  // Role 2 uses b = 3 and every other role b = 1. Integer halving gives half = 1 for role 2 and 0
  // otherwise. For role 2 the first loop's speeds are 10, 12 and 14 and the second's 9, 11, 13 and
  // 15. Other roles get 11, 13, 15 and 10, 12, 14, 16.
  const int h = a.role == 2 ? 3 : 1;
  const int half = h / 2;
  for (int k = 0; k < 3; ++k) {
    FireRing(
        actors, OwnFrame(a),
        SlowDown(Ring{.a = 64, .n = 8, .b = h, .group = 0, .speed = AsFloat(11 + 2 * k - half), .poles = 0}, 20.0f));
  }
  // The second layer has b one higher than the first and is turned by pi / 8 through d.
  for (int k = 0; k < 4; ++k) {
    FireRing(
        actors, OwnFrame(a),
        SlowDown(Ring{.a = 48, .n = 8, .b = h + 1, .d = kPi / 8.0f, .group = 0, .speed = AsFloat(10 + 2 * k - half)},
                 20.0f));
  }
}

namespace {

// Number 29's volleys by role; each plays the shot sound first.
void BigFairyVolleys(Actor* actors, const Actor& a, float t, SoundSet* sounds) {
  const VolleyFrame frame = OwnFrame(a);
  switch (a.role) {
    // Role 0 fires two rings on every tick with t in [35, 43), so u runs from 0 to below 8. One
    // ring's speed falls (4 at u = 0, 1.2 at u = 7) while the other's rises (8 to 10.8). Their d
    // angles grow at different rates, pi / 72 against pi / 64 per unit of u.
    case 0:
      if (t >= 35.0f && t < 43.0f) {
        const float u = t - 35.0f;
        ShotSound(sounds);
        FireRing(actors, frame,
                 Ring{.a = 10,
                      .n = 14,
                      .b = 4,
                      .c = u * kPi / 72.0f,
                      .d = u * kPi / 72.0f,
                      .group = 1,
                      .speed = 4.0f - 0.4f * u});
        FireRing(actors, frame,
                 Ring{.a = 10,
                      .n = 14,
                      .b = 4,
                      .c = u * kPi / 72.0f,
                      .d = u * kPi / 64.0f,
                      .group = 1,
                      .speed = 8.0f + 0.4f * u});
      }
      break;
    case 1:
    case 2:
      // Roles 1 and 2 fire in four 16-tick windows starting at 35, 51, 67 and 83; the last ends at
      // 99. Within a window they fire only on even ticks. The windows do not overlap, so at most
      // one ring is fired per tick. PhaseSign flips the spin of d from one window to the next.
      // Role 1 uses group 1 with base speed 2, role 2 group 0 with base speed 4.
      for (int k = 0; k < 4; ++k) {
        const float start = 35.0f + 16.0f * AsFloat(k);
        if (!(t >= start && t < start + 16.0f && EvenTick(t))) continue;
        const float u = t - start;
        ShotSound(sounds);
        FireRing(actors, frame,
                 Ring{.a = 8,
                      .n = 10,
                      .b = 3,
                      .c = u * kPi / 72.0f,
                      .d = PhaseSign(k) * u * kPi / 72.0f,
                      .group = a.role == 1 ? 1 : 0,
                      .speed = (a.role == 1 ? 2.0f : 4.0f) + 0.2f * u});
      }
      break;
    case 3:
      // Role 3 has six windows 34 apart, starting at 35, 69, 103, 137, 171 and 205. For the first
      // 14 ticks of each window it fires every tick. From start + 14 to start + 30 it fires only
      // on even ticks, and the last 4 ticks are silent. Example: k = 1, t = 80 gives u = 11 and s
      // = -1, so d = -11pi/30.
      for (int k = 0; k < 6; ++k) {
        const float start = 35.0f + 34.0f * AsFloat(k);
        const float u = t - start;
        const float s = PhaseSign(k);
        if (t >= start && t < start + 14.0f) {
          ShotSound(sounds);
          FireRing(actors, frame,
                   Ring{.a = 12,
                        .n = 8,
                        .b = 4,
                        .c = u * kPi / 60.0f,
                        .d = s * u * kPi / 30.0f,
                        .group = 10,
                        .speed = 4.0f + 0.8f * u});
        } else if (t >= start + 14.0f && t < start + 30.0f && EvenTick(t)) {
          // u is not reset here, so this phase's c and d start from u = 14. The -s spins d the
          // other way from the first phase of the same window.
          ShotSound(sounds);
          FireRing(actors, frame,
                   Ring{.a = 8,
                        .n = 6,
                        .b = 3,
                        .c = u * kPi / 256.0f,
                        .d = -s * u * kPi / 128.0f,
                        .group = 11,
                        .speed = 6.0f + 0.3f * u,
                        .poles = 0});
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

// The actor travels at speed 3 along z except inside its stop window, which runs from t = 25 to
// kStopEnd of its role. Every volley of BigFairyVolleys starts at t = 35, inside that window. For
// role 0 the actor stops from 25 to 43 and fires from 35 to 43.
void BehaviourRoutine29(GameState&, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  // The end of each role's stop window (it starts at t = 25).
  static constexpr float kStopEnd[4] = {43.0f, 99.0f, 109.0f, 249.0f};
  // Leaving on any role outside 0 to 3 keeps the kStopEnd lookup within the array.
  if (a.role < 0 || a.role > 3) return;
  ResetAim(a);
  const bool stopped = t >= 25.0f && t < kStopEnd[a.role];
  a.velocity = stopped ? kZero : Vector3{0.0f, 0.0f, 3.0f};
  BigFairyVolleys(actors, a, t, sounds);
}

namespace {

// Number 30, roles 0 to 4: the Extra midboss's familiars. They fire from
// their own place wherever the midboss stands.
void MidbossFamiliar(Actor* actors, Actor& a, float t, SoundSet* sounds) {
  const int role = a.role;
  // Roles 0, 1 and 3 call ResetAim every tick; roles 2 and 4 never do.
  if (role == 0 || role == 1 || role == 3) ResetAim(a);
  VolleyFrame frame = RelativeFrame(actors, a);
  switch (role) {
    case 0:
      if (EveryNth(t, 34, 22)) {
        ShotSound(sounds);
        FireRing(actors, frame, Ring{.a = 16, .n = 12, .b = 14, .group = 21, .speed = 3.0f});
      }
      break;
    case 1:
      if (EveryNth(t, 16, 14)) {
        ShotSound(sounds);
        // Each firing tick sends two rings. The second is offset by pi / 24 in c and pi / 16 in d;
        // the first has no offset.
        for (int k = 0; k < 2; ++k) {
          FireRing(actors, frame,
                   Ring{.a = 12,
                        .n = 8,
                        .b = 6,
                        .c = AsFloat(k) * kPi / 24.0f,
                        .d = AsFloat(k) * kPi / 16.0f,
                        .group = 10,
                        .speed = 2.5f});
        }
      }
      break;
    case 2:
      if (EveryNth(t, 22, 21)) {
        ShotSound(sounds);
        FireRing(actors, frame, Ring{.a = 20, .n = 10, .b = 6, .group = 11, .speed = 5.0f});
      }
      break;
    case 3:
      if (EveryNth(t, 16, 10)) {
        PlaySound(sounds, kShot2Sound);
        // Only role 3 replaces the frame's axis rows, which is why frame is not const. Its rows
        // are the familiar's forward, the cross product of Actor 1's up and forward, and the
        // forward again.
        frame.axes = AxisRows{{a.forward, Cross3(actors[1].up, actors[1].forward), a.forward}};
        FireRing(actors, frame,
                 Ring{.a = 10,
                      .n = 8,
                      .b = 7,
                      .group = 23,
                      .speed = 3.5f,
                      .jitter = 4.0f,
                      .spread = 3.0f,
                      .lifetime = 10.0f,
                      .params = {0.05f, 0.05f, 0.07f},
                      .motion = &MotionAccelerate});
      }
      break;
    case 4:
      if (EveryNth(t, 16, 10)) {
        ShotSound(sounds);
        // A random direction within pi / 8 of +y is turned about z by a random whole number of
        // degrees, which is converted to radians.
        Vector3 dir = RandomDirectionInCone(Vector3{0.0f, 1.0f, 0.0f}, 0.0f, kPi / 8.0f);
        const int twist = RandomUpTo(359);
        RotateAboutAxis(dir, Vector3{0.0f, 0.0f, 1.0f}, AsFloat(twist) * kPi / 180.0f);
        const int pause = RandomUpTo(30);
        // params[1] is built on params[0] plus 5, so the turn time always comes after the pause
        // end for non-negative rolls. Example: pause 10 and turnAt 4 give p0 = 30 and p1 = 39.
        a.params[0] = AsFloat(pause + 20);
        const int turnAt = RandomUpTo(20);
        a.params[1] = AsFloat(turnAt) + a.params[0] + 5.0f;
        const int turn = RandomUpTo(12);
        // Worked values: turn 7 gives pi / 12, which is doubled to pi / 6. Turn 6 gives 0, which
        // stays 0. Turn 4 gives -pi / 6, which is left as it is.
        float p2 = AsFloat(turn - 6) * kPi / 12.0f;
        if (std::fabs(p2) < kPi / 6.0f) p2 = p2 * 2.0f;  // 0 or at least pi / 6
        a.params[2] = p2;
        // SetP345 runs before the copy below, so whatever it stores in the actor's params reaches
        // the ring.
        SetP345(a, dir);
        Ring ring{.a = 12,
                  .n = 8,
                  .b = 5,
                  .group = 22,
                  .speed = 2.0f,
                  .jitter = 5.0f,
                  .lifetime = 10.0f,
                  .motion = &MotionPauseThenTurn};
        for (int k = 0; k < 6; ++k) ring.params[k] = a.params[k];
        FireRing(actors, frame, ring);
      }
      break;
    default:
      break;
  }
  // Fade-in over the first 12 ticks: t = 6 gives 0.5. After that the model is fully shown.
  SetModelFade(a, t < 12.0f ? t / 12.0f : 1.0f);
}

// Number 30, roles 5 to 9: turrets around the Extra boss's home point that
// vanish at t = 66.
void RoadTurret(Actor* actors, Actor& a, float t, SoundSet* sounds) {
  const int role = a.role;
  if (role == 5 || role == 6 || role == 9) ResetAim(a);
  // Firing starts only after t = 12. All four remaining roles share the sound and the frame.
  if (EveryNth(t, 6) && t > 12.0f) {
    ShotSound(sounds);
    const VolleyFrame frame = OwnFrame(a);
    // With w = (t - 12) * pi, the angle w / 360 grows by a degree per tick; at t = 24 it is pi /
    // 30. Role 9's w / 96 turns faster and reaches pi / 8 at t = 24.
    const float w = (t - 12.0f) * kPi;
    switch (role) {
      case 5:
        FireRing(actors, frame,
                 SlowDown(Ring{.a = 14, .n = 12, .b = 8, .c = -w / 360.0f, .d = w / 360.0f, .group = 20, .speed = 6.0f},
                          10.0f));
        break;
      case 6:
        FireRing(actors, frame,
                 SlowDown(Ring{.a = 12,
                               .n = 14,
                               .b = 8,
                               .c = -w / 360.0f,
                               .d = w / 360.0f,
                               .group = 20,
                               .speed = 5.0f,
                               .jitter = 5.0f,
                               .spread = 4.0f},
                          10.0f));
        break;
      case 7:
        FireRing(actors, frame, SlowDown(Ring{.a = 18, .n = 10, .b = 6, .group = 19, .speed = 7.0f}, 10.0f));
        break;
      case 8:
        for (int k = 0; k < 4; ++k) {
          FireRing(actors, frame,
                   SlowDown(Ring{.a = 4, .n = 3, .b = 0, .group = 19, .speed = 7.0f + 2.0f * AsFloat(k)}, 10.0f));
        }
        break;
      // Only roles 5 to 9 reach this function, so the default is role 9.
      default:  // 9
        for (int k = 0; k < 3; ++k) {
          FireRing(actors, frame,
                   SlowDown(Ring{.a = 10,
                                 .n = 9,
                                 .b = 8,
                                 .c = -w / 96.0f,
                                 .d = w / 96.0f,
                                 .group = 20,
                                 .speed = 4.0f + 2.0f * AsFloat(k)},
                            10.0f));
        }
        break;
    }
  }
  // The return skips setting a fade on the ending tick.
  if (t == 66.0f) {
    EndActor(a);
    return;
  }
  // The model fades in over the first 12 ticks and out over the 12 ticks before 66; t = 60 gives
  // 0.5.
  if (t < 12.0f)
    SetModelFade(a, t / 12.0f);
  else if (t > 54.0f)
    SetModelFade(a, (66.0f - t) / 12.0f);
  else
    SetModelFade(a, 1.0f);
}

}  // namespace

// Roles outside 0 to 9 do nothing.
void BehaviourRoutine30(GameState&, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  if (a.role >= 0 && a.role <= 4) {
    MidbossFamiliar(actors, a, t, sounds);
  } else if (a.role >= 5 && a.role <= 9) {
    RoadTurret(actors, a, t, sounds);
  }
}

namespace {

constexpr float kWall = 175.0f;

// Which component of the travel vector the walls reflect this tick: 0 x,
// 2 z, 1 y (tested in that order), or -1 none.
int BounceAxis(Vector3 p, Vector3 travel) {
  // A wall counts only when the boss is past it and still moving outward. A boss already heading
  // back in is therefore not reflected again while it is still outside. Only one axis is reflected
  // per tick; at a corner, the next axis waits for a later tick.
  if ((p.x > kWall && travel.x > 0.0f) || (p.x < -kWall && travel.x < 0.0f)) return 0;
  if ((p.z > kWall && travel.z > 0.0f) || (p.z < -kWall && travel.z < 0.0f)) return 2;
  if ((p.y > kWall && travel.y > 0.0f) || (p.y < -kWall && travel.y < 0.0f)) return 1;
  return -1;
}

}  // namespace

// The routine always acts on Actor 1, whatever the slot. Its velocity is taken from P012 on every
// tick, bounce or not.
void BehaviourRoutine32(GameState&, Actor* actors, int, SoundSet* sounds) {
  Actor& boss = actors[1];
  const int axis = BounceAxis(boss.position, P012(boss));
  if (axis >= 0) {
    // The index returned by BounceAxis is used directly as the params index to flip.
    boss.params[axis] = -boss.params[axis];
    const Vector3 cone = RandomDirectionInCone(P012(boss), 0.0f, kPi / 12.0f);
    // After the random tilt of up to pi / 12, normalising and scaling by 8 gives the boss a speed
    // of 8 after every bounce.
    SetP012(boss, Normalize3(cone) * 8.0f);
    const Vector3 row0 = RandomDirectionInCone(boss.forward, 0.0f, kPi / 12.0f);
    const AxisRows axes{{row0, Cross3(boss.up, boss.forward), kZero}};
    ShotSound(sounds);
    SphereVolley v{};
    v.group = 4;
    v.offset = kZero;
    v.distance = 10.0f;
    v.axes = axes;
    v.vector = kZero;
    v.velocityMode = kVelocityRadial;
    v.baseSpeed = 8.0f;
    v.lifetime = 1.0f;
    v.motion = &MotionConstant;
    // A 12 by 12 meridian sphere is fired around the boss only on bounce ticks.
    SpawnBossMeridianSphere(actors, MeridianLayout{12, 12, 0.0f, 0.0f}, v, 1.5f);
  }
  boss.velocity = P012(boss);
}

namespace {

// Number 34, role 4: a familiar steered by the boss, leaving a two-tick
// mark each tick; B3 (the turn step) and B5 (the end time) are Actor 1's p3
// and p5.
void SteeredFamiliar(Actor* actors, Actor& a, float t, SoundSet* sounds) {
  // Both values are read from Actor 1 on every tick, so changes Actor 1 makes to them take effect
  // at once.
  const float turnStep = actors[1].params[3];
  const float endTime = actors[1].params[5];
  a.forward = P345(a);
  a.up = a.moveTarget;
  Vector3 heading = P345(a);
  // Forward was set from the heading before this turn, so it lags the stored heading by one step.
  RotateAboutAxis(heading, a.moveTarget, turnStep);
  SetP345(a, heading);
  a.velocity = P012(a);
  // Between these two spans the fade is left as it was.
  if (t <= 10.0f)
    SetModelFade(a, t / 10.0f);
  else if (t > endTime - 10.0f)
    SetModelFade(a, (endTime - t) / 10.0f);
  if (t == 0.0f) PlaySound(sounds, kLaserSound);
  BulletSpawn s{};
  s.group = 28;
  // The offset is taken from Actor 1's position, and the bullet is spawned through Actor 1 with
  // kPositionOffset. It is raised by 1 in z.
  s.offset = (a.position + Vector3{0.0f, 0.0f, 1.0f}) - actors[1].position;
  s.positionMode = kPositionOffset;
  s.distance = 10.0f;
  s.vector = kZero;
  s.velocityMode = kVelocityAtLockTarget;
  s.speed = 0.0f;
  s.jitter = 0.0f;
  s.lifetime = -2.0f;
  s.params[0] = a.position.x;
  s.params[1] = a.position.y;
  s.params[2] = a.position.z;
  s.params[3] = a.up.x;
  s.params[4] = a.up.y;
  s.params[5] = a.up.z;
  s.motion = &MotionConstant;
  s.size = 1.0f;
  SpawnBullet(actors, 1, s);
  // The mark is spawned before this check, so a last mark is laid on the ending tick.
  if (t >= endTime) EndActor(a);
}

// Number 34, role 8: glides toward (p0, p1, p2) and at t == 30 throws one
// bullet that falls and bounces, then ends.
void ThrowingFamiliar(Actor* actors, Actor& a, float t, SoundSet* sounds) {
  a.forward = P345(a);
  a.up = a.moveTarget;
  FadeIn10(a, t);
  // Each tick the velocity covers a tenth of the remaining gap, so the familiar slows as it nears
  // the target: 50 away gives a step of 5.
  a.velocity = (P012(a) - a.position) * 0.1f;
  if (t != 30.0f) return;
  const Vector3 e = RandomDirectionInCone(Vector3{0.0f, 0.0f, -2.0f}, 0.0f, kPi / 5.0f);
  ShotSound(sounds);
  const int roll = RandomUpTo(8);
  BulletSpawn s{};
  s.group = 37;
  s.offset = a.position;
  s.positionMode = kPositionAbsolute;
  s.distance = 10.0f;
  s.vector = a.position + e;
  s.velocityMode = kVelocityFromVector;
  // Example: a roll of 8 gives speed 4.4.
  s.speed = 4.0f + AsFloat(roll) / 20.0f;
  s.jitter = 0.0f;
  s.lifetime = 1.0f;
  s.params[0] = -0.2f;
  s.motion = &MotionFallAndBounce;
  s.size = 1.0f;
  SpawnBullet(actors, 1, s);
  // The familiar ends on the same tick that it throws.
  EndActor(a);
}

}  // namespace

void BehaviourRoutine34(GameState&, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  switch (a.role) {
    case 0:
    case 1: {
      const bool first = a.role == 0;
      // Roles 0 and 1 differ only in the arguments passed to TurnAndFly.
      TurnAndFly(a, t, first ? 16.0f : 10.0f, first ? 54.0f : 40.0f, first ? kPi / 25.0f : kPi / 40.0f, 7.0f);
      if (SlotStagger(t, slot)) {
        ShotSound(sounds);
        FireRing(actors, OwnFrame(a), Ring{.a = 12, .n = 6, .b = 1, .group = 24, .speed = 10.0f});
      }
      break;
    }
    case 2: {
      // P012 is written back after each turn, so the rotation accumulates: 64 ticks of pi / 32
      // make a full circle.
      Vector3 p = P012(a);
      RotateAboutAxis(p, P345(a), kPi / 32.0f);
      SetP012(a, p);
      a.velocity = p * 7.0f;
      if (SlotStagger(t, slot)) {
        ShotSound(sounds);
        FireRing(actors, OwnFrame(a), Ring{.a = 12, .n = 6, .b = 0, .group = 24, .speed = 8.0f});
      }
      break;
    }
    case 4:
      SteeredFamiliar(actors, a, t, sounds);
      break;
    case 5:
      // Orientation is set only on the first tick. Up is drawn on a cone of pi / 2 around P345,
      // which makes it perpendicular to forward. The familiar then stays still until it ends at t
      // = 60.
      if (t == 0.0f) {
        a.forward = P345(a);
        a.up = RandomDirectionOnCone(P345(a), kPi / 2.0f);
      }
      FadeIn10(a, t);
      a.velocity = kZero;
      if (t == 60.0f) EndActor(a);
      break;
    case 6:
      // The spell card's routine fires from it.
      a.forward = P345(a);
      a.up = a.moveTarget;
      FadeIn10(a, t);
      a.velocity = kZero;
      break;
    case 8:
      ThrowingFamiliar(actors, a, t, sounds);
      break;
    default:
      break;
  }
}

void BehaviourRoutine35(GameState&, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  switch (a.role) {
    case 0:
      a.velocity = P012(a) * 3.0f;
      // Resetting the timer starts role 1's sweep at t = 0. For variant -1 the y difference is
      // dropped, so the sweep aims at the player along the ground plane.
      if (a.position.y < -130.0f) {
        // Bottomed out: stop and sweep, toward the player when asked to.
        a.timer = 0.0f;
        a.role = 1;
        if (a.variant == -1) {
          const Vector3 toPlayer{actors[0].position.x - a.position.x, 0.0f, actors[0].position.z - a.position.z};
          SetP345(a, Normalize3(toPlayer));
        }
      }
      break;
    case 1:
      a.velocity = kZero;
      // The sound plays on every 4th tick while bullets spawn on even ticks, so not every bullet
      // has a sound.
      if (EveryNth(t, 4)) ShotSound(sounds);
      if (EvenTick(t)) {
        // Each bullet rises from a start point 20 further along the sweep.
        BulletSpawn s{};
        s.group = 18;
        // The spawn point advances 10 per tick along P345; at t = 6 it lies 60 from the actor.
        s.offset = a.position + P345(a) * (10.0f * t);
        s.positionMode = kPositionOffset;
        s.distance = 10.0f;
        s.vector = Vector3{0.0f, -1.0f, 0.0f};
        s.velocityMode = kVelocityViaPoint;
        s.speed = 7.0f;
        s.jitter = 0.0f;
        s.lifetime = 1.0f;
        s.params[1] = -1.0f;
        s.motion = &MotionConstant;
        s.size = 1.0f;
        SpawnBullet(actors, 1, s);
      }
      // params[1] is negated before role 2 resumes flying along P012.
      if (t == 80.0f) {
        a.role = 2;
        a.params[1] = -a.params[1];
      }
      break;
    case 2:
      a.velocity = P012(a) * 3.0f;
      break;
    case 3:
      // The three rings leave at speeds 7, 8.5 and 10 on the tick t = 30.
      Dip(a, t, 20.0f, 40.0f, 3.0f);
      if (t == 30.0f) {
        ShotSound(sounds);
        for (int k = 0; k < 3; ++k) {
          FireRing(actors, OwnFrame(a), Ring{.a = 8, .n = 6, .b = 1, .group = 2, .speed = 7.0f + 1.5f * AsFloat(k)});
        }
      }
      break;
    default:
      break;
  }
}
