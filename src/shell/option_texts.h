// The fixed texts of the option pages (row labels and help lines), the
// capture of a binding from the first pressed input, and the names of
// bindings, control schemes and values. The title's option pages and the
// pause menu's key-configuration and replay-option pages share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save_records.h"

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

// The option pages.
enum class OptionPage : int { Options, Visual, Advanced, KeyConfig, ReplayOptions };
// The value text of a row (UTF-8): the options page's "%d" rows and mode,
// the value texts of the visual, advanced and replay-option rows, and the
// key configuration's scheme and binding names; empty where the row shows
// none (the volume bars, the rows that open pages, Quit).
std::string OptionValueText(OptionPage page, int row, const ConfigRecord& config);
// Replay-option rows 1-6: their on/off field (nullptr for other rows).
std::int32_t* ReplayOptionField(ConfigRecord& config, int row);

// Code page 932 form of a UTF-8 text literal, converted once and kept for
// the process (keyed by the literal's address).
const char* Cp932Of(const char* utf8Literal);
