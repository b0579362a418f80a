/*
 * Runs one frame of a stage. Road sections hand the frame to the stage's road routine. Fight
 * sections either step the fight on or hand the frame to the stage's attack dispatcher. When
 * attackCheckHold is 0 and the running attack's time reaches 0 or the boss's life falls to 0 or
 * below, the next AttackSequence entry is read: a nonzero entry starts that attack, and 0 ends the
 * fight. Ending the fight sets Actor 1's role to -1, after which every fight frame goes to
 * FightOver until the stage is cleared or the second road begins.
 */
#include "stage/stage_controller.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/stage_index.h"
#include "objects/collisions.h"
#include "objects/enemy_defeat.h"
#include "objects/lock_on.h"
#include "objects/model_visibility.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_model.h"
#include "platform/kit_sound.h"
#include "scripts/spell_cards.h"
#include "stage/attack_dispatch.h"

namespace {

// StageSetup and StageRestart turn playMode into a card number as -3 - playMode, so playMode -3 is
// card 0.
bool IsSpellPractice(const GameState& state) { return state.playMode <= -3; }

// Both ends are included; NextAttack and StageRestart switch these sprites between size -1 and a
// shown size such as 80.
void SpriteOff(EffectSprite* sprites, int first, int last) {
  for (int i = first; i <= last; ++i) sprites[i].size = -1;
}

// Every enemy of Actors first..last that is not already free (life 0 or
// more) gets life 0.
void ClearEnemies(Actor* actors, int first, int last) {
  for (int i = first; i <= last; ++i) {
    // A negative life is left as it is (EmptyEnemySlots gives -1 to slots of kind -1); any other
    // value, live or already 0, becomes 0.
    if (actors[i].life >= 0.0f) actors[i].life = 0.0f;
  }
}

// The table entry of a slot in the fight's AttackTimeTable and
// AttackLifeTable: boss slots from entry 0, midboss slots from entry 21 of
// the one contiguous run (so the stage 4 boss's slot 21 reads midboss slot 0).
int AttackTableEntry(int section, int slot) { return section == kSectionBoss ? slot : kBossSlots + slot; }

// Indices outside the score block's tables are ignored. The score file is written only the first
// time a card is marked, so repeat captures cost no write.
void RecordCapture(GameState& state) {
  const int card = state.currentSpellCard;
  if (card < 0 || card >= kSpellCardCount || state.playerIndex < 0 || state.playerIndex >= kPlayerCount ||
      state.difficulty < 0 || state.difficulty >= kDifficultyCount) {
    return;
  }
  std::uint8_t& captured = gGlobalScoreBlock.SpellCaptured[state.playerIndex][state.difficulty][card];
  if (captured == 0) {
    captured = 1;
    WriteScoreFile();
  }
}

// The result of an ended attack.
void AttackResult(GameState& state, Actor* actors) {
  // A positive spellBannerTimer means a spell card was running. The cancelled bullets' points go
  // to the score, while the bonus is only stored in spellResultBonus for the 50-frame result
  // display.
  if (state.spellBannerTimer > 0) {
    state.spellResultTimer = 50;
    const int cancel = BulletCancel(actors, state, state.attackTimeLeft, state.graze);
    state.spellResultCancel = cancel;
    const int bonus = state.spellBonusValid == 1 ? SpellCardBonus(state.stageIndex, state.attackTimeLeft) : 0;
    AddScore(state, cancel);
    state.spellResultBonus = bonus;
    state.spellBannerTimer = -1;
    // A capture needs both a valid bonus and time left: an attack that ended by timeout
    // (attackTimeLeft 0) is not recorded even with spellBonusValid 1.
    if (state.spellBonusValid == 1 && state.attackTimeLeft > 0) RecordCapture(state);
    EndSpellCard(state);
  } else {
    // Outside a spell card the bullets are still cancelled, but the returned points are not added.
    BulletCancel(actors, state, state.attackTimeLeft, state.graze);
  }
}

// Runs on every fight frame once Actor 1's role is -1, with sectionFrame counting from the value
// the ending step set (-10 or 0).
void FightOver(GameState& state, EffectSprite*, const SoundSet& sounds) {
  gTargetHiddenActors = 0;
  if (IsSpellPractice(state)) {
    FadeOutMusic(state, state.bossBgm);
    FadeOutMusic(state, state.bossBgm2);
    FadeOutMusic(state, state.stageBgm);
    // The stage counts as cleared on the frame sectionFrame equals exactly 100.
    if (state.sectionFrame == 100) state.gameOutcome = kOutcomeCleared;
    return;
  }
  if (state.section == kSectionBoss) {
    // On stage 6 the sound of entry 7 starts, and attackActive is cleared, only on the frame
    // sectionFrame is 0.
    if (state.stageIndex == kStage6 && state.sectionFrame == 0) {
      StartSound(sounds.entries[7], 1, 1);
      state.attackActive = 0;
    }
    FadeOutMusic(state, state.bossBgm);
    FadeOutMusic(state, state.bossBgm2);
    if (state.sectionFrame == 100) state.gameOutcome = kOutcomeCleared;
    return;
  }
  // A finished midboss fight leads into the second road, which starts 60 frames before its frame
  // 0.
  state.section = kSectionSecondRoad;
  state.sectionFrame = -60;
}

void EndFight(GameState& state, Actor* actors) {
  // The extra stage's midboss clears slots 2-199, whereas the phantasm boss clears only 2-197,
  // leaving 198 and 199 as they are.
  if (state.stageIndex == kExtraStage && state.section == kSectionMidboss) ClearEnemies(actors, 2, 199);
  if (state.stageIndex == kPhantasmStage && state.section == kSectionBoss) ClearEnemies(actors, 2, 197);
  state.sectionFrame = -10;
  // AttackResult reads attackTimeLeft for the bonus and the capture check, so it runs before that
  // value is set to -1.
  AttackResult(state, actors);
  actors[1].role = -1;
  state.attackTimeLeft = -1;
  actors[1].life = 0.0f;
}

// `entry` is a signed sequence entry. A negative value opens a new life bar and its absolute value
// is the slot. For example, -3 on a boss fight gives slot 3 and table entry 3; on a midboss fight
// it gives table entry kBossSlots + 3.
void NextAttack(GameState& state, Actor* actors, EffectSprite* sprites, int entry) {
  Actor& boss = actors[1];
  // The slot of the attack that is ending, read before role is overwritten with the new slot
  // further down.
  const int endingSlot = boss.role;
  const int stage = state.stageIndex;
  gTargetHiddenActors = 1;
  state.attackActive = 1;
  // On stage 5, and on stage 6 after slot 4 or 5, sprites 5-19 are hidden.
  if (stage == kStage5 || (stage == kStage6 && (endingSlot == 4 || endingSlot == 5))) SpriteOff(sprites, 5, 19);
  if (stage >= kStage6 && stage <= kPhantasmStage) {
    ShowActorModel(boss, 1);
    boss.thrust = 24.0f;
    boss.behaviourNumber = 0;
    gGravityDown = 1;
    if (stage == kStage6) sprites[4].size = 80;
    if (stage == kExtraStage) sprites[0].size = 80;
    SetModelOpacity(state.arenaModel, 1.0f);
    for (int i = 0; i < kStageModelCount; ++i) SetDecorOpacity(state, i, 1.0f);
    sprites[5].size = -1;
  }
  if (stage == kPhantasmStage) {
    ClearEnemies(actors, 2, 197);
    for (int i = kPhantasmDomeFirst; i < kPhantasmDomeFirst + kPhantasmDomeCount; ++i) {
      ShowDecorModel(state, kStageModelCount + i, 0);
    }
    ShowDecorModel(state, kStageModelCount + kNightDome, 1);
    ShowDecorModel(state, kStageModelCount + kLightModel, 0);
    ShowDecorModel(state, kStageModelCount + kGapModel, 0);
    ShowActorModel(boss, 1);
    SetModelEmissiveScale(state.phantasmModels[kNightDome], MakeColorF(1.0f, 1.0f, 1.0f, 0.0f));
  }
  state.sectionFrame = -50;
  AttackResult(state, actors);
  // Starting a new bar uses up one of the lifeBarsLeft and marks the current sequence position as
  // the bar's start.
  if (entry < 0) {
    state.lifeBarsLeft -= 1;
    state.barStartPos = state.sequencePos;
  }
  if ((stage == kStage3 && endingSlot == 3) || (stage == kStage5 && (endingSlot == 1 || endingSlot == 2)) ||
      (stage == kExtraStage && endingSlot == 11)) {
    ClearEnemies(actors, 2, 199);
  }
  if (stage == kExtraStage && endingSlot == 16) ClearEnemies(actors, 5, 9);
  boss.moveTarget = BossMoveTarget(0);
  const int slot = entry < 0 ? -entry : entry;
  const int tableEntry = AttackTableEntry(state.section, slot);
  const std::int32_t* life = AttackLifeEntry(state, tableEntry);
  const std::int32_t* time = AttackTimeEntry(state, tableEntry);
  boss.role = static_cast<int16_t>(slot);
  boss.lockTarget = 0;
  // Missing table entries give life 0 and time 0, which the next frame's check reads as an attack
  // that has already ended.
  boss.life = life != nullptr ? static_cast<float>(*life) : 0.0f;
  state.attackTimeLeft = time != nullptr ? *time : 0;
}

}  // namespace

