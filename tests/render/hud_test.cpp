// The play screen's 2D layer on the null backend: banner and portrait
// layouts, the panel's arithmetic, and what a rendered frame draws (texts
// from the kit's call log).
#include "render/hud.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/shared_constants.h"
#include "core/temp_working_dir.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/banners.h"
#include "render/dialogue_display.h"
#include "render/frame_renderer.h"
#include "scripts/stage_script.h"

namespace {

// Exact integer comparison of all four edges.
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// One expected layout at a given timer. When shown is false, every other field is skipped; when
// alpha is −1, the portrait is not drawn and its rectangle is not checked.
struct BannerCase {
  int timer;
  bool shown;
  int alpha;
  ScreenRect portrait;
  ScreenRect bar;
  int nameX, nameY, font;
};

// Calls the layout with a fixed portrait width of 300 and name width of 100, so every expected
// value below depends only on the timer.
void CheckBanners(BannerLayout (*layout)(int, int, int), const std::vector<BannerCase>& cases) {
  for (const BannerCase& c : cases) {
    const BannerLayout b = layout(c.timer, 300, 100);  // portrait width 300, name width 100
    EXPECT_EQ(c.shown, b.shown) << "T " << c.timer;
    if (!c.shown) continue;
    EXPECT_EQ(c.alpha, b.portraitAlpha) << "T " << c.timer;
    if (c.alpha >= 0) {
      EXPECT_TRUE(SameRect(c.portrait, b.portrait)) << "T " << c.timer << ": " << b.portrait.x1 << " " << b.portrait.y1
                                                    << " " << b.portrait.x2 << " " << b.portrait.y2;
    }
    EXPECT_TRUE(SameRect(c.bar, b.bar)) << "T " << c.timer << ": " << b.bar.x1 << " " << b.bar.y1 << " " << b.bar.x2
                                        << " " << b.bar.y2;
    EXPECT_EQ(c.nameX, b.nameX) << "T " << c.timer;
    EXPECT_EQ(c.nameY, b.nameY) << "T " << c.timer;
    EXPECT_EQ(c.font, b.fontIndex) << "T " << c.timer;
  }
}

// The portrait slides left by 30 px per frame, from x 800 at 40 to 500 at 30, and the name moves
// as nameX = 670 − 5 × (T − 30) and nameY = 400 − 2 × (T − 30). From timer 10 the bar rises 40 px
// per frame, which puts it at y 80 at timer 2. Timers 41, 0 and −1 show nothing.
TEST(Banners, SpellBannerSlidesInStandsAndRisesToTheCorner) {
  CheckBanners(SpellBannerLayout, {
                                      {41, false, 0, {}, {}, 0, 0, 0},
                                      {40, true, 170, {800, 100, 1200, 500}, {660, 400, 780, 420}, 620, 380, 0},
                                      {31, true, 170, {530, 100, 930, 500}, {660, 400, 780, 420}, 665, 398, 9},
                                      {30, true, 170, {500, 100, 900, 500}, {660, 400, 780, 420}, 670, 400, 9},
                                      {11, true, 170, {500, 100, 900, 500}, {660, 400, 780, 420}, 670, 400, 9},
                                      {10, true, 85, {500, 100, 800, 500}, {660, 400, 780, 420}, 670, 400, 9},
                                      {2, true, 17, {440, 20, 860, 580}, {660, 80, 780, 100}, 670, 80, 9},
                                      {1, true, -1, {}, {660, 40, 780, 60}, 670, 40, 9},
                                      {0, false, 0, {}, {}, 0, 0, 0},
                                      {-1, false, 0, {}, {}, 0, 0, 0},
                                  });
}

// Mirrors the spell banner from the left: the portrait moves 30 px per frame (−300 at 40, 0 at
// 30), and at the end the bar sinks, from y 528 at timer 2 to 560 at timer 1.
TEST(Banners, BombBannerSlidesInFromTheLeftAndSinks) {
  CheckBanners(BombBannerLayout, {
                                     {40, true, 170, {-300, 100, 100, 500}, {20, 400, 140, 420}, -30, 380, 0},
                                     {35, true, 170, {-150, 100, 250, 500}, {20, 400, 140, 420}, -5, 390, 5},
                                     {31, true, 170, {-30, 100, 370, 500}, {20, 400, 140, 420}, 15, 398, 9},
                                     {30, true, 170, {0, 100, 400, 500}, {20, 400, 140, 420}, 30, 400, 9},
                                     {2, true, 17, {-60, 20, 360, 580}, {20, 528, 140, 548}, 30, 528, 9},
                                     {1, true, -1, {}, {20, 560, 140, 580}, 30, 560, 9},
                                     {0, false, 0, {}, {}, 0, 0, 0},
                                 });
}

TEST(Hud, ResultTextsSlideInAndTimeColoursAndLevelNames) {
  // SlideInX adds 20 px for each frame above 30: 31 gives 350 + 20, 50 gives 320 + 400, and 30 or
  // below gives the resting x.
  EXPECT_EQ(370, SlideInX(31, 350));
  EXPECT_EQ(350, SlideInX(30, 350));
  EXPECT_EQ(350, SlideInX(1, 350));
  EXPECT_EQ(320 + 400, SlideInX(50, 320));
  // Times below 10 are red, 10 to 19 violet, and 20 and above blue.
  EXPECT_EQ(kShared.Red, AttackTimeColour(9));
  EXPECT_EQ(kShared.Violet, AttackTimeColour(10));
  EXPECT_EQ(kShared.Violet, AttackTimeColour(19));
  EXPECT_EQ(kShared.Blue, AttackTimeColour(20));
  auto state = std::make_unique<GameState>();
  ResetGameState(*state);
  const char* names[4] = {"Easy", "Normal", "Hard", "Lunatic"};
  for (int d = 0; d < 4; ++d) {
    state->difficulty = d;
    EXPECT_STREQ(names[d], LevelName(*state));
  }
  // Stages 6, 7 and 8 name the level themselves, whatever the difficulty.
  state->stageIndex = 6;
  EXPECT_STREQ("Extra", LevelName(*state));
  state->stageIndex = 7;
  EXPECT_STREQ("Phantasm", LevelName(*state));
  state->stageIndex = 8;
  EXPECT_STREQ("Tutorial", LevelName(*state));
}

// All four expected values fit right = 120 + 600 × (life left in the bar) / (total life of the
// bar). For example, 500 of 1000 gives 420. An entry of −n opens a bar covering attack n and the
// next two attacks, so attacks 3 to 5 total 3000; at position 2 there is 600 left, giving 240. A
// bar with zero life returns false.
TEST(Hud, LifeBarSpansTheAttacksOfOneBar) {
  auto state = std::make_unique<GameState>();
  ResetGameState(*state);
  state->section = kSectionBoss;
  int right = 0;
  // One attack of life 1000 (then a new bar), at life 500.
  state->bossSequence[0] = 1;
  state->bossSequence[1] = -2;
  state->bossAttackLife[1] = 1000;
  state->bossAttackLife[2] = 5000;
  state->barStartPos = 0;
  state->sequencePos = 0;
  ASSERT_TRUE(LifeBarRight(*state, 500.0f, &right));
  EXPECT_EQ(420, right);
  // A bar of three attacks, lives 1000, 800, 1200, opened by a negative entry.
  const int sequence[] = {-3, 4, 5, 6, 0};
  for (int i = 0; i < 5; ++i) state->bossSequence[i] = sequence[i];
  state->bossAttackLife[3] = 1000;
  state->bossAttackLife[4] = 800;
  state->bossAttackLife[5] = 1200;
  state->bossAttackLife[6] = 9999;  // beyond three entries: not in the bar
  state->sequencePos = 0;
  ASSERT_TRUE(LifeBarRight(*state, 1000.0f, &right));
  EXPECT_EQ(720, right);
  state->sequencePos = 2;
  ASSERT_TRUE(LifeBarRight(*state, 600.0f, &right));
  EXPECT_EQ(240, right);
  // The midboss table in the midboss section; a bar without life draws none.
  state->section = kSectionMidboss;
  state->midbossSequence[0] = 1;
  state->midbossSequence[1] = 0;
  state->midbossAttackLife[1] = 400;
  state->sequencePos = 0;
  ASSERT_TRUE(LifeBarRight(*state, 100.0f, &right));
  EXPECT_EQ(270, right);
  state->midbossAttackLife[1] = 0;
  EXPECT_FALSE(LifeBarRight(*state, 100.0f, &right));
}

TEST(Banners, MusicCaptionSlidesInAndPicksItsText) {
  char twenty[] = "12345678901234567890";
  // The caption slides 12 px per frame from x 800 and stops at 800 − 12 × length, which is 560 for
  // twenty characters.
  EXPECT_EQ(800, BgmCaptionX(twenty, 0));
  EXPECT_EQ(788, BgmCaptionX(twenty, 1));
  EXPECT_EQ(560, BgmCaptionX(twenty, 20));
  EXPECT_EQ(560, BgmCaptionX(twenty, 149));
  auto state = std::make_unique<GameState>();
  ResetGameState(*state);
  struct Case {
    int stage, section;
    const char* field;
  };
  // EXPECT_EQ on const char* compares pointers, so BgmCaptionText must return the field itself.
  // Stage 7 uses the second boss caption in its boss section, and in stage 2 the second road
  // already plays the boss caption.
  const Case cases[] = {
      {7, kSectionBoss, state->bossSongCaption2},      {7, kSectionMidboss, state->bossSongCaption},
      {7, kSectionFirstRoad, state->stageSongCaption}, {2, kSectionMidboss, state->stageSongCaption},
      {2, kSectionBoss, state->bossSongCaption},       {2, kSectionSecondRoad, state->bossSongCaption}};
  for (const Case& c : cases) {
    state->stageIndex = c.stage;
    state->section = c.section;
    EXPECT_EQ(c.field, BgmCaptionText(*state)) << c.stage << " " << c.section;
  }
}

TEST(Banners, TitleCardShrinksAndTurns) {
  // The width shrinks 5 px per frame (600, 500 and 405 at frames 0, 20 and 39). By frame 20 the y
  // order of the corners has flipped.
  const TitleCardQuad q0 = TitleCardCorners(0);
  EXPECT_NEAR(600.0f, q0.x[1] - q0.x[0], 1e-3f);
  EXPECT_NEAR(60.0f, q0.y[2] - q0.y[0], 0.1f);  // top edge above the bottom: upright
  EXPECT_LT(q0.y[0], q0.y[3]);
  const TitleCardQuad q20 = TitleCardCorners(20);
  EXPECT_NEAR(500.0f, q20.x[1] - q20.x[0], 1e-3f);
  EXPECT_NEAR(50.0f, q20.y[0] - q20.y[3], 0.1f);  // upside down
  const TitleCardQuad q39 = TitleCardCorners(39);
  EXPECT_NEAR(405.0f, q39.x[1] - q39.x[0], 1e-3f);
}

TEST(Dialogue, PortraitsSlideAndDim) {
  struct Case {
    int mode, timer;
    PortraitPlace right, left;
  };
  // Mode 1 shows both portraits in place. Mode 2 slides them in over 10 frames at 40 px per frame
  // (940 to 540 and −380 to 20), and mode 3 slides them back out. Mode 4 dims them and moves each
  // 10 px outward and down. Modes 0 and 7 hide them.
  const Case cases[] = {
      {1, 5, {true, false, 540, 220}, {true, false, 20, 220}},
      {2, 0, {true, false, 940, 220}, {true, false, -380, 220}},
      {2, 10, {true, false, 540, 220}, {true, false, 20, 220}},
      {3, 0, {true, false, 540, 220}, {true, false, 20, 220}},
      {3, 10, {true, false, 940, 220}, {true, false, -380, 220}},
      {4, 3, {true, true, 550, 230}, {true, true, 10, 230}},
      {0, 3, {false, false, 0, 0}, {false, false, 0, 0}},
      {7, 3, {false, false, 0, 0}, {false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    const PortraitPlace r = RightPortraitPlace(c.mode, c.timer);
    const PortraitPlace l = LeftPortraitPlace(c.mode, c.timer);
    EXPECT_EQ(c.right.shown, r.shown) << c.mode;
    EXPECT_EQ(c.right.dimmed, r.dimmed) << c.mode;
    EXPECT_EQ(c.right.x, r.x) << c.mode << " " << c.timer;
    EXPECT_EQ(c.right.y, r.y) << c.mode;
    EXPECT_EQ(c.left.shown, l.shown) << c.mode;
    EXPECT_EQ(c.left.dimmed, l.dimmed) << c.mode;
    EXPECT_EQ(c.left.x, l.x) << c.mode << " " << c.timer;
    EXPECT_EQ(c.left.y, l.y) << c.mode;
  }
}

TEST(Dialogue, WindowAndLinesFade) {
  // The values fit timer × 256 / 10 truncated: 8 gives 204 and 10 gives 256. Closing mirrors this
  // (1 gives 230), and −1 means no window. The line alpha follows the same curve: 25, 51, 256.
  EXPECT_EQ(0, DialogueWindowAlpha(kBoxOpening, 0));
  EXPECT_EQ(204, DialogueWindowAlpha(kBoxOpening, 8));
  EXPECT_EQ(256, DialogueWindowAlpha(kBoxOpening, 10));  // the kit clamps it to 255
  EXPECT_EQ(230, DialogueWindowAlpha(kBoxClosing, 1));
  EXPECT_EQ(0, DialogueWindowAlpha(kBoxClosing, 10));
  EXPECT_EQ(-1, DialogueWindowAlpha(kBoxOpen, 4));
  EXPECT_EQ(-1, DialogueWindowAlpha(0, 4));
  EXPECT_EQ(25, DialogueLineAlpha(1));
  EXPECT_EQ(51, DialogueLineAlpha(2));
  EXPECT_EQ(256, DialogueLineAlpha(10));
}

TEST(TutorialPages, ThirtyNineLessonsAndABlankLastPage) {
  // Pages 0 to 38 each have a first line, page 39 is blank on every line, and out-of-range pages
  // return empty strings.
  for (int p = 0; p < 39; ++p) EXPECT_STRNE("", TutorialPageLine(p, 0)) << p;
  for (int k = 0; k < kTutorialPageLines; ++k) EXPECT_STREQ("", TutorialPageLine(39, k));
  EXPECT_STREQ("", TutorialPageLine(40, 0));
  EXPECT_STREQ("", TutorialPageLine(-1, 0));
}

class HudFrameTest : public TempWorkingDirTest {
 protected:
  // Every banner, panel and dialogue font is set to the one font made here. records[3].z = −5
  // keeps the tutorial page hidden, and a caption counter of 150 means the music caption has
  // finished, as the stage-start test shows.
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    ResetGameState(*state);
    font = MakeFont(nullptr, 16, -1, -1);
    ASSERT_GT(font, 0);
    for (KitHandle& f : state->bannerFonts) f = font;
    state->popFont20 = state->font14 = font;
    state->bossDialogue.font = state->midbossDialogue.font = font;
    state->playMode = kPlayGame;
    state->section = kSectionSecondRoad;
    state->sectionFrame = 500;
    work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
    work.records[3].z = -5.0f;
    for (Actor& a : actors) {
      a.lockTarget = -1;
      // Every bullet group pointer of every actor points at the single zeroed spare bullet.
      for (Bullet*& group : a.groupBullets) group = &spare;
    }
    camera.lockCandidate = -1;
    gBgmCaptionCounter = 150;
    EnableKitCallLog(true);
  }
  // ResetFonts runs before StopKit, and the log is cleared, so fonts and log lines do not carry
  // over to the next test.
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    ResetFonts();
    StopKit();
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  void Render() {
    ClearKitCallLog();
    FrameRenderer(work, sprites, *state, *drawList, config, live, camera, actors);
  }
  // Texts drawn at (x, y) in the last frame, as "colour opaque text" or
  // "colour a<alpha> text".
  std::vector<std::string> TextsAt(int x, int y) const {
    std::vector<std::string> out;
    for (const char* op : {"DrawTextWithFont", "DrawTextDefault"}) {
      const std::string p = std::string(op) + " " + std::to_string(x) + " " + std::to_string(y) + " ";
      for (const std::string& line : KitCallLog()) {
        if (line.rfind(p, 0) != 0) continue;
        char colour[16];
        int mode = 0;
        int param = 0;
        int usedFont = 0;
        int consumed = 0;
        const std::string rest = line.substr(p.size());
        if (std::sscanf(rest.c_str(), "%15s %d %d %d %n", colour, &mode, &param, &usedFont, &consumed) < 4) continue;
        char head[48];
        if (mode == 0) {
          std::snprintf(head, sizeof head, "%s opaque ", colour);
        } else {
          std::snprintf(head, sizeof head, "%s a%d ", colour, param);
        }
        out.push_back(head + rest.substr(static_cast<size_t>(consumed)));
      }
    }
    return out;
  }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<DrawList> drawList = std::make_unique<DrawList>();
  StageWork work;
  EffectSprite sprites[kEffectSpriteCount]{};
  Actor actors[kActorCount]{};
  Bullet spare{};
  CameraRecord camera{};
  ConfigRecord config{};
  ConfigRecord live{};
  KitHandle font = kNoHandle;
};

TEST_F(HudFrameTest, PanelShowsInLivePlayAndInReplaysOnlyWithSubtitles) {
  state->difficulty = 1;
  state->score = 1234;
  state->bombs = 2;
  state->pointItems = 7;
  actors[0].life = 3.0f;
  state->spellResultTimer = 31;
  state->spellResultCancel = 500;
  state->spellResultBonus = 80000;
  Render();
  // The score is padded to nine digits. The result texts sit at SlideInX(31, x): 370, 340 and 390.
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Score:000001234"}, TextsAt(600, 100));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Player:3"}, TextsAt(650, 200));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Bomb:2"}, TextsAt(650, 220));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque 点:7"}, TextsAt(650, 320));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Normal"}, TextsAt(650, 70));
  EXPECT_EQ(std::vector<std::string>{"ffff00 opaque BONUS 500"}, TextsAt(370, 50));
  EXPECT_EQ(std::vector<std::string>{"ff0000 opaque Spell card Bonus!"}, TextsAt(340, 80));
  EXPECT_EQ(std::vector<std::string>{"ff0000 opaque +80000"}, TextsAt(390, 100));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque 視野角:60.0"}, TextsAt(0, 520));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque 視差:0.00"}, TextsAt(0, 540));
  EXPECT_TRUE(TextsAt(0, 560).empty());  // no camera caption in live play

  // In a replay, the panel, the view readouts and the key help appear only while replaySubtitles
  // is set.
  state->playMode = 3;  // a replay
  live.replaySubtitles = 0;
  live.replayHelp = 1;
  Render();
  EXPECT_TRUE(TextsAt(600, 100).empty());
  EXPECT_TRUE(TextsAt(650, 70).empty());
  EXPECT_TRUE(TextsAt(0, 520).empty());
  EXPECT_TRUE(TextsAt(10, 300).empty());  // no key help either

  live.replaySubtitles = 1;
  camera.cameraTarget = 1000;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Score:000001234"}, TextsAt(600, 100));
  // Setting cameraTarget to 1000 gives the camera caption. The key help lines are 24 px apart
  // starting at y 300, and the checked line is the one at 300 + 24 × 8.
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque 注目カメラ"}, TextsAt(0, 560));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque 上下左右移動:回転"}, TextsAt(10, 300));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Skip＋移動:自由カメラ時の移動"}, TextsAt(10, 300 + 24 * 8));
}

