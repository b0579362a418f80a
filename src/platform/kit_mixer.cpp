/*
 * Mixes every registered sound's voices into interleaved stereo floats, and can also move them on
 * in time without producing any output. All state sits in one process-wide MixerState behind a
 * single mutex, so each public call takes that lock before it reads or writes a voice. MixerStart,
 * MixerHalt and MixerRemoveSound pass any voice that has already been heard to FadeOut, which
 * copies it into a Tail. MixKitAudio (or MixerAdvance) then renders or advances the live voices
 * and the tails, and drops tails that have finished.
 */
#include "platform/kit_mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// One playback of a clip. startSerial records the order in which voices started, so the oldest one
// can be taken over when none is free.
struct Voice {
  bool playing = false;
  bool loop = false;
  double position = 0.0;  // in frames of the clip
  float gain = 0.0f;      // glides towards the sound's gain
  uint64_t startSerial = 0;
  // Whether the voice has been mixed (or advanced) since it last started or
  // resumed. One that has not was never heard, so stopping it needs no tail.
  bool sounded = false;
};

// A voice that was stopped while sounding, fading out on its own.
struct Tail {
  std::shared_ptr<const PcmClip> clip;
  Voice voice;
  int64_t loopStart = 0;
  float gain = 0.0f;
  int fadeLeft = 0;
};

// The shared state behind the lock. rate is the device's output rate in frames per second, and
// serial is the counter that hands out each startSerial.
struct MixerState {
  std::mutex lock;
  int rate = 48000;
  std::vector<MixerSoundPtr> sounds;
  std::vector<Tail> tails;
  uint64_t serial = 0;
};

MixerState& State() {
  static MixerState state;
  return state;
}

constexpr int kMaxVoices = 64;
constexpr float kSampleScale = 1.0f / 32768.0f;

// Fade length in output frames, for example 48000 * 5 / 1000 = 240. At very low rates the product
// rounds to 0, so it is raised to 1, which keeps the divisions by it in RenderVoice valid.
int FadeFrames(int rate) { return std::max(1, rate * kMixerFadeMilliseconds / 1000); }

}  // namespace

// lastVoice is the index of the voice most recently started from the beginning. A resume
// (fromStart false) acts on that voice.
struct MixerSound {
  std::shared_ptr<const PcmClip> clip;
  std::vector<Voice> voices;
  float gain = 1.0f;
  int64_t loopStart = 0;
  int lastVoice = 0;
};

namespace {

// Adds the voice into out until it ends or frames are done. With fadeLeft,
// the voice fades to silence over fadeTotal frames and then ends.
void RenderVoice(const PcmClip& clip, Voice& v, int64_t loopStart, float target, float* out, int frames, int rate,
                 int* fadeLeft) {
  // An empty clip has no frame to read, so the voice stops here before any indexing happens.
  const int64_t n = static_cast<int64_t>(clip.FrameCount());
  if (n == 0) {
    v.playing = false;
    return;
  }
  const int fadeTotal = FadeFrames(rate);
  // Gain moves by 1/fadeTotal per frame, so going from 0 to 1 takes fadeTotal frames.
  const float glide = 1.0f / static_cast<float>(fadeTotal);
  // Clip frames consumed per output frame. For example, a 44100 Hz clip on a 48000 Hz device gives
  // 0.91875.
  const double step = static_cast<double>(clip.sampleRate) / static_cast<double>(rate);
  // A loop start at or past the end falls back to frame 0, so the loop span n - loopFrom is never
  // zero.
  const int64_t loopFrom = loopStart < n ? loopStart : 0;
  const bool stereo = clip.channels == 2;
  const int16_t* s = clip.samples.data();
  for (int f = 0; f < frames && v.playing; ++f) {
    if (v.gain < target) {
      v.gain = std::min(target, v.gain + glide);
    } else if (v.gain > target) {
      v.gain = std::max(target, v.gain - glide);
    }
    float g = v.gain;
    if (fadeLeft) {
      // The tail's fade ramps down linearly from fadeLeft/fadeTotal, e.g. 240/240, 239/240 and so
      // on, and the voice ends once the count reaches 0.
      g *= static_cast<float>(*fadeLeft) / static_cast<float>(fadeTotal);
      if (--*fadeLeft <= 0) v.playing = false;
    }
    const int64_t i = static_cast<int64_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i));
    // The partner frame used for interpolation. On the last frame it wraps to the loop start when
    // looping; otherwise it repeats frame i.
    const int64_t j = i + 1 < n ? i + 1 : (v.loop ? loopFrom : i);
    float left0;
    float left1;
    float right0;
    float right1;
    if (stereo) {
      left0 = s[2 * i];
      right0 = s[2 * i + 1];
      left1 = s[2 * j];
      right1 = s[2 * j + 1];
    } else {
      left0 = right0 = s[i];
      left1 = right1 = s[j];
    }
    // kSampleScale maps the int16 range onto -1..1.
    const float scale = g * kSampleScale;
    out[2 * f] += (left0 + (left1 - left0) * frac) * scale;
    out[2 * f + 1] += (right0 + (right1 - right0) * frac) * scale;
    v.position += step;
    if (v.position >= static_cast<double>(n)) {
      if (v.loop) {
        const double span = static_cast<double>(n - loopFrom);
        // Keeps the overshoot past the end inside the loop. With n = 1000, loopFrom = 200 and
        // position 1000.5, the new position is 200.5.
        v.position = static_cast<double>(loopFrom) + std::fmod(v.position - static_cast<double>(n), span);
      } else {
        v.playing = false;
        v.position = 0.0;
      }
    }
  }
}

