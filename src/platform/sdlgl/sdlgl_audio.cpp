#include "platform/sdlgl/sdlgl_audio.h"

#include <SDL.h>

#include "platform/kit_mixer.h"
#include "platform/kit_system.h"

namespace {

struct AudioState {
  bool subsystem = false;
  SDL_AudioDeviceID device = 0;
};

AudioState& State() {
  static AudioState state;
  return state;
}

void PullMixer(void*, Uint8* stream, int length) {
  MixKitAudio(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

// Opens an output device on SDL's audio subsystem with the given driver
// (nullptr: the system's choice). False leaves the subsystem shut.
bool OpenWithDriver(const char* driver) {
  AudioState& a = State();
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  if (!initialised) {
    KitLog("audio driver not started: %s", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = PullMixer;
  SDL_AudioSpec have{};
  a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (a.device == 0) {
    KitLog("audio device not opened: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  a.subsystem = true;
  SetMixerOutputRate(have.freq);
  SDL_PauseAudioDevice(a.device, 0);
  KitLog("audio: %s, %d Hz", SDL_GetCurrentAudioDriver(), have.freq);
  return true;
}

// The system's sound output, or, where the machine has none (servers, CI),
// SDL's silent driver, which still runs the mixer in real time so plays end
// and loops go round as usual.
int Open() {
  AudioState& a = State();
  if (a.device == 0 && !OpenWithDriver(nullptr) && !OpenWithDriver("dummy")) return 0;
  return MixerOutputRate();
}

void Close() {
  AudioState& a = State();
  if (a.device != 0) SDL_CloseAudioDevice(a.device);  // waits for the callback to return
  a.device = 0;
  if (a.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  a.subsystem = false;
}

}  // namespace

const KitAudioOps kSdlGlAudioOps = {
    .open = Open,
    .close = Close,
};