TEST_F(HudFrameTest, BossPanelShowsBarsLeftAndTheTimeInItsColour) {
  state->section = kSectionBoss;
  state->lifeBarsLeft = 2;
  state->attackTimeLeft = 15;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Enemy 2"}, TextsAt(20, 20));
  // A time of 15 is drawn in the colour AttackTimeColour gives to the 10 to 19 band. A time of −1
  // draws nothing, and while attackCheckHold is set the enemy count is hidden.
  EXPECT_EQ(std::vector<std::string>{"4800ff opaque 15"}, TextsAt(720, 20));
  state->attackTimeLeft = -1;
  Render();
  EXPECT_TRUE(TextsAt(720, 20).empty());
  state->attackCheckHold = 1;  // a conversation: no life display
  Render();
  EXPECT_TRUE(TextsAt(20, 20).empty());
}

TEST_F(HudFrameTest, DialogueDrawsThisFramesEntryWithTheTimerBeforeItCounts) {
  state->stageIndex = 7;
  state->section = kSectionBoss;
  state->attackCheckHold = 1;
  state->dialogueAutoAdvance = 0;
  DialogueTable& talk = state->bossDialogue;
  SetRecordText(talk.lines[0][0], "First line");
  SetRecordText(talk.lines[0][1], "Second line");
  SetRecordText(talk.lines[1][0], "Next entry");
  SetRecordText(talk.title, "Title");
  SetRecordText(talk.name, "Name");
  talk.nameFlag = 2;
  talk.boxState = kBoxOpening;
  state->sectionFrame = 0;
  // The entry timer restarts at frame 0 and is drawn as 1, giving DialogueLineAlpha(1) = 25; frame
  // 1 gives 51.
  Render();  // the timer restarts: drawn with 1
  EXPECT_EQ(std::vector<std::string>{"ffffff a25 First line"}, TextsAt(190, 440));
  EXPECT_EQ(std::vector<std::string>{"ffffff a25 Second line"}, TextsAt(190, 500));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Title"}, TextsAt(340, 360));  // Phantasm boss: title 120 left
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Name"}, TextsAt(460, 380));
  state->sectionFrame = 1;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff a51 First line"}, TextsAt(190, 440));
  // Skip accepted at frame 11, the advance at 12 draws the next entry fresh.
  state->padWord = config.skipKey;
  // Skip is accepted at frame 11 and the advance happens at frame 12, so the new entry starts over
  // at alpha 25.
  for (int f = 2; f <= 12; ++f) {
    state->sectionFrame = f;
    Render();
  }
  EXPECT_EQ(std::vector<std::string>{"ffffff a25 Next entry"}, TextsAt(190, 440));
  // With nameFlag 3 in stage 3 no name is drawn, and clearing attackCheckHold removes the lines.
  state->stageIndex = 3;
  talk.nameFlag = 3;
  Render();
  EXPECT_TRUE(TextsAt(460, 380).empty());
  state->attackCheckHold = 0;
  Render();
  EXPECT_TRUE(TextsAt(190, 440).empty());
}

