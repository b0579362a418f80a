// The game's entry point: picks the kit's backend (QV_KIT_BACKEND=null runs
// without a window) and runs the game. It takes no arguments; "--help" prints
// the usage, and anything else is refused with it.
#include <cstdio>
#include <cstring>

#include "shell/in_game_scene.h"
#include "platform/sdlgl/sdlgl_backend.h"
#include "shell/title_loop.h"

namespace {

constexpr const char* kUsage =
    "usage: qirelvasmor\n"
    "  plays the game with the data and the save files of the working directory\n"
    "  (QV_KIT_BACKEND=null runs it without a window)\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (!help) std::fprintf(stderr, "qirelvasmor: takes no arguments (%s)\n", argv[1]);
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  SelectKitBackend(BackendFromEnvironment());
  return RunGame(InGameScene);
}
