#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "shell/option_texts.h"
#include "tick_world.h"

namespace {

class InputFrameTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
  }
  void TearDown() override {
    SetNullInputScript(nullptr);
    ResetNullBackend();
    gTutorialLevel = kTutorialLevelAll;
    ClearVirtualButtons();
    TempWorkingDirTest::TearDown();
  }
};

TEST_F(InputFrameTest, LivePlayRecordsBothWordsUpToTheEndOfTheLog) {
  TickWorld w;
  NullBackendInput().padButtons = 0x10004;
  NullBackendInput().mouseButtons = 0x02;
  NullBackendInput().mouseX = 100;  // left of the dead zone
  NullBackendInput().mouseY = 300;
  w.firstIndex = 89998;
  w.state->frameIndex = 1;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(0x10004, w.buffer->padWords[89999]);
  EXPECT_EQ(0x02 | 0x4000, w.buffer->extraWords[89999]);
  EXPECT_EQ(0x02 | 0x4000, w.state->extraWord);
  // Past the last entry nothing is written and the run goes on.
  w.state->frameIndex = 2;
  NullBackendInput().padButtons = 0x08;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(0x08, w.state->padWord);
  EXPECT_EQ(0x10004, w.buffer->padWords[89999]);
}

TEST_F(InputFrameTest, PlaybackReadsTheLogAndZeroWordsPastItsEnd) {
  TickWorld w;
  w.state->playMode = 3;
  w.buffer->padWords[89999] = 0x84;
  w.buffer->extraWords[89999] = 0x100;
  w.firstIndex = 89990;
  w.state->frameIndex = 9;
  NullBackendInput().padButtons = 0x40;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(0x84, w.state->padWord);
  EXPECT_EQ(0x100, w.state->extraWord);
  EXPECT_EQ(0x40, w.state->livePadWord);  // the viewer's own keys
  w.state->frameIndex = 10;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(0, w.state->padWord);
  EXPECT_EQ(0, w.state->extraWord);
}

TEST_F(InputFrameTest, APlaybackNeverPausesOnARecordedPause) {
  for (int device : {kDevicePad, kDeviceMouse}) {
    TickWorld w;
    w.state->playMode = 0;
    w.config.pauseDevice = device;
    w.config.pauseKey = device == kDevicePad ? 0x2000 : 0x04;
    w.state->frameIndex = 5;
    if (device == kDevicePad) {
      w.buffer->padWords[5] = 0x2000 | 0x10;
    } else {
      w.buffer->extraWords[5] = 0x04 | 0x01;
    }
    // Should the menu open anyway, the window closes under it.
    SetNullInputScript([](NullInput&, int pump) {
      if (pump > 3) CloseNullWindow();
    });
    const int pumps = NullPumpCount();
    EXPECT_EQ(0, w.Input());
    EXPECT_EQ(pumps, NullPumpCount()) << "the pause menu opened, device " << device;
    EXPECT_EQ(device == kDevicePad ? 0x10 : 0, w.state->padWord);
    EXPECT_EQ(device == kDevicePad ? 0 : 0x01, w.state->extraWord);
    EXPECT_EQ(device == kDevicePad ? 0x10 : 0, w.buffer->padWords[5]);
  }
}

// Scripted pause-menu passes: one pad word (and mouse buttons) per pump.
struct MenuKeys {
  int pad;
  int mouse;
};
std::vector<MenuKeys> gMenuKeys;
int gMenuPump = 0;
void PlayMenuKeys(NullInput& input, int) {
  const std::size_t k = static_cast<std::size_t>(gMenuPump++);
  if (k >= gMenuKeys.size()) {
    CloseNullWindow();
    input = NullInput{};
    return;
  }
  input.padButtons = gMenuKeys[k].pad;
  input.mouseButtons = gMenuKeys[k].mouse;
}

