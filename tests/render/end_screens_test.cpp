// The end screens on the null backend: their fades, the ending's line and
// page stepping, how many frames each loop runs with and without the first
// button, the texts they draw, and the staff roll's credits.
#include "render/end_screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/shared_constants.h"
#include "core/temp_working_dir.h"
#include "image_fixtures.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_keys.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/ending_scene.h"
#include "render/staff_roll.h"

namespace {

class EndScreensTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    ResetGameState(*state);
    gGlobalScoreBlock.phantasmUnlocked = 0;
  }
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  static void HoldFirstButton(bool held) { NullBackendInput().keys[kKeyZ] = held; }
  // Log lines that start with `prefix`.
  static std::vector<std::string> LoggedWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : KitCallLog()) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
};

TEST(EndScreenFades, IntegerDivisionsTruncateTowardZero) {
  struct Case {
    int frame, message, rollWhite;
  };
  // Message: 255 t / 50 below 50, 255 (300 - t) / 50 above 250 but never
  // below 0 (a held button can step past 300), else opaque (-1). Roll: 255 - 255 F / 120 below 120, 255 (F - 8520) /
  // 120 + 255 from 8400, else none (-1).
  const Case cases[] = {
      {0, 0, 255},   {1, 5, 253},    {49, 249, 151},  {50, -1, 149},   {119, -1, 3}, {120, -1, -1},
      {250, -1, -1}, {251, 249, -1}, {299, 5, -1},    {300, 0, -1},    {311, 0, -1}, {8399, -1, -1},
      {8400, -1, 0}, {8401, -1, 3},  {8519, -1, 253}, {8520, -1, 255},
  };
  for (const Case& c : cases) {
    if (c.frame <= 311) {
      EXPECT_EQ(c.message, MessageScreenAlpha(c.frame)) << c.frame;
    }
    EXPECT_EQ(c.rollWhite, StaffRollWhiteAlpha(c.frame)) << c.frame;
  }
  // The background comes down a pixel every 18 roll frames and stops at 0.
  EXPECT_EQ(-360, StaffRollBackgroundY(0));
  EXPECT_EQ(-360, StaffRollBackgroundY(17));
  EXPECT_EQ(-359, StaffRollBackgroundY(18));
  EXPECT_EQ(0, StaffRollBackgroundY(6480));
  EXPECT_EQ(0, StaffRollBackgroundY(8519));
}

TEST(EndScreenFades, EndingOpensAndClosesThroughWhite) {
  EndingProgress e;
  e.fadeClock = 1;
  EXPECT_EQ(253, EndingWhiteAlpha(e));
  e.fadeClock = 60;
  EXPECT_EQ(128, EndingWhiteAlpha(e));
  e.fadeClock = 120;
  EXPECT_EQ(-1, EndingWhiteAlpha(e));  // reading: no white
  e.finished = true;
  e.endFrame = 240;
  EXPECT_EQ(0, EndingWhiteAlpha(e));  // the frame the last page was done
  e.fadeClock = 180;
  EXPECT_EQ(128, EndingWhiteAlpha(e));  // 255 - 255 * 60 / 120
  e.fadeClock = 239;
  EXPECT_EQ(253, EndingWhiteAlpha(e));
  EXPECT_FALSE(EndingDone(e));
  e.fadeClock = 240;
  EXPECT_TRUE(EndingDone(e));
}

TEST(EndingText, PagesHaveTheirLineCountsAndLastPages) {
  const int counts[3][14] = {
      {0, 2, 2, 2, 2}, {0, 4, 2, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 2}, {0, 4, 1, 2, 3, 4, 3, 4, 4, 3, 3, 4, 2, 2}};
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(v == 0 ? 4 : 13, EndingLastPage(v));
    for (int p = 0; p < kEndingPages; ++p) {
      int lines = 0;
      while (lines < kEndingPageLines && EndingLine(v, p, lines)[0] != '\0') ++lines;
      const int expected = p <= EndingLastPage(v) ? counts[v][p] : 0;
      EXPECT_EQ(expected, lines) << "variant " << v << " page " << p;
      for (int k = 0; k < kEndingPageLines; ++k) {
        EXPECT_LT(std::strlen(EndingLine(v, p, k)), static_cast<size_t>(kEndingLineSize));
      }
    }
  }
  EXPECT_STREQ("", EndingLine(3, 1, 0));
  EXPECT_STREQ("", EndingLine(1, 15, 0));
}

// Holding the button: a line every 17 frames, page 0 left for page 1 with
// its first line, a 4-line page turned by the next press, pictures switched
// at their pages.
TEST(EndingStepping, HeldButtonShowsALineEvery17Frames) {
  EndingProgress e;
  int frame = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      StepEnding(e, 2, true);
    }
  };
  run(17);
  EXPECT_EQ(0, e.page);
  EXPECT_EQ(255, e.lineAlpha);
  run(1);  // frame 18
  EXPECT_EQ(1, e.page);
  EXPECT_EQ(1, e.shownLines);
  EXPECT_EQ(15, e.lineAlpha);
  run(17);  // frame 35
  EXPECT_EQ(2, e.shownLines);
  run(17 * 2);
  EXPECT_EQ(4, e.shownLines);
  EXPECT_EQ(0, e.picture);
  run(17);  // page 1 has four lines: the next press turns the page
  EXPECT_EQ(2, e.page);
  EXPECT_EQ(1, e.shownLines);
  EXPECT_EQ(1, e.picture);  // variant 2's second picture from page 2
  run(17);                  // page 2 has one line: the next press turns the page
  EXPECT_EQ(3, e.page);
  EXPECT_EQ(103, e.fadeClock);
  run(34);
  EXPECT_EQ(120, e.fadeClock);  // stands at 120 while the text is read
}

