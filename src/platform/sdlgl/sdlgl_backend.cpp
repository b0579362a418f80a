#include "platform/sdlgl/sdlgl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/kit_system.h"
#include "platform/sdlgl/sdlgl_3d.h"
#include "platform/sdlgl/sdlgl_audio.h"
#include "platform/sdlgl/sdlgl_draw2d.h"
#include "platform/sdlgl/sdlgl_driver_clock.h"
#include "platform/sdlgl/sdlgl_input.h"

namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
  void operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextPtr = std::unique_ptr<void, ContextDeleter>;

// Keeps SDL's video subsystem initialised for as long as it lives.
class SdlVideo {
 public:
  SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) {}
  ~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct SdlGlState {
  std::unique_ptr<SdlVideo> video;
  WindowPtr window;
  ContextPtr context;
  bool closed = false;
  int width = 800;
  int height = 600;
  bool vsync = false;
  // When the last flip that waited for vertical sync was done.
  std::chrono::steady_clock::time_point lastSyncedFlip{};
  bool haveSyncedFlip = false;
};

SdlGlState& State() {
  static SdlGlState state;
  return state;
}

void ResetAll() {
  SdlGlState& s = State();
  SdlInputStop();
  s.context.reset();
  s.window.reset();
  s.video.reset();
}

int Start(const KitWindowSettings& settings) {
  SdlGlState& s = State();
  s.video = std::make_unique<SdlVideo>();
  if (!s.video->ok()) {
    KitLog("SDL video init failed: %s", SDL_GetError());
    ResetAll();
    return -1;
  }
  // Without a display SDL falls back to a driver that shows nothing; the
  // game would then run unseen for ever. Refuse it instead.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    KitLog("no display could be opened (video driver %s)", driver != nullptr ? driver : "none");
    std::fprintf(stderr, "No display could be opened: set DISPLAY (X11) or WAYLAND_DISPLAY, or run under a desktop.\n");
    ResetAll();
    return -1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  s.width = settings.width;
  s.height = settings.height;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window.reset(SDL_CreateWindow(settings.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags));
  if (!s.window) {
    KitLog("window creation failed: %s", SDL_GetError());
    ResetAll();
    return -1;
  }
  s.context.reset(SDL_GL_CreateContext(s.window.get()));
  if (!s.context) {
    KitLog("OpenGL 3.3 context creation failed: %s", SDL_GetError());
    ResetAll();
    return -1;
  }
  s.closed = false;
  s.vsync = false;
  s.haveSyncedFlip = false;
  SdlInputStart(s.window.get());
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, settings.width, settings.height);
  KitLog("OpenGL: %s / %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
         reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (!SdlGlDrawStart(settings.width, settings.height)) {
    ResetAll();
    return -1;
  }
  if (!SdlGl3DStart()) {
    SdlGlDrawStop();
    ResetAll();
    return -1;
  }
  return 0;
}

void Stop() {
  if (State().context) {
    SdlGl3DStop();
    SdlGlDrawStop();
  }
  ResetAll();
}

int Pump() {
  SdlGlState& s = State();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) s.closed = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
    SdlInputHandleEvent(event);
    SdlGlTextEntryEvent(event);
  }
  return s.closed ? -1 : 0;
}

void SetTitle(const char* utf8) {
  if (State().window) SDL_SetWindowTitle(State().window.get(), utf8);
}

int SetWindowedMode(bool windowed) {
  SDL_Window* w = State().window.get();
  if (!w) return -1;
  if (SDL_SetWindowFullscreen(w, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return -1;
  // Back in a window, the window takes the screen's size again (the picture
  // is scaled to whatever size the window has, its aspect kept).
  if (windowed) SDL_SetWindowSize(w, State().width, State().height);
  return 0;
}

void SetViewRect(PixelRect rect) { SdlGlSetViewRect(rect); }

uint64_t Clock() { return SDL_GetTicks64(); }

void Sleep(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void Clear(ColorF colour) { SdlGlClearTarget(colour); }

// The shortest time a synced flip may take: the display's refresh period
// (60 Hz when the display does not say). The rate comes in whole hertz,
// rounded either way (59.94 Hz may read 59), so the period is taken at one
// hertz more: never longer than the real one, which would make a driver
// that does wait miss refreshes.
std::chrono::nanoseconds ShortestSyncedFlip(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  int hertz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hertz = mode.refresh_rate;
  }
  return std::chrono::nanoseconds(1000000000LL / (hertz + 1));
}

void Present(bool waitForVsync) {
  SdlGlState& s = State();
  if (!s.window) return;
  if (waitForVsync != s.vsync) {
    SDL_GL_SetSwapInterval(waitForVsync ? 1 : 0);
    s.vsync = waitForVsync;
  }
  SdlGlShowBackBuffer(s.window.get());
  {
    DriverTimeSection driver;
    SDL_GL_SwapWindow(s.window.get());
  }
  if (!waitForVsync) {
    s.haveSyncedFlip = false;
    return;
  }
  // Some drivers (software ones, some compositors) return from a synced
  // swap at once; a loop counting frames would then run many times too
  // fast. Such a flip is held until a refresh period has passed since the
  // last one. A driver that does wait has spent the period in the swap.
  const auto now = std::chrono::steady_clock::now();
  const auto due = s.lastSyncedFlip + ShortestSyncedFlip(s.window.get());
  if (s.haveSyncedFlip && now < due) {
    std::this_thread::sleep_until(due);
    s.lastSyncedFlip = std::chrono::steady_clock::now();
  } else {
    s.lastSyncedFlip = now;
  }
  s.haveSyncedFlip = true;
}

bool Capture(CapturedPixels* out) { return SdlGlCaptureTarget(out); }

const KitBackend kSdlGlBackend = {
    .name = "sdlgl",
    .discardsDrawing = false,
    .start = Start,
    .stop = Stop,
    .pumpMessages = Pump,
    .setWindowTitle = SetTitle,
    .setWindowed = SetWindowedMode,
    .setBackBufferViewRect = SetViewRect,
    .milliseconds = Clock,
    .sleep = Sleep,
    .clearTarget = Clear,
    .present = Present,
    .capturePixels = Capture,
    .input = &kSdlGlInputOps,
    .audio = &kSdlGlAudioOps,
    .draw = &SdlGlDrawOps(),
    .models = &SdlGlModelOps(),
};

}  // namespace

const KitBackend& SdlGlBackend() { return kSdlGlBackend; }

const KitBackend& BackendFromEnvironment() {
  const char* choice = std::getenv("QV_KIT_BACKEND");
  if (choice && std::strcmp(choice, "null") == 0) return NullBackend();
  return SdlGlBackend();
}

bool SdlGlWindowInfo(std::string* titleUtf8, int* width, int* height) {
  SDL_Window* w = State().window.get();
  if (!w) return false;
  if (titleUtf8) *titleUtf8 = SDL_GetWindowTitle(w);
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  if (width) *width = ww;
  if (height) *height = wh;
  return true;
}
