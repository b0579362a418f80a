// Image decoding and loading through the kit's file layer (null backend):
// sizes, exact pixels, and damaged or missing files failing with a log line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/temp_working_dir.h"
#include "image_fixtures.h"
#include "kitformats/dxa_writer.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_files.h"
#include "platform/kit_image_decode.h"
#include "platform/null/null_backend.h"

namespace {

std::string LogText() {
  const std::vector<uint8_t> bytes = ReadBytes("Log.txt");
  return std::string(bytes.begin(), bytes.end());
}

// Each test runs in a directory of its own: the tests read back Log.txt,
// which every kit start in a shared directory would start afresh.
class ImageLoad : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    std::filesystem::create_directories("image_fixtures");
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override {
    StopKit();
    TempWorkingDirTest::TearDown();
  }
};

TEST(ImageDecode, PngKeepsEveryPixelAndJpegComesClose) {
  const RgbaPicture picture = PatternPicture(37, 21, 5);
  const std::vector<uint8_t> png = EncodePng(picture);
  DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), &decoded, &error)) << error;
  EXPECT_EQ(decoded.width, 37);
  EXPECT_EQ(decoded.height, 21);
  EXPECT_EQ(decoded.rgba, picture.rgba);

  const RgbaPicture solid = SolidPicture(16, 8, 200, 100, 30, 255);
  const std::vector<uint8_t> jpeg = EncodeJpeg(solid, 95);
  ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), &decoded, &error)) << error;
  ASSERT_EQ(decoded.width, 16);
  ASSERT_EQ(decoded.height, 8);
  for (size_t i = 0; i < decoded.rgba.size(); i += 4) {
    EXPECT_NEAR(decoded.rgba[i], 200, 4);
    EXPECT_NEAR(decoded.rgba[i + 1], 100, 4);
    EXPECT_NEAR(decoded.rgba[i + 2], 30, 4);
    EXPECT_EQ(decoded.rgba[i + 3], 255);
  }
}

TEST(ImageDecode, GreyAndOpaquePngsBecomeOpaqueRgba) {
  const RgbaPicture picture = PatternPicture(9, 7, 2);
  DecodedImage decoded;
  std::string error;
  const std::vector<uint8_t> grey = EncodeGreyPng(picture);
  ASSERT_TRUE(DecodeImage(grey.data(), grey.size(), &decoded, &error)) << error;
  ASSERT_EQ(decoded.rgba.size(), picture.rgba.size());
  for (size_t i = 0; i < decoded.rgba.size(); i += 4) {
    // A grey value fills all three channels.
    EXPECT_EQ(decoded.rgba[i], picture.rgba[i]);
    EXPECT_EQ(decoded.rgba[i + 1], picture.rgba[i]);
    EXPECT_EQ(decoded.rgba[i + 2], picture.rgba[i]);
    EXPECT_EQ(decoded.rgba[i + 3], 255);
  }
  const std::vector<uint8_t> rgb = EncodeRgbPng(picture);
  ASSERT_TRUE(DecodeImage(rgb.data(), rgb.size(), &decoded, &error)) << error;
  ASSERT_EQ(decoded.rgba.size(), picture.rgba.size());
  for (size_t i = 0; i < decoded.rgba.size(); i += 4) {
    EXPECT_EQ(decoded.rgba[i], picture.rgba[i]);
    EXPECT_EQ(decoded.rgba[i + 1], picture.rgba[i + 1]);
    EXPECT_EQ(decoded.rgba[i + 2], picture.rgba[i + 2]);
    EXPECT_EQ(decoded.rgba[i + 3], 255);
  }
}

// BMP files built byte by byte; the expected pixels are read off the bytes
// by hand (stored blue, green, red; palette entries blue, green, red, 0).
struct BmpCase {
  const char* name;
  BmpParts parts;
  int width;
  int height;
  std::vector<uint8_t> rgba;  // top row first
};

const std::vector<uint8_t> kStandardMasks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};

