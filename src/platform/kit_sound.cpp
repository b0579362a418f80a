#include "platform/kit_sound.h"

#include "platform/kit_call_log.h"
#include "platform/kit_handles.h"
#include "platform/kit_system.h"

namespace {

struct SoundRecord {
  int bufferCount = 1;
  int level = 255;
  int loopStartMs = 0;
  bool playing = false;
};

HandleRegistry<SoundRecord>& Sounds() {
  static HandleRegistry<SoundRecord> store(HandleKind::Sound);
  return store;
}

}  // namespace

KitHandle LoadSoundFile(const char* path, int bufferCount) {
  LogKitCall("LoadSoundFile %s %d", path ? path : "", bufferCount);
  KitLog("sound not loaded (no decoder): %s", path ? path : "");
  return kNoHandle;
}

int StartSound(KitHandle sound, int playType, int fromStart) {
  LogKitCall("StartSound %d %d %d", sound, playType, fromStart);
  SoundRecord* s = Sounds().Get(sound);
  if (!s) return -1;
  s->playing = true;
  return 0;
}

int HaltSound(KitHandle sound) {
  SoundRecord* s = Sounds().Get(sound);
  if (!s) return -1;
  s->playing = false;
  return 0;
}

int IsSoundPlaying(KitHandle sound) {
  const SoundRecord* s = Sounds().Get(sound);
  if (!s) return -1;
  return s->playing ? 1 : 0;
}

int ReleaseSound(KitHandle sound) { return Sounds().Release(sound) ? 0 : -1; }

int SetSoundLevel(KitHandle sound, int level) {
  SoundRecord* s = Sounds().Get(sound);
  if (!s) return -1;
  s->level = level < 0 ? 0 : level > 255 ? 255 : level;
  return 0;
}

int SetLoopStart(KitHandle sound, int milliseconds) {
  SoundRecord* s = Sounds().Get(sound);
  if (!s || milliseconds < 0) return -1;
  s->loopStartMs = milliseconds;
  return 0;
}
