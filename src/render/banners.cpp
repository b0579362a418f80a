/*
 * Computes the rectangles and fading of the spell and bomb banners from a timer and draws them,
 * together with the stage title card and the music caption. Both layout functions turn the timer
 * into a BannerPhase through PhaseOf and fill a BannerLayout, and DrawBanner draws portrait, bar
 * and name from that layout alone. The title card takes its timing from the section frame and the
 * caption from gBgmCaptionCounter, and both take their text from GameState.
 */
#include "render/banners.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "core/shared_constants.h"
#include "objects/play_records.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_math.h"
#include "scripts/stage_script.h"

namespace {

// First timer value of the slide-in; any t above it is hidden.
constexpr int kBannerStart = 40;
constexpr int kSmallBannerFont = 9;  // size 16
constexpr int kBannerPortraitAlpha = 170;

// The phases shared by both banners: sliding in (40..31), standing (30..11),
// leaving (10..2), and the name kept in its corner (1).
enum class BannerPhase { kHidden, kSlideIn, kStand, kLeave, kCorner };

// Example: t = 35 is kSlideIn, t = 20 kStand, t = 5 kLeave, t = 1 kCorner; 0, negatives and values
// over 40 are hidden.
BannerPhase PhaseOf(int t) {
  if (t <= 0 || t > kBannerStart) return BannerPhase::kHidden;
  if (t >= 31) return BannerPhase::kSlideIn;
  if (t >= 11) return BannerPhase::kStand;
  if (t >= 2) return BannerPhase::kLeave;
  return BannerPhase::kCorner;
}

// A negative portraitAlpha, as in the corner phase, skips the portrait; the name is drawn only
// when the font index is below 10.
void DrawBanner(const BannerLayout& b, KitHandle portrait, KitHandle barImage, const char* name,
                const GameState& state) {
  if (!b.shown) return;
  if (b.portraitAlpha >= 0) {
    // Only the portrait is alpha-blended; blending is set back to none before the bar.
    SelectBlendMode(kBlendAlpha, b.portraitAlpha);
    BlitImageStretched(b.portrait.x1, b.portrait.y1, b.portrait.x2, b.portrait.y2, portrait, 1);
    SelectBlendMode(kBlendNone, 0);
  }
  BlitImageStretched(b.bar.x1, b.bar.y1, b.bar.x2, b.bar.y2, barImage, 1);
  if (name != nullptr && b.fontIndex >= 0 && b.fontIndex < 10) {
    DrawTextWithFont(b.nameX, b.nameY, name, kShared.White, state.bannerFonts[b.fontIndex], 0);
  }
}

}  // namespace

BannerLayout SpellBannerLayout(int t, int W, int w) {
  BannerLayout b{};
  b.portraitAlpha = -1;
  b.fontIndex = kSmallBannerFont;
  switch (PhaseOf(t)) {
    case BannerPhase::kHidden:
      return b;
    case BannerPhase::kSlideIn: {
      // With W = 300 at t = 35: shift = 5 * 300 / 10 = 150, so the portrait spans x 650..1050; by
      // t = 31 it is 270 in, and the stand phase puts it the full W in.
      const int shift = ((kBannerStart - t) * W) / 10;
      b.portraitAlpha = kBannerPortraitAlpha;
      b.portrait = {800 - shift, 100, 1200 - shift, 500};
      b.bar = {760 - w, 400, 780, 420};
      // At t = 40 the name starts w/2 left of its standing x of 770 - w and moves right, while
      // nameY goes from 380 to 398 before standing at 400.
      b.nameX = 770 - ((t - 30) * w) / 20 - w;
      b.nameY = 2 * (230 - t);
      // The font index climbs 0..9 over the slide, ending at kSmallBannerFont, which the other
      // phases use.
      b.fontIndex = kBannerStart - t;
      break;
    }
    case BannerPhase::kStand:
      b.portraitAlpha = kBannerPortraitAlpha;
      b.portrait = {800 - W, 100, 1200 - W, 500};
      b.bar = {760 - w, 400, 780, 420};
      b.nameX = 770 - w;
      b.nameY = 400;
      break;
    case BannerPhase::kLeave: {
      const int m = ((10 - t) * W) / 40;
      // Fades from 85 at t = 10 to 17 at t = 2, while the portrait widens by m on each side and
      // the bar climbs 40 px per tick toward the corner row at y = 40.
      b.portraitAlpha = t * 255 / 30;
      b.portrait = {800 - W - m, 10 * t, 800 + m, 10 * (60 - t)};
      b.bar = {760 - w, 40 * t, 780, 40 * t + 20};
      b.nameX = 770 - w;
      b.nameY = 40 * t;
      break;
    }
    case BannerPhase::kCorner:
      b.bar = {760 - w, 40, 780, 60};
      b.nameX = 770 - w;
      b.nameY = 40;
      break;
  }
  b.shown = true;
  return b;
}

