// The banners of the play screen: the spell-card and bomb declarations (a
// portrait sliding in with the name on a bar), the stage title card and the
// music caption. All in the 800 x 600 screen space.
#pragma once

struct Actor;
struct GameState;

struct ScreenRect {
  int x1, y1, x2, y2;
};

// Where one frame of a banner goes. The portrait is drawn only while
// `portraitAlpha` >= 0 (alpha blending at that value); the bar and the name
// are drawn opaque with banner font `fontIndex` (0 the largest, 9 size 16).
struct BannerLayout {
  bool shown;
  int portraitAlpha;
  ScreenRect portrait;
  ScreenRect bar;
  int nameX, nameY;
  int fontIndex;
};

// T the banner timer (40 at the declaration, 1 while the card runs), W the
// portrait's width, w the name's width. T of 0 or below: not shown.
BannerLayout SpellBannerLayout(int timer, int portraitWidth, int nameWidth);
BannerLayout BombBannerLayout(int timer, int portraitWidth, int nameWidth);

// The running card's name (boss rows in the boss section, midboss rows
// otherwise), or nullptr when the slot has none.
const char* SpellCardName(GameState& state, const Actor* actors);

// Draw the two banners with the widths measured at their first frame.
void DrawSpellBanner(GameState& state, const Actor* actors);
void DrawBombBanner(GameState& state, const Actor* actors);

// The stage logo's quadrilateral during the card's opening turn (frames
// 0 to 39): corners top-left, top-right, bottom-right, bottom-left.
struct TitleCardQuad {
  float x[4];
  float y[4];
};
TitleCardQuad TitleCardCorners(int sectionFrame);

// The stage logo and title over the first 120 frames of the first road.
void StageTitleCard(GameState& state);

// The text of the music caption: the Phantasm boss's second caption, the
// stage caption (first road, and the midboss outside the Phantasm stage) or
// the boss caption.
const char* BgmCaptionText(const GameState& state);
// The caption's x: it slides in from the right edge by 12 pixels a frame
// until its whole length is on screen.
int BgmCaptionX(const char* text, int counter);
// Draws the caption while gBgmCaptionCounter is below 150 (the frame
// renderer counts it up).
void BgmCaption(GameState& state);
