/*
 * Draws option-page text through the kit's font calls in code page 932: labels go through the
 * address-keyed cache of Cp932Of, values are converted on every call, and both skip null or empty
 * text. Both not-saved notices share the red line at (480, 30).
 */
#include "shell/option_draw.h"

#include "core/shared_constants.h"
#include "platform/kit_font.h"
#include "platform/kit_text_encoding.h"

void DrawOptionLabel(int x, int y, const char* utf8, int colour, KitHandle font) {
  if (utf8 == nullptr || utf8[0] == '\0') return;
  DrawTextWithFont(x, y, Cp932Of(utf8), colour, font, 0);
}

void DrawOptionValue(int x, int y, const std::string& utf8, KitHandle font) {
  if (utf8.empty()) return;
  DrawTextWithFont(x, y, Cp932FromUtf8(utf8).c_str(), kShared.White, font, 0);
}

void DrawOptionHelpLines(const OptionRowText& row, KitHandle font) {
  for (int line = 0; line < kHelpLines; ++line) {
    DrawOptionLabel(100, 480 + 20 * line, row.help[line], kShared.White, font);
  }
}

int KeyConfigLabelColour(const ConfigRecord& config, int row, bool cursor) {
  // Greyed rows keep a cursor mark: dark red on the cursor row, grey elsewhere.
  if (KeyConfigRowGreyed(config, row)) return cursor ? kShared.DarkRed : kShared.Grey;
  return cursor ? kShared.Red : kShared.White;
}

void DrawSettingsNotSaved(KitHandle font) {
  DrawOptionLabel(480, 30, "設定を保存できませんでした。", kShared.Red, font);
}

void DrawRecordsNotSaved(KitHandle font) {
  DrawOptionLabel(480, 30, "記録を保存できませんでした。", kShared.Red, font);
}
