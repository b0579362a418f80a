// The Phantasm midboss's last spell card: the midboss hides at the arena's
// centre while six phases of patterns feed bullets to gravity wells that
// pull them into the centre and swallow them; at its end the card sets the
// midboss's life to 0 itself.
#include <algorithm>
#include <cmath>

#include "core/direction_helpers.h"
#include "core/game_state.h"
#include "core/shared_constants.h"
#include "objects/bullet_motions.h"
#include "objects/bullet_spawn.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "objects/sphere_patterns.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/figure_lines.h"
#include "scripts/phantasm/phantasm_midboss_common.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"
#include "scripts/spell_cards.h"
#include "scripts/stage_routines.h"

namespace {

using namespace phantasm_midboss;

constexpr Vector3 kY{0.0f, 1.0f, 0.0f};
constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
// Attack slot 5: the box scale in StageWork 0 (x), its turn axis in 1, its base in 2.
constexpr int kBoxRecord = 0;
constexpr int kTurnAxisRecord = 1;
constexpr int kBaseRecord = 2;

// Phase starts on the card's clock.
constexpr int kPhaseA = 150;
constexpr int kPhaseB = 600;
// Frame on which the card sets the midboss's life to 0 and plays the clear sound, 602 frames after
// the last phase begins.
constexpr int kPhaseC = 1050;
constexpr int kPhaseD = 1500;
constexpr int kPhaseE = 1950;
constexpr int kPhaseF = 2400;
constexpr int kLastFrame = 2998;
// Length of the burst that opens phases B to E: in each of those frames six extra face shots are
// fired (see InTransitionBurst).
constexpr int kBurstFrames = 60;

// Indices into Actor 1's bullet groups; the cards pick records out of these groups through
// ForEachRecord and GroupRecord.
constexpr int kOrbGroup = 1;
constexpr int kRampGroup = 2;
constexpr int kBigSphereGroup = 6;
constexpr int kFaceGroup = 7;
constexpr int kOrbRingGroup = 14;
constexpr int kFallGroup = 15;
constexpr int kBackRingGroup = 16;
constexpr int kClusterGroup = 18;
constexpr int kDartGroup = 21;
constexpr int kBladeGroup = 22;
constexpr int kShotGroup = 23;
constexpr int kSecondOrbGroup = 31;
constexpr int kPauseGroup = 32;

// Pull per tick is S / d^2 capped at kMaxPull: at d = 100 it is 2000 / 10000 = 0.2, and at d = 10
// it reaches 2000 / 100 = 20, the cap.
constexpr float kWellStrength = 2000.0f;
constexpr float kMaxPull = 20.0f;
// The square of the swallow radius 50 (50 x 50 = 2500), compared with the squared distance so no
// root is taken.
constexpr float kSwallowSquared = 2500.0f;
// A swallowed bullet's age jumps to this value and its life limit is set 5 above it, so it is
// freed five ticks later.
constexpr float kLingerAge = 10000.0f;

// A negative age marks a free record; SpawnAndFind looks for free records by the same test.
bool Alive(const Bullet& b) { return b.age >= 0.0f; }

// --- The gravity wells.

enum class Well {
  Damped,  // this tick's step x 0.8
  Steady,  // speed held at 3
};

// Pulls every alive record of a group toward the origin by min(20, S / d^2)
// in a direction within pi/16 of the origin's, and swallows what comes
// within 50 of it (it lingers five ticks and is freed). A bullet exactly at
// the origin is pulled by 20 along whatever the cone draw gives a zero axis.
void GravityWell(Actor* actors, int group, float strength, Well kind, bool onlyGrown) {
  ForEachRecord(actors, group, [&](Bullet& b) {
    // With onlyGrown, only bullets whose sizeFactor is above 1 are pulled; the rest of the group
    // is left alone.
    if (!Alive(b) || (onlyGrown && !(b.sizeFactor > 1.0f))) return;
    const Vector3 v = -b.position;
    const float d2 = LengthSquared3(v);
    // The zero test guards the division. At (3, 4, 0), d2 = 25 and 2000 / 25 = 80, so the pull is
    // capped at 20; at (30, 0, 40), d2 = 2500 and the pull is 0.8.
    const float pull = d2 > 0.0f ? std::min(kMaxPull, strength / d2) : kMaxPull;
    const Vector3 along = RandomDirectionInCone(Normalize3(v), 0.0f, kPi / 16.0f);
    b.velocity = b.velocity + along * pull;
    if (kind == Well::Damped) {
      // A Damped well shrinks the bullet's step each tick. A Steady well instead resets the speed
      // to 3, so the pull only turns the bullet.
      b.step = b.step * 0.8f;
    } else {
      b.velocity = Normalize3(b.velocity) * 3.0f;
    }
    // A bullet that is nowhere never comes near the origin.
    if (b.age < kLingerAge && !IsNowhere(b) && LengthSquared3(b.position) < kSwallowSquared) {
      b.age = kLingerAge;
      b.lifeLimit = kLingerAge + 5.0f;
    }
  });
}

// The strength of the wells on the face shots and the last phase's spheres:
// 20 K with K = 100, rising by 1/5 per frame from t = 2400 (a real quotient:
// the strength grows by 4 every frame).
float RisingStrength(int t) {
  // Worked values: t = 2400 gives k = 100 and strength 2000; t = 2900 gives k = 200 and strength
  // 4000; t = 2998 gives k = 219.6 and strength 4392.
  const float k = t < kPhaseF ? 100.0f : 100.0f + static_cast<float>(t - kPhaseF) / 5.0f;
  return 20.0f * k;
}

// --- Shared spawns.

BulletSpawn Straight(int group, Vector3 offset, Vector3 vector, float speed, float lifetime, float p0, float size) {
  // One bullet at `offset`, aimed through the point `vector`, moving at a constant speed. p0
  // becomes params[0], which later code reads as a pause age.
  return BulletSpawn{.group = group,
                     .offset = offset,
                     .positionMode = kPositionOffset,
                     .distance = 1.0f,
                     .axes = {},
                     .angles = {},
                     .vector = vector,
                     .velocityMode = kVelocityViaPoint,
                     .speed = speed,
                     .jitter = 0.0f,
                     .lifetime = lifetime,
                     .params = {p0},
                     .motion = &MotionConstant,
                     .additive = 0,
                     .subtractive = 0,
                     .size = size};
}

// RandomUpTo(max) moved down by shift. Draw(350, 175) gives a coordinate centred on 0 across a
// face 350 wide.
float Draw(int max, int shift) {
  const int n = RandomUpTo(max);
  return static_cast<float>(n - shift);
}

struct Face {
  Vector3 point;
  Vector3 push;
};

// A point on one of the box's six faces and the vector pointing out of it;
// the two free coordinates are drawn in the order they are written.
Face RandomFace() {
  // The draw picks the face. Cases 0 to 4 are the z = 175, z = -175, x = 175, x = -175 and y = 150
  // faces; any other value falls to the y = -150 face.
  const int r = RandomUpTo(5);
  switch (r) {
    case 0: {
      const float x = Draw(350, 175);
      const float y = Draw(300, 150);
      // The push vector is a point 10000 beyond the face. PhaseC aims its blades through it, so
      // they fly outward along the face's normal.
      return {{x, y, 175.0f}, {0.0f, 0.0f, 10000.0f}};
    }
    case 1: {
      const float x = Draw(350, 175);
      const float y = Draw(300, 150);
      return {{x, y, -175.0f}, {0.0f, 0.0f, -10000.0f}};
    }
    case 2: {
      const float y = Draw(300, 150);
      const float z = Draw(350, 175);
      return {{175.0f, y, z}, {10000.0f, 0.0f, 0.0f}};
    }
    case 3: {
      const float y = Draw(300, 150);
      const float z = Draw(350, 175);
      return {{-175.0f, y, z}, {-10000.0f, 0.0f, 0.0f}};
    }
    case 4: {
      const float x = Draw(350, 175);
      const float z = Draw(350, 175);
      return {{x, 150.0f, z}, {0.0f, 10000.0f, 0.0f}};
    }
    default: {
      const float x = Draw(350, 175);
      const float z = Draw(350, 175);
      return {{x, -150.0f, z}, {0.0f, -10000.0f, 0.0f}};
    }
  }
}

// A bullet on a face flying at speed 2 toward the arena's centre.
void FaceShot(Actor* actors) {
  const Face f = RandomFace();
  // The face point itself is passed as the aim point.
  SpawnBullet(actors, 1, Straight(kFaceGroup, f.point, f.point, 2.0f, 1.0f, 0.0f, 1.0f));
}

void SixFaceShots(Actor* actors) {
  for (int i = 0; i < 6; ++i) FaceShot(actors);
}

// A shot at the player from where `source` stands. A source left with no
// direction is nowhere to be found past its spawn point, and neither is what
// it fires.
Bullet* AimedFrom(Actor* actors, int group, const Bullet& source, float speed, float lifetime, float size) {
  const Vector3 at = source.position;
  // The aim point is the offset from the player (actors[0]) to the source.
  Bullet* made = SpawnAndFind(actors, Straight(group, at, at - actors[0].position, speed, lifetime, 0.0f, size));
  // The flag is copied only when a record was actually filled; a full group gives nullptr and
  // nothing is marked.
  if (made != nullptr && IsNowhere(source)) made->directionless = 1;
  return made;
}

// --- Phase A: clusters at the walls and their trails.

Vector3 WallPoint(int n) {
  switch (n) {
    case 0: {
      const float x = Draw(300, 150);
      const float y = Draw(250, 125);
      return {x, y, -175.0f};
    }
    case 1: {
      const float y = Draw(250, 125);
      const float z = Draw(300, 150);
      return {-175.0f, y, z};
    }
    case 2: {
      const float x = Draw(300, 150);
      const float y = Draw(250, 125);
      return {x, y, 175.0f};
    }
    default: {
      const float y = Draw(250, 125);
      const float z = Draw(300, 150);
      return {175.0f, y, z};
    }
  }
}

void WallCluster(Actor* actors, int t) {
  // The wall cycles every 30 frames. t = 180 gives (30 / 30) % 4 = 1, the x = -175 wall; then 210
  // gives z = 175, 240 gives x = 175, and 270 gives z = -175.
  const Vector3 p = WallPoint(((t - kPhaseA) / 30) % 4);
  // The volley heads within pi/6 of the direction from the centre out to the wall point.
  const Vector3 d = RandomDirectionInCone(Normalize3(p), 0.0f, kPi / 6.0f);
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 6,
                             .perRing = 3,
                             .rings = 3,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = kClusterGroup,
                               .offset = p,
                               .distance = 20.0f,
                               .axes = BossAxes(actors[1]),
                               .vector = d,
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 10.0f,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = 150.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

// Every alive cluster bullet leaves a still bullet that restarts, with 60
// times its speed, at the next multiple of 60.
void ClusterTrails(Actor* actors, int t, const Vector3& turnAxis, const Vector3& base) {
  // j steps 0 to 11 every 10 frames. The base direction is turned by j x 15 degrees about the turn
  // axis, so one 120-frame cycle sweeps half a turn. For t = 155, j = 3 and the turn is 45
  // degrees.
  const int j = (t % 120) / 10;
  const Vector3 v = TransformDirection(base, RotationAboutAxis(turnAxis, static_cast<float>(j) * kPi / 12.0f));
  // Frames left to the next multiple of 60; t = 155 gives 60 - 35 = 25. This goes into params[0]
  // for MotionRestartRamp.
  const float restart = static_cast<float>(60 - t % 60);
  ForEachRecord(actors, kClusterGroup, [&](Bullet& b) {
    if (!Alive(b)) return;
    SpawnBullet(actors, 1,
                {.group = kRampGroup,
                 .offset = b.position,
                 .positionMode = kPositionOffset,
                 .distance = 0.0f,
                 .axes = {},
                 .angles = {},
                 .vector = v,
                 .velocityMode = kVelocityFromVector,
                 .speed = 0.1f,
                 .jitter = 0.0f,
                 .lifetime = 1.0f,
                 .params = {restart, 0.0f, 60.0f},
                 .motion = &MotionRestartRamp,
                 .additive = 0,
                 .subtractive = 0,
                 .size = 1.0f});
  });
}

// --- Phase B: the two circling orbs.

void SpawnOrb(Actor* actors, int group, Vector3 at, Vector3 vector) {
  // At speed 0.001 the orb barely moves by itself; CircleOrbs carries it round.
  SpawnBullet(actors, 1, Straight(group, at, vector, 0.001f, 1.0f, 0.0f, 1.0f));
}

// Both orbs turn about the y axis by 2.5 degrees a frame; the first stays at
// height 0, the second bobs.
void CircleOrbs(Actor* actors) {
  // pi / 72 radians is 2.5 degrees, so one full orbit takes 144 frames.
  const Matrix4 turn = RotationAboutAxis(kY, kPi / 72.0f);
  for (int group : {kOrbGroup, kSecondOrbGroup}) {
    Bullet* orb = GroupRecord(actors, group, 0);
    if (orb == nullptr) continue;
    // 1 - group % 31 gives 1 - 1 = 0 for group 1 and 1 - 0 = 1 for group 31. Only the second orb
    // bobs.
    const float k = static_cast<float>(1 - group % 31);
    orb->position = TransformPoint(orb->position, turn);
    // The bob is 130 x sin(age x pi / 216): a period of 432 frames, with a peak of 130 at age 108.
    orb->position.y = k * 130.0f * std::sin(orb->age * kPi / 216.0f);
    // The velocity turns with the position, so the forward axis OrbVolleys reads from it follows
    // the orbit.
    orb->velocity = TransformDirection(orb->velocity, turn);
  }
}

void OrbRing(Actor* actors, int group, Vector3 at, Vector3 u) {
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 12,
                             .perRing = 8,
                             .rings = 1,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 0,
                             .size = 1.0f},
                  SphereVolley{.group = group,
                               .offset = at,
                               .distance = 10.0f,
                               .axes = AxisRows{{u, Cross3(kY, u), u}},
                               .vector = kZero,
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 6.0f,
                               .jitter = 4.0f,
                               .spread = 0.0f,
                               .lifetime = 1.0f,
                               .params = {},
                               .motion = &MotionConstant});
}

