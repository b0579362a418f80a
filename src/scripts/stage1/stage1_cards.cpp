// The boss's spell cards of stage index 0: card 1, lopsided spheres whose
// slow side swaps every volley, and card 2, spheres that turn once at age 30
// followed by lopsided spheres whose bullets re-aim at the player, one side
// of the figure early and the other late.
#include <cmath>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/spell_cards.h"
#include "scripts/stage1/stage1_common.h"
#include "scripts/stage_routines.h"

namespace {

using stage1::FireLopsided;
using stage1::Lopsided;
using stage1::PiFraction;
using stage1::Ring;
using stage1::SpawnRing;

// Card 1's group by t mod 40 = 0, 10, 20, 30.
constexpr int kCard1Groups[4] = {16, 1, 0, 17};

// Card 2's turns at age 30: pi/6 + 2k pi/3 for k = 0, 1, 2.
const float kCard2Turns[3] = {PiFraction(1.0, 6.0), PiFraction(5.0, 6.0), PiFraction(3.0, 2.0)};

// Card 2's re-aim: at age 15 - floor(cos(lon0) cos(lat) (2d + 8)) toward the
// player, keeping the speed.
void ReaimParams(float lat, float lon0, int d, float (&out)[6]) {
  const float lean = std::cos(lon0) * std::cos(lat) * static_cast<float>(2 * d + 8);
  out[0] = 15.0f - std::floor(lean);
  out[1] = 3.0f;
  for (int k = 2; k < 6; ++k) out[k] = 0.0f;
}

}  // namespace

void Stage1BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 100;
  if (t == 0) DeclareSpellCard(sounds, state, 1);
  if (c == 70) actors[1].moveTarget = BossMoveTarget(1);
  if (c <= 70 && t % 10 == 0) {
    PlaySe(sounds, kSoundShot1);
    FireLopsided(actors, d,
                 Lopsided{.a = 6 * d + 8,
                          .n = 2 * d + 8,
                          .b = 3 * d + 3,
                          .speed = static_cast<float>(d + 3),
                          .amplitude = 0.5f * static_cast<float>(d) + 2.0f,
                          .sigma = t % 20 == 0 ? 1.0f : -1.0f,
                          .group = kCard1Groups[(t % 40) / 10],
                          .poleSpeed = static_cast<float>(d + 3)});
  }
}

void Stage1BossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  const int t = state.sectionFrame;
  if (t < 0) return;
  const int d = state.difficulty;
  const int c = t % 150;
  if (t == 0) DeclareSpellCard(sounds, state, 2);
  if (c == 0 || c == 60) actors[1].moveTarget = BossMoveTarget(1);
  if (c < 61 && t % 30 == 0) {
    PlaySe(sounds, kSoundShot1);
    for (float turn : kCard2Turns) {
      SpawnRing(actors, Ring{.a = 2 * d + 8,
                             .perRing = 2 * d + 10,
                             .rings = d + 4,
                             .group = c / 30 + 3,
                             .distance = 20.0f,
                             .axes = BossAxes(actors[1]),
                             .velocityMode = kVelocityRadial,
                             .baseSpeed = 3.0f,
                             .lifetime = 150.0f,
                             .params = {30.0f, turn, 0, 0, 0, 0},
                             .motion = &MotionTurnOnceAtAge});
    }
  }
  if (c >= 90 && c < 136 && t % 15 == 0) {
    PlaySe(sounds, kSoundShot1);
    FireLopsided(actors, d,
                 Lopsided{.a = 6 * d + 8,
                          .n = 2 * d + 8,
                          .b = 3 * d + 3,
                          .speed = static_cast<float>(d + 5),
                          .amplitude = 0.3f * static_cast<float>(d) + 2.0f,
                          .sigma = t % 30 == 0 ? 1.0f : -1.0f,
                          .group = 0,
                          .poleSpeed = static_cast<float>(d + 3),
                          .motion = &MotionReaimAtAge,
                          .params = &ReaimParams});
  }
}
