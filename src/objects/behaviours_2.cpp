// BehaviourRoutines 17 to 26: the enemies of stages 4 to 6, the stage 4
// familiars (21) and the stage 5 boss's attendants (24). Several of them
// fade their enemy in and out and end it at a fixed tick.
#include <cstdlib>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/actor_update.h"
#include "objects/behaviour_routines.h"
#include "objects/behaviour_support.h"
#include "objects/enemy_spawn.h"
#include "platform/kit_random.h"

using namespace behaviour;

namespace {

// The velocity of an Actor standing still.
constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
// The axis of the random cones that pick a new flight direction.
constexpr Vector3 kPlusZ{0.0f, 0.0f, 1.0f};

// True for Hard and Lunatic, and for any level set above Lunatic.
bool HardOrAbove(int d) { return d >= 2; }

// Number 23's role-2 volley at t == 64 slows down as number 20's do.
constexpr float kRole2SlowDown = 10.0f;

// The sprite opacity of numbers 21 and 24: up to 0.6 over 10 ticks, held
// while t <= hold, down to 0 at hold + 10.
float SpriteFade(float t, float hold) {
  // Worked with hold 40: t = 5 gives 0.3, t = 45 gives (50 - 45) x 0.06 = 0.3, and t = 50 gives 0,
  // the tick at which number 21 ends the Actor.
  if (t < 10.0f) return t * 0.6f / 10.0f;
  if (t <= hold) return 0.6f;
  return (hold + 10.0f - t) * 0.6f / 10.0f;
}

// One SpawnBullet of Actor 1 with the defaults of the single-bullet volleys:
// rotated position mode 3 at distance 5, V = 0, velocity mode 3, no jitter.
BulletSpawn RowBullet(int group, Vector3 offset, const AxisRows& axes, float a0, float a2, float speed,
                      float lifetime) {
  BulletSpawn s{};
  s.group = group;
  s.offset = offset;
  s.positionMode = kPositionRotated3;
  s.distance = 5.0f;
  s.axes = axes;
  s.angles[0] = a0;
  // The second angle is pi/2 for every row bullet; only the first and third vary between callers.
  s.angles[1] = kPi / 2.0f;
  s.angles[2] = a2;
  s.vector = kZero;
  s.velocityMode = kVelocityViaPoint;
  s.speed = speed;
  s.jitter = 0.0f;
  s.lifetime = lifetime;
  s.motion = &MotionConstant;
  s.size = 1.0f;
  return s;
}

}  // namespace

void BehaviourRoutine17(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // Reset on every tick, so the lock stays at -1.
  ResetAim(a);
  // Still from t = 20 until 276, the same tick at which the firing window closes.
  Dip(a, t, 20.0f, 276.0f, 3.0f);
  if (!(t >= 30.0f && t < 276.0f && EveryNth(t, 4))) return;
  ShotSound(sounds);
  // Each volley turns by -4 pi / 45 against the one before: the rings spiral.
  const float turn = -t * kPi / 45.0f;
  if (!HardOrAbove(d)) {
    // Easy fires 1 ring and Normal 2; each is 1 faster than the one before.
    for (int k = 0; k <= d; ++k) {
      FireRing(actors, OwnFrame(a),
               Ring{.a = 8, .n = 3, .b = 2, .d = turn, .group = 13, .speed = 4.0f + AsFloat(k) + 0.4f * AsFloat(d)});
    }
  } else {
    // Hard and Lunatic always fire 3 rings; n = 4d - 3 gives them 5 and 9 bullets per ring.
    for (int k = 0; k <= 2; ++k) {
      FireRing(
          actors, OwnFrame(a),
          Ring{
              .a = 10, .n = 4 * d - 3, .b = 3, .d = turn, .group = 13, .speed = 4.0f + AsFloat(k) + 0.4f * AsFloat(d)});
    }
  }
}

void BehaviourRoutine18(GameState&, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  if (t < 20.0f) {
    a.velocity = P012(a) * 3.0f;
  } else if (t < 40.0f) {
    // The new direction is drawn once at t = 20 and used only from t = 40 on, when the carrier
    // leaves.
    if (t == 20.0f) SetP012(a, RandomDirectionInCone(kPlusZ, 0.0f, kPi / 3.0f));
    a.velocity = kZero;
  } else {
    a.velocity = P012(a) * 3.0f;
  }
  if (t == 30.0f) {
    // A familiar where the carrier stands; nothing when no kind-7 slot is free.
    SpawnEnemy(actors, EnemySpawn{.position = a.position,
                                  .p012 = kZero,
                                  .kind = 7,
                                  .life = 100000.0f,
                                  .behaviour = 21,
                                  .role = static_cast<int16_t>(a.role == 0 ? 0 : 1),
                                  .variant = 0,
                                  .dropKind = 0});
  }
}

