// The content of the Extra and Phantasm stages, and the engine's dialogue
// entry writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/temp_working_dir.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/spell_cards.h"

namespace {

using namespace content_test;
using Seq = std::vector<std::int32_t>;

// Fixture whose TearDown switches the kit call log off before the base class tears down, so a test
// that stops between enabling and disabling the log cannot leave logging on for the next test.
class LateStageContentTest : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
};

// ---------------------------------------------------------------- Extra

TEST_F(LateStageContentTest, ExtraTablesIgnoreTheDifficulty) {
  // The twenty-slot Extra boss sequence, ending at its 0 terminator, that every difficulty below
  // must produce unchanged.
  const Seq boss = {1, 9, -2, 10, -3, 11, -4, 12, -5, 13, -6, 14, -7, 15, -8, 16, -17, -18, -19, 0};
  // Difficulty 4 is included along with 0 and 2, so the Extra tables must not branch on any
  // difficulty value at all.
  for (int d : {0, 2, 4}) {
    StageRun run(6, 0, d);
    const GameState& s = run.state();
    EXPECT_EQ(boss, Sequence(s.bossSequence, kBossSlots)) << d;
    EXPECT_EQ(Seq({1, -2, -3, 0}), Sequence(s.midbossSequence, kMidbossSlots)) << d;
    // Spot checks on the attack time and life tables; the same values for each difficulty confirm
    // that these tables ignore it too.
    EXPECT_EQ(29, s.bossAttackTime[8]) << d;
    EXPECT_EQ(2200, s.bossAttackLife[1]) << d;
    EXPECT_EQ(144, s.bossAttackTime[18]) << d;
    EXPECT_EQ(9000, s.bossAttackLife[19]) << d;
    EXPECT_EQ(9999, s.midbossAttackTime[0]) << d;
    EXPECT_EQ(47, s.midbossAttackTime[2]) << d;
    EXPECT_EQ(9999, s.midbossAttackTime[4]) << d;
  }
}

// Seeds entries the loader must leave alone, reruns it, then checks that the sentinels survive
// next to the names the loader does write in CP932.
TEST_F(LateStageContentTest, ExtraNamesAndUnwrittenEntries) {
  StageRun run(6, 0, 4);
  GameState& s = run.state();
  // Row 19 of the boss names is a sentinel: after the rerun it must still read "left", so the
  // loader writes no name there.
  std::strcpy(s.bossAttackNames[19], "left");
  s.midbossAttackLife[0] = 77;
  s.midbossAttackLife[4] = 78;
  // Runs the stage loader once more over the already built state; only its side effects matter
  // here, so the log is discarded.
  LoaderLog(run);
  EXPECT_EQ("left", std::string(s.bossAttackNames[19]));
  EXPECT_EQ(77, s.midbossAttackLife[0]);
  EXPECT_EQ(78, s.midbossAttackLife[4]);
  EXPECT_EQ(Cp932("通常攻撃８"), std::string(s.bossAttackNames[8]));
  // Spell card rows follow card number 45 + row, for example row 9 takes card 54 and row 18 takes
  // card 63.
  for (int row = 9; row <= 18; ++row) {
    EXPECT_EQ(Cp932(SpellCardNameUtf8(45 + row)), std::string(s.bossAttackNames[row])) << row;
  }
  // Midboss rows 1 to 3 take cards 51 to 53, that is 50 + row.
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(Cp932(SpellCardNameUtf8(50 + row)), std::string(s.midbossAttackNames[row])) << row;
  }
  EXPECT_EQ(Cp932("ＥＸＴＲＡ ＳＴＡＧＥ"), std::string(s.stageTitle));
  // Background entry 0 is 72 for normal attacks and 0 for spell cards.
  EXPECT_EQ(72, s.normalBackground[0]);
  EXPECT_EQ(0, s.spellBackground[0]);
}

