// The boss's time-stop cards of stage index 4. The 240-frame cards of the
// first two life bars charge up, fire a burst, stop time at c = 150, lay out
// closing and far spheres (the second bar's cards then convert stopped bullets
// into scattering model bullets) and release everything at c = 239; the
// 140-frame cards of the last bar fire sphere salvos, stop time from c = 30 to
// 70 and convert the salvos piece by piece.

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/spell_cards.h"
#include "scripts/stage5/stage5_timestop.h"
#include "scripts/stage_routines.h"

namespace {

using namespace stage5;

float F(int v) { return static_cast<float>(v); }

// A plain sphere of the cards about the boss: group, boss axes, outward.
Ring BossSphere(const Actor* actors, int a, int perRing, int rings, int group, float distance, float speed) {
  // Offset, latitude and longitude offsets, jitter, spread, params and motion stay at the Ring
  // defaults; callers change those on the returned copy before SpawnRing.
  return Ring{.a = a,
              .perRing = perRing,
              .rings = rings,
              .group = group,
              .distance = distance,
              .axes = BossAxes(actors[1]),
              .velocityMode = kVelocityRadial,
              .baseSpeed = speed,
              .lifetime = 10.0f};
}

// The end of a 240-frame card's stop: freeze := 0 and a new target.
void EndLongStop(GameState& state, Actor* actors) {
  // Called at c = 239 by the four 240-frame cards; this is the only move target those cards set,
  // so the boss keeps its place through charge, burst and stop.
  ResumeTime(state);
  actors[1].moveTarget = BossMoveTarget(1);
}

// The offset sphere of the second-form stops: centre 0.2 D - 30 h unit(D),
// then three turned copies, each after Q := Q - 30 N unit(Q).
struct OffsetSphere {
  int h;
  int n;
  int a;
  int perRing;
  int rings;
  float speed;
  float turnedSpeed;
};

// D runs from the boss (actors[1]) to actors[0]. The first sphere flies at speed; the three copies
// use turnedSpeed and MotionDoubleTurnOnce, with params[1] at 0, 2 pi / 3 and 4 pi / 3 for k = 0,
// 2, 4. Each step shortens Q by 30 n along its own direction, which flips Q to the far side
// whenever its length is below 30 n.
void SpawnOffsetSphere(Actor* actors, const OffsetSphere& s) {
  const Vector3 d = actors[0].position - actors[1].position;
  Ring ring = BossSphere(actors, s.a, s.perRing, s.rings, 0, 100.0f, s.speed);
  Vector3 q = d * 0.2f - Normalize3(d) * (30.0f * F(s.h));
  ring.offset = q;
  SpawnRing(actors, ring);
  ring.baseSpeed = s.turnedSpeed;
  ring.motion = &MotionDoubleTurnOnce;
  for (int k = 0; k <= 4; k += 2) {
    q = q - Normalize3(q) * (30.0f * F(s.n));
    ring.offset = q;
    const float params[6] = {kPi / 12.0f, static_cast<float>(k) * kPi / 3.0f, 1.0f, 0, 0, 0};
    for (int j = 0; j < 6; ++j) ring.params[j] = params[j];
    SpawnRing(actors, ring);
  }
}

// The conversions of the 140-frame cards and of the second form of the second
// bar: index by index, first `from1` to `to1`, then `from2` to `to2`.
void ConvertInterleaved(Actor* actors, int from1, int to1, int from2, int to2, float v) {
  // The count comes only from group from1's capacity, and group from2 is walked with the same
  // indices. Converting both per index interleaves the two groups instead of finishing one first.
  const int n = actors[1].groupCapacity[from1];
  for (int i = 0; i < n; ++i) {
    ConvertBullet(actors, from1, to1, i, v);
    ConvertBullet(actors, from2, to2, i, v);
  }
}

// Five spheres of the 140-frame cards, speeds base + 0.5 n.
void FiveSpheres(Actor* actors, Ring ring, float base) {
  // ring is a copy, so the caller's Ring is untouched; base 4.2, for example, gives speeds 4.2,
  // 4.7, 5.2, 5.7 and 6.2.
  for (int n = 0; n <= 4; ++n) {
    ring.baseSpeed = base + 0.5f * F(n);
    SpawnRing(actors, ring);
  }
}

// Steps 4 to 6 of the 140-frame cards.
void ShortStop(GameState& state, Actor* actors, const SoundSet& sounds, int c) {
  const float v = F(state.difficulty + 5);
  if (c == 30) StopTime(state, actors);
  // Fires at c = 35 to 70 in steps of 5, eight passes that turn group 0 into 1 and group 2 into 5
  // at speed difficulty + 5; the c = 70 pass runs before ResumeTime below.
  if (c >= 31 && c <= 70 && c % 5 == 0) ConvertInterleaved(actors, 0, 1, 2, 5, v);
  if (c == 70) {
    ResumeTime(state);
    PlaySe(sounds, kSoundPw);
  }
}

// Five spheres of the c = 15 salvo of the 140-frame cards.
void SecondSalvo(Actor* actors, int d, int a, int perRing, const AxisRows& axes) {
  // Always two rings in group 2 at base 0.4 d + 5, which makes them the bullets ShortStop later
  // converts into group 5; the given axes replace the boss's.
  Ring ring = BossSphere(actors, a, perRing, 2, 2, 15.0f, 0.0f);
  ring.axes = axes;
  FiveSpheres(actors, ring, 0.4f * F(d) + 5.0f);
}

}  // namespace

