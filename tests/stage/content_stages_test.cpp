// The content of stages 2 to 6: the tables each loader writes into the
// GameState and the Actors, and the kit loads in the loader's order.
#include <gtest/gtest.h>

#include <cstdint>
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

// Turns the kit call log off before the base teardown, so logging left on by a failed test does
// not carry over.
class StageContentTest : public TempWorkingDirTest {
 protected:
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
};

// ---------------------------------------------------------------- stage 2

TEST_F(StageContentTest, Stage2SequencesByDifficulty) {
  // Index 0 gives {1, 6, -3, 4, -7, 0}, index 1 adds 5 before -7, and indexes 2 and 3 use 2 where
  // 0 and 1 use 6.
  const Seq want[4] = {{1, 6, -3, 4, -7, 0}, {1, 6, -3, 4, 5, -7, 0}, {1, 2, -3, 4, 5, -7, 0}, {1, 2, -3, 4, 5, -7, 0}};
  for (int d = 0; d < 4; ++d) {
    StageRun run(1, 0, d);
    EXPECT_EQ(want[d], Sequence(run.state().bossSequence, kBossSlots)) << d;
    EXPECT_EQ(Seq({1, 0}), Sequence(run.state().midbossSequence, kMidbossSlots)) << d;
  }
}

TEST_F(StageContentTest, Stage2TablesNamesGroupsAndPool) {
  StageRun run(1, 0, 1);
  const GameState& s = run.state();
  EXPECT_EQ(24, s.bossAttackTime[1]);
  EXPECT_EQ(1800, s.bossAttackLife[3]);
  EXPECT_EQ(16000, s.bossAttackLife[7]);
  EXPECT_EQ(31, s.midbossAttackTime[1]);
  EXPECT_EQ(2200, s.midbossAttackLife[1]);
  // Boss name 0 is written as an empty string.
  EXPECT_EQ("", std::string(s.bossAttackNames[0]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(4)), std::string(s.bossAttackNames[2]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(3)), std::string(s.bossAttackNames[6]));
  EXPECT_EQ(Cp932("最終会話"), std::string(s.bossAttackNames[7]));
  EXPECT_EQ(Cp932("ＳＴＡＧＥ２"), std::string(s.stageTitle));
  EXPECT_EQ("Glacin", std::string(s.bossDialogue.name));
  EXPECT_EQ(212, s.spellBackground[1]);
  EXPECT_EQ(0.5f, s.spellTint.b);

  const Actor& boss = run.boss();
  EXPECT_EQ(38.0f, boss.mass);
  EXPECT_EQ(25.0f, boss.groupRadius[2]);
  EXPECT_EQ(0.2f, boss.groupDrawScale[2]);
  EXPECT_EQ(4, boss.groupType[2]);
  EXPECT_EQ(1, boss.groupType[10]);
  EXPECT_EQ(0.4f, boss.groupDrawScale[9]);

  struct Run {
    int first, last, kind;
  };
  // Consecutive runs of pool actors and their kinds; actors 178 to 199 stay unused at -1.
  for (const Run& r :
       {Run{2, 35, 3}, Run{36, 57, 4}, Run{58, 117, 5}, Run{118, 152, 6}, Run{153, 177, 7}, Run{178, 199, -1}}) {
    // ASSERT stops at the first mismatch, instead of flooding the output across a whole run.
    for (int i = r.first; i <= r.last; ++i) ASSERT_EQ(r.kind, run.actors()[i].kind) << i;
  }
}

// Checks that group 3 takes its five images into its first records and never writes past its
// capacity.
TEST_F(StageContentTest, Stage2GroupThreeGetsFiveImagesInItsFirstBullets) {
  StageRun run(1, 0, 1);
  // The group with room for six records (the stage's pool size is larger).
  std::vector<Bullet> records(6);
  // The buffer stands in for group 3's records; its original pointer and capacity are saved to be
  // restored below.
  Bullet* g3 = records.data();
  Bullet* const own = run.boss().groupBullets[3];
  const int16_t ownCapacity = run.boss().groupCapacity[3];
  run.boss().groupBullets[3] = g3;
  run.boss().groupCapacity[3] = 6;
  for (int k = 0; k < 6; ++k) g3[k].handle = 4242;
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  // No image files exist here, so each load fails and stores -1; record 5 keeps 4242, so only five
  // are written.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(-1, g3[k].handle) << k;  // each a (failed) load of its own
  EXPECT_EQ(4242, g3[5].handle);
  // A group with fewer records than graphics takes only what fits.
  run.boss().groupCapacity[3] = 2;
  for (int k = 0; k < 6; ++k) g3[k].handle = 4242;
  LoaderLog(run);
  EXPECT_EQ(-1, g3[1].handle);
  EXPECT_EQ(4242, g3[2].handle);
  // Restores the group's own records before the test ends.
  run.boss().groupBullets[3] = own;
  run.boss().groupCapacity[3] = ownCapacity;
  const std::ptrdiff_t at = IndexOf(loads, "ModelLoad shot/model/laser.mv1");
  ASSERT_GE(at, 0);
  const std::vector<std::string> want = {"LoadImageFile shot/normal/B.png", "LoadImageFile shot/normal/Y.png",
                                         "LoadImageFile shot/normal/R.png", "LoadImageFile shot/normal/M.png",
                                         "LoadImageFile shot/normal/W.png", "LoadImageFile shot/plaster/W.png"};
  // The six loads directly after the laser model are five normal images and then the plaster
  // image.
  EXPECT_EQ(want, std::vector<std::string>(loads.begin() + at + 1, loads.begin() + at + 7));
}