// Checks that the Extra loader draws no random numbers, leaves the arena model alone and issues
// its loads in the expected order.
TEST_F(LateStageContentTest, ExtraLoadsInItsOrder) {
  StageRun run(6, 0, 4);
  // Sentinel handle: if the loader wrote an arena model, this value would change.
  run.state().arenaModel = 4711;
  // Random draws are counted across the loader run; a difference of 0 means no call consumed the
  // generator.
  const std::uint64_t before = RandomDrawCount();
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_EQ(0u, RandomDrawCount() - before);
  EXPECT_EQ(4711, run.state().arenaModel);  // no arena model
  // Both SetLoopStart lines use loop start 600, one after each of the two music files is loaded.
  EXPECT_TRUE(InOrder(loads, {"ModelLoad Model/BlueVerdra/md.pmd",
                              "ModelLoad Model/Ilvane/md.pmd",
                              "LoadImageFile shot/normal/R.png",
                              "ModelLoad shot/model/LB/LR_s.mv1",
                              "LoadImageFile shot/leaf/M.png",
                              "LoadImageFile image/verdra.png",
                              "LoadSoundFile Bgm/stage7.mp3 3",
                              "LoadSoundFile Bgm/boss7.mp3 3",
                              "SetLoopStart -1 600",
                              "SetLoopStart -1 600",
                              "ModelLoad Dome/norwen/corridor.mv1",
                              "LoadImageFile Dome/Ilvane/spell.png",
                              "ModelLoad Dome/verdra/SpellDome.mv1",
                              "LoadImageFile image/face/verdra/face0.png",
                              "LoadImageFile image/face/verdra/face1.png",
                              "LoadImageFile image/face/Ilvane/face0.png",
                              "LoadImageFile image/face/Ilvane/face2.png",
                              "LoadImageFile image/stagelogo/extra_stage.png",
                              "ModelLoad Model/fairy/B.mv1",
                              "ModelLoad Model/fairy/K.mv1",
                              "ModelLoad Model/Other/book_p.mv1",
                              "LoadImageFile image/enemy/MC6.png"}));
  // Every group loads its own graphic, also where a file repeats.
  EXPECT_EQ(2, CountOf(loads, "LoadImageFile shot/normal/Q.png"));
  // A file shared by two groups is still loaded once per group, so Q.png and O.png each appear
  // twice.
  EXPECT_EQ(2, CountOf(loads, "LoadImageFile shot/normal/O.png"));
  // Five MC6.png loads match the five actors 145 to 149 of kind 9 checked below.
  EXPECT_EQ(5, CountOf(loads, "LoadImageFile image/enemy/MC6.png"));
  EXPECT_EQ(1, CountOf(loads, "ModelLoad Model/fairy/B.mv1"));
  // Actors 145 to 149 are the last filled pool slots: kind 9 with model -2 instead of a loaded
  // handle.
  const Actor* a = run.actors();
  for (int i = 145; i <= 149; ++i) {
    EXPECT_EQ(-2, a[i].model) << i;
    EXPECT_EQ(9, a[i].kind) << i;
  }
  // ASSERT stops at the first unused slot that is wrongly filled, instead of reporting up to 49
  // failures.
  for (int i = 150; i <= 198; ++i) ASSERT_EQ(-1, a[i].kind) << i;
  const Actor& boss = run.boss();
  EXPECT_EQ(15.0f, boss.groupRadius[8]);
  EXPECT_EQ(10.0f, boss.groupDrawScale[8]);
  EXPECT_EQ(12.0f, boss.groupRadius[14]);
  EXPECT_EQ(1, boss.groupType[18]);
  EXPECT_EQ(28.0f, boss.mass);
}

