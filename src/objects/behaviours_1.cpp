// BehaviourRoutines 1 to 16 (the enemies of stages 1 to 3) and 31 (the
// tutorial's targets). d is the GameState's difficulty: 0 Easy, 1 Normal,
// 2 Hard, 3 Lunatic.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/actor_update.h"
#include "objects/behaviour_routines.h"
#include "objects/behaviour_support.h"
#include "objects/sphere_patterns.h"

using namespace behaviour;

namespace {

// The velocity of an Actor standing still.
constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};

// True for Hard and Lunatic, and for any level set above Lunatic.
bool HardOrAbove(int d) { return d >= 2; }

// The slow-down length of the volleys that use MotionSlowDownUntil without
// giving one (numbers 9, 13 and 16): that of numbers 2 and 4.
constexpr float kDefaultSlowDown = 10.0f;

// The volley instants of numbers 9, 13 and 16: t = 32, 36, 40, 44, 48.
bool FourTickVolley(float t) { return t >= 32.0f && t < 52.0f && EveryNth(t, 4); }

// The single volley of numbers 11 and 12 (Hard and Lunatic).
void TurningFlyerVolley(Actor* actors, const Actor& a, int d, SoundSet* sounds) {
  // The sound starts before either ring, so it plays even when no bullet slot is free.
  ShotSound(sounds);
  // Hard gives 4.0 and Lunatic 4.5.
  const float speed = 3.0f + 0.5f * AsFloat(d);
  // The callers reach this helper only on Hard or above, so the else branch is Lunatic's larger
  // 12-division, 8-per-ring, 3-ring sphere.
  if (d == 2) {
    FireRing(actors, OwnFrame(a), Ring{.a = 4, .n = 3, .b = 0, .group = 6, .speed = speed});
  } else {
    FireRing(actors, OwnFrame(a), Ring{.a = 12, .n = 8, .b = 3, .group = 6, .speed = speed});
  }
}

}  // namespace

void BehaviourRoutine31(GameState&, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  // Roles 1 to 5 trace a square in the x-y plane, one side per 50 ticks.
  const bool turn = EveryNth(t, 50, 49);
  switch (a.role) {
    case 0:
      a.velocity = kZero;
      break;
    case 1:
      a.velocity = Vector3{-2.0f, -2.0f, 0.0f};
      if (turn) a.role = 4;
      break;
    case 2:
      a.velocity = Vector3{2.0f, 2.0f, 0.0f};
      if (turn) a.role = 3;
      break;
    case 3:
      a.velocity = Vector3{2.0f, -2.0f, 0.0f};
      if (turn) a.role = 1;
      break;
    case 4:
    case 5:
      a.velocity = Vector3{-2.0f, 2.0f, 0.0f};
      if (turn) a.role = 2;
      break;
    case 6:
      Swing(a, t);
      break;
    // Any other role keeps whatever velocity it already had.
    default:
      break;
  }
}

void BehaviourRoutine1(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  Swing(a, t);
  // Lunatic only. SlotStagger spaces the slots: slot 3 fires when (int)t mod 40 is 15, slot 9 when
  // it is 5.
  if (state.difficulty == 3 && SlotStagger(t, slot)) {
    FireRing(actors, OwnFrame(a), Ring{.a = 4, .n = 4, .b = 0, .group = 7, .speed = 6.2f});
  }
}

