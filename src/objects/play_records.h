// The records every play object of a stage lives in: Actors with their 40
// BulletGroups, Bullets, the BulletRef naming one Bullet and EffectSprites
// (the DrawList is in draw_list.h). All of them are plain records held in
// fixed pools allocated once per stage; a free marker inside each record says
// whether it is in use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kit_types.h"

inline constexpr int kActorCount = 200;
inline constexpr int kGroupCount = 40;
inline constexpr int kEffectSpriteCount = 20;
inline constexpr int kBehaviourCount = 35;  // routines 1 to 35; 0 is default physics

// A Bullet's age, lifeLimit and the freed value of both.
inline constexpr float kFreedAge = -100.0f;
inline constexpr float kUnlimitedLife = 10000.0f;

struct Actor;
struct BulletRef;

// The per-tick motion of one bullet (42 of them, bullet_motions.h). Returns
// the step of this tick; may rewrite the bullet's own record (reached through
// the BulletRef) and its params.
using BulletMotion = Vector3 (*)(Actor* actors, BulletRef& ref, float age, int tag, float (&params)[6], Vector3 step,
                                 Vector3 velocity, Vector3 forward, Vector3 up, float& motionClock);

// The motion of an EffectSprite: returns the sprite's new velocity.
using EffectMotion = Vector3 (*)(Actor* actors, int target, Vector3 position, Vector3 velocity);

// GroupType values: how a group's bullets move, are drawn and collide.
enum GroupType : int16_t {
  kGroupImages = 0,      // billboards, sphere test
  kGroupLongImages = 1,  // image stretched along forward, spheroid test
  kGroupModelBeams = 2,  // model beams revolving about an axis
  kGroupImageBeams = 3,  // a row of billboards along forward
  kGroupModels = 4,      // scaled models
};

struct Bullet {
  KitHandle handle;  // model groups: the record's own model; image groups: the group's images
  int16_t tag;       // an Actor index: the target of the homing motions
  float params[6];   // the motion's parameters
  float age;         // ticks since spawn; the record is free while age < 0
  float lifeLimit;   // freed on the tick age exceeds it; 10000 = no limit
  float sizeFactor;
  uint8_t flagA;  // additive blending
  uint8_t flagB;  // subtractive blending
  // 1 when the bullet left its spawn with no direction (its velocity mode's
  // direction had no length, so its velocity is zero where a unit vector
  // was due), or, for a model beam, from its first turn about an axis with
  // no length. An unguarded normalisation would have sent such a bullet off
  // by non-finite steps, out of every test and every sight, so it is never
  // drawn, grazed or hit-tested, and past its spawn point (IsNowhere) no
  // rule that asks where it is finds it; it keeps its record until its life
  // limit or a clearing frees it.
  // Set by every spawn and by a beam's turn (the actor update); a record
  // placed at such a bullet's position takes it over (bullet_spawn.h).
  uint8_t directionless;
  Vector3 position;
  Vector3 step;      // this tick's displacement, returned by the motion
  Vector3 velocity;  // group type 2: x is the angular speed in radians per tick
  Vector3 forward;
  Vector3 up;
  BulletMotion motion;
  // The axes last worked out from a step (forward = unit(step), up = the up
  // axis for that forward) and the step they came from. Most bullets keep
  // their step for many ticks; while it stays bit for bit the same the
  // actor update copies these instead of working them out again. Not play
  // state: the values are those of the step alone (objects/bullets.h).
  Vector3 orientedStep;
  Vector3 orientedForward;
  Vector3 orientedUp;
};

// Names Bullet record `index` of group `group` of Actor `actor`.
struct BulletRef {
  int actor;
  int group;
  int index;
};

struct Actor {
  KitHandle model;  // -1 none, -2 a sprite enemy drawn as portraitImage
  int animAttach[5];
  int16_t role;             // slot 0: PlayerState; slot 1: AttackSlot; enemies: variant of the spawner
  int16_t lockTarget;       // the Actor aimed at by velocity modes 1 and 6; -1 none
  float life;               // the slot is free while life <= 0
  int16_t motionCode;       // 0 to 26, 13 neutral
  int16_t behaviourNumber;  // 0 default physics, 1 to 35 a BehaviourRoutine
  KitHandle portraitImage;
  int portraitWidth;
  int16_t kind;  // ActorKind; -1 ends the spawnable slots
  int16_t variant;
  int16_t dropKind;
  float mass;
  float radius;
  float thrust;
  float timer;
  float sideBlend;
  float forwardBlend;
  float tilt;
  Vector3 position;
  Vector3 velocity;
  Vector3 acceleration;
  Vector3 force;
  Vector3 forward;
  Vector3 up;
  float params[6];
  Vector3 moveTarget;
  int16_t groupCapacity[kGroupCount];
  int16_t groupType[kGroupCount];
  int16_t groupPierce[kGroupCount];
  float groupRadius[kGroupCount];
  float groupDrawScale[kGroupCount];
  Bullet* groupBullets[kGroupCount];  // never null: capacity-0 groups share a spare record
  // Whether the game shows the model: 1 from the moment the Actor is given a
  // model (as the kit starts a model it loaded), then whatever
  // ShowActorModel last set. Kept here, not asked of the kit, so a model that
  // failed to load counts exactly as one that loaded (model_visibility.h).
  std::uint8_t modelShown;
  // 1 once the Actor has been given a model, even one whose file failed to
  // load: the rules that hold "with a model" ask this, not the handle.
  std::uint8_t modelGiven;
  // Per group, how many records at its end are known free (0: none known).
  // The bullet passes and the free-record search stop before them; see
  // objects/bullet_live_range.h.
  std::int16_t groupFreeTail[kGroupCount];
};