TEST_F(InputFrameTest, AKeyConfigChangeGoesToTheLiveSettingsOnly) {
  TickWorld w;
  const ConfigRecord before = w.config;
  NullBackendInput().padButtons = w.config.pauseKey;
  gMenuKeys = {{0x2000, 0}, {0, 0}, {0x01, 0}, {0, 0}, {0x01, 0}, {0, 0}, {0x10, 0}, {0, 0}};
  for (int i = 0; i < 8; ++i) {  // down to row 8, Shot
    gMenuKeys.push_back({0x01, 0});
    gMenuKeys.push_back({0, 0});
  }
  gMenuKeys.push_back({0, 0x02});  // the right mouse button
  gMenuKeys.push_back({0, 0});
  gMenuPump = 0;
  SetNullInputScript(PlayMenuKeys);
  EXPECT_EQ(0, w.Input());
  // The live record has the new binding, and so has "Config.dat".
  EXPECT_EQ(0x02, w.live.shotKey);
  EXPECT_EQ(kDeviceMouse, w.live.shotDevice);
  ConfigRecord stored{};
  ScoreBlock scores{};
  LoadSettingsAndScores(stored, scores);
  EXPECT_EQ(0x02, stored.shotKey);
  EXPECT_EQ(kDeviceMouse, stored.shotDevice);
  // The running stage keeps the bindings its recorded frames were read with.
  EXPECT_EQ(before.shotKey, w.config.shotKey);
  EXPECT_EQ(before.shotDevice, w.config.shotDevice);
}

// The texts the pause menu drew with DrawTextWithFont, as "x y colour text".
std::vector<std::string> DrawnTexts() {
  std::vector<std::string> texts;
  for (const std::string& line : KitCallLog()) {
    std::istringstream in(line);
    std::string op;
    int x = 0, y = 0, blend = 0, param = 0, font = 0;
    std::string colour;
    in >> op >> x >> y >> colour >> blend >> param >> font;
    if (op != "DrawTextWithFont") continue;
    std::string text;
    std::getline(in >> std::ws, text);
    texts.push_back(std::to_string(x) + " " + std::to_string(y) + " " + colour + " " + text);
  }
  return texts;
}

void MakeMenuFonts(GameState& state) {
  state.popFont20 = MakeFont(nullptr, 20, 3, 3);
  state.font14 = MakeFont(nullptr, 14, 1, 3);
}

