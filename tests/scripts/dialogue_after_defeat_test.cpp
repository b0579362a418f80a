// The after-defeat scenes, played through the real dialogue display with
// Skip held from the frame their slot is loaded: the start (sound `clear`,
// the boss sent away, the conversation going on after the entry's closing
// line), the end at the closing line's ninth frame and the stage end that
// follows; stage 3's midboss handing over to its second road; the Phantasm
// stage's return from night and its characters coming back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "scripts/scene_fixture.h"

namespace {

constexpr int kPlayerOfGroup[3] = {0, 2, 4};
constexpr Vector3 kFar{1000.0f, 1000.0f, 1000.0f};

// The frame after which the controller has loaded the after-defeat slot, as
// the end of the last attack leaves it: the hold off, the conversation on
// the entry's closing line with its timer at 0, the clock at -50, the
// sequence at the slot's entry.
void LoadAfterDefeatSlot(SceneRun& r, int section, int slot, int entryClosingLine) {
  GameState& s = r.state();
  s.section = section;
  r.fighter().role = static_cast<int16_t>(slot);
  s.attackCheckHold = 0;
  s.attackActive = 1;
  s.sectionFrame = -50;
  s.attackTimeLeft = 60;
  // The slot's place in the fight's sequence, so the entry after it is read.
  const std::int32_t* sequence = section == kSectionBoss ? s.bossSequence : s.midbossSequence;
  const int length = section == kSectionBoss ? kBossSlots : kMidbossSlots;
  for (int k = 0; k < length; ++k) {
    if (sequence[k] == slot || sequence[k] == -slot) s.sequencePos = k;
  }
  DialogueTable& talk = r.Talk();
  talk.line = entryClosingLine;
  talk.timer = 0;
  talk.boxState = 0;
  talk.nameFlag = 2;
  Actor& boss = r.fighter();
  ShowActorModel(boss, 1);
  boss.life = 500.0f;
  boss.position = kBossHome;
  boss.moveTarget = kBossHome;
  boss.lockTarget = 5;
  r.run.actors()[0].lockTarget = 1;
  for (int i = 0; i < 4; ++i) r.run.stage.sprites[i].size = 12;
}

struct AfterDefeatCase {
  const char* name;
  int stage;
  int difficulty;
  int slot;
  int entryClosing[3];
  int closing[3];
  int boxAfterEnd;
  int bossLockTargetAfterEnd;
  bool sentAway;           // the start also moves the boss's move target far away
  int conversationCut[3];  // >0: the loaded conversation is cut to this many entries
};

const AfterDefeatCase kAfterDefeats[] = {
    {"stage 1", 0, 1, 11, {15, 10, 11}, {18, 13, 14}, 3, 5, false, {}},
    {"stage 2", 1, 1, 7, {9, 10, 11}, {12, 13, 14}, 3, 5, false, {}},
    {"stage 3", 2, 1, 9, {14, 11, 13}, {17, 14, 16}, 0, 5, false, {}},
    {"stage 4", 3, 1, 21, {17, 15, 22}, {20, 18, 25}, 0, 0, false, {}},
    {"stage 5 Normal", 4, 1, 10, {20, 20, 28}, {23, 23, 31}, 0, 5, false, {}},
    // The scene's own Easy lines, 24 / 25 / 33, lie past the conversations
    // (24, 24 and 32 entries): the scene closes on their last entries.
    {"stage 5 Easy", 4, 0, 10, {20, 20, 28}, {23, 23, 31}, 0, 5, false, {}},
    {"Extra", 6, 4, 19, {38, 27, 39}, {58, 54, 66}, 0, 5, true, {}},
    {"Phantasm", 7, 4, 15, {16, 22, 37}, {52, 59, 87}, 3, 5, false, {}},
    // A conversation shorter than a closing line: the last entry closes.
    {"stage 1 cut to 17 entries", 0, 1, 11, {15, 10, 11}, {16, 13, 14}, 3, 5, false, {17, 17, 17}},
    // A conversation that ends with the entry's closing line: the scene
    // closes on its own first line, the one after.
    {"stage 2 ending with the entry", 1, 1, 7, {9, 10, 11}, {10, 11, 12}, 3, 5, false, {10, 11, 12}},
    {"stage 5 Easy ending with the entry", 4, 0, 10, {20, 20, 28}, {21, 21, 29}, 0, 5, false, {21, 21, 29}},
    {"Phantasm ending with the entry", 7, 4, 15, {16, 22, 37}, {17, 23, 38}, 3, 5, false, {17, 23, 38}},
    // A conversation that ends before the entry's closing line.
    {"Extra cut to 20 entries", 6, 4, 19, {38, 27, 39}, {39, 28, 40}, 0, 5, true, {20, 20, 20}},
};

TEST_F(SceneTest, AfterDefeatScenesGoOnFromTheEntrysLineAndEndTheFight) {
  for (const AfterDefeatCase& c : kAfterDefeats) {
    for (int g = 0; g < 3; ++g) {
      SCOPED_TRACE(std::string(c.name) + " group " + std::to_string(g));
      SceneRun r(c.stage, kPlayerOfGroup[g], c.difficulty);
      GameState& s = r.state();
      if (c.conversationCut[g] > 0) s.bossDialogue.entryCount = c.conversationCut[g];
      LoadAfterDefeatSlot(r, kSectionBoss, c.slot, c.entryClosing[g]);
      Actor& boss = r.fighter();

      const SceneFrame start = r.Step();
      EXPECT_EQ(std::vector<int>{kSoundClear}, start.effects);
      EXPECT_EQ(c.entryClosing[g] + 1, s.bossDialogue.line);
      EXPECT_EQ(1, s.attackCheckHold);
      EXPECT_EQ(0, s.sectionFrame);
      EXPECT_EQ(0, s.attackActive);
      EXPECT_FALSE(ActorModelShown(boss));
      EXPECT_EQ(-1, r.run.actors()[0].lockTarget);
      EXPECT_EQ(0, s.bossDialogue.nameFlag);
      EXPECT_EQ(kBoxOpening, s.bossDialogue.boxState);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, r.run.stage.sprites[i].size) << i;
      EXPECT_EQ(c.sentAway, boss.moveTarget == kFar);

      const std::vector<SceneFrame> frames = r.StepUntil([&] { return s.attackCheckHold == 0; });
      ASSERT_EQ(0, s.attackCheckHold);
      const SceneFrame& last = frames.back();
      EXPECT_EQ(c.closing[g], last.line);
      EXPECT_EQ(10, last.timer);
      EXPECT_EQ(TenthFrameOfLine(c.closing[g], 2, c.entryClosing[g] + 1), last.frame);
      EXPECT_EQ(0.0f, boss.life);
      EXPECT_FALSE(ActorModelShown(boss));
      EXPECT_EQ(c.boxAfterEnd, s.bossDialogue.boxState);
      EXPECT_EQ(c.bossLockTargetAfterEnd, boss.lockTarget);
      for (const SceneFrame& f : frames) {
        EXPECT_TRUE(f.effects.empty()) << "frame " << f.frame;
        EXPECT_EQ(0u, f.draws) << "frame " << f.frame;
      }

      // The next frame the controller finds the sequence's end mark.
      r.Step();
      EXPECT_EQ(-1, boss.role);
      EXPECT_EQ(-10, s.sectionFrame);
    }
  }
}