const BmpCase kBmpCases[] = {
    // Bottom row first: red, green; then the top row: blue, white. Each row
    // of 6 bytes is padded to 8.
    {"24-bit bottom-up",
     {40, 2, 2, 24, 0, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
     2,
     2,
     {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}},
    {"24-bit top-down",
     {40, 2, -2, 24, 0, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
     2,
     2,
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
    // Three colours; rows of 3 indexes padded to 4 with a byte (7) that
    // would be beyond the palette if it were read as a pixel.
    {"8-bit paletted, width 3",
     {40, 3, 2, 8, 0, 3, {10, 20, 30, 0, 0, 0, 255, 0, 200, 100, 50, 0}, {2, 1, 0, 7, 0, 0, 1, 7}},
     3,
     2,
     {30, 20, 10, 255, 30, 20, 10, 255, 255, 0, 0, 255, 50, 100, 200, 255, 255, 0, 0, 255, 30, 20, 10, 255}},
    // Indexes 1, 0, 1 in nibbles; the padding nibble F is past the width.
    {"4-bit paletted",
     {40, 3, 1, 4, 0, 2, {0, 0, 0, 0, 9, 8, 7, 0}, {0x10, 0x1F, 0, 0}},
     3,
     1,
     {7, 8, 9, 255, 0, 0, 0, 255, 7, 8, 9, 255}},
    // Pixels 1011001110 from the top bit down; the bits past the tenth are 1s.
    {"1-bit paletted",
     {40, 10, 1, 1, 0, 0, {0, 0, 0, 0, 9, 8, 7, 0}, {0xB3, 0xBF, 0, 0}},
     10,
     1,
     {7, 8, 9, 255, 0, 0, 0, 255, 7, 8, 9, 255, 7, 8, 9, 255, 0, 0, 0, 255,
      0, 0, 0, 255, 7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255, 0, 0, 0, 255}},
    // A fourth byte of 0 everywhere means opaque.
    {"32-bit, fourth bytes all 0",
     {40, 2, 1, 32, 0, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
     2,
     1,
     {3, 2, 1, 255, 6, 5, 4, 255}},
    {"32-bit with alpha", {40, 2, 1, 32, 0, 0, {}, {1, 2, 3, 128, 4, 5, 6, 0}}, 2, 1, {3, 2, 1, 128, 6, 5, 4, 0}},
    {"32-bit bit fields in the plain byte order",
     {40, 2, 1, 32, 3, 0, kStandardMasks, {1, 2, 3, 0, 4, 5, 6, 0}},
     2,
     1,
     {3, 2, 1, 255, 6, 5, 4, 255}},
    // A V5 header of 124 bytes is skipped by its size.
    {"V5 header", {124, 1, 1, 24, 0, 0, {}, {0x30, 0x20, 0x10, 0}}, 1, 1, {0x10, 0x20, 0x30, 255}},
    // The core header: 16-bit sizes and a palette of blue, green, red.
    {"core header, 1-bit", {12, 1, 1, 1, 0, 0, {0, 0, 0, 10, 11, 12}, {0x80, 0, 0, 0}}, 1, 1, {12, 11, 10, 255}},
};

TEST(ImageDecode, BmpPixelsInEveryStoredForm) {
  for (const BmpCase& c : kBmpCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = WriteBmp(c.parts);
    DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &decoded, &error)) << error;
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.rgba, c.rgba);
  }
}

// Damaged files: each must fail cleanly (the sanitizer build checks that no
// byte outside the input is read).
struct Damage {
  const char* name;
  std::vector<uint8_t> (*make)();
};

std::vector<uint8_t> GoodPng() { return EncodePng(PatternPicture(40, 30, 1)); }
std::vector<uint8_t> GoodJpeg() { return EncodeJpeg(PatternPicture(40, 30, 2), 90); }

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

// Sets the big-endian 32-bit word at `offset`.
std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  return bytes;
}

// Sets the big-endian 16-bit word after the JPEG frame marker (FFC0) at
// `fromMarker` bytes past it.
std::vector<uint8_t> WithFrameWord(std::vector<uint8_t> bytes, size_t fromMarker, uint16_t value) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + fromMarker] = static_cast<uint8_t>(value >> 8);
      bytes[i + fromMarker + 1] = static_cast<uint8_t>(value & 255);
      break;
    }
  }
  return bytes;
}

