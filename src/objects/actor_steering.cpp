/*
 * Implements the per-Actor steering steps. These turn move targets into movement codes, and
 * movement codes into force, tilt and animation blend weights. They also limit and scale force,
 * and keep bullets and enemies within the play box. The movement code packs three axis choices as
 * 9a + 3b + c: MoveTargetCode builds it with PartStep, and AddMotionForce, BlendTargetsOf and
 * StepTilt read it back. Bullet handling runs the wall reflection before the out-of-box test, so a
 * bouncing bullet turns back before it can be freed.
 */
#include "objects/actor_steering.h"

#include <cmath>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "objects/bullet_live_range.h"
#include "objects/bullet_motions.h"
#include "objects/bullets.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"

namespace {

constexpr int kStandInSlot = 199;
// This is the squared distance at which a target counts as reached, about 22.4 units.
constexpr float kTargetReachedSquared = 500.0f;

// Bouncing bullets carry a counter in params[5] strictly between these.
constexpr float kBounceLow = -30000.0f;
constexpr float kBounceHigh = -20000.0f;
// Only these two counter values flip the velocity.
constexpr float kBounceReflectA = -20001.0f;
constexpr float kBounceReflectB = -20004.0f;

// Bullets are freed 80 beyond the box, Phantasm boss-fight bullets may rise up to 380 above the
// ceiling, and enemies are removed 20 beyond the box.
constexpr float kCullMargin = 80.0f;
constexpr float kPhantasmCeilingMargin = 380.0f;
constexpr float kLeaveMargin = 20.0f;

// Stages whose midboss is drawn with Actor 199's model.
bool MidbossModelStage(int stageIndex) {
  switch (stageIndex) {
    case kStage2:
    case kStage4:
    case kStage6:
    case kExtraStage:
    case kPhantasmStage:
      return true;
    default:
      return false;
  }
}

bool WalksToTarget(const Actor& a) { return a.behaviourNumber == 0 || a.behaviourNumber == 32; }

// -1, 0 or +1 steps of a code part from the sign of a component along an
// axis: positive toward the axis lowers the code.
int PartStep(float along) {
  if (along > 0.0f) return -1;
  if (along < 0.0f) return 1;
  return 0;
}

void ReflectBouncingBullet(Bullet& b, Vector3 half) {
  float& counter = b.params[5];
  // Bullets that do not bounce carry other values here and return at once.
  if (!(counter > kBounceLow && counter < kBounceHigh)) return;
  const Vector3 p = b.position;
  float* component = nullptr;
  // Only one component is reflected per tick: the x walls take precedence over the y walls, and
  // the near z wall is never tested.
  if (std::fabs(p.x) > half.x) {
    component = &b.velocity.x;
  } else if (std::fabs(p.y) > half.y) {
    component = &b.velocity.y;
  } else if (p.z < -half.z) {
    component = &b.velocity.z;  // the far wall only
  }
  if (component == nullptr) return;
  // A counter of -20004 flips on its first tick outside a wall and then rises by one on each later
  // outside tick. It flips again at -20001, and at -20000 the bullet no longer reflects.
  if (counter == kBounceReflectA || counter == kBounceReflectB) *component = -*component;
  counter += 1.0f;
}

bool IsOutOfBox(const Bullet& b, Vector3 half, bool phantasmBossFight) {
  const Vector3 p = b.position;
  if (std::fabs(p.x) > half.x + kCullMargin) return true;
  if (p.y > half.y + kCullMargin) {
    // Above the ceiling, falling-and-bouncing bullets are kept, and so is any bullet below half.y
    // + 380 in the Phantasm boss fight. For example, with half.y 150 a bullet at y 400 survives
    // and one at 540 is freed.
    const bool falls = b.motion == &MotionFallAndBounce;
    const bool highCeiling = phantasmBossFight && p.y < half.y + kPhantasmCeilingMargin;
    if (!falls && !highCeiling) return true;
  }
  if (p.y < -(half.y + kCullMargin)) return true;
  return std::fabs(p.z) > half.z + kCullMargin;
}

}  // namespace

Vector3 PlayBoxHalfExtents(const GameState& state) {
  return state.stageIndex == kPhantasmStage ? kShared.PhantasmPlayArea : kShared.PlayArea;
}