TEST_F(SceneTest, Stage3MidbossHandsOverToTheSecondRoadAtMinus50) {
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    SceneRun r(2, kPlayerOfGroup[g], 1);
    GameState& s = r.state();
    LoadAfterDefeatSlot(r, kSectionMidboss, 4, 0);
    Actor& midboss = r.fighter();
    const Vector3 heading{40.0f, 20.0f, -130.0f};
    midboss.moveTarget = heading;

    const SceneFrame start = r.Step();
    EXPECT_TRUE(start.effects.empty());
    EXPECT_EQ(0, s.midbossDialogue.line);
    EXPECT_EQ(1, s.attackCheckHold);
    EXPECT_EQ(kBoxOpening, s.midbossDialogue.boxState);
    EXPECT_TRUE(ActorModelShown(midboss));

    const std::vector<SceneFrame> frames = r.StepUntil([&] { return s.attackCheckHold == 0; });
    const SceneFrame& last = frames.back();
    EXPECT_EQ(2, last.line);
    EXPECT_EQ(TenthFrameOfLine(2, 2), last.frame);
    EXPECT_EQ(kSectionSecondRoad, s.section);
    EXPECT_EQ(-50, s.sectionFrame);
    EXPECT_EQ(0.0f, midboss.life);
    EXPECT_EQ(0, s.midbossDialogue.timer);
    EXPECT_TRUE(ActorModelShown(midboss));
    EXPECT_EQ(4, midboss.role);

    // The road's first call sees -49: its -59 step (the midboss sent away
    // after a fight the controller ended) never comes.
    r.Step();
    EXPECT_EQ(-49, s.sectionFrame);
    EXPECT_EQ(kSectionSecondRoad, s.section);
    EXPECT_TRUE(midboss.moveTarget == heading);
  }
}

