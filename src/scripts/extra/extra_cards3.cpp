// The Extra boss's cards 58 and 59: bursts of spheres along an aim axis
// that turns a twelfth of a turn after each burst, and rings and walls of
// bullets in the seven colours that first back away and then come on.
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_random.h"
#include "scripts/extra/extra_common.h"
#include "scripts/script_helpers.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

// --- Card 58: turning bursts.

constexpr int kBurstCycle = 648;

// A unit vector perpendicular to d; a zero d.z divides by 0.001 instead.
Vector3 PerpendicularOf(Vector3 d) {
  // x and y are fixed at 1 and z is solved from d.x + d.y + d.z * z = 0, so the dot product with d
  // vanishes before normalising; for d = (0, 0, 1) the result is (1, 1, 0) scaled to unit length.
  const float z = d.z == 0.0f ? 0.001f : d.z;
  return Normalize3(Vector3{1.0f, 1.0f, (-d.x - d.y) / z});
}

// Every burst sphere shares these settings: radial velocity from 2 units out, no jitter or spread,
// and constant motion. Only the group, axes and speed change between calls.
SphereVolley BurstVolley(int group, AxisRows axes, float speed) {
  return SphereVolley{.group = group,
                      .offset = {0.0f, 0.0f, 0.0f},
                      .distance = 2.0f,
                      .axes = axes,
                      .vector = {0.0f, 0.0f, 0.0f},
                      .velocityMode = kVelocityRadial,
                      .baseSpeed = speed,
                      .jitter = 0.0f,
                      .spread = 0.0f,
                      .lifetime = 1.0f,
                      .params = {},
                      .motion = &MotionConstant};
}

// Wraps the three counts in a RingLayout with zero offsets, poles 1, no additive blend and size 1.
RingLayout Sphere(int a, int perRing, int rings) {
  return RingLayout{.latitudeSteps = a,
                    .perRing = perRing,
                    .rings = rings,
                    .latitudeOffset = 0.0f,
                    .longitudeOffset = 0.0f,
                    .poles = 1,
                    .additive = 0,
                    .size = 1.0f};
}

// Reads the aim from w[0] and the turning axis from w[1], and writes only w[0]. Everything is
// spawned with the current aim before the aim turns, so each call's new aim is used by the next
// burst.
void Burst(Actor* actors, const SoundSet& sounds, Vector3* w, bool second) {
  PlaySe(sounds, kSoundShot1);
  // Each burst leans by up to a ninth of pi from the stored aim, so the spheres wobble around the
  // aim axis.
  const Vector3 d = RandomDirectionInCone(w[0], 0.0f, kPi / 9.0f);
  const AxisRows axes{{d, PerpendicularOf(d), d}};
  // The two halves of the cycle swap groups: the big sphere is group 5 in the first half and 18 in
  // the second, and the ring below does the opposite.
  SpawnBossRingSphere(actors, Sphere(24, 14, 18), BurstVolley(second ? 18 : 5, axes, 3.0f));
  // Fourteen bullets sit half a step before each fourteenth of a turn, so i = 0 lies at -pi/14 and
  // i = 13 at 25pi/14.
  for (int i = 0; i < 14; ++i) {
    SpawnBullet(actors, 1,
                {.group = second ? 5 : 18,
                 .offset = {0.0f, 0.0f, 0.0f},
                 .positionMode = kPositionRotated3,
                 .distance = 2.0f,
                 .axes = axes,
                 .angles = {-7.0f * kPi / 24.0f, kPi / 2.0f, 2.0f * kPi * static_cast<float>(i) / 14.0f - kPi / 14.0f},
                 .vector = {0.0f, 0.0f, 0.0f},
                 .velocityMode = kVelocityRadial,
                 .speed = 3.0f,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {},
                 .motion = &MotionConstant,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  }
  // Three nested spheres at speeds 3.6, 5.1 and 6.6.
  for (int i = 0; i < 3; ++i) {
    SpawnBossRingSphere(actors, Sphere(16, 8, 12),
                        BurstVolley(second ? 0 : 1, axes, 3.6f + 1.5f * static_cast<float>(i)));
  }
  // The aim turns by pi/6 about w[1] one way in the first half and back in the second. Because 648
  // = 24 * 27, the first half has 15 bursts (12 in the first cycle, where t > 59 drops frames 0,
  // 27 and 54) and the second half has 9.
  w[0] = TransformDirection(w[0], RotationAboutAxis(w[1], second ? -kPi / 6.0f : kPi / 6.0f));
}

// --- Card 59: colour rings and walls.

constexpr int kColourCycle = 350;
// Axis rows for the card 59 bullets, with rows -z and +x.
constexpr AxisRows kAboutZ{{{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};

// Shifts RandomUpTo(20) down by 10, so the offset lies around zero.
float Jiggle() { return static_cast<float>(RandomUpTo(20) - 10); }

// One bullet of the card: aimed along +z, its speed (2 to 10) drawn last.
void ColourBullet(Actor* actors, int group, Vector3 offset, int positionMode, float distance, float angle) {
  const float speed = static_cast<float>(RandomUpTo(8) + 2);
  // Each bullet takes the caller's single angle about kAboutZ, uses via-point velocity towards a
  // point 10000 units down -z, and ramps speed under MotionSpeedRampSlow with a second parameter
  // of -1.
  SpawnBullet(actors, 1,
              {.group = group,
               .offset = offset,
               .positionMode = positionMode,
               .distance = distance,
               .axes = kAboutZ,
               .angles = {angle, 0.0f, 0.0f},
               .vector = {0.0f, 0.0f, -10000.0f},
               .velocityMode = kVelocityViaPoint,
               .speed = speed,
               .jitter = 0.0f,
               .lifetime = 1.0f,
               .params = {0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
               .motion = &MotionSpeedRampSlow,
               .additive = 0,
               .subtractive = 0,
               .size = 1.0f});
}

// A circle of `count` bullets about the z axis through a jiggled centre at
// depth z.
void ColourCircle(Actor* actors, int count, float z, float radius) {
  // Every bullet draws its own jiggled centre. Subtracting the boss position turns that world
  // point into an offset from the boss, and the colour group follows the index.
  for (int i = 0; i < count; ++i) {
    const float x = Jiggle();
    const float y = Jiggle();
    ColourBullet(actors, CycleColourGroup(i), Vector3{x, y, z} - actors[1].position, kPositionRotated, radius,
                 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count));
  }
}

// Seven rows of eleven bullets on the plane x = planeX, depth zBase - 10 m.
void ColourWall(Actor* actors, float planeX, int zBase) {
  // v runs from -150 to 150 in steps of 30, which gives 11 columns, so each call spawns 7 * 11 =
  // 77 bullets. Each row is one colour group and sits 10 units further down z than the last.
  for (int m = 0; m <= 6; ++m) {
    for (int v = -150; v <= 150; v += 30) {
      const float x = planeX + Jiggle();
      const float y = static_cast<float>(v) + Jiggle();
      // Absolute positioning, so unlike ColourCircle the world point needs no boss subtraction.
      ColourBullet(actors, CycleColourGroup(m), Vector3{x, y, static_cast<float>(zBase - 10 * m)}, kPositionAbsolute,
                   1.0f, 0.0f);
    }
  }
}

// Sends the boss to BossMoveTarget(mode) and plays the shot sound.
void MoveAndSound(Actor* actors, const SoundSet& sounds, int mode) {
  actors[1].moveTarget = BossMoveTarget(mode);
  PlaySe(sounds, kSoundShot1);
}

// Fills sprite slots 2 to 19, 18 sprites in all, with sizes of 20 plus RandomUpTo(20), placed at
// random within 300 of the boss.
void Sparkles(Actor* actors, EffectSprite* sprites) {
  for (int i = 2; i <= 19; ++i) {
    sprites[i].size = static_cast<int16_t>(RandomUpTo(20) + 20);
    sprites[i].position = actors[1].position + RandomDirection(300.0f);
  }
}

}  // namespace

// Runs once per frame for card 58. Frame 0 declares the card and centres the boss, and bursts
// start only from frame 60.
void ExtraBossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 58);
    actors[1].moveTarget = Vector3{0.0f, 0.0f, 0.0f};
  }
  // The aim and turning axes live in work records 0 and 1.
  if (StageWorkRecord(work, 1) == nullptr) return;
  Vector3* w = StageWorkRecord(work, 0);
  // The first aim points against the boss's forward vector.
  if (t == 0) w[0] = actors[1].forward * -1.0f;
  const int c = t % kBurstCycle;
  // Each cycle draws a fresh turning axis on the pi/2 cone around the current aim.
  if (c == 0) w[1] = RandomDirectionOnCone(w[0], kPi / 2.0f);
  // Bursts fall only on multiples of 27. Since 648 is a multiple of 27, c and t agree here.
  if (t % 27 != 0) return;
  if (c < 405 && t > 59) Burst(actors, sounds, w, false);
  if (c > 404) Burst(actors, sounds, w, true);
}

