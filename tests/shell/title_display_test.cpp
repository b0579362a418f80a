// The title menu drawn in a real window (under Xvfb in the test run) with
// fixture pictures this test makes, compared with committed reference
// pictures of the whole 800 x 600 back buffer within a small per-channel
// tolerance. Run with QV_UPDATE_REFERENCES=1 to write the pictures anew after
// a deliberate change, and review them before committing.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display_fixture.h"
#include "platform/kit_image_decode.h"
#include "shell/title_loop.h"

namespace {

constexpr int kTolerance = 8;

RgbaPicture Gradient(int width, int height, int r0, int g0, int b0, int r1, int g1, int b1) {
  RgbaPicture p{width, height, {}};
  p.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int t = (x + y) * 255 / (width + height);
      uint8_t* o = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
      o[0] = static_cast<uint8_t>(r0 + (r1 - r0) * t / 255);
      o[1] = static_cast<uint8_t>(g0 + (g1 - g0) * t / 255);
      o[2] = static_cast<uint8_t>(b0 + (b1 - b0) * t / 255);
      o[3] = 255;
    }
  }
  return p;
}

void Put(const std::string& path, const RgbaPicture& picture) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(WriteBytes(path, EncodePng(picture))) << path;
}

// Stand-ins for some of the title's pictures; the rest (the selection
// background, the character pictures, ...) stay missing on purpose.
void WriteTitlePictures() {
  Put("image/title.png", Gradient(800, 600, 20, 20, 60, 70, 30, 90));
  Put("image/menu2.png", Gradient(800, 600, 10, 40, 30, 30, 80, 60));
  const struct {
    const char* name;
    int w, h;
    uint8_t r, g, b;
  } logo[] = {{"Qi", 110, 80, 200, 60, 60},   {"Rel", 180, 80, 220, 140, 40}, {"Vas", 120, 80, 60, 180, 80},
              {"Dun", 170, 80, 60, 120, 220}, {"Mor", 160, 80, 160, 80, 200}, {"3D", 90, 60, 240, 240, 240}};
  for (const auto& piece : logo) {
    Put(std::string("image/logo/") + piece.name + ".png",
        SolidPicture(piece.w, piece.h, piece.r, piece.g, piece.b, 255));
  }
  Put("image/logo/eng.png", SolidPicture(260, 24, 255, 255, 255, 160));
  const char* items[] = {"start", "ex", "practice", "spellcard", "replay", "tutorial", "op", "quit"};
  for (int i = 0; i < 8; ++i) {
    const uint8_t shade = static_cast<uint8_t>(90 + 15 * i);
    Put(std::string("image/logo/") + items[i] + ".png", SolidPicture(150, 30, shade, shade, shade, 255));
    Put(std::string("image/logo/") + items[i] + "_on.png", SolidPicture(150, 30, 250, 220, 60, 255));
  }
  Put("image/window.png", SolidPicture(32, 16, 0, 0, 0, 160));
  Put("image/box/box.png", SolidPicture(26, 26, 60, 90, 200, 255));
  Put("image/box/check.png", SolidPicture(26, 26, 60, 200, 90, 255));
  Put("image/box/now1.png", SolidPicture(26, 26, 255, 40, 40, 140));
  Put("image/box/now2.png", SolidPicture(26, 26, 255, 255, 40, 140));
}

class TitleDisplay : public DisplayKit {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    char pattern[] = "/tmp/qv_title_display_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    if (WithPictures()) WriteTitlePictures();
    DisplayKit::SetUp();
    ASSERT_TRUE(PrepareSession(session_));
    gGlobalScoreBlock = ScoreBlock{};
    LoadTitleResources(session_.images);
  }
  void TearDown() override {
    DisplayKit::TearDown();
    if (!dir_.empty()) {
      std::filesystem::current_path(previous_);
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  // Lets the slides settle on the current screen, then draws one frame.
  void Draw() {
    for (int i = 0; i < 120; ++i) {
      StepTitleSlides(session_.menu);
      SpellPageSlide(MakeTitleContext(session_));
    }
    SetDrawBrightness(255, 255, 255);
    SelectBlendMode(0, 255);
    ClearTarget();
    DrawTitleMenu(MakeTitleContext(session_));
  }

  void CompareWithReference(const std::string& name) {
    const CapturedPixels frame = Capture();
    RgbaPicture actual{frame.width, frame.height, {}};
    actual.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
      const uint32_t p = frame.pixels[i];
      actual.rgba[i * 4] = static_cast<uint8_t>(p >> 16);
      actual.rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
      actual.rgba[i * 4 + 2] = static_cast<uint8_t>(p);
      actual.rgba[i * 4 + 3] = 255;
    }
    const std::string path = std::string(QV_TITLE_REFERENCE_DIR) + "/" + name + ".png";
    const char* update = std::getenv("QV_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
      ASSERT_TRUE(WriteBytes(path, EncodePng(actual))) << path;
      return;
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    DecodedImage expected;
    std::string error;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &expected, &error)) << path << ": " << error;
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int wrong = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.rgba.size(); ++i) {
      const int d = std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(expected.rgba[i]));
      if (d > kTolerance) ++wrong;
      worst = std::max(worst, d);
    }
    if (wrong > 0) WriteBytes(previous_.string() + "/actual_" + name + ".png", EncodePng(actual));
    EXPECT_EQ(wrong, 0) << name << ": worst channel difference " << worst << " (picture written to actual_" << name
                        << ".png)";
  }

  virtual bool WithPictures() const { return true; }

  // Pixels brighter than the black background inside a rectangle.
  static int LitPixels(const CapturedPixels& frame, int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        const uint32_t p = Pixel(frame, x, y);
        if (((p >> 16) & 255) > 100 || ((p >> 8) & 255) > 100 || (p & 255) > 100) ++lit;
      }
    }
    return lit;
  }

  GameSession session_;
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

