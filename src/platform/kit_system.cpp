/*
 * Keeps the kit's run state in one process-wide SystemState that every function here reads through
 * State(). Window settings are recorded before StartKit and passed to the backend when it starts;
 * after that, title, windowed mode and view rect changes go straight to the running backend. Log
 * lines are code page 932 text. Lines logged before Log.txt opens wait in a short pending list,
 * and StartKit writes them at the top of the file. A line that repeats back to back is counted
 * rather than written again. The backend must be chosen before StartKit, and StopKit undoes
 * start-up in reverse order.
 */
#include "platform/kit_system.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_files.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "platform/kit_text_encoding.h"

namespace {

// Deleter for FilePtr; unique_ptr calls it only for a non-null FILE, so a log file that failed to
// open is never passed to fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Shared by every kit system call. When no log file is open, logFile is null, and writes then go
// to pendingLog instead.
struct SystemState {
  const KitBackend* backend = nullptr;
  KitWindowSettings settings;
  bool started = false;
  PixelRect viewRect{0, 0, 800, 600};
  std::vector<std::string> screenLog;
  FilePtr logFile;
  bool callLogOn = false;
  std::vector<std::string> callLog;
  // Lines logged before the log file opens (settings repaired on load, for
  // one), written at the top of the log once it does.
  std::vector<std::string> pendingLog;
  // The last line written to the log file, and how many times it came again
  // since (written as one count line when another line comes or the log
  // closes, so a line logged every frame does not grow the file).
  std::string lastLogLine;
  bool haveLastLogLine = false;
  long long lastLogLineRepeats = 0;
};

SystemState& State() {
  // Built on first use, so calls made before StartKit, such as settings and early log lines,
  // already have state to write to.
  static SystemState state;
  return state;
}

// The start-up seed comes from the system's own millisecond clock, not the
// backend's: the null backend's clock is virtual and SDL's starts at zero in
// every process, so either would give every launch the same first game.
uint32_t SystemClockMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // Masked to 31 bits, the same range Milliseconds returns, so the seed is always a non-negative
  // int value.
  return static_cast<uint32_t>(ms) & 0x7FFFFFFFu;
}

constexpr size_t kScreenLogLines = 32;
constexpr size_t kFormatBuffer = 2048;

std::string FormatV(const char* format, va_list args) {
  char buffer[kFormatBuffer];
  // Output longer than 2047 bytes is cut short; vsnprintf always zero-terminates, so the returned
  // string ends at the cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

constexpr size_t kPendingLogLines = 64;

// Flushes the pending repeat count. For instance, logging "A", "A", "A", "B" writes "A", then "...
// repeated 2 times" when "B" arrives, then "B". The count is reset even when no file is open.
void WriteRepeatCount() {
  SystemState& s = State();
  if (s.logFile && s.lastLogLineRepeats > 0) {
    std::fprintf(s.logFile.get(), "... repeated %lld times\n", s.lastLogLineRepeats);
    std::fflush(s.logFile.get());
  }
  s.lastLogLineRepeats = 0;
}

// Opens Log.txt afresh (or leaves it closed when it cannot be made).
void OpenLogFile() {
  SystemState& s = State();
  // The repeat state is cleared so a line from an earlier start is never counted against the new
  // file.
  s.logFile.reset(std::fopen("Log.txt", "w"));
  s.lastLogLine.clear();
  s.haveLastLogLine = false;
  s.lastLogLineRepeats = 0;
}

void CloseLogFile() {
  WriteRepeatCount();
  State().logFile.reset();
}

void WriteLogFile(const std::string& cp932Line) {
  SystemState& s = State();
  if (!s.logFile) {
    // Up to 64 lines are held; later ones are dropped until the file opens.
    if (s.pendingLog.size() < kPendingLogLines) s.pendingLog.push_back(cp932Line);
    return;
  }
  // Lines are compared as the raw code page 932 bytes, so a repeat costs no conversion.
  if (s.haveLastLogLine && cp932Line == s.lastLogLine) {
    ++s.lastLogLineRepeats;
    return;
  }
  WriteRepeatCount();
  s.lastLogLine = cp932Line;
  s.haveLastLogLine = true;
  const std::string utf8 = Utf8FromCp932(cp932Line);
  std::fprintf(s.logFile.get(), "%s\n", utf8.c_str());
  std::fflush(s.logFile.get());
}

}  // namespace

bool SelectKitBackend(const KitBackend& backend) {
  // The backend cannot be swapped while it is running; the caller gets false instead.
  if (State().started) return false;
  State().backend = &backend;
  return true;
}

const KitBackend& ActiveBackend() {
  SystemState& s = State();
  // With no backend selected, every call goes to the null backend.
  return s.backend ? *s.backend : NullBackend();
}

void SetScreenMode(int width, int height, int colourBits, int refreshRate) {
  LogKitCall("SetScreenMode %d %d %d %d", width, height, colourBits, refreshRate);
  KitWindowSettings& w = State().settings;
  w.width = width;
  w.height = height;
  w.colourBits = colourBits;
  w.refreshRate = refreshRate;
}

