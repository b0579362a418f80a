// Kit system, window and time: start-up and shut-down, the message pump, the
// millisecond clock, waits, the on-screen log and the plain-text log file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Settings made before StartKit.
void SetScreenMode(int width, int height, int colourBits, int refreshRate);
// Window title as code page 932 text.
void SetWindowTitle(const char* cp932Title);
void SetWindowIconResource(int resourceId);
void KeepFpuPrecision(int on);
// 1 window, 0 full screen. Before start-up it picks the first mode; after it
// switches the running window. Returns 0, or -1 when the switch failed.
int SetWindowed(int windowed);
// The part of the back buffer shown in the window.
void SetBackBufferViewRect(int left, int top, int right, int bottom);

// 0 ready, -1 failure. Creates "Log.txt" afresh in the working directory and
// seeds the random generator once from the system's millisecond clock, so
// that each launch plays a different first game; tests that need a fixed
// sequence seed it themselves after start-up.
int StartKit();
void StopKit();
bool IsKitStarted();
// Whether what the game draws is observed: always on a display; on the null
// backend only while its call log is on (a test reading what was drawn). A
// run nobody observes may leave out the drawing that changes no game state.
bool IsDrawingObserved();
// Processes window messages; 0, or -1 once the window has been closed.
int PumpMessages();

// The millisecond counter, 31 bits: differences must be taken modulo 2^31.
int Milliseconds();
// Milliseconds elapsed from an earlier reading to a later one, modulo 2^31.
constexpr int MillisecondsBetween(int earlier, int later) {
  return static_cast<int>((static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier)) & 0x7FFFFFFFu);
}
// Waits while processing window messages. Returns 0, or -1 when the window
// was closed meanwhile.
int WaitMilliseconds(int ms);

// A formatted line (code page 932) on the kit's on-screen log; also written
// to Log.txt. In Log.txt a line that comes again right after itself is
// counted instead of written: "... repeated N times" follows it once another
// line comes or the kit stops.
void PrintToScreenLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines of the on-screen log, oldest first (the kit draws them over the frame).
const std::vector<std::string>& ScreenLogLines();
// A line in Log.txt only (the kit's own diagnostics), repeats counted alike.
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Settings the backends read at start-up.
struct KitWindowSettings {
  int width = 800;
  int height = 600;
  int colourBits = 32;
  int refreshRate = 60;
  bool windowed = true;
  std::string titleUtf8;
  int iconResource = 0;
};
const KitWindowSettings& CurrentWindowSettings();
