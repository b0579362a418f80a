// 2D drawing on the sdlgl backend: blend arithmetic, image pixels, turns,
// quadrilaterals, multisampled screens, batching and text.
#include <cmath>
#include <string>

#include "display_fixture.h"

namespace {

// One blend case: the blend mode and its parameter, a per-channel draw brightness, the alpha of
// every image pixel, the transparency flag passed to BlitImage, and the colour expected inside the
// image. Traced against the (100, 100, 100) background: alpha 128 gives 100 + (200 - 100) * 128 /
// 255 ≈ 150 for red; additive 255 gives 100 + 200 clamped to 255; subtractive 255 gives 100 - 200
// clamped to 0; multiplicative gives 100 * 200 / 255 ≈ 78; brightness 128 scales red 200 to about
// 100.
struct BlendCase {
  const char* name;
  int mode;
  int param;
  int brightness[3];
  uint8_t imageAlpha;
  int transparent;
  int expected[3];
};

// Background (100, 100, 100), image (200, 60, 20).
const BlendCase kBlendCases[] = {
    {"off ignores the parameter", 0, 0, {255, 255, 255}, 255, 1, {200, 60, 20}},
    {"alpha half", 1, 128, {255, 255, 255}, 255, 1, {150, 80, 60}},
    {"alpha clamped above", 1, 999, {255, 255, 255}, 255, 1, {200, 60, 20}},
    {"alpha clamped below", 1, -5, {255, 255, 255}, 255, 1, {100, 100, 100}},
    {"additive full", 2, 255, {255, 255, 255}, 255, 1, {255, 160, 120}},
    {"additive half", 2, 128, {255, 255, 255}, 255, 1, {200, 130, 110}},
    {"subtractive full", 3, 255, {255, 255, 255}, 255, 1, {0, 40, 80}},
    {"subtractive half", 3, 128, {255, 255, 255}, 255, 1, {0, 70, 90}},
    {"multiplicative", 11, 255, {255, 255, 255}, 255, 1, {78, 24, 8}},
    {"brightness", 0, 255, {128, 255, 0}, 255, 1, {100, 60, 0}},
    {"brightness with additive", 2, 255, {0, 128, 255}, 255, 1, {100, 130, 120}},
    {"clear pixels skipped", 0, 255, {255, 255, 255}, 0, 1, {100, 100, 100}},
    {"clear pixels drawn opaque", 0, 255, {255, 255, 255}, 0, 0, {200, 60, 20}},
    {"half-clear pixels with alpha", 1, 255, {255, 255, 255}, 128, 1, {150, 80, 60}},
};

TEST_F(DisplayKit, BlendModesFollowTheirArithmetic) {
  for (const BlendCase& c : kBlendCases) {
    SCOPED_TRACE(c.name);
    // The image is loaded again for each case because imageAlpha differs from case to case; it is
    // released at the end of each pass.
    const KitHandle image = Load(SolidPicture(4, 4, 200, 60, 20, c.imageAlpha), "blend");
    ASSERT_GT(image, 0);
    // Mode 0 and full brightness are restored before the clear, so every case starts from the same
    // plain background whatever the previous case left selected.
    SelectBlendMode(0, 255);
    SetDrawBrightness(255, 255, 255);
    SetClearColor(100, 100, 100);
    ClearTarget();
    SelectBlendMode(c.mode, c.param);
    SetDrawBrightness(c.brightness[0], c.brightness[1], c.brightness[2]);
    BlitImage(10, 10, image, c.transparent);
    const CapturedPixels frame = Capture();
    // (11, 11) lies inside the 4 x 4 image drawn at (10, 10); the tolerance of 2 absorbs rounding
    // in the blend arithmetic.
    EXPECT_TRUE(ColourNear(Pixel(frame, 11, 11), c.expected[0], c.expected[1], c.expected[2], 2));
    // (20, 20) is past the image's last pixel at (13, 13), so the background there must be
    // untouched.
    EXPECT_TRUE(ColourNear(Pixel(frame, 20, 20), 100, 100, 100, 0)) << "outside the image";
    ReleaseImage(image);
  }
}

TEST_F(DisplayKit, ImagesArriveWithEveryPixel) {
  const RgbaPicture picture = PatternPicture(37, 21, 7);
  const KitHandle image = Load(picture, "pattern");
  ASSERT_GT(image, 0);
  SetClearColor(0, 0, 255);
  ClearTarget();
  // The same picture is drawn opaque at x = 5 and with transparency at x = 105; the second copy
  // starts past 5 + 37 = 42, so the two never overlap.
  BlitImage(5, 7, image, 0);
  BlitImage(105, 7, image, 1);
  const CapturedPixels frame = Capture();
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 37; ++x) {
      // The picture is row-major with 4 bytes per pixel (RGBA), so pixel (x, y) starts at (y * 37
      // + x) * 4.
      const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * 37 + x) * 4];
      ASSERT_TRUE(ColourNear(Pixel(frame, 5 + x, 7 + y), p[0], p[1], p[2], 0)) << x << ", " << y;
      // With transparency the blue background shows through by alpha.
      const int a = p[3];
      // Expected blend over blue, e.g. with alpha 128: red = p[0] * 128 / 255, and blue = p[2] *
      // 128 / 255 + 255 * 127 / 255 ≈ p[2] / 2 + 127.
      ASSERT_TRUE(ColourNear(Pixel(frame, 105 + x, 7 + y), p[0] * a / 255, p[1] * a / 255,
                             p[2] * a / 255 + 255 * (255 - a) / 255, 2))
          << x << ", " << y;
    }
  }
  // Columns 4 and 42 are just left and just right of the image's columns 5..41, so nothing may
  // spill past its edges.
  EXPECT_TRUE(ColourNear(Pixel(frame, 4, 7), 0, 0, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 42, 7), 0, 0, 255, 0));
}

