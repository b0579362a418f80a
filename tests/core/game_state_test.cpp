/*
 * Checks ResetGameState and the accessors that index GameState's fixed tables. The reset must
 * clear every table and text and set every kit handle to kNoHandle, whatever the memory held
 * before. The attack and decor accessors treat two separate arrays as one run of entries and
 * return null outside it. The text setter stores code page 932 and stops at a whole character that
 * still fits in the field.
 */
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks each element in turn, so a failure names the array and the index that kept a stale
// handle.
template <std::size_t N>
void ExpectNoHandles(const KitHandle (&handles)[N], const char* name) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_EQ(handles[i], kNoHandle) << name << "[" << i << "]";
}

TEST(GameState, ResetClearsTablesAndTextsAndSetsEveryHandleToNone) {
  auto gs = std::make_unique<GameState>();
  // With 0x7B in every byte, each field checked below must have been written by the reset, not
  // left over from construction.
  std::memset(gs.get(), 0x7B, sizeof *gs);  // stale bytes everywhere
  GameState& result = ResetGameState(*gs);
  // The reset returns the object it was given, so callers can use its result directly.
  EXPECT_EQ(&result, gs.get());

  for (int i = 0; i < kBossSlots; ++i) {
    EXPECT_EQ(gs->bossAttackTime[i], 0);
    EXPECT_EQ(gs->bossAttackLife[i], 0);
    EXPECT_EQ(gs->bossSequence[i], 0);
    EXPECT_EQ(gs->bossAttackNames[i][0], '\0');
  }
  for (int i = 0; i < kMidbossSlots; ++i) {
    EXPECT_EQ(gs->midbossAttackTime[i], 0);
    EXPECT_EQ(gs->midbossSequence[i], 0);
    EXPECT_EQ(gs->midbossAttackNames[i][0], '\0');
  }
  for (float d : gs->shotDamage) EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(gs->aimAngle, 0.0f);
  EXPECT_EQ(gs->aimDirection.x, 0.0f);
  EXPECT_EQ(gs->cameraVector.z, 0.0f);
  EXPECT_EQ(gs->bombOrigin.y, 0.0f);
  EXPECT_EQ(gs->spellNameWidth, 0);
  EXPECT_EQ(gs->bombNameWidth, 0);
  EXPECT_EQ(gs->stageTitle[0], '\0');
  EXPECT_EQ(gs->stageSongCaption[0], '\0');
  EXPECT_EQ(gs->bossSongCaption[0], '\0');
  EXPECT_EQ(gs->bombName[0], '\0');
  EXPECT_EQ(gs->attackActive, 0);

  // Both dialogue tables are reset alike: faces null, portraits kPortraitNone and each entry's
  // second line empty.
  for (const DialogueTable* t : {&gs->bossDialogue, &gs->midbossDialogue}) {
    EXPECT_EQ(t->line, 0);
    EXPECT_EQ(t->timer, 0);
    EXPECT_EQ(t->nameFlag, 0);
    EXPECT_EQ(t->boxState, 0);
    EXPECT_EQ(t->font, kNoHandle);
    EXPECT_EQ(t->windowImage, nullptr);
    for (int e = 0; e < kDialogueEntries; ++e) {
      EXPECT_EQ(t->rightFace[e], nullptr);
      EXPECT_EQ(t->leftFace[e], nullptr);
      EXPECT_EQ(t->rightMode[e], kPortraitNone);
      EXPECT_EQ(t->lines[e][1][0], '\0');
    }
  }

  EXPECT_EQ(gs->arenaModel, kNoHandle);
  ExpectNoHandles(gs->stageModels, "stageModels");
  ExpectNoHandles(gs->phantasmModels, "phantasmModels");
  EXPECT_EQ(gs->stageBgm, kNoHandle);
  EXPECT_EQ(gs->bossBgm, kNoHandle);
  EXPECT_EQ(gs->bossBgm2, kNoHandle);
  ExpectNoHandles(gs->playerFaces, "playerFaces");
  ExpectNoHandles(gs->bossFaces, "bossFaces");
  EXPECT_EQ(gs->playerImageA, kNoHandle);
  EXPECT_EQ(gs->playerImageB, kNoHandle);
  EXPECT_EQ(gs->ballModel, kNoHandle);
  ExpectNoHandles(gs->wallModels, "wallModels");
  ExpectNoHandles(gs->bannerFonts, "bannerFonts");
  ExpectNoHandles(gs->renderScreens, "renderScreens");
  ExpectNoHandles(gs->stereoImages, "stereoImages");
  ExpectNoHandles(gs->replayPanelImages, "replayPanelImages");
  ExpectNoHandles(gs->replayPanelOnImages, "replayPanelOnImages");
  ExpectNoHandles(gs->controlPanelImages, "controlPanelImages");
  ExpectNoHandles(gs->controlPanelOnImages, "controlPanelOnImages");
  // The single handles are checked in one list; any still holding 0x7B bytes shows as a mismatch.
  for (KitHandle h : {gs->enemyAuraImage, gs->scoreImage, gs->windowImage, gs->catchImage, gs->lockImage, gs->popFont20,
                      gs->font14, gs->popFont14, gs->spellImage, gs->bombImage, gs->defaultFont, gs->stageLogoImage,
                      gs->controlPanelS, gs->modelHitResult.hitList}) {
    EXPECT_EQ(h, kNoHandle);
  }
}

