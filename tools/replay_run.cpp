#include "replay_run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/control_actions.h"
#include "core/save_files.h"
#include "platform/kit_backend.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "scripts/spell_cards.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/in_game_scene.h"
#include "shell/title_loop.h"

namespace {

struct RunContext {
  StageReport* report = nullptr;
  PlayStateHash hash = HashPlayState;
  bool keepFrameHashes = false;
  bool keepFrameTimes = false;
  std::chrono::steady_clock::time_point frameStart{};
  int frameLimit = 0;  // close the window after this many frames of the last attempt
  // Recording only.
  const ScriptedStage* script = nullptr;
  std::uint32_t walk = 0;
  // Spell-practice playback only: the log given to the live input.
  const ReplayInputBuffer* feed = nullptr;
  int feedFirstIndex = 0;
  const ConfigRecord* feedConfig = nullptr;
  const GameState* state = nullptr;
};

// The script's own numbers (never the game's generator): a mix of the
// script's seed and a frame number, so every attempt gets the same input at
// the same frame.
std::uint32_t ScriptNumber(std::uint32_t seed, std::uint32_t n) {
  std::uint32_t x = seed * 0x9E3779B9u ^ (n + 0x7F4A7C15u) * 0x85EBCA6Bu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Scripted answers to the modal waits. A frame of play pumps messages a few
// times; more pumps before the next frame starts mean a modal loop is
// waiting for keys. Each answer is one pump with the key pressed after
// enough pumps with nothing held for the loop's release check and input
// delay (at most 15 pumps).
struct PromptAnswers {
  int pumps = 0;            // since the frame began (or the stage ended)
  bool stageEnded = false;  // the tally and the save dialog come next
  const GameState* state = nullptr;
  bool timedOut = false;
};
PromptAnswers gAnswers;
int gMenuPumps = 0;

constexpr int kFramePumps = 4;
constexpr int kAnswerGap = 16;

void AnswerPrompts(NullInput& input, int) {
  const int pumps = ++gAnswers.pumps;
  // The clear tally ends on confirm held; the save dialog that may follow
  // takes that as held from before and waits for its release.
  if (gAnswers.stageEnded && pumps == 1) {
    input.padButtons = 0x10;
    return;
  }
  if (!gAnswers.stageEnded && pumps <= kFramePumps) return;  // an ordinary frame keeps its input
  if (pumps > kModalPumpLimit) {
    gAnswers.timedOut = true;
    input = NullInput{};
    CloseNullWindow();
    return;
  }
  input.padButtons = 0;
  if (pumps % kAnswerGap != 0) return;
  if (!gAnswers.stageEnded) {
    input.padButtons = 0x20;  // the continue prompt: no
  } else {
    // The save dialog: to "いいえ" (cursor 1), then confirm.
    const bool onNo = gAnswers.state != nullptr && gAnswers.state->menuCursor == 1;
    input.padButtons = onNo ? 0x10 : 0x04;
  }
}

// The pause menu's keys for a retry: nothing, down, release, confirm,
// release; then the modal answers (and their limit) as anywhere else.
void RetryMenuScript(NullInput& input, int pump) {
  static constexpr int kPads[] = {0, 0, 0x01, 0, 0x10, 0};
  ++gMenuPumps;
  if (gMenuPumps < 6) {
    input.padButtons = kPads[gMenuPumps];
    return;
  }
  AnswerPrompts(input, pump);
}

// A frame begins: the modal answers start counting again.
void StartFramePumps(const GameState* state) {
  gAnswers.pumps = 0;
  gAnswers.stageEnded = false;
  gAnswers.state = state;
  SetNullInputScript(AnswerPrompts);
}

void BeforeFrame(void* context, const SceneView& view) {
  auto& run = *static_cast<RunContext*>(context);
  NullInput& input = NullBackendInput();
  input = NullInput{};
  StartFramePumps(view.state);
  if (run.keepFrameTimes) run.frameStart = std::chrono::steady_clock::now();
  if (run.script == nullptr) return;  // playback: the viewer touches nothing
  const ConfigRecord& c = run.script->config;
  const int frame = view.state->frameIndex + 1;
  if (view.attempt == 0 && frame == run.script->lastLifeLostAtFrame) {
    // Shot down with no life left: the player goes down as a hit does.
    Actor& player = view.actors[0];
    player.life = 0.0f;
    player.role = -1;
    player.timer = 10.0f;
  }
  // A retried run may have played its first attempt on another script.
  const std::uint32_t walk =
      view.attempt == 0 && run.script->firstAttemptInputSeed != 0 ? run.script->firstAttemptInputSeed : run.walk;
  const int direction = static_cast<int>(ScriptNumber(walk, static_cast<std::uint32_t>(frame / 16)) % 9);
  static constexpr int kDirections[9] = {0, 0x01, 0x02, 0x04, 0x08, 0x01 | 0x02, 0x01 | 0x04, 0x08 | 0x02, 0x08 | 0x04};
  int pad = kDirections[direction];
  if (c.shotDevice == kDevicePad) pad |= c.shotKey;
  const std::uint32_t r = ScriptNumber(walk + 1, static_cast<std::uint32_t>(frame));
  if (r % 97 == 0 && c.bombDevice == kDevicePad) pad |= c.bombKey;
  if (r % 7 == 0 && c.lockDevice == kDevicePad) pad |= c.lockKey;
  if ((r >> 8) % 5 == 0 && c.aimingDevice == kDevicePad) pad |= c.aimingKey;
  if (view.attempt == 0 && frame == run.script->retryAtFrame && c.pauseDevice == kDevicePad) {
    pad |= c.pauseKey;
    gMenuPumps = 0;
    SetNullInputScript(RetryMenuScript);
  }
  input.padButtons = pad;
  input.mouseX = 400;
  input.mouseY = 300;
}

// The live input that reads back as the logged words: the pad bits as they
// are, and for the extra word the mouse buttons, a stick, mouse position and
// wheel that fall in the same ranges the live input frame sorts them into.
void FeedLoggedWords(NullInput& input, ReplayWords words, const ConfigRecord& config) {
  // As a playback does, a logged pause key opens no menu.
  if (config.pauseDevice == kDevicePad) words.padWord &= ~config.pauseKey;
  if (config.pauseDevice == kDeviceMouse) words.extraWord &= ~config.pauseKey;
  const int w = words.extraWord;
  input.padButtons = words.padWord;
  input.mouseButtons = w & 0xFF;
  input.stickY = (w & 0x100) != 0 ? 1000 : (w & 0x200) != 0 ? -1000 : 0;
  input.stickX = (w & 0x400) != 0 ? -1000 : (w & 0x800) != 0 ? 1000 : 0;
  input.mouseY = (w & 0x1000) != 0 ? 0 : (w & 0x2000) != 0 ? 600 : 300;
  input.mouseX = (w & 0x4000) != 0 ? 0 : (w & 0x8000) != 0 ? 800 : 400;
  input.wheel = (w & 0x10000) != 0 ? 1 : (w & 0x20000) != 0 ? -1 : 0;
}

// Between the tick (which counts the frame) and the input frame (which
// reads it): the logged words of this frame become the live input.
void AfterPass(void* context, ScenePass pass) {
  auto& run = *static_cast<RunContext*>(context);
  if (pass != ScenePass::GameTick || run.feed == nullptr) return;
  const ReplayWords words = ReadReplayWords(*run.feed, run.feedFirstIndex + run.state->frameIndex);
  FeedLoggedWords(NullBackendInput(), words, *run.feedConfig);
}

// At the stage end the player holds confirm, so the clear tally ends at once.
// The stage's final hash is taken here, after the last completed frame.
void StageEnd(void* context, const SceneView& view) {
  auto& run = *static_cast<RunContext*>(context);
  run.report->hash = run.hash(*view.state, view.actors, view.sprites);
  run.report->cleared = view.state->gameOutcome == kOutcomeCleared;
  NullBackendInput() = NullInput{};
  NullBackendInput().padButtons = 0x10;
  gAnswers.pumps = 0;
  gAnswers.stageEnded = true;
  SetNullInputScript(AnswerPrompts);
}

void AfterFrame(void* context, const SceneView& view) {
  auto& run = *static_cast<RunContext*>(context);
  StageReport& report = *run.report;
  if (run.keepFrameTimes) {
    const std::chrono::duration<float, std::micro> spent = std::chrono::steady_clock::now() - run.frameStart;
    report.frameMicros.push_back(spent.count());
  }
  if (run.keepFrameHashes) {
    report.frameHashes.push_back(run.hash(*view.state, view.actors, view.sprites));
    report.frameAttempts.push_back(view.attempt);
  }
  report.frames = view.state->frameIndex;
  report.attempts = view.attempt + 1;
  const bool lastAttempt = run.script == nullptr || run.script->retryAtFrame < 0 || view.attempt > 0;
  if (run.frameLimit > 0 && lastAttempt && view.state->frameIndex >= run.frameLimit) CloseNullWindow();
}

// What the title shell sets before each stage.
void LaunchStage(GameState& state, const ConfigRecord& live, int playMode, int stageIndex, int difficulty,
                 int playerIndex, int seed, int lives, int bombs, int score) {
  state.playMode = playMode;
  state.stageIndex = stageIndex;
  state.difficulty = difficulty;
  state.playerIndex = playerIndex;
  state.modelQuality = live.modelQuality;
  state.stageSeed = seed;
  state.startLives = lives;
  state.bombs = bombs;
  state.score = score;
  state.section = 0;
  state.bgmVolume = live.bgmVolume;
  state.seVolume = live.seVolume;
}

std::unique_ptr<GameState> FreshState() {
  auto state = std::make_unique<GameState>();
  ResetGameState(*state);
  gTutorialLevel = kTutorialLevelAll;
  ClearVirtualButtons();
  return state;
}

}  // namespace

bool StartHeadlessKit() {
  if (IsKitStarted()) {
    ResetNullBackend();
    return true;
  }
  SelectKitBackend(NullBackend());
  ResetNullBackend();
  return StartKit() == 0;
}

bool ReadReplayFile(const char* path, ReplayData& replay) {
  if (!LoadReplayFile(path, replay.header, *replay.buffer)) return false;
  replay.spellCard = -1;  // a replay file never holds a spell practice
  return true;
}

namespace {

// The spell practice of the recorded card again, live, on the logged input.
StageReport PlayBackSpellPractice(ReplayData& replay, int frameLimit, bool keepFrameHashes, bool keepFrameTimes,
                                  PlayStateHash hash) {
  const ReplayHeader& header = replay.header;
  const int card = replay.spellCard;
  const int stage = SpellCardStage(card);
  StageReport report;
  report.stageIndex = stage;
  if (stage < 0 || stage >= kReplayStageCount) return report;
  const ReplayStageRecord record = header.stageRecords[stage];
  ConfigRecord stageConfig = header.configCopy;
  ConfigRecord liveConfig = header.configCopy;
  auto state = FreshState();
  std::int32_t pools[kGroupCount];
  ResetBulletPoolSizes(pools);
  SetBulletPoolSizes(stage, pools);
  LaunchStage(*state, liveConfig, SpellPracticePlayMode(card), stage, header.difficulty, header.playerIndex,
              record.seed, record.lives, record.bombs, 0);
  RunContext run;
  run.report = &report;
  run.hash = hash;
  run.keepFrameHashes = keepFrameHashes;
  run.keepFrameTimes = keepFrameTimes;
  run.frameLimit = frameLimit;
  run.feed = replay.buffer.get();
  run.feedFirstIndex = record.firstIndex;
  run.feedConfig = &stageConfig;
  run.state = state.get();
  const SceneObserver observer{&run, BeforeFrame, AfterPass, AfterFrame, StageEnd};
  SetSceneObserver(&observer);
  ResetNullBackend();
  gAnswers = PromptAnswers{};
  // The live input frame logs the words it reads and the live stage end
  // writes its records into the header: copies keep the replay as it was.
  const auto log = std::make_unique<ReplayInputBuffer>(*replay.buffer);
  ReplayHeader scratchHeader = header;
  ReplayList list{};
  InGameScene(scratchHeader, *log, stageConfig, liveConfig, *state, list, pools, record.firstIndex, 0);
  SetSceneObserver(nullptr);
  SetNullInputScript(nullptr);
  ResetNullBackend();
  report.modalTimedOut = gAnswers.timedOut;
  report.score = state->score;
  return report;
}

// The frames a stage's recording ran, from where the next record's words
// begin; 0 (not known) when the next record's first index does not lie after
// this one's, as in an unplayed record that holds anything at all.
int RecordedFrames(const ReplayStageRecord& record, const ReplayStageRecord& next) {
  const std::int64_t frames = static_cast<std::int64_t>(next.firstIndex) - record.firstIndex - 1;
  return frames > 0 && frames <= INT32_MAX ? static_cast<int>(frames) : 0;
}

}  // namespace

std::vector<StageReport> PlayBackReplay(ReplayData& replay, int firstStage, int frameLimit, bool keepFrameHashes,
                                        bool keepFrameTimes, PlayStateHash hash) {
  std::vector<StageReport> reports;
  if (!StartHeadlessKit()) return reports;
  if (replay.spellCard >= 0) {
    reports.push_back(PlayBackSpellPractice(replay, frameLimit, keepFrameHashes, keepFrameTimes, hash));
    return reports;
  }
  ReplayHeader& header = replay.header;
  int stage = firstStage;
  if (stage < 0) {
    for (int s = 0; s < kReplayStageCount && stage < 0; ++s) {
      if (header.stageRecords[s].endScore > 0) stage = s;
    }
    if (stage < 0) return reports;
  }
  const ConfigRecord live{};
  ConfigRecord stageConfig = header.configCopy;
  std::memcpy(reinterpret_cast<char*>(&stageConfig) + kReplayOptionsOffset,
              reinterpret_cast<const char*>(&live) + kReplayOptionsOffset, kConfigRecordSize - kReplayOptionsOffset);
  ConfigRecord liveConfig = live;
  auto state = FreshState();
  std::int32_t pools[kGroupCount];
  ResetBulletPoolSizes(pools);
  ReplayList list{};
  if (stage >= kReplayStageCount) return reports;
  // The first stage may be one the records do not call played (a recording
  // cut short by its frame count): its start must still lie inside the log.
  const std::int32_t firstIndex = header.stageRecords[stage].firstIndex;
  if (firstIndex < 0 || firstIndex >= kReplayFrames) return reports;
  // A stage before which nothing was recorded starts from 0, as in the game.
  int score = stage > 0 ? std::max(header.stageRecords[stage - 1].endScore, 0) : 0;
  bool first = true;
  while (stage >= 0 && stage < kReplayStageCount) {
    const ReplayStageRecord record = header.stageRecords[stage];
    if (!first && record.endScore <= 0) break;
    first = false;
    StageReport report;
    report.stageIndex = stage;
    RunContext run;
    run.report = &report;
    run.hash = hash;
    run.keepFrameHashes = keepFrameHashes;
    run.keepFrameTimes = keepFrameTimes;
    int frames = 0;
    if (stage + 1 < kReplayStageCount) frames = RecordedFrames(record, header.stageRecords[stage + 1]);
    if (frames <= 0 || (frameLimit > 0 && frameLimit < frames)) frames = frameLimit;
    run.frameLimit = frames;
    const SceneObserver observer{&run, BeforeFrame, nullptr, AfterFrame, StageEnd};
    SetSceneObserver(&observer);
    SetBulletPoolSizes(stage, pools);
    LaunchStage(*state, liveConfig, 0, stage, header.difficulty, header.playerIndex, record.seed, record.lives,
                record.bombs, score);
    ResetNullBackend();
    gAnswers = PromptAnswers{};
    const int result =
        InGameScene(header, *replay.buffer, stageConfig, liveConfig, *state, list, pools, record.firstIndex, 0);
    SetSceneObserver(nullptr);
    SetNullInputScript(nullptr);
    report.modalTimedOut = gAnswers.timedOut;
    report.score = state->score;
    reports.push_back(std::move(report));
    ResetNullBackend();
    // A stage ended by its frame count (the recording stopped there, or
    // frameLimit) goes on to the next recorded stage with the recorded
    // score, as the recording did.
    score = result != 0 ? result : record.endScore;
    if (score <= 0) break;
    stage += 1;
  }
  return reports;
}

StageReport RecordScriptedStage(const ScriptedStage& script, ReplayData& replay, int slot, PlayStateHash hash) {
  StageReport report;
  report.stageIndex = script.stageIndex;
  if (!StartHeadlessKit()) return report;
  ReplayHeader& header = replay.header;
  header = ReplayHeader{};
  for (ReplayStageRecord& r : header.stageRecords) r.endScore = -1;
  std::memset(replay.buffer.get(), 0, sizeof(ReplayInputBuffer));
  const int s = script.stageIndex;
  const bool tutorial = s == 8;
  const bool spellPractice = script.playMode <= SpellPracticePlayMode(0);
  replay.spellCard = spellPractice ? -3 - script.playMode : -1;
  ReplayStageRecord& record = header.stageRecords[s];
  record.lives = tutorial ? 3 : script.config.lives;
  record.bombs = tutorial ? 3 : script.config.bombs;
  record.power = script.playMode == kPlayStagePractice ? (s == 0   ? 0
                                                          : s == 1 ? 64
                                                                   : 128)
                 : spellPractice                       ? SpellPracticePower(replay.spellCard)
                                                       : 0;
  record.firstIndex = 0;
  header.stageRecords[0].endScore = 0;
  header.continuesUsed = 0;

  ConfigRecord liveConfig = script.config;
  std::unique_ptr<GameState> fresh;
  GameState* state = script.carriedState;
  if (state == nullptr) {
    fresh = FreshState();
    state = fresh.get();
  }
  std::int32_t pools[kGroupCount];
  ResetBulletPoolSizes(pools);
  SetBulletPoolSizes(s, pools);
  LaunchStage(*state, liveConfig, script.playMode, s, script.difficulty, tutorial ? 0 : script.playerIndex, script.seed,
              record.lives, record.bombs, 0);
  RunContext run;
  run.report = &report;
  run.hash = hash;
  run.keepFrameHashes = true;
  run.frameLimit = script.frames;
  run.script = &script;
  run.walk = script.inputSeed == 0 ? 1u : script.inputSeed;
  const SceneObserver observer{&run, BeforeFrame, nullptr, AfterFrame, StageEnd};
  SetSceneObserver(&observer);
  ReplayList list{};
  gAnswers = PromptAnswers{};
  InGameScene(header, *replay.buffer, script.config, liveConfig, *state, list, pools, 0, 0);
  SetSceneObserver(nullptr);
  SetNullInputScript(nullptr);
  ResetNullBackend();
  report.modalTimedOut = gAnswers.timedOut;
  report.score = state->score;
  header.configCopy = script.config;
  SetReplayName(header, "script");
  if (slot >= 0) report.replaySaved = SaveReplay(slot, "script", header, *replay.buffer, script.config);
  return report;
}
