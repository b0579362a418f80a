// The pieces every BehaviourRoutine is built from: the movement windows, the
// firing tests on the timer, the sounds, the volley axes and one ring-sphere
// call with the family's defaults. The routines themselves are in
// behaviours_1.cpp (numbers 1 to 16 and 31), behaviours_2.cpp (17 to 26) and
// behaviours_3.cpp (27 to 30 and 32 to 35).
//
// A routine keeps nothing between ticks: all it remembers lives in its Actor.
// Every random draw is its own statement, in the order the routine states,
// because replays depend on it.
#pragma once

#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "platform/kit_math.h"

namespace behaviour {

// SoundSet entries the routines play.
inline constexpr int kShot1Sound = 8;
inline constexpr int kShot2Sound = 9;
inline constexpr int kLaserSound = 10;

// Plays a SoundSet entry in the background, restarted.
void PlaySound(SoundSet* sounds, int entry);
inline void ShotSound(SoundSet* sounds) { PlaySound(sounds, kShot1Sound); }

inline float AsFloat(int n) { return static_cast<float>(n); }

// (int)t: the timer truncated toward zero.
inline int Ticks(float t) { return TruncToInt(t); }
inline bool EvenTick(float t) { return Ticks(t) % 2 == 0; }
// (int)t mod m == phase; never true for a period of 0 or below.
inline bool EveryNth(float t, int m, int phase = 0) { return m > 0 && Ticks(t) % m == phase; }
// The slot stagger: (int)t mod 40 == (5 x slot) mod 40.
inline bool SlotStagger(float t, int slot) { return Ticks(t) % 40 == (5 * slot) % 40; }

inline Vector3 P012(const Actor& a) { return Vector3{a.params[0], a.params[1], a.params[2]}; }
inline Vector3 P345(const Actor& a) { return Vector3{a.params[3], a.params[4], a.params[5]}; }
inline void SetP012(Actor& a, Vector3 v) {
  a.params[0] = v.x;
  a.params[1] = v.y;
  a.params[2] = v.z;
}
inline void SetP345(Actor& a, Vector3 v) {
  a.params[3] = v.x;
  a.params[4] = v.y;
  a.params[5] = v.z;
}

// lockTarget := -1 and forward := (0, 0, 1).
inline void ResetAim(Actor& a) {
  a.lockTarget = -1;
  a.forward = Vector3{0.0f, 0.0f, 1.0f};
}

// The swing: (0, 0, 3) outside 15 <= t < 95, inside it (0, 0, 3) turned
// about (p0, p1, p2) by pi / g, g = ((|55 - t| x 0.25 + 1) + 8) / 5.
void Swing(Actor& a, float t);
// The dip: (0, 0, v) while t < t1, still while t1 <= t < t2, (0, 0, -3) after.
void Dip(Actor& a, float t, float t1, float t2, float v);
// Turns (p0, p1, p2) about (p3, p4, p5) by angle while t0 <= t < t1, then
// velocity := speed x (p0, p1, p2).
void TurnAndFly(Actor& a, float t, float t0, float t1, float angle, float speed);

// The axis rows r, U x r, r; the standard axes are those of r = F.
inline AxisRows AxesAbout(Vector3 r, Vector3 up) { return AxisRows{{r, Cross3(up, r), r}}; }
inline AxisRows StandardAxes(const Actor& a) { return AxesAbout(a.forward, a.up); }

// Where a volley starts and how it is turned.
struct VolleyFrame {
  Vector3 offset;  // P, added to Actor 1's position by the spawners
  AxisRows axes;
};
// P = the Actor's position, standard axes: its bullets start at the Actor
// while Actor 1 stands at the origin (the road sections).
inline VolleyFrame OwnFrame(const Actor& a) { return VolleyFrame{a.position, StandardAxes(a)}; }
// P = the Actor's position minus Actor 1's: the bullets start at the Actor
// wherever the boss stands.
inline VolleyFrame RelativeFrame(const Actor* actors, const Actor& a) {
  return VolleyFrame{a.position - actors[1].position, StandardAxes(a)};
}

// One ring sphere fired as Actor 1: a latitude divisions, n bullets per ring,
// b rings; the fields after b default to the family's: no offsets, distance
// 10, V = 0, velocity mode 3 (outward from the volley's centre), no jitter
// or spread, no lifetime limit, zero parameters, MotionConstant, poles on.
struct Ring {
  int a;
  int n;
  int b;
  float c = 0.0f;  // latitude offset
  float d = 0.0f;  // longitude offset
  int group = 0;
  float speed = 0.0f;
  float jitter = 0.0f;
  float spread = 0.0f;
  float lifetime = 1.0f;
  float params[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  BulletMotion motion = &MotionConstant;
  int poles = 1;
};
void FireRing(Actor* actors, const VolleyFrame& frame, const Ring& ring);

// The slow-down volleys: MotionSlowDownUntil with p0 = ticks.
inline Ring SlowDown(Ring r, float ticks) {
  r.params[0] = ticks;
  r.motion = &MotionSlowDownUntil;
  return r;
}

// Opacity of a model enemy (SetModelOpacity) and of a sprite enemy (p0).
void SetModelFade(const Actor& a, float opacity);
inline void SetSpriteFade(Actor& a, float opacity) { a.params[0] = opacity; }

// Ends the Actor silently: the slot is free, no defeat and no drop.
inline void EndActor(Actor& a) { a.life = 0.0f; }

}  // namespace behaviour
