#include "platform/kit_font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_glyphs.h"
#include "platform/kit_handles.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

// Font types: bit 0 draws an edge around the glyphs in the edge colour, bit 1
// smooths them (so type 3 is smoothed with an edge).
constexpr int kFontTypeEdge = 1;
constexpr int kFontTypeAntialiased = 2;
constexpr int kDefaultFontSize = 16;
constexpr int kDefaultThickness = 6;
// Thicknesses from this value up are drawn bold.
constexpr int kBoldThickness = 7;
constexpr size_t kFormatBuffer = 2048;

struct FontRecord {
  std::string faceCp932;
  int size = kDefaultFontSize;
  int thickness = kDefaultThickness;
  int type = 0;
  GlyphFace glyphs;
};

HandleRegistry<FontRecord>& Fonts() {
  static HandleRegistry<FontRecord> store(HandleKind::Font);
  return store;
}

// The face of DrawTextDefault and TextWidth: the default face at the
// default size, unsmoothed, without an edge.
GlyphFace* DefaultFace() {
  static GlyphFace face;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    if (!OpenGlyphFace("", GlyphStyle{kDefaultFontSize, false, false}, &face, &error)) {
      KitLog("default font not available: %s", error.c_str());
    }
  }
  return face.data ? &face : nullptr;
}

void ColourBytes(int packed, uint8_t out[4]) {
  const Draw2DState& d = Draw2D();
  out[0] = static_cast<uint8_t>(((packed >> 16) & 255) * d.brightnessR / 255);
  out[1] = static_cast<uint8_t>(((packed >> 8) & 255) * d.brightnessG / 255);
  out[2] = static_cast<uint8_t>((packed & 255) * d.brightnessB / 255);
  out[3] = static_cast<uint8_t>(d.blendMode == kBlendNone ? 255 : d.blendParam);
}

void QueueGlyphs(uint32_t surface, const std::vector<GlyphQuad>& quads, float x, float y, int packedColour) {
  uint8_t colour[4];
  ColourBytes(packedColour, colour);
  for (const GlyphQuad& g : quads) {
    SpriteQuad quad;
    SetQuadRect(&quad, x + g.x0, y + g.y0, x + g.x1, y + g.y1);
    const float us[4] = {g.u0, g.u1, g.u1, g.u0};
    const float vs[4] = {g.v0, g.v0, g.v1, g.v1};
    for (int i = 0; i < 4; ++i) {
      quad.corners[i].u = us[i];
      quad.corners[i].v = vs[i];
      for (int k = 0; k < 4; ++k) quad.corners[i].colour[k] = colour[k];
    }
    quad.surface = surface;
    quad.textureAlpha = true;
    QueueSpriteQuad(quad);
  }
}

// Draws a line of code page 932 text with its top-left corner at (x, y);
// the edge (when wanted) goes under every glyph.
void DrawGlyphLine(GlyphFace& face, bool withEdge, int x, int y, const char* text, int colour, int edgeColour) {
  if (!IsKitStarted()) return;
  const std::u32string codePoints = CodePointsFromCp932(text, 1 << 30);
  std::vector<GlyphQuad> fills;
  std::vector<GlyphQuad> edges;
  const uint32_t surface = LayoutGlyphs(face, codePoints, &fills, withEdge ? &edges : nullptr);
  if (surface == 0) return;
  if (withEdge) QueueGlyphs(surface, edges, static_cast<float>(x), static_cast<float>(y), edgeColour);
  QueueGlyphs(surface, fills, static_cast<float>(x), static_cast<float>(y), colour);
}

int MeasureCp932(GlyphFace* face, const char* text, int length) {
  if (!face || !text || length <= 0) return 0;
  return MeasureGlyphs(*face, CodePointsFromCp932(text, length));
}

// Formats into the kit's 2048-byte text buffer: a longer result is cut at a
// character boundary (never keeping half of a double-byte character).
std::string FormatV(const char* format, va_list args) {
  char buffer[kFormatBuffer];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return std::string();
  const size_t length = std::min(static_cast<size_t>(n), sizeof buffer - 1);
  size_t kept = 0;
  while (kept < length) {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(buffer[kept]));
    // A lead byte in the last place lost its second byte to the cut.
    if (lead && kept + 1 >= length && static_cast<size_t>(n) > length) break;
    kept += lead && kept + 1 < length ? 2 : 1;
  }
  return std::string(buffer, kept);
}

