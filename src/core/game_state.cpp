/*
 * Clears the GameState and maps flat indices onto its split tables. ResetGameState zeroes the
 * whole record, then sets each handle field to kNoHandle. The accessors treat the boss and midboss
 * attack arrays, and the stage and phantasm decor arrays, as one run each, and return nullptr for
 * an index outside it.
 */
#include "core/game_state.h"

#include <algorithm>
#include <iterator>

namespace {

// The array size comes from its type, so callers pass no count.
template <std::size_t N>
void NoHandles(KitHandle (&handles)[N]) {
  std::fill(std::begin(handles), std::end(handles), kNoHandle);
}

}  // namespace

GameState& ResetGameState(GameState& gs) {
  // Value-initialising zeroes every field, including the dialogue face and window pointers, so the
  // handle fields must be set afterwards or they would stay 0 rather than kNoHandle.
  gs = GameState{};
  gs.ballModel = kNoHandle;
  gs.enemyAuraImage = kNoHandle;
  NoHandles(gs.wallModels);
  gs.scoreImage = kNoHandle;
  gs.windowImage = kNoHandle;
  gs.catchImage = kNoHandle;
  gs.lockImage = kNoHandle;
  NoHandles(gs.playerFaces);
  NoHandles(gs.bossFaces);
  NoHandles(gs.bannerFonts);
  gs.popFont20 = kNoHandle;
  gs.font14 = kNoHandle;
  gs.popFont14 = kNoHandle;
  gs.stageBgm = kNoHandle;
  gs.bossBgm = kNoHandle;
  gs.bossBgm2 = kNoHandle;
  NoHandles(gs.replayPanelImages);
  NoHandles(gs.replayPanelOnImages);
  gs.spellImage = kNoHandle;
  gs.bombImage = kNoHandle;
  NoHandles(gs.renderScreens);
  NoHandles(gs.stereoImages);
  gs.playerImageA = kNoHandle;
  gs.playerImageB = kNoHandle;
  gs.defaultFont = kNoHandle;
  gs.stageLogoImage = kNoHandle;
  NoHandles(gs.controlPanelImages);
  NoHandles(gs.controlPanelOnImages);
  gs.controlPanelS = kNoHandle;
  gs.modelHitResult.hitList = kNoHandle;
  gs.arenaModel = kNoHandle;
  NoHandles(gs.stageModels);
  NoHandles(gs.phantasmModels);
  gs.bossDialogue.font = kNoHandle;
  gs.midbossDialogue.font = kNoHandle;
  return gs;
}

std::int32_t* AttackTimeEntry(GameState& gs, int entry) {
  if (entry < 0 || entry >= kAttackTableEntries) return nullptr;
  // For example, entry 20 is boss slot 20, entry 21 is midboss slot 0, and entry 26 is midboss
  // slot 5.
  return entry < kBossSlots ? &gs.bossAttackTime[entry] : &gs.midbossAttackTime[entry - kBossSlots];
}

std::int32_t* AttackLifeEntry(GameState& gs, int entry) {
  if (entry < 0 || entry >= kAttackTableEntries) return nullptr;
  return entry < kBossSlots ? &gs.bossAttackLife[entry] : &gs.midbossAttackLife[entry - kBossSlots];
}

char* AttackNameEntry(GameState& gs, int entry) {
  if (entry < 0 || entry >= kAttackTableEntries) return nullptr;
  return entry < kBossSlots ? gs.bossAttackNames[entry] : gs.midbossAttackNames[entry - kBossSlots];
}

KitHandle* DecorModelSlot(GameState& gs, int index) {
  if (index < 0 || index >= kDecorModelCount) return nullptr;
  // For example, index 29 is stageModels[29], 30 is phantasmModels[0], and 40 is
  // phantasmModels[10].
  return index < kStageModelCount ? &gs.stageModels[index] : &gs.phantasmModels[index - kStageModelCount];
}