void OrbVolleys(Actor* actors, int t) {
  // The first orb fires a ring forward into group 14 and a ring backward into group 16. The second
  // fires only forward, plus a backward meridian sphere.
  const Bullet* first = GroupRecord(actors, kOrbGroup, 0);
  if (first != nullptr && Alive(*first)) {
    const Vector3 u = Normalize3(first->velocity);
    OrbRing(actors, kOrbRingGroup, first->position, u);
    OrbRing(actors, kBackRingGroup, first->position, -u);
  }
  const Bullet* second = GroupRecord(actors, kSecondOrbGroup, 0);
  if (second != nullptr && Alive(*second)) {
    const Vector3 u = Normalize3(second->velocity);
    OrbRing(actors, kOrbRingGroup, second->position, u);
    // The caller runs this only on even frames from 645, so the meridian sphere first fires at
    // 660, then every 60 frames.
    if (t % 60 == 0) {
      const Vector3 back = -u;
      SpawnBossMeridianSphere(
          actors, MeridianLayout{.latitudeSteps = 8, .meridians = 8, .latitudeOffset = 0.0f, .longitudeOffset = 0.0f},
          SphereVolley{.group = kRampGroup,
                       .offset = second->position,
                       .distance = 10.0f,
                       .axes = AxisRows{{back, Cross3(kY, back), back}},
                       .vector = kZero,
                       .velocityMode = kVelocityViaPoint,
                       .baseSpeed = 7.0f,
                       .jitter = 0.0f,
                       .spread = 0.0f,
                       .lifetime = 1.0f,
                       .params = {},
                       .motion = &MotionConstant},
          1.0f);
    }
  }
}

