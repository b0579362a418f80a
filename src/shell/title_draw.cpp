// Drawing of the title menu: background, the animated logo, the top-menu
// items, the difficulty panel, the character pictures and captions, the
// replay list, the practice stage list and the spell-card list. Every text
// is drawn whether or not the pictures loaded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/shared_constants.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "scripts/spell_cards.h"
#include "shell/option_draw.h"
#include "shell/option_pages.h"
#include "shell/title_menu.h"

namespace {

const char* const kReplayPlayerNames[kPlayerCount] = {"KaeloＡ",  "KaeloＢ", "VennarＡ",
                                                      "VennarＢ", "TirsaＡ", "TirsaＢ"};
const char* const kRankNames[5] = {"Easy", "Nomal", "Hard", "Lunatic", "Extra"};
// Stand-ins for the level logos where their pictures are missing.
const char* const kLevelNames[6] = {"Easy", "Normal", "Hard", "Lunatic", "Extra", "Phantasm"};

// Converts each UTF-8 literal to code page 932 before the font draws it, so every fixed text in
// this file can be written in UTF-8.
void Text(int x, int y, const char* utf8, int colour, KitHandle font) {
  DrawTextWithFont(x, y, Cp932Of(utf8), colour, font, 0);
}

// The clamp lets callers pass raw ramps that run past 0..255. Every WithAlpha here is followed by
// Opaque, so the fade never carries into later blits.
void WithAlpha(int alpha) { SelectBlendMode(kBlendAlpha, std::clamp(alpha, 0, 255)); }
void Opaque() { SelectBlendMode(kBlendNone, 255); }

// Animates the six logo pieces and the `eng` picture from titleCounter `c`. The pieces start at c
// = 0, 10, 20, 30, 40 and 50, and each is at rest by c = 80.
void DrawLogo(const TitleContext& ctx) {
  const TitleImages& im = *ctx.images;
  const int c = ctx.menu->titleCounter;
  const int x = ctx.menu->logoX;
  // Piece 0 falls from y = 640 at c = 0 to 40 at c = 30, where the formula's 20 * (32 - 30)
  // already equals the resting 40, so there is no jump.
  BlitImage(x, c < 30 ? 20 * (32 - c) : 40, im.logo[0], 1);
  // Piece 1 slides in from the left, from x - 600 at c = 10 to x at c = 40 (x + 800 - 800).
  if (c >= 10) BlitImage(c < 40 ? x + 20 * c - 800 : x, 130, im.logo[1], 1);
  if (c >= 20) {
    if (c < 50) {
      // Fades in from alpha 16 at c = 20 to 248 at c = 49; from c = 50 the piece is drawn without
      // blending.
      WithAlpha(8 * c - 144);
      BlitImage(x, 220, im.logo[2], 1);
      Opaque();
    } else if (c < 70) {
      BlitImage(x, 220, im.logo[2], 1);
    } else {
      // Tilts from 0 at c = 70 to pi/6 at c = 80 (10 * pi / 60), then holds that angle.
      const double angle = c < 80 ? (c - 70) * std::numbers::pi / 60.0 : std::numbers::pi / 6.0;
      BlitImageRotated(x + 40, 260, 1.0, angle, im.logo[2], 1, 0);
    }
  }
  // Piece 3 slides in from the right, from x + 600 at c = 30 to x at c = 60.
  if (c >= 30) BlitImage(c < 60 ? x + 20 * (60 - c) : x, 310, im.logo[3], 1);
  // Piece 4 drops from y = -200 at c = 40 to 400 at c = 70 (20 * 70 - 1000).
  if (c >= 40) BlitImage(x, c < 70 ? 20 * c - 1000 : 400, im.logo[4], 1);
  if (c >= 50) {
    // The ramp starts at 166 for c = 50 and reaches the clamp's 255 soon after c = 61, so the
    // later part of the window draws fully opaque.
    if (c < 80) WithAlpha(8 * c - 234);
    BlitImage(x - 35, 490, im.logo[5], 1);
    Opaque();
  }
  if (c >= 20) {
    if (c < 70) {
      // Slides diagonally, from (x - 360, -392) at c = 20 to (x + 40, 299) at c = 69.8. The cast
      // truncates, so y is 299 just before it rests at 300.
      BlitImageRotated(x + 8 * c - 520, static_cast<int>(13.84 * c - 669), 1.0, std::numbers::pi / 3.0, im.eng, 1, 0);
    } else {
      BlitImageRotated(x + 40, 300, 1.0, std::numbers::pi / 3.0, im.eng, 1, 0);
    }
  }
}

// The top-menu items; the item's own picture, and its name where the
// picture is missing.
void DrawTopItems(const TitleContext& ctx) {
  static const char* const kItemNames[kTitleItemCount] = {"Start",  "Extra Start", "Practice", "Spell Card",
                                                          "Replay", "Tutorial",    "Option",   "Quit"};
  const TitleMenu& menu = *ctx.menu;
  const TitleImages& im = *ctx.images;
  // While Extra is locked, item 1 is skipped below.
  const bool extra = ctx.score->extraUnlocked != 0;
  int k = 0;
  for (int item = 0; item < kTitleItemCount; ++item) {
    // `k` counts only drawn rows, so with Extra locked every later item moves up one row instead
    // of leaving a gap.
    if (item == 1 && !extra) continue;
    const bool on = item == menu.topItem;
    const KitHandle picture = on ? im.itemsOn[item] : im.items[item];
    // Each row lies 40 below and 10 left of the previous one; row 2, for example, is at (itemsX -
    // 20, 330).
    const int x = menu.itemsX - 10 * k;
    const int y = 250 + 40 * k;
    // A negative handle means the picture is missing; the item's name is then drawn in red when
    // selected, else in white.
    if (picture >= 0) {
      BlitImage(x, y, picture, 1);
    } else {
      Text(x, y, kItemNames[item], on ? kShared.Red : kShared.White, im.font24);
    }
    ++k;
  }
}

void DrawClearMarks(const TitleContext& ctx, int level, int x, int y) {
  for (int p = 0; p < kPlayerCount; ++p) {
    // Each player keeps its own 28-pixel column, so a player without a clear flag leaves a gap
    // rather than shifting the others.
    if (ctx.score->ClearFlags[level][p] != 0) BlitImage(x + 28 * p, y, ctx.images->clearMarks[p], 1);
  }
}

// One level's logo (its name where the picture is missing) with its marks;
// the selected level opaque and moved up and left by 10.
void DrawLevel(const TitleContext& ctx, int level, int y, bool selected) {
  const int dx = ctx.menu->difficultyX;
  const int shift = selected ? -10 : 0;
  // Unselected levels are half transparent. The Opaque at the end resets the blend for the
  // selected case too.
  if (!selected) WithAlpha(128);
  const KitHandle logo = ctx.images->levels[level];
  if (logo >= 0) {
    BlitImage(dx + shift, y + shift, logo, 1);
  } else {
    Text(dx + shift, y + shift, kLevelNames[level], selected ? kShared.Red : kShared.White, ctx.images->font24);
  }
  // The marks sit 126 right of and 10 below the logo, and they move with it when the level is
  // selected.
  DrawClearMarks(ctx, level, dx + 126 + shift, y + 10 + shift);
  Opaque();
}

void DrawDifficultyPanel(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const int dx = menu.difficultyX;
  Text(dx + 20, 30, "モードを選択してね", kShared.Red, ctx.images->font24);
  // Top item 1 is the Extra start. It shows levels 4 and 5, or only level 4 centred at y = 270
  // while Phantasm is locked.
  if (menu.topItem == 1) {
    if (ctx.score->phantasmUnlocked != 0) {
      DrawLevel(ctx, 4, 210, menu.cursor == 4);
      DrawLevel(ctx, 5, 330, menu.cursor == 5);
    } else {
      DrawLevel(ctx, 4, 270, menu.cursor == 4);
    }
  } else {
    // The four normal levels lie at y = 130, 250, 370 and 490.
    for (int d = 0; d < 4; ++d) DrawLevel(ctx, d, 130 + 120 * d, d == menu.cursor);
  }
  // Once the panel has slid off to the left, the chosen level stays as a faded reminder that moves
  // right as difficultyX falls; at dx = -400 it is drawn at x = 100. The range check keeps the
  // cursor a valid index into the levels.
  if (dx < 0 && menu.cursor >= 0 && menu.cursor < kLevelCount) {
    WithAlpha(128);
    const KitHandle logo = ctx.images->levels[menu.cursor];
    if (logo >= 0) {
      BlitImage(-300 - dx, 460, logo, 1);
    } else {
      Text(-300 - dx, 460, kLevelNames[menu.cursor], kShared.White, ctx.images->font24);
    }
    // The offset -174 - dx keeps DrawLevel's 126-pixel gap between the logo and its marks.
    DrawClearMarks(ctx, menu.cursor, -174 - dx, 470);
    Opaque();
  }
}

// The character picture of a player's character squeezed into [x1, x2).
// Without the picture the character's name stands in the part, so the
// choice can be seen in a directory without data.
void DrawCharacterPart(const TitleContext& ctx, int player, int x1, int x2) {
  static const char* const kCharacterNames[3] = {"Kaelo", "Vennar", "Tirsa"};
  // An empty or reversed span draws nothing, which happens while the split sits at either edge.
  if (x2 <= x1) return;
  // Two shot types per character, so players 4 and 5 both map to character 2.
  const int character = std::clamp(player / 2, 0, 2);
  const KitHandle picture = ctx.images->characters[character];
  if (picture >= 0) {
    // The full picture is stretched over [x1, x2) at the full height of 600, so a narrow part
    // squeezes the picture instead of cropping it.
    BlitImageQuad(x1, 0, x2, 0, x2, 600, x1, 600, picture, 1);
  } else if (x2 - x1 > 100) {
    Text(x1 + 20, 280, kCharacterNames[character], kShared.White, ctx.images->font24);
  }
}

// Returns the first (even) player index of the neighbouring character in a cycle 0, 1, 2.
// Character 2 is skipped while it is not selectable, so from character 0 in direction 1 the result
// is 4 when `c` holds, else 2.
int NeighbourPlayer(const TitleContext& ctx) {
  // The character the last move came from: to the right after a move to
  // the left, and the other way round.
  const TitleMenu& menu = *ctx.menu;
  const bool extra = menu.topItem == 1;
  const bool c = CharacterSelectable(*ctx.score, 2, extra);
  const int character = menu.player / 2;
  if (menu.slideDirection == 1) {  // came from the left
    if (character == 0) return c ? 4 : 2;
    return character == 2 ? 2 : 0;
  }
  if (character == 0) return 2;
  if (character == 1) return c ? 4 : 0;
  return 0;
}

void DrawCharacterScreens(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const int s = menu.screen;
  if (s == kScreenGameCharacter || s == kScreenPracticeCharacter || s == kScreenShotType) {
    const int x0 = menu.difficultyX + 740;
    // The split is clamped so both parts stay inside the 325-pixel strip that starts at x0.
    const int split = x0 + std::clamp(menu.pictureSplit, 0, 325);
    // The current player is on the left except in slide direction 1, where the two parts swap
    // sides.
    const bool currentLeft = menu.slideDirection != 1;
    const int neighbour = NeighbourPlayer(ctx);
    DrawCharacterPart(ctx, currentLeft ? menu.player : neighbour, x0, split);
    DrawCharacterPart(ctx, currentLeft ? neighbour : menu.player, split, x0 + 325);
  }
  const KitHandle font24 = ctx.images->font24;
  Text(300, menu.playerTitleY, "プレイヤーを選択", kShared.Orange, font24);
  Text(300, menu.playerTitleY + 30, "して下さい。", kShared.Orange, font24);
  Text(400, menu.shotTitleY, "使用する御札を選択", kShared.Blue, font24);
  Text(400, menu.shotTitleY + 30, "して下さい。", kShared.Blue, font24);
  // Clearing the low bit gives the character's first shot type. The clamp keeps first + 1 within
  // the six captions.
  const int first = std::clamp(menu.player & ~1, 0, 4);
  // The captions' x follows shotTitleY, so they slide with the title; at shotTitleY = 100, x =
  // 500.
  const int x = 800 - 3 * menu.shotTitleY;
  for (int k = 0; k < 2; ++k) {
    const int colour = first + k == menu.player ? kShared.Teal : kShared.Slate;
    Text(x, 200 + 60 * k, kShotCaptions[first + k][0], colour, ctx.images->font14);
    Text(x, 220 + 60 * k, kShotCaptions[first + k][1], colour, ctx.images->font14);
  }
}

void DrawPracticeStages(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const int rows = PracticeStageRows(*ctx.score, menu.player, menu.cursor);
  for (int s = 0; s < rows; ++s) {
    const int colour = s == menu.stageCursor ? kShared.Teal : kShared.Slate;
    const int index = PracticeHighScoreIndex(menu.cursor, menu.player, s);
    // A negative index means there is no record for this row, and 0 is shown.
    const int best = index < 0 ? 0 : ctx.score->PracticeHighScore[index];
    DrawTextFormattedWithFont(500, 300 + 20 * s, colour, ctx.images->font14, 0, "STAGE %d", s + 1);
    DrawTextFormattedWithFont(580, 300 + 20 * s, colour, ctx.images->font14, 0, "%09d", best);
  }
}

void DrawReplayList(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const int x = menu.replayListX;
  const KitHandle font14 = ctx.images->font14;
  Text(x + 200, 80, "瀟酒なるリプレイを見よう！", kShared.Orange, ctx.images->font24);
  static const char* const kHeads[5] = {"No", "Name", "Date", "Player", "Rank"};
  // These offsets match the columns the rows use below: name at 100, date at 200, player at 400
  // and rank at 550.
  static constexpr int kOffsets[5] = {0, 100, 200, 400, 550};
  for (int i = 0; i < 5; ++i) Text(x + kOffsets[i], 120, kHeads[i], kShared.White, ctx.images->font24);
  for (int k = 0; k < ctx.replayCount && k < kReplaySlots; ++k) {
    const ReplayHeader& h = ctx.replays->headers[k];
    const int y = 160 + 20 * k;
    const int colour = k == menu.cursor ? kShared.Red : kShared.White;
    // The slot number is drawn even for a slot that is not playable; such a slot shows nothing
    // else.
    DrawTextFormattedWithFont(x, y, colour, font14, 0, "No.%02d", k);
    if (!ctx.replays->playable[k]) continue;
    // The stored name need not end in a zero. Copying it into a zero-filled buffer one byte longer
    // gives %s an end.
    char name[kReplayNameSize + 1] = {};
    std::memcpy(name, h.name, kReplayNameSize);
    DrawTextFormattedWithFont(x + 100, y, colour, font14, 0, "%s", name);
    // %02d is only a minimum width, so the year (date[5] + 1900) prints with all its digits.
    DrawTextFormattedWithFont(x + 200, y, colour, font14, 0, "%02d/%02d/%02d", h.date[5] + 1900, h.date[4] + 1,
                              h.date[3]);
    if (h.playerIndex >= 0 && h.playerIndex < kPlayerCount) {
      Text(x + 400, y, kReplayPlayerNames[h.playerIndex], colour, font14);
    }
    if (h.difficulty >= 0 && h.difficulty < 5) Text(x + 550, y, kRankNames[h.difficulty], colour, font14);
  }
}

void DrawReplayStages(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  // The cursor must name a listed slot, or no stage list is drawn.
  if (menu.cursor < 0 || menu.cursor >= ctx.replayCount || menu.cursor >= kReplaySlots) return;
  const ReplayHeader& h = ctx.replays->headers[menu.cursor];
  const bool playable = ctx.replays->playable[menu.cursor];
  for (int s = 0; s < 8; ++s) {
    const int colour = s == menu.stageCursor ? kShared.Teal : kShared.Slate;
    // Stages 1-6 lie at y = 400..500, then EXTRA at 520 and PHANTASM at 540, keeping the 20-pixel
    // spacing.
    const int y = s < 6 ? 400 + 20 * s : (s == 6 ? 520 : 540);
    if (s < 6) {
      DrawTextFormattedWithFont(50, y, colour, ctx.images->font14, 0, "STAGE %d", s + 1);
    } else {
      Text(50, y, s == 6 ? "EXTRA" : "PHANTASM", colour, ctx.images->font14);
    }
    const int score = h.stageRecords[s].endScore;
    // Only positive end scores are shown. PrepareSession starts every record at -1, so stages
    // never reached stay blank.
    if (playable && score > 0) DrawTextFormattedWithFont(130, y, colour, ctx.images->font14, 0, "%09d", score);
  }
}

// True when the card is marked seen on any difficulty where it exists for this player. This
// decides whether the list shows its name.
bool SeenAnywhere(const ScoreBlock& score, int player, int card) {
  for (int d = 0; d < kDifficultyCount; ++d) {
    if (SpellCardExists(card, player, d) && score.SpellSeen[player][d][card] != 0) return true;
  }
  return false;
}

void DrawSpellList(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const TitleImages& im = *ctx.images;
  const ScoreBlock& score = *ctx.score;
  const int x = menu.cardListX;
  // On this screen stageCursor chooses the player's page.
  const int player = std::clamp(menu.stageCursor, 0, kPlayerCount - 1);
  static const char* const kColumns[5] = {"Ea", "No", "Ha", "Lu", "Ex"};
  for (int d = 0; d < 5; ++d) Text(x + 404 + 32 * d, 180, kColumns[d], kShared.White, im.font14);
  Text(x + 200, 160, kSpellPageNames[player], kShared.White, im.font14);
  // The cursor picture alternates every 5 passes: now1 for passes 0-4, now2 for 5-9.
  const bool blinkFirst = (menu.passCounter / 5) % 2 == 0;
  for (int r = 0; r < 10; ++r) {
    const int card = menu.cardFirstRow + r;
    // The list stops at the last card, so the final page may have fewer than ten rows.
    if (card < 0 || card >= kSpellCardCount) break;
    for (int d = 0; d < 5; ++d) {
      // Cells for difficulties on which the card does not exist stay empty.
      if (!SpellCardExists(card, player, d)) continue;
      const bool seen = score.SpellSeen[player][d][card] != 0;
      const KitHandle box = score.SpellCaptured[player][d][card] != 0 ? im.check : im.box;
      const int bx = x + 400 + 32 * d;
      const int by = 195 + 32 * r;
      // Unseen cards are drawn at alpha 40; captured ones show the check instead of the box.
      if (!seen) WithAlpha(40);
      BlitImage(bx, by, box, 1);
      Opaque();
      if (card == menu.cardCursor && d == menu.cursor) {
        BlitImage(bx, by, blinkFirst ? im.now1 : im.now2, 1);
        // Marks the cursor cell where its pictures are missing.
        if (im.now1 < 0 || im.now2 < 0) DrawRect(bx, by, bx + 28, by + 28, kShared.Red, 0);
      }
    }
    const int colour = kShared.White;
    if (SeenAnywhere(score, player, card)) {
      char name[kSpellCardNameSize];
      CopySpellCardName(card, name);
      // The full-width space is converted on its own because the format string stays ASCII. Card
      // numbers are shown 1-based.
      DrawTextFormattedWithFont(x, 200 + 32 * r, colour, im.font14, 0, "No.%02d%s%s", card + 1, Cp932Of("　"), name);
    } else {
      DrawTextFormattedWithFont(x, 200 + 32 * r, colour, im.font14, 0, "No.%02d%s", card + 1,
                                Cp932Of("　？？？？？？？？？"));
    }
  }
}

}  // namespace

