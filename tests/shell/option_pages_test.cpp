// The option pages: value steps and their limits, the texts shown, the
// capture of bindings, and the files written after a change.
#include "shell/option_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kit_call_log.h"
#include "platform/kit_text_encoding.h"
#include "title_fixture.h"

namespace {

// Pad bits as the title logic reads them. The tests pass them straight to TitleScreenLogic, and
// the capture tests show that Confirm and Cancel can also end up stored as binding values.
constexpr int kDown = 0x01;
constexpr int kLeft = 0x02;
constexpr int kRight = 0x04;
constexpr int kUp = 0x08;
constexpr int kConfirm = 0x10;
constexpr int kCancel = 0x20;

// Starts the title session once the fixture is set up, so every test begins on a running title
// menu with a live ConfigRecord in session_.
class OptionTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    Start();
  }
  // The main Options page keeps its row in stageCursor, while every sub-page uses cursor, so
  // OnPage writes whichever one the chosen page reads.
  void OnPage(int screen, int row) {
    Menu().screen = screen;
    if (screen == kScreenOptions) {
      Menu().stageCursor = row;
    } else {
      Menu().cursor = row;
    }
  }
  // Zeroing inputDelay before each call makes every call act on its pad word. Without it, a step
  // that sets a delay would swallow the next call.
  void Logic(int pad) {
    Menu().inputDelay = 0;
    TitleScreenLogic(Context(), pad);
  }
  ConfigRecord& Config() { return session_.config; }
};

// Row 3 starts at 127 and each right press adds 5, so the first press gives 132, 24 presses give
// 247 and 25 give 252. The 26th press would reach 257 and is held at 255. Left mirrors this: 122
// after one press, 2 after 25, then 0 from there on.
TEST_F(OptionTest, SoundVolumeStepsByFiveAndStopsAtTheEnds) {
  OnPage(kScreenOptions, 3);
  std::vector<int> up;
  for (int i = 0; i < 27; ++i) {
    Logic(kRight);
    up.push_back(Config().seVolume);
    EXPECT_EQ(Menu().inputDelay, 0) << "volume steps set no delay";
  }
  EXPECT_EQ(up.front(), 132);
  EXPECT_EQ(up[23], 247);
  EXPECT_EQ(up[24], 252);
  EXPECT_EQ(up[25], 255);
  EXPECT_EQ(up[26], 255);
  Config().seVolume = 127;
  std::vector<int> down;
  for (int i = 0; i < 27; ++i) {
    Logic(kLeft);
    down.push_back(Config().seVolume);
  }
  EXPECT_EQ(down.front(), 122);
  EXPECT_EQ(down[24], 2);
  EXPECT_EQ(down[25], 0);
  EXPECT_EQ(down[26], 0);
}

// Pass holds the key rather than pressing it anew. Landing on 205 after ten passes shows the music
// row changes on each held pass, not once per press.
TEST_F(OptionTest, HoldingLeftOnTheMusicRowChangesItEveryPass) {
  EnterMenu();
  Presses(kDown, 5);  // Option (Extra Start skipped)
  ASSERT_EQ(Menu().topItem, 6);
  Press(kConfirm);
  ASSERT_EQ(Menu().screen, kScreenOptions);
  Presses(kDown, 2);
  ASSERT_EQ(Menu().stageCursor, 2);
  for (int i = 0; i < 10; ++i) Pass(kLeft);
  EXPECT_EQ(Config().bgmVolume, 205);
}

// Eight is the ceiling for lives: right leaves the value at 8, yet Config.dat is still written.
// Bombs have a floor of 0, and the page shows a bomb count as a plain number.
TEST_F(OptionTest, LivesAndBombsStayWithinTheirRangesAndAreSavedAgain) {
  Config().lives = 8;
  OnPage(kScreenOptions, 0);
  Logic(kRight);
  EXPECT_EQ(Config().lives, 8);
  EXPECT_TRUE(Exists("Config.dat")) << "saved again although unchanged";
  Logic(kLeft);
  EXPECT_EQ(Config().lives, 7);
  Config().bombs = 0;
  OnPage(kScreenOptions, 1);
  Logic(kLeft);
  EXPECT_EQ(Config().bombs, 0);
  Logic(kRight);
  EXPECT_EQ(Config().bombs, 1);
  EXPECT_EQ(OptionValueText(OptionPage::Options, 1, Config()), "1");
}

