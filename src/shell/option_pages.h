// The option pages of the title menu (options, visual options, advanced
// options, key configuration, replay options), the capture of a binding
// from the first pressed input and the names of bindings and control
// schemes. The pause menu shows the same key-configuration and replay-option
// rows with the same texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/base/save_records.h"
#include "shell/title_menu.h"

// A row's label (at most 39 bytes in code page 932) and its six help lines
// (at most 199 bytes each), UTF-8; missing lines are empty.
inline constexpr int kHelpLines = 6;
struct OptionRowText {
  const char* label;
  const char* help[kHelpLines];
};

inline constexpr int kOptionsRowCount = 9;
inline constexpr int kVisualRowCount = 7;
inline constexpr int kAdvancedRowCount = 6;
inline constexpr int kKeyConfigRowCount = 18;
inline constexpr int kReplayOptionRowCount = 8;
extern const OptionRowText kOptionsRows[kOptionsRowCount];
extern const OptionRowText kVisualRows[kVisualRowCount];
extern const OptionRowText kAdvancedRows[kAdvancedRowCount];
extern const OptionRowText kKeyConfigRows[kKeyConfigRowCount];
extern const OptionRowText kReplayOptionRows[kReplayOptionRowCount];

// The first pressed input as a binding: the lowest of the PadWord bits
// 0x10 .. 0x800000 set in `padWord` (device 0); else the lowest mouse button
// 0x01 .. 0x80 held (device 1); else the wheel, read and cleared (away
// 0x10000, towards 0x20000, device 1). 0 when nothing is pressed, and the
// device field is left as it was.
int CaptureBinding(int padWord, std::int32_t& device);

// The name of a binding (code and device) or, with `scheme`, of the
// ControlScheme `code`; "エラー：割当キーが存在しません。" for anything else.
const char* BindingNameUtf8(int code, int device, bool scheme);
// The same in code page 932 for drawing (converted once per text).
const char* BindingName(int code, int device, bool scheme);

// Key-configuration rows: the scheme field of rows 0, 1, 3 and 5, and the
// binding (BindingId) of rows 2, 4 and 6-16 (-1 for the others).
std::int32_t* KeyConfigScheme(ConfigRecord& config, int row);
int KeyConfigBinding(int row);
// Steps a ControlScheme as the page offers them: right 0 -> 1 -> 3 -> 0,
// left 0 -> 3 -> 1 -> 0 (a stored 2 steps to 3 on right and 1 on left).
int StepControlScheme(int scheme, bool right);
// Whether a key-configuration row has no effect under the settings (drawn
// greyed).
bool KeyConfigRowGreyed(const ConfigRecord& config, int row);

// The value text of a row (UTF-8) of the visual (16), advanced (17) or
// replay options (12) page, or of the options page (10: "%d" rows and the
// mode); empty where the row shows none.
std::string OptionValueText(int screen, int row, const ConfigRecord& config);

// Page logic, one pass each, with the pass's pad word.
void OptionsLogic(const TitleContext& ctx, int pad);
void VisualOptionsLogic(const TitleContext& ctx, int pad);
void AdvancedOptionsLogic(const TitleContext& ctx, int pad);
void KeyConfigLogic(const TitleContext& ctx, int pad);
void ReplayOptionsLogic(const TitleContext& ctx, int pad);

// Draws the rows of the pages that are on screen or sliding, and on the
// five option screens the help window with the cursor row's help lines.
void DrawOptionPages(const TitleContext& ctx);

// Code page 932 form of a UTF-8 text literal, converted once and kept for
// the process (keyed by the literal's address).
const char* Cp932Of(const char* utf8Literal);
