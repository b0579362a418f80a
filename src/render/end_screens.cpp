/*
 * Empty bodies for the three end screens; each call returns at once.
 */
#include "render/end_screens.h"

void EndingScene(int, GameState&) {}
void MessageScreen(const char*, const char*) {}
void StaffRoll(GameState&) {}
