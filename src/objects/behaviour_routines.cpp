/*
 * Provides the pieces the BehaviourRoutines share (sound playback, the swing, dip and turn-and-fly
 * velocity rules, firing one ring sphere from a Ring) and the table that turns a behaviour number
 * into its routine. The actor update looks a routine up with BehaviourRoutineFor and calls it once
 * per tick. The helpers write only into the Actor they are handed, the Actor array's bullets and
 * the SoundSet, and the position step is applied after they return.
 */
#include "objects/behaviour_routines.h"

#include <cmath>

#include "objects/actor_update.h"
#include "objects/behaviour_support.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"

namespace behaviour {

void PlaySound(SoundSet* sounds, int entry) {
  // A null SoundSet or an entry outside 0 to kSoundSetSize - 1 plays nothing, so routines can pass
  // their set straight through even when there is none.
  if (!sounds || entry < 0 || entry >= kSoundSetSize) return;
  StartSound(sounds->entries[entry], 1, 1);
}

void Swing(Actor& a, float t) {
  // v starts again from (0, 0, 3) on every call, so the swing's turn never accumulates from one
  // tick to the next.
  Vector3 v{0.0f, 0.0f, 3.0f};
  if (t >= 15.0f && t < 95.0f) {
    // Worked: at t = 55, g = (0 + 1 + 8) / 5 = 1.8, a turn of pi/1.8 (100 degrees); at t = 15, g =
    // (10 + 1 + 8) / 5 = 3.8, about 47 degrees, so the swing is widest in the middle of the
    // window.
    const float g = ((std::fabs(55.0f - t) * 0.25f + 1.0f) + 8.0f) / 5.0f;
    RotateAboutAxis(v, P012(a), kPi / g);
  }
  a.velocity = v;
}

void Dip(Actor& a, float t, float t1, float t2, float v) {
  if (t < t1) {
    a.velocity = Vector3{0.0f, 0.0f, v};
  } else if (t < t2) {
    a.velocity = Vector3{0.0f, 0.0f, 0.0f};
  } else {
    a.velocity = Vector3{0.0f, 0.0f, -3.0f};
  }
}

void TurnAndFly(Actor& a, float t, float t0, float t1, float angle, float speed) {
  if (t >= t0 && t < t1) {
    Vector3 p = P012(a);
    // Unlike Swing, the stored direction itself is turned and written back, so each tick inside
    // the window adds angle to the turn made before it.
    RotateAboutAxis(p, P345(a), angle);
    SetP012(a, p);
  }
  a.velocity = P012(a) * speed;
}

void FireRing(Actor* actors, const VolleyFrame& frame, const Ring& r) {
  SphereVolley v{};
  v.group = r.group;
  v.offset = frame.offset;
  v.distance = 10.0f;
  v.axes = frame.axes;
  v.vector = Vector3{0.0f, 0.0f, 0.0f};
  v.velocityMode = kVelocityViaPoint;
  v.baseSpeed = r.speed;
  v.jitter = r.jitter;
  v.spread = r.spread;
  v.lifetime = r.lifetime;
  for (int k = 0; k < 6; ++k) v.params[k] = r.params[k];
  v.motion = r.motion;
  // RingLayout takes the Ring's a, n, b, c, d and poles; the 0 and 1.0f after them are the same
  // for every ring fired here.
  SpawnBossRingSphere(actors, RingLayout{r.a, r.n, r.b, r.c, r.d, r.poles, 0, 1.0f}, v);
}

void SetModelFade(const Actor& a, float opacity) { SetModelOpacity(a.model, opacity); }

}  // namespace behaviour

// No stage selects number 33.
void BehaviourRoutine33(GameState&, Actor*, int, SoundSet*) {}

const BehaviourRoutine kBehaviourRoutines[kBehaviourCount] = {
    &BehaviourRoutine1,  &BehaviourRoutine2,  &BehaviourRoutine3,  &BehaviourRoutine4,  &BehaviourRoutine5,
    &BehaviourRoutine6,  &BehaviourRoutine7,  &BehaviourRoutine8,  &BehaviourRoutine9,  &BehaviourRoutine10,
    &BehaviourRoutine11, &BehaviourRoutine12, &BehaviourRoutine13, &BehaviourRoutine14, &BehaviourRoutine15,
    &BehaviourRoutine16, &BehaviourRoutine17, &BehaviourRoutine18, &BehaviourRoutine19, &BehaviourRoutine20,
    &BehaviourRoutine21, &BehaviourRoutine22, &BehaviourRoutine23, &BehaviourRoutine24, &BehaviourRoutine25,
    &BehaviourRoutine26, &BehaviourRoutine27, &BehaviourRoutine28, &BehaviourRoutine29, &BehaviourRoutine30,
    &BehaviourRoutine31, &BehaviourRoutine32, &BehaviourRoutine33, &BehaviourRoutine34, &BehaviourRoutine35,
};

BehaviourRoutine BehaviourRoutineFor(int number) {
  // 0, negative numbers and numbers above kBehaviourCount give null; a number N in range reads
  // entry N - 1, so 35 reads entry 34.
  if (number < 1 || number > kBehaviourCount) return nullptr;
  return kBehaviourRoutines[number - 1];
}