void SetWindowTitle(const char* cp932Title) {
  const std::string utf8 = Utf8FromCp932(cp932Title ? cp932Title : "");
  LogKitCall("SetWindowTitle %s", utf8.c_str());
  State().settings.titleUtf8 = utf8;
  if (State().started) ActiveBackend().setWindowTitle(utf8.c_str());
}

void SetWindowIconResource(int resourceId) {
  LogKitCall("SetWindowIconResource %d", resourceId);
  State().settings.iconResource = resourceId;
}

void KeepFpuPrecision(int on) {
  // Float precision is fixed by the build (-ffp-contract=off, SSE floats);
  // nothing changes at run time.
  LogKitCall("KeepFpuPrecision %d", on);
}

int SetWindowed(int windowed) {
  LogKitCall("SetWindowed %d", windowed);
  SystemState& s = State();
  const bool want = windowed != 0;
  // Before start-up the choice is only recorded for the backend's start. After it, the setting
  // changes only when the backend's switch succeeds.
  if (!s.started) {
    s.settings.windowed = want;
    return 0;
  }
  if (ActiveBackend().setWindowed(want) != 0) return -1;
  s.settings.windowed = want;
  return 0;
}

void SetBackBufferViewRect(int left, int top, int right, int bottom) {
  LogKitCall("SetBackBufferViewRect %d %d %d %d", left, top, right, bottom);
  State().viewRect = PixelRect{left, top, right, bottom};
  if (State().started) ActiveBackend().setBackBufferViewRect(State().viewRect);
}

const KitWindowSettings& CurrentWindowSettings() { return State().settings; }

int StartKit() {
  LogKitCall("StartKit");
  SystemState& s = State();
  if (s.started) return 0;
  CloseUnusedKitArchives();
  OpenLogFile();
  s.screenLog.clear();
  // The pending lines are swapped out first. If Log.txt failed to open, WriteLogFile pushes them
  // back into pendingLog, which must not be the vector being iterated.
  std::vector<std::string> pending;
  pending.swap(s.pendingLog);
  for (const std::string& line : pending) WriteLogFile(line);
  // On failure the kit stays unstarted, and the log file is closed with the pending lines and the
  // failure line already in it.
  if (ActiveBackend().start(s.settings) != 0) {
    KitLog("kit start failed (backend %s)", ActiveBackend().name);
    CloseLogFile();
    return -1;
  }
  s.started = true;
  // Seeded only after a successful start. A test that seeds afterwards therefore overrides this
  // seed.
  SeedGeneratorState(SystemClockMilliseconds());
  KitLog("kit started (backend %s)", ActiveBackend().name);
  OpenKitAudio();
  return 0;
}

void StopKit() {
  LogKitCall("StopKit");
  SystemState& s = State();
  if (!s.started) return;
  // Audio closes before the backend stops, the reverse of StartKit, and the log closes last so its
  // repeat count is written.
  CloseKitAudio();
  ActiveBackend().stop();
  s.started = false;
  ReleaseKitDrawResources();
  CloseUnusedKitArchives();
  CloseLogFile();
}

bool IsKitStarted() { return State().started; }

bool IsDrawingObserved() { return !ActiveBackend().discardsDrawing || State().callLogOn; }

int PumpMessages() {
  if (!State().started) return -1;
  return ActiveBackend().pumpMessages();
}

// Masked to 31 bits, so differences work with MillisecondsBetween across a wrap. From 0x7FFFFFF0
// to 0x10, the difference is 0x20, which is 32 ms.
int Milliseconds() { return static_cast<int>(ActiveBackend().milliseconds() & 0x7FFFFFFFu); }

int WaitMilliseconds(int ms) {
  const int start = Milliseconds();
  int result = 0;
  for (;;) {
    // A closed window only sets the result; the wait still runs its full length. A ms of zero or
    // less returns after one pump.
    if (State().started && PumpMessages() != 0) result = -1;
    const int elapsed = MillisecondsBetween(start, Milliseconds());
    if (elapsed >= ms) break;
    const int left = ms - elapsed;
    // Sleeps at most 2 ms at a time, so messages are pumped often during a long wait.
    ActiveBackend().sleep(left < 2 ? left : 2);
  }
  return result;
}

void PrintToScreenLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  SystemState& s = State();
  LogKitCall("PrintToScreenLog %s", Utf8FromCp932(line).c_str());
  s.screenLog.push_back(line);
  // Only the newest 32 lines are kept; the oldest is dropped first.
  if (s.screenLog.size() > kScreenLogLines) s.screenLog.erase(s.screenLog.begin());
  WriteLogFile(line);
}

const std::vector<std::string>& ScreenLogLines() { return State().screenLog; }

void KitLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  WriteLogFile(line);
}

void EnableKitCallLog(bool on) { State().callLogOn = on; }
bool IsKitCallLogEnabled() { return State().callLogOn; }
void ClearKitCallLog() { State().callLog.clear(); }
const std::vector<std::string>& KitCallLog() { return State().callLog; }

void LogKitCall(const char* format, ...) {
  SystemState& s = State();
  // Returns before formatting, so call logging costs nothing while it is off.
  if (!s.callLogOn) return;
  va_list args;
  va_start(args, format);
  s.callLog.push_back(FormatV(format, args));
  va_end(args);
}
