// Drawing of the option rows both menus share: the title's option pages and
// the pause menu's key-configuration and replay-option pages draw their
// labels, values, help lines and greying the same way.
#pragma once

#include <string>

#include "platform/kit_types.h"
#include "shell/option_texts.h"

// A UTF-8 label in code page 932 (nothing for an empty or missing text).
void DrawOptionLabel(int x, int y, const char* utf8, int colour, KitHandle font);
// A value text in white (nothing when empty).
void DrawOptionValue(int x, int y, const std::string& utf8, KitHandle font);
// The six help lines of a row at (100, 480 + 20 x line) in white.
void DrawOptionHelpLines(const OptionRowText& row, KitHandle font);
// A key-configuration label's colour: red on the cursor row, white
// otherwise; a row greyed under the settings is dark red or grey instead.
int KeyConfigLabelColour(const ConfigRecord& config, int row, bool cursor);
// The line that tells the player a change could not be written to the
// settings files, at the top right of an option page, in red.
void DrawSettingsNotSaved(KitHandle font);
// The line that tells the player the records (progress, clears, spell-card
// history) could not be written, in the same place and colour.
void DrawRecordsNotSaved(KitHandle font);