// With the model files written, the loads succeed, so scale and position can be read back for both
// quality settings.
TEST_F(LateStageContentTest, ExtraModelsAndCopiesOfTheBossByQuality) {
  WriteModels({"Model/BlueVerdra/md.pmd", "Model/Ilvane/md.pmd", "Model/BlueVerdra/low/md.mv1",
               "Model/Ilvane/low/md.mv1", "Dome/norwen/corridor.mv1", "Dome/verdra/SpellDome.mv1"});
  for (int quality : {0, 1}) {
    StageRun run(6, 0, 4);
    run.state().modelQuality = quality;
    LoaderLog(run);
    const Actor* a = run.actors();
    // Quality 1 loads the low models, which come out at scale 0.1; quality 0 keeps scale 1.
    const float scale = quality == 1 ? 0.1f : 1.0f;
    for (int i : {1, 2, 3, 4, 199}) {
      ASSERT_GE(a[i].model, 0) << i;
      EXPECT_EQ(scale, ModelScale(a[i].model).x) << quality << " " << i;
    }
    // Actors 1 and 2 need separate handles, so one copy of the boss model cannot overwrite the
    // other's state.
    EXPECT_NE(a[1].model, a[2].model);
    EXPECT_NE(0, IsModelShown(a[1].model));  // not hidden at load
    const GameState& s = run.state();
    // The three corridor models sit 826 apart along z; entries 27 to 29 repeat those z values with
    // a y scale of 1.6.
    const float z[3] = {826.0f, 0.0f, -826.0f};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(z[i], ModelPosition(s.stageModels[i]).z) << i;
      EXPECT_EQ(0.7f, ModelScale(s.stageModels[i]).x) << i;
      EXPECT_EQ(z[i], ModelPosition(s.stageModels[27 + i]).z) << i;
      EXPECT_EQ(1.6f, ModelScale(s.stageModels[27 + i]).y) << i;
    }
    // Entry 3 of the stage models holds an image, so it must not be a model handle.
    EXPECT_FALSE(IsModelHandle(s.stageModels[3]));  // an image entry
  }
}

// One player from each pair (1, 3 and 5), because the conversation tables depend only on the
// player group.
TEST_F(LateStageContentTest, ExtraConversationsByPlayerGroup) {
  struct Case {
    int player, count, closing, afterFace;
  };
  // Each case gives the entry count, the pre-battle closing entry and the boss face used two
  // entries after that closing entry.
  for (const Case& c : {Case{1, 59, 38, 4}, Case{3, 55, 27, 4}, Case{5, 67, 39, 4}}) {
    StageRun run(6, c.player, 4);
    const GameState& s = run.state();
    const DialogueTable& boss = s.bossDialogue;
    // Both the pre-battle closing entry and the last entry slide both portraits out and have an
    // empty first line.
    for (int e : {c.closing, c.count - 1}) {
      EXPECT_EQ(kPortraitSlideOut, boss.rightMode[e]) << c.player << " " << e;
      EXPECT_EQ(kPortraitSlideOut, boss.leftMode[e]) << c.player << " " << e;
      EXPECT_EQ('\0', boss.lines[e][0][0]) << c.player << " " << e;
    }
    EXPECT_EQ(kPortraitSlideIn, boss.leftMode[0]);
    // The boss portrait stays off for entries 0 to 4 and slides in at entry 5, while the player's
    // slides in at entry 0.
    for (int e = 0; e <= 4; ++e) EXPECT_EQ(kPortraitNone, boss.rightMode[e]) << c.player << " " << e;
    EXPECT_EQ(kPortraitSlideIn, boss.rightMode[5]) << c.player;
    EXPECT_EQ(&s.bossFaces[c.afterFace], boss.rightFace[c.closing + 2]) << c.player;
    // Up to the closing entry, the boss speaks only with faces 2 and 3.
    for (int e = 0; e < c.closing; ++e) {
      EXPECT_TRUE(boss.rightFace[e] == &s.bossFaces[2] || boss.rightFace[e] == &s.bossFaces[3]) << c.player << " " << e;
    }
    // The entry before the last still has text, so count - 1 really is the closing entry and not
    // trailing padding.
    EXPECT_NE('\0', boss.lines[c.count - 2][0][0]) << c.player;
    const DialogueTable& mid = s.midbossDialogue;
    // Midboss portrait modes as raw values, expected to be the same for every player group.
    const int right[5] = {2, 4, 1, 1, 3};
    const int left[5] = {0, 2, 4, 4, 3};
    for (int e = 0; e < 5; ++e) {
      EXPECT_EQ(right[e], mid.rightMode[e]) << e;
      EXPECT_EQ(left[e], mid.leftMode[e]) << e;
    }
    // Player 3 swaps the boss faces used at midboss entries 2 and 3 (1 then 0); the other groups
    // use 0 then 1.
    EXPECT_EQ(&s.bossFaces[c.player == 3 ? 0 : 1], mid.rightFace[2]) << c.player;
    EXPECT_EQ(&s.bossFaces[c.player == 3 ? 1 : 0], mid.rightFace[3]) << c.player;
    EXPECT_EQ('\0', mid.lines[4][0][0]);
  }
}

