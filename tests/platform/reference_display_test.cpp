// Whole scenes against committed reference pictures (320 x 240 crops of the
// back buffer), compared with a small per-channel tolerance. Run with
// QV_UPDATE_REFERENCES=1 to write the pictures anew after a deliberate
// change, and review them before committing.
#include <cmath>
#include <cstdlib>
#include <string>

#include "display_fixture.h"
#include "platform/kit_image_decode.h"

namespace {

// Compares only the top-left 320 x 240 of the capture, so the frame must be at least this large;
// Crop steps through rows with frame.width as the stride.
constexpr int kCropWidth = 320;
constexpr int kCropHeight = 240;
// Allowed difference per channel, in 0 to 255 units, passed to ExpectMatchesReference along with
// the crop.
constexpr int kTolerance = 8;

RgbaPicture Crop(const CapturedPixels& frame) {
  RgbaPicture out{kCropWidth, kCropHeight, {}};
  out.rgba.resize(static_cast<size_t>(kCropWidth) * kCropHeight * 4);
  for (int y = 0; y < kCropHeight; ++y) {
    for (int x = 0; x < kCropWidth; ++x) {
      // Each captured pixel packs red, green and blue in its low 24 bits; for example, 0x285AC8
      // unpacks to (40, 90, 200). Alpha is set to 255 because the reference pictures are compared
      // as opaque.
      const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * kCropWidth + x) * 4];
      o[0] = static_cast<uint8_t>(p >> 16);
      o[1] = static_cast<uint8_t>(p >> 8);
      o[2] = static_cast<uint8_t>(p);
      o[3] = 255;
    }
  }
  return out;
}

void CompareWithReference(const std::string& name) {
  const RgbaPicture actual = Crop(DisplayKit::Capture());
  ExpectMatchesReference(QV_REFERENCE_DIR, name, actual, kTolerance);
}

TEST_F(DisplayKit, ReferenceBlendModesAndTransforms) {
  const KitHandle pattern = Load(PatternPicture(48, 32, 3), "ref_pattern");
  const KitHandle disc = Load(SolidPicture(32, 32, 40, 160, 255, 255), "ref_block");
  ASSERT_GT(pattern, 0);
  SetClearColor(60, 60, 60);
  ClearTarget();
  SelectTextureFilter(1);
  // Yellow covers y 120 to 240, so the patterns at y 100 to 132 straddle the grey/yellow boundary,
  // and the stretched discs at y 140 to 200 lie on yellow.
  DrawRect(0, 120, 320, 240, PackRgb(200, 180, 40), 1);
  // One row per blend mode, over the grey and the yellow halves.
  const int modes[] = {0, 1, 2, 3, 11};
  // Columns start 60 apart, at x 10, 70, 130, 190 and 250. Each disc is stretched to 48 wide,
  // which leaves a 12-pixel gap between neighbours.
  for (int i = 0; i < 5; ++i) {
    SelectBlendMode(modes[i], 160);
    BlitImage(10 + i * 60, 100, pattern, 1);
    BlitImageStretched(10 + i * 60, 140, 58 + i * 60, 200, disc, 1);
  }
  // Brightness tints only the first rotated blit. It is reset to white before the second so that
  // the tint does not carry over.
  SelectBlendMode(1, 255);
  SetDrawBrightness(255, 128, 64);
  BlitImageRotated(60, 50, 1.5, 0.7, pattern, 1, 0);
  SetDrawBrightness(255, 255, 255);
  BlitImageRotated(160, 50, 0.8, -1.2, pattern, 1, 1);
  BlitImageQuad(220, 10, 310, 30, 300, 90, 230, 70, pattern, 0);
  DrawRect(5, 205, 315, 235, PackRgb(255, 255, 255), 0);
  // Blend mode 0 at full strength is restored before the capture, so later drawing in the fixture
  // starts from it.
  SelectBlendMode(0, 255);
  CompareWithReference("blend_and_transforms");
}