struct EffectSprite {
  KitHandle image;
  int16_t size;    // billboard size; drawn and moved while above 0, -1 off
  int16_t target;  // the Actor index its motion follows
  Vector3 position;
  Vector3 velocity;
  EffectMotion motion;
};

// The records keep their field order and widths; only the references (held
// in 8 bytes here) move what follows them.
static_assert(offsetof(Bullet, tag) == 4 && offsetof(Bullet, params) == 8 && offsetof(Bullet, age) == 32 &&
              offsetof(Bullet, lifeLimit) == 36 && offsetof(Bullet, sizeFactor) == 40 &&
              offsetof(Bullet, flagA) == 44 && offsetof(Bullet, flagB) == 45 && offsetof(Bullet, directionless) == 46 &&
              offsetof(Bullet, position) == 48 && offsetof(Bullet, step) == 60 && offsetof(Bullet, velocity) == 72 &&
              offsetof(Bullet, forward) == 84 && offsetof(Bullet, up) == 96);
static_assert(offsetof(Actor, role) == 24 && offsetof(Actor, lockTarget) == 26 && offsetof(Actor, life) == 28 &&
              offsetof(Actor, motionCode) == 32 && offsetof(Actor, behaviourNumber) == 34 &&
              offsetof(Actor, portraitImage) == 36 && offsetof(Actor, kind) == 44 && offsetof(Actor, dropKind) == 48 &&
              offsetof(Actor, mass) == 52 && offsetof(Actor, timer) == 64 && offsetof(Actor, tilt) == 76 &&
              offsetof(Actor, position) == 80 && offsetof(Actor, force) == 116 && offsetof(Actor, up) == 140 &&
              offsetof(Actor, params) == 152 && offsetof(Actor, moveTarget) == 176 &&
              offsetof(Actor, groupCapacity) == 188 && offsetof(Actor, groupType) == 268 &&
              offsetof(Actor, groupPierce) == 348 && offsetof(Actor, groupRadius) == 428 &&
              offsetof(Actor, groupDrawScale) == 588);
static_assert(offsetof(EffectSprite, size) == 4 && offsetof(EffectSprite, target) == 6 &&
              offsetof(EffectSprite, position) == 8 && offsetof(EffectSprite, velocity) == 20);

// Free markers.
inline bool IsActorLive(const Actor& a) { return a.life > 0.0f; }
inline bool IsBulletLive(const Bullet& b) { return !(b.age < 0.0f); }
inline bool IsEffectSpriteOn(const EffectSprite& s) { return s.size > 0; }

// Whether a directionless bullet is past every rule that asks where it is.
// Up to its first aged tick it still stands at its spawn point for the
// passes that run before the frame's actor update (the controller's cancel,
// the bombs, the box), as the unguarded kit's bullet did until its first
// step carried it off; from its second aged tick on it is nowhere.
inline bool IsNowhere(const Bullet& b) { return b.directionless != 0 && b.age > 1.0f; }

// The record a BulletRef names, unchecked (the ref comes from a loop over the
// groups or from the spawner).
inline Bullet& BulletAt(Actor* actors, const BulletRef& ref) {
  return actors[ref.actor].groupBullets[ref.group][ref.index];
}

// The record a reference kept in a bullet's params names: actor, group and
// index as floats, truncated. Null unless actor, group and index are within
// the Actor array, the 40 groups and that group's capacity.
Bullet* FindBulletByStoredRef(Actor* actors, float actor, float group, float index);

// Actor n of the array, or null when n is not an Actor index.
inline Actor* ActorAtIndex(Actor* actors, int n) { return (n >= 0 && n < kActorCount) ? &actors[n] : nullptr; }

// Truncates toward zero; 0 for a value that is not finite or not within int.
int TruncToInt(float value);

// Process-wide state of the play objects.
// 1 normal gravity, 0 reversed: the pull of MotionFallAndLand and the side
// toward which the actor update rights every model's up axis.
extern uint8_t gGravityDown;
// Factor on the steps of Actor 1's bullets (1.0).
extern float gMotionScale;
// The record that the last successful SpawnBullet filled.
extern BulletRef gLastSpawnedRef;
