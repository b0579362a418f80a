// Small images share large textures (atlas pages), so sprites from many
// different images still sample one texture and share one draw call (and the
// cheapest sprite program). Each image is stored with a one-texel border
// repeating its edge, so bilinear sampling at its edges matches a texture of
// its own clamped to its edge. A page's space is used again once every image
// on it has been released (the game releases its images together).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

inline constexpr int kImageAtlasPageSize = 2048;
// Images up to this size in both directions go into pages.
inline constexpr int kImageAtlasMaxSide = 256;

struct AtlasPlace {
  int page = -1;  // -1: not placed
  int x = 0;      // the image's top-left texel in the page
  int y = 0;
};

// Places and uploads a width x height RGBA8 image; false when it is too large
// or no page could be made.
bool PlaceInImageAtlas(int width, int height, const uint8_t* rgba, AtlasPlace* out);
// Replaces a rectangle (x, y, w, h) of a placed image of imageWidth x
// imageHeight, its border included where the rectangle touches the edge.
void UpdateInImageAtlas(const AtlasPlace& place, int imageWidth, int imageHeight, int x, int y, int w, int h,
                        const uint8_t* rgba);
void ReleaseFromImageAtlas(const AtlasPlace& place);
GLuint ImageAtlasTexture(int page);
// Drops every page (the device is going away).
void ResetImageAtlas();
