// SDL input for the sdlgl backend: the keyboard, the mouse and pad 1, kept up
// to date from SDL's events at every message pump, and read by the kit's
// input operations through kSdlGlInputOps.
#pragma once

#include <SDL.h>

#include <span>

#include "platform/kit_backend.h"

extern const KitInputOps kSdlGlInputOps;

// Called by the backend: after the window opens, for every event its message
// pump takes, and before the window closes.
void SdlInputStart(SDL_Window* window);
void SdlInputHandleEvent(const SDL_Event& event);
void SdlInputStop();

// The one table from SDL's scan codes to the kit's (kit_keys.h).
struct SdlKeyMapping {
  SDL_Scancode sdl;
  int kit;
};
std::span<const SdlKeyMapping> SdlKeyTable();

// Pad 1's buttons (SDL game-controller layout) and the pad bits they set.
struct SdlPadButtonMapping {
  SDL_GameControllerButton button;
  int padBit;
};
std::span<const SdlPadButtonMapping> SdlPadButtonTable();

// A window position in the 800 x 600 screen space, for a window of the given
// size showing that space scaled with its aspect kept and centred. Clamped
// to the screen.
void MapWindowPointToScreen(int windowX, int windowY, int windowWidth, int windowHeight, int* x, int* y);