TEST_F(TitleDisplay, TopMenuWithTheWholeLogo) {
  gGlobalScoreBlock.extraUnlocked = 1;
  TitleMenu& menu = session_.menu;
  menu.logoX = 350;  // the menu phase: the logo and items slide in
  menu.titleCounter = 80;
  menu.topItem = 2;
  Draw();
  EXPECT_EQ(menu.logoX, 130);
  CompareWithReference("title_menu");
}

TEST_F(TitleDisplay, KeyConfigurationPageWithHelpAndGreyedRows) {
  TitleMenu& menu = session_.menu;
  menu.logoX = 130;
  menu.itemsX = 570;
  menu.titleCounter = 80;
  menu.screen = kScreenOptions;  // the options page slides in, then the key configuration
  menu.stageCursor = 7;
  Draw();
  menu.screen = kScreenKeyConfig;
  menu.previousScreen = kScreenOptions;
  menu.cursor = 8;
  session_.config.shotKey = 0x02;
  session_.config.shotDevice = kDeviceMouse;
  session_.config.turnMode = 1;
  Draw();
  EXPECT_EQ(menu.keyConfigX, 200);
  CompareWithReference("key_config");
}

TEST_F(TitleDisplay, SpellCardListWithSeenAndCapturedCards) {
  TitleMenu& menu = session_.menu;
  menu.screen = kScreenSpellList;
  menu.stageCursor = 0;
  menu.cursor = 1;
  menu.cardCursor = 2;
  menu.passCounter = 7;  // the second cursor picture
  gGlobalScoreBlock.SpellSeen[0][0][1] = 1;
  gGlobalScoreBlock.SpellCaptured[0][0][1] = 1;
  gGlobalScoreBlock.SpellSeen[0][1][1] = 1;
  gGlobalScoreBlock.SpellSeen[0][3][2] = 1;
  gGlobalScoreBlock.SpellSeen[0][0][0] = 1;  // where card 1 does not exist: not shown
  Draw();
  CompareWithReference("spell_card_list");
}

// The title loop waits for vertical sync at every frame. Under Xvfb the
// software driver returns from such a flip at once (the unpaced loop ran at
// about 430 frames a second); the kit holds each flip to the display's
// refresh, so frames counted by the menu take their time.
TEST_F(TitleDisplay, MenuLoopPresentsAtAboutTheRefreshRate) {
  SDL_DisplayMode mode{};
  const int hertz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  ASSERT_TRUE(TitlePass(session_));  // the first paced flip starts the count
  constexpr int kPasses = 45;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPasses; ++i) ASSERT_TRUE(TitlePass(session_));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = kPasses / seconds;
  // At most the refresh rate (with a hertz of slack for a rate read rounded
  // down). No lower bound: a loaded machine may run the loop slower, and how
  // fast the menu draws is a benchmark's question, not this test's.
  EXPECT_LE(rate, (hertz + 1) * 1.02) << seconds << " s for " << kPasses << " frames";
}

// The game's directory without any picture: every menu still shows its
// texts (the items and levels by name).
class EmptyTitleDisplay : public TitleDisplay {
 protected:
  bool WithPictures() const override { return false; }
};

TEST_F(EmptyTitleDisplay, MenusShowTheirTextsWithoutPictures) {
  TitleMenu& menu = session_.menu;
  menu.logoX = 350;
  menu.titleCounter = 80;
  Draw();
  CapturedPixels frame = Capture();
  EXPECT_GT(LitPixels(frame, 480, 250, 800, 570), 500) << "top-menu item names";
  EXPECT_GT(LitPixels(frame, 660, 565, 800, 600), 100) << "version";
  menu.screen = kScreenGameDifficulty;
  Draw();
  frame = Capture();
  EXPECT_GT(LitPixels(frame, 270, 30, 560, 60), 100) << "the caption";
  EXPECT_GT(LitPixels(frame, 270, 120, 400, 500), 400) << "the level names";
  menu.screen = kScreenGameCharacter;
  menu.slideDirection = -1;
  Draw();
  frame = Capture();
  EXPECT_GT(LitPixels(frame, 430, 270, 560, 310), 100) << "the character's name";
  EXPECT_GT(LitPixels(frame, 300, 50, 500, 110), 100) << "the caption";
  menu.screen = kScreenOptions;
  Draw();
  frame = Capture();
  EXPECT_GT(LitPixels(frame, 100, 100, 400, 360), 500) << "option rows";
  EXPECT_GT(LitPixels(frame, 100, 480, 700, 520), 100) << "help lines";
  menu.screen = kScreenSpellList;
  Draw();
  frame = Capture();
  EXPECT_GT(LitPixels(frame, 50, 195, 300, 520), 500) << "card rows";
  EXPECT_GT(LitPixels(frame, 420, 190, 620, 230), 20) << "the cursor cell";
}

}  // namespace
