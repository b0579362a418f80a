/*
 * Exercises the kit on its null backend: a virtual clock, message pumping, a closable window, pad
 * bits built from keys, mappings and pad buttons, scripted input, the screen and call logs,
 * render-target handles, Log.txt's collapsing of repeated lines, and the first random draw of a
 * fresh process. NullKit and LogFileKit reset the null backend, select it and start the kit before
 * each test, and stop the kit afterwards. LogFileKit also moves into a fresh temporary directory,
 * so Log.txt is written there. The seed test forks child processes, and each child sends its draw
 * back through a pipe.
 */
#include "platform/null/null_backend.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"

namespace {

class NullKit : public ::testing::Test {
 protected:
  // The null state is reset before selection, and selection comes before StartKit, because a
  // running kit refuses a backend switch.
  void SetUp() override {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  // A test may turn on the call log, so it is switched off and emptied here to keep its entries
  // out of the next test.
  void TearDown() override {
    StopKit();
    EnableKitCallLog(false);
    ClearKitCallLog();
  }
};

TEST_F(NullKit, WaitsAdvanceTheVirtualClockAndPumpMessages) {
  const int before = Milliseconds();
  const int pumps = NullPumpCount();
  // The wait moves the virtual clock by exactly 34 ms, so the difference is exact, and it pumps
  // messages on the way.
  EXPECT_EQ(WaitMilliseconds(34), 0);
  EXPECT_EQ(MillisecondsBetween(before, Milliseconds()), 34);
  EXPECT_GT(NullPumpCount(), pumps);
  EXPECT_EQ(WaitMilliseconds(0), 0);
}

TEST_F(NullKit, ClosedWindowIsReportedByPumpAndWait) {
  EXPECT_EQ(PumpMessages(), 0);
  CloseNullWindow();
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(WaitMilliseconds(5), -1);
}

TEST(KitTime, DifferencesSurviveTheCounterWrapping) {
  // The difference wraps modulo 2^31: 0x10 - 0x7FFFFFF0 + 0x80000000 = 0x20.
  EXPECT_EQ(MillisecondsBetween(0x7FFFFFF0, 0x10), 0x20);
  EXPECT_EQ(MillisecondsBetween(100, 134), 34);
  EXPECT_EQ(MillisecondsBetween(5, 5), 0);
}

TEST_F(NullKit, StartingTwiceKeepsTheBackendAndRefusesASwitch) {
  EXPECT_EQ(StartKit(), 0);
  EXPECT_FALSE(SelectKitBackend(NullBackend()));
  EXPECT_STREQ(ActiveBackend().name, "null");
}

TEST_F(NullKit, PadBitsCombineKeyboardDefaultsMappingsAndPad) {
  NullInput& input = NullBackendInput();
  input.keys[kKeyZ] = true;
  input.keys[kKeyUp] = true;
  input.padButtons = 0x40;
  // Z and Up give 0x10 and 0x8 with no mapping set, and these are ORed with the pad's 0x40.
  EXPECT_EQ(PadBits(), 0x10 | 0x8 | 0x40);
  input.keys[kKeyZ] = false;
  input.keys[kKeyUp] = false;
  input.keys[kKeyLeftShift] = true;
  // Left shift has no bit of its own until it is mapped, so only the pad's 0x40 remains.
  EXPECT_EQ(PadBits(), 0x40);
  EXPECT_EQ(MapKeyToPadBit(0x4000, kKeyLeftShift), 0);
  EXPECT_EQ(PadBits(), 0x40 | 0x4000);
  // Key codes outside the range are refused by the mapping and read as up by IsKeyDown, as -3 and
  // 400 show.
  EXPECT_EQ(MapKeyToPadBit(0x4000, 999), -1);
  EXPECT_EQ(IsKeyDown(kKeyLeftShift), 1);
  EXPECT_EQ(IsKeyDown(-3), 0);
  EXPECT_EQ(IsKeyDown(400), 0);
}

TEST_F(NullKit, InputScriptRunsAtEveryPump) {
  // The script receives the pump number and sets 0x10 only on pump 2, which is the second
  // PumpMessages below.
  SetNullInputScript([](NullInput& input, int pump) { input.padButtons = pump == 2 ? 0x10 : 0; });
  PumpMessages();
  EXPECT_EQ(PadBits(), 0);
  PumpMessages();
  EXPECT_EQ(PadBits(), 0x10);
  SetNullInputScript(nullptr);
}

TEST_F(NullKit, ScreenLogKeepsItsLinesAndTheCallLogRecordsCalls) {
  EnableKitCallLog(true);
  PrintToScreenLog("%s:%d", "x", 4);
  ASSERT_FALSE(ScreenLogLines().empty());
  EXPECT_EQ(ScreenLogLines().back(), "x:4");
  PresentFrame();
  // PresentFrame is recorded by name as the latest call.
  ASSERT_GE(KitCallLog().size(), 2u);
  EXPECT_EQ(KitCallLog().back(), "PresentFrame");
  EXPECT_EQ(NullPresentCount(), 1);
}

TEST_F(NullKit, RenderTargetsAndHandlesOfTheWrongKind) {
  const KitHandle screen = MakeRenderTarget(800, 600);
  ASSERT_GT(screen, 0);
  int w = 0;
  int h = 0;
  EXPECT_EQ(ImageSize(screen, &w, &h), 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(SelectDrawTarget(screen), 0);
  EXPECT_EQ(CurrentDrawTarget(), screen);
  // A screen is no image, model or sound.
  EXPECT_EQ(ReleaseImage(screen), -1);
  EXPECT_EQ(PlaceModel(screen, {1, 2, 3}), -1);
  EXPECT_EQ(IsSoundPlaying(screen), -1);
  // An invalid target is refused and leaves the current target as it was.
  EXPECT_EQ(SelectDrawTarget(-1), -1);
  EXPECT_EQ(CurrentDrawTarget(), screen);
  EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
  ReleaseRenderTarget(screen);
  // Once released, the handle can no longer be selected, and a zero width makes no target.
  EXPECT_EQ(SelectDrawTarget(screen), -1);
  EXPECT_EQ(MakeRenderTarget(0, 600), -1);
}

// Log.txt counts a line that comes again right after itself instead of
// writing it every frame; the screen log keeps every line as before.
class LogFileKit : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the path of the new directory.
    char pattern[] = "/tmp/qv-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override {
    StopKit();
    // The old directory is restored before the temporary one is removed; the error_code overload
    // keeps a failed removal from throwing.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // The log's lines after the kit's own start-up line.
  static std::vector<std::string> LoggedLines() {
    std::ifstream in("Log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_EQ(lines.front(), "kit started (backend null)");
      lines.erase(lines.begin());
    }
    return lines;
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

TEST_F(LogFileKit, ARepeatedLineIsWrittenOnceWithItsCount) {
  // 4650 identical lines give the line once plus "repeated 4649 times" in Log.txt.
  for (int i = 0; i < 4650; ++i) PrintToScreenLog("model display failed");
  KitLog("image not found: %s", "a.png");
  KitLog("image not found: %s", "b.png");
  KitLog("image not found: %s", "b.png");
  PrintToScreenLog("once");
  for (int i = 0; i < 3; ++i) KitLog("last");
  // The screen log still shows its last 32 lines, repeats included.
  ASSERT_EQ(ScreenLogLines().size(), 32u);
  // KitLog lines do not reach the screen log: "last" came after "once", yet "once" is the final
  // screen line.
  EXPECT_EQ(ScreenLogLines()[30], "model display failed");
  EXPECT_EQ(ScreenLogLines()[31], "once");
  // The pending count of "last", 2, is written only here.
  StopKit();  // the count of the last line is written when the kit stops
  const std::vector<std::string> expected = {
      "model display failed",
      "... repeated 4649 times",
      "image not found: a.png",
      "image not found: b.png",
      "... repeated 1 times",
      "once",
      "last",
      "... repeated 2 times",
  };
  EXPECT_EQ(LoggedLines(), expected);
}

TEST_F(LogFileKit, ALineLoggedEveryFrameKeepsTheFileSmall) {
  // A PresentFrame between identical lines does not break the run, so 200000 frames collapse to
  // two lines.
  for (int frame = 0; frame < 200000; ++frame) {
    PrintToScreenLog("model display failed");
    PresentFrame();
  }
  StopKit();
  EXPECT_LT(std::filesystem::file_size("Log.txt"), 200u);
  const std::vector<std::string> expected = {"model display failed", "... repeated 199999 times"};
  EXPECT_EQ(LoggedLines(), expected);
}

TEST_F(LogFileKit, ARestartedKitStartsItsLogAfresh) {
  KitLog("before");
  KitLog("before");
  StopKit();
  // The restarted kit rewrites Log.txt: the earlier "before" and its pending count of 1 are gone.
  ASSERT_EQ(StartKit(), 0);
  KitLog("before");  // a new log: written, not counted against the old one
  StopKit();
  const std::vector<std::string> expected = {"before"};
  EXPECT_EQ(LoggedLines(), expected);
}

// The first stage seed a fresh process draws right after the kit's start-up,
// as the title does before the first live stage. The child runs in its own
// empty directory, where the kit writes its log.
int32_t FirstStageSeedOfANewProcess() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    char dir[] = "/tmp/qv-seed-XXXXXX";
    int32_t seed = -1;
    // If any step fails, the child sends -1, which the parent's ASSERT_GE rejects.
    if (mkdtemp(dir) != nullptr && chdir(dir) == 0 && SelectKitBackend(NullBackend()) && StartKit() == 0) {
      seed = RandomUpTo(20000000);
      StopKit();
      std::remove("Log.txt");
      rmdir(dir);
    }
    const ssize_t written = write(fds[1], &seed, sizeof seed);
    // _exit keeps the forked copy of the test runner from running exit-time handlers and flushing
    // inherited stdio buffers.
    _exit(written == sizeof seed ? 0 : 1);
  }
  close(fds[1]);
  int32_t seed = -1;
  // A short or failed read also yields -1.
  if (read(fds[0], &seed, sizeof seed) != sizeof seed) seed = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seed;
}

TEST(KitStartUp, EveryLaunchDrawsItsOwnFirstStageSeed) {
  const int32_t first = FirstStageSeedOfANewProcess();
  // The two launches start 3 ms apart, and their draws are expected to differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const int32_t second = FirstStageSeedOfANewProcess();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  // Neither is the unseeded generator's first draw.
  SeedRandom(4357);
  const int32_t unseeded = RandomUpTo(20000000);
  EXPECT_NE(first, unseeded);
  EXPECT_NE(second, unseeded);
}

}  // namespace