// Player 2's run; in this stage the boss music is loaded before the stage music.
TEST_F(StageContentTest, Stage2LoadsInItsOrder) {
  StageRun run(1, 2, 1);
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_TRUE(InOrder(
      loads, {"ModelLoad Model/Pellu/md.pmd", "ModelLoad Model/Glacin/md.pmd", "LoadImageFile shot/normal/B.png",
              "LoadImageFile image/glacin.png", "LoadSoundFile Bgm/boss2.mp3 3", "LoadSoundFile Bgm/stage2.mp3 3",
              "SetLoopStart -1 600", "SetLoopStart -1 600", "LoadImageFile image/face/Glacin/face0.png",
              "LoadImageFile image/face/Glacin/face1.png", "LoadImageFile image/stagelogo/stage2.png",
              "ModelLoad Model/fairy/B.mv1", "ModelLoad Model/Other/ice.mv1", "ModelLoad Dome/glacin/dome.mv1",
              "ModelLoad Dome/glacin/lake2.mv1"}));
  // One load per run; the other slots are clones.
  for (const char* file : {"ModelLoad Model/fairy/B.mv1", "ModelLoad Model/Other/furball.mv1",
                           "ModelLoad Model/Other/raven.mv1", "ModelLoad Model/Other/ice.mv1"}) {
    EXPECT_EQ(1, CountOf(loads, file)) << file;
  }
}

// Quality 1 with the files written: low models at scale 0.1, the boss model hidden and actor 199
// shown.
TEST_F(StageContentTest, Stage2ModelsScaledPlacedAndHidden) {
  WriteModels({"Model/Pellu/low/md.mv1", "Model/Glacin/low/md.mv1", "Model/Other/ice.mv1", "Model/Other/furball.mv1",
               "Dome/glacin/dome.mv1", "Dome/glacin/lake2.mv1"});
  StageRun run(1, 0, 1);
  run.state().modelQuality = 1;
  const std::uint64_t before = RandomDrawCount();
  StageContentLoader(run.state(), run.actors());
  // 25 ice slots (actors 153 to 177) times three axes gives 75 draws.
  EXPECT_EQ(25u * 3u, RandomDrawCount() - before);  // x, y, z for each ice slot
  const Actor* a = run.actors();
  EXPECT_EQ(0.1f, ModelScale(a[199].model).x);
  EXPECT_EQ(0.1f, ModelScale(a[1].model).y);
  EXPECT_EQ(0, IsModelShown(a[1].model));
  EXPECT_NE(0, IsModelShown(a[199].model));
  bool uneven = false;
  // Random scales stay within 0.1 to 0.3 on each axis, and at least one ice model must be scaled
  // unevenly, which shows that each axis draws its own value.
  for (int i = 153; i <= 177; ++i) {
    const Vector3 sc = ModelScale(a[i].model);
    for (float v : {sc.x, sc.y, sc.z}) {
      EXPECT_GE(v, 0.1f - 1e-6f) << i;
      EXPECT_LE(v, 0.3f + 1e-6f) << i;
    }
    uneven = uneven || sc.x != sc.y || sc.y != sc.z;
    EXPECT_FLOAT_EQ(0.5f, ModelOpacity(a[i].model)) << i;
  }
  EXPECT_TRUE(uneven);
  EXPECT_EQ(0.15f, ModelScale(a[100].model).z);
  EXPECT_FLOAT_EQ(0.5f, ModelOpacity(a[100].model));
  const GameState& s = run.state();
  EXPECT_EQ(50.0f, ModelScale(s.arenaModel).x);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(2.0f, ModelScale(s.stageModels[i]).x) << i;
    // The three dome models sit at z 2000, 0 and -2000, all at y -150.
    EXPECT_EQ(2000.0f - 2000.0f * static_cast<float>(i), ModelPosition(s.stageModels[i]).z) << i;
    EXPECT_EQ(-150.0f, ModelPosition(s.stageModels[i]).y) << i;
  }
}

TEST_F(StageContentTest, Stage2ConversationsByPlayerGroup) {
  struct Case {
    int player, count, closing;
    int entry;  // a further checked entry
    int rightMode, leftMode, rightFace, leftFace;
  };
  // Each case gives the player, entry count, closing entry, a further entry and that entry's right
  // and left modes and faces.
  const Case cases[] = {{0, 13, 9, 5, 1, 4, 1, 3}, {3, 14, 10, 4, 2, 4, 0, 0}, {5, 15, 11, 8, 4, 1, 1, 5}};
  for (const Case& c : cases) {
    StageRun run(1, c.player, 1);
    const GameState& s = run.state();
    const DialogueTable& d = s.bossDialogue;
    EXPECT_EQ(kPortraitSlideOut, d.rightMode[c.closing]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, d.leftMode[c.closing]) << c.player;
    EXPECT_EQ('\0', d.lines[c.closing][0][0]) << c.player;
    // The last entry slides only the player's portrait out; the boss's is already off.
    EXPECT_EQ(kPortraitNone, d.rightMode[c.count - 1]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, d.leftMode[c.count - 1]) << c.player;
    EXPECT_NE('\0', d.lines[c.count - 2][0][0]) << c.player;
    EXPECT_EQ(c.rightMode, d.rightMode[c.entry]) << c.player;
    EXPECT_EQ(c.leftMode, d.leftMode[c.entry]) << c.player;
    EXPECT_EQ(&s.bossFaces[c.rightFace], d.rightFace[c.entry]) << c.player;
    EXPECT_EQ(&s.playerFaces[c.leftFace], d.leftFace[c.entry]) << c.player;
  }
}

