// The screens after a cleared game: a character's ending, the two-line
// message screen and the staff roll. Each is modal and returns when it has
// run; until their drawing is built they return at once.
#pragma once

struct GameState;

// Variant 0 the plain ending, 1 for player index 4, 2 for player index 5.
void EndingScene(int variant, GameState& state);
// Two code page 932 lines, centred.
void MessageScreen(const char* firstLine, const char* secondLine);
void StaffRoll(GameState& state);