void BehaviourRoutine19(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // The magnitude picks the path and the sign only decides whether the Actor fires.
  const int r = std::abs(static_cast<int>(a.role));
  // The turn of this tick: none, one way, or the S-bend (ending at 85 or 50).
  float angle = 0.0f;
  // Per tick from 10 to 39 the turn is pi/30, pi in all.
  if (r <= 1) {
    if (t >= 10.0f && t < 40.0f) angle = kPi / 30.0f;
  } else if (r <= 5) {
    // Roles 2 and 3 turn pi/20 for 15 ticks and then -pi/20 for 60 ticks; roles 4 and 5 turn back
    // for only 25 ticks, a net -pi/2. Roles above 5 fly straight.
    const float bendEnd = r <= 3 ? 85.0f : 50.0f;
    if (t >= 10.0f && t < 25.0f)
      angle = kPi / 20.0f;
    else if (t >= 25.0f && t < bendEnd)
      angle = -kPi / 20.0f;
  }
  if (angle != 0.0f) {
    Vector3 p = P012(a);
    RotateAboutAxis(p, P345(a), angle);
    SetP012(a, p);
  }
  a.velocity = P012(a) * 7.0f;
  if (a.role < 0 || !SlotStagger(t, slot)) return;
  ShotSound(sounds);
  // The role is 0 or more here: even roles fire two 24-division rings, odd roles three small
  // 4-division rings.
  if (a.role % 2 == 0) {
    for (int k = 0; k < 2; ++k) {
      FireRing(actors, OwnFrame(a),
               Ring{.a = 24, .n = 6, .b = d, .group = 13, .speed = 3.0f + 0.3f * AsFloat(d) + 0.8f * AsFloat(k)});
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      FireRing(actors, OwnFrame(a),
               Ring{.a = 4, .n = 4, .b = 0, .group = 13, .speed = 3.0f + 0.3f * AsFloat(d) + 0.6f * AsFloat(k)});
    }
  }
}

void BehaviourRoutine20(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  a.velocity = kZero;
  ResetAim(a);
  // Roles 0 and below fire when (int)t mod 26 is 14; positive roles when (int)t mod 24 is 12.
  const bool fires = a.role <= 0 ? EveryNth(t, 26, 14) : EveryNth(t, 24, 12);
  if (fires) {
    ShotSound(sounds);
    // One random draw per volley, before any ring: the whole volley is turned toward a direction
    // within pi/6 of forward.
    const Vector3 r = RandomDirectionInCone(a.forward, 0.0f, kPi / 6.0f);
    const VolleyFrame frame{a.position, AxesAbout(r, a.up)};
    if (a.role <= 0) {
      const float speed = 5.0f + 0.4f * AsFloat(d);
      FireRing(actors, frame,
               SlowDown(Ring{.a = 2 * d + 6, .n = d + 5, .b = d + 3, .group = 14, .speed = speed}, 10.0f));
      // Half a step between the bullets of the first set.
      FireRing(actors, frame,
               SlowDown(Ring{.a = 2 * d + 6,
                             .n = d + 5,
                             .b = d + 3,
                             .c = -kPi / AsFloat(2 * (2 * d + 6)),
                             .d = kPi / AsFloat(2 * (d + 5)),
                             .group = 15,
                             .speed = speed},
                        10.0f));
    } else if (!HardOrAbove(d)) {
      FireRing(
          actors, frame,
          SlowDown(Ring{.a = 2 * d + 8, .n = d + 6, .b = d + 4, .group = 0, .speed = 4.5f + 0.4f * AsFloat(d)}, 10.0f));
    } else {
      // Hard fires 1 sphere and Lunatic 2, the second 0.8 faster.
      for (int k = 0; k <= d - 2; ++k) {
        FireRing(actors, frame,
                 SlowDown(Ring{.a = 2 * d + 8,
                               .n = d + 6,
                               .b = d + 4,
                               .group = 0,
                               .speed = 4.5f + 0.4f * AsFloat(d) + 0.8f * AsFloat(k)},
                          10.0f));
      }
    }
  }
  // Role 0 fades in over 14 ticks and is never ended here. Negative roles fade out from 160 to 0
  // at 172 and end there. Positive roles fade in over 12 ticks, hold until 204, and end at 216
  // when the fade reaches 0.
  if (a.role <= 0) {
    if (a.role < 0 && t > 160.0f) {
      SetModelFade(a, (172.0f - t) / 12.0f);
    } else {
      SetModelFade(a, t < 14.0f ? t / 14.0f : 1.0f);
    }
    if (a.role < 0 && t == 172.0f) EndActor(a);
  } else {
    if (t < 12.0f)
      SetModelFade(a, t / 12.0f);
    else if (t <= 204.0f)
      SetModelFade(a, 1.0f);
    else
      SetModelFade(a, (216.0f - t) / 12.0f);
    if (t == 216.0f) EndActor(a);
  }
}