void PhaseB(Actor* actors, int t, const SoundSet& sounds) {
  const bool playerNormal = actors[0].role == 0;
  // An orb is spawned again whenever record 0 of its group is free, but only while the player's
  // role is 0.
  if (actors[1].groupBullets[kOrbGroup][0].age < 0.0f && playerNormal) {
    PlaySe(sounds, kSoundKira);
    SpawnOrb(actors, kOrbGroup, Vector3{0.0f, -80.0f, -130.0f}, Vector3{1.0f, 0.0f, 0.0f});
  }
  if (actors[1].groupBullets[kSecondOrbGroup][0].age < 0.0f && playerNormal) {
    PlaySe(sounds, kSoundKira);
    SpawnOrb(actors, kSecondOrbGroup, Vector3{0.0f, 80.0f, 130.0f}, Vector3{-1.0f, 0.0f, 0.0f});
  }
  CircleOrbs(actors);
  if (t % 8 == 0) PlaySe(sounds, kSoundShot1);
  // Orb volleys every other frame once t reaches 645.
  if (t % 2 == 0 && t >= 645) OrbVolleys(actors, t);
  // What is left of phase A is drawn in: the wall clusters, and only those ramp bullets whose
  // sizeFactor is above 1.
  GravityWell(actors, kClusterGroup, kWellStrength, Well::Damped, false);
  GravityWell(actors, kRampGroup, kWellStrength, Well::Damped, true);
}