TEST(GameState, AttackTablesReadAsOneRunOfTwentySevenEntries) {
  auto gs = std::make_unique<GameState>();
  ResetGameState(*gs);
  // Each entry gets 100 + e and 1000 + e, so a stored value tells which index reached that slot.
  // Entries 0 to 20 are the boss slots, and 21 to 26 are midboss slots 0 to 5.
  for (int e = 0; e < kAttackTableEntries; ++e) {
    *AttackTimeEntry(*gs, e) = 100 + e;
    *AttackLifeEntry(*gs, e) = 1000 + e;
    CopyUtf8AsCp932(AttackNameEntry(*gs, e), kPhaseNameSize, "x");
  }
  EXPECT_EQ(gs->bossAttackTime[20], 120);
  // The stage 4 boss's slot 21 is midboss slot 0.
  EXPECT_EQ(gs->midbossAttackTime[0], 121);
  EXPECT_EQ(gs->midbossAttackLife[0], 1021);
  EXPECT_EQ(gs->midbossAttackLife[5], 1026);
  EXPECT_EQ(AttackNameEntry(*gs, 21), gs->midbossAttackNames[0]);
  // An index before the first entry or past the 27th gives null from all three accessors, not a
  // pointer into a neighbouring field.
  for (int e : {-1, 27, 1000}) {
    EXPECT_EQ(AttackTimeEntry(*gs, e), nullptr);
    EXPECT_EQ(AttackLifeEntry(*gs, e), nullptr);
    EXPECT_EQ(AttackNameEntry(*gs, e), nullptr);
  }
}

TEST(GameState, DecorModelsRunOnIntoThePhantasmModels) {
  auto gs = std::make_unique<GameState>();
  ResetGameState(*gs);
  // Slots 0 to 29 are stageModels. Slots 30 to 40 map onto named phantasmModels entries, which are
  // not in array order, so they are checked by name.
  EXPECT_EQ(DecorModelSlot(*gs, 0), &gs->stageModels[0]);
  EXPECT_EQ(DecorModelSlot(*gs, 29), &gs->stageModels[29]);
  EXPECT_EQ(DecorModelSlot(*gs, 30), &gs->phantasmModels[kPhantasmDomeFirst]);
  EXPECT_EQ(DecorModelSlot(*gs, 38), &gs->phantasmModels[kGapModel]);
  EXPECT_EQ(DecorModelSlot(*gs, 39), &gs->phantasmModels[kNightDome]);
  EXPECT_EQ(DecorModelSlot(*gs, 40), &gs->phantasmModels[kLightModel]);
  EXPECT_EQ(DecorModelSlot(*gs, 41), nullptr);
  EXPECT_EQ(DecorModelSlot(*gs, -1), nullptr);
}

TEST(GameState, TextFieldsHoldCodePage932WithinTheirBounds) {
  auto gs = std::make_unique<GameState>();
  ResetGameState(*gs);
  // Twenty double-byte characters (40 bytes) into a 32-byte field: fifteen fit.
  const std::string title = "ああああああああああああああああああああ";
  // Fifteen characters take 30 bytes. A sixteenth would need bytes 30 and 31, leaving no byte for
  // the terminator, so the call returns 30.
  EXPECT_EQ(SetRecordText(gs->stageTitle, title), 30u);
  EXPECT_EQ(BoundedTextLength(gs->stageTitle, sizeof gs->stageTitle), 30u);
  EXPECT_EQ(std::string(gs->stageTitle), Cp932FromUtf8(title).substr(0, 30));
  // A shorter name fits whole, so the stored length equals its full code page 932 size and it
  // converts back unchanged.
  EXPECT_EQ(SetRecordText(gs->bombName, "霊符「テスト」"), Cp932FromUtf8("霊符「テスト」").size());
  EXPECT_EQ(Utf8FromCp932(gs->bombName), "霊符「テスト」");
  // Entry 99's second line takes text just as the title does.
  EXPECT_EQ(SetRecordText(gs->bossDialogue.lines[99][1], "line"), 4u);
  EXPECT_STREQ(gs->bossDialogue.lines[99][1], "line");
}

TEST(GameState, PlayModeOfSpellPractice) {
  // The play mode is -(index + 3): 0 gives -3 and 76 gives -79.
  EXPECT_EQ(SpellPracticePlayMode(0), -3);
  EXPECT_EQ(SpellPracticePlayMode(76), -79);
}

}  // namespace
