/*
 * Shared helpers for the stage's routines: a boss frame built from the boss's current forward and
 * up vectors, axis rows cut from it, a difficulty clamped to a table row, a six-value volley
 * filler, and a slot-to-card lookup used to declare a card on a section's frame 0.
 */
#include "scripts/stage4/stage4_common.h"

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "platform/kit_sound.h"
#include "scripts/spell_cards.h"

namespace stage4 {

namespace {

// SpellCardIds of boss slots 3 to 20.
constexpr int kCardOfSlot[18] = {14, 19, 22, 15, 23, 16, 20, 24, 18, 26, 17, 21, 25, 27, 28, 29, 30, 31};

}  // namespace

// S is Cross3(up, forward), taken fresh at each call.
BossFrame FrameOf(const Actor& boss) { return BossFrame{boss.forward, boss.up, Cross3(boss.up, boss.forward)}; }

AxisRows RowsFSF(const BossFrame& frame) { return AxisRows{{frame.f, frame.s, frame.f}}; }
AxisRows RowsFS0(const BossFrame& frame) { return AxisRows{{frame.f, frame.s, Vector3{0.0f, 0.0f, 0.0f}}}; }

int DifficultyRow(const GameState& state) {
  // Difficulty -1 reads row 0, and 5 reads row 3.
  if (state.difficulty < 0) return 0;
  if (state.difficulty > 3) return 3;
  return state.difficulty;
}

void SetParams(SphereVolley& volley, float p0, float p1, float p2, float p3, float p4, float p5) {
  volley.params[0] = p0;
  volley.params[1] = p1;
  volley.params[2] = p2;
  volley.params[3] = p3;
  volley.params[4] = p4;
  volley.params[5] = p5;
}

int CardOfSlot(int slot) {
  if (slot < 3 || slot > 20) return -1;
  // Slot 3 reads index 0 (card 14), and slot 20 reads index 17 (card 31).
  return kCardOfSlot[slot - 3];
}

void DeclareAtZero(GameState& state, const SoundSet& sounds, int slot) {
  // Acts only while sectionFrame is 0, and slots outside 3 to 20 declare nothing.
  if (state.sectionFrame != 0) return;
  const int card = CardOfSlot(slot);
  if (card >= 0) DeclareSpellCard(sounds, state, card);
}

}  // namespace stage4