// ---------------------------------------------------------------- stage 3

TEST_F(StageContentTest, Stage3SequencesAndTables) {
  struct Case {
    int difficulty;
    Seq boss, midboss;
  };
  // Index 0 skips slots 4 and 7, index 1 adds 7 before -9, and indexes 2 and 3 add 4 and 6; the
  // midboss uses 2 on indexes 0 and 1 and 3 on indexes 2 and 3.
  const Case cases[] = {{0, {1, 2, -3, -5, 8, -9, 0}, {1, 2, 4, 0}},
                        {1, {1, 2, -3, -5, 8, 7, -9, 0}, {1, 2, 4, 0}},
                        {2, {1, 2, -3, 4, -5, 6, 7, -9, 0}, {1, 3, 4, 0}},
                        {3, {1, 2, -3, 4, -5, 6, 7, -9, 0}, {1, 3, 4, 0}}};
  for (const Case& c : cases) {
    StageRun run(2, 0, c.difficulty);
    EXPECT_EQ(c.boss, Sequence(run.state().bossSequence, kBossSlots)) << c.difficulty;
    EXPECT_EQ(c.midboss, Sequence(run.state().midbossSequence, kMidbossSlots)) << c.difficulty;
  }
  StageRun run(2, 0, 1);
  const GameState& s = run.state();
  EXPECT_EQ(39, s.bossAttackTime[3]);
  EXPECT_EQ(230, s.bossAttackLife[7]);
  EXPECT_EQ(1000, s.bossAttackLife[9]);
  EXPECT_EQ(9999, s.midbossAttackTime[4]);
  // Midboss entry 4 has time 9999 and life 10.
  EXPECT_EQ(10, s.midbossAttackLife[4]);
  EXPECT_EQ(Cp932(SpellCardNameUtf8(11)), std::string(s.bossAttackNames[8]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(7)), std::string(s.midbossAttackNames[2]));
  EXPECT_EQ(Cp932("通常攻撃３"), std::string(s.bossAttackNames[5]));
  // Midboss name 0 is written as an empty string.
  EXPECT_EQ("", std::string(s.midbossAttackNames[0]));
  EXPECT_EQ(51.0f, run.boss().mass);
  EXPECT_EQ(1, run.boss().groupType[4]);
  EXPECT_EQ(0.4f, run.boss().groupDrawScale[10]);
}

// The pre-battle and after-defeat closing entries are three apart, and the entry after the
// pre-battle closing brings only the player back in.
TEST_F(StageContentTest, Stage3ConversationsAndTheMidStageTalk) {
  struct Case {
    int player, closing, last, speakerFace;  // last: the after-defeat closing entry
  };
  for (const Case& c : {Case{0, 14, 17, 4}, Case{1, 14, 17, 4}, Case{2, 11, 14, 1}, Case{5, 13, 16, 1}}) {
    StageRun run(2, c.player, 1);
    const GameState& s = run.state();
    const DialogueTable& boss = s.bossDialogue;
    for (int e : {c.closing, c.last}) {
      EXPECT_EQ(kPortraitSlideOut, boss.rightMode[e]) << c.player << " " << e;
      EXPECT_EQ(kPortraitSlideOut, boss.leftMode[e]) << c.player << " " << e;
      // The second line is checked here, so the closing entries carry no second line.
      EXPECT_EQ('\0', boss.lines[e][1][0]) << c.player;
    }
    EXPECT_EQ(kPortraitNone, boss.rightMode[c.closing + 1]) << c.player;
    EXPECT_EQ(kPortraitSlideIn, boss.leftMode[c.closing + 1]) << c.player;
    const DialogueTable& mid = s.midbossDialogue;
    EXPECT_EQ(kPortraitSlideIn, mid.rightMode[0]);
    EXPECT_EQ(kPortraitNone, mid.leftMode[0]);
    EXPECT_EQ(kPortraitSlideOut, mid.rightMode[1]);
    EXPECT_EQ(kPortraitSlideIn, mid.leftMode[1]);
    EXPECT_EQ(kPortraitNone, mid.rightMode[2]);
    EXPECT_EQ(kPortraitSlideOut, mid.leftMode[2]);
    // In the midboss talk, players 0 and 1 speak with player face 4 and players 2 and 5 with face
    // 1.
    EXPECT_EQ(&s.playerFaces[c.speakerFace], mid.leftFace[1]) << c.player;
    EXPECT_NE('\0', mid.lines[1][0][0]);
  }
}

