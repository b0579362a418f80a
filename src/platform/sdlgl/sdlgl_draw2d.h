// The sdlgl backend's screens and 2D drawing: textures and off-screen
// screens (surfaces), the back buffer (an 800 x 600 off-screen picture shown
// in the window at present, scaled with its aspect kept), clearing, reading
// pixels back, and the KitDrawOps table.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/kit_backend.h"

// After the GL context is made: the back buffer of width x height and the
// sprite batcher. False on failure (logged).
bool SdlGlDrawStart(int width, int height);
// Before the GL context goes: releases every surface.
void SdlGlDrawStop();

void SdlGlClearTarget(ColorF colour);
// Draws the back buffer (its view rectangle) into the window, letterboxed;
// the caller swaps.
void SdlGlShowBackBuffer(SDL_Window* window);
void SdlGlSetViewRect(PixelRect rect);
bool SdlGlCaptureTarget(CapturedPixels* out);
// Draws the back buffer into the window as a present does, without swapping,
// and reads the window's pixels back, top row first (tests of the window
// scaling).
bool SdlGlCaptureWindowPicture(SDL_Window* window, CapturedPixels* out);

// The GL texture holding a surface, resolved when it is a multisampled screen
// (0 for an unknown surface), and the part of it the surface covers in
// texture coordinates (small images share atlas pages; others cover 0..1).
// For drawing code that samples surfaces.
GLuint SdlGlSurfaceTexture(uint32_t surface);
void SdlGlSurfaceRect(uint32_t surface, float* u0, float* v0, float* u1, float* v1);
// Size of the current draw target.
void SdlGlTargetSize(int* width, int* height);

// One-line text entry: SDL events of the message pump go through here.
void SdlGlTextEntryEvent(const SDL_Event& event);

const KitDrawOps& SdlGlDrawOps();