void BehaviourRoutine21(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  a.velocity = kZero;
  if (a.role <= 0) {
    // A burst familiar: every 4th, 3rd or 2nd tick by difficulty.
    const int period = d == 0 ? 4 : d == 1 ? 3 : 2;
    if (t >= 10.0f && t < 40.0f && EveryNth(t, period)) {
      ShotSound(sounds);
      // Four draws per volley in this order: the cone direction, the direction on its cone, the
      // count n and the displacement v from RandomDirection.
      const Vector3 r1 = RandomDirectionInCone(a.forward, 0.0f, kPi / 4.0f);
      const Vector3 r2 = RandomDirectionOnCone(r1, kPi / 2.0f);
      const int n = RandomUpTo(10);
      const Vector3 v = RandomDirection(AsFloat(n + 5));
      const Vector3 centre = a.position + v;
      // Easy and Hard fire the smaller sphere; Normal and Lunatic the larger one.
      const bool small = d == 0 || d == 2;
      Ring ring{.a = small ? 4 : 6, .n = small ? 2 : 3, .b = small ? 1 : 2, .group = 12, .speed = 2.5f};
      // Parameters 0 to 2 carry the burst's centre to its bullets.
      ring.params[0] = centre.x;
      ring.params[1] = centre.y;
      ring.params[2] = centre.z;
      // The offset is taken relative to Actor 1 and the rows are r1, r2, r1.
      FireRing(actors, VolleyFrame{centre - actors[1].position, AxisRows{{r1, r2, r1}}}, ring);
    }
    SetSpriteFade(a, SpriteFade(t, 40.0f));
    if (t == 50.0f) EndActor(a);
    return;
  }
  // A beam familiar.
  ResetAim(a);
  if (t == 50.0f) {
    PlaySound(sounds, kLaserSound);
    // The role marks the beam's stage: 2 after the laser sound, 3 once the beam is out. Both stay
    // above 0, so later ticks keep taking the beam branch.
    a.role = 2;
  }
  if (t == 78.0f) {
    a.role = 3;
    // A rotating model beam at the familiar, turning about a centre 10
    // behind it along -z; it lives 80 ticks.
    BulletSpawn s{};
    s.group = 17;
    s.offset = a.position;
    s.positionMode = kPositionOffset;
    s.distance = 10.0f;
    s.axes = StandardAxes(a);
    s.vector = kZero;
    s.velocityMode = kVelocityAtLockTarget;
    s.speed = 0.0001f;
    s.jitter = 0.0f;
    s.lifetime = -80.0f;
    // Actor 1's position is added back to this familiar's position, and the result is passed to
    // the bullet in parameters 0 to 2, with the familiar's up vector in 3 to 5.
    const Vector3 centre = actors[1].position + a.position - Vector3{0.0f, 0.0f, 10.0f};
    s.params[0] = centre.x;
    s.params[1] = centre.y;
    s.params[2] = centre.z;
    s.params[3] = a.up.x;
    s.params[4] = a.up.y;
    s.params[5] = a.up.z;
    s.motion = &MotionConstant;
    s.size = 1.0f;
    SpawnBullet(actors, 1, s);
  }
  // The fade reaches 0 at t = 168, the tick the familiar is ended.
  SetSpriteFade(a, SpriteFade(t, 158.0f));
  if (t == 168.0f) EndActor(a);
}

