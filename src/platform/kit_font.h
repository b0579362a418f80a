// Kit fonts and text. Every text is code page 932; the kit converts to
// Unicode to measure and draw it.
#pragma once

#include "platform/kit_types.h"

// A font from a face name (nullptr or "" for the default face), a pixel size,
// a thickness and a type; -1 on failure. Face names are matched through
// fontconfig, preferring fonts that show Japanese; a face that is not
// installed (the Windows faces) gets the Japanese sans-serif default.
// A size, thickness or type below 0 takes the default (16, 6, 0).
// Thickness 7 and up draws bold. Type bit 0 draws a one-pixel edge around
// the glyphs in the edge colour; bit 1 smooths the glyphs (type 3: both).
KitHandle MakeFont(const char* faceName, int size, int thickness, int type);
// Deletes every font.
void ResetFonts();
int DeleteFont(KitHandle font);
// Width in pixels of `length` bytes of text (up to a zero byte) in the
// default font: size 16, unsmoothed, no edge.
int TextWidth(const char* text, int length);
int TextWidthWithFont(const char* text, int length, KitHandle font);

// Text with its top-left corner at (x, y) in a packed colour, under the draw
// brightness and the blend mode; 0, or -1 for a dead font handle or no text.
int DrawTextWithFont(int x, int y, const char* text, int colour, KitHandle font, int edgeColour);
// Formatted into a 2048-byte buffer: longer results are cut at a character.
int DrawTextFormattedWithFont(int x, int y, int colour, KitHandle font, int edgeColour, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int DrawTextDefault(int x, int y, const char* text, int colour, int edgeColour);
int DrawTextFormatted(int x, int y, int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));

// Blocking one-line text entry at (x, y): at most maxBytes bytes of code page
// 932 text (whole characters) into buffer (size maxBytes + 1), with the
// message pump running; the field is drawn over the back buffer and
// presented while typing. Enter ends it (0); Escape cancels it when
// `cancellable` (1, buffer empty); a closed window ends it (-1).
int ReadTextEntry(int x, int y, int maxBytes, char* buffer, int cancellable);
