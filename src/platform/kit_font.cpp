#include "platform/kit_font.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/kit_call_log.h"
#include "platform/kit_handles.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

struct FontRecord {
  std::string face;
  int size = 16;
  int thickness = 0;
  int type = 0;
};

HandleRegistry<FontRecord>& Fonts() {
  static HandleRegistry<FontRecord> store(HandleKind::Font);
  return store;
}

constexpr int kDefaultFontSize = 16;

// Width until glyph metrics are available: half the size for a single-byte
// character, the whole size for a double-byte one.
int MeasureBytes(const char* text, int length, int size) {
  int width = 0;
  for (int i = 0; i < length && text[i] != '\0'; ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length) {
      width += size;
      ++i;
    } else {
      width += size / 2;
    }
  }
  return width;
}

}  // namespace

KitHandle MakeFont(const char* faceName, int size, int thickness, int type) {
  LogKitCall("MakeFont %s %d %d %d", Utf8FromCp932(faceName ? faceName : "").c_str(), size, thickness, type);
  FontRecord font;
  font.face = faceName ? faceName : "";
  font.size = size > 0 ? size : kDefaultFontSize;
  font.thickness = thickness;
  font.type = type;
  return Fonts().Add(font);
}

void ResetFonts() { Fonts().ReleaseAll(); }
int DeleteFont(KitHandle font) { return Fonts().Release(font) ? 0 : -1; }

int TextWidth(const char* text, int length) {
  if (!text || length <= 0) return 0;
  return MeasureBytes(text, length, kDefaultFontSize);
}

int TextWidthWithFont(const char* text, int length, KitHandle font) {
  const FontRecord* f = Fonts().Get(font);
  if (!f || !text || length <= 0) return f ? 0 : -1;
  return MeasureBytes(text, length, f->size);
}

int DrawTextWithFont(int, int, const char* text, int, KitHandle font, int) {
  return (Fonts().IsLive(font) && text) ? 0 : -1;
}

int DrawTextFormattedWithFont(int x, int y, int colour, KitHandle font, int edgeColour, const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawTextWithFont(x, y, buffer, colour, font, edgeColour);
}

int DrawTextDefault(int, int, const char* text, int, int) { return text ? 0 : -1; }

int DrawTextFormatted(int x, int y, int colour, const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawTextDefault(x, y, buffer, colour, 0);
}

int ReadTextEntry(int, int, int maxBytes, char* buffer, int) {
  if (!buffer || maxBytes < 0) return -1;
  buffer[0] = '\0';
  return 1;
}