// For example, once sequencePos steps past the last boss slot (position kBossSlots), the read
// gives 0 and StageController ends the fight.
int SequenceEntryAt(const GameState& state, int section, int position) {
  const bool boss = section == kSectionBoss;
  const int length = boss ? kBossSlots : kMidbossSlots;
  if (position < 0 || position >= length) return 0;
  return boss ? state.bossSequence[position] : state.midbossSequence[position];
}

void FadeOutMusic(const GameState& state, KitHandle track) {
  const int t = state.sectionFrame;
  // Worked example with bgmVolume 200: the fade starts once 5 × (100 − t) < 200, that is from t =
  // 61. At that point the level is 3 × 24 = 72; it reaches 0 at t = 85 and stays clamped at 0
  // after that.
  if (!(5 * (100 - t) < state.bgmVolume)) return;
  SetSoundLevel(track, std::clamp(3 * (85 - t), 0, 255));
}

void StageController(GameState& state, Actor* actors, EffectSprite* sprites, StageWork& work, SoundSet sounds) {
  if (state.section == kSectionFirstRoad || state.section == kSectionSecondRoad) {
    const StageRoutine road = RoadRoutineOf(state.stageIndex, state.section);
    if (road != nullptr) road(state, actors, sprites, sounds, work);
    return;
  }
  // Any other section does nothing here.
  if (state.section != kSectionMidboss && state.section != kSectionBoss) return;
  Actor& boss = actors[1];
  if (boss.role == -1) {
    FightOver(state, sprites, sounds);
    return;
  }
  // A nonzero attackCheckHold postpones ending the attack even after its time or the boss's life
  // has run out.
  if (state.attackCheckHold == 0 && (state.attackTimeLeft == 0 || boss.life <= 0.0f)) {
    // Spell practice ends after its one attack. sectionFrame restarts at 0 so that FightOver
    // counts up to its frame-100 clear.
    if (IsSpellPractice(state)) {
      AttackResult(state, actors);
      boss.role = -1;
      state.attackTimeLeft = -1;
      boss.life = 0.0f;
      state.sectionFrame = 0;
      return;
    }
    // The position is advanced before the read; StageRestart leaves it at -1, so the first step
    // reads position 0.
    state.sequencePos += 1;
    const int entry = SequenceEntryAt(state, state.section, state.sequencePos);
    if (entry == 0) {
      EndFight(state, actors);
    } else {
      NextAttack(state, actors, sprites, entry);
    }
    return;
  }
  // While an attack is running, the stage's dispatcher runs that frame's attack.
  const StageRoutine dispatcher = AttackDispatcherOf(state.stageIndex);
  if (dispatcher != nullptr) dispatcher(state, actors, sprites, sounds, work);
}
