// The steering steps that the player-control pass applies to every Actor:
// movement codes toward move targets, the force a movement code asks for,
// the model's movement animation blend, the force limit and the thrust, the
// reflection and removal of bullets at the play box, and the removal of
// enemies that leave it. PlayerControl runs them in their order among the
// player's own steps; each is callable on its own for tests.
//
// The game tick sets every live Actor's force to (0, 0, 0) and its
// motionCode to 13 at the start of a frame; the actor update applies the
// force afterwards.
#pragma once

#include "objects/play_records.h"
#include "platform/kit_math.h"

struct GameState;

// MotionCode = 9a + 3b + c: a 0 forward, 1 none, 2 back; b 0 up, 1 none,
// 2 down; c 0 right, 1 none, 2 left; in the Actor's own axes.
inline constexpr int kMotionNeutral = 13;
constexpr int MotionCodeOf(int a, int b, int c) { return 9 * a + 3 * b + c; }
constexpr int ForwardPart(int code) { return code / 9; }
constexpr int VerticalPart(int code) { return (code / 3) % 3; }
constexpr int SidePart(int code) { return code % 3; }

// The Actor's right axis: up x forward.
inline Vector3 RightAxis(const Actor& a) { return Cross3(a.up, a.forward); }

// The play box's half-extents: (150, 150, 175), (175, 150, 175) in the
// Phantasm stage. The box is centred on the origin.
Vector3 PlayBoxHalfExtents(const GameState& state);

// The movement code of every Actor that walks toward its moveTarget
// (slot 0 only while gTutorialLevel is 0; slots 1-199 with behaviour 0 or 32
// that are alive). A target within sqrt(500) leaves the code as it is.
void SetMoveTargetCodes(Actor* actors);
// The code that points from the Actor toward `target` (13 when within
// sqrt(500); an axis with an exactly zero component stays neutral).
int MoveTargetCode(const Actor& a, Vector3 target);

// The slots steered by their movement code: behaviour 0 or 32 (or the
// player), alive and not in a time stop (Actor 1 always), PlayerState not -1.
bool IsSteeredSlot(const Actor* actors, int slot, const GameState& state);
// Adds the unit axes that the movement code names to the force.
void AddMotionForce(Actor& a);

// Whether a steered slot also gets the animation blend and the force limit
// (slots 0 and 1, and slots 2-199 that have a model handle other than -1).
bool GetsAnimationAndLimit(const Actor& a, int slot);

// The pieces of the movement animation.
struct BlendTargets {
  float side;
  float forward;
};
BlendTargets BlendTargetsOf(int code);
void StepTilt(Actor& a);
void StepBlends(Actor& a, BlendTargets targets);
// Weights of animations 0-4 from the two blends.
void AnimationWeightsOf(float sideBlend, float forwardBlend, float (&weights)[5]);
// Tilt, blends and the kit's animation weights of the slot's model
// (Actor 199's model for slot 1 during the midboss presentations).
void BlendMovementAnimation(Actor* actors, int slot, const GameState& state);

// A force of squared length above 1.5 is scaled by 0.5776, one above
// 1.1 by 0.7071.
void LimitForce(Actor& a);

// Every live Actor's force (while not frozen), and Actor 1's always,
// multiplied by its thrust.
void ApplyThrust(Actor* actors, const GameState& state);

// Bouncing bullets reflect at the walls; bullets far outside the
// box are freed (slots 0 and 1, also during a time stop).
void KeepBulletsInBox(Actor* actors, const GameState& state, Vector3 half);

// An enemy (kind 3 and above, or slot 199 in the boss fight) more
// than 20 outside the box is ended (life 0), except behaviour 34 with role 8.
void RemoveIfLeftBox(Actor* actors, int slot, const GameState& state, Vector3 half);