void BehaviourRoutine2(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  Dip(a, t, 20.0f, 40.0f, 3.0f);
  // The volley comes only on the tick whose timer equals 30 exactly, in the middle of the stop
  // from 20 to 40.
  if (t != 30.0f) return;
  const float speed = 3.5f + 0.4f * AsFloat(d);
  if (a.role == 0) {
    // Worked for Lunatic (d = 3): 12 divisions, 10 per ring, 5 rings at speed 4.7; Hard and
    // Lunatic add the same sphere again at 5.0 + 0.4d (6.2 here).
    FireRing(actors, OwnFrame(a),
             SlowDown(Ring{.a = 2 * d + 6, .n = 2 * d + 4, .b = d + 2, .group = 2, .speed = speed}, 10.0f));
    if (HardOrAbove(d)) {
      FireRing(actors, OwnFrame(a),
               SlowDown(Ring{.a = 2 * d + 6, .n = 2 * d + 4, .b = d + 2, .group = 2, .speed = 5.0f + 0.4f * AsFloat(d)},
                        10.0f));
    }
  } else if (a.role == 1 && HardOrAbove(d)) {
    // Role 1 fires only on Hard and above, with two latitude divisions fewer than role 0.
    FireRing(actors, OwnFrame(a),
             SlowDown(Ring{.a = 2 * d + 4, .n = 2 * d + 4, .b = d + 2, .group = 2, .speed = speed}, 10.0f));
  }
}

void BehaviourRoutine3(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // No timer window: the Actor flies along its stored direction at 5 for its whole life.
  a.velocity = P012(a) * 5.0f;
  if (HardOrAbove(d) && SlotStagger(t, slot)) {
    // b = d - 2 gives Hard 0 and Lunatic 1.
    FireRing(actors, OwnFrame(a), Ring{.a = 16, .n = 4, .b = d - 2, .group = 4, .speed = 4.0f + 0.4f * AsFloat(d)});
  }
}

void BehaviourRoutine4(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  Dip(a, t, 20.0f, 40.0f, 3.0f);
  if (t != 30.0f) return;
  // n = d / 3 + d + 1 in integer division gives Easy 1, Normal 2, Hard 3 and Lunatic 5 rings; each
  // is 1.5 faster than the one before, so Lunatic fires at 4.4, 5.9, 7.4, 8.9 and 10.4.
  const int n = d / 3 + d + 1;
  for (int k = 0; k < n; ++k) {
    FireRing(actors, OwnFrame(a),
             SlowDown(Ring{.a = 2 * d + 6,
                           .n = d + 4,
                           .b = d + 2,
                           .group = 6,
                           .speed = 3.5f + 0.3f * AsFloat(d) + 1.5f * AsFloat(k)},
                      10.0f));
  }
}

void BehaviourRoutine5(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  if (t < 60.0f) {
    a.velocity = P012(a) * 2.5f;
  } else if (t < 90.0f) {
    // cos runs from 1 at t = 60 through 0 at 75 to -1 at 90, so the Actor slows, stops and
    // reverses without a jump into the next branch.
    a.velocity = P012(a) * 2.5f * std::cos((t - 60.0f) * kPi / 30.0f);
  } else {
    a.velocity = P012(a) * -2.5f;
  }
  // The role doubles as the firing tick; Easy never fires.
  if (t != static_cast<float>(a.role) || d == 0) return;
  ShotSound(sounds);
  const float speed = 4.0f + 0.4f * AsFloat(d);
  if (d == 1 || d == 2) {
    // One random draw per volley: Normal and Hard turn a small ring toward a direction within pi/4
    // of forward, while Lunatic keeps the standard axes and fires a larger ring.
    const Vector3 r = RandomDirectionInCone(a.forward, 0.0f, kPi / 4.0f);
    FireRing(actors, VolleyFrame{a.position, AxesAbout(r, a.up)},
             Ring{.a = 2, .n = 4, .b = 1, .group = 8, .speed = speed});
  } else {
    FireRing(actors, OwnFrame(a), Ring{.a = 6, .n = 4, .b = 3, .group = 8, .speed = speed});
  }
}

void BehaviourRoutine6(GameState&, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  a.velocity = P012(a) * 7.0f;
}

void BehaviourRoutine7(GameState&, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  a.velocity = P012(a) * 10.0f;
}

void BehaviourRoutine8(GameState& state, Actor* actors, int slot, SoundSet*) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  Swing(a, t);
  // Fires on every difficulty; b = d gives Easy 0 rings and Lunatic 3.
  if (SlotStagger(t, slot)) {
    FireRing(actors, OwnFrame(a), Ring{.a = 48, .n = d + 4, .b = d, .group = 11, .speed = 3.0f + 0.3f * AsFloat(d)});
  }
}