// Hall stage: the wall entries are placed along both sides and entry 3 is not written.
TEST_F(StageContentTest, Stage3HallWallsSpriteAndLoopBack) {
  WriteModels({"Model/Talvo/md.pmd", "Dome/talvo/dome.mv1", "Dome/talvo/mat.mv1", "Dome/talvo/wall.mv1",
               "Model/Other/furball.mv1"});
  StageRun run(2, 0, 1);
  GameState& s = run.state();
  // Sentinel in stage model entry 3; the loader must leave it in place.
  s.stageModels[3] = 31337;
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_EQ(31337, s.stageModels[3]);  // entry 3 is not written
  // Both tracks use loop start 1400.
  EXPECT_EQ(2, CountOf(loads, "SetLoopStart -1 1400"));
  EXPECT_TRUE(
      InOrder(loads, {"LoadSoundFile Bgm/stage3.mp3 3", "LoadSoundFile Bgm/boss3.mp3 3", "ModelLoad Model/fairy/B.mv1",
                      "ModelLoad Dome/talvo/dome.mv1", "ModelLoad Dome/talvo/mat.mv1",
                      "LoadImageFile Dome/talvo/object.png", "ModelLoad Dome/talvo/wall.mv1"}));
  EXPECT_EQ(1, CountOf(loads, "ModelLoad Dome/talvo/wall.mv1"));
  struct Wall {
    int entry;
    float x, z;
  };
  // Walls alternate x -150 for odd entries and +150 for even ones; z = 300 * ((entry - 5) / 2) -
  // 1800, so entry 17 gives 0 and entry 28 gives 1500.
  for (const Wall& w : {Wall{5, -150.0f, -1800.0f}, Wall{6, 150.0f, -1800.0f}, Wall{17, -150.0f, 0.0f},
                        Wall{28, 150.0f, 1500.0f}, Wall{29, -150.0f, 1800.0f}}) {
    const Vector3 p = ModelPosition(s.stageModels[w.entry]);
    EXPECT_EQ(w.x, p.x) << w.entry;
    EXPECT_EQ(-145.0f, p.y) << w.entry;
    EXPECT_EQ(w.z, p.z) << w.entry;
    EXPECT_EQ(0.25f, ModelScale(s.stageModels[w.entry]).y) << w.entry;
    EXPECT_FLOAT_EQ(0.6f, ModelOpacity(s.stageModels[w.entry])) << w.entry;
  }
  EXPECT_EQ(6.0f, ModelScale(s.arenaModel).x);
  EXPECT_EQ(-600.0f, ModelPosition(s.arenaModel).y);
  EXPECT_NE(0, IsModelShown(run.boss().model));  // this stage does not hide the boss
  // Actors 106 to 199 are all kind 6 with opacity 0.5.
  for (int i = 106; i <= 199; ++i) {
    ASSERT_EQ(6, run.actors()[i].kind) << i;
    ASSERT_FLOAT_EQ(0.5f, ModelOpacity(run.actors()[i].model)) << i;
  }
}

// ---------------------------------------------------------------- stage 4

TEST_F(StageContentTest, Stage4SequenceByPlayerAndDifficulty) {
  struct Case {
    int player, difficulty;
    Seq boss;
  };
  // Sequences follow both player and difficulty; at index 0 the second normal attack and its card
  // are left out (five entries before the terminator).
  const Case cases[] = {{0, 0, {1, 3, -2, -16, -21, 0}},
                        {0, 2, {1, 4, -2, 15, -16, 19, 17, -21, 0}},
                        {1, 1, {1, 6, -2, 9, -18, 19, -21, 0}},
                        {2, 3, {1, 9, -2, 5, -17, 20, 16, -21, 0}},
                        {3, 3, {1, 14, -2, 12, -20, 18, 19, -21, 0}},
                        {4, 0, {1, 11, -2, -20, -21, 0}},
                        {5, 1, {1, 3, -2, 6, -19, 17, -21, 0}}};
  for (const Case& c : cases) {
    StageRun run(3, c.player, c.difficulty);
    EXPECT_EQ(c.boss, Sequence(run.state().bossSequence, kBossSlots)) << c.player << " " << c.difficulty;
    EXPECT_EQ(Seq({1, 0}), Sequence(run.state().midbossSequence, kMidbossSlots));
  }
  // Player 3 on Lunatic meets cards 21, 26, 31, 29, 30 in slots 14, 12, 20, 18, 19.
  StageRun run(3, 3, 3);
  // Pairs of boss slot and expected spell card for player 3 at index 3.
  const int slots[] = {14, 12, 20, 18, 19};
  const int cards[] = {21, 26, 31, 29, 30};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Cp932(SpellCardNameUtf8(cards[k])), std::string(run.state().bossAttackNames[slots[k]])) << k;
  }
}

TEST_F(StageContentTest, Stage4SlotTwentyOneSharesTheMidbossEntry) {
  StageRun run(3, 0, 1);
  const GameState& s = run.state();
  // Midboss entry 0 is named "wait", with time 9999 and life 220.
  EXPECT_EQ(9999, s.midbossAttackTime[0]);
  EXPECT_EQ(220, s.midbossAttackLife[0]);
  EXPECT_EQ("wait", std::string(s.midbossAttackNames[0]));
  EXPECT_EQ(Cp932("Imsel攻撃"), std::string(s.midbossAttackNames[1]));
  EXPECT_EQ(Cp932("前会話"), std::string(s.bossAttackNames[0]));
  EXPECT_EQ(39, s.midbossAttackTime[1]);
  EXPECT_EQ(2000, s.midbossAttackLife[1]);
  EXPECT_EQ(29, s.bossAttackTime[5]);
  EXPECT_EQ(34, s.bossAttackTime[15]);
  EXPECT_EQ(39, s.bossAttackTime[16]);
}