TEST(EndingStepping, AfterTheLastPageTheButtonDoesNothingMore) {
  EndingProgress e;
  int frames = 0;
  while (!e.finished && frames < 10000) {
    ++frames;
    StepEnding(e, 0, true);
  }
  // Eight lines and the closing press, one each 17 frames from frame 18.
  EXPECT_EQ(1 + 17 * 9, frames);
  EXPECT_EQ(4, e.page);
  EXPECT_EQ(2, e.shownLines);
  EXPECT_EQ(240, e.endFrame);
  const EndingProgress before = e;
  StepEnding(e, 0, true);
  EXPECT_EQ(before.page, e.page);
  EXPECT_EQ(before.shownLines, e.shownLines);
  EXPECT_EQ(before.fadeClock + 1, e.fadeClock);
}

TEST_F(EndScreensTest, EndingRunsToTheWhiteAndDrawsItsLines) {
  struct Case {
    int variant, frames;
  };
  // (lines + 1) presses 17 frames apart from frame 18, then 120 frames.
  const Case cases[] = {{0, 1 + 17 * 9 + 120}, {1, 1 + 17 * 36 + 120}, {2, 1 + 17 * 40 + 120}};
  for (const Case& c : cases) {
    ResetNullBackend();
    HoldFirstButton(true);
    EnableKitCallLog(true);
    ClearKitCallLog();
    EXPECT_EQ(0, EndingScene(c.variant, *state));
    EXPECT_EQ(c.frames, NullPresentCount()) << "variant " << c.variant;
    EXPECT_EQ(0x10, state->livePadWord & 0x10);
    // The first shown line: page 1, line 0 at (100, 450), faded in at 15.
    const std::vector<std::string> texts = LoggedWith("DrawTextDefault 100 450 ");
    ASSERT_FALSE(texts.empty());
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", kShared.EndingLineColours[c.variant][1][0]);
    EXPECT_EQ("DrawTextDefault 100 450 " + std::string(colour) + " 1 15 -1 " + std::string(EndingLine(c.variant, 1, 0)),
              texts.front());
    // Only the long endings have pages of four lines.
    EXPECT_EQ(c.variant != 0, !LoggedWith("DrawTextDefault 100 525 ").empty());
  }
  // Music and pictures are loaded, the first one of each.
  EXPECT_FALSE(LoggedWith("LoadSoundFile Bgm/Tend.mp3").empty());
  EXPECT_FALSE(LoggedWith("LoadImageFile image/ending/end01.png").empty());
}

TEST_F(EndScreensTest, EndingStopsWhenTheWindowCloses) {
  SetNullInputScript([](NullInput&, int pump) {
    if (pump == 30) CloseNullWindow();
  });
  EXPECT_EQ(0, EndingScene(1, *state));
  EXPECT_EQ(29, NullPresentCount());
}

TEST_F(EndScreensTest, MessageScreenLastsThreeHundredFramesOr24WhenHeld) {
  EnableKitCallLog(true);
  MessageScreen("Top line", "Bottom line");
  EXPECT_EQ(300, NullPresentCount());
  const std::vector<std::string> top = LoggedWith("DrawTextDefault 200 280 ffffff");
  const std::vector<std::string> bottom = LoggedWith("DrawTextDefault 200 320 ffffff");
  ASSERT_EQ(300u, top.size());
  ASSERT_EQ(300u, bottom.size());
  EXPECT_EQ("DrawTextDefault 200 280 ffffff 1 0 -1 Top line", top[0]);
  EXPECT_EQ("DrawTextDefault 200 280 ffffff 1 5 -1 Top line", top[1]);
  EXPECT_EQ("DrawTextDefault 200 280 ffffff 0 255 -1 Top line", top[50]);
  EXPECT_EQ("DrawTextDefault 200 320 ffffff 1 5 -1 Bottom line", bottom[299]);

  ResetNullBackend();
  HoldFirstButton(true);
  MessageScreen("Top line", "Bottom line");
  EXPECT_EQ(24, NullPresentCount());

  ResetNullBackend();
  CloseNullWindow();
  MessageScreen("Top line", "Bottom line");
  EXPECT_EQ(0, NullPresentCount());
}