BannerLayout BombBannerLayout(int t, int W, int w) {
  BannerLayout b{};
  b.portraitAlpha = -1;
  b.fontIndex = kSmallBannerFont;
  switch (PhaseOf(t)) {
    case BannerPhase::kHidden:
      return b;
    case BannerPhase::kSlideIn: {
      // x runs from -W at t = 40 to -W/10 at t = 31, sliding the portrait in from the left edge to
      // its stand at 0.
      const int x = ((kBannerStart - t) * W) / 10 - W;
      b.portraitAlpha = kBannerPortraitAlpha;
      b.portrait = {x, 100, x + 400, 500};
      b.bar = {20, 400, w + 40, 420};
      b.nameX = 20 - ((t - 30) * w) / 20;
      b.nameY = 2 * (230 - t);
      b.fontIndex = kBannerStart - t;
      break;
    }
    case BannerPhase::kStand:
      b.portraitAlpha = kBannerPortraitAlpha;
      b.portrait = {0, 100, 400, 500};
      b.bar = {20, 400, w + 40, 420};
      b.nameX = 30;
      b.nameY = 400;
      break;
    case BannerPhase::kLeave: {
      const int m = ((10 - t) * W) / 40;
      b.portraitAlpha = t * 255 / 30;
      b.portrait = {-m, 10 * t, W + m, 10 * (60 - t)};
      // The bar keeps a height of 20 (580 - 16t minus 16(35 - t)) and moves down from y 400 at t =
      // 10 to 528 at t = 2, before the corner row at 560.
      b.bar = {20, 16 * (35 - t), w + 40, 580 - 16 * t};
      b.nameX = 30;
      b.nameY = 16 * (35 - t);
      break;
    }
    case BannerPhase::kCorner:
      b.bar = {20, 560, w + 40, 580};
      b.nameX = 30;
      b.nameY = 560;
      break;
  }
  b.shown = true;
  return b;
}

// actors[1].role is the attack slot; outside the boss section only slots below kMidbossSlots
// count, and they are looked up after the kBossSlots boss entries.
const char* SpellCardName(GameState& state, const Actor* actors) {
  const int slot = actors[1].role;
  if (slot < 0) return nullptr;
  if (state.section != kSectionBoss && slot >= kMidbossSlots) return nullptr;
  return AttackNameEntry(state, state.section == kSectionBoss ? slot : kBossSlots + slot);
}

void DrawSpellBanner(GameState& state, const Actor* actors) {
  const Actor& boss = actors[1];
  const BannerLayout b = SpellBannerLayout(state.spellBannerTimer, boss.portraitWidth, state.spellNameWidth);
  DrawBanner(b, boss.portraitImage, state.spellImage, SpellCardName(state, actors), state);
}

void DrawBombBanner(GameState& state, const Actor* actors) {
  const Actor& player = actors[0];
  const BannerLayout b = BombBannerLayout(state.bombBannerTimer, player.portraitWidth, state.bombNameWidth);
  DrawBanner(b, player.portraitImage, state.bombImage, state.bombName, state);
}

TitleCardQuad TitleCardCorners(int f) {
  // b shrinks the card from 1.5x at f = 0 to 1x at f = 40, so d goes from 300 to 200; c is a
  // cosine half-height, about -30 at f = 0, and its sign changes as it swings, turning the image
  // over vertically.
  const float b = 1.0f + static_cast<float>(40 - f) / 80.0f;
  const float d = 200.0f * b;
  const float c = 20.0f * b * std::cos(static_cast<float>(f) * kPi / 20.0f + kPi / 120.0f + kPi);
  return TitleCardQuad{{400.0f - d, 400.0f + d, 400.0f + d, 400.0f - d},
                       {300.0f + c, 300.0f + c, 300.0f - c, 300.0f - c}};
}

void StageTitleCard(GameState& state) {
  const int f = state.sectionFrame;
  // Only in the first-road section and for its first 120 frames: 40 frames of the scaling card
  // fading in, then the logo held still.
  if (state.section != kSectionFirstRoad || f >= 120) return;
  if (f < 40) {
    // The blend parameter grows by 12 each frame.
    SelectBlendMode(kBlendAlpha, 12 * f);
    const TitleCardQuad q = TitleCardCorners(f);
    BlitImageQuadF(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], state.stageLogoImage, 1);
  } else {
    BlitImage(200, 285, state.stageLogoImage, 1);
  }
  DrawTextWithFont(320, 240, state.stageTitle, kShared.Yellow, state.popFont20, 0);
  SelectBlendMode(kBlendNone, 0);
}

const char* BgmCaptionText(const GameState& state) {
  constexpr int kPhantasm = 7;
  // Stage 7's boss section uses the second boss caption; its midboss section, unlike other stages,
  // gets the boss caption rather than the stage one.
  if (state.stageIndex == kPhantasm && state.section == kSectionBoss) return state.bossSongCaption2;
  if (state.section == kSectionFirstRoad || (state.section == kSectionMidboss && state.stageIndex != kPhantasm)) {
    return state.stageSongCaption;
  }
  return state.bossSongCaption;
}

int BgmCaptionX(const char* text, int counter) {
  constexpr std::size_t kCaptionBytes = sizeof(GameState{}.stageSongCaption);
  // The length is bounded by the caption array size, so the count stops there even if no
  // terminator comes first.
  const int length = static_cast<int>(strnlen(text, kCaptionBytes));
  // The caption moves in 12 px per counter tick until it is fully shown: length 20 at counter 5
  // gives x 740, and from counter 20 on it stays at 560.
  return 800 - 12 * std::min(length, counter);
}

void BgmCaption(GameState& state) {
  const int c = gBgmCaptionCounter;
  // Drawn only while the counter is below 150.
  if (c >= 150) return;
  const char* text = BgmCaptionText(state);
  DrawTextWithFont(BgmCaptionX(text, c), 580, text, kShared.White, state.popFont20, 0);
}
