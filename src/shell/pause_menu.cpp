// The modal pause menu of a stage: the main page, the key-configuration page
// and (in playback) the replay-option page.
#include "core/cp932_text.h"
#include "core/game_state.h"
#include "core/save_files.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_input.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "shell/input_frame.h"
#include "shell/menu_delay.h"
#include "shell/option_draw.h"
#include "shell/option_texts.h"

namespace {

// Indices into sounds.entries: A goes with confirming an item, B with cancelling or going back,
// and Shift with cursor moves and value changes.
constexpr int kSoundA = 1;
constexpr int kSoundB = 2;
constexpr int kSoundShift = 3;

// ReplayOptions can only be reached through the main page's fifth item, and that item exists only
// in playback.
enum class Page { Main, KeyConfig, ReplayOptions };

void Play(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

// State of one pause: PauseMenu makes a fresh Menu on each call, so the menu always opens on the
// main page. Setting leave ends the loop, and result 1 makes PauseMenu return 1.
struct Menu {
  Page page = Page::Main;
  int row = 0;
  int result = 0;  // 1 retry
  bool leave = false;
  bool settingsNotSaved = false;  // the last change could not be written to "Config.dat"
};

// Acts on only the first bit found, in the order 0x08, 0x01, 0x10, 0x20. 0x08 moves the cursor
// back and 0x01 moves it forward, both wrapping: with 4 items and the cursor on 0, 0x08 gives (0 +
// 3) % 4 = 3.
void MainPage(const InputFrameArgs& args, Menu& menu, int key) {
  GameState& state = *args.state;
  const bool playback = state.playMode >= 0;
  const int items = playback ? 5 : 4;
  if ((key & 0x08) != 0) {
    state.menuCursor = (state.menuCursor + items - 1) % items;
    Play(*args.sounds, kSoundShift);
    // keyRepeatDelay is handed to StepMenuDelay in PauseMenu; a confirm sets a longer delay (30)
    // than a cursor move (10).
    state.keyRepeatDelay = 10;
  } else if ((key & 0x01) != 0) {
    state.menuCursor = (state.menuCursor + 1) % items;
    Play(*args.sounds, kSoundShift);
    state.keyRepeatDelay = 10;
  } else if ((key & 0x10) != 0) {
    Play(*args.sounds, kSoundA);
    state.keyRepeatDelay = 30;
    // Item 0 resumes with result 0, item 1 retries, item 2 opens key configuration, item 3 returns
    // to the title, and the default case is item 4, Replay Option, which exists only in playback.
    switch (state.menuCursor) {
      case 0:
        menu.leave = true;
        break;
      case 1:
        menu.result = 1;
        menu.leave = true;
        break;
      case 2:
        menu.page = Page::KeyConfig;
        menu.row = 0;
        break;
      case 3:
        // The caller learns of the return to the title only through gameOutcome; result stays 0,
        // so PauseMenu returns 0 just as it does for a resume.
        state.gameOutcome = kOutcomeTitle;
        menu.leave = true;
        break;
      default:
        menu.page = Page::ReplayOptions;
        menu.row = 0;
        break;
    }
  } else if ((key & 0x20) != 0) {
    // Cancelling resumes exactly as item 0 does, but plays the B sound.
    Play(*args.sounds, kSoundB);
    menu.leave = true;
  }
}

// A change on this page goes to the live settings (and "Config.dat") only:
// the run keeps the copy it was started with, so every recorded frame is
// read back with the bindings it was played with; the change applies from
// the next run on.
void KeyConfigPage(const InputFrameArgs& args, Menu& menu, int key, int pad) {
  GameState& state = *args.state;
  ConfigRecord& live = *args.liveConfig;
  // Unlike the main page, moving the cursor here plays no sound; both directions wrap over all 18
  // rows.
  if ((key & 0x08) != 0) {
    menu.row = (menu.row + kKeyConfigRowCount - 1) % kKeyConfigRowCount;
    state.keyRepeatDelay = 10;
    return;
  }
  if ((key & 0x01) != 0) {
    menu.row = (menu.row + 1) % kKeyConfigRowCount;
    state.keyRepeatDelay = 10;
    return;
  }
  // Row 17 is the back row, and only 0x10 acts on it. It is checked before the playback test, so
  // leaving still works in playback; the main cursor comes back on item 2, the item that opened
  // this page.
  if (menu.row == 17) {
    if ((key & 0x10) != 0) {
      Play(*args.sounds, kSoundB);
      menu.page = Page::Main;
      state.menuCursor = 2;
      state.keyRepeatDelay = 30;
    }
    return;
  }
  // In playback the page is view-only: moving and leaving still work, but no field changes.
  if (state.playMode >= 0) return;
  bool changed = false;
  if (std::int32_t* scheme = KeyConfigScheme(live, menu.row)) {
    // 0x04 counts as a step right: a scheme of 1 with 0x04 becomes 3, and with 0x02 becomes 0.
    if ((key & 0x04) != 0 || (key & 0x02) != 0) {
      *scheme = StepControlScheme(*scheme, (key & 0x04) != 0);
      changed = true;
    }
  } else if (const int binding = KeyConfigBinding(menu.row); binding >= 0 && (pad & 0x0F) == 0) {
    // The device is seeded with the stored value, because CaptureBinding leaves it untouched when
    // it finds no input.
    std::int32_t device = live.*kBindingFields[binding].device;
    const int code = CaptureBinding(pad, device);
    if (code != 0) {
      live.*kBindingFields[binding].code = code;
      live.*kBindingFields[binding].device = device;
      changed = true;
    }
  }
  if (changed) {
    Play(*args.sounds, kSoundShift);
    state.keyRepeatDelay = 10;
    // The flag shows only the latest write: a later successful write clears it again.
    menu.settingsNotSaved = !WriteConfigFile(live);
  }
}

void ReplayOptionPage(const InputFrameArgs& args, Menu& menu, int key) {
  GameState& state = *args.state;
  ConfigRecord& live = *args.liveConfig;
  if ((key & 0x08) != 0) {
    menu.row = (menu.row + kReplayOptionRowCount - 1) % kReplayOptionRowCount;
    state.keyRepeatDelay = 10;
  } else if ((key & 0x01) != 0) {
    menu.row = (menu.row + 1) % kReplayOptionRowCount;
    state.keyRepeatDelay = 10;
  } else if ((key & 0x06) != 0 && menu.row < 7) {
    if (menu.row == 0) {
      live.replaySpeed = (live.replaySpeed + ((key & 0x04) != 0 ? 1 : 3)) % 4;
    } else if (std::int32_t* option = ReplayOptionField(live, menu.row)) {
      *option = *option == 0 ? 1 : 0;
    }
    Play(*args.sounds, kSoundShift);
    state.keyRepeatDelay = 10;
    menu.settingsNotSaved = !WriteConfigFile(live);
  } else if ((key & 0x10) != 0 && menu.row == 7) {
    Play(*args.sounds, kSoundA);
    menu.page = Page::Main;
    state.menuCursor = 4;
    state.keyRepeatDelay = 15;
  } else if ((key & 0x20) != 0) {
    Play(*args.sounds, kSoundB);
    menu.row = 7;
    state.keyRepeatDelay = 15;
  }
}

// Redraws the whole screen every frame, whether or not the page acted, because PauseMenu calls it
// on every loop.
void DrawMenu(const InputFrameArgs& args, const Menu& menu) {
  const GameState& state = *args.state;
  ClearTarget();
  BlitImage(0, 0, state.scoreImage, 1);
  BlitImageStretched(80, 475, 720, 598, state.windowImage, 1);
  if (menu.page == Page::Main) {
    const bool playback = state.playMode >= 0;
    const char* items[5] = {QV_CP932("一時停止解除"), QV_CP932("リトライ"),
                            playback ? QV_CP932("Key確認") : "KeyConfig", QV_CP932("タイトルに戻る"), "Replay Option"};
    // Each item has its own x position; the third one's x follows whichever label playback chose.
    const int xs[5] = {360, 380, playback ? 380 : 360, 350, 340};
    for (int i = 0; i < (playback ? 5 : 4); ++i) {
      const int colour = i == state.menuCursor ? kShared.Red : kShared.White;
      DrawTextWithFont(xs[i], 250 + 40 * i, items[i], colour, state.popFont20, 0);
    }
  } else if (menu.page == Page::KeyConfig) {
    // Playback shows the bindings the replay was recorded with.
    const ConfigRecord& shown = state.playMode >= 0 ? *args.stageConfig : *args.liveConfig;
    // The help lines follow the selected row. The rows sit 24 pixels apart from y 50, so row 17 is
    // drawn at y 458.
    DrawOptionHelpLines(kKeyConfigRows[menu.row], state.font14);
    DrawOptionLabel(160, 10, "キーボード/コントローラー", kShared.White, state.font14);
    for (int row = 0; row < kKeyConfigRowCount; ++row) {
      const int y = 50 + 24 * row;
      DrawOptionLabel(80, y, kKeyConfigRows[row].label, KeyConfigLabelColour(shown, row, row == menu.row),
                      state.popFont20);
      DrawOptionValue(280, y, OptionValueText(OptionPage::KeyConfig, row, shown), state.popFont20);
    }
  } else {
    // Replay options always show the live settings, since this page edits only those.
    const ConfigRecord& live = *args.liveConfig;
    DrawOptionHelpLines(kReplayOptionRows[menu.row], state.font14);
    for (int row = 0; row < kReplayOptionRowCount; ++row) {
      const int y = 100 + 24 * row;
      const int colour = row == menu.row ? kShared.Red : kShared.White;
      DrawOptionLabel(130, y, kReplayOptionRows[row].label, colour, state.popFont20);
      DrawOptionValue(400, y, OptionValueText(OptionPage::ReplayOptions, row, live), state.popFont20);
    }
  }
  // The flag survives page changes within one pause, so a failed write is still reported after
  // leaving and re-entering a sub-page.
  if (menu.page != Page::Main && menu.settingsNotSaved) DrawSettingsNotSaved(state.font14);
  if (state.cheatFlag != 0) DrawTextWithFont(500, 0, "CHEAT ON", kShared.Red, state.popFont20, 0);
  PresentFrame();
}

// Returns once no pad bit is held, or when PumpMessages reports -1.
void WaitForRelease() {
  while (PumpMessages() != -1) {
    if (PadBits() == 0) break;
  }
}

}  // namespace

// Returns 1 when retry was chosen and 0 otherwise; the caller tells a resume from a return to the
// title by gameOutcome.
int PauseMenu(const InputFrameArgs& args) {
  GameState& state = *args.state;
  SetVsyncWait(1);
  Menu menu;
  state.keyRepeatDelay = 0;
  MenuDelay delay;
  bool closed = false;
  while (!menu.leave) {
    if (PumpMessages() == -1) {
      closed = true;
      break;
    }
    state.livePadWord = PadBits();
    const int pad = state.livePadWord;
    // Pages act only in frames where StepMenuDelay returns false; KeyConfigPage receives the raw
    // pad word both as its key and as the word it captures from.
    if (!StepMenuDelay(delay, state.keyRepeatDelay, pad, Milliseconds())) {
      switch (menu.page) {
        case Page::Main:
          MainPage(args, menu, pad);
          break;
        case Page::KeyConfig:
          KeyConfigPage(args, menu, pad, pad);
          break;
        case Page::ReplayOptions:
          ReplayOptionPage(args, menu, pad);
          break;
      }
    }
    DrawMenu(args, menu);
  }
  if (menu.result == 1) {
    WaitForRelease();
    // The stage music restarts on retry only in normal play and stage practice.
    if (state.playMode == kPlayGame || state.playMode == kPlayStagePractice) StartSound(state.stageBgm, 3, 1);
    return 1;
  }
  if (!closed) WaitForRelease();
  // While recording, outside the tutorial, the pause key is cleared from the current frame's
  // recorded word, chosen by pauseDevice, so that frame does not carry the press that opened the
  // menu. With firstIndex 1000 and frameIndex 25 the slot is 1025, touched only if it lies inside
  // 0..kReplayFrames-1.
  if (state.playMode < 0 && state.stageIndex != kTutorialStage) {
    const int index = args.firstIndex + state.frameIndex;
    const ConfigRecord& config = *args.stageConfig;
    if (index >= 0 && index < kReplayFrames) {
      if (config.pauseDevice == kDevicePad) args.buffer->padWords[index] &= ~config.pauseKey;
      if (config.pauseDevice == kDeviceMouse) args.buffer->extraWords[index] &= ~config.pauseKey;
    }
  }
  SetVsyncWait(0);
  return 0;
}