// 240-frame cycle: a charge at c = 0, two jittered group 3 spheres at 130, a time stop at 150,
// then a closing sphere on every tenth frame and a far sphere five frames later until time resumes
// at 239.
void Stage5BossAttack4(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 240;
  // Tested on t, not c, so the card is declared once and not every cycle.
  if (t == 0) DeclareSpellCard(sounds, state, 34);
  if (c == 0) ChargeUp(actors, sprites, sounds);
  if (c == 130) {
    PlaySe(sounds, kSoundShot1);
    ChargeSpritesOff(sprites);
    // The outer sphere is 2 faster than the inner one, e.g. 6 and 4 at difficulty 2.
    for (float speed : {0.5f * F(d) + 5.0f, 0.5f * F(d) + 3.0f}) {
      Ring ring = BossSphere(actors, 2 * d + 10, 2 * d + 10, d + 5, 3, 15.0f, speed);
      ring.jitter = 5.0f;
      ring.spread = 4.0f;
      SpawnRing(actors, ring);
    }
  }
  if (c == 150) StopTime(state, actors);
  if (c >= 150 && c % 10 == 0) {
    PlaySe(sounds, kSoundShot1);
    // c has no upper bound here, so the first field runs from 1 at c = 150 to 9 at c = 230, and
    // far spheres keep coming through c = 235.
    SpawnClosingSphere(actors, {c / 10 - 14, 2 * d + 4, 2 * d + 4, 2, F(d + 5), true});
  }
  if (c >= 150 && c % 10 == 5) {
    PlaySe(sounds, kSoundShot1);
    SpawnFarSphere(actors, {c, 4 * d + 14, 2 * d + 10, 2 * d + 4, 0.5f * F(d) + 5.0f});
  }
  if (c == 239) EndLongStop(state, actors);
}