TEST_F(HudFrameTest, TutorialPageShowsTheTurnedPage) {
  state->stageIndex = 8;
  // With dialogueAutoAdvance set and the goal met, page 7 turns to 8 within this frame, and page
  // 8's first line is drawn at (100, 480).
  state->dialogueAutoAdvance = 1;  // a goal was met: the page turns at once
  work.records[3].z = 1.0f;
  work.records[4].x = 7.0f;
  Render();
  EXPECT_EQ(8.0f, work.records[4].x);
  const std::string line = TutorialPageLine(8, 0);
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque " + line}, TextsAt(100, 480));
  EXPECT_EQ(1u, TextsAt(100, 580).size());
  work.records[3].z = -5.0f;  // hidden
  Render();
  EXPECT_TRUE(TextsAt(100, 480).empty());
}

TEST_F(HudFrameTest, TitleCardAndMusicCaptionShowAtTheStageStart) {
  state->section = kSectionFirstRoad;
  SetRecordText(state->stageTitle, "Stage 1");
  SetRecordText(state->stageSongCaption, "Road theme");
  gBgmCaptionCounter = 0;
  state->sectionFrame = 10;
  // At frame 10 the title is drawn with alpha 120 and is opaque by frame 119; from frame 120 it is
  // gone. The caption starts at x 800, adds 1 to the counter each frame, and moves to 788 on the
  // next frame.
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffff00 a120 Stage 1"}, TextsAt(320, 240));
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Road theme"}, TextsAt(800, 580));
  EXPECT_EQ(1, gBgmCaptionCounter);
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Road theme"}, TextsAt(788, 580));
  state->sectionFrame = 119;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffff00 opaque Stage 1"}, TextsAt(320, 240));
  state->sectionFrame = 120;
  Render();
  EXPECT_TRUE(TextsAt(320, 240).empty());
  // At counter 149 the ten-character caption rests at 800 − 12 × 10 = 680; the frame raises the
  // counter to 150, after which nothing is drawn.
  gBgmCaptionCounter = 149;
  Render();
  EXPECT_EQ(1u, TextsAt(800 - 12 * 10, 580).size());
  EXPECT_EQ(150, gBgmCaptionCounter);
  Render();
  EXPECT_TRUE(TextsAt(800 - 12 * 10, 580).empty());
}

TEST_F(HudFrameTest, SpellBannerNameUsesTheMeasuredWidth) {
  state->section = kSectionBoss;
  actors[1].role = 3;
  SetRecordText(state->bossAttackNames[3], "Test Sign");
  state->spellBannerTimer = 40;
  // The frame measures the name and stores the width in spellNameWidth; the text is the attack
  // name at index 3, the same value as actors[1].role. At timer 40 the name sits (10 × w) / 20
  // further left than its resting x of 770 − w.
  Render();
  const int w = state->spellNameWidth;
  ASSERT_GT(w, 0);
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Test Sign"}, TextsAt(770 - (10 * w) / 20 - w, 380));
  state->spellBannerTimer = 20;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Test Sign"}, TextsAt(770 - w, 400));
  SetRecordText(state->bombName, "Bomb");
  state->bombBannerTimer = 40;
  Render();
  EXPECT_EQ(std::vector<std::string>{"ffffff opaque Bomb"}, TextsAt(20 - (10 * state->bombNameWidth) / 20, 380));
}

}  // namespace