// Moves a sounding voice's sound into a fading tail (the caller holds the
// lock). A voice not yet heard since it started leaves none: a loop that
// starts and stops sounds while the device's clock stands still (the null
// device moves only when the game waits) keeps at most one tail per voice.
void FadeOut(MixerState& m, const MixerSound& sound, const Voice& v) {
  // A voice that has not sounded since it started was never heard, so stopping it can cut it off
  // without a tail.
  if (!v.playing || !v.sounded) return;
  // The tail holds its own reference to the clip, so it can keep sounding after the sound is
  // removed. It also fixes the gain the sound had at this moment.
  m.tails.push_back(Tail{sound.clip, v, sound.loopStart, sound.gain, FadeFrames(m.rate)});
}

}  // namespace

MixerSoundPtr MixerAddSound(std::shared_ptr<const PcmClip> clip, int voiceCount) {
  auto sound = std::make_shared<MixerSound>();
  sound->clip = std::move(clip);
  // Clamping to at least one voice guarantees that MixerStart can always index voices[0].
  sound->voices.resize(static_cast<size_t>(std::clamp(voiceCount, 1, kMaxVoices)));
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  m.sounds.push_back(sound);
  return sound;
}

void MixerRemoveSound(const MixerSoundPtr& sound) {
  if (!sound) return;
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  for (Voice& v : sound->voices) {
    FadeOut(m, *sound, v);
    v.playing = false;
  }
  // Only the mixer's own reference is dropped here. The caller's pointer stays valid, but the
  // sound is no longer mixed.
  std::erase(m.sounds, sound);
}

void MixerRemoveAll() {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  for (const MixerSoundPtr& s : m.sounds) {
    for (Voice& v : s->voices) v.playing = false;
  }
  // Unlike MixerRemoveSound, no tails are made, and existing tails are discarded too, so
  // everything stops at once.
  m.sounds.clear();
  m.tails.clear();
}

void MixerStart(MixerSound& sound, bool loop, bool fromStart) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  if (!fromStart) {
    Voice& v = sound.voices[static_cast<size_t>(sound.lastVoice)];
    v.loop = loop;
    // Resuming a voice that is already playing changes only its loop flag.
    if (!v.playing) {
      v.playing = true;
      v.gain = 0.0f;  // glides in: the voice resumes mid-waveform
      v.startSerial = ++m.serial;
      v.sounded = false;
    }
    return;
  }
  if (loop) {
    // A looping play sounds alone (music): it replaces the sound's other plays.
    for (Voice& v : sound.voices) {
      FadeOut(m, sound, v);
      v.playing = false;
    }
  }
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(sound.voices.size()); ++i) {
    if (!sound.voices[static_cast<size_t>(i)].playing) {
      chosen = i;
      break;
    }
  }
  if (chosen < 0) {
    chosen = 0;
    // Every voice is busy, so the one with the smallest startSerial is taken over. With serials
    // {5, 3, 7}, voice 1 is chosen.
    for (int i = 1; i < static_cast<int>(sound.voices.size()); ++i) {
      if (sound.voices[static_cast<size_t>(i)].startSerial < sound.voices[static_cast<size_t>(chosen)].startSerial) {
        chosen = i;
      }
    }
  }
  Voice& v = sound.voices[static_cast<size_t>(chosen)];
  FadeOut(m, sound, v);
  // A fresh start begins at frame 0 at the sound's gain, without a glide in. The stolen voice's
  // old sound lives on as the tail made just above.
  v = Voice{true, loop, 0.0, sound.gain, ++m.serial, false};
  sound.lastVoice = chosen;
}