// --- Phase C: blades from the faces that grow after a pause.

void PhaseC(Actor* actors, int t, const SoundSet& sounds) {
  // Every 4 frames a blade leaves a face along its outward normal at speed 3. params[0] = 10 to 10
  // + RandomUpTo(50) is the age at which it starts to grow.
  if (t % 4 == 0) {
    const Face f = RandomFace();
    const int wait = RandomUpTo(50);
    SpawnBullet(actors, 1, Straight(kBladeGroup, f.point, f.push, 3.0f, 1.0f, static_cast<float>(10 + wait), 1.0f));
  }
  const float radius = actors[1].groupRadius[kBladeGroup];
  ForEachRecord(actors, kBladeGroup, [&](Bullet& b) {
    // From age params[0], a blade grows once per frame while sizeFactor is under 4: 1 to 2 to 3 to
    // 4, three frames in all. The sound plays only on the first step.
    if (!Alive(b) || b.age < b.params[0] || !(b.sizeFactor < 4.0f)) return;
    if (b.sizeFactor == 1.0f) PlaySe(sounds, kSoundShot1);
    b.sizeFactor += 1.0f;
    // Model scale follows the group radius. With a radius of 10 and sizeFactor 3, the scale is 10
    // x 3 / 100 = 0.3.
    const float scale = radius * b.sizeFactor / 100.0f;
    ScaleModel(b.handle, Vector3{scale, scale, scale});
  });
  // Phase B's orbs and their rings are pulled with Steady wells, keeping speed 3 as they turn.
  for (int group : {kOrbGroup, kSecondOrbGroup, kOrbRingGroup, kBackRingGroup}) {
    GravityWell(actors, group, kWellStrength, Well::Steady, false);
  }
}

