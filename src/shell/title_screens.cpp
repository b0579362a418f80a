// The title screens' logic: the title and top menu, the selection of a game
// or a practice (difficulty, character, shot type, practice stage), the
// replay list and a replay's recorded stages, and the spell-card list.
#include <algorithm>

#include "platform/kit_sound.h"
#include "scripts/spell_cards.h"
#include "shell/title_menu.h"

namespace {

bool Pressed(int pad, int bit) { return (pad & bit) != 0; }

// Up and down over `rows` rows with wrap-around; true when it moved.
bool MoveRow(const TitleContext& ctx, int pad, int& row, int rows) {
  // No rows means no move, so an empty replay list ignores the directions. Up wins when both are
  // pressed, and it wraps: row 0 of 4 becomes (0 + 3) % 4 = 3.
  if (rows <= 0) return false;
  if (Pressed(pad, kPadUp)) {
    row = (row + rows - 1) % rows;
  } else if (Pressed(pad, kPadDown)) {
    row = (row + 1) % rows;
  } else {
    return false;
  }
  row = std::clamp(row, 0, rows - 1);
  PlayShift(ctx);
  SetMoveDelay(*ctx.menu);
  return true;
}

bool ExtraLevel(const TitleMenu& menu) { return menu.topItem == 1; }

// The next selectable character to the right (+1) or left (-1) of the
// current one, as player index of its shot type A.
int StepCharacter(const ScoreBlock& score, int player, int direction, bool extra) {
  // The result is the shot-A player of the target character, and only character 2's selectability
  // is checked. Right moves character 0 to 1, moves 1 to 2 or back to 0 when 2 is not selectable,
  // and moves 2 to 0. Left moves 0 to 2 or 1, 2 to 1, and 1 to 0.
  const bool c = CharacterSelectable(score, 2, extra);
  const int character = player / 2;
  if (direction > 0) {
    if (character == 0) return 2;
    if (character == 1) return c ? 4 : 0;
    return 0;
  }
  if (character == 0) return c ? 4 : 2;
  if (character == 2) return 2;
  return 0;
}

}  // namespace

bool HasNoContinueClear(const ScoreBlock& score, int player) {
  return player >= 0 && player < kPlayerCount && score.NoContinueClear[player] != 0;
}

bool CharacterSelectable(const ScoreBlock& score, int character, bool extraLevel) {
  // Character 2 always needs its unlock; on the Extra level every character also needs a
  // no-continue clear with either of its two shot types.
  const bool cleared = HasNoContinueClear(score, 2 * character) || HasNoContinueClear(score, 2 * character + 1);
  if (character == 2) return score.characterCUnlocked != 0 && (!extraLevel || cleared);
  return !extraLevel || cleared;
}

int PracticeStageRows(const ScoreBlock& score, int player, int difficulty) {
  const int index = HighestStageIndex(player, difficulty);
  // With no stage record index the list has one row; otherwise it is the highest stage, clamped to
  // 4 on difficulty 0 and to 5 on the others, plus one, so a highest stage of 7 on difficulty 1
  // gives 6 rows.
  const int highest = index < 0 ? 0 : score.HighestStage[index];
  const int last = std::clamp(highest, 0, difficulty == 0 ? 4 : 5);
  return last + 1;
}

void TitleTopLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  // With logoX at its start of 360 only confirm works, and moving it to 350 starts the logo slide
  // in StepTitleSlides.
  if (menu.launchKind != kLaunchNone) return;
  if (menu.logoX == 360) {
    if (Pressed(pad, kPadConfirm)) {
      PlayConfirm(ctx);
      menu.logoX = 350;
      menu.inputDelay = kDelayConfirm;
    }
    return;
  }
  ScoreBlock& score = *ctx.score;
  // Shown once, because the flag is set before the save that records it.
  if (score.allClearShown == 0 && IsEverythingCleared(score)) {
    score.allClearShown = 1;
    ShowAllClearMessage();
    SaveSettingsAndScores(*ctx.config, score);
  }
  const bool extra = score.extraUnlocked != 0;
  if (Pressed(pad, kPadUp) || Pressed(pad, kPadDown)) {
    // kTitleItemCount - 1 is -1 modulo 8, so both directions wrap. Item 1 is skipped while the
    // Extra level is locked: down from 0 lands on 2, up from 2 on 0.
    const int step = Pressed(pad, kPadUp) ? kTitleItemCount - 1 : 1;
    menu.topItem = (menu.topItem + step) % kTitleItemCount;
    if (menu.topItem == 1 && !extra) menu.topItem = (menu.topItem + step) % kTitleItemCount;
    PlayShift(ctx);
    SetMoveDelay(menu);
    return;
  }
  if (Pressed(pad, kPadConfirm)) {
    PlayConfirm(ctx);
    menu.inputDelay = kDelayTopChoice;
    // Items 0 to 4 fade to their screen, 5 requests a game launch, 6 opens the options at once
    // without a fade, and the rest quit. Item 1 presets the cursor to 4, the first Extra row.
    switch (menu.topItem) {
      case 0:
        menu.cursor = 0;
        StartFade(menu, kScreenGameDifficulty);
        break;
      case 1:
        menu.cursor = 4;
        StartFade(menu, kScreenGameDifficulty);
        break;
      case 2:
        menu.cursor = 0;
        StartFade(menu, kScreenPracticeDifficulty);
        break;
      case 3:
        menu.stageCursor = 0;
        menu.cursor = 0;
        menu.player = 0;
        menu.cardCursor = 0;
        menu.cardFirstRow = 0;
        StartFade(menu, kScreenSpellList);
        break;
      case 4:
        if (ctx.replayCount > 0) {
          menu.cursor = 0;
          StartFade(menu, kScreenReplayList);
        }
        break;
      case 5:
        menu.launchKind = kLaunchGame;
        break;
      case 6:
        menu.screen = kScreenOptions;
        menu.stageCursor = 0;
        menu.previousScreen = kScreenTitle;
        break;
      default:
        menu.quitRequested = true;
        break;
    }
    return;
  }
  if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    // Cancel only moves the cursor to the last item; a further confirm quits.
    menu.topItem = 7;
    menu.inputDelay = kDelayConfirm;
  }
}

void DifficultyLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  const ScoreBlock& score = *ctx.score;
  if (ExtraLevel(menu)) {
    // The Extra level uses rows 4 and 5 and the other levels rows 0 to 3; a cursor outside its
    // range is reset first. Rows 4 and 5 swap only once phantasmUnlocked is set.
    if (menu.cursor < 4 || menu.cursor > 5) menu.cursor = 4;
    if ((Pressed(pad, kPadUp) || Pressed(pad, kPadDown)) && score.phantasmUnlocked != 0) {
      menu.cursor = menu.cursor == 4 ? 5 : 4;
      PlayShift(ctx);
      SetMoveDelay(menu);
      return;
    }
  } else {
    if (menu.cursor < 0 || menu.cursor > 3) menu.cursor = 0;
    if (MoveRow(ctx, pad, menu.cursor, 4)) return;
  }
  if (Pressed(pad, kPadConfirm)) {
    PlayConfirm(ctx);
    menu.previousScreen = menu.screen;
    menu.player = 0;
    // screen + 1 turns 2 into 3 and 4 into 5, the matching character screen. On the Extra level
    // the start is player 2 when neither shot of character 0 has a no-continue clear. Split 0 with
    // direction -1 opens the picture toward 325.
    if (ExtraLevel(menu) && !HasNoContinueClear(score, 0) && !HasNoContinueClear(score, 1)) menu.player = 2;
    menu.slideDirection = -1;
    menu.pictureSplit = 0;
    menu.screen += 1;
    menu.inputDelay = kDelayConfirm;
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.previousScreen = menu.screen;
    menu.inputDelay = kDelayConfirm;
    StartFade(menu, kScreenTitle);
  }
}

void CharacterLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  const ScoreBlock& score = *ctx.score;
  // Input waits while the picture split is between its ends, 0 and 325.
  if (menu.pictureSplit != 0 && menu.pictureSplit != 325) return;
  const bool extra = ExtraLevel(menu);
  if (Pressed(pad, kPadConfirm)) {
    PlayConfirm(ctx);
    menu.previousScreen = menu.screen;
    menu.screen = kScreenShotType;
    // On the Extra level, shot A without a no-continue clear is replaced by shot B of the same
    // character.
    if (extra && !HasNoContinueClear(score, menu.player & ~1)) menu.player = (menu.player & ~1) + 1;
    menu.inputDelay = kDelayConfirm;
    return;
  }
  if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.screen = menu.screen == kScreenGameCharacter ? kScreenGameDifficulty : kScreenPracticeDifficulty;
    menu.inputDelay = kDelayConfirm;
    return;
  }
  const bool right = Pressed(pad, kPadRight);
  if (!right && !Pressed(pad, kPadLeft)) return;
  // On the Extra level a move needs characters 0 and 1 both selectable; StepCharacter checks
  // character 2 itself.
  if (extra && !(CharacterSelectable(score, 0, true) && CharacterSelectable(score, 1, true))) return;
  menu.player = StepCharacter(score, menu.player, right ? 1 : -1, extra);
  menu.slideDirection = right ? 1 : -1;
  // The split restarts at the opposite end: right sets 325 and closes toward 0, left sets 0 and
  // opens toward 325.
  menu.pictureSplit = right ? 325 : 0;
  PlayShift(ctx);
  SetMoveDelay(menu);
}

void ShotTypeLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  if (Pressed(pad, kPadUp) || Pressed(pad, kPadDown)) {
    // player ^ 1 swaps shots A and B of one character, such as 4 and 5. On the Extra level the
    // swap needs the other shot's no-continue clear, but the sound and delay come either way.
    const int other = menu.player ^ 1;
    if (!ExtraLevel(menu) || HasNoContinueClear(*ctx.score, other)) menu.player = other;
    PlayShift(ctx);
    SetMoveDelay(menu);
    return;
  }
  if (Pressed(pad, kPadConfirm)) {
    PlayConfirm(ctx);
    menu.inputDelay = kDelayConfirm;
    // previousScreen holds the character screen that CharacterLogic left, which tells a game from
    // a practice.
    if (menu.previousScreen == kScreenGameCharacter) {
      menu.launchKind = kLaunchGame;
    } else {
      menu.screen = kScreenPracticeStage;
      menu.stageCursor = 0;
    }
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.screen = menu.previousScreen;
    menu.player &= ~1;
    menu.inputDelay = kDelayConfirm;
  }
}

void PracticeStageLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  if (menu.launchKind != kLaunchNone) return;
  // Rows depend on the player and on the difficulty held in cursor; a cursor beyond a shorter list
  // is pulled to its last row.
  const int rows = PracticeStageRows(*ctx.score, menu.player, menu.cursor);
  if (menu.stageCursor >= rows) menu.stageCursor = rows - 1;
  if (MoveRow(ctx, pad, menu.stageCursor, rows)) return;
  if (Pressed(pad, kPadConfirm)) {
    PlayConfirm(ctx);
    menu.launchKind = kLaunchStagePractice;
    menu.inputDelay = kDelayConfirm;
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.screen = kScreenShotType;
    menu.inputDelay = kDelayConfirm;
  }
}

void ReplayListLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  if (MoveRow(ctx, pad, menu.cursor, ctx.replayCount)) return;
  if (Pressed(pad, kPadConfirm) && ctx.replayCount > 0) {
    PlayConfirm(ctx);
    menu.previousScreen = kScreenReplayList;
    menu.screen = kScreenReplayStages;
    menu.stageCursor = 0;
    menu.inputDelay = kDelayConfirm;
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.previousScreen = kScreenReplayList;
    menu.inputDelay = kDelayConfirm;
    StartFade(menu, kScreenTitle);
  }
}

void ReplayStagesLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  if (menu.launchKind != kLaunchNone) return;
  if (MoveRow(ctx, pad, menu.stageCursor, 8)) return;
  if (Pressed(pad, kPadConfirm)) {
    menu.inputDelay = kDelayConfirm;
    // The slot is checked against the list count and kReplaySlots before the arrays are read. A
    // stage whose end score is not above 0 does not play, and no confirm sound is made.
    const bool listed = menu.cursor >= 0 && menu.cursor < ctx.replayCount && menu.cursor < kReplaySlots;
    if (listed && ctx.replays->playable[menu.cursor] &&
        ctx.replays->headers[menu.cursor].stageRecords[menu.stageCursor].endScore > 0) {
      PlayConfirm(ctx);
      menu.launchKind = kLaunchPlayback;
    }
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.screen = kScreenReplayList;
    menu.inputDelay = kDelayConfirm;
  }
}

void SpellListLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  if (menu.launchKind != kLaunchNone) return;
  constexpr int kVisibleRows = 10;
  if (Pressed(pad, kPadUp) || Pressed(pad, kPadDown)) {
    if (Pressed(pad, kPadUp)) {
      // The card cursor wraps at both ends, and the ten-row window follows it: up from 0 puts the
      // cursor on the last card with the first row nine above it.
      menu.cardCursor = menu.cardCursor <= 0 ? kSpellCardCount - 1 : menu.cardCursor - 1;
    } else {
      menu.cardCursor = menu.cardCursor >= kSpellCardCount - 1 ? 0 : menu.cardCursor + 1;
    }
    if (menu.cardCursor < menu.cardFirstRow) menu.cardFirstRow = menu.cardCursor;
    if (menu.cardCursor >= menu.cardFirstRow + kVisibleRows) menu.cardFirstRow = menu.cardCursor - kVisibleRows + 1;
    PlayShift(ctx);
    SetMoveDelay(menu);
    return;
  }
  if (Pressed(pad, kPadRight) || Pressed(pad, kPadLeft)) {
    if (Pressed(pad, kPadRight)) {
      // Columns run 0 to 4; pushing past either edge starts a page slide through screen 14 or 15
      // instead.
      if (menu.cursor < 4) {
        menu.cursor += 1;
      } else {
        menu.screen = kScreenSpellNextPage;
      }
    } else if (menu.cursor > 0) {
      menu.cursor -= 1;
    } else {
      menu.screen = kScreenSpellPreviousPage;
    }
    PlayShift(ctx);
    SetMoveDelay(menu);
    return;
  }
  if (Pressed(pad, kPadConfirm)) {
    menu.inputDelay = kDelayConfirm;
    // stageCursor is the character page and cursor the difficulty column; only a card that exists
    // there and has been seen can be practised.
    const int player = menu.stageCursor;
    const int column = menu.cursor;
    if (SpellCardExists(menu.cardCursor, player, column) &&
        ctx.score->SpellSeen[player][column][menu.cardCursor] != 0) {
      PlayConfirm(ctx);
      menu.launchKind = kLaunchSpellPractice;
    }
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.topItem = 3;
    menu.inputDelay = kDelayConfirm;
    StartFade(menu, kScreenTitle);
  }
}

void SpellPageSlide(const TitleContext& ctx) {
  TitleMenu& menu = *ctx.menu;
  if (menu.screen == kScreenSpellNextPage || menu.screen == kScreenSpellPreviousPage) {
    // The list slides right by 80 per pass, from 50 to 800 in ten passes; only at 800 does the
    // page change and the screen return to the list, which then slides back to 50.
    menu.cardListX = std::min(menu.cardListX + 80, 800);
    if (menu.cardListX < 800) return;
    // There are four pages until characterCUnlocked is set and six after. Both ends wrap, so next
    // from page 3 of 4 gives 0, and the clamp pulls a page left over from six pages into range.
    const int pages = ctx.score->characterCUnlocked != 0 ? 6 : 4;
    if (menu.screen == kScreenSpellNextPage) {
      menu.stageCursor = menu.stageCursor + 1 >= pages ? 0 : menu.stageCursor + 1;
    } else {
      menu.stageCursor = menu.stageCursor <= 0 ? pages - 1 : menu.stageCursor - 1;
    }
    menu.stageCursor = std::clamp(menu.stageCursor, 0, pages - 1);
    menu.cursor = 0;
    menu.screen = kScreenSpellList;
  } else if (menu.screen == kScreenSpellList && menu.cardListX > 50) {
    menu.cardListX = std::max(menu.cardListX - 80, 50);
  }
}

bool IsEverythingCleared(const ScoreBlock& score) {
  // Fails at the first missing piece: the three unlocks first, then for each player its
  // no-continue clear, its six ClearFlags entries and every card at every difficulty.
  if (score.characterCUnlocked == 0 || score.extraUnlocked == 0 || score.phantasmUnlocked == 0) return false;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (score.NoContinueClear[i] == 0) return false;
    for (int j = 0; j < kPlayerCount; ++j) {
      if (score.ClearFlags[i][j] == 0) return false;  // the six flags of level i
    }
    for (int k = 0; k < kSpellCardCount; ++k) {
      for (int d = 0; d < kDifficultyCount; ++d) {
        const bool exists = SpellCardExists(k, i, d);
        const bool seen = score.SpellSeen[i][d][k] != 0;
        const bool captured = score.SpellCaptured[i][d][k] != 0;
        // A card that exists must be both seen and captured; one that does not exist must carry
        // neither flag.
        if (exists && !(seen && captured)) return false;
        if (!exists && (seen || captured)) return false;
      }
    }
  }
  return true;
}
