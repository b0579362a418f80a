// The game's entry point. For now it opens the titled window, shows it
// cleared until it is closed, and shuts the kit down.
#include <string>

#include "platform/kit.h"
#include "platform/sdlgl/sdlgl_backend.h"
#include "shell/window_title.h"

int main(int, char**) {
  SelectKitBackend(BackendFromEnvironment());
  SetWindowTitle(Cp932FromUtf8(kWindowTitleUtf8).c_str());
  SetScreenMode(800, 600, 32, 60);
  SetWindowed(1);
  if (StartKit() != 0) return -1;
  SetClearColor(0, 0, 0);
  while (PumpMessages() == 0) {
    ClearTarget();
    PresentFrame();
    if (WaitMilliseconds(16) != 0) break;
  }
  StopKit();
  return 0;
}