// --- Phase D: darts from high on the walls that burst into falling spheres.

Vector3 DartStart(int r) {
  switch (r) {
    case 0:
      // Darts start at height 110 on one of four walls, with one coordinate drawn across that
      // wall.
      return {Draw(300, 150), 110.0f, 175.0f};
    case 1:
      return {Draw(300, 150), 110.0f, -175.0f};
    case 2:
      return {175.0f, 110.0f, Draw(300, 150)};
    default:
      return {-175.0f, 110.0f, Draw(300, 150)};
  }
}

void PhaseD(Actor* actors, int t, const SoundSet& sounds) {
  if (t % 8 == 0) {
    PlaySe(sounds, kSoundShot1);
    const int r = RandomUpTo(3);
    const Vector3 p = DartStart(r);
    // Only the horizontal part is kept, so the cone around which the dart is aimed lies flat and
    // points from the centre toward its wall.
    const Vector3 u = Normalize3(Vector3{p.x, 0.0f, p.z});
    const int wait = RandomUpTo(5);
    const Vector3 d = RandomDirectionInCone(u, 0.0f, kPi / 4.0f);
    // Speed 20; params[0] = 2 to 2 + RandomUpTo(5) is the age at which the dart bursts.
    SpawnBullet(actors, 1, Straight(kDartGroup, p, d, 20.0f, 1.0f, static_cast<float>(2 + wait), 1.0f));
  }
  ForEachRecord(actors, kDartGroup, [&](Bullet& b) {
    // A dart bursts only on the tick its age equals params[0] exactly. The sphere's longitude is
    // turned by a random multiple of 5 degrees.
    if (b.age != b.params[0]) return;
    const int turn = RandomUpTo(36);
    SpawnRingSphere(actors, 1,
                    RingLayout{.latitudeSteps = 16,
                               .perRing = 9,
                               .rings = 5,
                               .latitudeOffset = 0.0f,
                               .longitudeOffset = static_cast<float>(turn) * kPi / 36.0f,
                               .poles = 1,
                               .additive = 0,
                               .size = 1.0f},
                    SphereVolley{.group = kFallGroup,
                                 .offset = b.position,
                                 .distance = 10.0f,
                                 .axes = AxisRows{{kY, {1.0f, 0.0f, 0.0f}, kY}},
                                 .vector = kZero,
                                 .velocityMode = kVelocityViaPoint,
                                 .baseSpeed = 4.0f,
                                 .jitter = 5.0f,
                                 .spread = 1.0f,
                                 .lifetime = 1.0f,
                                 .params = {0.0f, -0.12f, 0.0f},
                                 .motion = &MotionAccelerate});
  });
  // Phase C's blades are drawn in.
  GravityWell(actors, kBladeGroup, kWellStrength, Well::Damped, false);
}

