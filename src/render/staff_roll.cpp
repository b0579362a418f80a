/*
 * Plays the ending music and runs the staff roll for 8520 roll frames, or until the window closes.
 * Each roll frame that equals a credit's start frame puts that credit's preloaded image into a
 * free slot among five. Every shown frame then draws the scrolling background, each active slot
 * and the white fade. The slot timers are advanced by the drawing itself, by gStaffRollSpeed,
 * which StaffRoll sets to 12 while the first button is held, so roll frames and slot clocks speed
 * up together.
 */
#include "render/staff_roll.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/save_files.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_sound.h"
#include "render/end_screens.h"
#include "render/screen_loop.h"

// With one credit every 258 frames and a 344-frame life, at most three slots are in use at once
// (around credits 29 and 30), so FillSlot does not run out.
StaffRollSlot gStaffRollSlots[kStaffRollSlots];
// StaffRoll resets it to 1 after each drawn frame, so it is 1 between frames and after the roll.
int gStaffRollSpeed = 1;

namespace {

// Slot clock: fade in over timer 0 to 128, opaque until 214, then fade out over another 129
// frames, ending at 344 = 215 + 129.
constexpr int kFadeIn = 129;
constexpr int kFadeOutFrom = 215;
constexpr int kSlotLife = 344;
constexpr int kKindZoom = 1;
constexpr int kKindStay = 2;
constexpr int kFastSpeed = 12;
constexpr int kCredit29 = 29;

// Credits 0 to 30 in the order they start; credit 29 has two choices and a
// second image, kept after the table.
constexpr CreditEntry kCredits[kCreditCount] = {
    {"image/staff/other/qirel.png", 0, 0, 0},        {"image/staff/other/project.png", 0, 0, 0},
    {"image/staff/other/title.png", 0, 0, 0},        {"image/staff/other/version.png", 0, 0, 0},
    {"image/staff/other/staff.png", 0, 0, 0},        {"image/staff/programer/title.png", 1, 0, 0},
    {"image/staff/programer/member.png", 1, 0, 0},   {"image/staff/graphic/title.png", 1, 0, 0},
    {"image/staff/graphic/member.png", 1, 0, 0},     {"image/staff/music/title.png", 1, 0, 0},
    {"image/staff/music/member.png", 1, 0, 0},       {"image/staff/sound/title.png", 1, 0, 0},
    {"image/staff/sound/member1.png", 1, 0, 0},      {"image/staff/sound/member2.png", 1, 0, 0},
    {"image/staff/scenario/title.png", 1, 0, 0},     {"image/staff/scenario/member.png", 1, 0, 0},
    {"image/staff/c_model/title.png", 1, 0, 0},      {"image/staff/c_model/member1.png", 1, 0, 0},
    {"image/staff/c_model/member2.png", 1, 0, 0},    {"image/staff/s_data/title.png", 1, 0, 0},
    {"image/staff/s_data/member.png", 1, 0, 0},      {"image/staff/b_data/title.png", 1, 0, 0},
    {"image/staff/b_data/member.png", 1, 0, 0},      {"image/staff/testplayer/title.png", 1, 0, 0},
    {"image/staff/testplayer/member1.png", 1, 0, 0}, {"image/staff/testplayer/member2.png", 1, 0, 0},
    {"image/staff/special/title.png", 1, 0, 0},      {"image/staff/special/member.png", 1, 0, 0},
    {"image/staff/special/and_you.png", 1, 0, 0},    {"image/staff/other/ex1.png", 0, 0, -70},
    {"image/staff/other/note.png", 2, 0, 0},
};
// Credit 29 once the Phantasm stage is unlocked, in place of ex1 and at the same offset.
constexpr CreditEntry kPhantasmCredit29 = {"image/staff/other/ex2.png", 0, 0, -70};
// Shown alongside either choice of credit 29, at offset +30 against the choice's -70.
constexpr CreditEntry kCredit29Second = {"image/staff/other/if.png", 0, 0, 30};

// The 33 images in load order: credits 0 to 28, both choices of credit 29,
// its second image, credit 30.
constexpr int kImageCount = 33;
// Image indices past the table: 30 and 31 are the extra credit-29 images, and 32 is credit 30,
// moved up by two places.
constexpr int kPhantasmImage = 30;
constexpr int kSecondImage = 31;
constexpr int kNoteImage = 32;

// Loading indices 0 to 32 in order therefore reads credits 0 to 29 straight from the table (29
// being the ex1 choice), then the three extra entries.
const CreditEntry& ImageEntry(int i) {
  if (i == kPhantasmImage) return kPhantasmCredit29;
  if (i == kSecondImage) return kCredit29Second;
  if (i == kNoteImage) return kCredits[30];
  return kCredits[i];
}

// Puts a credit into the first free slot; dropped when all five are in use.
void FillSlot(KitHandle image, const CreditEntry& credit) {
  // Only the first inactive slot is taken. Width and height are zeroed before the size query so a
  // previous credit's size is not kept if the query writes nothing.
  for (StaffRollSlot& slot : gStaffRollSlots) {
    if (slot.active != 0) continue;
    slot.active = 1;
    slot.timer = 0;
    slot.image = image;
    slot.width = 0;
    slot.height = 0;
    ImageSize(image, &slot.width, &slot.height);
    slot.x = credit.x;
    slot.y = credit.y;
    slot.kind = credit.kind;
    return;
  }
}

}  // namespace