// ---------------------------------------------------------------- Phantasm

TEST_F(LateStageContentTest, PhantasmTablesNamesAndMusic) {
  // Stage index 7 is the Phantasm stage in these tests.
  StageRun run(7, 0, 4);
  GameState& s = run.state();
  // Sentinel in midboss name 0: it must come back empty, so this loader clears that name instead
  // of leaving it as it was.
  std::strcpy(s.midbossAttackNames[0], "left over");
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_EQ("", std::string(s.midbossAttackNames[0]));
  EXPECT_EQ(Seq({1, 8, -2, 13, -3, 14, -6, 11, -5, 12, -4, 10, -7, -9, -15, 0}), Sequence(s.bossSequence, kBossSlots));
  EXPECT_EQ(Seq({1, 2, -3, 4, -5, 0}), Sequence(s.midbossSequence, kMidbossSlots));
  EXPECT_EQ(44, s.bossAttackTime[0]);
  EXPECT_EQ(1800, s.bossAttackLife[0]);
  EXPECT_EQ(3000, s.bossAttackLife[6]);
  EXPECT_EQ(144, s.bossAttackTime[9]);
  EXPECT_EQ(9999, s.bossAttackTime[16]);
  EXPECT_EQ(100, s.midbossAttackTime[5]);
  EXPECT_EQ(700, s.midbossAttackLife[3]);
  // Boss rows 7 to 14 take these cards in row order, for example row 7 takes card 75 and row 14
  // takes card 71.
  const int cards[8] = {75, 69, 76, 74, 72, 73, 70, 71};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Cp932(SpellCardNameUtf8(cards[k])), std::string(s.bossAttackNames[7 + k]));
  EXPECT_EQ(Cp932("会話２"), std::string(s.bossAttackNames[15]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(68)), std::string(s.midbossAttackNames[5]));
  // Three music files, then one loop start for each of them: 30578, 2000 and 42807.
  EXPECT_TRUE(InOrder(
      loads, {"LoadSoundFile Bgm/stage8.mp3 3", "LoadSoundFile Bgm/boss8_1.mp3 3", "LoadSoundFile Bgm/boss8_2.mp3 3",
              "SetLoopStart -1 30578", "SetLoopStart -1 2000", "SetLoopStart -1 42807"}));
  EXPECT_NE('\0', s.bossSongCaption2[0]);
  EXPECT_EQ("Lurra", std::string(s.bossDialogue.name));
  EXPECT_NE('\0', s.midbossDialogue.name[0]);
  EXPECT_NE('\0', s.midbossDialogue.title[0]);
  EXPECT_EQ(Cp932("ＥＸＴＲＡ ＳＴＡＧＥ２"), std::string(s.stageTitle));
  EXPECT_EQ(400, run.boss().portraitWidth);
  EXPECT_EQ(45.0f, run.boss().mass);
}