bool Drew(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(InputFrameTest, ThePauseMenusKeyConfigPageDrawsTheTitlesLabelsHelpGreyingAndNames) {
  struct Case {
    int playMode;
    int shotMode;            // 2 (constant) greys the Shot row
    const char* shotColour;  // of the Shot label with the cursor on it
  };
  for (const Case c : {Case{kPlayGame, 2, "400000"}, Case{kPlayGame, 0, "ff0000"}, Case{0, 2, "400000"}}) {
    TickWorld w;
    MakeMenuFonts(*w.state);
    w.state->playMode = c.playMode;
    w.config.shotMode = c.shotMode;
    w.live.shotMode = c.shotMode;
    w.config.turnMode = 0;  // greys row 3
    w.live.turnMode = 0;
    // Playback shows the recorded bindings: the viewer's Shot differs.
    w.live.shotKey = c.playMode >= 0 ? 0x800 : w.config.shotKey;
    w.state->menuCursor = 2;
    NullBackendInput().padButtons = c.playMode >= 0 ? w.live.pauseKey : w.config.pauseKey;
    gMenuKeys = {{0, 0}, {0x10, 0}, {0, 0}};
    for (int i = 0; i < 8; ++i) {  // down to row 8, Shot
      gMenuKeys.push_back({0x01, 0});
      gMenuKeys.push_back({0, 0});
    }
    for (int i = 0; i < 9; ++i) {  // on to Quit
      gMenuKeys.push_back({0x01, 0});
      gMenuKeys.push_back({0, 0});
    }
    // Quit, then leave the menu.
    for (const int pad : {0x10, 0, 0x20, 0}) gMenuKeys.push_back({pad, 0});
    gMenuPump = 0;
    SetNullInputScript(PlayMenuKeys);
    EnableKitCallLog(true);
    ClearKitCallLog();
    EXPECT_EQ(0, w.Input());
    const std::vector<std::string> texts = DrawnTexts();
    EnableKitCallLog(false);
    SetNullInputScript(nullptr);
    NullBackendInput() = NullInput{};
    SCOPED_TRACE(c.playMode);
    EXPECT_TRUE(Drew(texts, "160 10 ffffff キーボード/コントローラー"));
    EXPECT_TRUE(Drew(texts, std::string("80 242 ") + c.shotColour + " Shot"));
    EXPECT_TRUE(Drew(texts, "80 122 404040 方向転換操作方法"));
    EXPECT_TRUE(Drew(texts, "80 458 ff0000 Quit"));
    EXPECT_TRUE(
        Drew(texts, std::string("280 242 ffffff ") + BindingNameUtf8(w.config.shotKey, w.config.shotDevice, false)));
    EXPECT_TRUE(Drew(texts, std::string("280 50 ffffff ") + BindingNameUtf8(w.config.moveScheme, 0, true)));
    EXPECT_TRUE(Drew(texts, "100 480 ffffff Shotを操作するボタンを設定します。"));
    EXPECT_TRUE(Drew(texts, "100 580 ffffff マウス各ボタン、マウス前ホイール、後ホイールです。"));
    EXPECT_FALSE(Drew(texts, "80 242 ff0000 8")) << "no row numbers";
  }
}

TEST_F(InputFrameTest, ThePauseMenusReplayOptionPageDrawsTheTitlesLabelsHelpAndValues) {
  TickWorld w;
  MakeMenuFonts(*w.state);
  w.state->playMode = 0;
  w.state->menuCursor = 4;  // "Replay Option"
  w.live.replaySpeed = 2;
  w.live.replayFog = 0;
  NullBackendInput().padButtons = w.live.pauseKey;
  gMenuKeys = {{0, 0}, {0x10, 0}, {0, 0}, {0x08, 0}, {0, 0}, {0x08, 0}, {0, 0}};  // up to row 6
  gMenuPump = 0;
  SetNullInputScript(PlayMenuKeys);
  EnableKitCallLog(true);
  ClearKitCallLog();
  w.Input();
  const std::vector<std::string> texts = DrawnTexts();
  EnableKitCallLog(false);
  EXPECT_TRUE(Drew(texts, "130 100 ffffff 再生速度"));
  EXPECT_TRUE(Drew(texts, "130 244 ff0000 ヒットエフェクト"));
  EXPECT_TRUE(Drew(texts, "400 100 ffffff " + OptionValueText(OptionPage::ReplayOptions, 0, w.live)));
  EXPECT_TRUE(Drew(texts, "400 220 ffffff " + OptionValueText(OptionPage::ReplayOptions, 5, w.live)));
  EXPECT_NE(OptionValueText(OptionPage::ReplayOptions, 0, w.live),
            OptionValueText(OptionPage::ReplayOptions, 5, w.live));
  EXPECT_TRUE(Drew(texts, "100 480 ffffff 敵に弾がヒットした時のエフェクトを表示するか設定します。"));
  EXPECT_TRUE(Drew(texts, "130 268 ffffff Quit") || Drew(texts, "130 268 ff0000 Quit"));
  EXPECT_FALSE(Drew(texts, "400 100 ffffff 2")) << "value names, not numbers";
}

TEST_F(InputFrameTest, ThePauseMenuRetryAndBackToTitle) {
  TickWorld w;
  NullBackendInput().padButtons = w.config.pauseKey;
  gMenuKeys = {{0, 0}, {0x01, 0}, {0, 0}, {0x10, 0}, {0, 0}};
  gMenuPump = 0;
  SetNullInputScript(PlayMenuKeys);
  EXPECT_EQ(1, w.Input());
  EXPECT_EQ(1, w.state->menuCursor);

  TickWorld title;
  title.state->menuCursor = 3;  // the cursor survives between openings
  title.state->frameIndex = 4;
  NullBackendInput() = NullInput{};
  NullBackendInput().padButtons = title.config.pauseKey | 0x40;
  gMenuKeys = {{0, 0}, {0x10, 0}, {0, 0}};
  gMenuPump = 0;
  SetNullInputScript(PlayMenuKeys);
  EXPECT_EQ(0, title.Input());
  EXPECT_EQ(kOutcomeTitle, title.state->gameOutcome);
  // The recorded word of the pausing frame loses its Pause bit.
  EXPECT_EQ(0x40, title.buffer->padWords[4]);
}

TEST_F(InputFrameTest, HoldLockTakesTheCandidateNearestTheAim) {
  TickWorld w;
  w.config.lockMode = 1;
  w.Enemy(7, Vector3{40.0f, 0.0f, 0.0f});    // off the aim by about 15 degrees
  w.Enemy(9, Vector3{5.0f, 0.0f, 0.0f});     // nearly on it
  w.Enemy(11, Vector3{0.0f, 0.0f, 400.0f});  // behind the player
  const LockScan scan = ScanLockTargets(*w.state, w.actors.data());
  EXPECT_EQ(9, scan.best);
  NullBackendInput().padButtons = w.config.lockKey;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(9, w.actors[0].lockTarget);
  NullBackendInput().padButtons = 0;
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(-1, w.actors[0].lockTarget);
}

TEST_F(InputFrameTest, SwitchLockTapsLockUnlockAndAQuickTapTakesTheRunnerUp) {
  TickWorld w;
  w.config.lockMode = 0;
  w.Enemy(7, Vector3{5.0f, 0.0f, 0.0f});
  w.Enemy(9, Vector3{1.0f, 0.0f, 0.0f});  // later in the scan and nearer the aim: best; 7 runner-up
  auto frame = [&](bool lock) {
    NullBackendInput().padButtons = lock ? w.config.lockKey : 0;
    w.state->frameIndex += 1;
    w.Input();
  };
  for (int i = 0; i < 5; ++i) frame(false);
  frame(true);
  frame(false);  // release: lock the best
  EXPECT_EQ(9, w.actors[0].lockTarget);
  for (int i = 0; i < 5; ++i) frame(false);
  frame(true);
  frame(false);  // release with a target: unlock
  EXPECT_EQ(-1, w.actors[0].lockTarget);
  frame(false);
  frame(true);  // pressed within 2 frames of the previous release
  frame(false);
  EXPECT_EQ(7, w.actors[0].lockTarget);
}

TEST_F(InputFrameTest, FrameStopTogglesOnceAPressInPlaybackOnly) {
  TickWorld w;
  w.state->playMode = 0;
  auto frame = [&](bool shot) {
    NullBackendInput().padButtons = shot ? w.live.shotKey : 0;
    w.Input();
    return w.state->frameStop;
  };
  EXPECT_EQ(2, frame(true));
  EXPECT_EQ(2, frame(true));  // held: no flicker
  EXPECT_EQ(1, frame(false));
  EXPECT_EQ(3, frame(true));
  EXPECT_EQ(0, frame(false));

  TickWorld live;
  NullBackendInput().padButtons = live.live.shotKey;
  live.Input();
  EXPECT_EQ(0, live.state->frameStop);
}

TEST_F(InputFrameTest, TheTutorialSetsTheLessonsButtonsAndRecordsNothing) {
  TickWorld w;
  w.state->stageIndex = 8;
  w.work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
  w.work.records[4].x = 4.0f;    // lesson 4
  w.work.records[3].x = 100.0f;  // begun at frame 100
  w.state->sectionFrame = 150;   // t = 50: the second half of the 80-frame cycle
  NullBackendInput().padButtons = 0x04;
  w.state->frameIndex = 3;
  w.Input();
  EXPECT_EQ(1, gVirtualButtonFlags[kVirtualAiming]);
  EXPECT_EQ(1, gVirtualButtonFlags[5]);
  EXPECT_EQ(0, gVirtualButtonFlags[4]);
  EXPECT_EQ(0x04, w.state->padWord);
  EXPECT_EQ(0, w.buffer->padWords[3]);

  // Lesson 2 by t mod 120: 20-59 flag 3, then 80-99 flag 0.
  w.work.records[4].x = 2.0f;
  w.state->sectionFrame = 130;
  w.Input();
  EXPECT_EQ(1, gVirtualButtonFlags[3]);
  EXPECT_EQ(0, gVirtualButtonFlags[kVirtualAiming]);  // cleared every frame
  w.state->sectionFrame = 185;
  w.Input();
  EXPECT_EQ(1, gVirtualButtonFlags[0]);
}

TEST_F(InputFrameTest, TheExtraWordFollowsTheMouseAroundTheCentreAndTheWheel) {
  struct Case {
    int x, y, wheel, stickX, stickY, want;
  };
  const Case cases[] = {
      {400, 300, 0, 0, 0, 0},
      {379, 279, 0, 0, 0, 0x4000 | 0x1000},
      {380, 280, 0, 0, 0, 0},
      {421, 321, 0, 0, 0, 0x8000 | 0x2000},
      {400, 300, 3, 0, 0, 0x10000},
      {400, 300, -1, 0, 0, 0x20000},
      {400, 300, 0, 251, -251, 0x800 | 0x200},
      {400, 300, 0, -251, 251, 0x400 | 0x100},
  };
  for (const Case& c : cases) {
    NullBackendInput() = NullInput{};
    NullBackendInput().mouseX = c.x;
    NullBackendInput().mouseY = c.y;
    NullBackendInput().wheel = c.wheel;
    NullBackendInput().stickX = c.stickX;
    NullBackendInput().stickY = c.stickY;
    EXPECT_EQ(c.want, BuildExtraWord()) << c.x << "," << c.y << " wheel " << c.wheel;
  }
}

TEST_F(InputFrameTest, ZoomTogglesTheDistanceOnRelease) {
  TickWorld w;
  NullBackendInput().padButtons = w.config.zoomKey;
  w.Input();
  EXPECT_EQ(-1, w.state->zoomHeld);
  EXPECT_EQ(60.0f, w.camera.cameraDistance);
  NullBackendInput().padButtons = 0;
  w.Input();
  EXPECT_EQ(120.0f, w.camera.cameraDistance);
  EXPECT_EQ(0, w.state->zoomHeld);
}

TEST_F(InputFrameTest, ThePauseMenuListsFiveItemsInPlaybackAndFourLive) {
  for (int playMode : {kPlayGame, 4}) {
    TickWorld w;
    w.state->playMode = playMode;
    NullBackendInput().padButtons = w.live.pauseKey;             // the viewer's pause in playback
    gMenuKeys = {{0, 0}, {0x08, 0}, {0, 0}, {0x20, 0}, {0, 0}};  // up from item 0, then cancel
    gMenuPump = 0;
    SetNullInputScript(PlayMenuKeys);
    EXPECT_EQ(0, w.Input());
    EXPECT_EQ(playMode >= 0 ? 4 : 3, w.state->menuCursor) << playMode;
    EXPECT_EQ(kOutcomeRunning, w.state->gameOutcome);
    SetNullInputScript(nullptr);
    NullBackendInput() = NullInput{};
  }
}

TEST_F(InputFrameTest, TheReplayOptionPageChangesTheViewersSettings) {
  TickWorld w;
  w.state->playMode = 0;
  w.state->menuCursor = 4;  // "Replay Option"
  NullBackendInput().padButtons = w.live.pauseKey;
  // Open the page; right on row 0 (speed 0 -> 1); down; left on row 1
  // (stage frame off); cancel (to row 7); then confirm back and resume.
  gMenuKeys = {{0, 0}, {0x10, 0}, {0, 0}, {0x04, 0}, {0, 0}, {0x01, 0}, {0, 0}, {0x02, 0},
               {0, 0}, {0x20, 0}, {0, 0}, {0x10, 0}, {0, 0}, {0x20, 0}, {0, 0}};
  gMenuPump = 0;
  SetNullInputScript(PlayMenuKeys);
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ(1, w.live.replaySpeed);
  EXPECT_EQ(0, w.live.replayStageFrame);
  EXPECT_EQ(0, w.config.replaySpeed);  // the replay's own copy is not touched
  EXPECT_EQ(4, w.state->menuCursor);   // back on "Replay Option"
  ConfigRecord stored{};
  ScoreBlock scores{};
  LoadSettingsAndScores(stored, scores);
  EXPECT_EQ(1, stored.replaySpeed);
}

// The live playback speed seen after each right or left press of the
// scripted menu keys.
const ConfigRecord* gSpeedOf = nullptr;
std::vector<int> gSpeedSteps;
void PlayMenuKeysNotingSpeed(NullInput& input, int frame) {
  const std::size_t k = static_cast<std::size_t>(gMenuPump);
  if (k > 0 && k <= gMenuKeys.size() && (gMenuKeys[k - 1].pad & 0x06) != 0) {
    gSpeedSteps.push_back(gSpeedOf->replaySpeed);
  }
  PlayMenuKeys(input, frame);
}

TEST_F(InputFrameTest, ThePlaybackSpeedCyclesBothWaysThroughAllFourSpeeds) {
  // x1.0 (0), x0.5 (1), x2.0 (2), MAX (3): right steps up and wraps from MAX
  // to x1.0, left steps down and wraps from x1.0 to MAX.
  TickWorld w;
  w.state->playMode = 0;
  w.state->menuCursor = 4;  // "Replay Option"
  NullBackendInput().padButtons = w.live.pauseKey;
  gMenuKeys = {{0, 0}, {0x10, 0}};  // open the page on row 0
  for (int step = 0; step < 4; ++step) gMenuKeys.insert(gMenuKeys.end(), {{0, 0}, {0x04, 0}});
  for (int step = 0; step < 4; ++step) gMenuKeys.insert(gMenuKeys.end(), {{0, 0}, {0x02, 0}});
  gMenuKeys.insert(gMenuKeys.end(), {{0, 0}, {0x20, 0}, {0, 0}, {0x10, 0}, {0, 0}, {0x20, 0}, {0, 0}});
  gMenuPump = 0;
  gSpeedOf = &w.live;
  gSpeedSteps.clear();
  SetNullInputScript(PlayMenuKeysNotingSpeed);
  EXPECT_EQ(0, w.Input());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 3, 2, 1, 0}), gSpeedSteps);
  EXPECT_EQ(0, w.config.replaySpeed);  // the replay's own copy is not touched
}

