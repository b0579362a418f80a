// A started sdlgl kit (under Xvfb in the test run) for the display tests, with
// helpers to load fixture pictures and read pixels back.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "image_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_image_decode.h"
#include "platform/sdlgl/sdlgl_backend.h"

// Keeps every library loaded now (the GL driver among them) loaded until the
// process ends, so that the leak checker can still name the driver's own
// process-lifetime allocations at exit and the suppressions match them.
inline void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0')
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

class DisplayKit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    std::filesystem::create_directories("display_fixtures");
    ASSERT_TRUE(SelectKitBackend(SdlGlBackend()));
    SetScreenMode(800, 600, 32, 60);
    SetWindowed(1);
    ASSERT_EQ(StartKit(), 0);
    PinLoadedLibraries();
    SelectBlendMode(0, 255);
    SetDrawBrightness(255, 255, 255);
    SelectTextureFilter(0);
    SetTargetMultisample(0, 0);
    SetCreateTargetAlpha(0);
    SetClearColor(0, 0, 0);
  }
  void TearDown() override {
    if (!IsKitStarted()) return;
    ResetFonts();
    StopKit();
  }

 public:
  // Writes the picture as a PNG file and loads it through the kit.
  static KitHandle Load(const RgbaPicture& picture, const std::string& name) {
    const std::string path = "display_fixtures/" + name + ".png";
    if (!WriteBytes(path, EncodePng(picture))) return kNoHandle;
    return LoadImageFile(path.c_str());
  }

  static CapturedPixels Capture() {
    CapturedPixels frame;
    EXPECT_TRUE(ActiveBackend().capturePixels(&frame));
    return frame;
  }

  static uint32_t Pixel(const CapturedPixels& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFFu;
  }
};

// Checks a captured pixel against (r, g, b) within `tolerance` per channel.
inline ::testing::AssertionResult ColourNear(uint32_t pixel, int r, int g, int b, int tolerance) {
  const int pr = static_cast<int>((pixel >> 16) & 255);
  const int pg = static_cast<int>((pixel >> 8) & 255);
  const int pb = static_cast<int>(pixel & 255);
  if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << pr << ", " << pg << ", " << pb << ") is not near (" << r << ", "
                                       << g << ", " << b << ")";
}

// Compares a picture with the reference picture `directory`/`name`.png,
// channel by channel within `tolerance`; at most `allowedWrong` channels may
// lie outside it (stray edge pixels of a software rasteriser). With
// QV_UPDATE_REFERENCES=1 in the
// environment it writes the reference anew instead. A picture that differs
// is written to actual_`name`.png in the working directory for a look.
inline void ExpectMatchesReference(const std::string& directory, const std::string& name, const RgbaPicture& actual,
                                   int tolerance, int allowedWrong = 0) {
  const std::string path = directory + "/" + name + ".png";
  const char* update = std::getenv("QV_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WriteBytes(path, EncodePng(actual))) << path;
    return;
  }
  const std::vector<uint8_t> bytes = ReadBytes(path);
  DecodedImage expected;
  std::string error;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &expected, &error)) << path << ": " << error;
  ASSERT_EQ(expected.width, actual.width) << path;
  ASSERT_EQ(expected.height, actual.height) << path;
  int worst = 0;
  int wrong = 0;
  for (size_t i = 0; i < actual.rgba.size(); ++i) {
    const int d = std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(expected.rgba[i]));
    if (d > tolerance) ++wrong;
    if (d > worst) worst = d;
  }
  if (wrong > 0) WriteBytes("actual_" + name + ".png", EncodePng(actual));
  EXPECT_LE(wrong, allowedWrong) << name << ": worst channel difference " << worst << " (picture written to actual_"
                                 << name << ".png)";
}

// A captured frame at half its width and height, each pixel the mean of a
// 2 x 2 block (an opaque picture), for comparisons that forgive the
// rasteriser's single-pixel differences.
inline RgbaPicture HalvedCapture(const CapturedPixels& frame) {
  const int width = frame.width / 2;
  const int height = frame.height / 2;
  RgbaPicture out{width, height, {}};
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t p = frame.pixels[static_cast<size_t>(2 * y + dy) * frame.width + 2 * x + dx];
          sum[0] += static_cast<int>((p >> 16) & 255);
          sum[1] += static_cast<int>((p >> 8) & 255);
          sum[2] += static_cast<int>(p & 255);
        }
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / 4);
      o[3] = 255;
    }
  }
  return out;
}