// --- Phase E: great spheres from above that pause and aim.

constexpr int kGreatSphereFrames[] = {1950, 2070, 2190, 2280, 2340, 2370};
// Age at which big spheres and pause bullets turn into their next stage; the ramp rings pass it to
// MotionTurnOnceAtAge too.
constexpr int kPauseAge = 40;

void GreatSpheres(Actor* actors, const SoundSet& sounds) {
  PlaySe(sounds, kSoundPw);
  PlaySe(sounds, kSoundShot1);
  const Vector3 row0{0.01f, -1.0f, 0.01f};
  const AxisRows down{{row0, {0.7f, 0.0f, 0.7f}, row0}};
  const Vector3 top{0.0f, 150.0f, 0.0f};
  SpawnRingSphere(actors, 1,
                  RingLayout{.latitudeSteps = 16,
                             .perRing = 10,
                             .rings = 8,
                             .latitudeOffset = 0.0f,
                             .longitudeOffset = 0.0f,
                             .poles = 1,
                             .additive = 1,
                             .size = 3.0f},
                  SphereVolley{.group = kBigSphereGroup,
                               .offset = top,
                               .distance = 20.0f,
                               .axes = down,
                               .vector = kZero,
                               .velocityMode = kVelocityViaPoint,
                               .baseSpeed = 4.0f,
                               .jitter = 0.0f,
                               .spread = 0.0f,
                               .lifetime = -41.0f,
                               .params = {},
                               .motion = &MotionConstant});
  const int q = RandomUpTo(100);
  for (int i : {0, 2}) {
    // With i in {0, 2}, the two ring spheres' turns are q x pi / 200 and pi + q x pi / 200. For
    // example, q = 50 gives pi / 4 and 5 pi / 4.
    const float turn = static_cast<float>(i) * kPi / 2.0f + static_cast<float>(q) * kPi / 200.0f;
    SpawnRingSphere(actors, 1,
                    RingLayout{.latitudeSteps = 20,
                               .perRing = 12,
                               .rings = 9,
                               .latitudeOffset = 0.0f,
                               .longitudeOffset = 0.0f,
                               .poles = 1,
                               .additive = 1,
                               .size = 3.0f},
                    SphereVolley{.group = kRampGroup,
                                 .offset = top,
                                 .distance = 20.0f,
                                 .axes = down,
                                 .vector = kZero,
                                 .velocityMode = kVelocityViaPoint,
                                 .baseSpeed = 4.5f,
                                 .jitter = 0.0f,
                                 .spread = 0.0f,
                                 .lifetime = 1.0f,
                                 .params = {static_cast<float>(kPauseAge), turn},
                                 .motion = &MotionTurnOnceAtAge});
  }
}

// Group-32 bullets at age 40 become shots at the player; answers whether
// any was spawned. With `soundEach` each shot plays its own sound.
bool PausedToShots(Actor* actors, const SoundSet& sounds, bool soundEach) {
  bool any = false;
  ForEachRecord(actors, kPauseGroup, [&](Bullet& b) {
    // Only bullets whose age is exactly 40 are converted on this tick.
    if (b.age != static_cast<float>(kPauseAge)) return;
    // The spawn is written before the ||, so it runs for every bullet even after one has already
    // succeeded.
    any = AimedFrom(actors, kShotGroup, b, 5.0f, 1.0f, 1.0f) != nullptr || any;
    if (soundEach) PlaySe(sounds, kSoundShot1);
  });
  return any;
}

void PhaseE(Actor* actors, int t, const SoundSet& sounds) {
  // Great spheres drop only on the six listed frames.
  if (std::find(std::begin(kGreatSphereFrames), std::end(kGreatSphereFrames), t) != std::end(kGreatSphereFrames)) {
    GreatSpheres(actors, sounds);
  }
  bool any = false;
  ForEachRecord(actors, kBigSphereGroup, [&](Bullet& b) {
    if (b.age != static_cast<float>(kPauseAge)) return;
    // Each big sphere at age 40 leaves a near-still size-3 pause bullet aimed at the player, and
    // that bullet becomes a shot 40 ticks later in PausedToShots.
    any = AimedFrom(actors, kPauseGroup, b, 0.0001f, -41.0f, 3.0f) != nullptr || any;
  });
  any = PausedToShots(actors, sounds, false) || any;
  // One shared sound for the frame, however many shots were made.
  if (any) PlaySe(sounds, kSoundShot1);
  // The falling spheres of phase D are drawn in.
  GravityWell(actors, kFallGroup, kWellStrength, Well::Damped, false);
}

