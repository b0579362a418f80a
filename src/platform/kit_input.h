// Kit input devices: keyboard and pad 1 as one bit mask, single keys by scan
// code, the analogue stick and the mouse.
#pragma once

// Pad bits: 1 down, 2 left, 4 right, 8 up, buttons from 0x10.
int PadBits();
// Makes a keyboard key (scan code) set a pad bit as well.
int MapKeyToPadBit(int padBit, int scanCode);
// Non-zero while the key with this scan code is held.
int IsKeyDown(int scanCode);
// Pad 1's analogue stick, each axis -1000..1000.
int PadStick(int* x, int* y);
// Bit 1 left, 2 right, 4 middle.
int MouseButtons();
// Position in the 800 x 600 screen space whatever the window size.
int MousePosition(int* x, int* y);
// Wheel turns since the last call.
int MouseWheelDelta();
