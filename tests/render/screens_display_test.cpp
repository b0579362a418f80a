// The 2D screens drawn by the real backend against committed reference
// pictures (the 800 x 600 back buffer halved to 400 x 300), compared with a
// small per-channel tolerance. Run with QV_UPDATE_REFERENCES=1 to write the
// pictures anew after a deliberate change, and review them before committing.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "display_fixture.h"
#include "objects/play_records.h"
#include "platform/kit_call_log.h"
#include "platform/kit_image_decode.h"
#include "render/banners.h"
#include "render/dialogue_display.h"
#include "render/end_screens.h"
#include "render/ending_scene.h"
#include "render/hud.h"
#include "render/staff_roll.h"
#include "scripts/stage_script.h"

namespace {

// One tolerance is passed for every reference picture in this file.
constexpr int kTolerance = 10;

void CompareWithReference(const std::string& name) {
  // The back buffer must be 800 × 600 before HalvedCapture turns it into the 400 × 300 picture
  // stored under `name`.
  const CapturedPixels frame = DisplayKit::Capture();
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  const RgbaPicture actual = HalvedCapture(frame);
  ExpectMatchesReference(QV_REFERENCE_DIR, name, actual, kTolerance);
}

// A portrait: a vertical colour ramp with a transparent margin.
RgbaPicture Portrait(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  RgbaPicture p = SolidPicture(width, height, r, g, b, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Green ramps from 0 at the top row to just under g at the bottom. With g = 200 and height
      // 200, row 100 gets 200 × 100 / 200 = 100. Red and blue stay fixed.
      px[1] = static_cast<uint8_t>(g * y / height);
      // A 10-pixel column at each side is fully transparent, to test alpha blending at the
      // portrait's edges.
      if (x < 10 || x >= width - 10) px[3] = 0;
    }
  }
  return p;
}

class ScreensDisplay : public DisplayKit {
 protected:
  void SetUp() override {
    DisplayKit::SetUp();
    // With no display the fixture skips the test, and the set-up below would use a kit that never
    // started.
    if (IsSkipped() || HasFatalFailure()) return;
    ResetGameState(*state);
    // The font face name is converted to CP932 before it reaches MakeFont.
    const std::string pop = Cp932FromUtf8("HG創英角ﾎﾟｯﾌﾟ体");
    // Ten banner fonts, from 34 down to 16 in steps of 2.
    for (int i = 0; i < 10; ++i) state->bannerFonts[i] = MakeFont(nullptr, 34 - 2 * i, -1, 3);
    state->popFont20 = MakeFont(pop.c_str(), 20, 3, 3);
    state->font14 = MakeFont(pop.c_str(), 14, 1, 3);
    // The pop font must exist, or every text line in the references would render differently.
    ASSERT_GT(state->popFont20, 0);
    // -1 is written to every Actor's lockTarget before any test draws.
    for (Actor& a : actors) a.lockTarget = -1;
  }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  Actor actors[2]{};
};

TEST_F(ScreensDisplay, ReferenceHudWithBanners) {
  state->playMode = kPlayGame;
  state->difficulty = 2;
  state->stageIndex = 3;
  state->section = kSectionBoss;
  state->score = 4567890;
  state->bombs = 2;
  state->power = 96;
  state->graze = 321;
  state->pointItems = 45;
  state->lifeBarsLeft = 1;
  state->attackTimeLeft = 8;
  state->bossSequence[0] = 1;
  state->bossSequence[1] = 2;
  state->bossSequence[2] = 0;
  state->bossAttackLife[1] = 1000;
  state->bossAttackLife[2] = 1000;
  state->sequencePos = 0;
  state->spellResultTimer = 20;
  state->spellResultCancel = 1200;
  state->spellResultBonus = 50000;
  state->spellImage = Load(SolidPicture(16, 16, 200, 40, 160, 255), "spell_bar");
  state->bombImage = Load(SolidPicture(16, 16, 40, 160, 200, 255), "bomb_bar");
  actors[0].life = 3.0f;
  actors[0].portraitImage = Load(Portrait(120, 200, 80, 200, 255), "player_face");
  actors[0].portraitWidth = 200;
  actors[1].life = 500.0f;
  actors[1].role = 1;
  actors[1].portraitImage = Load(Portrait(120, 200, 255, 160, 60), "boss_face");
  actors[1].portraitWidth = 300;
  SetRecordText(state->bossAttackNames[1], "Test Sign \"Square Circle\"");
  SetRecordText(state->bombName, "Light Burst");
  SetRecordText(state->bossSongCaption, "Boss theme: Falling Leaves");
  // The widths are measured with the fonts made in SetUp and stored before the banners draw with
  // them.
  state->spellNameWidth = TextWidth(state->bossAttackNames[1], 80);
  state->bombNameWidth = TextWidth(state->bombName, 40);
  state->spellBannerTimer = 20;
  state->bombBannerTimer = 35;
  gBgmCaptionCounter = 12;
  SetClearColor(20, 30, 60);
  ClearTarget();
  DrawSpellBanner(*state, actors);
  DrawBombBanner(*state, actors);
  DrawResultsAndPanel(*state, actors);
  BgmCaption(*state);
  SelectBlendMode(0, 255);
  CompareWithReference("hud_banners");
}