// A 20 x 10 red picture with a green top-left 4 x 4 corner.
RgbaPicture MarkedPicture() {
  RgbaPicture p = SolidPicture(20, 10, 255, 0, 0, 255);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 20 + x) * 4];
      // Only red and green are changed; blue is already 0 from the solid red picture, which leaves
      // these 16 pixels pure green.
      px[0] = 0;
      px[1] = 255;
    }
  }
  return p;
}

TEST_F(DisplayKit, RotatedBlitsTurnClockwiseAboutTheCentreAndMirror) {
  const KitHandle image = Load(MarkedPicture(), "marked");
  ASSERT_GT(image, 0);
  ClearTarget();
  // Scale 2, a quarter turn: 20 x 40 around (100, 100); the green corner
  // moves to the top right.
  BlitImageRotated(100, 100, 2.0, M_PI / 2, image, 0, 0);
  // Mirrored, unturned: the green corner is at the top right.
  BlitImageRotated(300, 100, 1.0, 0.0, image, 0, 1);
  const CapturedPixels frame = Capture();
  // At scale 2 the 20 x 10 picture is 40 x 20; a quarter turn makes it 20 wide and 40 tall,
  // spanning x 90..110 and y 80..120. The green corner becomes 8 x 8 at the top right (x 102..110,
  // y 80..88), so (108, 82) is green and (92, 82) is red.
  EXPECT_TRUE(ColourNear(Pixel(frame, 108, 82), 0, 255, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 92, 82), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 92, 118), 255, 0, 0, 0));
  // y = 78 is above the top edge at 80, and x = 88 in the next check is left of the edge at 90.
  EXPECT_TRUE(ColourNear(Pixel(frame, 100, 78), 0, 0, 0, 0)) << "20 wide, 40 tall after the turn";
  EXPECT_TRUE(ColourNear(Pixel(frame, 88, 100), 0, 0, 0, 0));
  // Unscaled, the mirrored picture spans x 290..310 and y 95..105, and the mirrored green corner
  // covers x 306..310, y 95..99.
  EXPECT_TRUE(ColourNear(Pixel(frame, 308, 96), 0, 255, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 291, 96), 255, 0, 0, 0));
}

