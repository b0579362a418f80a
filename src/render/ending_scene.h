// The ending's parts that tests reach: the page and line stepping, the fades
// and the text table.
#pragma once

#include "platform/kit_types.h"

inline constexpr int kEndingVariants = 3;
inline constexpr int kEndingPages = 15;
inline constexpr int kEndingPageLines = 4;
inline constexpr int kEndingLineSize = 256;
inline constexpr int kEndingFadeFrames = 120;

// The ending's state from one frame to the next.
struct EndingProgress {
  int fadeClock = 0;   // F: counts the opening fade, stands while reading, counts after the last page
  int page = 0;        // p
  int shownLines = 0;  // n
  int lineAlpha = 0;   // a, the newest line's fade-in
  bool finished = false;
  int endFrame = 0;  // E, set when the last page is done
  int picture = 0;   // index of the current picture in the variant's list
};

// Steps 1 to 4 of a frame: the fade clock, then, when the first button is
// held and the newest line is fully shown, the next line or page.
void StepEnding(EndingProgress& e, int variant, bool buttonHeld);
// Whether the loop leaves after this frame.
bool EndingDone(const EndingProgress& e);

// Alpha of the white screen over the picture this frame, or -1 for none:
// fading out of white over the first 120 frames, into white over the 120
// frames after the last page.
int EndingWhiteAlpha(const EndingProgress& e);

// The last page of a variant (4 for variant 0, 13 otherwise).
int EndingLastPage(int variant);
// Line `line` of page `page` of a variant, code page 932; "" (ends the page)
// out of range.
const char* EndingLine(int variant, int page, int line);
// Picture `index` of a variant's list (nullptr past its end), and the page
// at which the variant moves on to picture `index` (0 for the first one, -1
// past the end).
const char* EndingPicturePath(int variant, int index);
int EndingPictureFromPage(int variant, int index);

// One frame's drawing: the picture, the page's shown lines (the newest
// fading in) and the white fade.
void DrawEndingFrame(int variant, const EndingProgress& e, KitHandle picture, KitHandle white);
