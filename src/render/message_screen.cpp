#include <algorithm>

#include "core/shared_constants.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_input.h"
#include "render/end_screens.h"
#include "render/screen_loop.h"
#include "render/staff_roll.h"

namespace {

constexpr int kMessageFrames = 300;
constexpr int kMessageFade = 50;

}  // namespace

int MessageScreenAlpha(int t) {
  if (t < kMessageFade) return 255 * t / kMessageFade;
  // A held button steps t by 12, so the last frame can pass 300: the text is
  // then invisible, never drawn with a negative (opaque) alpha.
  if (t > kMessageFrames - kMessageFade) return std::max(0, 255 * (kMessageFrames - t) / kMessageFade);
  return -1;
}

void MessageScreen(const char* firstLine, const char* secondLine) {
  int t = 0;
  while (t < kMessageFrames && BeginScreenFrame()) {
    if ((PadBits() & kFirstButton) != 0) t += 12;
    const int alpha = MessageScreenAlpha(t);
    SelectBlendMode(alpha >= 0 ? kBlendAlpha : kBlendNone, alpha >= 0 ? alpha : 255);
    DrawTextDefault(200, 280, firstLine, kShared.White, 0);
    DrawTextDefault(200, 320, secondLine, kShared.White, 0);
    SelectBlendMode(kBlendNone, 0);
    PresentFrame();
    t += 1;
  }
}