void BehaviourRoutine9(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  Dip(a, t, 12.0f, 52.0f, 3.0f);
  if (FourTickVolley(t)) {
    ShotSound(sounds);
    // The lock is dropped at the first volley and restored to 0 at t = 52, after the last one at
    // 48.
    if (t == 32.0f) a.lockTarget = -1;
    // Volleys at t = 32, 36, 40, 44, 48 fly at 4.0, 7.2, 10.4, 13.6 and 16.8.
    const float speed = 4.0f + 0.8f * (t - 32.0f);
    if (!HardOrAbove(d)) {
      FireRing(actors, OwnFrame(a),
               SlowDown(Ring{.a = 8, .n = 6, .b = 0, .group = 6, .speed = speed}, kDefaultSlowDown));
    } else {
      // Hard fires 4 divisions, 4 per ring and 1 ring; Lunatic 6, 5 and 2.
      FireRing(actors, OwnFrame(a),
               SlowDown(Ring{.a = 2 * d, .n = d + 2, .b = d - 1, .group = 6, .speed = speed}, kDefaultSlowDown));
      if (t == 32.0f) {
        // The extra group-5 sphere comes once, with the first volley only.
        FireRing(actors, OwnFrame(a),
                 SlowDown(Ring{.a = 2 * d + 2, .n = d + 1, .b = d + 1, .group = 5, .speed = 4.0f + 0.4f * AsFloat(d)},
                          kDefaultSlowDown));
      }
    }
  }
  if (t == 52.0f) a.lockTarget = 0;
}

void BehaviourRoutine10(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  Dip(a, t, 20.0f, 40.0f, 3.0f);
  if (t != 30.0f) return;
  ShotSound(sounds);
  const Ring ring{.a = 2 * d + 8, .n = 2 * d + 6, .b = d + 8, .group = 7, .speed = 3.5f + 0.4f * AsFloat(d)};
  if (!HardOrAbove(d)) {
    FireRing(actors, OwnFrame(a), ring);
    return;
  }
  // k runs from 0 to 2d - 2: Hard fires 3 spheres and Lunatic 5, each 0.5 faster than the one
  // before.
  for (int k = 0; k <= 2 * d - 2; ++k) {
    Ring r = ring;
    r.speed = 3.5f + 0.4f * AsFloat(d) + 0.5f * AsFloat(k);
    FireRing(actors, OwnFrame(a), r);
  }
}

void BehaviourRoutine11(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // The direction turns by pi/25 on each tick from 16 to 53 while the Actor flies at 7.
  TurnAndFly(a, t, 16.0f, 54.0f, kPi / 25.0f, 7.0f);
  if (t == static_cast<float>(a.role) && HardOrAbove(d)) TurningFlyerVolley(actors, a, d, sounds);
}

void BehaviourRoutine12(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  TurnAndFly(a, t, 10.0f, 40.0f, kPi / 40.0f, 7.0f);
  // Hard fires at the fixed t = 20; Lunatic fires at the tick its role gives.
  const bool fires = (d == 2 && t == 20.0f) || (d >= 3 && t == static_cast<float>(a.role));
  if (fires) TurningFlyerVolley(actors, a, d, sounds);
}

void BehaviourRoutine13(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // Reset on every tick, so the lock stays at -1 for this Actor's whole life.
  ResetAim(a);
  Dip(a, t, 12.0f, 52.0f, 3.0f);
  if (!FourTickVolley(t)) return;
  ShotSound(sounds);
  // Volleys from t = 32 to 48 fly at 3.0 up to 9.4.
  const float speed = 3.0f + 0.4f * (t - 32.0f);
  // Hard fires 6 per ring and 1 ring; Lunatic 8 and 2; Easy and Normal share the fixed sphere.
  const Ring ring = HardOrAbove(d) ? Ring{.a = 8, .n = 2 * d + 2, .b = d - 1, .group = 6, .speed = speed}
                                   : Ring{.a = 8, .n = 6, .b = 0, .group = 6, .speed = speed};
  FireRing(actors, OwnFrame(a), SlowDown(ring, kDefaultSlowDown));
}