// Shares the fourth card's cycle, but its stop spheres stop at c = 199, with h running 2 to 6.
void Stage5BossAttack5(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 240;
  if (t == 0) DeclareSpellCard(sounds, state, 37);
  if (c == 0) ChargeUp(actors, sprites, sounds);
  if (c == 130) {
    PlaySe(sounds, kSoundShot1);
    ChargeSpritesOff(sprites);
    Ring ring = BossSphere(actors, 2 * d + 6, 2 * d + 6, d + 3, 7, 15.0f, 0.4f * F(d) + 4.0f);
    ring.jitter = 5.0f;
    ring.spread = 4.0f;
    SpawnRing(actors, ring);
  }
  if (c == 150) StopTime(state, actors);
  if (c >= 150 && c <= 199) {
    const int h = c / 10 - 13;
    if (c % 10 == 0) {
      PlaySe(sounds, kSoundShot1);
      const Ring ring = SpawnClosingSphere(actors, {h, 2 * d, 2 * d, d, F(d + 3), false});
      // Turned rings reuse the Ring that SpawnClosingSphere returned, at 0.4 d + 3.5.
      SpawnTurnedRings(actors, ring, 0.4f * F(d) + 3.5f);
    }
    if (c % 10 == 5) {
      PlaySe(sounds, kSoundShot1);
      SpawnOffsetSphere(actors, {h, c / 5 - 15, 2 * d, 2 * d, d, F(d + 3), 0.4f * F(d) + 3.5f});
    }
  }
  if (c == 239) EndLongStop(state, actors);
}

void Stage5BossAttack6(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 240;
  if (t == 0) DeclareSpellCard(sounds, state, 35);
  if (c == 0) ChargeUp(actors, sprites, sounds);
  // The c = 130 burst, and with it ChargeSpritesOff, runs only at difficulty 1, where the four
  // spheres fly at 5, 6.6, 8.2 and 9.8.
  if (c == 130 && d == 1) {
    PlaySe(sounds, kSoundShot1);
    ChargeSpritesOff(sprites);
    for (int n = 0; n <= 3; ++n) {
      SpawnRing(actors, BossSphere(actors, 2 * d + 8, 2 * d + 8, d + 5, 3, 15.0f, F(d + 4) + 1.6f * F(n)));
    }
  }
  if (c == 150) StopTime(state, actors);
  if (c >= 150 && c <= 199 && c % 10 == 0) {
    PlaySe(sounds, kSoundShot1);
    SpawnClosingSphere(actors, {c / 10 - 14, 2 * d + 6, 2 * d + 6, 3, F(d + 5), true});
  }
  if (c >= 150 && c <= 199 && c % 10 == 5) {
    PlaySe(sounds, kSoundShot1);
    SpawnFarSphere(actors, {c, 4 * d + 16, 2 * d + 10, 2 * d + 5, F(d + 5)});
  }
  // Runs at c = 205 to 235 in steps of 5, seven passes that turn group 0 into group 1 at speed d +
  // 5, between the last spawn at 199 and the resume at 239.
  if (c >= 201 && c <= 238 && c % 5 == 0) ConvertGroup(actors, 0, 1, F(d + 5));
  if (c == 239) EndLongStop(state, actors);
}