// Runs card 59 on a 350-frame cycle. It has four bullet windows of 20 frames, and because of the
// even-frame test below each window fires 10 times.
void ExtraBossAttack14(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  if (t == 0) DeclareSpellCard(sounds, state, 59);
  const int c = t % kColourCycle;
  // Sparkles show at 0 and at 90, and the sizes are reset to -1 at 150.
  if (c == 0 || c == 90) {
    Sparkles(actors, sprites);
    PlaySe(sounds, kSoundPw);
  }
  if (c == 150) {
    for (int i = 2; i <= 19; ++i) sprites[i].size = -1;
  }
  if (t % 2 != 0) return;
  if (c >= 90 && c < 110) {
    if (c == 90) MoveAndSound(actors, sounds, 1);
    // Three rings of 36 bullets each; the ring radius grows 2, 22, ..., 182 over the window, while
    // ring m sits deeper by (c - 90) * m, so all three start together at depth -40.
    for (int m = 0; m < 3; ++m) {
      ColourCircle(actors, 36, -40.0f - static_cast<float>((c - 90) * m), 10.0f * static_cast<float>(c - 90) + 2.0f);
    }
  }
  if (c >= 150 && c < 170) {
    if (c == 150) MoveAndSound(actors, sounds, 1);
    // The wall plane sweeps from x = 150 to x = -120 while zBase goes from 100 at c = 150 to 46 at
    // c = 168.
    ColourWall(actors, 150.0f - 15.0f * static_cast<float>(c - 150), 550 - 3 * c);
  }
  if (c >= 240 && c < 260) {
    if (c == 240) MoveAndSound(actors, sounds, 1);
    // The mirror sweep goes from x = -150 to 120. Here 820 - 3c also starts zBase at 100 (c =
    // 240), matching the first wall.
    ColourWall(actors, 15.0f * static_cast<float>(c - 240) - 150.0f, 820 - 3 * c);
  }
  if (c >= 330) {
    if (c == 330) MoveAndSound(actors, sounds, 0);
    // 72 bullets. Because of fabs the radius runs 140, 100, 60, 20 and then grows again as 20, 60,
    // ... on the even frames. In this window the boss goes to BossMoveTarget(0) rather than 1.
    ColourCircle(actors, 72, -40.0f - 3.0f * static_cast<float>(c - 330),
                 std::fabs(140.0f - 20.0f * static_cast<float>(c - 330)));
  }
}