// A drawn text in the call log: "DrawTextDefault 190 440 ffffff 1 204 -1
// text" (position, colour, blend mode and parameter, font, UTF-8 text).
void LogTextCall(const char* op, int x, int y, const char* text, int colour, KitHandle font) {
  if (!IsKitCallLogEnabled()) return;
  const Draw2DState& d = Draw2D();
  LogKitCall("%s %d %d %06x %d %d %d %s", op, x, y, colour & 0xFFFFFF, d.blendMode, d.blendParam, font,
             Utf8FromCp932(text).c_str());
}

// The kit's own text (the on-screen log): not a call of the game's, so not
// in the call log.
void DrawKitText(int x, int y, const char* text, int colour) {
  if (GlyphFace* face = DefaultFace()) DrawGlyphLine(*face, false, x, y, text, colour, 0);
}

}  // namespace

KitHandle MakeFont(const char* faceName, int size, int thickness, int type) {
  const std::string faceUtf8 = Utf8FromCp932(faceName ? faceName : "");
  LogKitCall("MakeFont %s %d %d %d", faceUtf8.c_str(), size, thickness, type);
  FontRecord font;
  font.faceCp932 = faceName ? faceName : "";
  font.size = size > 0 ? size : kDefaultFontSize;
  font.thickness = thickness >= 0 ? thickness : kDefaultThickness;
  font.type = type >= 0 ? type : 0;
  const GlyphStyle style{font.size, (font.type & kFontTypeAntialiased) != 0, font.thickness >= kBoldThickness};
  std::string error;
  if (!OpenGlyphFace(faceUtf8, style, &font.glyphs, &error)) {
    KitLog("font not made: %s", error.c_str());
    return kNoHandle;
  }
  return Fonts().Add(std::move(font));
}

void ResetFonts() { Fonts().ReleaseAll(); }
int DeleteFont(KitHandle font) { return Fonts().Release(font) ? 0 : -1; }

int TextWidth(const char* text, int length) { return MeasureCp932(DefaultFace(), text, length); }

int TextWidthWithFont(const char* text, int length, KitHandle font) {
  FontRecord* f = Fonts().Get(font);
  if (!f) return -1;
  return MeasureCp932(&f->glyphs, text, length);
}

int DrawTextWithFont(int x, int y, const char* text, int colour, KitHandle font, int edgeColour) {
  FontRecord* f = Fonts().Get(font);
  if (!f || !text) return -1;
  LogTextCall("DrawTextWithFont", x, y, text, colour, font);
  DrawGlyphLine(f->glyphs, (f->type & kFontTypeEdge) != 0, x, y, text, colour, edgeColour);
  return 0;
}

int DrawTextFormattedWithFont(int x, int y, int colour, KitHandle font, int edgeColour, const char* format, ...) {
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  return DrawTextWithFont(x, y, text.c_str(), colour, font, edgeColour);
}

int DrawTextDefault(int x, int y, const char* text, int colour, int edgeColour) {
  if (!text) return -1;
  LogTextCall("DrawTextDefault", x, y, text, colour, kNoHandle);
  if (GlyphFace* face = DefaultFace()) DrawGlyphLine(*face, false, x, y, text, colour, edgeColour);
  return 0;
}

int DrawTextFormatted(int x, int y, int colour, const char* format, ...) {
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  return DrawTextDefault(x, y, text.c_str(), colour, 0);
}

void DrawScreenLogOverlay() {
  const std::vector<std::string>& lines = ScreenLogLines();
  if (lines.empty() || !IsKitStarted()) return;
  // Drawn on the back buffer with plain settings, which are then restored.
  Draw2DState& d = Draw2D();
  const Draw2DState saved = d;
  const ScreenRecord* screen = ScreenStore().Get(d.drawTarget);
  const KitDrawOps& ops = *ActiveBackend().draw;
  if (screen) ops.selectTarget(0);
  d.blendMode = kBlendNone;
  d.blendParam = 255;
  d.brightnessR = d.brightnessG = d.brightnessB = 255;
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawKitText(0, static_cast<int>(i) * kDefaultFontSize, lines[i].c_str(), PackRgb(255, 255, 255));
  }
  d.blendMode = saved.blendMode;
  d.blendParam = saved.blendParam;
  d.brightnessR = saved.brightnessR;
  d.brightnessG = saved.brightnessG;
  d.brightnessB = saved.brightnessB;
  if (screen) ops.selectTarget(screen->surface);
}