// The background comes from the screen's range: the selection screens use `menu`, the spell-list
// screens `menu2`, and all others `title` with the logo, items and option pages. The panels for
// the current screen are then drawn over it. The ranges rely on the order of the screen constants.
void DrawTitleMenu(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const TitleImages& im = *ctx.images;
  const int s = menu.screen;
  const bool selection = s >= kScreenPracticeStage && s <= kScreenShotType;
  const bool spellList = s >= kScreenSpellList && s <= kScreenSpellPreviousPage;
  Opaque();
  if (selection) {
    BlitImage(0, 0, im.menu, 1);
  } else if (spellList) {
    BlitImage(0, 0, im.menu2, 1);
  } else {
    BlitImage(0, 0, im.title, 1);
    DrawTextWithFont(670, 570, "Ver.1.00f", kShared.White, im.font24, 0);
    DrawLogo(ctx);
    DrawTopItems(ctx);
    DrawOptionPages(ctx);
  }
  if (selection) {
    DrawDifficultyPanel(ctx);
    DrawCharacterScreens(ctx);
  }
  if (s == kScreenReplayList || s == kScreenReplayStages) DrawReplayList(ctx);
  if (s == kScreenPracticeStage) DrawPracticeStages(ctx);
  if (s == kScreenReplayStages) DrawReplayStages(ctx);
  if (spellList) DrawSpellList(ctx);
  // The records-not-saved notice is drawn only on the screen it was raised for.
  if (menu.recordsNotSavedScreen == s) DrawRecordsNotSaved(im.font14);
}