// Checks which graphic, radius, draw scale and type each stage 4 group gets for a given player and
// difficulty.
TEST_F(StageContentTest, Stage4GroupsByPlayerAndDifficulty) {
  struct Case {
    int player, difficulty, group;
    const char* load;  // nullptr: the group gets no graphic
    float radius, drawScale;
    int type;
  };
  const float kR = 5.0f, kS = 1.5f;  // the player set-up's radius and draw scale
  const Case cases[] = {
      {0, 1, 4, "LoadImageFile shot/other/fire.png", 12.0f, 1.5f, 0},
      {1, 1, 4, "LoadImageFile shot/normal/V.png", 12.0f, kS, 0},
      {1, 2, 4, "LoadImageFile shot/large/V.png", 16.0f, 2.0f, 0},
      {5, 3, 4, "LoadImageFile shot/large/V.png", 16.0f, 2.0f, 0},
      {5, 1, 5, "LoadImageFile shot/other/fire.png", 12.0f, 1.5f, 0},
      {2, 1, 5, "LoadImageFile shot/leaf/M.png", 3.5f, kS, 1},
      {3, 1, 6, "LoadImageFile shot/large/Y.png", 16.0f, 2.0f, 0},
      {4, 1, 8, nullptr, kR, kS, 0},
      {0, 1, 9, "LoadImageFile shot/large/V.png", 16.0f, 2.0f, 0},
      {1, 0, 11, "ModelLoad shot/model/laser_c.mv1", 70.0f, 0.025f, 4},
      {1, 2, 11, "ModelLoad shot/model/LB.mv1", 5.0f, kS, 2},
      {4, 2, 11, "LoadImageFile shot/normal/W.png", kR, kS, 0},
      {5, 1, 18, "LoadImageFile shot/large/Y.png", 16.0f, 2.0f, 0},
      {0, 1, 18, nullptr, kR, kS, 0},
  };
  for (const Case& c : cases) {
    StageRun run(3, c.player, c.difficulty);
    Actor& boss = run.boss();
    // Back to the set-up's values, then the loader once more.
    boss.groupRadius[c.group] = kR;
    boss.groupDrawScale[c.group] = kS;
    boss.groupType[c.group] = 0;
    // Handle sentinel 999: groups that load a graphic end with -1 from the failed load, groups
    // with none keep 999.
    boss.groupBullets[c.group][0].handle = 999;
    const std::vector<std::string> loads = Loads(LoaderLog(run));
    EXPECT_EQ(c.load == nullptr ? 999 : -1, boss.groupBullets[c.group][0].handle) << c.player << "/" << c.group;
    EXPECT_EQ(c.radius, boss.groupRadius[c.group]) << c.player << "/" << c.group;
    EXPECT_EQ(c.drawScale, boss.groupDrawScale[c.group]) << c.player << "/" << c.group;
    EXPECT_EQ(c.type, boss.groupType[c.group]) << c.player << "/" << c.group;
    if (c.load != nullptr) {
      EXPECT_GE(IndexOf(loads, c.load), 0) << c.player << "/" << c.group;
    }
  }
}

// Stage 4: no arena model, loads in the expected order and the pool's kinds and widths.
TEST_F(StageContentTest, Stage4LoadsInItsOrderAndThePool) {
  StageRun run(3, 0, 1);
  // Sentinel arena handle, kept because this loader writes no arena model.
  run.state().arenaModel = 5150;
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_EQ(5150, run.state().arenaModel);  // no arena in this stage
  EXPECT_TRUE(InOrder(
      loads,
      {"ModelLoad Model/Imsel/md.pmd", "ModelLoad Model/Verdra/md.pmd", "LoadImageFile shot/normal/B.png",
       "ModelLoad shot/model/LB.mv1", "LoadImageFile shot/large/V.png", "LoadImageFile shot/other/fire.png",
       "LoadImageFile image/verdra.png", "LoadSoundFile Bgm/boss4.mp3 3", "LoadSoundFile Bgm/stage4.mp3 3",
       "ModelLoad Dome/verdra/shelf.mv1", "ModelLoad Dome/verdra/floor.mv1", "ModelLoad Dome/verdra/SpellDome.mv1",
       "LoadImageFile image/face/Verdra/face3.png", "LoadImageFile image/stagelogo/stage4.png",
       "ModelLoad Model/fairy/R.mv1", "LoadImageFile image/enemy/MC6.png", "ModelLoad Model/Other/furball.mv1"}));
  // 40 MC6.png loads match the 40 actors 82 to 121 whose model is -2.
  EXPECT_EQ(40, CountOf(loads, "LoadImageFile image/enemy/MC6.png"));
  const Actor* a = run.actors();
  struct Run {
    int first, last, kind, width;
  };
  // Runs of actors with their kind and portrait width; actors 197 to 199 stay unused.
  for (const Run& r : {Run{2, 21, 3, 32}, Run{22, 61, 4, 64}, Run{62, 71, 5, 64}, Run{72, 81, 6, 32},
                       Run{82, 121, 7, 64}, Run{122, 196, 8, 32}}) {
    for (int i = r.first; i <= r.last; ++i) {
      ASSERT_EQ(r.kind, a[i].kind) << i;
      ASSERT_EQ(r.width, a[i].portraitWidth) << i;
    }
  }
  for (int i = 82; i <= 121; ++i) EXPECT_EQ(-2, a[i].model) << i;
  for (int i = 197; i <= 199; ++i) EXPECT_EQ(-1, a[i].kind) << i;
}