// True for 600-659, 1050-1109, 1500-1559 and 1950-2009. Phase A and the last phase get no burst.
bool InTransitionBurst(int t) {
  for (int start : {kPhaseB, kPhaseC, kPhaseD, kPhaseE}) {
    if (t >= start && t < start + kBurstFrames) return true;
  }
  return false;
}

}  // namespace

// Runs once per frame on the section clock, dispatching to the phase whose window holds t. Phases
// A to E last 450 frames each; the last phase runs from 2400 to the end.
void PhantasmMidbossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork& work) {
  const int t = state.sectionFrame;
  // Frames before the card starts do nothing.
  if (t < 0) return;
  Vector3* box = StageWorkRecord(work, kBoxRecord);
  Vector3* turnAxis = StageWorkRecord(work, kTurnAxisRecord);
  Vector3* base = StageWorkRecord(work, kBaseRecord);
  // All three StageWork records must exist, or the frame is skipped, including the declare and the
  // end.
  if (box == nullptr || turnAxis == nullptr || base == nullptr) return;
  if (t == 0) {
    DeclareSpellCard(sounds, state, 68);
    // The midboss is sent to the centre as the card is declared.
    actors[1].moveTarget = kZero;
  }
  if (t == 90) {
    // At frame 90 the models of actors 1 and 199 are hidden and the player's lock-on is cleared.
    ShowActorModel(actors[1], 0);
    ShowActorModel(actors[199], 0);
    actors[0].lockTarget = -1;
    gTargetHiddenActors = 0;
    PlaySe(sounds, kSoundSpell);
  }
  if (t == kLastFrame) {
    actors[1].life = 0.0f;
    PlaySe(sounds, kSoundClear);
  }
  // The scale of the box drawn about the centre grows with the clock over
  // the first 30 frames: a real quotient, up to 0.29 (the box then marks
  // about the 50-unit core where the wells swallow their bullets).
  if (t < 30) box->x = std::max(static_cast<float>(t) / 100.0f, 0.01f);

  if (t >= kPhaseA && t < kPhaseB) {
    // A wall cluster every 30 frames, from 180 to 570.
    if (t % 30 == 0 && t >= 180) {
      PlaySe(sounds, kSoundKira);
      WallCluster(actors, t);
    }
    // A fresh base direction and a turn axis perpendicular to it (on the pi/2 cone about the base)
    // are chosen at 152, 212 and so on, for the trails that follow.
    if (t % 60 == 2) {
      *base = RandomDirection(1.0f);
      *turnAxis = RandomDirectionOnCone(*base, kPi / 2.0f);
    }
    // Trails are laid every third frame.
    if (t % 3 == 0) ClusterTrails(actors, t, *turnAxis, *base);
  }
  if (t >= kPhaseB && t < kPhaseC) PhaseB(actors, t, sounds);
  if (t >= kPhaseC && t < kPhaseD) PhaseC(actors, t, sounds);
  if (t >= kPhaseD && t < kPhaseE) PhaseD(actors, t, sounds);
  if (t >= kPhaseE && t < kPhaseF) PhaseE(actors, t, sounds);
  // Last phase: pause bullets still pending from phase E become shots with a sound each, six face
  // shots come every frame, and grown ramp bullets meet the rising well.
  if (t >= kPhaseF) {
    PausedToShots(actors, sounds, true);
    SixFaceShots(actors);
    GravityWell(actors, kRampGroup, RisingStrength(t), Well::Damped, true);
  }
  if (InTransitionBurst(t)) SixFaceShots(actors);
  // Face shots are pulled on every frame from t = 0, with the well strengthening once t reaches
  // 2400.
  GravityWell(actors, kFaceGroup, RisingStrength(t), Well::Damped, false);
}

// Draws the box edges scaled by the x of the StageWork record that the attack grows; nothing is
// drawn when the record is missing.
void DrawPhantasmMidboss5Box(const FigureView& view) {
  const Vector3* box = StageWorkRecord(view.work, kBoxRecord);
  if (box != nullptr) DrawBoxEdges(kShared.BoxCorners, box->x);
}