int MoveTargetCode(const Actor& a, Vector3 target) {
  const Vector3 d = target - a.position;
  // The negated test also treats a NaN distance as reached.
  if (!(LengthSquared3(d) > kTargetReachedSquared)) return kMotionNeutral;
  int code = kMotionNeutral;
  code += 3 * PartStep(Dot3(d, a.up));
  code += PartStep(Dot3(d, RightAxis(a)));
  // For example, a target ahead and above with a zero right component gives 13 - 3 + 0 - 9 = 1:
  // forward, up, no side.
  code += 9 * PartStep(Dot3(d, a.forward));
  return code;
}

void SetMoveTargetCodes(Actor* actors) {
  for (int slot = 0; slot < kActorCount; ++slot) {
    Actor& a = actors[slot];
    if (slot == 0) {
      // The player is steered unless a tutorial level is running, and is not checked for liveness.
      if (gTutorialLevel != 0) continue;
    } else if (!WalksToTarget(a) || !IsActorLive(a)) {
      continue;
    }
    const int code = MoveTargetCode(a, a.moveTarget);
    // A neutral result keeps whatever code the frame already has.
    if (code != kMotionNeutral) a.motionCode = static_cast<int16_t>(code);
  }
}

bool IsSteeredSlot(const Actor* actors, int slot, const GameState& state) {
  const Actor& a = actors[slot];
  if (!(WalksToTarget(a) || slot == 0)) return false;
  // Actor 1 passes this test even when it is not live or a freeze is on.
  if (!((IsActorLive(a) && state.freeze == 0) || slot == 1)) return false;
  return a.role != -1;
}

void AddMotionForce(Actor& a) {
  const int code = a.motionCode;
  const Vector3 right = RightAxis(a);
  // Part 0 adds the axis, part 2 subtracts it and part 1 adds nothing. A diagonal code can sum
  // three unit axes, which LimitForce later scales down.
  switch (ForwardPart(code)) {
    case 0:
      a.force = a.force + a.forward;
      break;
    case 2:
      a.force = a.force - a.forward;
      break;
    default:
      break;
  }
  switch (VerticalPart(code)) {
    case 0:
      a.force = a.force + a.up;
      break;
    case 2:
      a.force = a.force - a.up;
      break;
    default:
      break;
  }
  switch (SidePart(code)) {
    case 0:
      a.force = a.force + right;
      break;
    case 2:
      a.force = a.force - right;
      break;
    default:
      break;
  }
}

bool GetsAnimationAndLimit(const Actor& a, int slot) { return slot <= 1 || ActorHasModel(a); }

BlendTargets BlendTargetsOf(int code) {
  BlendTargets t{0.0f, 0.0f};
  // Forward codes (0-8) start at 0.5 and back codes (18-26) at -0.5. The straight ones with no
  // side part reach 1.0 or -1.0. For example, code 1 gives forward 1.0, while code 0 (forward and
  // right) gives 0.5 with side 0.
  if (code < 9) {
    t.forward = 0.5f;
  } else if (code >= 18) {
    t.forward = -0.5f;
  }
  switch (code) {
    case 1:
    case 4:
    case 7:
      t.forward += 0.5f;
      break;
    case 19:
    case 22:
    case 25:
      t.forward -= 0.5f;
      break;
    default:
      break;
  }
  // Side targets are set only when the forward part is neutral.
  switch (code) {
    case 9:
    case 12:
    case 15:
      t.side = 0.5f;
      break;
    case 11:
    case 14:
    case 17:
      t.side = -0.5f;
      break;
    default:
      break;
  }
  return t;
}

void StepTilt(Actor& a) {
  // code % 9 is 3b + c, so a value below 3 means up and 6 or above means down.
  const int vertical = a.motionCode % 9;
  constexpr float kStep = kPi / 16.0f;
  if (vertical < 3 && a.tilt < kPi / 2.0f) {
    a.tilt += kStep;
  } else if (vertical >= 6 && a.tilt > -kPi / 2.0f) {
    a.tilt -= kStep;
  } else if (std::fabs(a.tilt) > kPi / 32.0f) {
    // With neither up nor down, the tilt steps back toward 0 and stops once it is within pi/32 of
    // it.
    a.tilt += a.tilt > 0.0f ? -kStep : kStep;
  }
}

void StepBlends(Actor& a, BlendTargets targets) {
  float ds = targets.side - a.sideBlend;
  float df = targets.forward - a.forwardBlend;
  const float length = std::sqrt(ds * ds + df * df);
  constexpr float kMaxStep = 0.2f;
  // The step is scaled to length 0.2 with its direction kept, so going from (0, 0) to forward 1.0
  // takes five calls.
  if (length > kMaxStep) {
    ds = ds / length * kMaxStep;
    df = df / length * kMaxStep;
  }
  a.sideBlend += ds;
  a.forwardBlend += df;
}