TEST_F(StageContentTest, Stage4LibraryShelvesAndConversations) {
  WriteModels({"Dome/verdra/shelf.mv1", "Dome/verdra/floor.mv1", "Dome/verdra/SpellDome.mv1"});
  StageRun run(3, 4, 1);
  const GameState& s = run.state();
  struct Placed {
    int entry;
    Vector3 position;
    float scale;
  };
  // Shelves at y -200 and scale 0.3 at the positions listed; entries 26 and 27 sit at z -826 and
  // 826 with scale 1.6.
  for (const Placed& p : {Placed{0, {0.0f, -200.0f, 640.0f}, 0.3f}, Placed{1, {150.0f, -200.0f, 560.0f}, 0.3f},
                          Placed{5, {-150.0f, -200.0f, 400.0f}, 0.3f}, Placed{21, {0.0f, -200.0f, -480.0f}, 0.3f},
                          Placed{23, {-150.0f, -200.0f, -560.0f}, 0.3f}, Placed{26, {0.0f, -240.0f, -826.0f}, 1.6f},
                          Placed{27, {0.0f, 0.0f, 826.0f}, 1.6f}}) {
    const Vector3 at = ModelPosition(s.stageModels[p.entry]);
    EXPECT_EQ(p.position.x, at.x) << p.entry;
    EXPECT_EQ(p.position.y, at.y) << p.entry;
    EXPECT_EQ(p.position.z, at.z) << p.entry;
    EXPECT_EQ(p.scale, ModelScale(s.stageModels[p.entry]).z) << p.entry;
  }
  struct Talk {
    int player, closing, last;
  };
  // After the pre-battle closing entry, the player's portrait slides in first and the boss's one
  // entry later; the last entry uses boss face 3.
  for (const Talk& t : {Talk{1, 17, 20}, Talk{2, 15, 18}, Talk{4, 22, 25}}) {
    StageRun talk(3, t.player, 1);
    const DialogueTable& d = talk.state().bossDialogue;
    for (int e : {t.closing, t.last}) {
      EXPECT_EQ(kPortraitSlideOut, d.rightMode[e]) << t.player;
      EXPECT_EQ(kPortraitSlideOut, d.leftMode[e]) << t.player;
    }
    EXPECT_EQ(kPortraitSlideIn, d.leftMode[t.closing + 1]) << t.player;
    EXPECT_EQ(kPortraitSlideIn, d.rightMode[t.closing + 2]) << t.player;
    EXPECT_EQ(&talk.state().bossFaces[3], d.rightFace[t.last]) << t.player;
  }
  StageRun a(3, 0, 1);
  EXPECT_EQ(kPortraitShown, a.state().bossDialogue.rightMode[2]);  // group A: shown without sliding in
}

// ---------------------------------------------------------------- stage 5

TEST_F(StageContentTest, Stage5TablesSequencesAndPool) {
  for (int d = 0; d < 4; ++d) {
    StageRun run(4, 0, d);
    // Indexes 0 and 1 use attacks 4, 6 and 8; indexes 2 and 3 use 5, 7 and 9. The midboss uses 2
    // or 3 the same way.
    const Seq boss = d < 2 ? Seq{1, 4, -2, 6, -3, 8, -10, 0} : Seq{1, 5, -2, 7, -3, 9, -10, 0};
    EXPECT_EQ(boss, Sequence(run.state().bossSequence, kBossSlots)) << d;
    EXPECT_EQ(d < 2 ? Seq({1, 2, 0}) : Seq({1, 3, 0}), Sequence(run.state().midbossSequence, kMidbossSlots)) << d;
  }
  StageRun run(4, 0, 1);
  const GameState& s = run.state();
  // Slot 10, the closing talk, has time 99999 and life 20.
  EXPECT_EQ(99999, s.bossAttackTime[10]);
  EXPECT_EQ(20, s.bossAttackLife[10]);
  EXPECT_EQ(44, s.bossAttackTime[3]);
  EXPECT_EQ(160, s.midbossAttackLife[3]);
  EXPECT_EQ(Cp932("エンド会話"), std::string(s.bossAttackNames[10]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(38)), std::string(s.bossAttackNames[7]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(33)), std::string(s.midbossAttackNames[3]));
  EXPECT_EQ(Cp932("会話"), std::string(s.midbossAttackNames[0]));
  EXPECT_EQ(47.0f, run.boss().mass);
  EXPECT_EQ(0.125f, run.boss().groupDrawScale[5]);
  EXPECT_EQ(16.0f, run.boss().groupRadius[7]);
  // Kinds 3, 4 and 5 fill actors 2 to 41, 42 to 81 and 82 to 93; the rest stay -1.
  for (int i = 2; i <= 199; ++i) {
    const int kind = i <= 41 ? 3 : (i <= 81 ? 4 : (i <= 93 ? 5 : -1));
    ASSERT_EQ(kind, run.actors()[i].kind) << i;
  }
  EXPECT_EQ(64, run.actors()[90].portraitWidth);
  EXPECT_EQ(-2, run.actors()[90].model);
  const std::vector<std::string> loads = Loads(LoaderLog(run));
  EXPECT_EQ(2, CountOf(loads, "ModelLoad shot/model/knife_g.mv1"));  // groups 1 and 5
  EXPECT_TRUE(InOrder(
      loads, {"ModelLoad Model/Norwen/md.pmd", "LoadImageFile image/norwen.png", "LoadSoundFile Bgm/stage5.mp3 3",
              "LoadSoundFile Bgm/boss5.mp3 3", "LoadImageFile image/face/Norwen/face3.png",
              "ModelLoad Dome/norwen/corridor.mv1", "LoadImageFile Dome/norwen/Clock.png",
              "ModelLoad Model/fairy/R.mv1", "LoadImageFile image/enemy/MC6.png"}));
  // 12 MC6.png loads match the 12 kind-5 actors 82 to 93.
  EXPECT_EQ(12, CountOf(loads, "LoadImageFile image/enemy/MC6.png"));
}

