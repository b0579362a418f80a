// Starts the SDL2 + OpenGL backend (under Xvfb in the test run), opens the
// window, presents a cleared frame and reads its pixels back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "display_fixture.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"
#include "shell/window_title.h"

namespace {

// Reads the kit's log file whole.
std::string LogText() {
  // Returns an empty string if Log.txt cannot be opened, so the search in the start test then
  // finds nothing.
  std::string text;
  if (std::FILE* f = std::fopen("Log.txt", "r")) {
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Without any display the start fails and says why, instead of running on a
// video driver that shows nothing.
TEST(SdlGlBackend, StartFailsWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  // The values are copied into strings because unsetenv and setenv may invalidate the pointers
  // getenv returned.
  const std::string savedDisplay = display != nullptr ? display : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedWayland = wayland != nullptr ? wayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(SelectKitBackend(SdlGlBackend()));
  const int started = StartKit();
  PinLoadedLibraries();
  // StopKit is called only on an unexpected success, so a running kit is not left behind for later
  // tests.
  if (started == 0) StopKit();
  // Only variables that were set beforehand are restored, so none is created empty.
  if (display != nullptr) setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (wayland != nullptr) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  EXPECT_EQ(-1, started);
  EXPECT_FALSE(IsKitStarted());
  EXPECT_NE(std::string::npos, LogText().find("no display could be opened")) << LogText();
}

TEST(SdlGlBackend, OpensTheTitledWindowAndPresentsAClearedFrame) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  ASSERT_TRUE(SelectKitBackend(SdlGlBackend()));
  SetWindowTitle(Cp932FromUtf8(kWindowTitleUtf8).c_str());
  SetScreenMode(800, 600, 32, 60);
  SetWindowed(1);
  ASSERT_EQ(StartKit(), 0);
  PinLoadedLibraries();

  std::string title;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(SdlGlWindowInfo(&title, &width, &height));
  EXPECT_EQ(title, kWindowTitleUtf8);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  EXPECT_EQ(PumpMessages(), 0);
  SetClearColor(40, 90, 200);
  ClearTarget();
  CapturedPixels frame;
  ASSERT_TRUE(ActiveBackend().capturePixels(&frame));
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  // Checks the first, middle and last pixel. 0x285AC8 is the clear colour (40, 90, 200), and the
  // mask drops the top byte.
  for (size_t i : {size_t{0}, frame.pixels.size() / 2, frame.pixels.size() - 1}) {
    EXPECT_EQ(frame.pixels[i] & 0xFFFFFFu, 0x285AC8u) << "pixel " << i;
  }
  PresentFrame();

  const int before = Milliseconds();
  EXPECT_EQ(WaitMilliseconds(20), 0);
  // The wait is measured on the kit's own clock through MillisecondsBetween.
  EXPECT_GE(MillisecondsBetween(before, Milliseconds()), 20);
  StopKit();
  // After StopKit no window remains, so the query fails; null outputs are passed because nothing
  // is read back.
  EXPECT_FALSE(SdlGlWindowInfo(nullptr, nullptr, nullptr));
}

}  // namespace
