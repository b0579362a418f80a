// The game's entry point: picks the kit's backend (QV_KIT_BACKEND=null runs
// without a window) and runs the game. The arguments are not used.
#include "platform/sdlgl/sdlgl_backend.h"
#include "shell/in_game_scene.h"
#include "shell/title_loop.h"

int main(int, char**) {
  SelectKitBackend(BackendFromEnvironment());
  return RunGame(InGameScene);
}
