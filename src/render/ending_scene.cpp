/*
 * Runs a character's ending: a picture per page, with lines that fade in one at a time as the
 * first button is held, under a white fade at the start and after the last page. EndingScene loads
 * the music, the white image and the variant's pictures. Each frame it then reads the pad,
 * advances EndingProgress with StepEnding and draws with DrawEndingFrame until EndingDone. The
 * tables give the page at which each picture begins, and the progress moves to the next picture
 * only when that page is reached.
 */
#include "render/ending_scene.h"

#include "core/game_state.h"
#include "core/shared_constants.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "render/end_screens.h"
#include "render/screen_loop.h"

namespace {

constexpr int kMaxPictures = 3;

struct EndingPictures {
  const char* paths[kMaxPictures];
  int fromPage[kMaxPictures];  // the page at which each picture begins
};

// Variant 1 switches pictures at page 9, variant 2 at pages 2 and 10; -1 marks an unused slot.
constexpr EndingPictures kPictures[kEndingVariants] = {
    {{"image/ending/end00.png", nullptr, nullptr}, {0, -1, -1}},
    {{"image/ending/end04.png", "image/ending/end05.png", nullptr}, {0, 9, -1}},
    {{"image/ending/end01.png", "image/ending/end02.png", "image/ending/end03.png"}, {0, 2, 10}},
};

bool ValidVariant(int variant) { return variant >= 0 && variant < kEndingVariants; }

// The fade alpha of a white screen k frames from fully white: 255 - 255 k / 120.
int WhiteAlpha(int k) { return 255 - 255 * k / kEndingFadeFrames; }

}  // namespace

// Pages run 0 to 4 for variant 0 and 0 to 13 for the others.
int EndingLastPage(int variant) { return variant == 0 ? 4 : 13; }

const char* EndingPicturePath(int variant, int index) {
  if (!ValidVariant(variant) || index < 0 || index >= kMaxPictures) return nullptr;
  return kPictures[variant].paths[index];
}

int EndingPictureFromPage(int variant, int index) {
  if (!ValidVariant(variant) || index < 0 || index >= kMaxPictures) return -1;
  return kPictures[variant].fromPage[index];
}

void StepEnding(EndingProgress& e, int variant, bool buttonHeld) {
  // The clock holds at the fade length until the ending finishes, then runs on toward endFrame.
  if (e.fadeClock < kEndingFadeFrames || e.finished) e.fadeClock += 1;
  // A held button acts only once the newest line is fully in, so holding steps once every 17
  // frames (15 x 17 = 255).
  if (buttonHeld && !e.finished && e.lineAlpha >= 255) {
    // An empty line ends the page early, as does reaching kEndingPageLines.
    if (e.shownLines < kEndingPageLines && EndingLine(variant, e.page, e.shownLines)[0] != '\0') {
      e.shownLines += 1;
      e.lineAlpha = 0;
    } else {
      e.page += 1;
      if (e.page > EndingLastPage(variant)) {
        // Past the last page: stay on it and set the end one fade length after now.
        e.page -= 1;
        e.finished = true;
        e.endFrame = e.fadeClock + kEndingFadeFrames;
      } else {
        e.lineAlpha = 0;
        e.shownLines = 1;
        const int next = e.picture + 1;
        // Pictures only move forward, and only when the next one's start page is reached.
        if (EndingPicturePath(variant, next) != nullptr && EndingPictureFromPage(variant, next) == e.page) {
          e.picture = next;
        }
      }
    }
  }
  if (e.lineAlpha < 255) e.lineAlpha += 15;
}

bool EndingDone(const EndingProgress& e) { return e.finished && e.fadeClock >= e.endFrame; }

int EndingWhiteAlpha(const EndingProgress& e) {
  const int f = e.fadeClock;
  if (f < kEndingFadeFrames) return WhiteAlpha(f);
  // The closing fade covers the last 120 frames before endFrame: 60 frames left gives alpha 128.
  if (e.finished && f < e.endFrame && e.endFrame - f <= kEndingFadeFrames) return WhiteAlpha(e.endFrame - f);
  return -1;
}

void DrawEndingFrame(int variant, const EndingProgress& e, KitHandle picture, KitHandle white) {
  if (!ValidVariant(variant) || e.page < 0 || e.page >= kEndingPages) return;
  BlitImage(0, 0, picture, 1);
  for (int k = 0; k < e.shownLines && k < kEndingPageLines; ++k) {
    // Earlier lines draw opaque; only the newest one fades.
    const bool fading = k == e.shownLines - 1 && e.lineAlpha < 255;
    if (fading) SelectBlendMode(kBlendAlpha, e.lineAlpha);
    DrawTextDefault(100, 450 + 25 * k, EndingLine(variant, e.page, k), kShared.EndingLineColours[variant][e.page][k],
                    0);
    if (fading) SelectBlendMode(kBlendNone, 0);
  }
  const int fade = EndingWhiteAlpha(e);
  if (fade >= 0) {
    SelectBlendMode(kBlendAlpha, fade);
    BlitImage(0, 0, white, 1);
    SelectBlendMode(kBlendNone, 0);
  }
}

int EndingScene(int variant, GameState& state) {
  if (!ValidVariant(variant)) return 0;
  const KitHandle music = LoadSoundFile("Bgm/Tend.mp3", 1);
  SetSoundLevel(music, state.bgmVolume);
  StartSound(music, kPlayBackground, 1);
  const KitHandle white = LoadImageFile("image/white.png");
  // Slots without a path keep kNoHandle.
  KitHandle pictures[kMaxPictures] = {kNoHandle, kNoHandle, kNoHandle};
  for (int i = 0; i < kMaxPictures; ++i) {
    if (const char* path = EndingPicturePath(variant, i)) pictures[i] = LoadImageFile(path);
  }
  EndingProgress e;
  while (BeginScreenFrame()) {
    const int pad = PadBits();
    state.livePadWord = pad;
    StepEnding(e, variant, (pad & kFirstButton) != 0);
    DrawEndingFrame(variant, e, pictures[e.picture], white);
    PresentFrame();
    // Tested after presenting, so the fully white last frame is shown before the loop ends.
    if (EndingDone(e)) break;
  }
  ReleaseSound(music);
  ReleaseAllImages();
  return 0;
}