// The Morvyn model is loaded only for players 2 and 3; for every player, actors 198 and 199 still
// end with kind -1.
TEST_F(LateStageContentTest, PhantasmThirdCharacterOnlyForTheSecondPair) {
  for (int player = 0; player < 6; ++player) {
    StageRun run(7, player, 4);
    // Clears actor 198's model before the rerun, so a value from the first run cannot stand in for
    // a missing load.
    run.actors()[198].model = -1;
    const std::vector<std::string> loads = Loads(LoaderLog(run));
    const bool meets = player == 2 || player == 3;
    EXPECT_EQ(meets ? 1 : 0, CountOf(loads, "ModelLoad Model/Morvyn/md.pmd")) << player;
    EXPECT_TRUE(InOrder(loads, {"ModelLoad Model/Dorise/md.pmd", "ModelLoad Model/ExLurra/md.pmd"})) << player;
    EXPECT_EQ(-1, run.actors()[198].kind) << player;
    EXPECT_EQ(-1, run.actors()[199].kind) << player;
  }
  // The low-quality run for player 3 puts the Morvyn model at actor 198, where the 0.1 scale shows
  // that the low file was used.
  WriteModels({"Model/Morvyn/low/md.mv1"});
  StageRun low(7, 3, 4);
  low.state().modelQuality = 1;
  LoaderLog(low);
  EXPECT_EQ(0.1f, ModelScale(low.actors()[198].model).z);
}

// Checks groups that load several graphics and groups the loader must not touch.
TEST_F(LateStageContentTest, PhantasmGroupsWithSeveralModelsAndUnnamedGroups) {
  StageRun run(7, 0, 4);
  Actor& boss = run.boss();
  // Groups 33 and 38 get sentinel handles that must survive, so the loader writes nothing to them.
  boss.groupBullets[33][0].handle = 333;
  boss.groupBullets[38][0].handle = 383;
  // Groups 20 and 22 with room for four records each.
  std::vector<Bullet> records(8);
  Bullet* const own[2] = {boss.groupBullets[20], boss.groupBullets[22]};
  const int16_t ownCapacity[2] = {boss.groupCapacity[20], boss.groupCapacity[22]};
  // Groups 20 and 22 are pointed at test buffers of four records each, pre-filled with 4242, so
  // exactly which records are written can be seen.
  boss.groupBullets[20] = records.data();
  boss.groupBullets[22] = records.data() + 4;
  boss.groupCapacity[20] = 4;
  boss.groupCapacity[22] = 4;
  for (Bullet& b : records) b.handle = 4242;
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  // The first three records of each group become -1, a load that fails because no file exists, and
  // the fourth keeps 4242: each group gets three graphics.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(-1, records[k].handle) << k;
    EXPECT_EQ(-1, records[4 + k].handle) << k;
  }
  EXPECT_EQ(4242, records[3].handle);
  EXPECT_EQ(4242, records[7].handle);
  // The group pointers and capacities are restored before the fixture ends, so the Actor does not
  // keep pointing into the local vector.
  boss.groupBullets[20] = own[0];
  boss.groupBullets[22] = own[1];
  boss.groupCapacity[20] = ownCapacity[0];
  boss.groupCapacity[22] = ownCapacity[1];
  EXPECT_EQ(333, boss.groupBullets[33][0].handle);
  EXPECT_EQ(383, boss.groupBullets[38][0].handle);
  EXPECT_TRUE(InOrder(
      loads,
      {"ModelLoad shot/model/crystal/snow.mv1", "ModelLoad Dome/exlurra/fuji.mv1", "ModelLoad Dome/exlurra/umi.mv1",
       "ModelLoad Dome/exlurra/pemblo.mv1", "ModelLoad shot/model/dorise/zan.mv1", "ModelLoad shot/model/dorise/A.mv1",
       "ModelLoad shot/model/dorise/B.mv1", "ModelLoad shot/model/dorise/C.mv1", "LoadImageFile shot/normal/Y.png"}));
  // The fuji load must be followed directly by umi, not just come before it somewhere later.
  const std::ptrdiff_t fuji = IndexOf(loads, "ModelLoad Dome/exlurra/fuji.mv1");
  ASSERT_GE(fuji, 0);
  EXPECT_EQ("ModelLoad Dome/exlurra/umi.mv1", loads[fuji + 1]);
  EXPECT_EQ(300.0f, boss.groupRadius[8]);
  EXPECT_EQ(0.8f, boss.groupDrawScale[20]);
  EXPECT_EQ(4, boss.groupType[22]);
  EXPECT_EQ(2, boss.groupType[28]);
  EXPECT_EQ(1, boss.groupType[23]);
  EXPECT_EQ(2, CountOf(loads, "ModelLoad shot/model/LB.mv1"));
  // Kind 7 fills two separate runs of actors (6 to 36 and 130 to 194), and each run loads MC.mv1
  // once.
  EXPECT_EQ(2, CountOf(loads, "ModelLoad Model/other/MC.mv1"));  // kind 7 in two runs
}

