/*
 * Resolves face names to installed font files through fontconfig, opens them as FreeType faces at
 * a pixel size, and turns text into quads that sample one shared 1024 by 1024 atlas texture. Each
 * face caches per code point the rounded advance and, once rasterised, the atlas spots of the
 * glyph's fill and of its one-pixel-grown edge. The atlas packs spots shelf by shelf. Its
 * generation number invalidates every face's placements at once, so a full atlas, or a surface
 * lost with the device, only forces glyphs to be placed again. RenderGlyphCoverage lays text out
 * the same way into a plain byte picture without touching the atlas or the backend.
 */
#include "platform/kit_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/kit_backend.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_system.h"
#include "platform/kit_text_layout.h"

namespace {

// Shared by every face made with it, so it outlives them whatever the order
// in which static objects are destroyed at exit.
using FtLibraryPtr = std::shared_ptr<FT_LibraryRec_>;
struct FtFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;
struct FcConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// Created once on first call. When FreeType fails to start, the empty pointer stays cached, so
// every later OpenGlyphFace fails too. Each caller gets its own reference, which is why faces can
// keep the library alive.
FtLibraryPtr Library() {
  static FtLibraryPtr library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return FtLibraryPtr();
    return FtLibraryPtr(lib, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return library;
}

FcConfig* FontConfig() {
  static std::unique_ptr<FcConfig, FcConfigDeleter> config(FcInitLoadConfigAndFonts());
  return config.get();
}

struct FontFile {
  std::string path;
  int index = 0;
};

// Asks fontconfig for the face, preferring Japanese coverage; a match that
// cannot show kana falls back to the Japanese sans-serif default.
bool MatchFontFile(const std::string& family, FontFile* out) {
  FcConfig* config = FontConfig();
  if (!config) return false;
  FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) return false;
  // The requested family comes before the appended sans-serif, so fontconfig prefers it and uses
  // sans-serif only when the family is not installed.
  if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Configuration and default substitutions must be applied to the pattern before FcFontMatch, or
  // the match ignores the system's aliases.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  FcCharSet* charset = nullptr;
  // Retrying with an empty family happens at most once, because the recursive call fails the
  // non-empty test. A match that reports no charset is accepted as it is.
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
      !FcCharSetHasChar(charset, 0x3042) && !family.empty()) {
    return MatchFontFile("", out);
  }
  int index = 0;
  // A font file that is not a collection has no index entry here; index stays 0.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  out->path = reinterpret_cast<const char*>(file);
  out->index = index;
  return true;
}

// Keyed by the requested name. Only successes are cached, so a name that fails asks fontconfig
// again on every call.
bool FindFontFile(const std::string& family, FontFile* out) {
  static std::map<std::string, FontFile> cache;
  auto it = cache.find(family);
  if (it != cache.end()) {
    *out = it->second;
    return true;
  }
  if (!MatchFontFile(family, out)) return false;
  cache.emplace(family, *out);
  return true;
}

struct AtlasSpot {
  int x = 0;
  int y = 0;
  int width = 0;  // with the one-pixel clear border
  int height = 0;
};

// The glyph atlas: one RGBA texture (white, coverage in alpha) filled shelf
// by shelf. When a glyph no longer fits, the queued draws are sent and the
// atlas starts again empty (every face forgets its placed glyphs through the
// generation number).
constexpr int kAtlasSize = 1024;

struct Atlas {
  uint32_t surface = 0;
  // Starts at 1 so that a CachedGlyph's default generation of 0 never counts as placed.
  uint32_t generation = 1;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
};

Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
}

// Made lazily, zero-filled, and only once the kit is started. Before that it returns 0, and
// UploadCoverage then skips the upload.
uint32_t AtlasSurface() {
  Atlas& a = TheAtlas();
  if (a.surface == 0 && IsKitStarted()) {
    std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    a.surface = ActiveBackend().draw->createTexture(kAtlasSize, kAtlasSize, clear.data());
  }
  return a.surface;
}

void RestartAtlas() {
  Atlas& a = TheAtlas();
  // Queued quads still sample the old spots, which new glyphs are about to overwrite, so they are
  // drawn first. The texture is not cleared: every spot carries its own clear border.
  if (IsKitStarted()) ActiveBackend().draw->flush();
  ++a.generation;
  a.shelfX = 0;
  a.shelfY = 0;
  a.shelfHeight = 0;
}