TEST_F(DisplayKit, ReferenceScreensComposedWithMultisampling) {
  const KitHandle block = Load(SolidPicture(40, 40, 255, 255, 255, 255), "ref_white");
  const KitHandle red = Load(SolidPicture(8, 8, 255, 0, 0, 255), "ref_red");
  const KitHandle cyan = Load(SolidPicture(8, 8, 0, 255, 255, 255), "ref_cyan");
  // Multisampling is turned on only while the two eye targets are made. It is turned off, and
  // alpha enabled, before the layer target is created.
  SetTargetMultisample(4, 8);
  const KitHandle eye0 = MakeRenderTarget(800, 600);
  const KitHandle eye1 = MakeRenderTarget(800, 600);
  SetTargetMultisample(0, 0);
  SetCreateTargetAlpha(1);
  const KitHandle layer = MakeRenderTarget(800, 600);
  ASSERT_GT(eye0, 0);
  ASSERT_GT(layer, 0);
  // Two tinted "eye" pictures, multiplied together as in a stereo frame.
  const KitHandle tints[2] = {red, cyan};
  const KitHandle eyes[2] = {eye0, eye1};
  for (int e = 0; e < 2; ++e) {
    SelectDrawTarget(eyes[e]);
    SetClearColor(30, 30, 30);
    ClearTarget();
    SelectBlendMode(0, 255);
    // The 12-pixel shift per eye makes the two eye pictures differ, so the way they are combined
    // shows up in the result.
    BlitImageRotated(120 + e * 12, 110, 2.0, 0.4, block, 0, 0);
    SelectBlendMode(2, 255);
    // The tint is stretched over exactly the 320 x 240 area that Crop compares.
    BlitImageStretched(0, 0, 320, 240, tints[e], 0);
    SelectBlendMode(0, 255);
  }
  SelectDrawTarget(layer);
  ClearTarget();
  BlitImageRotated(250, 180, 1.0, 0.8, block, 1, 0);
  // Composition order on the back buffer: eye0 drawn plainly, eye1 through mode 11, then the layer
  // through mode 1 at strength 200.
  SelectDrawTarget(kBackBuffer);
  ClearTarget();
  BlitImage(0, 0, eye0, 0);
  SelectBlendMode(11, 255);
  BlitImage(0, 0, eye1, 0);
  SelectBlendMode(1, 200);
  BlitImage(0, 0, layer, 1);
  SelectBlendMode(0, 255);
  CompareWithReference("screens_multisampled");
}

TEST_F(DisplayKit, ReferenceText) {
  const KitHandle pop20 = MakeFont(Cp932FromUtf8("HG創英角ﾎﾟｯﾌﾟ体").c_str(), 20, 3, 3);
  const KitHandle pop14 = MakeFont(Cp932FromUtf8("HG創英角ﾎﾟｯﾌﾟ体").c_str(), 14, 1, 3);
  const KitHandle banner = MakeFont(nullptr, 34, -1, 3);
  ASSERT_GT(pop20, 0);
  SetClearColor(20, 40, 80);
  ClearTarget();
  DrawTextWithFont(10, 10, Cp932FromUtf8("リプレイを残しますか？").c_str(), PackRgb(255, 255, 0), pop20, 0);
  DrawTextFormattedWithFont(10, 40, PackRgb(255, 255, 255), pop20, 0, "Score:%09d", 1234567);
  // This call differs from the others only in its nonzero last argument.
  DrawTextFormattedWithFont(10, 70, PackRgb(255, 0, 0), pop14, PackRgb(255, 255, 255), "%s %3d",
                            Cp932FromUtf8("*　Point Item").c_str(), 42);
  DrawTextWithFont(10, 100, Cp932FromUtf8("Stage Clear 点").c_str(), PackRgb(200, 255, 200), banner, 0);
  DrawTextDefault(10, 150, Cp932FromUtf8("Player:3 ボム").c_str(), PackRgb(255, 255, 255), 0);
  SelectBlendMode(1, 128);
  DrawTextFormatted(10, 180, PackRgb(255, 255, 255), "Graze:%d", 512);
  SelectBlendMode(0, 255);
  // The last line is drawn at half brightness, and the brightness is restored right after so later
  // drawing is unaffected.
  SetDrawBrightness(128, 128, 128);
  DrawTextWithFont(10, 205, Cp932FromUtf8("おめでとうございます！").c_str(), PackRgb(255, 255, 255), pop20, 0);
  SetDrawBrightness(255, 255, 255);
  CompareWithReference("text");
}

}  // namespace