TEST_F(DisplayKit, QuadBlitsFillTheirQuadrilateral) {
  const KitHandle image = Load(SolidPicture(8, 8, 255, 255, 0, 255), "yellow");
  ASSERT_GT(image, 0);
  ClearTarget();
  // A trapezoid: narrow top (140..160), wide bottom (100..200).
  BlitImageQuad(140, 100, 160, 100, 200, 200, 100, 200, image, 0);
  // The right and bottom limits are exclusive: column 399 and row 119 are filled, while column 400
  // and row 120 are not.
  BlitImageStretched(300, 100, 400, 120, image, 0);
  // The last argument 0 draws only the outline, so both corners at (500, 100) and (519, 109) are
  // lit while the interior at (510, 105) stays black.
  DrawRect(500, 100, 520, 110, PackRgb(0, 255, 255), 0);
  const CapturedPixels frame = Capture();
  EXPECT_TRUE(ColourNear(Pixel(frame, 150, 105), 255, 255, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 110, 105), 0, 0, 0, 0)) << "outside the narrow top";
  EXPECT_TRUE(ColourNear(Pixel(frame, 105, 197), 255, 255, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 150, 201), 0, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 399, 119), 255, 255, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 400, 119), 0, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 300, 120), 0, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 500, 100), 0, 255, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 519, 109), 0, 255, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 510, 105), 0, 0, 0, 0)) << "an unfilled rectangle is a frame";
}

// Counts pixels whose red channel (bits 16..23) lies strictly between 20 and 235, i.e. neither the
// black background nor full white; only blended edge pixels fall in that range.
int CountPartial(const CapturedPixels& frame) {
  int n = 0;
  for (uint32_t p : frame.pixels) {
    const int r = static_cast<int>((p >> 16) & 255);
    if (r > 20 && r < 235) ++n;
  }
  return n;
}

TEST_F(DisplayKit, MultisampledScreensSmoothEdgesAndComposeOntoTheBackBuffer) {
  const KitHandle white = Load(SolidPicture(64, 64, 255, 255, 255, 255), "white");
  // The multisample setting applies to render targets created after it, so it is switched off
  // again before the sharp target is made.
  SetTargetMultisample(4, 8);
  const KitHandle smooth = MakeRenderTarget(800, 600);
  SetTargetMultisample(0, 0);
  const KitHandle sharp = MakeRenderTarget(800, 600);
  ASSERT_GT(smooth, 0);
  ASSERT_GT(sharp, 0);
  // Both targets get the same white square turned by 0.3 radians, so any difference in edge pixels
  // comes from multisampling alone.
  for (KitHandle screen : {smooth, sharp}) {
    ASSERT_EQ(SelectDrawTarget(screen), 0);
    ClearTarget();
    BlitImageRotated(400, 300, 1.0, 0.3, white, 0, 0);
  }
  ASSERT_EQ(SelectDrawTarget(sharp), 0);
  EXPECT_EQ(CountPartial(Capture()), 0);
  ASSERT_EQ(SelectDrawTarget(smooth), 0);
  const int smoothEdges = CountPartial(Capture());
  EXPECT_GT(smoothEdges, 100);

  ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
  SetClearColor(255, 0, 0);
  ClearTarget();
  BlitImage(0, 0, smooth, 0);
  const CapturedPixels frame = Capture();
  EXPECT_TRUE(ColourNear(Pixel(frame, 400, 300), 255, 255, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 10, 10), 0, 0, 0, 0)) << "the screen is opaque";
  EXPECT_GT(CountPartial(frame), 100);
}

TEST_F(DisplayKit, ScreensWithAlphaClearToTransparent) {
  // Must come before MakeRenderTarget: the alpha setting applies to targets created afterwards,
  // and clearing such a target leaves it transparent, which lets the blue at (5, 5) show through.
  SetCreateTargetAlpha(1);
  const KitHandle layer = MakeRenderTarget(800, 600);
  ASSERT_GT(layer, 0);
  const KitHandle red = Load(SolidPicture(10, 10, 255, 0, 0, 255), "red");
  ASSERT_EQ(SelectDrawTarget(layer), 0);
  ClearTarget();
  BlitImage(50, 50, red, 1);
  ASSERT_EQ(SelectDrawTarget(kBackBuffer), 0);
  SetClearColor(0, 0, 200);
  ClearTarget();
  BlitImage(0, 0, layer, 1);
  const CapturedPixels frame = Capture();
  EXPECT_TRUE(ColourNear(Pixel(frame, 55, 55), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(frame, 5, 5), 0, 0, 200, 0));
}

