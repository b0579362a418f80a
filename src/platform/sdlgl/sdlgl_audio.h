// SDL audio for the sdlgl backend: one output device that pulls the kit's
// mixer (kit_mixer.h) from SDL's audio thread.
#pragma once

#include "platform/kit_backend.h"

extern const KitAudioOps kSdlGlAudioOps;
