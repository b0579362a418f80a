/*
 * Packs small RGBA images into shared square pages kept in a process-wide list, each image boxed
 * with a one-texel border. Placement tries the existing pages in order, shelf by shelf, and opens
 * a new page only when none has room; UploadWithBorder writes the image and its border in one
 * upload. Each page counts its placed images, and its shelves restart from the top-left once that
 * count falls to zero.
 */
#include "platform/sdlgl/sdlgl_image_atlas.h"

#include <algorithm>
#include <vector>

#include "platform/sdlgl/gl_objects.h"

namespace {

// shelfX and shelfY give where the next box goes on the current shelf; shelfHeight is the tallest
// box on that shelf, which sets where the next shelf starts.
struct Page {
  GlTexture texture;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  int images = 0;
};

std::vector<Page>& Pages() {
  static std::vector<Page> pages;
  return pages;
}

// Space for a box of width x height texels on the page (shelf by shelf).
bool Allocate(Page& page, int width, int height, int* x, int* y) {
  // A box that would overflow the row opens a new shelf below the tallest box so far; after boxes
  // 100 and 60 high on a shelf at y 0, the next shelf starts at y 100.
  if (page.shelfX + width > kImageAtlasPageSize) {
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + height > kImageAtlasPageSize) return false;
  *x = page.shelfX;
  *y = page.shelfY;
  page.shelfX += width;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

Page* NewPage() {
  Page page;
  page.texture = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, page.texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kImageAtlasPageSize, kImageAtlasPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // On a GL error no page is added, and the placement fails.
  if (glGetError() != GL_NO_ERROR) return nullptr;
  Pages().push_back(std::move(page));
  return &Pages().back();
}

// Uploads the w x h rectangle (row stride `stride` texels) at (x, y) of the
// page, grown by one texel on each side that has its flag set, the growth
// repeating the rectangle's edge texels.
void UploadWithBorder(GLuint texture, int x, int y, int w, int h, int stride, const uint8_t* rgba, bool left, bool top,
                      bool right, bool bottom) {
  const int bw = w + (left ? 1 : 0) + (right ? 1 : 0);
  const int bh = h + (top ? 1 : 0) + (bottom ? 1 : 0);
  std::vector<uint8_t> buffer(static_cast<size_t>(bw) * bh * 4);
  for (int by = 0; by < bh; ++by) {
    // Clamping the source coordinates makes each border texel copy its nearest edge texel: with
    // top set, buffer rows 0 and 1 both read source row 0.
    const int sy = std::clamp(by - (top ? 1 : 0), 0, h - 1);
    for (int bx = 0; bx < bw; ++bx) {
      const int sx = std::clamp(bx - (left ? 1 : 0), 0, w - 1);
      const uint8_t* src = rgba + (static_cast<size_t>(sy) * stride + sx) * 4;
      std::copy(src, src + 4, &buffer[(static_cast<size_t>(by) * bw + bx) * 4]);
    }
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x - (left ? 1 : 0), y - (top ? 1 : 0), bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                  buffer.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

bool PlaceInImageAtlas(int width, int height, const uint8_t* rgba, AtlasPlace* out) {
  if (width <= 0 || height <= 0 || width > kImageAtlasMaxSide || height > kImageAtlasMaxSide) return false;
  std::vector<Page>& pages = Pages();
  int x = 0;
  int y = 0;
  int index = -1;
  for (size_t i = 0; i < pages.size() && index < 0; ++i) {
    // The box is two texels wider and taller than the image, leaving room for the border on every
    // side.
    if (Allocate(pages[i], width + 2, height + 2, &x, &y)) index = static_cast<int>(i);
  }
  if (index < 0) {
    Page* page = NewPage();
    if (!page || !Allocate(*page, width + 2, height + 2, &x, &y)) return false;
    index = static_cast<int>(pages.size()) - 1;
  }
  Page& page = pages[index];
  ++page.images;
  *out = AtlasPlace{index, x + 1, y + 1};
  if (rgba) {
    UploadWithBorder(page.texture.get(), out->x, out->y, width, height, width, rgba, true, true, true, true);
  } else {
    // An image given without pixels is filled, border included, with transparent zeros.
    const std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
    UploadWithBorder(page.texture.get(), out->x, out->y, width, height, width, clear.data(), true, true, true, true);
  }
  return true;
}

void UpdateInImageAtlas(const AtlasPlace& place, int imageWidth, int imageHeight, int x, int y, int w, int h,
                        const uint8_t* rgba) {
  if (place.page < 0 || place.page >= static_cast<int>(Pages().size())) return;
  // The border is rewritten only on the sides the rectangle reaches; with x 0 and w 16 on a
  // 32-wide image, the left border is refreshed but the right is not.
  UploadWithBorder(Pages()[place.page].texture.get(), place.x + x, place.y + y, w, h, w, rgba, x == 0, y == 0,
                   x + w == imageWidth, y + h == imageHeight);
}

void ReleaseFromImageAtlas(const AtlasPlace& place) {
  if (place.page < 0 || place.page >= static_cast<int>(Pages().size())) return;
  Page& page = Pages()[place.page];
  // The page's space becomes free again only when its last image goes; boxes released before that
  // stay unused.
  if (--page.images == 0) {
    page.shelfX = 0;
    page.shelfY = 0;
    page.shelfHeight = 0;
  }
}

GLuint ImageAtlasTexture(int page) {
  if (page < 0 || page >= static_cast<int>(Pages().size())) return 0;
  return Pages()[page].texture.get();
}

void ResetImageAtlas() { Pages().clear(); }