// Hall and Phantasm models: the files are written so each model loads and its placement can be
// read back.
TEST_F(LateStageContentTest, PhantasmHallWallsAndPhantasmModels) {
  WriteModels({"Model/ExLurra/md.pmd", "Dome/talvo/dome.mv1", "Dome/talvo/mat.mv1", "Dome/talvo/wall.mv1",
               "Dome/exlurra/M0/dome.mv1", "Dome/exlurra/M7/dome.mv1", "Dome/exlurra/sukima.mv1",
               "Dome/exlurra/night/dome.mv1", "Dome/exlurra/light.mv1"});
  StageRun run(7, 0, 4);
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  const GameState& s = run.state();
  // The Phantasm boss model is hidden right after loading.
  EXPECT_EQ(0, IsModelShown(run.boss().model));
  EXPECT_EQ(6.0f, ModelScale(s.arenaModel).x);
  EXPECT_EQ(-600.0f, ModelPosition(s.arenaModel).y);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(-160.0f, ModelPosition(s.stageModels[i]).y) << i;
    // The three dome models sit at z 2000, 0 and -2000, that is 2000 * (1 - i).
    EXPECT_EQ(2000.0f * static_cast<float>(1 - i), ModelPosition(s.stageModels[i]).z) << i;
  }
  // Wall entries 5 to 29 alternate x between +175 for even k and -175 for odd k; z = 300 * ((k -
  // 5) / 2) - 1800, so k = 5 and 6 give -1800 and k = 29 gives 1800.
  for (int k = 5; k < 30; ++k) {
    const Vector3 p = ModelPosition(s.stageModels[k]);
    EXPECT_EQ(k % 2 == 0 ? 175.0f : -175.0f, p.x) << k;
    EXPECT_EQ(300.0f * static_cast<float>((k - 5) / 2) - 1800.0f, p.z) << k;
    EXPECT_FLOAT_EQ(0.6f, ModelOpacity(s.stageModels[k])) << k;
  }
  EXPECT_EQ(1800.0f, ModelPosition(s.stageModels[29]).z);
  EXPECT_FALSE(IsModelHandle(s.stageModels[4]));  // an image entry
  // The wall and mat files are loaded once each; the 25 wall entries do not each load their own
  // file.
  EXPECT_EQ(1, CountOf(loads, "ModelLoad Dome/talvo/wall.mv1"));
  EXPECT_EQ(1, CountOf(loads, "ModelLoad Dome/talvo/mat.mv1"));
  EXPECT_EQ(3.5f, ModelScale(s.phantasmModels[0]).x);
  EXPECT_EQ(3.5f, ModelScale(s.phantasmModels[7]).z);
  EXPECT_EQ(1.0f, ModelScale(s.phantasmModels[kGapModel]).x);
  EXPECT_EQ(3.5f, ModelScale(s.phantasmModels[kNightDome]).y);
  // The light model is flattened to y scale 0, lowered to y -149 and drawn at opacity 0.4.
  const Vector3 light = ModelScale(s.phantasmModels[kLightModel]);
  EXPECT_EQ(4.0f, light.x);
  EXPECT_EQ(0.0f, light.y);
  EXPECT_EQ(-149.0f, ModelPosition(s.phantasmModels[kLightModel]).y);
  EXPECT_FLOAT_EQ(0.4f, ModelOpacity(s.phantasmModels[kLightModel]));
  EXPECT_TRUE(InOrder(loads, {"ModelLoad Model/fairy/R.mv1", "ModelLoad Dome/talvo/dome.mv1",
                              "ModelLoad Dome/talvo/mat.mv1", "LoadImageFile Dome/talvo/object.png",
                              "ModelLoad Dome/talvo/wall.mv1", "ModelLoad Dome/exlurra/M0/dome.mv1",
                              "ModelLoad Dome/exlurra/M7/dome.mv1", "ModelLoad Dome/exlurra/sukima.mv1",
                              "ModelLoad Dome/exlurra/night/dome.mv1", "ModelLoad Dome/exlurra/light.mv1"}));
  for (int i = 2; i <= 199; ++i) {
    // Expected kind for each actor from 2 to 199; for example actor 40 gets 4, actor 130 gets 7
    // and actors 195 to 199 get -1.
    const int kind = i <= 5 ? 100 : i <= 36 ? 7 : i <= 59 ? 4 : i <= 109 ? 5 : i <= 129 ? 6 : i <= 194 ? 7 : -1;
    ASSERT_EQ(kind, run.actors()[i].kind) << i;
  }
  EXPECT_EQ(-2, run.actors()[3].model);
}