void BehaviourRoutine22(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  a.velocity = P012(a) * 3.0f;
  // Every role drifts along its stored direction; only roles 0 and 1 reset their aim and fire.
  if (a.role != 0 && a.role != 1) return;
  ResetAim(a);
  if (!SlotStagger(t, slot)) return;
  ShotSound(sounds);
  if (a.role == 0) {
    // Worked for Lunatic: 20 divisions, 10 per ring and 8 rings at 3.3.
    FireRing(actors, OwnFrame(a),
             Ring{.a = 2 * d + 14, .n = d + 7, .b = d + 5, .group = 3, .speed = 3.3f, .jitter = 5.0f});
  } else {
    FireRing(actors, OwnFrame(a),
             Ring{.a = 2 * d + 8, .n = d + 6, .b = d + 8, .group = 12, .speed = 3.8f, .jitter = 5.0f});
  }
}

namespace {

// Number 23's role-3 fan: 2d + 3 bullets in a row of pi/30 steps at a random
// turn and speed. Three draws first: the row's start, its turn, its speed.
void Fan(Actor* actors, const Actor& a, int d) {
  const int j = RandomUpTo(25) + 5;
  const float turn = AsFloat(RandomUpTo(90)) * kPi / 90.0f;
  // Integer division by 20 turns the draw into a whole-unit speed step.
  const int s = RandomUpTo(100) / 20;
  // k runs from -1 - d to d + 1: 2d + 3 bullets, 9 on Lunatic, centred on the row start j pi/30.
  for (int k = -1 - d; k <= d + 1; ++k) {
    SpawnBullet(actors, 1,
                RowBullet(11, a.position, StandardAxes(a), AsFloat(k + j) * kPi / 30.0f, turn,
                          2.0f + 0.5f * AsFloat(d) + AsFloat(s), 1.0f));
  }
}

}  // namespace

void BehaviourRoutine23(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  const int role = a.role;
  // Roles 4 and 5 drift along their stored direction; the other roles stop from t = 25 to 60 and
  // otherwise move along +z at 3.
  if (role == 4 || role == 5) {
    a.velocity = P012(a) * 3.0f;
  } else if (t >= 25.0f && t < 61.0f) {
    a.velocity = kZero;
  } else {
    a.velocity = Vector3{0.0f, 0.0f, 3.0f};
  }
  if ((role == 0 || role == 2) && t >= 25.0f && t < 39.0f && EvenTick(t)) {
    ShotSound(sounds);
    // The group comes from parameter 0, truncated. Each volley, 2 ticks apart, is 0.8 faster: t =
    // 25 fires at 2.0 + 0.4d and t = 37 at 4.8 more.
    FireRing(actors, OwnFrame(a),
             Ring{.a = 2 * d + 14,
                  .n = d + 8,
                  .b = d + 6,
                  .group = TruncToInt(a.params[0]),
                  .speed = 2.0f + 0.4f * AsFloat(d) + 0.4f * (t - 25.0f)});
  }
  if (role == 2 && t == 64.0f) {
    // A single slowing sphere offset by half a step in both directions, in the manner of number
    // 20's second set.
    FireRing(actors, OwnFrame(a),
             SlowDown(Ring{.a = 2 * d + 14,
                           .n = d + 8,
                           .b = d + 6,
                           .c = -kPi / AsFloat(2 * (2 * d + 14)),
                           .d = kPi / AsFloat(2 * (d + 8)),
                           .group = 15,
                           .speed = 3.0f + 0.4f * AsFloat(d)},
                      kRole2SlowDown));
  }
  if (role == 1 && t >= 43.0f && t < 54.0f && EvenTick(t)) {
    ShotSound(sounds);
    // These volleys slow down: t = 43 fires at 7.0 + 0.4d and t = 53 at 4.0 less.
    FireRing(actors, OwnFrame(a),
             Ring{.a = 4 * d + 14,
                  .n = 2 * d + 8,
                  .b = 2 * d + 6,
                  .group = 11,
                  .speed = 7.0f + 0.4f * AsFloat(d) - 0.4f * (t - 43.0f)});
  }
  if (role == 3) {
    ResetAim(a);
    // Two fans on every tick from 25 to 60, that is six random draws per tick.
    if (t >= 25.0f && t < 61.0f) {
      ShotSound(sounds);
      Fan(actors, a, d);
      Fan(actors, a, d);
    }
  }
  if (role == 4 || role == 5) {
    // Every 60, 45, 30 or 15 ticks; a level above Lunatic keeps Lunatic's 15.
    const int m = d <= 3 ? 15 * (4 - d) : 15;
    // The phase (5 x slot) mod m staggers the slots: with m = 30, slot 7 fires when (int)t mod 30
    // is 5.
    if (EveryNth(t, m, (5 * slot) % m)) {
      ShotSound(sounds);
      if (role == 4) {
        FireRing(actors, OwnFrame(a), Ring{.a = 2 * d + 16, .n = d + 7, .b = d + 2, .group = 10, .speed = 2.8f});
      } else {
        FireRing(actors, OwnFrame(a), Ring{.a = 2 * d + 20, .n = d + 6, .b = d + 3, .group = 14, .speed = 2.8f});
      }
    }
  }
  if (role == 6 && t >= 25.0f && t < 35.0f && EvenTick(t)) {
    ShotSound(sounds);
    FireRing(actors, OwnFrame(a),
             Ring{.a = 2 * d + 10,
                  .n = d + 6,
                  .b = d + 5,
                  .group = TruncToInt(a.params[0]),
                  .speed = 3.0f + 0.5f * AsFloat(d) + 0.7f * (t - 25.0f)});
  }
}

