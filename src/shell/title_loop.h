// The game's process: start-up (settings, the kit, the splash, the title's
// resources, sounds and music), the title loop (one pass per displayed
// frame), the launches of a run through the in-game scene, and shut-down
// (both settings files written).
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/save_records.h"
#include "objects/play_records.h"
#include "shell/title_menu.h"

// The scene that plays one stage of a run (InGameScene, or a stand-in in
// tests): the score to carry into the next stage, or 0 when the run is over.
using StageSceneFunction = int (*)(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig,
                                   ConfigRecord& liveConfig, GameState& state, ReplayList& replays,
                                   std::int32_t (&bulletPoolSizes)[kGroupCount], int firstIndex, int replayCount);

// What lives for the whole process. The ScoreBlock is gGlobalScoreBlock.
struct GameSession {
  ConfigRecord config;
  std::unique_ptr<GameState> state;
  std::unique_ptr<ReplayList> replays;
  int replayCount = 0;
  std::int32_t bulletPoolSizes[kGroupCount] = {};
  std::unique_ptr<ReplayHeader> header;
  std::unique_ptr<ReplayInputBuffer> buffer;
  std::time_t startClock = 0;
  TitleImages images{};
  TitleSounds sounds;
  TitleMenu menu;
  StageSceneFunction scene = nullptr;
};

// The archive key the game's archives are read with: the environment
// variable QV_ARCHIVE_KEY when it is set, else "VOXT".
const char* ArchiveKeySetting();

// The whole process after the choice of the kit's backend: -1 when the kit
// fails to start, else 0 after the quit path. `scene` plays the stages.
// Before anything is written, the signal of a write past the file-size
// limit is ignored for the process, so such a write fails instead.
int RunGame(StageSceneFunction scene);

// The pieces, for tests.
// The context of the menu over the session's records.
TitleContext MakeTitleContext(GameSession& session);
// Allocates the replay blocks and fills the records' start values (before
// the kit starts). False when a block cannot be allocated.
bool PrepareSession(GameSession& session);
// Start-up after StartKit: archive key, splash, 3D defaults, extra keys,
// title resources, GameState, replay list, pool sizes, sounds and music,
// the rest of the splash's 2000 ms. False when the window was closed.
bool StartTitle(GameSession& session);
// One title pass; false when the process is to quit (the Quit item or a
// closed window).
bool TitlePass(GameSession& session);
// Plays the run the menu asked for, then restores the title.
void PlayLaunch(GameSession& session);
// Writes both settings files and stops the kit.
void QuitGame(GameSession& session);

// The shot power a spell practice of `card` starts with: 24 for the first
// card of stage index 0 and 48 for its others, 72 and 96 for stage index 1,
// 128 from card 7 on.
int SpellPracticePower(int card);