// Opens a new shelf when the width overflows the current one. For example, with shelfX 1000 and
// width 30, the spot goes to x 0 at shelfY plus the old shelf height. It returns false only when
// the height runs past the bottom; restarting is left to the caller.
bool AllocateSpot(int width, int height, AtlasSpot* spot) {
  Atlas& a = TheAtlas();
  if (width > kAtlasSize || height > kAtlasSize) return false;
  if (a.shelfX + width > kAtlasSize) {
    a.shelfY += a.shelfHeight;
    a.shelfX = 0;
    a.shelfHeight = 0;
  }
  if (a.shelfY + height > kAtlasSize) return false;
  *spot = AtlasSpot{a.shelfX, a.shelfY, width, height};
  a.shelfX += width;
  a.shelfHeight = std::max(a.shelfHeight, height);
  return true;
}

void UploadCoverage(const AtlasSpot& spot, const std::vector<uint8_t>& coverage) {
  const uint32_t surface = AtlasSurface();
  if (surface == 0) return;
  std::vector<uint8_t> rgba(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    // White in every colour channel lets the vertex colour alone decide the text's colour, with
    // the coverage as alpha.
    rgba[i * 4 + 0] = 255;
    rgba[i * 4 + 1] = 255;
    rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = coverage[i];
  }
  ActiveBackend().draw->updateTexture(surface, spot.x, spot.y, spot.width, spot.height, rgba.data());
}

struct CachedGlyph {
  int advance = 0;
  // Bitmap box relative to the pen on the baseline (top is above it).
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // Equal to the atlas generation when the fill and edge spots are valid, or when the glyph has
  // nothing to show.
  uint32_t atlasGeneration = 0;
  AtlasSpot fill;
  AtlasSpot edge;
};

}  // namespace

struct GlyphFaceData {
  FtLibraryPtr library;  // declared first: destroyed after the face
  FtFacePtr face;
  GlyphStyle style;
  int ascender = 0;
  std::unordered_map<char32_t, CachedGlyph> glyphs;
};

void GlyphFaceDataDeleter::operator()(GlyphFaceData* data) const { delete data; }

namespace {

FT_Int32 LoadFlags(const GlyphStyle& style) {
  return style.antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
}

// Loads the glyph into the face's slot (emboldened for a bold style).
bool LoadGlyph(GlyphFaceData& data, char32_t codePoint) {
  FT_Face face = data.face.get();
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, LoadFlags(data.style)) != 0) return false;
  if (data.style.bold) FT_GlyphSlot_Embolden(face->glyph);
  return true;
}

CachedGlyph& Metrics(GlyphFaceData& data, char32_t codePoint) {
  auto [it, added] = data.glyphs.try_emplace(codePoint);
  if (added && LoadGlyph(data, codePoint))
    it->second.advance = static_cast<int>((data.face->glyph->advance.x + 32) >> 6);
  return it->second;
}

// Coverage (0..255) of the glyph's bitmap, width * height bytes.
std::vector<uint8_t> Coverage(const FT_Bitmap& bitmap) {
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    // The pitch may be negative for bottom-up bitmaps. The signed multiply steps rows in either
    // direction.
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < w; ++x) {
      uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono bitmaps hold eight pixels per byte, most significant bit first.
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Any other pixel mode leaves the coverage 0.
        value =
            bitmap.num_grays == 256 ? row[x] : static_cast<uint8_t>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
      }
      out[static_cast<size_t>(y) * w + x] = value;
    }
  }
  return out;
}

// The padded pictures of a glyph: its fill with a clear border of one pixel,
// and its edge (the fill grown by one pixel) with a clear border of one pixel.
void PaddedPictures(const std::vector<uint8_t>& coverage, int w, int h, std::vector<uint8_t>* fill,
                    std::vector<uint8_t>* edge) {
  fill->assign(static_cast<size_t>(w + 2) * (h + 2), 0);
  for (int y = 0; y < h; ++y) {
    std::memcpy(fill->data() + static_cast<size_t>(y + 1) * (w + 2) + 1, coverage.data() + static_cast<size_t>(y) * w,
                static_cast<size_t>(w));
  }
  const int ew = w + 4;
  const int eh = h + 4;
  // The edge picture is (w + 2) by (h + 2) grown pixels plus a clear ring. For a 1 by 1 glyph of
  // coverage 255, it is 5 by 5 with its inner 3 by 3 at 255.
  edge->assign(static_cast<size_t>(ew) * eh, 0);
  // Edge pixel (ex, ey) covers fill pixel (ex - 2, ey - 2) and its neighbours.
  for (int ey = 1; ey < eh - 1; ++ey) {
    for (int ex = 1; ex < ew - 1; ++ex) {
      uint8_t best = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int fx = ex - 2 + dx;
          const int fy = ey - 2 + dy;
          if (fx >= 0 && fy >= 0 && fx < w && fy < h) best = std::max(best, coverage[static_cast<size_t>(fy) * w + fx]);
        }
      }
      (*edge)[static_cast<size_t>(ey) * ew + ex] = best;
    }
  }
}

