// The option pages: every change goes to the live settings and is written
// to "Config.dat" and "Score.dat" at once.
#include "shell/option_pages.h"

#include <algorithm>
#include <cmath>

#include "core/shared_constants.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "shell/option_draw.h"

namespace {

bool Pressed(int pad, int bit) { return (pad & bit) != 0; }

// The page says so while the files on disk lag behind the settings in force.
void Save(const TitleContext& ctx) {
  // Both files are written on every change; the flag stays set until a later write succeeds, and
  // DrawOptionPages shows it only on the five option screens.
  ctx.menu->settingsNotSaved = !SaveSettingsAndScores(*ctx.config, *ctx.score);
  // The page's own line tells a failure of either file.
  TakeScoreNotSavedNotice();
}

// A change: saved, the cursor sound and the move delay.
void Changed(const TitleContext& ctx) {
  // Written first, so settingsNotSaved is current when the page is next drawn; then the shift
  // sound and the move delay.
  Save(ctx);
  PlayShift(ctx);
  SetMoveDelay(*ctx.menu);
}

// Up and down over the rows; true when the cursor moved.
bool MoveRows(const TitleContext& ctx, int pad, int& row, int rows) {
  if (Pressed(pad, kPadUp)) {
    // Up on the top row wraps to the bottom; elsewhere min pulls a stale cursor back in range,
    // e.g. with 9 rows a cursor of 12 goes to 8.
    row = row <= 0 ? rows - 1 : std::min(row - 1, rows - 1);
  } else if (Pressed(pad, kPadDown)) {
    // Down on or past the last row wraps to 0, and max lifts a negative cursor, e.g. -3 becomes 0.
    row = row >= rows - 1 ? 0 : std::max(row + 1, 0);
  } else {
    return false;
  }
  // Callers return as soon as this reports a move, so up or down outranks every other bit in the
  // same pad word.
  PlayShift(ctx);
  SetMoveDelay(*ctx.menu);
  return true;
}

// Sub-pages use menu.cursor, reset to 0 on each opening, while the Options page keeps its row in
// stageCursor, so that row survives the visit.
void OpenSubPage(const TitleContext& ctx, int screen) {
  TitleMenu& menu = *ctx.menu;
  PlayConfirm(ctx);
  menu.screen = screen;
  menu.cursor = 0;
  menu.previousScreen = kScreenOptions;
  menu.inputDelay = kDelayConfirm;
}

void BackToOptions(const TitleContext& ctx, bool cancelSound) {
  TitleMenu& menu = *ctx.menu;
  if (cancelSound) {
    PlayCancel(ctx);
  } else {
    PlayConfirm(ctx);
  }
  menu.screen = kScreenOptions;
  menu.inputDelay = kDelayConfirm;
}

// Any nonzero value, not only 1, becomes 0.
int Toggle(int value) { return value == 0 ? 1 : 0; }
// 0 -> 1 -> 2 -> 0 (right) or the other way round (left); values outside
// 0-2 step into range.
int Cycle3(int value, bool right) {
  // e.g. 2 right gives 0, 0 left gives 2, and a stored 7 gives 0 either way.
  if (value < 0 || value > 2) return 0;
  return right ? (value + 1) % 3 : (value + 2) % 3;
}

void SwitchScreenMode(const TitleContext& ctx, bool right) {
  ConfigRecord& config = *ctx.config;
  // Right switches to full screen only from a mode other than 1, left to windowed only from mode
  // 1; any other press returns before the draw target or images are touched.
  if (right && config.screenMode != 1) {
    SetBackBufferViewRect(0, 0, 800, 600);
    SetWindowed(0);
    config.screenMode = 1;
  } else if (!right && config.screenMode == 1) {
    SetWindowed(1);
    config.screenMode = 0;
  } else {
    return;
  }
  // After either switch the back buffer is the draw target again and the title images are loaded
  // anew.
  SelectDrawTarget(kBackBuffer);
  LoadTitleResources(*ctx.images);
}

void StepVolume(const TitleContext& ctx, std::int32_t& volume, bool right, bool music) {
  // Steps of 5 within 0-255, e.g. 253 right gives 255 and 3 left gives 0; the options row draws
  // the same number as a bar that many pixels wide.
  volume = std::clamp(volume + (right ? 5 : -5), 0, 255);
  if (music) {
    SetSoundLevel(ctx.sounds->music, volume);
  } else {
    SetSoundLevel(ctx.sounds->confirm, volume);
    SetSoundLevel(ctx.sounds->cancel, volume);
    SetSoundLevel(ctx.sounds->shift, volume);
  }
  // Saved without the shift sound, and inputDelay is cleared instead of calling SetMoveDelay,
  // unlike the other changes.
  Save(ctx);
  ctx.menu->inputDelay = 0;
}

}  // namespace

void OptionsLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  ConfigRecord& config = *ctx.config;
  // The Options page's row is stageCursor, not cursor; see OpenSubPage.
  if (MoveRows(ctx, pad, menu.stageCursor, kOptionsRowCount)) return;
  const bool right = Pressed(pad, kPadRight);
  if (right || Pressed(pad, kPadLeft)) {
    switch (menu.stageCursor) {
      case 0:
        // Lives stay within 1-8 and bombs within 0-3; a press at a bound still saves and plays the
        // shift sound.
        config.lives = std::clamp(config.lives + (right ? 1 : -1), 1, 8);
        Changed(ctx);
        return;
      case 1:
        config.bombs = std::clamp(config.bombs + (right ? 1 : -1), 0, 3);
        Changed(ctx);
        return;
      case 2:
        StepVolume(ctx, config.bgmVolume, right, true);
        return;
      case 3:
        StepVolume(ctx, config.seVolume, right, false);
        return;
      case 4:
        // Changed runs even when SwitchScreenMode found nothing to switch.
        SwitchScreenMode(ctx, right);
        Changed(ctx);
        return;
      default:
        return;
    }
  }
  if (Pressed(pad, kPadConfirm)) {
    static constexpr int kSubPages[4] = {kScreenVisualOptions, kScreenAdvancedOptions, kScreenKeyConfig,
                                         kScreenReplayOptions};
    // Rows 5-8 open the four sub-pages in table order, e.g. row 7 opens kSubPages[2], key
    // configuration; rows 0-4 only give the confirm sound and delay.
    if (menu.stageCursor >= 5 && menu.stageCursor <= 8) {
      OpenSubPage(ctx, kSubPages[menu.stageCursor - 5]);
    } else {
      PlayConfirm(ctx);
      menu.inputDelay = kDelayConfirm;
    }
  } else if (Pressed(pad, kPadCancel)) {
    PlayCancel(ctx);
    menu.previousScreen = kScreenOptions;
    menu.screen = kScreenTitle;
    menu.inputDelay = kDelayConfirm;
  }
}

void VisualOptionsLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  ConfigRecord& c = *ctx.config;
  if (MoveRows(ctx, pad, menu.cursor, kVisualRowCount)) return;
  const bool right = Pressed(pad, kPadRight);
  if (right || Pressed(pad, kPadLeft)) {
    switch (menu.cursor) {
      case 0:
        c.initialCamera = Toggle(c.initialCamera);
        break;
      case 1:
        c.modelQuality = Toggle(c.modelQuality);
        break;
      case 2:
        c.viewpoint = Toggle(c.viewpoint);
        break;
      case 3:
        c.afterimage = Toggle(c.afterimage);
        break;
      case 4: {
        // Whole tenths, so repeated steps never drift and always reach 0.
        const float value = std::isfinite(c.parallax) ? c.parallax : 0.0f;
        // lround snaps a stored float such as 0.3f to 3 before the step; e.g. 0.3 right gives 0.4,
        // 10.0 right gives 10.1, and from there right does nothing since 10.1 is above 10.
        long tenths = std::lround(static_cast<double>(value) * 10.0);
        if (right && value <= 10.0f) tenths += 1;
        if (!right && value >= 0.1f) tenths -= 1;
        // The clamp pulls a stored value outside 0-101 tenths back in, e.g. 25.0 becomes 10.1.
        tenths = std::clamp(tenths, 0L, 101L);
        c.parallax = static_cast<float>(tenths) / 10.0f;
        break;
      }
      case 5:
        // Whole-degree steps: from a whole value the angle stays within 30-100, e.g. 31 left gives
        // 30, while 30 left and 100 right leave it unchanged.
        if (right && c.fieldOfView < 100.0f) c.fieldOfView += 1.0f;
        if (!right && c.fieldOfView >= 31.0f) c.fieldOfView -= 1.0f;
        break;
      case 6:
        c.fsaa = Toggle(c.fsaa);
        break;
      default:
        return;
    }
    Changed(ctx);
    return;
  }
  if (Pressed(pad, kPadCancel)) BackToOptions(ctx, true);
}

void AdvancedOptionsLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  ConfigRecord& c = *ctx.config;
  if (MoveRows(ctx, pad, menu.cursor, kAdvancedRowCount)) return;
  const bool right = Pressed(pad, kPadRight);
  if (right || Pressed(pad, kPadLeft)) {
    switch (menu.cursor) {
      case 0:
        c.turnMode = Cycle3(c.turnMode, right);
        break;
      case 1:
        c.cameraMode = Cycle3(c.cameraMode, right);
        break;
      case 2:
        c.lockMode = Toggle(c.lockMode);
        break;
      case 3:
        c.shotMode = Cycle3(c.shotMode, right);
        break;
      case 4:
        c.forwardMode = Toggle(c.forwardMode);
        break;
      case 5:
        c.cheat = Toggle(c.cheat);
        break;
      default:
        return;
    }
    Changed(ctx);
    return;
  }
  if (Pressed(pad, kPadCancel)) BackToOptions(ctx, true);
}

void KeyConfigLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  ConfigRecord& c = *ctx.config;
  if (MoveRows(ctx, pad, menu.cursor, kKeyConfigRowCount)) return;
  // Row 17 is Quit: only confirm acts, and it leaves with the cancel sound.
  if (menu.cursor == 17) {
    if (Pressed(pad, kPadConfirm)) BackToOptions(ctx, true);
    return;
  }
  // Rows 0, 1, 3 and 5 hold control schemes stepped with left and right; any other press on them
  // does nothing.
  if (std::int32_t* scheme = KeyConfigScheme(c, menu.cursor)) {
    const bool right = Pressed(pad, kPadRight);
    if (right || Pressed(pad, kPadLeft)) {
      *scheme = StepControlScheme(*scheme, right);
      Changed(ctx);
    }
    return;
  }
  const int binding = KeyConfigBinding(menu.cursor);
  // A pass with any direction bit captures nothing, so left or right pressed on a binding row is
  // never taken as its button; rows with no binding stop here too.
  if (binding < 0 || (pad & kPadDirections) != 0) return;
  // device starts as the binding's current device, and CaptureBinding overwrites it only when it
  // returns a nonzero code.
  std::int32_t device = c.*kBindingFields[binding].device;
  const int code = CaptureBinding(pad, device);
  if (code == 0) return;
  c.*kBindingFields[binding].code = code;
  c.*kBindingFields[binding].device = device;
  Changed(ctx);
}

void ReplayOptionsLogic(const TitleContext& ctx, int pad) {
  TitleMenu& menu = *ctx.menu;
  ConfigRecord& c = *ctx.config;
  if (MoveRows(ctx, pad, menu.cursor, kReplayOptionRowCount)) return;
  const bool right = Pressed(pad, kPadRight);
  if ((right || Pressed(pad, kPadLeft)) && menu.cursor < 7) {
    if (menu.cursor == 0) {
      // Out-of-range speeds are clamped before cycling; e.g. 3 right gives 0, 0 left gives 3, and
      // a stored 9 right gives 0.
      const int speed = std::clamp(c.replaySpeed, 0, 3);
      c.replaySpeed = right ? (speed + 1) % 4 : (speed + 3) % 4;
    } else if (std::int32_t* option = ReplayOptionField(c, menu.cursor)) {
      *option = Toggle(*option);
    }
    Changed(ctx);
    return;
  }
  if (Pressed(pad, kPadConfirm) && menu.cursor == 7) {
    BackToOptions(ctx, false);
  } else if (Pressed(pad, kPadCancel)) {
    // Cancel does not leave: it parks the cursor on Quit, where confirm goes back with the confirm
    // sound.
    PlayCancel(ctx);
    menu.cursor = 7;
    menu.inputDelay = kDelayConfirm;
  }
}

// --- Drawing -----------------------------------------------------------------