TEST_F(ScreensDisplay, ReferenceDialogueWithTwoPortraits) {
  const KitHandle left = Load(Portrait(160, 240, 255, 120, 120), "left_face");
  const KitHandle right = Load(Portrait(160, 240, 120, 160, 255), "right_face");
  // The table keeps pointers to these handles, so they must outlive DrawDialogue. The window
  // handle is non-const because windowImage points to it.
  KitHandle window = Load(SolidPicture(32, 16, 10, 10, 60, 200), "window");
  DialogueTable& talk = state->bossDialogue;
  talk.font = MakeFont(nullptr, 24, -1, 3);
  talk.windowImage = &window;
  talk.line = 3;
  talk.timer = 10;
  talk.boxState = kBoxOpen;
  talk.nameFlag = 2;
  talk.leftMode[3] = kPortraitShown;
  talk.rightMode[3] = kPortraitDimmed;
  talk.leftFace[3] = &left;
  talk.rightFace[3] = &right;
  SetRecordText(talk.lines[3][0], "We meet at last.");
  SetRecordText(talk.lines[3][1], "Shall we begin?");
  SetRecordText(talk.title, "Keeper of the Gate");
  SetRecordText(talk.name, "Boss Name");
  state->section = kSectionBoss;
  SetClearColor(40, 70, 40);
  ClearTarget();
  DrawDialogue(*state, talk);
  SelectBlendMode(0, 255);
  CompareWithReference("dialogue");
}

TEST_F(ScreensDisplay, ReferenceEndingPage) {
  const KitHandle picture = Load(Portrait(800, 600, 230, 220, 200), "ending_picture");
  const KitHandle white = Load(SolidPicture(8, 8, 255, 255, 255, 255), "white");
  EndingProgress e;
  e.fadeClock = 120;
  e.page = 7;
  e.shownLines = 3;
  e.lineAlpha = 120;
  SetClearColor(0, 0, 0);
  ClearTarget();
  DrawEndingFrame(2, e, picture, white);
  CompareWithReference("ending_page");
}

TEST_F(ScreensDisplay, ReferenceStaffRoll) {
  const KitHandle background = Load(Portrait(800, 960, 60, 90, 140), "staff_background");
  const KitHandle white = Load(SolidPicture(800, 600, 255, 255, 255, 255), "roll_white");
  const KitHandle title = Load(SolidPicture(240, 60, 250, 220, 120, 255), "credit_title");
  const KitHandle member = Load(Portrait(300, 120, 200, 240, 255), "credit_member");
  InitStaffRollSlots();
  gStaffRollSlots[0] = StaffRollSlot{64, title, 240, 60, 0, -120, 1, 1};
  gStaffRollSlots[1] = StaffRollSlot{250, member, 300, 120, 0, 60, 0, 1};
  gStaffRollSpeed = 1;
  SetClearColor(0, 0, 0);
  ClearTarget();
  DrawStaffRollFrame(3600, background, white);
  // One frame at speed 1 advances slot 0's timer from 64 to 65.
  EXPECT_EQ(65, gStaffRollSlots[0].timer);
  CompareWithReference("staff_roll");
}

// The staff roll counts its time in presented frames, each waiting for
// vertical sync. Held at its fast speed (12 roll frames a frame) it shows
// 8520 / 12 = 710 frames, whatever the driver; the kit paces each flip to
// the display's refresh, so they take at least 710 refreshes.
TEST_F(ScreensDisplay, HeldStaffRollShowsItsFramesAtTheRefreshRate) {
  SDL_DisplayMode mode{};
  // Falls back to 60 Hz when SDL can't report a refresh rate.
  const int hertz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);  // a focus change would let the key go
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.keysym.scancode = SDL_SCANCODE_Z;  // the first button
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  PumpMessages();
  // The press has to show in PadBits before the roll starts, so the roll runs at its held speed
  // from the first frame.
  ASSERT_NE(PadBits() & 0x10, 0);
  EnableKitCallLog(true);
  ClearKitCallLog();
  const auto start = std::chrono::steady_clock::now();
  StaffRoll(*state);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int presents = 0;
  // Each presented frame logs one "PresentFrame" line, so this counts the frames the roll showed.
  for (const std::string& call : KitCallLog()) presents += call == "PresentFrame" ? 1 : 0;
  EnableKitCallLog(false);
  ClearKitCallLog();
  EXPECT_EQ(presents, 710);
  // Allows one hertz of rounding and 2% slack. At 60 Hz the bound is 710 / (61 × 1.02) ≈ 11.41
  // seconds.
  EXPECT_GE(seconds, 710.0 / ((hertz + 1) * 1.02)) << presents << " frames";
}

}  // namespace
