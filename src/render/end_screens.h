// The screens after a cleared game: a character's ending, the two-line
// message screen and the staff roll. Each runs a loop of its own (message
// pump, clear, draw, present), paced by the display refresh; the only input
// is the first button (pad bit 0x10), read as held. Each ends at once when
// the kit reports that the window has closed.
#pragma once

struct GameState;

// Variant 0 the plain ending, 1 for player index 4, 2 for player index 5.
// Stores each frame's pad bits in livePadWord; releases every image when it
// ends. Returns 0.
int EndingScene(int variant, GameState& state);
// Two code page 932 lines at (200, 280) and (200, 320), fading in and out
// over 300 frames (12 times as fast while the first button is held).
void MessageScreen(const char* firstLine, const char* secondLine);
// The credits over a scrolling background for 8520 roll frames (12 a frame
// while the first button is held); releases every image when it ends.
// Returns 0.
int StaffRoll(GameState& state);