// A 4 x 2 24-bit BMP: rows of 12 bytes need no padding, so cutting one
// byte cuts pixel data.
BmpParts GoodBmpParts() {
  BmpParts p{40, 4, 2, 24, 0, 0, {}, {}};
  for (int i = 0; i < 24; ++i) p.pixels.push_back(static_cast<uint8_t>(i * 10));
  return p;
}
std::vector<uint8_t> GoodBmp() { return WriteBmp(GoodBmpParts()); }
// An 8-bit BMP of 4 x 1 with a palette of `colours` entries and pixel index 1.
BmpParts PalettedBmpParts(uint32_t colours) {
  BmpParts p{40, 4, 1, 8, 0, colours, {}, {1, 1, 1, 1}};
  p.extra.assign(colours * 4, 0x40);
  return p;
}
// Sets the little-endian 32-bit word at `offset`.
std::vector<uint8_t> WithLeWord(std::vector<uint8_t> bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}
template <typename Change>
std::vector<uint8_t> BmpWith(BmpParts parts, Change change) {
  change(parts);
  return WriteBmp(parts);
}

const Damage kDamages[] = {
    {"empty", [] { return std::vector<uint8_t>{}; }},
    {"not an image", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }},
    {"png signature only", [] { return Truncated(GoodPng(), 8); }},
    {"png cut in the header", [] { return Truncated(GoodPng(), 20); }},
    {"png cut in the data", [] { return Truncated(GoodPng(), GoodPng().size() / 2); }},
    {"png cut before the last check sum", [] { return Truncated(GoodPng(), GoodPng().size() - 16); }},
    // Width in the IHDR chunk (offset 16); the chunk's CRC no longer fits.
    {"png width changed", [] { return WithWord(GoodPng(), 16, 41); }},
    {"png with a huge width", [] { return WithWord(GoodPng(), 16, 0x7FFFFFFF); }},
    {"png with zero height", [] { return WithWord(GoodPng(), 20, 0); }},
    {"png data bytes flipped",
     [] {
       std::vector<uint8_t> b = GoodPng();
       for (size_t i = 60; i < b.size() - 20; i += 7) b[i] ^= 0x5A;
       return b;
     }},
    {"jpeg markers only",
     [] {
       return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9};
     }},
    {"jpeg cut in the header", [] { return Truncated(GoodJpeg(), 40); }},
    {"jpeg cut in the picture data", [] { return Truncated(GoodJpeg(), GoodJpeg().size() - 200); }},
    // The picture data runs into the end marker before the last rows.
    {"jpeg picture data cut before the end marker",
     [] {
       std::vector<uint8_t> b = GoodJpeg();
       b.erase(b.end() - 202, b.end() - 2);
       return b;
     }},
    {"jpeg claiming more rows than its data holds", [] { return WithFrameWord(GoodJpeg(), 5, 300); }},
    {"jpeg claiming a picture of the largest size",
     [] { return WithFrameWord(WithFrameWord(GoodJpeg(), 5, 8192), 7, 8192); }},
    // Height (3 bytes past the marker's length word) and width.
    {"jpeg with zero height", [] { return WithFrameWord(GoodJpeg(), 5, 0); }},
    {"jpeg larger than the limit", [] { return WithFrameWord(WithFrameWord(GoodJpeg(), 5, 65000), 7, 65000); }},
    {"jpeg data bytes flipped",
     [] {
       std::vector<uint8_t> b = GoodJpeg();
       for (size_t i = 2; i < b.size() - 2; i += 5) b[i] ^= 0xA5;
       return b;
     }},
    {"bmp signature only",
     [] {
       return std::vector<uint8_t>{'B', 'M'};
     }},
    {"bmp cut in the pixel data", [] { return Truncated(GoodBmp(), GoodBmp().size() - 1); }},
    // The pixel offset (at 10) one byte on, then past the end of the file.
    {"bmp pixels start one byte late", [] { return WithLeWord(GoodBmp(), 10, 55); }},
    {"bmp pixel offset beyond the file", [] { return WithLeWord(GoodBmp(), 10, 0xFFFFFFF0u); }},
    // The header size (at 14).
    {"bmp header size too small", [] { return WithLeWord(GoodBmp(), 14, 39); }},
    {"bmp header size beyond the file", [] { return WithLeWord(GoodBmp(), 14, 0xFFFFFFF0u); }},
    {"bmp run-length 8-bit", [] { return BmpWith(PalettedBmpParts(2), [](BmpParts& p) { p.compression = 1; }); }},
    {"bmp run-length 4-bit",
     [] {
       return BmpWith(PalettedBmpParts(2), [](BmpParts& p) {
         p.bits = 4;
         p.compression = 2;
       });
     }},
    {"bmp zero width", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.width = 0; }); }},
    {"bmp zero height", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.height = 0; }); }},
    {"bmp negative width", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.width = -4; }); }},
    {"bmp most negative height", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.height = INT32_MIN; }); }},
    {"bmp huge width", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.width = 0x7FFFFFFF; }); }},
    {"bmp one more than the side limit", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.width = 16385; }); }},
    {"bmp sides within the limit, too many pixels",
     [] {
       return BmpWith(GoodBmpParts(), [](BmpParts& p) {
         p.width = 10000;
         p.height = -10000;
       });
     }},
    {"bmp 16-bit pixels", [] { return BmpWith(GoodBmpParts(), [](BmpParts& p) { p.bits = 16; }); }},
    {"bmp bit fields in another order",
     [] {
       return BmpWith(GoodBmpParts(), [](BmpParts& p) {
         p.bits = 32;
         p.compression = 3;
         p.width = 2;
         p.height = 3;
         p.extra = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};
       });
     }},
    // Red taken from the fourth byte, green and blue where they belong.
    {"bmp bit fields with red in the fourth byte",
     [] {
       return BmpWith(GoodBmpParts(), [](BmpParts& p) {
         p.bits = 32;
         p.compression = 3;
         p.width = 2;
         p.height = 3;
         p.extra = {0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
       });
     }},
    {"bmp colour index beyond the palette", [] { return WriteBmp(PalettedBmpParts(1)); }},
    // Two entries stored, but a count of 0 means all 256.
    {"bmp palette cut short", [] { return BmpWith(PalettedBmpParts(2), [](BmpParts& p) { p.coloursUsed = 0; }); }},
};

