// Launches: a game (Start, Extra Start, Tutorial), a stage practice, the
// playback of a replay and a spell practice, each played stage by stage
// through the scene, and the title restored afterwards.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/stage_index.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "scripts/spell_cards.h"
#include "shell/bullet_pool_sizes.h"
#include "shell/title_loop.h"

namespace {

constexpr int kSeedMax = 20000000;

// The broken-down local time of the start-up clock reading.
void StoreDate(const std::time_t clock, ReplayHeader& header) {
  std::tm local{};
  localtime_r(&clock, &local);
  const int fields[9] = {local.tm_sec,  local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                         local.tm_year, local.tm_wday, local.tm_yday, local.tm_isdst};
  std::copy(fields, fields + 9, header.date);
}

// The fields every stage of every launch sets.
void SetStageFields(GameSession& s, int playMode, int stageIndex, int difficulty, int player) {
  GameState& state = *s.state;
  state.playMode = playMode;
  state.stageIndex = stageIndex;
  state.difficulty = difficulty;
  state.playerIndex = player;
  state.modelQuality = s.config.modelQuality;
  state.section = 0;
  state.bgmVolume = s.config.bgmVolume;
  state.seVolume = s.config.seVolume;
}

int RunStage(GameSession& s, const ConfigRecord& stageConfig, int stageIndex) {
  return s.scene(*s.header, *s.buffer, stageConfig, s.config, *s.state, *s.replays, s.bulletPoolSizes,
                 s.header->stageRecords[stageIndex].firstIndex, s.replayCount);
}

// A live run's first record: the live lives and bombs, the power given,
// input from the top of the log; no continues used so far.
void PrepareLiveRecord(GameSession& s, int stageIndex, int power) {
  ReplayHeader& header = *s.header;
  ReplayStageRecord& record = header.stageRecords[stageIndex];
  record.lives = s.config.lives;
  record.bombs = s.config.bombs;
  record.power = power;
  record.firstIndex = 0;
  header.stageRecords[0].endScore = 0;
  header.continuesUsed = 0;
}

void PlayGame(GameSession& s) {
  const TitleMenu& menu = s.menu;
  const bool tutorial = menu.topItem == 5;
  const bool extra = menu.topItem == 1;
  int stage = tutorial ? kTutorialStage : extra ? kExtraStage + std::clamp(menu.cursor, 4, 5) - 4 : kStage1;
  // The tutorial takes the shared cursor's difficulty, held within 0-3.
  const int difficulty = extra ? 4 : std::clamp(menu.cursor, 0, 3);
  const int player = tutorial ? 0 : std::clamp(menu.player, 0, kPlayerCount - 1);
  PrepareLiveRecord(s, stage, 0);
  // The whole run is played with the settings it started with: a binding
  // changed in the pause menu is saved at once but acts from the next run,
  // so the single settings copy a replay keeps is the one every recorded
  // frame was played with.
  const ConfigRecord runConfig = s.config;
  int score = 0;
  while (stage < kReplayStageCount) {
    const ReplayStageRecord& record = s.header->stageRecords[stage];
    SetBulletPoolSizes(stage, s.bulletPoolSizes);
    SetStageFields(s, kPlayGame, stage, difficulty, player);
    GameState& state = *s.state;
    state.stageSeed = RandomUpTo(kSeedMax);
    state.startLives = tutorial ? 3 : record.lives;
    state.bombs = tutorial ? 3 : record.bombs;
    state.power = record.power;
    state.score = score;
    const int result = RunStage(s, runConfig, stage);
    if (result == 0) break;
    score = result;
    stage += 1;
  }
}

void PlayStagePractice(GameSession& s) {
  const TitleMenu& menu = s.menu;
  const int stage = std::clamp(menu.stageCursor, 0, kPracticeStages - 1);
  const int difficulty = std::clamp(menu.cursor, 0, 3);
  const int player = std::clamp(menu.player, 0, kPlayerCount - 1);
  PrepareLiveRecord(s, stage, stage == kStage1 ? 0 : stage == kStage2 ? 64 : 128);
  const ReplayStageRecord& record = s.header->stageRecords[stage];
  SetBulletPoolSizes(stage, s.bulletPoolSizes);
  SetStageFields(s, kPlayStagePractice, stage, difficulty, player);
  GameState& state = *s.state;
  state.stageSeed = RandomUpTo(kSeedMax);
  state.startLives = record.lives;
  state.bombs = record.bombs;
  state.power = record.power;
  state.score = 0;
  const int result = RunStage(s, s.config, stage);
  const int index = PracticeHighScoreIndex(difficulty, player, stage);
  if (index >= 0 && result > gGlobalScoreBlock.PracticeHighScore[index]) {
    gGlobalScoreBlock.PracticeHighScore[index] = result;
    SaveSettingsAndScores(s.config, gGlobalScoreBlock);
  }
}

void PlayReplay(GameSession& s) {
  const TitleMenu& menu = s.menu;
  const int slot = menu.cursor;
  int stage = menu.stageCursor;
  if (stage < 0 || stage >= kReplayStageCount) return;
  // A slot that no longer loads (its file vanished or changed since the
  // listing) plays nothing rather than whatever the blocks held before.
  if (!LoadReplay(slot, *s.header, *s.buffer)) return;
  ReplayHeader& header = *s.header;
  std::memcpy(reinterpret_cast<unsigned char*>(&header.configCopy) + kReplayOptionsOffset,
              reinterpret_cast<const unsigned char*>(&s.config) + kReplayOptionsOffset,
              kConfigRecordSize - kReplayOptionsOffset);
  if (header.stageRecords[stage].endScore <= 0) return;
  // A stage before which nothing was recorded starts from 0.
  int score = stage == kStage1 ? 0 : std::max(header.stageRecords[stage - 1].endScore, 0);
  for (;;) {
    const ReplayStageRecord& record = header.stageRecords[stage];
    SetBulletPoolSizes(stage, s.bulletPoolSizes);
    SetStageFields(s, slot, stage, header.difficulty, header.playerIndex);
    GameState& state = *s.state;
    state.stageSeed = record.seed;
    state.startLives = record.lives;
    state.bombs = record.bombs;
    state.score = score;
    const int result = RunStage(s, header.configCopy, stage);
    if (result == 0 || stage + 1 >= kReplayStageCount || header.stageRecords[stage + 1].endScore <= 0) break;
    score = result;
    stage += 1;
  }
}

void PlaySpellPractice(GameSession& s) {
  const TitleMenu& menu = s.menu;
  const int card = menu.cardCursor;
  const int stage = SpellCardStage(card);
  if (stage < 0) return;
  PrepareLiveRecord(s, stage, SpellPracticePower(card));
  const ReplayStageRecord& record = s.header->stageRecords[stage];
  SetBulletPoolSizes(stage, s.bulletPoolSizes);
  SetStageFields(s, SpellPracticePlayMode(card), stage, std::clamp(menu.cursor, 0, 4),
                 std::clamp(menu.stageCursor, 0, kPlayerCount - 1));
  GameState& state = *s.state;
  state.stageSeed = RandomUpTo(kSeedMax);
  state.startLives = record.lives;
  state.bombs = record.bombs;
  state.score = 0;
  RunStage(s, s.config, stage);
}

}  // namespace