// Each case gives the player, the midboss entry count, the entry where the midboss slides in, the
// boss entry count, the pre-battle closing entry and the entry where the boss slides in.
TEST_F(LateStageContentTest, PhantasmConversationsByPlayerGroup) {
  struct Case {
    int player;
    int midCount, midEnters;
    int count, closing, bossEnters;
  };
  for (const Case& c : {Case{0, 15, 3, 53, 16, 2}, Case{2, 16, 3, 60, 22, 2}, Case{4, 24, 2, 88, 37, 3}}) {
    StageRun run(7, c.player, 4);
    const GameState& s = run.state();
    const DialogueTable& mid = s.midbossDialogue;
    EXPECT_EQ(kPortraitSlideIn, mid.leftMode[0]) << c.player;
    for (int e = 0; e < c.midEnters; ++e) EXPECT_EQ(kPortraitNone, mid.rightMode[e]) << c.player << " " << e;
    EXPECT_EQ(kPortraitSlideIn, mid.rightMode[c.midEnters]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, mid.rightMode[c.midCount - 1]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, mid.leftMode[c.midCount - 1]) << c.player;
    for (int e = c.midEnters; e < c.midCount; ++e) {
      // Once the midboss has entered, each right face must point into bossFaces[0..5].
      EXPECT_TRUE(mid.rightFace[e] >= &s.bossFaces[0] && mid.rightFace[e] <= &s.bossFaces[5]) << e;
    }
    const DialogueTable& boss = s.bossDialogue;
    EXPECT_EQ(kPortraitSlideIn, boss.rightMode[c.bossEnters]) << c.player;
    EXPECT_EQ(kPortraitNone, boss.rightMode[c.bossEnters - 1]) << c.player;
    for (int e : {c.closing, c.count - 1}) {
      EXPECT_EQ(kPortraitSlideOut, boss.rightMode[e]) << c.player << " " << e;
      EXPECT_EQ(kPortraitSlideOut, boss.leftMode[e]) << c.player << " " << e;
      EXPECT_EQ('\0', boss.lines[e][0][0]) << c.player << " " << e;
    }
    EXPECT_NE('\0', boss.lines[c.count - 2][0][0]) << c.player;
  }
  // The after-defeat entrances the scripts act on.
  StageRun a(7, 0, 4);
  const DialogueTable& da = a.state().bossDialogue;
  EXPECT_EQ(kPortraitSlideIn, da.rightMode[17]);
  EXPECT_EQ(kPortraitNone, da.leftMode[17]);
  EXPECT_EQ(kPortraitSlideIn, da.leftMode[18]);
  EXPECT_EQ(kPortraitSlideIn, da.rightMode[19]);
  EXPECT_EQ(kPortraitSlideIn, da.rightMode[46]);
  StageRun b(7, 3, 4);
  const DialogueTable& db = b.state().bossDialogue;
  for (int e = 23; e <= 25; ++e) EXPECT_EQ(kPortraitNone, db.rightMode[e]) << e;
  EXPECT_EQ(kPortraitSlideIn, db.leftMode[23]);
  // Player 3's entry 31 uses boss face 6 or 7, which are beyond the six faces the midboss uses.
  EXPECT_TRUE(db.rightFace[31] == &b.state().bossFaces[6] || db.rightFace[31] == &b.state().bossFaces[7]);
  EXPECT_EQ(kPortraitSlideIn, db.rightMode[31]);
  EXPECT_EQ(kPortraitSlideIn, db.rightMode[39]);
  StageRun cc(7, 5, 4);
  const DialogueTable& dc = cc.state().bossDialogue;
  EXPECT_EQ(kPortraitSlideIn, dc.rightMode[9]);
  EXPECT_EQ(kPortraitNone, dc.leftMode[38]);
  EXPECT_EQ(kPortraitNone, dc.leftMode[39]);
  EXPECT_EQ(kPortraitSlideIn, dc.leftMode[40]);
  EXPECT_EQ(kPortraitSlideIn, dc.rightMode[59]);
}