// Stage 5's midboss talk is the same for every player: only the boss portrait shows, entering,
// staying and leaving over three entries.
TEST_F(StageContentTest, Stage5ConversationsAndTheSharedMidStageTalk) {
  struct Case {
    int player, closing, last;
  };
  for (const Case& c : {Case{0, 20, 23}, Case{3, 20, 23}, Case{4, 28, 31}, Case{5, 28, 31}}) {
    StageRun run(4, c.player, 1);
    const GameState& s = run.state();
    const DialogueTable& mid = s.midbossDialogue;
    const int right[3] = {kPortraitSlideIn, kPortraitShown, kPortraitSlideOut};
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(right[e], mid.rightMode[e]) << c.player;
      EXPECT_EQ(kPortraitNone, mid.leftMode[e]) << c.player;  // the player's portrait never shows
      EXPECT_EQ(&s.playerFaces[4], mid.leftFace[e]);
    }
    EXPECT_EQ(&s.bossFaces[1], mid.rightFace[1]);
    const DialogueTable& boss = s.bossDialogue;
    for (int e : {c.closing, c.last}) {
      EXPECT_EQ(kPortraitSlideOut, boss.rightMode[e]) << c.player;
      EXPECT_EQ(kPortraitSlideOut, boss.leftMode[e]) << c.player;
    }
    EXPECT_EQ(kPortraitSlideIn, boss.rightMode[0]);
    EXPECT_EQ(kPortraitNone, boss.leftMode[0]);
    // In the boss talk, the boss slides in at entry 0 and the player at entry 1.
    EXPECT_EQ(kPortraitSlideIn, boss.leftMode[1]);
  }
}

// ---------------------------------------------------------------- stage 6

TEST_F(StageContentTest, Stage6SequencesAndDifficultyGroups) {
  struct Case {
    int difficulty;
    Seq boss;
    const char* group6;
    const char* group10;
    float scale10;
  };
  // Index 1 uses the even-numbered attacks; indexes 0, 2 and 3 use the odd-numbered ones.
  const Seq normal = {1, 5, -2, 7, -3, 9, -4, 11, -13, 0};
  const Seq other = {1, 6, -2, 8, -3, 10, -4, 12, -14, 0};
  // Indexes 0 and 1 give group 6 the LR model with type 2 and group 10 the LR_s model at scale 10;
  // indexes 2 and 3 give group 6 a large Y image and group 10 LR at scale 1.
  const Case cases[] = {
      {0, other, "ModelLoad shot/model/LR.mv1", "ModelLoad shot/model/LR_s.mv1", 10.0f},
      {1, normal, "ModelLoad shot/model/LR.mv1", "ModelLoad shot/model/LR_s.mv1", 10.0f},
      {2, other, "LoadImageFile shot/large/Y.png", "ModelLoad shot/model/LR.mv1", 1.0f},
      {3, other, "LoadImageFile shot/large/Y.png", "ModelLoad shot/model/LR.mv1", 1.0f},
  };
  for (const Case& c : cases) {
    StageRun run(5, 0, c.difficulty);
    EXPECT_EQ(c.boss, Sequence(run.state().bossSequence, kBossSlots)) << c.difficulty;
    EXPECT_EQ(Seq({1, 2, 0}), Sequence(run.state().midbossSequence, kMidbossSlots));
    EXPECT_EQ(c.scale10, run.boss().groupDrawScale[10]) << c.difficulty;
    EXPECT_EQ(c.difficulty < 2 ? 2 : 0, run.boss().groupType[6]) << c.difficulty;
    const std::vector<std::string> loads = Loads(LoaderLog(run));
    // Each case puts its own group 6 and group 10 loads at their places in the expected order.
    EXPECT_TRUE(InOrder(loads, {"LoadImageFile shot/large/R.png", c.group6, "LoadImageFile shot/large/V.png",
                                "ModelLoad shot/model/knife_b.mv1", "ModelLoad shot/model/knife_r.mv1", c.group10,
                                "LoadImageFile shot/other/bat.png"}))
        << c.difficulty;
  }
  StageRun run(5, 0, 1);
  const GameState& s = run.state();
  EXPECT_EQ(119, s.bossAttackTime[13]);
  EXPECT_EQ(800, s.bossAttackLife[14]);
  EXPECT_EQ(600, s.bossAttackLife[4]);
  EXPECT_EQ(16, s.midbossAttackTime[1]);
  EXPECT_EQ(Cp932(SpellCardNameUtf8(45)), std::string(s.bossAttackNames[13]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(46)), std::string(s.bossAttackNames[6]));
  EXPECT_EQ(Cp932("通常攻撃４"), std::string(s.bossAttackNames[4]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(40)), std::string(s.midbossAttackNames[2]));
}

