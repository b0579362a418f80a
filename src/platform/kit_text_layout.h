// Laid-out lines of text, kept between frames. The play screen draws the
// same labels and counters every frame; a line laid out once is reused
// until its font goes, the glyph atlas starts again or newer lines push it
// out, so a frame of unchanged texts decodes, lays out and allocates
// nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_glyphs.h"

// The sprite quads of a line's glyphs as they were last queued, at (x, y) in
// one colour; a line queued again at the same place in the same colour
// sends them as they are.
struct QueuedGlyphs {
  bool valid = false;
  float x = 0.0f;
  float y = 0.0f;
  uint8_t colour[4] = {0, 0, 0, 0};
  std::vector<SpriteQuad> quads;
};

// A line of text laid out from its top-left corner (0, 0), with the glyph
// atlas surface its quads sample.
struct LaidOutLine {
  uint32_t surface = 0;
  std::vector<GlyphQuad> fills;
  std::vector<GlyphQuad> edges;  // empty unless laid out with edges
  // Made by the drawing code; forgotten whenever the line is laid out.
  QueuedGlyphs queuedFills;
  QueuedGlyphs queuedEdges;
};

// How many lines are kept, and the longest text kept (longer ones are laid
// out on every call).
inline constexpr int kLaidOutLinesKept = 64;
inline constexpr int kLaidOutLineMaxBytes = 256;

// The layout of the code page 932 text in the face of font `fontKey` (a
// font handle; 0 for the kit's default face), with edges when asked. The
// line is valid until the next call. Laying out a line that is not kept has
// the atlas's side effects (glyphs placed, the atlas started again when
// full); a kept line is reused only while the atlas has not started again.
LaidOutLine& LayOutLine(int fontKey, GlyphFace& face, bool withEdges, std::string_view cp932);

// Forgets the lines of one font (when it is deleted) or every line (fonts
// reset, the kit stopped).
void ForgetLaidOutLines(int fontKey);
void ForgetAllLaidOutLines();