// Index 31 is tested before the range check because it equals kCreditCount. Any other index
// outside 0 to 30 gives a null path. Credit 29 without phantasm comes from the table (ex1).
CreditEntry CreditOf(int d, bool phantasm) {
  if (d == kCredit29 && phantasm) return kPhantasmCredit29;
  if (d == kCreditSecondImage) return kCredit29Second;
  if (d < 0 || d >= kCreditCount) return CreditEntry{nullptr, 0, 0, 0};
  return kCredits[d];
}

// Image and kind are left as they are; active 0 is what lets FillSlot reuse a slot.
void InitStaffRollSlots() {
  for (StaffRollSlot& slot : gStaffRollSlots) {
    slot.timer = 0;
    slot.width = 0;
    slot.height = 0;
    slot.x = 0;
    slot.y = 0;
    slot.active = 0;
  }
}

// The image is centred at (400, 300) plus the offset. During fade-in (t below 129), alpha is
// 255t/129 and the image slides up from 100 below: t=64 gives alpha 126 and 51 below. During
// fade-out (t from 215, kinds 0 and 1), alpha falls from 255 to 0 at t=344 while the image rises
// to 100 above. Otherwise alpha stays -1.
SlotDraw StaffRollSlotDraw(const StaffRollSlot& slot) {
  const int t = slot.timer;
  const int x = slot.x - slot.width / 2 + 400;
  int y = slot.y - slot.height / 2 + 300;
  SlotDraw d{-1, 0, 0, 0, 0, false};
  if (t < kFadeIn) {
    d.alpha = 255 * t / kFadeIn;
    y += 100 - 100 * t / kFadeIn;
  } else if (t >= kFadeOutFrom && slot.kind != kKindStay) {
    d.alpha = 255 * (kFadeOutFrom - t) / kFadeIn + 255;
    y += 100 * (kFadeOutFrom - t) / kFadeIn;
  }
  // Zoom widens the rectangle by g percent of the size, split over both sides. At t=0, g=50, so a
  // 200-wide image gets 50 on each side and is drawn 300 wide, shrinking to its own size at t=129.
  if (slot.kind == kKindZoom && t < kFadeIn) {
    const int g = 50 - 50 * t / kFadeIn;
    const int hw = (g * slot.width / 100) / 2;
    const int hh = (g * slot.height / 100) / 2;
    d = SlotDraw{d.alpha, x - hw, y - hh, x + slot.width + hw, y + slot.height + hh, true};
  } else {
    d = SlotDraw{d.alpha, x, y, x + slot.width, y + slot.height, false};
  }
  return d;
}

