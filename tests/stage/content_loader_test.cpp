/*
 * Tests StageContentLoader for stage index 0 and the tutorial (index 8), and the PlayerGroup and
 * kept-group lookups. A StageRun already holds built tables after construction, so most tests read
 * the GameState and Actors at once, while load order and counts come from LoaderLog, which reruns
 * the loader with the kit call log on. IndexOf and std::count search that log, and Cp932 converts
 * expected UTF-8 names into the encoding the loader stores. The tutorial serves as a baseline that
 * writes no group values and draws no random numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/stage_index.h"
#include "core/temp_working_dir.h"
#include "platform/kit_call_log.h"
#include "platform/kit_random.h"
#include "platform/kit_text_encoding.h"
#include "scripts/spell_cards.h"
#include "stage/content_loader.h"
#include "stage_fixture.h"

namespace {

class ContentLoaderTest : public TempWorkingDirTest {
 protected:
  // Turns the kit call log off before the base teardown, in case a test stopped while LoaderLog
  // had it on.
  void TearDown() override {
    EnableKitCallLog(false);
    TempWorkingDirTest::TearDown();
  }
  // The kit calls of one more run of the stage's loader.
  static std::vector<std::string> LoaderLog(StageRun& run) {
    ClearKitCallLog();
    EnableKitCallLog(true);
    StageContentLoader(run.state(), run.actors());
    EnableKitCallLog(false);
    return KitCallLog();
  }
  // Returns -1 when the line is absent, which the order tests guard with ASSERT_GE before
  // comparing positions.
  static std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& line) {
    const auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : it - log.begin();
  }
  // Converts into a 256-byte buffer; expected names must fit in it to compare whole.
  static std::string Cp932(const char* utf8) {
    char buffer[256];
    CopyUtf8AsCp932(buffer, sizeof buffer, utf8);
    return buffer;
  }
};

// Difficulties 0 and 1 give the midboss {1, 0}; 2 and 3 give {1, 2, 0}. The boss sequence ends
// -11, 0 at slots 4 and 5 for every difficulty.
TEST_F(ContentLoaderTest, Stage1MidbossCardOnlyOnHardAndLunatic) {
  const std::vector<std::int32_t> shortFight = {1, 0};
  const std::vector<std::int32_t> longFight = {1, 2, 0};
  for (int d = 0; d < 4; ++d) {
    StageRun run(0, 0, d);
    const std::int32_t* m = run.state().midbossSequence;
    // Copies two or three entries so the terminator is compared along with the attacks.
    const std::vector<std::int32_t> got(m, m + (d < 2 ? 2 : 3));
    EXPECT_EQ(d < 2 ? shortFight : longFight, got) << "difficulty " << d;
    EXPECT_EQ(-11, run.state().bossSequence[4]);
    EXPECT_EQ(0, run.state().bossSequence[5]);
  }
}

// The stage 1 boss conversation has one layout per player pair; the after-defeat closing entry is
// always three past the pre-battle one (15 to 18, 10 to 13, 11 to 14).
TEST_F(ContentLoaderTest, ConversationFollowsThePlayerGroup) {
  struct Case {
    int player;
    int closing;    // the pre-battle talk's closing entry
    int lastEntry;  // the after-defeat talk's closing entry
    int fifthFace;  // right face of entry 5
  };
  const Case cases[] = {{0, 15, 18, 1}, {1, 15, 18, 1}, {2, 10, 13, 3}, {3, 10, 13, 3}, {4, 11, 14, 3}, {5, 11, 14, 3}};
  for (const Case& c : cases) {
    StageRun run(0, c.player, 1);
    const GameState& s = run.state();
    const DialogueTable& d = s.bossDialogue;
    EXPECT_EQ(kPortraitSlideOut, d.rightMode[c.closing]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, d.leftMode[c.closing]) << c.player;
    EXPECT_EQ('\0', d.lines[c.closing][0][0]) << c.player;
    EXPECT_EQ(kPortraitNone, d.rightMode[c.lastEntry]) << c.player;
    EXPECT_EQ(kPortraitSlideOut, d.leftMode[c.lastEntry]) << c.player;
    EXPECT_EQ(kPortraitNone, d.rightMode[0]) << c.player;
    EXPECT_EQ(kPortraitSlideIn, d.leftMode[0]) << c.player;
    EXPECT_EQ(&s.bossFaces[c.fifthFace], d.rightFace[5]) << c.player;
    EXPECT_EQ(&s.playerFaces[0], d.leftFace[0]) << c.player;
    // The entry before the last one has text, so lastEntry really ends the table.
    EXPECT_NE('\0', d.lines[c.lastEntry - 1][0][0]) << c.player;
  }
  // Lines written: group A's entry 0 has its first line only, group C's both.
  StageRun a(0, 0, 1);
  EXPECT_NE('\0', a.state().bossDialogue.lines[0][0][0]);
  EXPECT_EQ('\0', a.state().bossDialogue.lines[0][1][0]);
  StageRun c(0, 4, 1);
  EXPECT_NE('\0', c.state().bossDialogue.lines[0][1][0]);
  // Group C's entry 4 shows player face 5 on the left.
  EXPECT_EQ(&c.state().playerFaces[5], c.state().bossDialogue.leftFace[4]);
}

TEST_F(ContentLoaderTest, Stage1NamesTablesAndGroups) {
  StageRun run(0, 0, 1);
  const GameState& s = run.state();
  EXPECT_EQ(Cp932("会話"), std::string(s.bossAttackNames[0]));
  EXPECT_EQ(Cp932("通常攻撃１"), std::string(s.bossAttackNames[4]));
  EXPECT_EQ(Cp932("通常攻撃２"), std::string(s.bossAttackNames[9]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(1)), std::string(s.bossAttackNames[5]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(2)), std::string(s.bossAttackNames[10]));
  EXPECT_EQ(Cp932(SpellCardNameUtf8(0)), std::string(s.midbossAttackNames[2]));
  EXPECT_EQ(34, s.bossAttackTime[1]);
  EXPECT_EQ(1000, s.bossAttackLife[6]);
  EXPECT_EQ(9999, s.bossAttackTime[11]);
  EXPECT_EQ(650, s.midbossAttackLife[1]);
  EXPECT_EQ(21, s.midbossAttackTime[2]);
  EXPECT_EQ(Cp932("ＳＴＡＧＥ１"), std::string(s.stageTitle));
  const Actor& boss = run.boss();
  EXPECT_EQ(45.0f, boss.mass);
  EXPECT_EQ(400, boss.portraitWidth);
  EXPECT_EQ(2, boss.groupType[10]);
  EXPECT_EQ(20.0f, boss.groupRadius[10]);
  EXPECT_EQ(1.0f, boss.groupDrawScale[10]);
  EXPECT_EQ(1, boss.groupType[15]);
  EXPECT_EQ(3.5f, boss.groupRadius[15]);
  EXPECT_EQ(3.0f, boss.groupRadius[9]);
  EXPECT_EQ(1, s.normalBackground[1]);
  EXPECT_EQ(22, s.normalBackground[2]);
  EXPECT_EQ(0.3f, s.spellTint.r);
  // Actors 2 to 36 get kind 3 and 37 to 199 kind 4, all with portrait width 32.
  for (int i = 2; i <= 199; ++i) {
    EXPECT_EQ(i <= 36 ? 3 : 4, run.actors()[i].kind) << i;
    EXPECT_EQ(32, run.actors()[i].portraitWidth) << i;
  }
}

// Checks that values stage 1 leaves unset keep the player set-up's values.
TEST_F(ContentLoaderTest, KeptGroupValuesStayFromThePlayerSetUp) {
  StageRun run(0, 0, 1);
  const Actor& boss = run.boss();
  // Groups 0 and 3 give no draw scale, group 0 no radius or type.
  StageRun plain(8, 0, 1);  // the tutorial writes group 0's image and no values
  EXPECT_EQ(plain.boss().groupRadius[0], boss.groupRadius[0]);
  EXPECT_EQ(plain.boss().groupType[0], boss.groupType[0]);
  EXPECT_EQ(plain.boss().groupDrawScale[3], boss.groupDrawScale[3]);
  EXPECT_EQ(plain.boss().groupRadius[18], boss.groupRadius[18]);
}

TEST_F(ContentLoaderTest, Stage1StepsRunInTheirOrder) {
  StageRun run(0, 0, 1);
  const std::vector<std::string> log = LoaderLog(run);
  const std::ptrdiff_t model = IndexOf(log, "ModelLoad Model/Lurra/md.pmd");
  const std::ptrdiff_t group0 = IndexOf(log, "LoadImageFile shot/normal/B.png");
  const std::ptrdiff_t portrait = IndexOf(log, "LoadImageFile image/lurra.png");
  const std::ptrdiff_t music = IndexOf(log, "LoadSoundFile Bgm/stage1.mp3 3");
  const std::ptrdiff_t bossMusic = IndexOf(log, "LoadSoundFile Bgm/boss1.mp3 3");
  const std::ptrdiff_t face = IndexOf(log, "LoadImageFile image/face/Lurra/face3.png");
  const std::ptrdiff_t logo = IndexOf(log, "LoadImageFile image/stagelogo/stage1.png");
  const std::ptrdiff_t fairy = IndexOf(log, "ModelLoad Model/fairy/R.mv1");
  const std::ptrdiff_t dome = IndexOf(log, "ModelLoad Dome/lurra/dome.mv1");
  const std::ptrdiff_t wood = IndexOf(log, "ModelLoad Dome/lurra/wood.mv1");
  // Each step must have been logged before positions are compared; ASSERT stops the test at the
  // first missing one.
  for (std::ptrdiff_t i : {model, group0, portrait, music, bossMusic, face, logo, fairy, dome, wood}) {
    ASSERT_GE(i, 0);
  }
  EXPECT_LT(model, group0);
  EXPECT_LT(group0, portrait);
  EXPECT_LT(portrait, music);
  EXPECT_LT(music, bossMusic);
  EXPECT_LT(bossMusic, face);
  EXPECT_LT(face, logo);
  EXPECT_LT(logo, fairy);
  EXPECT_LT(fairy, dome);
  EXPECT_LT(dome, wood);
  // 163 + 35 = 198 loads, one for each actor from 2 to 199: 163 matches actors 37 to 199 and 35
  // matches actors 2 to 36.
  EXPECT_EQ(163, std::count(log.begin(), log.end(), "ModelLoad Model/fairy/R.mv1"));
  EXPECT_EQ(35, std::count(log.begin(), log.end(), "ModelLoad Model/fairy/B.mv1"));
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "ModelLoad Dome/lurra/grass.mv1"));
  // One loop start at 600 for each of the two music files.
  EXPECT_EQ(2, std::count(log.begin(), log.end(), "SetLoopStart -1 600"));
}

// Stage 1 draws three random numbers for each of its 27 trees (81 draws in all); the tutorial
// draws none.
TEST_F(ContentLoaderTest, Stage1TreesDrawThreeNumbersEachBeforeTheSeeding) {
  StageRun run(0, 0, 1);
  const std::uint64_t before = RandomDrawCount();
  StageContentLoader(run.state(), run.actors());
  EXPECT_EQ(27u * 3u, RandomDrawCount() - before);
  StageRun tutorial(8, 0, 1);
  const std::uint64_t tutorialBefore = RandomDrawCount();
  StageContentLoader(tutorial.state(), tutorial.actors());
  EXPECT_EQ(0u, RandomDrawCount() - tutorialBefore);
}

// Quality 0 loads the boss's .pmd, quality 1 its low .mv1 and quality 2 nothing, leaving the
// sentinel handle 777. The tutorial loads the low Ilvane model at either quality.
TEST_F(ContentLoaderTest, BossModelByQualityAndTheTutorialsLightModel) {
  struct Case {
    int stage;
    int quality;
    const char* load;  // nullptr: no boss model loaded
  };
  const Case cases[] = {{0, 0, "ModelLoad Model/Lurra/md.pmd"},
                        {0, 1, "ModelLoad Model/Lurra/low/md.mv1"},
                        {0, 2, nullptr},
                        {8, 0, "ModelLoad Model/Ilvane/low/md.mv1"},
                        {8, 1, "ModelLoad Model/Ilvane/low/md.mv1"}};
  for (const Case& c : cases) {
    StageRun run(c.stage, 0, 1);
    run.state().modelQuality = c.quality;
    run.boss().model = 777;
    const std::vector<std::string> log = LoaderLog(run);
    int bossLoads = 0;
    for (const std::string& line : log) {
      // rfind(prefix, 0) == 0 is a prefix test, so every load under either boss model folder is
      // counted.
      if (line.rfind("ModelLoad Model/Lurra", 0) == 0 || line.rfind("ModelLoad Model/Ilvane", 0) == 0) ++bossLoads;
    }
    if (c.load == nullptr) {
      EXPECT_EQ(0, bossLoads) << c.stage << " " << c.quality;
      EXPECT_EQ(777, run.boss().model);
    } else {
      EXPECT_EQ(1, bossLoads) << c.stage << " " << c.quality;
      EXPECT_GE(IndexOf(log, c.load), 0) << c.stage << " " << c.quality;
    }
  }
}

// The tutorial's sequence is {1, 2, 0}; all pool actors get kind 3, and its run loads title music
// with no loop start and no face images.
TEST_F(ContentLoaderTest, TutorialTablesPoolAndColours) {
  StageRun run(8, 0, 1);
  const GameState& s = run.state();
  EXPECT_EQ(1, s.bossSequence[0]);
  EXPECT_EQ(2, s.bossSequence[1]);
  EXPECT_EQ(0, s.bossSequence[2]);
  EXPECT_EQ(9999, s.bossAttackTime[2]);
  EXPECT_EQ(1600, s.bossAttackLife[1]);
  EXPECT_EQ(Cp932("３"), std::string(s.bossAttackNames[2]));
  EXPECT_EQ(Cp932("ＴＵＴＯＲＩＡＬ"), std::string(s.stageTitle));
  EXPECT_EQ(230, s.spellBackground[2]);
  EXPECT_EQ(28.0f, run.boss().mass);
  for (int i = 2; i <= 199; ++i) EXPECT_EQ(3, run.actors()[i].kind) << i;
  const std::vector<std::string> log = LoaderLog(run);
  EXPECT_GE(IndexOf(log, "LoadSoundFile Bgm/title.mp3 3"), 0);
  for (const std::string& line : log) {
    EXPECT_EQ(std::string::npos, line.find("SetLoopStart")) << line;
    EXPECT_EQ(std::string::npos, line.find("image/face/")) << line;
  }
}

TEST_F(ContentLoaderTest, PlayerGroups) {
  const int want[6] = {0, 0, 1, 1, 2, 2};
  // Players pair up into groups: 0 and 1 form group 0, 2 and 3 group 1, 4 and 5 group 2.
  for (int p = 0; p < 6; ++p) EXPECT_EQ(want[p], PlayerGroup(p));
}

}  // namespace

// Only the Phantasm stage keeps bullet groups through a miss and a bomb:
// group 20 always, group 15 while the boss's attack slot is 14.
TEST(KeptGroupsTest, OnlyThePhantasmKeepsGroups20And15) {
  const struct {
    int group;
    int slot;
    bool phantasmKeeps;
  } cases[] = {{20, 0, true}, {20, 14, true}, {15, 14, true}, {15, 13, false}, {0, 14, false}, {19, 14, false}};
  // For every stage from 0 to 8, the check passes only on kPhantasmStage, and there only for the
  // listed group and slot pairs.
  for (int stage = 0; stage <= 8; ++stage) {
    const KeptGroups kept = KeptGroupsOf(stage);
    for (const auto& c : cases) {
      const bool expected = stage == kPhantasmStage && c.phantasmKeeps;
      EXPECT_EQ(expected, GroupKept(kept, c.group, c.slot))
          << "stage " << stage << " group " << c.group << " slot " << c.slot;
    }
  }
  // Stages outside 0 to 8 give an empty kept list.
  EXPECT_EQ(0, KeptGroupsOf(9).count);
  EXPECT_EQ(0, KeptGroupsOf(-1).count);
}
