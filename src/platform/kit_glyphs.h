// Glyphs for the kit's text: Windows face names resolved through fontconfig
// to installed fonts (Japanese-capable, sans-serif by default), FreeType
// rasterising and metrics, and the glyph atlas texture the text quads sample.
// Both backends measure with the same code, so widths agree; the atlas
// texture itself is the backend's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct GlyphFaceData;
struct GlyphFaceDataDeleter {
  void operator()(GlyphFaceData* data) const;
};

// One opened face at one pixel size and style.
struct GlyphFace {
  std::unique_ptr<GlyphFaceData, GlyphFaceDataDeleter> data;
};

struct GlyphStyle {
  int pixelSize = 16;
  bool antialiased = false;
  bool bold = false;
};

// Opens the installed font that fontconfig picks for the face name (UTF-8;
// empty for the default face). False (with a reason) when none can be opened.
bool OpenGlyphFace(const std::string& faceUtf8, const GlyphStyle& style, GlyphFace* out, std::string* error);
// The font file a face name maps to (tests and the log).
std::string FontFileForFace(const std::string& faceUtf8);

// Width in pixels of the text: the sum of the rounded advances.
int MeasureGlyphs(GlyphFace& face, std::u32string_view text);

// A glyph picture placed relative to the top-left corner of the line, with
// its texture coordinates in the glyph atlas.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Lays the text out from the top-left corner (0, 0): fills gets one quad per
// visible glyph, edges (when non-null) its one-pixel outline. Glyphs not yet
// in the atlas are rasterised into it (the atlas starts again when full, after
// the backend has drawn what it had queued). Returns the atlas surface (0 when
// there is none). `complete` (when non-null) tells whether every glyph found
// a place: a line too large for the whole atlas shows only what fitted.
uint32_t LayoutGlyphs(GlyphFace& face, std::u32string_view text, std::vector<GlyphQuad>* fills,
                      std::vector<GlyphQuad>* edges, bool* complete = nullptr);

// The text's coverage (0..255), width x height bytes row by row, laid out
// from the top-left corner as LayoutGlyphs lays it (width: MeasureGlyphs;
// height: the face's line height). For pictures made ahead of time: it uses
// no atlas and no backend.
struct GlyphCoverage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
};
GlyphCoverage RenderGlyphCoverage(GlyphFace& face, std::u32string_view text);

// Counts the atlas's fresh starts (when full, or when its surface went with
// the device): a layout made under another count samples stale places.
uint32_t GlyphAtlasGeneration();