// Stage 6 builds the tower, leaves the boss portrait untouched and loads no portrait image for
// either character.
TEST_F(StageContentTest, Stage6LoadsTowerAndNoPortrait) {
  WriteModels({"Model/Norwen/md.pmd", "Model/Morvyn/md.pmd", "Dome/morvyn/dome.mv1", "Dome/morvyn/Spelldome.mv1",
               "Dome/morvyn/poll.mv1", "Dome/morvyn/floor.mv1"});
  StageRun run(5, 0, 1);
  // The boss portrait before the rerun must equal the one after it.
  const KitHandle portrait = run.boss().portraitImage;
  const std::vector<std::string> log = LoaderLog(run);
  const std::vector<std::string> loads = Loads(log);
  EXPECT_EQ(portrait, run.boss().portraitImage);  // the restart puts the portraits on
  EXPECT_EQ(400, run.boss().portraitWidth);
  EXPECT_TRUE(InOrder(
      loads,
      {"ModelLoad Model/Norwen/md.pmd", "ModelLoad Model/Morvyn/md.pmd", "LoadImageFile shot/normal/B.png",
       "LoadSoundFile Bgm/stage6.mp3 3", "ModelLoad Dome/morvyn/dome.mv1", "ModelLoad Dome/morvyn/Spelldome.mv1",
       "ModelLoad Dome/morvyn/poll.mv1", "LoadImageFile Dome/norwen/Clock.png", "ModelLoad Dome/morvyn/floor.mv1",
       "LoadImageFile image/face/Norwen/face3.png", "LoadImageFile image/face/Morvyn/face0.png",
       "LoadImageFile image/face/Morvyn/face1.png", "LoadImageFile image/stagelogo/stage6.png",
       "ModelLoad Model/fairy/W.mv1", "ModelLoad Model/Other/furball.mv1"}));
  for (const std::string& line : loads) {
    EXPECT_EQ(std::string::npos, line.find("LoadImageFile image/norwen")) << line;
    EXPECT_EQ(std::string::npos, line.find("LoadImageFile image/morvyn")) << line;
  }
  const GameState& s = run.state();
  EXPECT_EQ(40.0f, ModelScale(s.arenaModel).x);
  EXPECT_EQ(0.0f, ModelPosition(s.arenaModel).z);
  EXPECT_EQ(40.0f, ModelScale(s.stageModels[4]).y);
  // The three tower models sit 1416 apart along z: 2124, 708 and -708.
  const float z[3] = {2124.0f, 708.0f, -708.0f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(z[i], ModelPosition(s.stageModels[i]).z) << i;
  EXPECT_EQ(175.0f, ModelPosition(s.stageModels[5]).z);
  EXPECT_NE(0, IsModelShown(run.boss().model));
  // Kind 3 fills actors 2 to 21 and kind 4 actors 22 to 121; actor 199 is not in the pool but
  // still holds a model.
  for (int i = 2; i <= 199; ++i) {
    const int kind = i <= 21 ? 3 : (i <= 121 ? 4 : -1);
    ASSERT_EQ(kind, run.actors()[i].kind) << i;
  }
  EXPECT_GE(run.actors()[199].model, 0);
}

TEST_F(StageContentTest, Stage6Conversations) {
  struct Case {
    int player, count;
    int midClosingLeft;  // group B switches the player's portrait off
  };
  // Group B has one more boss entry (28 against 27) and closes the midboss talk with the player's
  // portrait turned off instead of sliding it out.
  for (const Case& c : {Case{0, 27, kPortraitSlideOut}, Case{2, 28, kPortraitNone}, Case{4, 27, kPortraitSlideOut}}) {
    StageRun run(5, c.player, 1);
    const GameState& s = run.state();
    const DialogueTable& boss = s.bossDialogue;
    EXPECT_EQ(kPortraitSlideOut, boss.rightMode[c.count - 1]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, boss.leftMode[c.count - 1]) << c.player;
    // The entry before the last keeps both portraits shown, and the last one slides both out.
    EXPECT_EQ(kPortraitShown, boss.rightMode[c.count - 2]) << c.player;
    EXPECT_EQ(kPortraitShown, boss.leftMode[c.count - 2]) << c.player;
    EXPECT_EQ(kPortraitSlideIn, boss.rightMode[2]) << c.player;
    const DialogueTable& mid = s.midbossDialogue;
    EXPECT_EQ(kPortraitSlideOut, mid.rightMode[2]) << c.player;
    EXPECT_EQ(c.midClosingLeft, mid.leftMode[2]) << c.player;
    EXPECT_EQ(&s.bossFaces[0], mid.rightFace[1]) << c.player;
  }
}

}  // namespace
