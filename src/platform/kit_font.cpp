#include "platform/kit_font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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
#include "platform/kit_text_layout.h"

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

// The kit's default face stands in the laid-out lines under this key (no
// font handle is 0).
constexpr int kDefaultFaceKey = 0;

// Sprite quads for the glyphs at (x, y) in one colour.
void BuildGlyphQuads(uint32_t surface, const std::vector<GlyphQuad>& glyphs, float x, float y, const uint8_t colour[4],
                     std::vector<SpriteQuad>* quads) {
  quads->resize(glyphs.size());
  for (size_t n = 0; n < glyphs.size(); ++n) {
    const GlyphQuad& g = glyphs[n];
    // Corners top-left, top-right, bottom-right, bottom-left.
    const float xs[4] = {x + g.x0, x + g.x1, x + g.x1, x + g.x0};
    const float ys[4] = {y + g.y0, y + g.y0, y + g.y1, y + g.y1};
    const float us[4] = {g.u0, g.u1, g.u1, g.u0};
    const float vs[4] = {g.v0, g.v0, g.v1, g.v1};
    SpriteQuad& quad = (*quads)[n];
    for (int i = 0; i < 4; ++i) {
      SpriteVertex& v = quad.corners[i];
      v.x = xs[i];
      v.y = ys[i];
      v.z = 0.0f;
      v.u = us[i];
      v.v = vs[i];
      std::memcpy(v.colour, colour, 4);
    }
    quad.surface = surface;
    quad.textureAlpha = true;
  }
}

// Queues the glyphs of a line at (x, y) in one colour, reusing the quads of
// the last time when place and colour are the same. The steps of
// QueueSpriteQuad (the current blend mode and filter, then the quads) are
// taken once for the whole line.
void QueueGlyphs(uint32_t surface, const std::vector<GlyphQuad>& glyphs, QueuedGlyphs* queued, float x, float y,
                 int packedColour) {
  if (glyphs.empty()) return;
  uint8_t colour[4];
  ColourBytes(packedColour, colour);
  if (!queued->valid || queued->x != x || queued->y != y || std::memcmp(queued->colour, colour, 4) != 0) {
    BuildGlyphQuads(surface, glyphs, x, y, colour, &queued->quads);
    queued->valid = true;
    queued->x = x;
    queued->y = y;
    std::memcpy(queued->colour, colour, 4);
  }
  const Draw2DState& d = Draw2D();
  const KitDrawOps& ops = *ActiveBackend().draw;
  ops.setBlendMode(d.blendMode);
  ops.setTextureFilter(d.textureFilter);
  ops.drawQuads(queued->quads.data(), static_cast<int>(queued->quads.size()));
}

// Draws a line of code page 932 text with its top-left corner at (x, y);
// the edge (when wanted) goes under every glyph.
void DrawGlyphLine(int fontKey, GlyphFace& face, bool withEdge, int x, int y, const char* text, int colour,
                   int edgeColour) {
  if (!IsKitStarted()) return;
  LaidOutLine& line = LayOutLine(fontKey, face, withEdge, text);
  if (line.surface == 0) return;
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  if (withEdge) QueueGlyphs(line.surface, line.edges, &line.queuedEdges, left, top, edgeColour);
  QueueGlyphs(line.surface, line.fills, &line.queuedFills, left, top, colour);
}

int MeasureCp932(GlyphFace* face, const char* text, int length) {
  if (!face || !text || length <= 0) return 0;
  static std::u32string codePoints;
  CodePointsFromCp932(std::string_view(text, strnlen(text, static_cast<size_t>(length))), &codePoints);
  return MeasureGlyphs(*face, codePoints);
}

// Formats into the kit's 2048-byte text buffer: a longer result is cut at a
// character boundary (never keeping half of a double-byte character).
const char* FormatV(char (&buffer)[kFormatBuffer], const char* format, va_list args) {
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) {
    buffer[0] = '\0';
    return buffer;
  }
  const size_t length = std::min(static_cast<size_t>(n), sizeof buffer - 1);
  size_t kept = 0;
  while (kept < length) {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(buffer[kept]));
    // A lead byte in the last place lost its second byte to the cut.
    if (lead && kept + 1 >= length && static_cast<size_t>(n) > length) break;
    kept += lead && kept + 1 < length ? 2 : 1;
  }
  buffer[kept] = '\0';
  return buffer;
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
  if (GlyphFace* face = DefaultFace()) DrawGlyphLine(kDefaultFaceKey, *face, false, x, y, text, colour, 0);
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

void ResetFonts() {
  Fonts().ReleaseAll();
  ForgetAllLaidOutLines();
}

int DeleteFont(KitHandle font) {
  if (!Fonts().Release(font)) return -1;
  ForgetLaidOutLines(font);
  return 0;
}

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
  DrawGlyphLine(font, f->glyphs, (f->type & kFontTypeEdge) != 0, x, y, text, colour, edgeColour);
  return 0;
}

int DrawTextFormattedWithFont(int x, int y, int colour, KitHandle font, int edgeColour, const char* format, ...) {
  if (!format) return -1;
  char buffer[kFormatBuffer];
  va_list args;
  va_start(args, format);
  const char* text = FormatV(buffer, format, args);
  va_end(args);
  return DrawTextWithFont(x, y, text, colour, font, edgeColour);
}

int DrawTextDefault(int x, int y, const char* text, int colour, int edgeColour) {
  if (!text) return -1;
  LogTextCall("DrawTextDefault", x, y, text, colour, kNoHandle);
  if (GlyphFace* face = DefaultFace()) DrawGlyphLine(kDefaultFaceKey, *face, false, x, y, text, colour, edgeColour);
  return 0;
}

int DrawTextFormatted(int x, int y, int colour, const char* format, ...) {
  if (!format) return -1;
  char buffer[kFormatBuffer];
  va_list args;
  va_start(args, format);
  const char* text = FormatV(buffer, format, args);
  va_end(args);
  return DrawTextDefault(x, y, text, colour, 0);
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