// A change writes both files. Config.dat holds exactly the live ConfigRecord, byte for byte, and
// Score.dat carries the extraUnlocked flag taken from the global score block.
TEST_F(OptionTest, AChangeWritesBothFilesWithTheLiveRecords) {
  gGlobalScoreBlock.extraUnlocked = 1;
  OnPage(kScreenOptions, 0);
  Logic(kLeft);
  const std::vector<unsigned char> config = ReadBytes("Config.dat");
  ASSERT_EQ(config.size(), kConfigRecordSize);
  ConfigRecord read;
  std::memcpy(&read, config.data(), kConfigRecordSize);
  EXPECT_EQ(read.lives, 7);
  EXPECT_EQ(std::memcmp(&read, &Config(), kConfigRecordSize), 0);
  const std::vector<unsigned char> score = ReadBytes("Score.dat");
  ASSERT_EQ(score.size(), kScoreBlockSize);
  EXPECT_EQ(score[offsetof(ScoreBlock, extraUnlocked)], 1);
}

// The red line the option pages draw while their last change is not on disk.
int NotSavedLines(const TitleContext& ctx) {
  ClearKitCallLog();
  EnableKitCallLog(true);
  DrawOptionPages(ctx);
  EnableKitCallLog(false);
  int lines = 0;
  for (const std::string& line : KitCallLog()) {
    if (line.rfind("DrawTextWithFont ", 0) == 0 && line.find(" ff0000 ") != std::string::npos &&
        line.find("設定を保存できませんでした") != std::string::npos) {
      ++lines;
    }
  }
  return lines;
}

TEST_F(OptionTest, AChangeThatCannotBeWrittenIsToldOnThePage) {
  // A directory that is not empty where "Config.dat" goes: the new file
  // cannot be renamed over it, whoever runs the test.
  std::filesystem::create_directories("Config.dat/keep");
  // Before any change the page shows no warning, even though the path is already blocked by a
  // directory.
  OnPage(kScreenOptions, 0);
  EXPECT_EQ(0, NotSavedLines(Context()));
  Logic(kLeft);
  EXPECT_EQ(Config().lives, 7) << "the change is in force all the same";
  EXPECT_EQ(1, NotSavedLines(Context()));
  OnPage(kScreenKeyConfig, 0);
  EXPECT_EQ(1, NotSavedLines(Context())) << "on the sub-pages too";
  // The failed save must not leave its temporary file behind.
  EXPECT_FALSE(Exists("Config.dat.tmp"));

  // Once a change is written again, the line goes.
  std::filesystem::remove_all("Config.dat");
  OnPage(kScreenOptions, 0);
  Logic(kLeft);
  EXPECT_EQ(0, NotSavedLines(Context()));
  EXPECT_EQ(ReadBytes("Config.dat").size(), kConfigRecordSize);
}

// Left from the default goes to 0, which shows as OFF, and one right gives 0.10. After 150 lefts
// the value must equal 0.0f exactly, so stepping back in tenths must not leave a tiny float
// remainder that would show as a number instead of OFF.
TEST_F(OptionTest, ParallaxStepsInTenthsAndAlwaysReachesOffAgain) {
  OnPage(kScreenVisualOptions, 4);
  Logic(kLeft);
  EXPECT_EQ(Config().parallax, 0.0f);
  EXPECT_EQ(OptionValueText(OptionPage::Visual, 4, Config()), "OFF");
  Logic(kRight);
  EXPECT_EQ(OptionValueText(OptionPage::Visual, 4, Config()), "視差：0.10");
  for (int i = 0; i < 150; ++i) Logic(kRight);
  EXPECT_EQ(Config().parallax, 10.1f) << "right adds while the value is not above 10.0";
  for (int i = 0; i < 150; ++i) Logic(kLeft);
  EXPECT_EQ(Config().parallax, 0.0f);
  EXPECT_EQ(OptionValueText(OptionPage::Visual, 4, Config()), "OFF");
}