void AnimationWeightsOf(float side, float forward, float (&weights)[5]) {
  weights[1] = side > 0.0f ? side : 0.0f;
  weights[2] = side <= 0.0f ? -side : 0.0f;
  weights[3] = forward > 0.0f ? forward : 0.0f;
  weights[4] = forward <= 0.0f ? -forward : 0.0f;
  // Animation 0 takes whatever the blends leave. For example, side 0.2 and forward -0.5 give
  // weights 0.3, 0.2, 0, 0, 0.5.
  weights[0] = 1.0f - std::fabs(side) - std::fabs(forward);
}

void BlendMovementAnimation(Actor* actors, int slot, const GameState& state) {
  Actor& a = actors[slot];
  StepTilt(a);
  StepBlends(a, BlendTargetsOf(a.motionCode));
  float weights[5];
  AnimationWeightsOf(a.sideBlend, a.forwardBlend, weights);
  // During the midboss presentation the weights go to Actor 199's model and animation attachments.
  const bool standIn = slot == 1 && state.section == -1 && MidbossModelStage(state.stageIndex);
  const Actor& owner = standIn ? actors[kStandInSlot] : a;
  for (int n = 0; n < 5; ++n) SetAnimationWeight(owner.model, owner.animAttach[n], weights[n]);
}

void LimitForce(Actor& a) {
  const float squared = LengthSquared3(a.force);
  // If up and forward are orthogonal unit vectors, three axes give squared length 3, scaled to
  // about 1.0, and two axes give 2, scaled to about 0.67.
  if (squared > 1.5f) {
    a.force = a.force * 0.5776f;
  } else if (squared > 1.1f) {
    a.force = a.force * 0.7071f;
  }
}

void ApplyThrust(Actor* actors, const GameState& state) {
  for (int slot = 0; slot < kActorCount; ++slot) {
    Actor& a = actors[slot];
    // This is the same gate as the liveness part of IsSteeredSlot.
    if ((IsActorLive(a) && state.freeze == 0) || slot == 1) a.force = a.force * a.thrust;
  }
}

void KeepBulletsInBox(Actor* actors, const GameState& state, Vector3 half) {
  const bool phantasm = state.stageIndex == kPhantasmStage;
  // The raised ceiling applies only in Phantasm's section -2 while Actor 1 has role 9.
  const bool phantasmBossFight = phantasm && state.section == -2 && actors[1].role == 9;
  // Only the player's and Actor 1's bullets are checked.
  for (int slot = 0; slot < 2; ++slot) {
    Actor& owner = actors[slot];
    for (int g = 0; g < kGroupCount; ++g) {
      const int type = owner.groupType[g];
      ForEachLiveBullet(owner, g, [&](Bullet& b, int) {
        // A directionless bullet past its spawn point neither bounces nor
        // leaves: it stays until its life limit or a clearing.
        if (IsNowhere(b)) return;
        ReflectBouncingBullet(b, half);
        // Periodic-turn bullets may reflect but are never freed here.
        if (b.motion == &MotionPeriodicTurn) return;
        if (!IsOutOfBox(b, half, phantasmBossFight)) return;
        // Actor 1's group 20 in Phantasm stays even outside the box, as do set-z-speed bullets at
        // z 400 or below.
        if (slot == 1 && g == 20 && phantasm) return;
        if (b.motion == &MotionSetZSpeedAtAge && b.position.z <= 400.0f) return;
        // The bullet is freed with the group's type, read from the owner.
        FreeBullet(b, type);
      });
    }
  }
}

void RemoveIfLeftBox(Actor* actors, int slot, const GameState& state, Vector3 half) {
  Actor& a = actors[slot];
  // Slot 199 is watched in section -2 whatever its kind.
  const bool watched = a.kind >= 3 || (slot == kStandInSlot && state.section == -2);
  if (!watched) return;
  const Vector3 p = a.position;
  const bool outside = std::fabs(p.x) > half.x + kLeaveMargin || std::fabs(p.y) > half.y + kLeaveMargin ||
                       std::fabs(p.z) > half.z + kLeaveMargin;
  if (!outside) return;
  // Behaviour 34 with role 8 is exempt from removal.
  if (a.behaviourNumber == 34 && a.role == 8) return;
  a.life = 0.0f;
}