void MixerHalt(MixerSound& sound) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  for (Voice& v : sound.voices) {
    FadeOut(m, sound, v);
    // Clearing playing keeps position, so a later MixerStart with fromStart false continues from
    // this point.
    v.playing = false;
  }
}

int MixerPlayingVoices(const MixerSound& sound) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  int n = 0;
  for (const Voice& v : sound.voices) n += v.playing ? 1 : 0;
  return n;
}

void MixerSetGain(MixerSound& sound, float gain) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  // Negative gains become 0. Playing voices glide to the new value in RenderVoice, but jump to it
  // in AdvanceVoice.
  sound.gain = std::max(0.0f, gain);
}

void MixerSetLoopStart(MixerSound& sound, int64_t frame) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  sound.loopStart = std::max<int64_t>(0, frame);
}

// Takes no lock. It reads the clip pointer, which is written only in MixerAddSound.
const PcmClip& MixerClip(const MixerSound& sound) { return *sound.clip; }

void SetMixerOutputRate(int rate) {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  // Non-positive rates are ignored, which keeps the output rate usable as a divisor when the
  // resampling step is computed.
  if (rate > 0) m.rate = rate;
}

int MixerOutputRate() {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  return m.rate;
}

namespace {

void AdvanceVoice(const PcmClip& clip, Voice& v, int64_t loopStart, float target, int64_t frames, int rate) {
  const int64_t n = static_cast<int64_t>(clip.FrameCount());
  // No samples are produced here, so the gain jumps straight to its target instead of gliding.
  v.gain = target;
  if (n == 0) {
    v.playing = false;
    return;
  }
  const double step = static_cast<double>(clip.sampleRate) / static_cast<double>(rate);
  // The cost is constant however long the jump. For example, step 1.0, 48000 frames, n = 10000 and
  // loop start 0 give 48000, which wraps to 8000.
  v.position += step * static_cast<double>(frames);
  if (v.position < static_cast<double>(n)) return;
  if (!v.loop) {
    v.playing = false;
    v.position = 0.0;
    return;
  }
  const int64_t loopFrom = loopStart < n ? loopStart : 0;
  const double span = static_cast<double>(n - loopFrom);
  v.position = static_cast<double>(loopFrom) + std::fmod(v.position - static_cast<double>(n), span);
}

}  // namespace

void MixerAdvance(int64_t frames) {
  if (frames <= 0) return;
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  for (const MixerSoundPtr& s : m.sounds) {
    for (Voice& v : s->voices) {
      if (!v.playing) continue;
      // Marks the voice as heard, so a later stop leaves a tail just as mixing would.
      v.sounded = true;
      AdvanceVoice(*s->clip, v, s->loopStart, s->gain, frames, m.rate);
    }
  }
  for (Tail& t : m.tails) {
    // A tail loses at most what it has left, and it is erased below once that reaches 0.
    t.fadeLeft -= static_cast<int>(std::min<int64_t>(frames, t.fadeLeft));
    if (t.fadeLeft <= 0) t.voice.playing = false;
  }
  std::erase_if(m.tails, [](const Tail& t) { return !t.voice.playing; });
}

int MixerTailCount() {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  return static_cast<int>(m.tails.size());
}

bool MixerIsIdle() {
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  if (!m.tails.empty()) return false;
  for (const MixerSoundPtr& s : m.sounds) {
    for (const Voice& v : s->voices) {
      if (v.playing) return false;
    }
  }
  return true;
}

void MixKitAudio(float* stereo, int frames) {
  if (!stereo || frames <= 0) return;
  // RenderVoice adds into the buffer, so the buffer is zeroed first.
  std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
  MixerState& m = State();
  std::lock_guard<std::mutex> hold(m.lock);
  for (const MixerSoundPtr& s : m.sounds) {
    for (Voice& v : s->voices) {
      if (!v.playing) continue;
      v.sounded = true;
      RenderVoice(*s->clip, v, s->loopStart, s->gain, stereo, frames, m.rate, nullptr);
    }
  }
  for (Tail& t : m.tails) RenderVoice(*t.clip, t.voice, t.loopStart, t.gain, stereo, frames, m.rate, &t.fadeLeft);
  std::erase_if(m.tails, [](const Tail& t) { return !t.voice.playing; });
  // The sum of many voices can go past full scale, so the result is clamped to -1..1.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}