void DrawStaffRollSlot(StaffRollSlot& slot) {
  if (slot.active == 0) return;
  const SlotDraw d = StaffRollSlotDraw(slot);
  // The blend mode is reset after every slot so the next slot starts opaque.
  if (d.alpha >= 0) SelectBlendMode(kBlendAlpha, d.alpha);
  if (d.stretched) {
    BlitImageStretched(d.x1, d.y1, d.x2, d.y2, slot.image, 1);
  } else {
    BlitImage(d.x1, d.y1, slot.image, 1);
  }
  SelectBlendMode(kBlendNone, 0);
  // The timer steps by the speed, so the life test uses >=: at 12x it can jump from 336 to 348.
  slot.timer += gStaffRollSpeed;
  if (slot.timer >= kSlotLife && slot.kind != kKindStay) slot.active = 0;
}

// The background starts 360 pixels up at F=0 and reaches 0 at F=6480, then stays there.
int StaffRollBackgroundY(int rollFrame) { return std::min(rollFrame / 18 - 360, 0); }

// White covers the start, fading from 255 to 0 over 120 frames, and returns over the last 120: 0
// at 8400 and 255 at 8520.
int StaffRollWhiteAlpha(int rollFrame) {
  if (rollFrame < 120) return 255 - 255 * rollFrame / 120;
  if (rollFrame >= 8400) return 255 * (rollFrame - kStaffRollFrames) / 120 + 255;
  return -1;
}

// White is blitted last so it covers both the background and the credits.
void DrawStaffRollFrame(int rollFrame, KitHandle background, KitHandle white) {
  BlitImage(0, StaffRollBackgroundY(rollFrame), background, 0);
  for (StaffRollSlot& slot : gStaffRollSlots) DrawStaffRollSlot(slot);
  const int fade = StaffRollWhiteAlpha(rollFrame);
  if (fade >= 0) {
    SelectBlendMode(kBlendAlpha, fade);
    BlitImage(0, 0, white, 1);
    SelectBlendMode(kBlendNone, 0);
  }
}

int StaffRoll(GameState& state) {
  InitStaffRollSlots();
  int frame = 0;
  const KitHandle music = LoadSoundFile("Bgm/ending.mp3", 1);
  SetSoundLevel(music, state.bgmVolume);
  StartSound(music, kPlayBackground, 1);
  const KitHandle background = LoadImageFile("image/staff.jpg");
  const KitHandle white = LoadImageFile("image/white.png");
  KitHandle images[kImageCount];
  for (int i = 0; i < kImageCount; ++i) images[i] = LoadImageFile(ImageEntry(i).path);
  // Read once, so credit 29's choice is fixed for the whole roll.
  const bool phantasm = gGlobalScoreBlock.phantasmUnlocked != 0;
  while (frame < kStaffRollFrames && BeginScreenFrame()) {
    gStaffRollSpeed = (PadBits() & kFirstButton) != 0 ? kFastSpeed : 1;
    // Roll frames are stepped one at a time so no start frame is skipped at 12x. For example,
    // frame 430 gives d=1 and equals CreditStartFrame(1), while frames 431 to 687 fail the
    // equality.
    for (int step = 0; step < gStaffRollSpeed; ++step) {
      frame += 1;
      const int d = (frame - CreditStartFrame(0)) / 258;
      if (frame < CreditStartFrame(0) || d >= kCreditCount || frame != CreditStartFrame(d)) continue;
      // Credit 29 fills two slots: ex2 (image 30) if Phantasm is unlocked, otherwise ex1 (image
      // 29), plus the if image.
      if (d == kCredit29) {
        FillSlot(images[phantasm ? kPhantasmImage : kCredit29], CreditOf(d, phantasm));
        FillSlot(images[kSecondImage], kCredit29Second);
      } else {
        // Credit 30 is the note image (index 32). Its kind 2 keeps it on screen to the end.
        FillSlot(images[d == 30 ? kNoteImage : d], CreditOf(d, phantasm));
      }
    }
    DrawStaffRollFrame(frame, background, white);
    PresentFrame();
    gStaffRollSpeed = 1;
  }
  ReleaseSound(music);
  // Frees the background, the white image and all 33 credit images. The roll always returns 0.
  ReleaseAllImages();
  return 0;
}