void BehaviourRoutine24(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  const Vector3 e = P345(a) - a.position;
  // The attendant moves toward the point in parameters 3 to 5 at speed 2 while it is more than
  // about 31.6 away (squared distance above 1000) and stops once inside.
  a.velocity = LengthSquared3(e) > 1000.0f ? Normalize3(e) * 2.0f : kZero;
  // Easy fires every 13 ticks and Lunatic every 10.
  if (EveryNth(t, 13 - d)) {
    // Neighbouring attendants turn their rows in opposite senses.
    const int g = slot % 2;
    // s is +1 on even slots and -1 on odd ones.
    const float s = AsFloat(1 - 2 * g);
    const float step = HardOrAbove(d) ? kPi / 8.0f : kPi / 4.0f;
    const bool plain = a.role == 0;
    // A single draw per volley picks the row's start; plain attendants and the others use
    // different ranges.
    const int j = plain ? RandomUpTo(45) + 20 : RandomUpTo(65) + 10;
    const Vector3 offset = a.position - actors[1].position;
    // Worked for slot 3 on Hard at t = 20: s = -1 and step = pi/8, so the turn is -20pi/36 +
    // 3pi/8.
    const float turn = s * t * kPi / 36.0f + AsFloat(slot) * step;
    for (int k = 0; k < 5; ++k) {
      // Plain attendants use group 3 or 4 and the others 9 or 10, by slot parity.
      BulletSpawn b = RowBullet(plain ? 3 + g : 9 + g, offset, StandardAxes(a), AsFloat(k + j) * kPi / 90.0f, turn,
                                plain ? 4.0f : 3.5f, 10.0f);
      if (!plain) b.params[5] = -20001.0f;  // bounces once at the play box
      SpawnBullet(actors, 1, b);
    }
  }
  SetSpriteFade(a, SpriteFade(t, 110.0f));
  // The fade reaches 0 at t = 120, the tick the attendant is ended.
  if (t == 120.0f) EndActor(a);
}

void BehaviourRoutine25(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  if (t == 15.0f) {
    ShotSound(sounds);
    FireRing(actors, OwnFrame(a),
             Ring{.a = 4 * d + 24, .n = d + 10, .b = 2 * d + 9, .group = 13, .speed = 5.5f + 0.5f * AsFloat(d)});
    // After the single ring at t = 15, a new direction within pi/3 of +z is drawn and used for the
    // flight from that same tick on.
    SetP012(a, RandomDirectionInCone(kPlusZ, 0.0f, kPi / 3.0f));
  }
  a.velocity = P012(a) * 3.0f;
}

void BehaviourRoutine26(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  TurnAndFly(a, t, 16.0f, 54.0f, kPi / 25.0f, 7.0f);
  // The Actor fires at t = |role|; positive roles fire group 13, while role 0 and negative roles
  // fire group 2.
  if (t != static_cast<float>(std::abs(static_cast<int>(a.role)))) return;
  ShotSound(sounds);
  FireRing(actors, OwnFrame(a),
           Ring{.a = 2 * d + 10,
                .n = d + 7,
                .b = d + 4,
                .group = a.role > 0 ? 13 : 2,
                .speed = 2.0f + 0.4f * AsFloat(d),
                .jitter = 5.0f});
}