TEST_F(InputFrameTest, TheViewersZoomCyclesTheCameraAndLockStepsThroughTheLiving) {
  TickWorld w;
  w.state->playMode = 0;
  w.Enemy(5, Vector3{0.0f, 0.0f, 0.0f});
  auto frame = [&](int live) {
    NullBackendInput().padButtons = live;
    w.Input();
  };
  const int zoom = w.live.zoomKey;
  const int lock = w.live.lockKey;
  frame(zoom);
  frame(0);
  EXPECT_EQ(1000, w.camera.cameraTarget);  // view point -> target camera
  frame(lock);
  frame(0);
  EXPECT_EQ(1005, w.camera.cameraTarget);  // the boss is hidden: on to the living enemy
  frame(lock);
  frame(0);
  EXPECT_EQ(1000, w.camera.cameraTarget);  // past 199 back to the player
  frame(zoom);
  frame(0);
  EXPECT_EQ(-1, w.camera.cameraTarget);  // free
  frame(lock);
  frame(0);
  EXPECT_EQ(-1, w.camera.cameraTarget);  // Lock does nothing for the free camera
  frame(zoom);
  frame(0);
  EXPECT_EQ(0, w.camera.cameraTarget);
  EXPECT_EQ(60.0f, w.camera.cameraDistance);
}

TEST_F(InputFrameTest, TheViewersParallaxAndFieldOfViewKeys) {
  TickWorld w;
  w.live.parallax = 0.0f;
  NullBackendInput().keys[37] = true;  // K
  NullBackendInput().keys[50] = true;  // M
  w.Input();
  EXPECT_EQ(0.0f, w.live.parallax);  // off: J and K do nothing
  EXPECT_EQ(61.0f, w.live.fieldOfView);
  w.live.parallax = 1.0f;
  w.live.fieldOfView = 100.0f;
  w.Input();
  EXPECT_FLOAT_EQ(1.1f, w.live.parallax);
  EXPECT_EQ(100.0f, w.live.fieldOfView);
  EXPECT_EQ(60.0f, w.config.fieldOfView);  // the stage's copy is not the viewer's
}

}  // namespace