// Sixty right presses stop at 100.0 and eighty left presses stop at 30.0. The value text keeps one
// decimal place and a degree sign.
TEST_F(OptionTest, FieldOfViewStaysWithinItsLimits) {
  OnPage(kScreenVisualOptions, 5);
  for (int i = 0; i < 60; ++i) Logic(kRight);
  EXPECT_EQ(Config().fieldOfView, 100.0f);
  EXPECT_EQ(OptionValueText(OptionPage::Visual, 5, Config()), "100.0°");
  for (int i = 0; i < 80; ++i) Logic(kLeft);
  EXPECT_EQ(Config().fieldOfView, 30.0f);
}

// shotMode has three values and wraps both ways: right goes 2→0→1→2→0, and left goes from 0 back
// to 2. Mode 2 shows as the constant-shot name.
TEST_F(OptionTest, AdvancedModesCycleBothWays) {
  OnPage(kScreenAdvancedOptions, 3);
  const int right[] = {0, 1, 2, 0};  // from the default 2
  for (int expected : right) {
    Logic(kRight);
    EXPECT_EQ(Config().shotMode, expected);
  }
  Logic(kLeft);
  EXPECT_EQ(Config().shotMode, 2);
  EXPECT_EQ(OptionValueText(OptionPage::Advanced, 3, Config()), "コンスタント");
  OnPage(kScreenAdvancedOptions, 5);
  Logic(kLeft);
  EXPECT_EQ(OptionValueText(OptionPage::Advanced, 5, Config()), "ON");
}

// Going right from 0 visits 1, then 3, then 0, skipping 2. Even a value of 2 set directly steps to
// 3 going right or to 1 going left, and left wraps from 0 to 3.
TEST_F(OptionTest, ControlSchemesSkipTheRightStick) {
  OnPage(kScreenKeyConfig, 3);
  const int right[] = {1, 3, 0};
  for (int expected : right) {
    Logic(kRight);
    EXPECT_EQ(Config().turnScheme, expected);
  }
  Config().turnScheme = 2;
  Logic(kRight);
  EXPECT_EQ(Config().turnScheme, 3);
  Config().turnScheme = 2;
  Logic(kLeft);
  EXPECT_EQ(Config().turnScheme, 1);
  Logic(kLeft);
  EXPECT_EQ(Config().turnScheme, 0);
  Logic(kLeft);
  EXPECT_EQ(Config().turnScheme, 3);
  EXPECT_EQ(OptionValueText(OptionPage::KeyConfig, 3, Config()), "マウス");
}

// The capture comes from the backend's mouse state, not from the pad argument, which is 0. The new
// binding is saved to Config.dat at once, and BindingName gives the CP932 form of the same text.
TEST_F(OptionTest, TheRightMouseButtonBecomesTheShotBinding) {
  OnPage(kScreenKeyConfig, 8);
  NullBackendInput().mouseButtons = 0x02;
  Logic(0);
  NullBackendInput().mouseButtons = 0;
  EXPECT_EQ(Config().shotKey, 0x02);
  EXPECT_EQ(Config().shotDevice, kDeviceMouse);
  EXPECT_EQ(OptionValueText(OptionPage::KeyConfig, 8, Config()), "マウス右");
  EXPECT_STREQ(BindingName(0x02, kDeviceMouse, false), Cp932FromUtf8("マウス右").c_str());
  ConfigRecord saved;
  const std::vector<unsigned char> bytes = ReadBytes("Config.dat");
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  std::memcpy(&saved, bytes.data(), kConfigRecordSize);
  EXPECT_EQ(saved.shotKey, 0x02);
}

// A wheel value of -1 is captured as the mouse bit 0x20000 on the Pause row.
TEST_F(OptionTest, TheWheelTurnedTowardsTheUserBecomesThePauseBinding) {
  OnPage(kScreenKeyConfig, 12);
  NullBackendInput().wheel = -1;
  Logic(0);
  EXPECT_EQ(Config().pauseKey, 0x20000);
  EXPECT_EQ(Config().pauseDevice, kDeviceMouse);
  EXPECT_EQ(OptionValueText(OptionPage::KeyConfig, 12, Config()), "マウスホイール手前");
}

