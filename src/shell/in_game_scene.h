// The in-game scene: plays one stage of a run. It allocates the stage's play
// objects, sets the stage up, runs attempts frame by frame until the stage is
// cleared, lost, left or retried, pays the clear bonus, records the replay's
// stage values, shows the clear tally, ends the run (clear flags, the replay
// save dialog, unlocks, the ending and the staff roll) and releases
// everything the stage allocated or loaded.
#pragma once

#include <cstdint>

#include "core/save_files.h"
#include "core/save_records.h"
#include "objects/camera_record.h"
#include "objects/play_records.h"
#include "scripts/stage_script.h"

struct GameState;

// Returns the score with which the run goes on, or 0 when the run ends.
int InGameScene(ReplayHeader& header, ReplayInputBuffer& buffer, ConfigRecord stageConfig, ConfigRecord& liveConfig,
                GameState& state, ReplayList& replays, std::int32_t (&bulletPoolSizes)[kGroupCount], int firstIndex,
                int replayCount);

// The clear bonus: N = ((stageIndex + 1) x 100 + graze) x pointItems x 10,
// times the lives setting's factor (8: 1/5, 7: 2/5, 6: 3/5, 5: 4/5, else 1),
// computed exactly in wide integers.
std::int64_t ClearBonus(int stageIndex, int graze, int pointItems, int livesSetting);
// The factor's display value (0.20 .. 1.00).
float LivesPenalty(int livesSetting);
// score + bonus held within the int range.
int AddScore(int score, std::int64_t bonus);

// The clear tally's texts, in drawing order (Shift-JIS where the text holds
// Japanese). Each line is at most 63 bytes.
inline constexpr int kTallyLines = 12;
struct TallyText {
  int x;
  int y;
  char text[64];
};
void FormatTally(const GameState& state, float playerLife, int livesSetting, TallyText (&lines)[kTallyLines]);

// What the save dialog writes: the name, the stage's settings as the
// replay's copy, then the slot's file. True when written.
bool SaveReplay(int slot, const char* cp932Name, ReplayHeader& header, const ReplayInputBuffer& buffer,
                const ConfigRecord& stageConfig);

// --- Observation of the scene by tests and tools ---------------------------

// The passes of one frame in their order.
enum class ScenePass {
  GameTick,
  InputFrame,
  StageController,
  PlayerShotAndBomb,
  PlayerControl,
  ActorUpdate,
  CollisionPass,
  CameraController,
  DrawListSort,
  MessagePump,
  FrameRenderer,
  MusicKeepAlive,
};

struct SceneView {
  GameState* state;
  Actor* actors;
  EffectSprite* sprites;
  CameraRecord* camera;
  StageWork* work;
  int attempt;  // 0 for the first attempt, +1 per retry
};

// Optional callbacks, all plain function addresses (any may be null):
// before every frame, after every pass, after every completed frame, and at
// the stage end (before the tally).
struct SceneObserver {
  void* context;
  void (*beforeFrame)(void* context, const SceneView& view);
  void (*afterPass)(void* context, ScenePass pass);
  void (*afterFrame)(void* context, const SceneView& view);
  void (*stageEnd)(void* context, const SceneView& view);
};
// Installs an observer for the following scenes (nullptr removes it).
void SetSceneObserver(const SceneObserver* observer);