void Stage5BossAttack7(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 240;
  if (t == 0) DeclareSpellCard(sounds, state, 38);
  if (c == 0) ChargeUp(actors, sprites, sounds);
  // The burst comes at c = 135 here; e = 0, 2, 4, 6 gives four group 8 spheres whose speeds are 2
  // apart.
  if (c == 135) {
    PlaySe(sounds, kSoundShot1);
    ChargeSpritesOff(sprites);
    for (int e = 0; e <= 6; e += 2) {
      SpawnRing(actors, BossSphere(actors, 2 * d + 2, 2 * d + 2, d + 1, 8, 15.0f, 0.8f * F(d) + 3.5f + F(e)));
    }
  }
  if (c == 150) StopTime(state, actors);
  if (c >= 150 && c <= 199) {
    const int h = c / 10 - 14;
    if (c % 10 == 0) {
      PlaySe(sounds, kSoundShot1);
      const Ring ring = SpawnClosingSphere(actors, {h, 2 * d, 2 * d, d, F(d + 3), false});
      SpawnTurnedRings(actors, ring, 0.8f * F(d) + 3.0f);
    }
    if (c % 10 == 5) {
      PlaySe(sounds, kSoundShot1);
      SpawnOffsetSphere(actors, {h, c / 5 - 15, 2 * d + 2, 2 * d + 2, 3, F(d + 3), 0.8f * F(d) + 3.0f});
    }
  }
  // Group 0 becomes group 1 and group 8 becomes group 2, both counted by group 0's capacity.
  if (c >= 201 && c <= 238 && c % 5 == 0) ConvertInterleaved(actors, 0, 1, 8, 2, F(d + 3));
  if (c == 239) {
    // Before time resumes, 2 d + 4 small group 8 spheres fire from offsets drawn by
    // RandomDirection(80), aimed through a point rather than outward.
    for (int i = 0; i < 2 * d + 4; ++i) {
      const Vector3 v = RandomDirection(80.0f);
      Ring ring = BossSphere(actors, 6, 6, 2, 8, 15.0f, 0.8f * F(d) + 4.0f);
      ring.offset = v;
      ring.velocityMode = kVelocityViaPoint;
      ring.jitter = 10.0f;
      ring.spread = 7.0f;
      SpawnRing(actors, ring);
    }
    EndLongStop(state, actors);
  }
}

void Stage5BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 140;
  if (t == 0) DeclareSpellCard(sounds, state, 36);
  // The c = 0 salvo is group 0, which ShortStop turns into group 1; the c = 15 salvo is group 2,
  // which it turns into group 5.
  if (c == 0) {
    PlaySe(sounds, kSoundShot1);
    FiveSpheres(actors, BossSphere(actors, 2 * d + 18, 2 * d + 6, 2, 0, 15.0f, 0.0f), 0.4f * F(d) + 3.0f);
  }
  if (c == 15) {
    PlaySe(sounds, kSoundShot1);
    SecondSalvo(actors, d, 2 * d + 36, 2 * d + 10, BossAxes(actors[1]));
  }
  ShortStop(state, actors, sounds, c);
}

void Stage5BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 140;
  if (t == 0) DeclareSpellCard(sounds, state, 39);
  if (c <= 10 && c % 2 == 0) {
    PlaySe(sounds, kSoundShot1);
    Ring ring = BossSphere(actors, 2 * d + 6, 2 * d + 8, d + 4, 0, 15.0f, 0.8f * F(d) + 5.0f);
    // Each even frame from 0 to 10 shifts the longitude by c pi / (2 d + 8) / 20; at difficulty 2
    // that reaches pi / 24 at c = 10.
    ring.longitudeOffset = static_cast<float>(c) * kPi / static_cast<float>(2 * d + 8) / 20.0f;
    SpawnRing(actors, ring);
  }
  if (c == 15) {
    PlaySe(sounds, kSoundShot1);
    const Actor& boss = actors[1];
    const AxisRows own = BossAxes(boss);
    SecondSalvo(actors, d, 2 * d + 8, 2 * d + 8, own);
    const Vector3 f = own.row[0];
    for (int k = 0; k <= 4; k += 2) {
      // g advances pi / 6 each 140-frame cycle (t / 140), and k adds 0, 2 pi / 3 and 4 pi / 3, so
      // the three tilted salvos are spaced evenly by DirectionOnCone around the boss's forward
      // axis and turn from cycle to cycle.
      const float g = static_cast<float>(t / 140) * kPi / 6.0f + static_cast<float>(k) * kPi / 3.0f;
      const Vector3 tilted = DirectionOnCone(f, kPi / 6.0f, g);
      const Matrix4 m = RotationBetween(f, tilted);
      // m carries the boss's up row along with the forward tilt, so each salvo's second row turns
      // with its first.
      SecondSalvo(actors, d, 2 * d + 8, 2 * d + 8, AxisRows{{tilted, TransformDirection(own.row[1], m), tilted}});
    }
  }
  ShortStop(state, actors, sounds, c);
}