// Rasterises the glyph into the atlas; false when the atlas is full.
bool PlaceInAtlas(GlyphFaceData& data, char32_t codePoint, CachedGlyph* glyph) {
  // A glyph that cannot be loaded or rendered shows nothing.
  glyph->width = 0;
  glyph->height = 0;
  // Marking the glyph placed before loading means a glyph that cannot load or render is not
  // retried on every layout while the atlas stays the same.
  glyph->atlasGeneration = TheAtlas().generation;
  if (!LoadGlyph(data, codePoint)) return true;
  FT_GlyphSlot slot = data.face->glyph;
  if (FT_Render_Glyph(slot, data.style.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return true;
  // Cleared so that a glyph that fails to find a spot stays unplaced and is rasterised again after
  // the atlas restarts.
  glyph->atlasGeneration = 0;
  const int w = static_cast<int>(slot->bitmap.width);
  const int h = static_cast<int>(slot->bitmap.rows);
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->width = w;
  glyph->height = h;
  // Blank glyphs such as spaces take no atlas space but still count as placed.
  if (w == 0 || h == 0) {
    glyph->atlasGeneration = TheAtlas().generation;
    return true;
  }
  const std::vector<uint8_t> coverage = Coverage(slot->bitmap);
  std::vector<uint8_t> fill;
  std::vector<uint8_t> edge;
  PaddedPictures(coverage, w, h, &fill, &edge);
  // Both spots must fit. If only the fill fits, its space stays used until the restart.
  if (!AllocateSpot(w + 2, h + 2, &glyph->fill) || !AllocateSpot(w + 4, h + 4, &glyph->edge)) return false;
  UploadCoverage(glyph->fill, fill);
  UploadCoverage(glyph->edge, edge);
  glyph->atlasGeneration = TheAtlas().generation;
  return true;
}

GlyphQuad QuadFor(const AtlasSpot& spot, float x, float y) {
  constexpr float kTexel = 1.0f / kAtlasSize;
  // The quad's size equals the spot's, so each texel maps to one screen pixel. The coordinates are
  // in atlas units of 1/1024.
  return GlyphQuad{x,
                   y,
                   x + static_cast<float>(spot.width),
                   y + static_cast<float>(spot.height),
                   spot.x * kTexel,
                   spot.y * kTexel,
                   (spot.x + spot.width) * kTexel,
                   (spot.y + spot.height) * kTexel};
}

}  // namespace

// There is no flush here, because the surface is already gone. Laid-out lines are forgotten since
// they hold the old surface.
void ReleaseGlyphAtlas() {
  // The surface went with the device; glyphs are placed again when needed.
  Atlas& a = TheAtlas();
  a.surface = 0;
  ++a.generation;
  a.shelfX = 0;
  a.shelfY = 0;
  a.shelfHeight = 0;
  ForgetAllLaidOutLines();
}

uint32_t GlyphAtlasGeneration() { return TheAtlas().generation; }

bool OpenGlyphFace(const std::string& faceUtf8, const GlyphStyle& style, GlyphFace* out, std::string* error) {
  FtLibraryPtr library = Library();
  if (!library) {
    *error = "FreeType could not start";
    return false;
  }
  FontFile file;
  if (!FindFontFile(faceUtf8, &file)) {
    *error = "no installed font for face \"" + faceUtf8 + "\"";
    return false;
  }
  FT_Face face = nullptr;
  // On any failure from here on, `out` is left untouched and the opened face is released by its
  // owner.
  if (FT_New_Face(library.get(), file.path.c_str(), file.index, &face) != 0) {
    *error = "font file not readable: " + file.path;
    return false;
  }
  FtFacePtr owned(face);
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) {
    *error = "font size " + std::to_string(style.pixelSize) + " refused by " + file.path;
    return false;
  }
  auto data = std::unique_ptr<GlyphFaceData, GlyphFaceDataDeleter>(new GlyphFaceData);
  data->library = std::move(library);
  data->face = std::move(owned);
  data->style = style;
  // Rounded from 26.6 like the advances. It places the baseline below the line's top.
  data->ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  out->data = std::move(data);
  return true;
}

