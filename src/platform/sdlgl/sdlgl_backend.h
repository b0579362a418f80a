// The SDL2 + OpenGL 3.3 core kit backend.
#pragma once

#include <string>

#include "platform/kit_backend.h"

const KitBackend& SdlGlBackend();

// The backend the game runs on: sdlgl, or null when the environment variable
// QV_KIT_BACKEND is "null".
const KitBackend& BackendFromEnvironment();

// The open window's title and size; false when no window is open.
bool SdlGlWindowInfo(std::string* titleUtf8, int* width, int* height);
