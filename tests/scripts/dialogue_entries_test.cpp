// The boss and midboss entry scenes of every stage, played through the real
// dialogue display with Skip held, for each player group: the frame of the
// appearance and its random draws, the music calls of every frame, the
// caption restart and the arming of the first attack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/lock_on.h"
#include "platform/kit_math.h"
#include "scripts/draw_replay.h"
#include "scripts/scene_fixture.h"
#include "scripts/stage_routines.h"

namespace {

using draw_replay::ExpectNear3;
using draw_replay::Of;
using draw_replay::Replay;
using draw_replay::Vec;

constexpr int kPlayerOfGroup[3] = {0, 2, 4};

// The level of a share (in tenths) of the music volume.
int Level(int tenths) { return tenths * kSceneVolume / 10; }

// The music calls a frame makes on a cross-fade line, from `from` to `to`.
std::vector<std::string> CrossFadeCalls(int t, KitHandle from, KitHandle to, bool startFirst) {
  std::vector<std::string> calls;
  if (startFirst && t == 2) calls.push_back(StartCall(to));
  calls.push_back(LevelCall(from, Level(10 - t)));
  calls.push_back(LevelCall(to, Level(t)));
  if (t == 10) calls.push_back(HaltCall(from));
  if (!startFirst && t == 2) calls.push_back(StartCall(to));
  return calls;
}

struct BossEntryCase {
  const char* name;
  int stage;
  int difficulty;
  int appearance[3];
  int music[3];
  int closing[3];
  int lifeBars;
  std::uint64_t appearanceDraws;
  bool captionAtArming;  // otherwise with the stop of the old music
  int boxAfterArming;
  KitHandle fromMusic;
  KitHandle toMusic;
  bool startFirst;
  int sprite0Size;
  int sprite4Size;  // 0: left alone
  bool kira;        // sound `kira` in the appearance frame
};

// clang-format off
const BossEntryCase kBossEntries[] = {
    {"stage 1", 0, 1, {5, 4, 4}, {13, 8, 8}, {15, 10, 11}, 1, 10, true, 3, kStageMusic, kBossMusic, false, 16, 0, false},
    {"stage 2", 1, 1, {3, 4, 3}, {3, 4, 9}, {9, 10, 11}, 1, 10, true, 3, kStageMusic, kBossMusic, false, 16, 0, false},
    {"stage 3", 2, 1, {0, 0, 0}, {12, 8, 11}, {14, 11, 13}, 2, 10, true, 0, kStageMusic, kBossMusic, false, 16, 0, true},
    {"stage 4", 3, 1, {2, 2, 2}, {5, 4, 19}, {17, 15, 22}, 2, 10, false, 0, kStageMusic, kBossMusic, true, 16, 0, false},
    {"stage 5", 4, 1, {0, 0, 0}, {18, 14, 26}, {20, 20, 28}, 2, 10, false, 0, kStageMusic, kBossMusic, false, 16, 80, false},
    {"stage 6", 5, 1, {2, 2, 2}, {25, 26, 25}, {26, 27, 26}, 4, 10, false, 0, kStageMusic, kBossMusic, false, 16, 80, false},
    {"Extra", 6, 4, {5, 5, 5}, {36, 22, 37}, {38, 27, 39}, 9, 2, false, 0, kStageMusic, kBossMusic, false, 80, 0, false},
    {"Phantasm", 7, 4, {2, 2, 3}, {14, 19, 34}, {16, 22, 37}, 7, 8, true, 3, kBossMusic, kBossMusic2, false, 16, 0, false},
};
// clang-format on

TEST_F(SceneTest, BossEntriesAppearCrossFadeAndArmAtTheirLinesForEveryGroup) {
  for (const BossEntryCase& c : kBossEntries) {
    for (int g = 0; g < 3; ++g) {
      SCOPED_TRACE(std::string(c.name) + " group " + std::to_string(g));
      SceneRun r(c.stage, kPlayerOfGroup[g], c.difficulty);
      r.StartEntryScene(kSectionBoss);
      const std::vector<SceneFrame> frames = r.StepUntil([&] { return r.state().attackCheckHold == 0; });
      GameState& s = r.state();
      ASSERT_EQ(0, s.attackCheckHold);

      // Armed on the ninth frame of the closing line, 12 frames a line.
      const SceneFrame& last = frames.back();
      EXPECT_EQ(c.closing[g], last.line);
      EXPECT_EQ(10, last.timer);
      EXPECT_EQ(TenthFrameOfLine(c.closing[g]), last.frame);
      EXPECT_EQ(c.lifeBars, s.lifeBarsLeft);
      EXPECT_EQ(1, r.fighter().role);
      EXPECT_EQ(-50, s.sectionFrame);
      EXPECT_EQ(s.bossAttackTime[1], s.attackTimeLeft);
      EXPECT_EQ(static_cast<float>(s.bossAttackLife[1]), r.fighter().life);
      EXPECT_EQ(0, s.sequencePos);
      EXPECT_EQ(0, s.bossDialogue.timer);
      EXPECT_EQ(c.boxAfterArming, s.bossDialogue.boxState);
      EXPECT_TRUE(ActorModelShown(r.fighter()));
      EXPECT_EQ(c.sprite0Size, r.run.stage.sprites[0].size);
      if (c.sprite4Size != 0) {
        EXPECT_EQ(c.sprite4Size, r.run.stage.sprites[4].size);
      }

      int appearances = 0;
      std::uint64_t draws = 0;
      for (const SceneFrame& f : frames) {
        draws += f.draws;
        if (f.fighterAppeared) {
          ++appearances;
          EXPECT_EQ(c.appearance[g], f.line);
          EXPECT_EQ(2, f.timer);
          EXPECT_EQ(c.appearanceDraws, f.draws);
        }
        const bool kiraWanted = c.kira && f.fighterAppeared;
        EXPECT_EQ(kiraWanted ? std::vector<int>{kSoundKira} : std::vector<int>{}, f.effects) << "frame " << f.frame;
        const std::vector<std::string> want = f.line == c.music[g]
                                                  ? CrossFadeCalls(f.timer, c.fromMusic, c.toMusic, c.startFirst)
                                                  : std::vector<std::string>{};
        EXPECT_EQ(want, f.music) << "frame " << f.frame << " line " << f.line << " T " << f.timer;
        const bool captionWanted = c.captionAtArming ? (&f == &last) : (f.line == c.music[g] && f.timer == 10);
        EXPECT_EQ(captionWanted, f.captionRestarted) << "frame " << f.frame;
      }
      EXPECT_EQ(1, appearances);
      EXPECT_EQ(c.appearanceDraws, draws);
    }
  }
}

// Stage 1 returns after the appearance, so its music line could never share
// that frame; stage 2's group 0 appears and starts the boss music on the
// first frame of line 3.
TEST_F(SceneTest, Stage2AppearsAndStartsTheBossMusicInOneFrame) {
  SceneRun r(1, 0, 1);
  r.StartEntryScene(kSectionBoss);
  const std::vector<SceneFrame> frames = r.StepUntil([&] { return ActorModelShown(r.fighter()); });
  const SceneFrame& f = frames.back();
  EXPECT_TRUE(f.fighterAppeared);
  EXPECT_EQ(3, f.line);
  EXPECT_EQ(FirstFrameOfLine(3), f.frame);
  EXPECT_EQ(StartCall(kBossMusic), f.music.back());
  EXPECT_EQ(LevelCall(kBossMusic, 2 * kSceneVolume / 10), f.music[1]);
}

TEST_F(SceneTest, PhantasmBossEntryBringsASecondCharacterForGroup2) {
  SceneRun r(7, 4, 4);
  r.StartEntryScene(kSectionBoss);
  Actor& second = r.run.actors()[199];
  r.StepUntil([&] { return r.state().bossDialogue.line == 9; });
  EXPECT_FALSE(ActorModelShown(second));
  EXPECT_EQ(2, r.state().bossDialogue.nameFlag);  // the boss's name card since line 3
  const SceneFrame arrival = r.Step();
  EXPECT_EQ(9, arrival.line);
  EXPECT_EQ(2, arrival.timer);
  EXPECT_TRUE(ActorModelShown(second));
  EXPECT_EQ(0, r.state().bossDialogue.nameFlag);
  EXPECT_EQ(1000.0f, second.life);
  EXPECT_EQ(0, second.behaviourNumber);
  EXPECT_TRUE(second.moveTarget == (Vector3{-100.0f, 0.0f, -100.0f}));
  r.StepUntil([&] { return r.state().bossDialogue.line == 34; });
  const SceneFrame leaving = r.Step();
  EXPECT_EQ(34, leaving.line);
  EXPECT_EQ(StartCall(kBossMusic2), leaving.music.back());
  EXPECT_TRUE(second.moveTarget == (Vector3{500.0f, 500.0f, -100.0f}));
}

struct MidbossEntryCase {
  const char* name;
  int stage;
  int difficulty;
  int appearance;
  int music[3];  // -1: no music line
  int closing[3];
  int lifeBars;
  std::uint64_t appearanceDraws;
  bool secondShown;
  int targetHiddenAfter;
  int sprite0Size;
  int sprite4Size;  // 0: left alone
  bool kira;        // sound `kira` in the appearance frame
};

const MidbossEntryCase kMidbossEntries[] = {
    {"stage 5", 4, 1, 0, {-1, -1, -1}, {2, 2, 2}, 0, 8, false, 0, 16, 80, true},
    {"stage 6", 5, 1, 0, {-1, -1, -1}, {2, 2, 2}, 0, 8, false, 1, 16, 80, true},
    {"Extra", 6, 4, 0, {-1, -1, -1}, {4, 4, 4}, 2, 0, true, 0, 80, 0, false},
    // BossMoveTarget(1), overwritten by the home point: its two draws count.
    {"Phantasm", 7, 4, 3, {8, 12, 18}, {14, 15, 23}, 2, 2, true, 1, 0, 0, false},
};

TEST_F(SceneTest, MidbossEntriesAppearAndArmWithTheMidbossesOwnSlot1) {
  for (const MidbossEntryCase& c : kMidbossEntries) {
    for (int g = 0; g < 3; ++g) {
      SCOPED_TRACE(std::string(c.name) + " group " + std::to_string(g));
      SceneRun r(c.stage, kPlayerOfGroup[g], c.difficulty);
      gTargetHiddenActors = 0;
      r.StartEntryScene(kSectionMidboss);
      const std::vector<SceneFrame> frames = r.StepUntil([&] { return r.state().attackCheckHold == 0; });
      GameState& s = r.state();
      ASSERT_EQ(0, s.attackCheckHold);
      const SceneFrame& last = frames.back();
      EXPECT_EQ(c.closing[g], last.line);
      EXPECT_EQ(TenthFrameOfLine(c.closing[g]), last.frame);
      EXPECT_EQ(c.lifeBars, s.lifeBarsLeft);
      EXPECT_EQ(1, r.fighter().role);
      EXPECT_EQ(-50, s.sectionFrame);
      EXPECT_EQ(s.midbossAttackTime[1], s.attackTimeLeft);
      EXPECT_EQ(static_cast<float>(s.midbossAttackLife[1]), r.fighter().life);
      EXPECT_EQ(0, s.sequencePos);
      EXPECT_EQ(0, s.midbossDialogue.timer);
      EXPECT_EQ(0, s.midbossDialogue.boxState);
      EXPECT_EQ(c.secondShown, ActorModelShown(r.run.actors()[199]));
      EXPECT_EQ(c.targetHiddenAfter, gTargetHiddenActors);
      if (c.sprite0Size != 0) {
        EXPECT_EQ(c.sprite0Size, r.run.stage.sprites[0].size);
      }
      if (c.sprite4Size != 0) {
        EXPECT_EQ(c.sprite4Size, r.run.stage.sprites[4].size);
      }
      EXPECT_TRUE(r.fighter().moveTarget == kBossHome);

      int appearances = 0;
      std::uint64_t draws = 0;
      for (const SceneFrame& f : frames) {
        draws += f.draws;
        if (f.fighterAppeared) {
          ++appearances;
          EXPECT_EQ(c.appearance, f.line);
          EXPECT_EQ(2, f.timer);
          EXPECT_EQ(c.appearanceDraws, f.draws);
        }
        const bool kiraWanted = c.kira && f.fighterAppeared;
        EXPECT_EQ(kiraWanted ? std::vector<int>{kSoundKira} : std::vector<int>{}, f.effects) << "frame " << f.frame;
        std::vector<std::string> want;
        if (f.line == c.music[g]) want = CrossFadeCalls(f.timer, kStageMusic, kBossMusic, true);
        if (f.line == c.closing[g]) want = {LevelCall(kBossMusic, Level(f.timer))};
        EXPECT_EQ(want, f.music) << "frame " << f.frame << " line " << f.line << " T " << f.timer;
        EXPECT_EQ(f.line == c.music[g] && f.timer == 10, f.captionRestarted) << "frame " << f.frame;
      }
      EXPECT_EQ(1, appearances);
      EXPECT_EQ(c.appearanceDraws, draws);
    }
  }
}

// The Phantasm midboss's first line turns the scene to night on its ninth
// frame: black background and fog, the arena hidden, the night dome shown
// fully opaque.
TEST_F(SceneTest, PhantasmMidbossEntryTurnsTheSceneToNight) {
  SceneRun r(7, 0, 4);
  GameState& s = r.state();
  for (std::int16_t& c : s.normalBackground) c = 50;
  ShowModel(s.arenaModel, 1);
  ShowDecorModel(s, kStageModelCount + kNightDome, 0);
  gTargetHiddenActors = 1;
  r.StartEntryScene(kSectionMidboss);
  for (int i = 0; i < 8; ++i) r.Step();
  EXPECT_EQ(0, gTargetHiddenActors);
  EXPECT_EQ(1, IsModelShown(s.arenaModel));
  const SceneFrame ninth = r.Step();
  EXPECT_EQ(0, ninth.line);
  EXPECT_EQ(10, ninth.timer);
  EXPECT_EQ(0, IsModelShown(s.arenaModel));
  EXPECT_TRUE(DecorModelShown(s, kStageModelCount + kNightDome));
  EXPECT_EQ(1.0f, DecorOpacity(s, kStageModelCount + kNightDome));
  for (std::int16_t c : s.normalBackground) EXPECT_EQ(0, c);
}

// A midboss whose road already showed its model does not appear again: no
// sparkles and no draws.
TEST_F(SceneTest, Stage5MidbossShownByTheRoadSkipsTheAppearance) {
  SceneRun r(4, 0, 1);
  ShowActorModel(r.fighter(), 1);
  r.StartEntryScene(kSectionMidboss);
  const std::vector<SceneFrame> frames = r.StepUntil([&] { return r.state().attackCheckHold == 0; });
  std::uint64_t draws = 0;
  for (const SceneFrame& f : frames) draws += f.draws;
  EXPECT_EQ(0u, draws);
  EXPECT_EQ(1, r.fighter().role);
}

// --- The appearance frame, value by value -----------------------------------

// What one entry scene's appearance sets, from the generator seeded just
// before the call: the fighter at (-150, 150, -175) with its slot-1 life,
// the name card, the sequence position -1 and the bar start 0, the fighter
// heading home; then, in this order, the player's move target (a boss move,
// two draws) and the four sparkles (a direction of length 5 each, two draws
// each) about the fighter.
struct AppearanceCase {
  const char* name;
  StageRoutine routine;
  int stage;
  int difficulty;
  int section;
  int line;               // the appearance line of player group 0
  bool nameCard;          // nameFlag := 2
  int moveDraws;          // 2: a boss move drawn before the sparkles
  bool playerTarget;      // that move is the player's move target
  bool sparkles;          // sprites 0 to 3 about the fighter
  int sprite0Size;        // 0: sprite 0 left alone
  bool sprite0AtFighter;  // sprite 0 on the fighter itself
  bool sprite4;           // sprite 4 size 80 on the fighter
};

const AppearanceCase kAppearances[] = {
    {"stage 1 boss", Stage1BossEntry, 0, 1, kSectionBoss, 5, true, 2, true, true, 16, false, false},
    {"stage 2 boss", Stage2BossEntry, 1, 1, kSectionBoss, 3, true, 2, true, true, 16, false, false},
    {"stage 3 boss", Stage3BossEntry, 2, 1, kSectionBoss, 0, true, 2, true, true, 16, false, false},
    {"stage 4 boss", Stage4BossEntry, 3, 1, kSectionBoss, 2, true, 2, true, true, 16, false, false},
    {"stage 5 boss", Stage5BossEntry, 4, 1, kSectionBoss, 0, true, 2, true, true, 16, false, true},
    {"stage 6 boss", Stage6BossEntry, 5, 1, kSectionBoss, 2, true, 2, true, true, 16, false, true},
    {"Extra boss", ExtraBossEntry, 6, 4, kSectionBoss, 5, true, 2, true, false, 80, true, false},
    {"Phantasm boss", PhantasmBossEntry, 7, 4, kSectionBoss, 2, true, 0, false, true, 16, false, false},
    {"stage 5 midboss", Stage5MidbossEntry, 4, 1, kSectionMidboss, 0, false, 0, false, true, 16, false, true},
    {"stage 6 midboss", Stage6MidbossEntry, 5, 1, kSectionMidboss, 0, false, 0, false, true, 16, false, true},
    {"Extra midboss", ExtraMidbossEntry, 6, 4, kSectionMidboss, 0, false, 0, false, false, 80, true, false},
    // A boss move drawn for the midboss and overwritten by the home point.
    {"Phantasm midboss", PhantasmMidbossEntry, 7, 4, kSectionMidboss, 3, true, 2, false, false, 0, false, false},
};

TEST_F(SceneTest, EachAppearanceSetsItsValuesAndDrawsThePlayersTargetBeforeTheSparkles) {
  const Vector3 arrival{-150.0f, 150.0f, -175.0f};
  const Vector3 untouched{7.0f, 8.0f, 9.0f};
  for (const AppearanceCase& c : kAppearances) {
    SCOPED_TRACE(c.name);
    SceneRun r(c.stage, 0, c.difficulty);
    GameState& s = r.state();
    s.section = c.section;
    DialogueTable& talk = r.Talk();
    talk.line = c.line;
    talk.timer = 2;
    talk.nameFlag = 0;
    s.sequencePos = 5;
    s.barStartPos = 7;
    Actor& player = r.run.actors()[0];
    player.moveTarget = untouched;
    EffectSprite* sprites = r.run.stage.sprites;
    for (int i = 0; i < 5; ++i) {
      sprites[i].size = 3;
      sprites[i].position = untouched;
    }
    const std::uint32_t seed = 4100;
    SeedRandom(seed);
    const std::uint64_t before = RandomDrawCount();
    c.routine(s, r.run.actors(), sprites, r.run.stage.sounds, r.run.work);
    const std::uint64_t made = RandomDrawCount() - before;

    Actor& fighter = r.fighter();
    ASSERT_TRUE(ActorModelShown(fighter));
    EXPECT_EQ(arrival, fighter.position);
    const int life = c.section == kSectionBoss ? s.bossAttackLife[1] : s.midbossAttackLife[1];
    EXPECT_EQ(static_cast<float>(life), fighter.life);
    EXPECT_EQ(c.nameCard ? 2 : 0, talk.nameFlag);
    EXPECT_EQ(-1, s.sequencePos);
    EXPECT_EQ(0, s.barStartPos);
    EXPECT_EQ(kBossHome, fighter.moveTarget);

    Replay replay(seed);
    if (c.moveDraws == 2) {
      const Vec target = replay.MoveTarget();
      if (c.playerTarget) ExpectNear3(target, player.moveTarget, 1e-3, "the player's move target");
    }
    if (!c.playerTarget) {
      EXPECT_EQ(untouched, player.moveTarget);
    }
    const int sizes[4] = {16, 12, 12, 12};
    for (int i = 0; i < 4; ++i) {
      const std::string which = "sparkle " + std::to_string(i);
      if (c.sparkles) {
        EXPECT_EQ(sizes[i], sprites[i].size) << which;
        ExpectNear3(Of(arrival) + replay.Direction(5.0), sprites[i].position, 1e-3, which);
      } else if (i > 0) {
        EXPECT_EQ(3, sprites[i].size) << which;
        EXPECT_EQ(untouched, sprites[i].position) << which;
      }
    }
    if (c.sprite0AtFighter) {
      EXPECT_EQ(c.sprite0Size, sprites[0].size);
      EXPECT_EQ(arrival, sprites[0].position);
    }
    if (c.sprite0Size == 0) {
      EXPECT_EQ(3, sprites[0].size);
    }
    EXPECT_EQ(c.sprite4 ? 80 : 3, sprites[4].size);
    EXPECT_EQ(c.sprite4 ? arrival : untouched, sprites[4].position);
    EXPECT_EQ(static_cast<std::uint64_t>(c.moveDraws + (c.sparkles ? 8 : 0)), made);
  }
}

}  // namespace
