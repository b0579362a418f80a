// Kit input devices: keyboard and pad 1 as one bit mask, single keys by scan
// code, the analogue stick and the mouse.
#pragma once

// Pad bits: 1 down, 2 left, 4 right, 8 up, buttons from 0x10. The keyboard
// sets its defaults (kit_keys.h) and the mapped keys; pad 1 sets the
// directions with its d-pad or its left stick (past half its travel) and the
// buttons A, B, X, Y, left and right shoulder, Back, Start, left and right
// stick press as 0x10 to 0x2000.
int PadBits();
// Makes a keyboard key (scan code) set a pad bit as well; mapping a bit
// again moves it to the new key. 0, or -1 for a code outside 0..255 or bit 0.
int MapKeyToPadBit(int padBit, int scanCode);
// Non-zero while the key with this scan code is held.
int IsKeyDown(int scanCode);
// Pad 1's right analogue stick (the left one moves through the direction
// bits), each axis -1000..1000, y positive downwards; 0, 0 without a pad.
int PadStick(int* x, int* y);
// Bit 1 left, 2 right, 4 middle, then buttons 4 to 8.
int MouseButtons();
// Position in the 800 x 600 screen space whatever the window size (the
// screen is shown scaled with its aspect kept); clamped to the screen.
int MousePosition(int* x, int* y);
// Wheel notches since the last call: positive turned away from the user.
int MouseWheelDelta();