namespace {

void DrawHelp(const TitleContext& ctx, const OptionRowText& row) {
  BlitImageStretched(80, 475, 720, 598, ctx.images->window, 1);
  DrawOptionHelpLines(row, ctx.images->font14);
}

void DrawOptionsRows(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const ConfigRecord& c = *ctx.config;
  const KitHandle font = ctx.images->font24;
  for (int r = 0; r < kOptionsRowCount; ++r) {
    const int y = menu.optionRowsY + 28 * r + 10;
    const int colour = r == menu.stageCursor ? kShared.Red : kShared.White;
    DrawOptionLabel(menu.optionLabelX, y, kOptionsRows[r].label, colour, font);
    if (r == 2 || r == 3) {
      const int value = r == 2 ? c.bgmVolume : c.seVolume;
      // Volume rows draw a white rectangle instead of text, as wide as the volume and 18 pixels
      // tall: e.g. bgmVolume 128 spans optionValueX to optionValueX + 128.
      DrawRect(menu.optionValueX, y, menu.optionValueX + value, menu.optionRowsY + 28 * r + 28, kShared.White, 1);
    } else {
      DrawOptionValue(menu.optionValueX + 20, y, OptionValueText(OptionPage::Options, r, c), font);
    }
  }
}

void DrawSimplePage(const TitleContext& ctx, int screen, OptionPage page, const OptionRowText* rows, int count, int x,
                    int pitch, int valueOffset) {
  const KitHandle font = ctx.images->font24;
  for (int r = 0; r < count; ++r) {
    const int y = 100 + pitch * r;
    // Red only while this page is the active screen, so a page drawn under another screen shows no
    // cursor row.
    const int colour = r == ctx.menu->cursor && ctx.menu->screen == screen ? kShared.Red : kShared.White;
    DrawOptionLabel(x - 50, y, rows[r].label, colour, font);
    DrawOptionValue(x + valueOffset, y, OptionValueText(page, r, *ctx.config), font);
  }
}

void DrawKeyConfig(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  const int x = menu.keyConfigX;
  // Heading at (x, 10) in the small font; rows from y 50 in 24-pixel steps, labels 120 left of x
  // and values 130 right of it.
  DrawOptionLabel(x, 10, "キーボード/コントローラー", kShared.White, ctx.images->font14);
  for (int r = 0; r < kKeyConfigRowCount; ++r) {
    const int y = 50 + 24 * r;
    const bool cursor = r == menu.cursor && menu.screen == kScreenKeyConfig;
    const int colour = KeyConfigLabelColour(*ctx.config, r, cursor);
    DrawOptionLabel(x - 120, y, kKeyConfigRows[r].label, colour, ctx.images->font24);
    DrawOptionValue(x + 130, y, OptionValueText(OptionPage::KeyConfig, r, *ctx.config), ctx.images->font24);
  }
}

}  // namespace

void DrawOptionPages(const TitleContext& ctx) {
  const TitleMenu& menu = *ctx.menu;
  // Each page is drawn while its slide position is right of its own threshold: -260 for Options,
  // -300 for key configuration, -400 for the rest.
  if (menu.optionLabelX > -260) DrawOptionsRows(ctx);
  if (menu.visualX > -400) {
    DrawSimplePage(ctx, kScreenVisualOptions, OptionPage::Visual, kVisualRows, kVisualRowCount, menu.visualX, 28, 140);
  }
  if (menu.advancedX > -400) {
    DrawSimplePage(ctx, kScreenAdvancedOptions, OptionPage::Advanced, kAdvancedRows, kAdvancedRowCount, menu.advancedX,
                   28, 140);
  }
  if (menu.keyConfigX > -300) DrawKeyConfig(ctx);
  if (menu.replayOptionX > -400) {
    DrawSimplePage(ctx, kScreenReplayOptions, OptionPage::ReplayOptions, kReplayOptionRows, kReplayOptionRowCount,
                   menu.replayOptionX, 24, 180);
  }
  // sub clamps cursor to the longest table, key configuration; shorter pages clamp again with min,
  // so a cursor left over from another page never reads past their tables.
  const int sub = std::clamp(menu.cursor, 0, kKeyConfigRowCount - 1);
  const bool optionScreen = menu.screen == kScreenOptions || menu.screen == kScreenVisualOptions ||
                            menu.screen == kScreenAdvancedOptions || menu.screen == kScreenKeyConfig ||
                            menu.screen == kScreenReplayOptions;
  if (optionScreen && menu.settingsNotSaved) DrawSettingsNotSaved(ctx.images->font14);
  switch (menu.screen) {
    case kScreenOptions:
      DrawHelp(ctx, kOptionsRows[std::clamp(menu.stageCursor, 0, kOptionsRowCount - 1)]);
      break;
    case kScreenVisualOptions:
      DrawHelp(ctx, kVisualRows[std::min(sub, kVisualRowCount - 1)]);
      break;
    case kScreenAdvancedOptions:
      DrawHelp(ctx, kAdvancedRows[std::min(sub, kAdvancedRowCount - 1)]);
      break;
    case kScreenKeyConfig:
      DrawHelp(ctx, kKeyConfigRows[sub]);
      break;
    case kScreenReplayOptions:
      DrawHelp(ctx, kReplayOptionRows[std::min(sub, kReplayOptionRowCount - 1)]);
      break;
    default:
      break;
  }
}
