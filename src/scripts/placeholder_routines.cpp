/*
 * Drives the placeholder stage flow from the stage index and the section clock. RoadSwitchOf picks
 * a stage's switch frames from a fixed table. The two road routines compare state.sectionFrame
 * against those frames to move Actor 1 into the midboss section and then the boss section.
 * PlaceholderAttack declares the slot's spell card at clock 0. Both road routines do nothing for a
 * stage index outside 0-7.
 */
#include "scripts/placeholder_routines.h"

#include "objects/model_visibility.h"
#include "platform/kit_model.h"
#include "scripts/spell_cards.h"
#include "shell/base/game_state.h"

namespace {

// Indexed by stage index, with fields in RoadSwitch order. For example, the Extra row switches to
// the midboss at frame 2219 with an entry scene and 3 life bars, then to the boss at 1870.
constexpr RoadSwitch kRoadSwitches[8] = {
    {1129, false, 0, false, 692},   // stage 1
    {1132, false, 0, true, 870},    // stage 2
    {1767, false, 0, false, 1018},  // stage 3
    {1926, false, 0, true, 2868},   // stage 4
    {1562, true, 0, false, 762},    // stage 5
    {1174, true, 0, true, 202},     // stage 6
    {2219, true, 3, false, 1870},   // Extra
    {3260, true, 3, false, 250},    // Phantasm
};

constexpr Vector3 kMidbossEntryPoint{-150.0f, 150.0f, -175.0f};

}  // namespace

const RoadSwitch* RoadSwitchOf(int stageIndex) {
  if (stageIndex < 0 || stageIndex >= 8) return nullptr;
  return &kRoadSwitches[stageIndex];
}

void PlaceholderRoad1(GameState& state, Actor* actors, EffectSprite*, const SoundSet&) {
  const RoadSwitch* s = RoadSwitchOf(state.stageIndex);
  if (s == nullptr) return;
  // The test is for equality, so the switch fires on exactly one tick of the section clock.
  if (state.sectionFrame != s->midbossFrame) return;
  Actor& boss = actors[1];
  state.section = kSectionMidboss;
  boss.role = 0;
  boss.position = kMidbossEntryPoint;
  // The midboss's life is taken from index 1 of midbossAttackLife.
  boss.life = static_cast<float>(state.midbossAttackLife[1]);
  state.lifeBarsLeft = s->midbossBars;
  boss.moveTarget = BossMoveTarget(0);
  if (s->secondModel) ShowActorModel(actors[199], 1);
  ShowActorModel(boss, 1);
  // Only a fight with an entry scene holds the attack check, restarts the midboss dialogue and
  // resets the clock to 0. Otherwise the clock keeps running from the switch frame.
  if (s->midbossScene) {
    state.attackCheckHold = 1;
    state.midbossDialogue.timer = 0;
    state.sectionFrame = 0;
  }
}

void PlaceholderRoad2(GameState& state, Actor* actors, EffectSprite*, const SoundSet&) {
  const RoadSwitch* s = RoadSwitchOf(state.stageIndex);
  if (s == nullptr) return;
  const int t = state.sectionFrame;
  Actor& boss = actors[1];
  // This runs for every stage before the boss-frame test, so the midboss is moved to the origin
  // and hidden 30 ticks before clock 0.
  if (t == -30) {
    boss.position = Vector3{0.0f, 0.0f, 0.0f};
    boss.moveTarget = Vector3{0.0f, 0.0f, 0.0f};
    if (s->secondModel) ShowActorModel(actors[199], 0);
    ShowActorModel(boss, 0);
  }
  if (t != s->bossFrame) return;
  state.section = kSectionBoss;
  boss.role = 0;
  state.lifeBarsLeft = -1;
  state.sectionFrame = 0;
  state.attackCheckHold = 1;
  state.bossDialogue.timer = 0;
}

void PlaceholderAttack(GameState& state, Actor*, const SoundSet& sounds, Fight fight, int slot) {
  // Only clock 0 acts, so the card is declared once per attack. A slot that plays no card (-1) is
  // skipped.
  if (state.sectionFrame != 0) return;
  const int card = SpellCardForSlot(state.stageIndex, fight, slot);
  if (card >= 0) DeclareSpellCard(sounds, state, card);
}
