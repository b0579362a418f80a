/*
 * Gives callers integer handles to decoded sounds. LoadSoundFile reads and decodes a file, adds
 * the clip to the mixer and stores that mixer entry with a level in a handle registry; the other
 * calls look the handle up, return -1 when it is unknown and forward to the mixer. One
 * process-wide SoundState holds the registry and whether the device opened.
 */
#include "platform/kit_sound.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_files.h"
#include "platform/kit_handles.h"
#include "platform/kit_mixer.h"
#include "platform/kit_sound_decode.h"
#include "platform/kit_system.h"

namespace {

struct SoundRecord {
  MixerSoundPtr mix;
  // Clamped to 0..255 by SetSoundLevel; 255 is full gain.
  int level = 255;
};

struct SoundState {
  HandleRegistry<SoundRecord> sounds{HandleKind::Sound};
  bool deviceOpen = false;
};

SoundState& State() {
  // Built on first use and shared by every call in the file.
  static SoundState state;
  return state;
}

}  // namespace

int SoundLevelHundredthsDb(int level) {
  if (level <= 0) return kSoundLevelFloor;
  if (level >= 255) return 0;
  // Truncates toward zero: level 128 gives log10(128 / 255) of about -0.2993, so -299, which
  // GainFromHundredthsDb turns into 10^(-299 / 2000), a gain of about 0.709.
  const int value = static_cast<int>(1000.0 * std::log10(static_cast<double>(level) / 255.0));
  return value < kSoundLevelFloor ? kSoundLevelFloor : value;
}

float GainFromHundredthsDb(int hundredthsDb) {
  if (hundredthsDb <= kSoundLevelFloor) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

KitHandle LoadSoundFile(const char* path, int bufferCount, int) {
  LogKitCall("LoadSoundFile %s %d", path ? path : "", bufferCount);
  if (!path) return kNoHandle;
  std::vector<uint8_t> bytes;
  if (!ReadKitFile(path, &bytes)) {
    KitLog("sound not loaded (file not found): %s", path);
    return kNoHandle;
  }
  auto clip = std::make_shared<PcmClip>();
  std::string error;
  if (!DecodeSoundFile(bytes, clip.get(), &error)) {
    KitLog("sound not loaded (%s): %s", error.c_str(), path);
    return kNoHandle;
  }
  MixerSoundPtr mix = MixerAddSound(std::move(clip), bufferCount);
  const KitHandle handle = State().sounds.Add(SoundRecord{mix, 255});
  // Without a handle the sound could never be released, so its mixer entry is removed again.
  if (handle == kNoHandle) MixerRemoveSound(mix);
  return handle;
}

int StartSound(KitHandle sound, int playType, int fromStart) {
  LogKitCall("StartSound %d %d %d", sound, playType, fromStart);
  SoundRecord* s = State().sounds.Get(sound);
  if (!s) return -1;
  if (playType != kPlayNormal && playType != kPlayBackground && playType != kPlayLoop) return -1;
  MixerStart(*s->mix, playType == kPlayLoop, fromStart != 0);
  // With no device open a normal play returns at once, like a background one.
  if (playType == kPlayNormal && State().deviceOpen) {
    // Blocks while the sound plays, with the message pump running; a closed
    // window ends the wait.
    const MixerSoundPtr mix = s->mix;  // the record may be released meanwhile
    while (MixerPlayingVoices(*mix) > 0 && IsKitStarted()) {
      // A non-zero result from WaitMilliseconds also ends the wait.
      if (WaitMilliseconds(1) != 0) break;
    }
  }
  return 0;
}

int HaltSound(KitHandle sound) {
  LogKitCall("HaltSound %d", sound);
  SoundRecord* s = State().sounds.Get(sound);
  if (!s) return -1;
  MixerHalt(*s->mix);
  return 0;
}

int IsSoundPlaying(KitHandle sound) {
  const SoundRecord* s = State().sounds.Get(sound);
  if (!s) return -1;
  return MixerPlayingVoices(*s->mix) > 0 ? 1 : 0;
}

int ReleaseSound(KitHandle sound) {
  LogKitCall("ReleaseSound %d", sound);
  SoundRecord* s = State().sounds.Get(sound);
  if (!s) return -1;
  // The mixer entry goes first, while s still points into the registry; Release invalidates it.
  MixerRemoveSound(s->mix);
  State().sounds.Release(sound);
  return 0;
}

int SetSoundLevel(KitHandle sound, int level) {
  LogKitCall("SetSoundLevel %d %d", sound, level);
  SoundRecord* s = State().sounds.Get(sound);
  if (!s) return -1;
  s->level = level < 0 ? 0 : level > 255 ? 255 : level;
  MixerSetGain(*s->mix, GainFromHundredthsDb(SoundLevelHundredthsDb(s->level)));
  return 0;
}

int SetLoopStart(KitHandle sound, int milliseconds) {
  LogKitCall("SetLoopStart %d %d", sound, milliseconds);
  SoundRecord* s = State().sounds.Get(sound);
  if (!s || milliseconds < 0) return -1;
  // 64-bit so large times cannot overflow: 1500 ms at 44100 Hz gives frame 66150.
  const int64_t frame = static_cast<int64_t>(milliseconds) * MixerClip(*s->mix).sampleRate / 1000;
  MixerSetLoopStart(*s->mix, frame);
  return 0;
}

void OpenKitAudio() {
  SoundState& st = State();
  if (st.deviceOpen) return;
  st.deviceOpen = ActiveBackend().audio->open() > 0;
  if (!st.deviceOpen) KitLog("no audio device: sounds play silently");
}

void CloseKitAudio() {
  SoundState& st = State();
  // The device stops pulling before the sounds go.
  if (st.deviceOpen) ActiveBackend().audio->close();
  st.deviceOpen = false;
  MixerRemoveAll();
  st.sounds.ReleaseAll();
}
