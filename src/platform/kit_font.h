// Kit fonts and text. Every text is code page 932; the kit converts to
// Unicode to measure and draw it.
#pragma once

#include "platform/kit_types.h"

// A font from a face name (nullptr or "" for the default face), a pixel size,
// a thickness and a type; -1 on failure.
KitHandle MakeFont(const char* faceName, int size, int thickness, int type);
// Deletes every font.
void ResetFonts();
int DeleteFont(KitHandle font);
// Width in pixels of `length` bytes of text in the default font.
int TextWidth(const char* text, int length);
int TextWidthWithFont(const char* text, int length, KitHandle font);

int DrawTextWithFont(int x, int y, const char* text, int colour, KitHandle font, int edgeColour);
int DrawTextFormattedWithFont(int x, int y, int colour, KitHandle font, int edgeColour, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int DrawTextDefault(int x, int y, const char* text, int colour, int edgeColour);
int DrawTextFormatted(int x, int y, int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));

// Blocking one-line text entry at (x, y): at most maxBytes bytes of code page
// 932 text into buffer (size maxBytes + 1), with the message pump running.
// 0 entered, 1 cancelled, -1 window closed.
int ReadTextEntry(int x, int y, int maxBytes, char* buffer, int cancellable);