TEST_F(ImageLoad, DamagedFilesGiveMinusOneAndALogLine) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const std::string path = std::string("image_fixtures/damaged_") + std::to_string(&damage - kDamages) + ".png";
    ASSERT_TRUE(::WriteBytes(path, damage.make()));
    EXPECT_EQ(LoadImageFile(path.c_str()), -1);
    EXPECT_NE(LogText().find("image not loaded: " + path), std::string::npos);
  }
}

TEST_F(ImageLoad, LooseFilesLoadWithTheirSizes) {
  ASSERT_TRUE(::WriteBytes("image_fixtures/a.png", EncodePng(PatternPicture(64, 48, 3))));
  ASSERT_TRUE(::WriteBytes("image_fixtures/b.jpg", EncodeJpeg(PatternPicture(20, 10, 4), 80)));
  const KitHandle a = LoadImageFile("image_fixtures/a.png");
  const KitHandle b = LoadImageFile("image_fixtures/b.jpg");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  int w = 0;
  int h = 0;
  ASSERT_EQ(ImageSize(a, &w, &h), 0);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  ASSERT_EQ(ImageSize(b, &w, &h), 0);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);

  EXPECT_EQ(ReleaseImage(a), 0);
  EXPECT_EQ(ReleaseImage(a), -1);
  EXPECT_EQ(ImageSize(a, &w, &h), -1);
  EXPECT_TRUE(IsImageHandle(b));
  ReleaseAllImages();
  EXPECT_FALSE(IsImageHandle(b));
}