namespace {

// Numbers 14 and 15: in, stop, a meridian burst at t == 30, then away.
void MeridianBurster(GameState& state, Actor* actors, int slot, SoundSet* sounds, bool leaveAlongParams) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  if (t < 20.0f) {
    // The aim is reset only during the approach; from t = 20 on it keeps whatever it holds.
    ResetAim(a);
    a.velocity = Vector3{0.0f, 0.0f, 6.0f};
  } else if (t < 40.0f) {
    a.velocity = kZero;
  } else {
    a.velocity = leaveAlongParams ? P012(a) * 3.0f : Vector3{0.0f, 0.0f, -3.0f};
  }
  if (t != 30.0f) return;
  ShotSound(sounds);
  SphereVolley v{};
  v.group = 12;
  v.offset = a.position;
  v.distance = 10.0f;
  // The third row is zero: the rotated position mode skips it.
  v.axes = AxisRows{{-a.forward, Cross3(a.forward, a.up), kZero}};
  v.vector = kZero;
  v.velocityMode = kVelocityViaPoint;
  v.baseSpeed = 2.0f;
  v.jitter = 5.0f;
  v.spread = 2.5f;
  v.lifetime = 1.0f;
  v.params[2] = 0.1f;
  v.params[3] = 30.0f;
  v.motion = &MotionAccelerate;
  // The layout uses d + 4 for both of its counts: 4 on Easy, 7 on Lunatic.
  SpawnMeridianSphere(actors, 1, MeridianLayout{d + 4, d + 4, 0.0f, 0.0f}, v);
}

}  // namespace

void BehaviourRoutine14(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  // Leaves along -z at 3.
  MeridianBurster(state, actors, slot, sounds, false);
}

void BehaviourRoutine15(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  // Leaves along its stored direction at 3.
  MeridianBurster(state, actors, slot, sounds, true);
}

void BehaviourRoutine16(GameState& state, Actor* actors, int slot, SoundSet* sounds) {
  Actor& a = actors[slot];
  const float t = a.timer;
  const int d = state.difficulty;
  // Moves in until t = 12, holds still until 212, then leaves along its stored direction.
  if (t < 12.0f) {
    a.velocity = Vector3{0.0f, 0.0f, 3.0f};
  } else if (t < 212.0f) {
    a.velocity = kZero;
  } else {
    a.velocity = P012(a) * 3.0f;
  }
  if (FourTickVolley(t)) {
    ShotSound(sounds);
    if (t == 32.0f) a.lockTarget = -1;
    if (!HardOrAbove(d)) {
      // Unlike numbers 9 and 13, the volley is placed relative to Actor 1, so it starts at this
      // Actor wherever the boss stands.
      FireRing(
          actors, RelativeFrame(actors, a),
          SlowDown(Ring{.a = 8, .n = 6, .b = 0, .group = 6, .speed = 3.0f + 0.8f * (t - 32.0f)}, kDefaultSlowDown));
    } else {
      FireRing(actors, RelativeFrame(actors, a),
               SlowDown(Ring{.a = 8, .n = 2 * d + 2, .b = d - 1, .group = 6, .speed = t - 29.0f}, kDefaultSlowDown));
      if (t == 32.0f) {
        FireRing(actors, RelativeFrame(actors, a),
                 SlowDown(Ring{.a = 18, .n = 2 * d + 2, .b = 2 * d, .group = 5, .speed = 3.5f + 0.4f * AsFloat(d)},
                          kDefaultSlowDown));
      }
    }
  }
  if (t == 52.0f) a.lockTarget = 0;
}