TEST_F(DisplayKit, ThousandsOfSpritesTakeAHandfulOfDrawCalls) {
  // Small images share atlas pages; large ones have textures of their own,
  // of which one call can sample eight.
  KitHandle small[20];
  KitHandle large[9];
  for (int i = 0; i < 20; ++i) {
    small[i] = Load(SolidPicture(8, 8, static_cast<uint8_t>(i * 10), 50, 50, 255), "small" + std::to_string(i));
    ASSERT_GT(small[i], 0);
  }
  for (int i = 0; i < 9; ++i) {
    large[i] = Load(SolidPicture(300, 4, static_cast<uint8_t>(i * 20), 90, 50, 255), "large" + std::to_string(i));
    ASSERT_GT(large[i], 0);
  }
  ClearTarget();
  // This capture settles earlier drawing before the baseline count is taken, so only the loop's
  // draws are counted.
  Capture();
  const KitDrawOps& ops = *ActiveBackend().draw;
  uint64_t before = ops.drawCallCount();
  // A single blend mode is kept for the whole loop, because the last block shows that each blend
  // change ends a call.
  SelectBlendMode(2, 200);
  for (int i = 0; i < 5000; ++i) {
    // Brightness changes travel with the vertices and split nothing.
    SetDrawBrightness(i & 255, 255, 128);
    BlitImageRotated(i % 800, (i * 7) % 600, 1.0, i * 0.01, small[i % 20], 1, 0);
    // Every tenth pass adds a filled rectangle; rectangles share the small images' texture, so
    // they still must not split the call.
    if (i % 10 == 0) DrawRect(i % 800, 0, i % 800 + 3, 3, PackRgb(255, 0, 0), 1);
  }
  Capture();
  EXPECT_EQ(ops.drawCallCount() - before, 1u) << "small images and rectangles share one texture";

  before = ops.drawCallCount();
  // 80 blits cycle through 8 of the large 300 x 4 textures, which fit the eight sampler units of
  // one call.
  for (int i = 0; i < 80; ++i) BlitImage(i, i, large[i % 8], 1);
  Capture();
  EXPECT_EQ(ops.drawCallCount() - before, 1u) << "8 textures share the units of one call";

  before = ops.drawCallCount();
  // Nine textures exceed one call's units; the upper bound of 12 limits how badly they may
  // fragment.
  for (int i = 0; i < 90; ++i) BlitImage(i, i, large[i % 9], 1);
  Capture();
  EXPECT_GE(ops.drawCallCount() - before, 2u) << "a ninth texture needs another call";
  EXPECT_LE(ops.drawCallCount() - before, 12u);

  before = ops.drawCallCount();
  for (int i = 0; i < 10; ++i) {
    // Modes 1 and 2 alternate on every pass, so each of the 10 blits needs a call of its own.
    SelectBlendMode(i % 2 == 0 ? 1 : 2, 255);
    BlitImage(i, i, small[0], 1);
  }
  Capture();
  EXPECT_EQ(ops.drawCallCount() - before, 10u) << "each blend change ends a call";
}

TEST_F(DisplayKit, AtlasImagesKeepTheirEdgesUnderBilinearFiltering) {
  // Two neighbours in the atlas: a white and a black picture. Stretched with
  // bilinear filtering, the white one's edges stay white (no black bleeds in).
  const KitHandle white = Load(SolidPicture(4, 4, 255, 255, 255, 255), "atlas_white");
  const KitHandle black = Load(SolidPicture(4, 4, 0, 0, 0, 255), "atlas_black");
  ASSERT_GT(white, 0);
  ASSERT_GT(black, 0);
  SetClearColor(0, 0, 255);
  ClearTarget();
  // Selects bilinear filtering; the 4 x 4 image is stretched to 64 x 64, and all four border lines
  // (100 and 163) must stay pure white.
  SelectTextureFilter(1);
  BlitImageStretched(100, 100, 164, 164, white, 0);
  const CapturedPixels frame = Capture();
  for (int i = 100; i < 164; ++i) {
    ASSERT_TRUE(ColourNear(Pixel(frame, 100, i), 255, 255, 255, 0)) << i;
    ASSERT_TRUE(ColourNear(Pixel(frame, 163, i), 255, 255, 255, 0)) << i;
    ASSERT_TRUE(ColourNear(Pixel(frame, i, 100), 255, 255, 255, 0)) << i;
    ASSERT_TRUE(ColourNear(Pixel(frame, i, 163), 255, 255, 255, 0)) << i;
  }
}