// On a binding row, Cancel and Confirm are stored as the key instead of moving between pages. A
// held direction blocks capture even when another bit comes with it.
TEST_F(OptionTest, ConfirmAndCancelOnABindingRowAreCapturedAndDirectionsAreNot) {
  OnPage(kScreenKeyConfig, 9);
  Logic(kCancel);
  EXPECT_EQ(Config().bombKey, 0x20);
  Logic(kConfirm);
  EXPECT_EQ(Config().bombKey, 0x10);
  EXPECT_EQ(Menu().screen, kScreenKeyConfig);
  Logic(kRight | 0x40);
  EXPECT_EQ(Config().bombKey, 0x10) << "nothing is captured while a direction is held";
  Logic(0);
  EXPECT_EQ(Config().bombKey, 0x10) << "nothing pressed: nothing changes";
}

// Row 17 is the Quit row of the key-config page. Cancel is captured there like any other key, so
// only Confirm returns to Options.
TEST_F(OptionTest, KeyConfigQuitRowLeavesOnlyWithConfirm) {
  OnPage(kScreenKeyConfig, 17);
  Logic(kCancel);
  EXPECT_EQ(Menu().screen, kScreenKeyConfig);
  Logic(kConfirm);
  EXPECT_EQ(Menu().screen, kScreenOptions);
}

// Replay speed wraps both ways: left goes from 0 to 3, which shows as MAX, and right goes from 3
// to 0. On this page Cancel only moves the cursor to row 7, and Confirm on that row leaves the
// page.
TEST_F(OptionTest, ReplayOptionsCycleAndCancelGoesToTheQuitRow) {
  OnPage(kScreenReplayOptions, 0);
  Logic(kLeft);
  EXPECT_EQ(Config().replaySpeed, 3);
  EXPECT_EQ(OptionValueText(OptionPage::ReplayOptions, 0, Config()), "MAX");
  Logic(kRight);
  EXPECT_EQ(Config().replaySpeed, 0);
  OnPage(kScreenReplayOptions, 5);
  Logic(kRight);
  EXPECT_EQ(Config().replayFog, 0);
  Logic(kCancel);
  EXPECT_EQ(Menu().cursor, 7);
  EXPECT_EQ(Menu().screen, kScreenReplayOptions);
  Logic(kConfirm);
  EXPECT_EQ(Menu().screen, kScreenOptions);
}

// Options rows 5 to 8 each open a sub-page. Opening one resets cursor to 0 whatever it held before
// and records Options as the previous screen. Each Cancel then climbs one level, ending at the
// title.
TEST_F(OptionTest, SubPagesOpenFromTheirRowsAndCancelLeadsBack) {
  const struct {
    int row;
    int screen;
  } pages[] = {
      {5, kScreenVisualOptions}, {6, kScreenAdvancedOptions}, {7, kScreenKeyConfig}, {8, kScreenReplayOptions}};
  for (const auto& p : pages) {
    OnPage(kScreenOptions, p.row);
    Menu().cursor = 3;
    Logic(kConfirm);
    EXPECT_EQ(Menu().screen, p.screen);
    EXPECT_EQ(Menu().cursor, 0);
    EXPECT_EQ(Menu().previousScreen, kScreenOptions);
  }
  OnPage(kScreenVisualOptions, 0);
  Logic(kCancel);
  EXPECT_EQ(Menu().screen, kScreenOptions);
  Logic(kCancel);
  EXPECT_EQ(Menu().screen, kScreenTitle);
}

// The Options page has rows 0 to 8 and key config has rows 0 to 17; both wrap at their ends.
TEST_F(OptionTest, RowsWrapAround) {
  OnPage(kScreenOptions, 0);
  Logic(kUp);
  EXPECT_EQ(Menu().stageCursor, 8);
  OnPage(kScreenKeyConfig, 17);
  Logic(kDown);
  EXPECT_EQ(Menu().cursor, 0);
}

// Screen mode takes only 0 and 1 and does not wrap. Switching it reloads the title images, which
// is why font24 is checked, while screen, row and topItem survive the reload.
TEST_F(OptionTest, ScreenModeSwitchReloadsTheTitleWithoutLosingTheMenuState) {
  OnPage(kScreenOptions, 4);
  Menu().topItem = 6;
  Logic(kRight);
  EXPECT_EQ(Config().screenMode, 1);
  EXPECT_EQ(OptionValueText(OptionPage::Options, 4, Config()), "Full Screen");
  EXPECT_GE(session_.images.font24, 0);
  Logic(kRight);
  EXPECT_EQ(Config().screenMode, 1);
  Logic(kLeft);
  EXPECT_EQ(Config().screenMode, 0);
  EXPECT_EQ(Menu().screen, kScreenOptions);
  EXPECT_EQ(Menu().stageCursor, 4);
  EXPECT_EQ(Menu().topItem, 6);
}