int SpellPracticePower(int card) {
  const int stage = SpellCardStage(card);
  if (stage == kStage1) return card == 0 ? 24 : 48;
  if (stage == kStage2) return card == 3 ? 72 : 96;
  return 128;
}

void PlayLaunch(GameSession& s) {
  const int kind = s.menu.launchKind;
  HaltSound(s.sounds.music);
  ResetFonts();
  ReleaseAllImages();
  ClearTitleResources(s.images);
  if (kind != kLaunchPlayback) StoreDate(s.startClock, *s.header);
  switch (kind) {
    case kLaunchGame:
      PlayGame(s);
      break;
    case kLaunchStagePractice:
      PlayStagePractice(s);
      break;
    case kLaunchPlayback:
      PlayReplay(s);
      break;
    case kLaunchSpellPractice:
      PlaySpellPractice(s);
      break;
    default:
      break;
  }
  // The settings and progress in memory stay the ones in force: everything
  // the run changed was written as it changed, and reading the files again
  // would only drop a change whose write failed.
  SetDrawBrightness(255, 255, 255);
  SelectBlendMode(kBlendNone, 255);
  SetVsyncWait(1);
  LoadTitleResources(s.images);
  for (ReplayStageRecord& record : s.header->stageRecords) record.endScore = -1;
  s.replayCount = ListReplays(*s.replays);
  gMotionScale = 1.0f;
  StartSound(s.sounds.music, kPlayLoop, 1);
  if (kind != kLaunchSpellPractice) ReturnToTitleScreen(s.menu);
  s.menu.launchKind = kLaunchNone;
}