// Columns holding a lit pixel (red channel above 128) in rows y0..y1.
void LitSpan(const CapturedPixels& frame, int y0, int y1, int* first, int* last) {
  *first = -1;
  *last = -1;
  // Scans columns left to right. A column counts when any row in y0..y1-1 has red above 128; the
  // break stops at the first such row. Both results stay -1 when no column is lit.
  for (int x = 0; x < frame.width; ++x) {
    for (int y = y0; y < y1; ++y) {
      if (((frame.pixels[static_cast<size_t>(y) * frame.width + x] >> 16) & 255) > 128) {
        if (*first < 0) *first = x;
        *last = x;
        break;
      }
    }
  }
}

TEST_F(DisplayKit, TextCoversItsMeasuredWidthAndEdgesShowInTheirColour) {
  const KitHandle font = MakeFont(nullptr, 20, -1, 2);
  const KitHandle edged = MakeFont(Cp932FromUtf8("HG創英角ﾎﾟｯﾌﾟ体").c_str(), 20, 3, 3);
  ASSERT_GT(font, 0);
  ASSERT_GT(edged, 0);
  ClearTarget();
  const std::string latin = "Stage Clear";
  const std::string japanese = Cp932FromUtf8("名前を入力");
  EXPECT_EQ(DrawTextWithFont(100, 50, latin.c_str(), PackRgb(255, 255, 255), font, 0), 0);
  // Yellow glyphs with a blue edge colour; the first line passes 0 as its edge colour.
  EXPECT_EQ(DrawTextWithFont(100, 150, japanese.c_str(), PackRgb(255, 255, 0), edged, PackRgb(0, 0, 255)), 0);
  const CapturedPixels frame = Capture();
  int first = 0;
  int last = 0;
  LitSpan(frame, 50, 75, &first, &last);
  const int width = TextWidthWithFont(latin.c_str(), static_cast<int>(latin.size()), font);
  // The first lit column must lie within 3 pixels of x = 100, and the last one within 3 pixels of
  // 100 plus the measured width.
  EXPECT_GE(first, 100);
  EXPECT_LE(first, 103);
  EXPECT_NEAR(last - 100, width, 3);
  LitSpan(frame, 150, 175, &first, &last);
  EXPECT_NEAR(last - 100, TextWidthWithFont(japanese.c_str(), static_cast<int>(japanese.size()), edged), 4);
  EXPECT_EQ(TextWidthWithFont(japanese.c_str(), static_cast<int>(japanese.size()), edged), 100);
  int edgePixels = 0;
  for (int y = 145; y < 180; ++y) {
    for (int x = 95; x < 210; ++x) {
      // Only exact pure blue (0x0000FF) is counted, so the blended glyph interiors do not count
      // towards the edge.
      if (Pixel(frame, x, y) == 0x0000FFu) ++edgePixels;
    }
  }
  EXPECT_GT(edgePixels, 50) << "the blue edge surrounds the glyphs";
}

TEST_F(DisplayKit, TheScreenLogIsDrawnOverThePresentedFrame) {
  ClearTarget();
  // A cleared frame is presented first, to show that the top-left 200 x 16 strip is dark before
  // any log text exists.
  PresentFrame();
  const CapturedPixels before = Capture();
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 200; ++x) lit += Pixel(before, x, y) != 0;
  }
  EXPECT_EQ(lit, 0);
  PrintToScreenLog("%s", Cp932FromUtf8("エラー:モデル表示に失敗").c_str());
  // The target is cleared after the log call, yet the text appears, so the log is drawn at
  // presentation time over the frame.
  ClearTarget();
  PresentFrame();
  const CapturedPixels after = Capture();
  // lit keeps its earlier count of 0, so it now holds only the lit pixels of the second frame.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 200; ++x) lit += Pixel(after, x, y) != 0;
  }
  EXPECT_GT(lit, 100);
}

}  // namespace