std::string FontFileForFace(const std::string& faceUtf8) {
  FontFile file;
  return FindFontFile(faceUtf8, &file) ? file.path : std::string();
}

GlyphCoverage RenderGlyphCoverage(GlyphFace& face, std::u32string_view text) {
  GlyphCoverage out;
  if (!face.data) return out;
  GlyphFaceData& data = *face.data;
  out.width = MeasureGlyphs(face, text);
  out.height = static_cast<int>((data.face->size->metrics.height + 32) >> 6);
  if (out.width <= 0 || out.height <= 0) return GlyphCoverage{};
  out.values.assign(static_cast<size_t>(out.width) * out.height, 0);
  int pen = 0;
  for (char32_t c : text) {
    // The advance comes from the cache. The glyph is then loaded afresh, because Metrics may not
    // have loaded it and other loads reuse the slot. Overlapping glyphs keep the larger coverage,
    // and pixels outside the line box are dropped.
    const int advance = Metrics(data, c).advance;
    FT_GlyphSlot slot = data.face->glyph;
    if (LoadGlyph(data, c) &&
        FT_Render_Glyph(slot, data.style.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
      const int w = static_cast<int>(slot->bitmap.width);
      const int h = static_cast<int>(slot->bitmap.rows);
      const std::vector<uint8_t> coverage = Coverage(slot->bitmap);
      for (int y = 0; y < h; ++y) {
        const int ty = data.ascender - slot->bitmap_top + y;
        if (ty < 0 || ty >= out.height) continue;
        for (int x = 0; x < w; ++x) {
          const int tx = pen + slot->bitmap_left + x;
          if (tx < 0 || tx >= out.width) continue;
          uint8_t& o = out.values[static_cast<size_t>(ty) * out.width + tx];
          o = std::max(o, coverage[static_cast<size_t>(y) * w + x]);
        }
      }
    }
    pen += advance;
  }
  return out;
}

int MeasureGlyphs(GlyphFace& face, std::u32string_view text) {
  if (!face.data) return 0;
  int width = 0;
  // Unseen code points are loaded here for their metrics only, without any atlas placement.
  for (char32_t c : text) width += Metrics(*face.data, c).advance;
  return width;
}

uint32_t LayoutGlyphs(GlyphFace& face, std::u32string_view text, std::vector<GlyphQuad>* fills,
                      std::vector<GlyphQuad>* edges, bool* complete) {
  fills->clear();
  if (edges) edges->clear();
  if (complete) *complete = false;
  if (!face.data) return 0;
  GlyphFaceData& data = *face.data;
  // Read once, because a restart keeps the same surface and only bumps the generation.
  const uint32_t surface = AtlasSurface();
  // A second pass only follows an atlas restart, after which the whole line
  // is placed into the empty atlas.
  for (int pass = 0; pass < 2; ++pass) {
    fills->clear();
    if (edges) edges->clear();
    bool full = false;
    int pen = 0;
    for (char32_t c : text) {
      CachedGlyph& glyph = Metrics(data, c);
      if (glyph.atlasGeneration != TheAtlas().generation && !PlaceInAtlas(data, c, &glyph)) {
        full = true;
        break;
      }
      if (glyph.width > 0 && glyph.height > 0) {
        const float x = static_cast<float>(pen + glyph.left);
        const float y = static_cast<float>(data.ascender - glyph.top);
        // The fill spot has a one-pixel border, so it starts one pixel up and left; the edge has
        // the border plus one grown pixel. For example, with pen 20, left 1, top 12 and ascender
        // 15, the glyph sits at (21, 3), the fill quad at (20, 2) and the edge quad at (19, 1).
        fills->push_back(QuadFor(glyph.fill, x - 1.0f, y - 1.0f));
        if (edges) edges->push_back(QuadFor(glyph.edge, x - 2.0f, y - 2.0f));
      }
      pen += glyph.advance;
    }
    if (!full) {
      if (complete) *complete = true;
      return surface;
    }
    // After a restart every glyph on the line is unplaced, so the second pass fills the empty
    // atlas from scratch. If the line still does not fit, the loop ends with partial quads and
    // `complete` left false.
    RestartAtlas();
  }
  // A line too large for the whole atlas shows what fitted.
  return surface;
}