TEST(gStaffRollSlots, FadeSlideAndZoomByTimer) {
  StaffRollSlot slot{};
  slot.width = 200;
  slot.height = 100;
  slot.kind = 1;
  slot.active = 1;
  struct Case {
    int timer, kind;
    SlotDraw draw;
  };
  // Centre (400, 300): top-left (300, 250) at rest.
  const Case cases[] = {
      {0, 1, {0, 300 - 50, 250 + 100 - 25, 500 + 50, 350 + 100 + 25, true}},  // one and a half times its size
      {64, 1, {126, 300 - 26, 301 - 13, 500 + 26, 401 + 13, true}},
      {0, 0, {0, 300, 350, 500, 450, false}},
      {128, 0, {253, 300, 251, 500, 351, false}},
      {129, 1, {-1, 300, 250, 500, 350, false}},
      {214, 0, {-1, 300, 250, 500, 350, false}},
      {215, 0, {255, 300, 250, 500, 350, false}},
      {280, 0, {127, 300, 250 - 50, 500, 350 - 50, false}},
      {343, 0, {2, 300, 250 - 99, 500, 350 - 99, false}},
      {400, 2, {-1, 300, 250, 500, 350, false}},  // kind 2 stays
  };
  for (const Case& c : cases) {
    slot.timer = c.timer;
    slot.kind = c.kind;
    const SlotDraw d = StaffRollSlotDraw(slot);
    EXPECT_EQ(c.draw.alpha, d.alpha) << c.timer;
    EXPECT_EQ(c.draw.x1, d.x1) << c.timer;
    EXPECT_EQ(c.draw.y1, d.y1) << c.timer;
    EXPECT_EQ(c.draw.x2, d.x2) << c.timer;
    EXPECT_EQ(c.draw.y2, d.y2) << c.timer;
    EXPECT_EQ(c.draw.stretched, d.stretched) << c.timer;
  }
  // A slot frees itself at 344 unless it is kind 2.
  gStaffRollSpeed = 12;
  slot.kind = 0;
  slot.timer = 320;
  DrawStaffRollSlot(slot);
  EXPECT_EQ(1, slot.active);
  DrawStaffRollSlot(slot);
  EXPECT_EQ(0, slot.active);
  slot.active = 1;
  slot.kind = 2;
  DrawStaffRollSlot(slot);
  EXPECT_EQ(1, slot.active);
  gStaffRollSpeed = 1;
}

// Writes every credit image as a picture of its own width, so a slot's
// width names the credit it shows.
void WriteCreditImages() {
  for (int d = 0; d <= kCreditSecondImage; ++d) {
    for (bool phantasm : {false, true}) {
      const CreditEntry c = CreditOf(d, phantasm);
      std::filesystem::create_directories(std::filesystem::path(c.path).parent_path());
      const int width = 10 + d * 2 + (phantasm && d == 29 ? 1 : 0);
      ASSERT_TRUE(WriteBytes(c.path, EncodePng(SolidPicture(width, 4, 255, 255, 255, 255))));
    }
  }
}

// Every credit starts at its roll frame, at normal speed and at 12 times
// the speed alike, and credit 29 shows the Phantasm choice once unlocked.
TEST_F(EndScreensTest, StaffRollStartsEveryCreditAndEndsAt8520RollFrames) {
  WriteCreditImages();
  for (bool held : {false, true}) {
    for (bool phantasm : {false, true}) {
      ResetNullBackend();
      HoldFirstButton(held);
      gGlobalScoreBlock.phantasmUnlocked = phantasm ? 1 : 0;
      // The frame (frames presented before it) in which each credit, named by
      // its width, is first seen in a slot.
      std::map<int, int> firstSeen;
      SetNullInputScript([&](NullInput&, int) {
        for (const StaffRollSlot& s : gStaffRollSlots) {
          if (s.active != 0) firstSeen.emplace(s.width, NullPresentCount());
        }
      });
      EXPECT_EQ(0, StaffRoll(*state));
      EXPECT_EQ(held ? (8520 + 11) / 12 : 8520, NullPresentCount());
      std::map<int, int> expected;
      for (int d = 0; d <= kCreditSecondImage; ++d) {
        // Credit d starts at roll frame 172 + 258 d; the second image of
        // credit 29 comes with it. Held, the roll runs 12 frames per frame.
        const int start = 172 + 258 * (d == kCreditSecondImage ? 29 : d);
        expected[10 + d * 2 + (phantasm && d == 29 ? 1 : 0)] = held ? (start + 11) / 12 : start;
      }
      EXPECT_EQ(expected, firstSeen) << "held " << held << " phantasm " << phantasm;
      // The last credit stays to the end.
      EXPECT_EQ(1, gStaffRollSlots[0].active + gStaffRollSlots[1].active + gStaffRollSlots[2].active +
                       gStaffRollSlots[3].active + gStaffRollSlots[4].active);
      EXPECT_EQ(1, gStaffRollSpeed);
    }
  }
  SetNullInputScript(nullptr);
}

TEST_F(EndScreensTest, StaffRollRunsWithoutItsFilesAndStopsOnClose) {
  SetNullInputScript([](NullInput&, int pump) {
    if (pump == 500) CloseNullWindow();
  });
  EXPECT_EQ(0, StaffRoll(*state));
  EXPECT_EQ(499, NullPresentCount());
  SetNullInputScript(nullptr);
}

}  // namespace