TEST_F(SceneTest, PhantasmAfterDefeatFadesTheNightDomeOverItsFirstLine) {
  SceneRun r(7, 0, 4);
  GameState& s = r.state();
  const int dome = kStageModelCount + kNightDome;
  ShowModel(s.arenaModel, 0);
  ShowDecorModel(s, dome, 1);
  SetDecorOpacity(s, dome, 1.0f);
  for (std::int16_t& c : s.normalBackground) c = 0;
  gTargetHiddenActors = 1;
  LoadAfterDefeatSlot(r, kSectionBoss, 15, 16);
  const Vector3 target = r.fighter().moveTarget;

  r.Step();
  EXPECT_EQ(17, s.bossDialogue.line);
  EXPECT_EQ(1, IsModelShown(s.arenaModel));
  EXPECT_EQ(0, gTargetHiddenActors);
  EXPECT_EQ(254, s.normalBackground[0]);
  EXPECT_EQ(182, s.normalBackground[1]);
  EXPECT_EQ(123, s.normalBackground[2]);
  EXPECT_EQ(1.0f, DecorOpacity(s, dome));
  EXPECT_TRUE(r.fighter().moveTarget == target);

  for (int t = 2; t <= 9; ++t) {
    const SceneFrame f = r.Step();
    EXPECT_EQ(17, f.line);
    EXPECT_EQ(t, f.timer);
    EXPECT_EQ(static_cast<float>(10 - t) / 10.0f, DecorOpacity(s, dome)) << t;
    EXPECT_TRUE(DecorModelShown(s, dome)) << t;
  }
  const SceneFrame ninth = r.Step();
  EXPECT_EQ(10, ninth.timer);
  EXPECT_FALSE(DecorModelShown(s, dome));
}

// Who comes back in the Phantasm stage's last talk, and on which line: the
// second character (Actor 199), the boss, and for group 1 a third character
// (Actor 198).
TEST_F(SceneTest, PhantasmAfterDefeatBringsTheCharactersBack) {
  struct Case {
    int group;
    int entryClosing;
    int companionLine;
    int bossLine;
    int thirdLine;  // -1: none
  };
  const Case cases[] = {{0, 16, 19, 46, -1}, {1, 22, 26, 39, 31}, {2, 37, 39, 59, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    SceneRun r(7, kPlayerOfGroup[c.group], 4);
    LoadAfterDefeatSlot(r, kSectionBoss, 15, c.entryClosing);
    Actor* actors = r.run.actors();
    actors[199].velocity = Vector3{3.0f, 3.0f, 3.0f};
    const std::vector<SceneFrame> frames = r.StepUntil([&] { return r.state().attackCheckHold == 0; });
    std::vector<std::pair<int, int>> seen;  // (actor, line) of each arrival
    for (const SceneFrame& f : frames) {
      for (int a : f.appeared) {
        seen.emplace_back(a, f.line);
        EXPECT_EQ(2, f.timer);
      }
    }
    std::vector<std::pair<int, int>> want{{199, c.companionLine}, {1, c.bossLine}};
    if (c.thirdLine >= 0) want.insert(want.begin() + 1, {198, c.thirdLine});
    EXPECT_EQ(want, seen);
    EXPECT_TRUE(actors[199].moveTarget == (Vector3{-100.0f, 0.0f, -100.0f}));
    EXPECT_TRUE(r.fighter().moveTarget == (Vector3{0.0f, 0.0f, -100.0f}));
    EXPECT_EQ(0, r.fighter().behaviourNumber);
    if (c.thirdLine >= 0) {
      EXPECT_TRUE(actors[198].moveTarget == (Vector3{100.0f, 0.0f, -100.0f}));
    }
  }
}

}  // namespace