// ---------------------------------------------------------------- engine

TEST_F(LateStageContentTest, AddDialogueEntryWritesOneEntryWithinItsBounds) {
  // Stage index 8 only supplies a table; AddDialogueEntry is called on it directly.
  StageRun run(8, 0, 1);
  DialogueTable& d = run.state().midbossDialogue;
  // Every line byte starts as 'x', so any byte the call writes or leaves alone can be told apart.
  std::memset(d.lines, 'x', sizeof d.lines);
  const KitHandle* left = &run.state().playerFaces[2];
  const KitHandle* right = &run.state().bossFaces[1];
  // A 300-character line must be cut to kDialogueLineSize - 1 characters plus the terminator.
  const std::string longLine(300, 'a');
  AddDialogueEntry(d, 99, "first", longLine.c_str(), 4, 1, left, right);
  EXPECT_EQ("first", std::string(d.lines[99][0]));
  EXPECT_EQ(kDialogueLineSize - 1, std::strlen(d.lines[99][1]));
  EXPECT_EQ(4, d.leftMode[99]);
  EXPECT_EQ(1, d.rightMode[99]);
  EXPECT_EQ(left, d.leftFace[99]);
  EXPECT_EQ(right, d.rightFace[99]);
  // The last byte of entry 98's second line lies just before entry 99, so it stays 'x' unless the
  // write spills backward.
  EXPECT_EQ('x', d.lines[98][1][kDialogueLineSize - 1]);
  // Outside 0-99 nothing is written.
  const DialogueTable before = d;
  AddDialogueEntry(d, 100, "no", "no", 1, 1, nullptr, nullptr);
  AddDialogueEntry(d, -1, "no", "no", 1, 1, nullptr, nullptr);
  EXPECT_EQ(0, std::memcmp(&before, &d, sizeof d));
}

}  // namespace
