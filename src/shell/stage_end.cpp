/*
 * Handles the end of a stage: the clear bonus and its tally screen, the stage's entry in the
 * replay header, the replay save dialog, and the clear and unlock records of the global score
 * block, ending with the ending sequence. Score arithmetic runs in 128-bit values and is clamped,
 * so large graze or point-item counts cannot overflow. The dialog moves through three steps: a
 * question, a slot list and name entry. A failed write returns to the question with a note. Clear
 * flags are set when the dialog opens, before any answer, and every unlock or flag change writes
 * the score file at once.
 */
#include "shell/stage_end.h"

#include <cstdio>
#include <cstring>

#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_input.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "render/end_screens.h"
#include "shell/game_tick.h"
#include "shell/in_game_scene.h"
#include "shell/release_keys.h"

namespace {

constexpr int kSoundA = 1;
constexpr int kSoundB = 2;
constexpr int kSoundShift = 3;
constexpr int kSoundExtend = 15;

void Play(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

__extension__ typedef __int128 Wide;

int SaturateToInt(Wide v) {
  if (v > static_cast<Wide>(INT32_MAX)) return INT32_MAX;
  if (v < static_cast<Wide>(INT32_MIN)) return INT32_MIN;
  return static_cast<int>(v);
}

// Gives the lives setting's penalty in fifths, matching LivesPenalty exactly (setting 7 gives 2,
// that is 0.4), so the factor the tally shows is the one the bonus uses.
int PenaltyFifths(int livesSetting) {
  switch (livesSetting) {
    case 8:
      return 1;
    case 7:
      return 2;
    case 6:
      return 3;
    case 5:
      return 4;
    default:
      return 5;
  }
}

}  // namespace

// Computes ((stage + 1) * 100 + graze) * pointItems * 10 * fifths / 5, multiplying before the
// truncating division. For stageIndex 2, graze 150, 40 point items and setting 7: 450 * 40 * 10 =
// 180000, then * 2 / 5 = 72000. This equals the tally's (stage * 1000 + graze * 10) * items *
// penalty.
std::int64_t ClearBonus(int stageIndex, int graze, int pointItems, int livesSetting) {
  const Wide n = (static_cast<Wide>(stageIndex + 1) * 100 + graze) * pointItems * 10;
  const Wide bonus = n * PenaltyFifths(livesSetting) / 5;
  if (bonus > static_cast<Wide>(INT64_MAX)) return INT64_MAX;
  if (bonus < static_cast<Wide>(INT64_MIN)) return INT64_MIN;
  return static_cast<std::int64_t>(bonus);
}

float LivesPenalty(int livesSetting) {
  switch (livesSetting) {
    case 8:
      return 0.2f;
    case 7:
      return 0.4f;
    case 6:
      return 0.6f;
    case 5:
      return 0.8f;
    default:
      return 1.0f;
  }
}

// The sum is formed in 128 bits and then clamped to the int range, so INT32_MAX - 5 plus a bonus
// of 100 stays at INT32_MAX.
int AddScore(int score, std::int64_t bonus) { return SaturateToInt(static_cast<Wide>(score) + bonus); }

void FormatTally(const GameState& state, float playerLife, int livesSetting, TallyText (&lines)[kTallyLines]) {
  const std::int64_t total = ClearBonus(state.stageIndex, state.graze, state.pointItems, livesSetting);
  int k = 0;
  auto line = [&](int x, int y, const char* format, auto... values) {
    lines[k].x = x;
    lines[k].y = y;
    std::snprintf(lines[k].text, sizeof lines[k].text, format, values...);
    ++k;
  };
  line(600, 100, "Score:%09d", state.score);
  line(650, 200, "Player:%.0f", static_cast<double>(playerLife));
  line(650, 220, "Bomb:%d", state.bombs);
  line(650, 280, "Power:%d", state.power);
  line(650, 300, "Graze:%d", state.graze);
  line(650, 320, QV_CP932("点:%d"), state.pointItems);
  line(250, 150, "%s", "Stage Clear");
  line(250, 190, "Stage * 1000 = %6d", (state.stageIndex + 1) * 1000);
  // The product is clamped so it fits the %6d field's int argument.
  line(250, 210, "Graze *   10 = %6d", SaturateToInt(static_cast<Wide>(state.graze) * 10));
  line(300, 230, QV_CP932("*　Point Item %3d"), state.pointItems);
  line(250, 270, "Player Penalty * %.2f", static_cast<double>(LivesPenalty(livesSetting)));
  line(250, 290, "Total     =    %6lld", static_cast<long long>(total));
}

// Nothing is paid on a return to the title. The bonus uses the lives setting of the run's own
// config copy, and an extend check between previousScore and the new score adds one life and plays
// its sound.
void PayClearBonus(GameState& state, const ConfigRecord& stageConfig, const SoundSet& sounds, Actor* actors) {
  if (state.gameOutcome == kOutcomeTitle) return;
  const std::int64_t bonus = ClearBonus(state.stageIndex, state.graze, state.pointItems, stageConfig.lives);
  state.score = AddScore(state.score, bonus);
  if (PassesExtend(state.previousScore, state.score)) {
    actors[0].life += 1.0f;
    Play(sounds, kSoundExtend);
  }
}

// Only a recording run writes here, and only for a stage index inside the header's records.
void RecordStageEnd(GameState& state, ReplayHeader& header, int firstIndex, const Actor* actors) {
  if (state.playMode >= 0) return;
  if (state.stageIndex < 0 || state.stageIndex >= kReplayStageCount) return;
  // Recording stops at the end of the input log while the run goes on: a
  // stage that ran past it would play back its last frames without their
  // input, so only a stage whose every frame was recorded is in the replay.
  const bool whole = StageInputFitsLog(firstIndex, state.frameIndex);
  header.stageRecords[state.stageIndex].endScore = whole ? state.score : -1;
  if (state.stageIndex < kTutorialStage) {
    ReplayStageRecord& next = header.stageRecords[state.stageIndex + 1];
    // The next stage starts one frame after this stage's last frame: with firstIndex 0 and
    // frameIndex 5999 it gets 6000. The sum is formed in 64 bits and clamped to INT32_MAX.
    next.firstIndex = static_cast<std::int32_t>(static_cast<std::int64_t>(state.frameIndex) + firstIndex + 1 > INT32_MAX
                                                    ? INT32_MAX
                                                    : state.frameIndex + firstIndex + 1);
    next.lives = TruncToInt(actors[0].life);
    next.bombs = state.bombs;
    next.power = state.power;
  }
  // Copied at every stage end, so the header holds the count as of the last recorded stage.
  header.continuesUsed = state.continuesUsed;
}

// The tally is reformatted and redrawn each frame until 0x10 is held or the window closes; the pad
// word is also kept in state.padWord.
void ClearTally(GameState& state, const ConfigRecord& stageConfig, const Actor* actors) {
  TallyText lines[kTallyLines];
  while (PumpMessages() != -1) {
    const int pad = PadBits();
    state.padWord = pad;
    if ((pad & 0x10) != 0) break;
    FormatTally(state, actors[0].life, stageConfig.lives, lines);
    ClearTarget();
    BlitImage(0, 0, state.scoreImage, 1);
    for (int i = 0; i < kTallyLines; ++i) {
      const int colour = i == 6 ? kShared.Yellow : (i == 9 || i == 10) ? kShared.Red : kShared.White;
      const KitHandle font = i == 0 ? state.font14 : state.popFont20;
      DrawTextWithFont(lines[i].x, lines[i].y, lines[i].text, colour, font, 0);
    }
    PresentFrame();
  }
}

// Returns -1 when the run's last frame still fits the log. Otherwise it counts the stage records
// with a positive endScore, which leaves out the -1 marks of cut stages.
int ReplayStagesWhenCutShort(const ReplayHeader& header, int firstIndex, int lastFrame) {
  if (StageInputFitsLog(firstIndex, lastFrame)) return -1;
  int held = 0;
  for (const ReplayStageRecord& record : header.stageRecords) held += record.endScore > 0 ? 1 : 0;
  return held;
}

// No dialog after a continue, or for the tutorial and stages indexed after it. Normal play asks on
// a game over or on clearing the run's last stage; stage practice asks on either a clear or a game
// over; other modes never ask.
bool SaveDialogDue(const GameState& state) {
  if (state.continuesUsed != 0 || state.stageIndex >= kTutorialStage) return false;
  if (state.playMode == kPlayGame) {
    if (state.gameOutcome == kOutcomeGameOver) return true;
    return state.gameOutcome == kOutcomeCleared && IsRunsLastStage(state);
  }
  if (state.playMode == kPlayStagePractice) {
    return state.gameOutcome == kOutcomeCleared || state.gameOutcome == kOutcomeGameOver;
  }
  return false;
}

// On difficulty 0 the run ends with stage 5; on other difficulties it ends with stage 6 or later.
bool IsRunsLastStage(const GameState& state) {
  return state.stageIndex >= kStage6 || (state.stageIndex == kStage5 && state.difficulty == 0);
}

bool ClearedFinalStage(const GameState& state) {
  return state.playMode == kPlayGame && state.stageIndex < kTutorialStage && state.gameOutcome == kOutcomeCleared &&
         IsRunsLastStage(state);
}

namespace {

// Only a cleared normal game without the cheat counts. Rows 0-3 follow the difficulty, while
// difficulty 4 uses row 4 for the extra stage and row 5 for the phantasm stage. The score file is
// written whenever the first two checks pass.
void SetClearFlags(const GameState& state) {
  if (state.playMode != kPlayGame || state.gameOutcome != kOutcomeCleared || state.cheatFlag != 0) return;
  const int player = state.playerIndex;
  if (player < 0 || player >= kPlayerCount) return;
  if (state.difficulty >= 0 && state.difficulty <= 3) {
    gGlobalScoreBlock.ClearFlags[state.difficulty][player] = 1;
  } else if (state.difficulty == 4 && state.stageIndex == kExtraStage) {
    gGlobalScoreBlock.ClearFlags[4][player] = 1;
  } else if (state.difficulty == 4 && state.stageIndex == kPhantasmStage) {
    gGlobalScoreBlock.ClearFlags[5][player] = 1;
  }
  WriteScoreFile();
}

const char* const kPlayerNames[kPlayerCount] = {"KaeloＡ", "KaeloＢ", "VennarＡ", "VennarＢ", "TirsaＡ", "TirsaＢ"};
const char* const kLevelNames[5] = {"Easy", "Nomal", "Hard", "Lunatic", "Extra"};

// Converts each name to code page 932 on first use and keeps it in a static string, so the
// returned pointer stays valid; an out-of-range index gives "".
const char* PlayerName(int player) {
  static std::string names[kPlayerCount];
  if (player < 0 || player >= kPlayerCount) return "";
  if (names[player].empty()) names[player] = Cp932FromUtf8(kPlayerNames[player]);
  return names[player].c_str();
}

void DrawSlotList(const GameState& state, const ReplayList& replays, int count, int cursor) {
  DrawTextWithFont(280, 80, QV_CP932("どこに保存しますか？"), kShared.Orange, state.popFont20, 0);
  const int xs[5] = {80, 180, 280, 480, 630};
  const char* heads[5] = {"No", "Name", "Date", "Player", "Rank"};
  for (int i = 0; i < 5; ++i) DrawTextWithFont(xs[i], 120, heads[i], kShared.White, state.popFont20, 0);
  // One row per saved replay, capped at kReplaySlots, 20 pixels apart; the cursor row is drawn
  // red.
  for (int i = 0; i < count && i < kReplaySlots; ++i) {
    const ReplayHeader& h = replays.headers[i];
    const int y = 160 + 20 * i;
    const int colour = i == cursor ? kShared.Red : kShared.White;
    DrawTextFormattedWithFont(80, y, colour, state.popFont14, 0, "No.%02d", i);
    // The name field is copied into a buffer one byte longer and zero-filled, so a full-length
    // name still prints terminated.
    char name[kReplayNameSize + 1] = {};
    std::memcpy(name, h.name, kReplayNameSize);
    DrawTextFormattedWithFont(180, y, colour, state.popFont14, 0, "%s", name);
    // The year is stored counted from 1900 and the month counted from 0, so both are adjusted for
    // display.
    DrawTextFormattedWithFont(280, y, colour, state.popFont14, 0, "%02d/%02d/%02d", h.date[5] + 1900, h.date[4] + 1,
                              h.date[3]);
    DrawTextWithFont(480, y, PlayerName(h.playerIndex), colour, state.popFont14, 0);
    if (h.difficulty >= 0 && h.difficulty < 5)
      DrawTextWithFont(630, y, kLevelNames[h.difficulty], colour, state.popFont14, 0);
  }
  // While a slot is free, a NEW row follows the list at index count, and the slot cursor can
  // select it.
  if (count < kReplaySlots) {
    DrawTextWithFont(80, 160 + 20 * count, "NEW", cursor == count ? kShared.Red : kShared.White, state.popFont14, 0);
  }
}

}  // namespace

bool SaveReplay(int slot, const char* cp932Name, ReplayHeader& header, const ReplayInputBuffer& buffer,
                const ConfigRecord& stageConfig) {
  // A null name is stored as an empty name. The run's config copy is written into the header so
  // playback reads the bindings the run was recorded with.
  SetReplayName(header, cp932Name != nullptr ? std::string_view(cp932Name) : std::string_view());
  header.configCopy = stageConfig;
  return WriteReplayFile(slot, header, buffer);
}

namespace {

// What the question page says besides its question: how many stages a
// replay cut short by the log's length holds, and that the last save failed.
void DrawSaveNotes(const GameState& state, int stagesWhenCutShort, bool saveFailed) {
  // A value of -1 (the run fit the log) shows no stage note.
  if (stagesWhenCutShort == 0) {
    DrawTextWithFont(150, 200, QV_CP932("記録の上限のため、リプレイに残るステージはありません。"), kShared.White,
                     state.popFont20, 0);
  } else if (stagesWhenCutShort > 0) {
    DrawTextFormattedWithFont(150, 200, kShared.White, state.popFont20, 0,
                              QV_CP932("記録の上限のため、リプレイに残るのは%dステージです。"), stagesWhenCutShort);
  }
  if (saveFailed) {
    DrawTextWithFont(250, 240, QV_CP932("リプレイを保存できませんでした。"), kShared.Red, state.popFont20, 0);
  }
}

}  // namespace

// Returns true only when retry is chosen; saving, declining or closing the window return false.
// Keys act on release through ReleaseKeys, and each positive keyRepeatDelay frame drops the key
// and counts down by one.
bool ReplaySaveDialog(GameState& state, ReplayHeader& header, const ReplayInputBuffer& buffer,
                      const ConfigRecord& stageConfig, const ReplayList& replays, int replayCount,
                      const SoundSet& sounds, int stagesWhenCutShort) {
  state.menuCursor = 0;
  state.keyRepeatDelay = 10;
  WaitMilliseconds(1000);
  SetClearFlags(state);
  // Clamps the reported count into 0..kReplaySlots, so a negative count lists nothing.
  const int count = replayCount < 0 ? 0 : replayCount > kReplaySlots ? kReplaySlots : replayCount;
  int step = 0;
  int slot = 0;
  bool saveFailed = false;
  // Keys already held when the dialog opens are ignored until everything has been released once.
  ReleaseKeys keys = StartReleaseKeys(PadBits());
  while (PumpMessages() != -1) {
    state.padWord = PadBits();
    int key = StepReleaseKeys(keys, state.padWord);
    if (state.keyRepeatDelay > 0) {
      state.keyRepeatDelay -= 1;
      key = 0;
    }
    ClearTarget();
    BlitImage(0, 0, state.scoreImage, 1);
    if (step == 0) {
      if ((key & 0x04) != 0) {
        // The three choices wrap both ways: 0x04 from 2 goes to 0, and 0x02 from 0 goes to 2.
        state.menuCursor = state.menuCursor >= 2 ? 0 : state.menuCursor + 1;
        Play(sounds, kSoundShift);
        state.keyRepeatDelay = 10;
      } else if ((key & 0x02) != 0) {
        state.menuCursor = state.menuCursor <= 0 ? 2 : state.menuCursor - 1;
        Play(sounds, kSoundShift);
        state.keyRepeatDelay = 10;
      } else if ((key & 0x10) != 0) {
        if (state.menuCursor == 0) {
          Play(sounds, kSoundA);
          step = 1;
          state.keyRepeatDelay = 15;
          // The slot cursor starts on the NEW row when one is free (count 3 gives slot 3), else on
          // the last slot.
          slot = count < kReplaySlots ? count : kReplaySlots - 1;
        } else if (state.menuCursor == 1) {
          Play(sounds, kSoundA);
          PresentFrame();
          return false;
        } else {
          // Retry returns without a sound.
          PresentFrame();
          return true;
        }
      }
      DrawTextWithFont(250, 150, QV_CP932("リプレイを残しますか？"), kShared.Yellow, state.popFont20, 0);
      DrawSaveNotes(state, stagesWhenCutShort, saveFailed);
      const char* choices[3] = {QV_CP932("はい"), QV_CP932("いいえ"), QV_CP932("リトライ")};
      for (int i = 0; i < 3; ++i) {
        DrawTextWithFont(220 + 80 * i, 300, choices[i], i == state.menuCursor ? kShared.Red : kShared.White,
                         state.popFont20, 0);
      }
    } else if (step == 1) {
      if ((key & 0x08) != 0) {
        if (slot > 0) slot -= 1;
        Play(sounds, kSoundShift);
        state.keyRepeatDelay = 10;
      } else if ((key & 0x01) != 0) {
        // The cursor can reach count, the NEW row, but never passes the last slot.
        if (slot < count && slot < kReplaySlots - 1) slot += 1;
        Play(sounds, kSoundShift);
        state.keyRepeatDelay = 10;
      } else if ((key & 0x10) != 0) {
        Play(sounds, kSoundA);
        step = 2;
        state.keyRepeatDelay = 15;
      } else if ((key & 0x20) != 0) {
        Play(sounds, kSoundB);
        step = 0;
        state.keyRepeatDelay = 15;
      }
      DrawSlotList(state, replays, count, slot);
    } else {
      DrawTextWithFont(250, 150, QV_CP932("名前を入力してください。"), kShared.Yellow, state.popFont20, 0);
      // The name buffer is zero-filled before ReadTextEntry fills it in this same frame, limited
      // to kReplayNameMaxBytes.
      char name[kReplayNameSize] = {};
      ReadTextEntry(250, 300, static_cast<int>(kReplayNameMaxBytes), name, 0);
      Play(sounds, kSoundA);
      if (SaveReplay(slot, name, header, buffer, stageConfig)) {
        PresentFrame();
        return false;
      }
      // Back to the question, which now says the save failed: the player
      // may try again or leave without a replay.
      saveFailed = true;
      step = 0;
      state.keyRepeatDelay = 15;
    }
    PresentFrame();
  }
  return false;
}

// Players 4 and 5 below difficulty 4 first see an ending scene. It is variant 0 on difficulty 0,
// after a continue or with the cheat; otherwise it is 1 for player 4 and 2 for player 5.
void EndingSequence(GameState& state) {
  ScoreBlock& score = gGlobalScoreBlock;
  const int player = state.playerIndex;
  if ((player == 4 || player == 5) && state.difficulty < 4) {
    const int variant = (state.difficulty == 0 || state.continuesUsed > 0 || state.cheatFlag != 0) ? 0
                        : player == 4                                                              ? 1
                                                                                                   : 2;
    EndingScene(variant, state);
  }
  bool shown = false;
  // Unlocks need a run with no continue and no cheat, on difficulty 1 or higher, by a valid
  // player. Each new unlock shows its message and writes the score file at once.
  if (state.continuesUsed == 0 && state.cheatFlag == 0 && state.difficulty >= 1 && player >= 0 &&
      player < kPlayerCount) {
    const char* congratulations = QV_CP932("おめでとうございます！");
    if (score.extraUnlocked == 0) {
      score.extraUnlocked = 1;
      MessageScreen(congratulations, QV_CP932("Extraステージが解禁されました！"));
      WriteScoreFile();
      shown = true;
    }
    if (score.NoContinueClear[player] == 0) {
      score.NoContinueClear[player] = 1;
      WriteScoreFile();
    }
    bool firstFour = true;
    // The next unlock needs no-continue clears by players 0-3; the one after it needs them from
    // every player.
    for (int p = 0; p < 4; ++p) firstFour = firstFour && score.NoContinueClear[p] != 0;
    if (firstFour && score.characterCUnlocked == 0) {
      score.characterCUnlocked = 1;
      MessageScreen(congratulations, QV_CP932("隠し自機「青柳橋」が解禁されました！"));
      WriteScoreFile();
      shown = true;
    }
    bool all = true;
    for (int p = 0; p < kPlayerCount; ++p) all = all && score.NoContinueClear[p] != 0;
    if (all && score.phantasmUnlocked == 0) {
      score.phantasmUnlocked = 1;
      MessageScreen(congratulations, QV_CP932("Phantasmステージが解禁されました！"));
      WriteScoreFile();
      shown = true;
    }
  }
  // When no unlock message was shown, an encouragement is chosen by the furthest state reached:
  // allClearShown, then phantasm, then extra, then none. The staff roll follows in every case.
  if (!shown) {
    if (score.allClearShown != 0) {
      MessageScreen(QV_CP932("全要素クリアありがとうございます！"), QV_CP932("今後ともよろしくお願いいたします。"));
    } else if (score.phantasmUnlocked != 0) {
      MessageScreen(QV_CP932("全要素クリアを目指そう！"), QV_CP932("Let's フルコンプリート！"));
    } else if (score.extraUnlocked != 0) {
      MessageScreen(QV_CP932("全キャラでノーマル以上ノーコンテニュークリアを"), QV_CP932("目指そう！"));
    } else {
      MessageScreen(QV_CP932("ノーマル以上ノーコンテニュークリアを"), QV_CP932("目指そう！"));
    }
  }
  StaffRoll(state);
}