// Any combination without a name gets the error text: a mouse bit on the pad device, an unknown
// device 2, a control scheme of 4, or a mouse bit beyond the wheel bits.
TEST(OptionTexts, BindingNamesOfEveryDevice) {
  EXPECT_STREQ(BindingNameUtf8(0x10, 0, false), "Z / 1");
  EXPECT_STREQ(BindingNameUtf8(0x2000, 0, false), "SPACE / 10");
  EXPECT_STREQ(BindingNameUtf8(0x800000, 0, false), "V / -");
  EXPECT_STREQ(BindingNameUtf8(0x01, 1, false), "マウス左");
  EXPECT_STREQ(BindingNameUtf8(0x10000, 1, false), "マウスホイール奥");
  EXPECT_STREQ(BindingNameUtf8(2, 0, true), "右スティック");
  const char* error = "エラー：割当キーが存在しません。";
  EXPECT_STREQ(BindingNameUtf8(0x01, 0, false), error);
  EXPECT_STREQ(BindingNameUtf8(0x10, 2, false), error);
  EXPECT_STREQ(BindingNameUtf8(4, 0, true), error);
  EXPECT_STREQ(BindingNameUtf8(0x1000000, 1, false), error);
}

// Each label must convert to CP932 in under 40 bytes with no '?' in the result. Each help line
// must fit in under 200 bytes, and null help entries are skipped.
TEST(OptionTexts, LabelsAndHelpLinesFitTheirRecords) {
  const struct {
    const OptionRowText* rows;
    int count;
  } pages[] = {{kOptionsRows, kOptionsRowCount},
               {kVisualRows, kVisualRowCount},
               {kAdvancedRows, kAdvancedRowCount},
               {kKeyConfigRows, kKeyConfigRowCount},
               {kReplayOptionRows, kReplayOptionRowCount}};
  for (const auto& page : pages) {
    for (int r = 0; r < page.count; ++r) {
      ASSERT_NE(page.rows[r].label, nullptr);
      EXPECT_LT(Cp932FromUtf8(page.rows[r].label).size(), 40u) << page.rows[r].label;
      EXPECT_EQ(Cp932FromUtf8(page.rows[r].label).find('?'), std::string::npos) << page.rows[r].label;
      for (const char* line : page.rows[r].help) {
        if (line == nullptr) continue;
        EXPECT_LT(Cp932FromUtf8(line).size(), 200u) << line;
      }
    }
  }
  EXPECT_STREQ(kKeyConfigRows[3].label, "方向転換操作方法");
  EXPECT_STREQ(kKeyConfigRows[2].help[3], "");
  EXPECT_STREQ(kKeyConfigRows[2].help[4], "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、");
  EXPECT_STREQ(kReplayOptionRows[7].help[0], "リプレイオプションを閉じます。");
}

// turnMode 0 greys rows 2 and 3, while turnMode 2 greys only row 2. shotMode 2 greys row 8.
// viewpoint 1 greys rows 4 and 5 even with cameraMode 1, and forwardMode 1 greys row 16 but not
// row 6.
TEST(OptionTexts, GreyedKeyConfigRows) {
  ConfigRecord c;
  c.turnMode = 0;
  c.shotMode = 2;
  EXPECT_TRUE(KeyConfigRowGreyed(c, 2));
  EXPECT_TRUE(KeyConfigRowGreyed(c, 3));
  EXPECT_TRUE(KeyConfigRowGreyed(c, 8));
  c.turnMode = 2;
  EXPECT_TRUE(KeyConfigRowGreyed(c, 2));
  EXPECT_FALSE(KeyConfigRowGreyed(c, 3));
  c.cameraMode = 1;
  EXPECT_FALSE(KeyConfigRowGreyed(c, 4));
  c.viewpoint = 1;
  EXPECT_TRUE(KeyConfigRowGreyed(c, 4));
  EXPECT_TRUE(KeyConfigRowGreyed(c, 5));
  c.forwardMode = 1;
  EXPECT_TRUE(KeyConfigRowGreyed(c, 16));
  EXPECT_FALSE(KeyConfigRowGreyed(c, 6));
}

}  // namespace