TEST_F(ImageLoad, ImagesLoadFromAnArchiveBeforeLooseFiles) {
  ArchiveKeyString keyString;
  StoreArchiveKeyString(&keyString, "PICT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(keyString);
  options.compress = true;
  const std::vector<uint8_t> archive =
      BuildDxaArchive(DxaDir("", {DxaFile("packed.png", EncodePng(PatternPicture(30, 12, 6))),
                                  DxaFile("broken.png", {0x89, 'P', 'N', 'G'})}),
                      options);
  ASSERT_FALSE(archive.empty());
  std::filesystem::create_directories("archived_images");
  ASSERT_TRUE(::WriteBytes("archived_images.dxa", archive));
  // A loose file of the same name is not used while the archive exists.
  ASSERT_TRUE(::WriteBytes("archived_images/packed.png", EncodePng(PatternPicture(5, 5, 6))));
  ASSERT_TRUE(::WriteBytes("archived_images/loose_only.png", EncodePng(PatternPicture(5, 5, 6))));
  SetArchiveKey("PICT");
  const KitHandle packed = LoadImageFile("archived_images/packed.png");
  ASSERT_GT(packed, 0);
  int w = 0;
  int h = 0;
  ASSERT_EQ(ImageSize(packed, &w, &h), 0);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(LoadImageFile("archived_images/broken.png"), -1);
  EXPECT_EQ(LoadImageFile("archived_images/loose_only.png"), -1) << "a member missing from the archive fails";
  SetArchiveKey(nullptr);
  CloseUnusedKitArchives();
  std::filesystem::remove("archived_images.dxa");
}

TEST_F(ImageLoad, MissingFileGivesMinusOneAndALogLine) {
  EXPECT_EQ(LoadImageFile("image_fixtures/none.png"), -1);
  EXPECT_EQ(LoadImageFile(nullptr), -1);
  EXPECT_NE(LogText().find("image not found: image_fixtures/none.png"), std::string::npos);
}

TEST_F(ImageLoad, ReleasingAllImagesKeepsTheScreens) {
  ASSERT_TRUE(::WriteBytes("image_fixtures/c.png", EncodePng(SolidPicture(4, 4, 1, 2, 3, 255))));
  const KitHandle image = LoadImageFile("image_fixtures/c.png");
  const KitHandle screen = MakeRenderTarget(800, 600);
  ASSERT_GT(image, 0);
  ASSERT_GT(screen, 0);
  ReleaseAllImages();
  EXPECT_FALSE(IsImageHandle(image));
  int w = 0;
  int h = 0;
  EXPECT_EQ(ImageSize(screen, &w, &h), 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(SelectDrawTarget(screen), 0);
  EXPECT_EQ(CurrentDrawTarget(), screen);
  ReleaseRenderTarget(screen);
  EXPECT_EQ(CurrentDrawTarget(), kBackBuffer);
  EXPECT_EQ(SelectDrawTarget(screen), -1);
  EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
}

TEST_F(ImageLoad, LogFileStartsAfreshAtEveryStart) {
  KitLog("a line from before");
  StopKit();
  ASSERT_EQ(StartKit(), 0);
  const std::string log = LogText();
  EXPECT_EQ(log.find("a line from before"), std::string::npos);
  EXPECT_NE(log.find("kit started"), std::string::npos);
}

TEST_F(ImageLoad, BlitsQueueOneQuadOnlyForLiveHandles) {
  ASSERT_TRUE(::WriteBytes("image_fixtures/d.png", EncodePng(SolidPicture(8, 8, 9, 9, 9, 255))));
  const KitHandle image = LoadImageFile("image_fixtures/d.png");
  ASSERT_GT(image, 0);
  const uint64_t before = NullQuadCount();
  BlitImage(0, 0, image, 1);
  BlitImageRotated(10, 10, 2.0, 1.0, image, 1, 1);
  BlitImageQuad(0, 0, 5, 0, 5, 5, 0, 5, image, 0);
  BlitImageStretched(0, 0, 50, 50, image, 0);
  EXPECT_EQ(NullQuadCount() - before, 4u);
  BlitImage(0, 0, -1, 1);
  BlitImage(0, 0, image + 1, 1);
  ReleaseImage(image);
  BlitImage(0, 0, image, 1);
  EXPECT_EQ(NullQuadCount() - before, 4u);
  DrawRect(0, 0, 10, 10, PackRgb(1, 2, 3), 1);
  EXPECT_EQ(NullQuadCount() - before, 5u);
  DrawRect(0, 0, 10, 10, PackRgb(1, 2, 3), 0);  // a frame of four sides
  EXPECT_EQ(NullQuadCount() - before, 9u);
}

}  // namespace
