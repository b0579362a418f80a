/*
 * Chooses the lock-on candidate each frame. IsLockCandidateEligible filters the slots, and
 * BestLockCandidate scores them by the dot product of the aim with the direction to each target.
 * UpdateLockCandidate then clears, keeps or replaces camera.lockCandidate. While
 * gTargetHiddenActors is 1, Actors with hidden models may stay or become candidates.
 */
#include "objects/lock_on.h"

#include <cmath>

#include "core/control_actions.h"
#include "core/game_state.h"
#include "core/stage_index.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"

std::uint8_t gTargetHiddenActors = 0;

namespace {

constexpr float kReachMargin = 80.0f;

float AimScore(const Actor& player, const Actor& target, Vector3 aim) {
  return Dot3(Normalize3(target.position - player.position), aim);
}

}  // namespace

bool IsLockCandidateEligible(const Actor* actors, int i, const GameState& state, Vector3 half) {
  const Actor& a = actors[i];
  if (!IsActorLive(a)) return false;
  if (a.behaviourNumber == 34 && a.role >= 4) return false;
  if (state.stageIndex == kTutorialStage && !ActorModelShown(a)) return false;
  const float reach = half.z + kReachMargin;
  // The reach is measured from the world origin, not from the player: with half.z 400, the
  // distance must be below 480.
  return LengthSquared3(a.position) < reach * reach;
}

int BestLockCandidate(const Actor* actors, const GameState& state, Vector3 half) {
  static const float kThreshold = std::cos(kPi / 16.0f);
  int best = -1;
  float bestScore = 0.0f;
  for (int i = 1; i < kActorCount; ++i) {
    if (!IsLockCandidateEligible(actors, i, state, half)) continue;
    const float score = AimScore(actors[0], actors[i], state.aimDirection);
    // Needs an angle under pi/16 (a cosine above about 0.981); the strict test also rejects a NaN
    // score.
    if (!(score > kThreshold)) continue;
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

void UpdateLockCandidate(CameraRecord& camera, Actor* actors, GameState& state, const ConfigRecord& config,
                         Vector3 half) {
  static const float kKeepCosine = std::cos(kPi / 4.0f);
  Actor& player = actors[0];
  if (state.attackActive == 0) {
    player.lockTarget = -1;
    camera.lockCandidate = -1;
  }
  if (player.lockTarget != -1) return;
  if (LockPressed(config, state.padWord, state.extraWord) != 0) return;
  if (state.attackActive == 0) return;

  const Actor* current = ActorAtIndex(actors, camera.lockCandidate);
  if (current != nullptr) {
    // A candidate is kept up to pi/4 off the aim (cosine about 0.707), far wider than the pi/16
    // needed to take it, so it is not lost as soon as the aim drifts past pi/16.
    const bool offAim = AimScore(player, *current, state.aimDirection) < kKeepCosine;
    const bool hiddenNow = gTargetHiddenActors == 0 && !ActorModelShown(*current);
    if (offAim || !IsActorLive(*current) || hiddenNow) camera.lockCandidate = -1;
  }

  const int best = BestLockCandidate(actors, state, half);
  if (best < 0) return;
  // A new best replaces any kept candidate; slot 1 qualifies only when its model is shown or
  // gTargetHiddenActors is 1.
  if (best != 1 || gTargetHiddenActors == 1 || ActorModelShown(actors[1])) {
    camera.lockCandidate = static_cast<int16_t>(best);
  }
}
