// The kit's software mixer, common to every backend. Each loaded sound owns a
// fixed number of voices (its buffers); the mixer resamples every playing
// voice to the output rate (linear interpolation), scales it by its sound's
// gain and sums everything into interleaved stereo floats.
//
// The output device pulls samples with MixKitAudio: the sdlgl backend from
// SDL's audio thread, the null backend from the virtual clock. The kit's sound
// operations change voices from the game's thread; one lock guards both.
//
// No clicks: a voice that is halted, restarted or released keeps sounding as
// a short fade-out tail, and gain changes glide over a few milliseconds.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/kit_sound_decode.h"

struct MixerSound;
using MixerSoundPtr = std::shared_ptr<MixerSound>;

// Fade-out of a stopped voice, and the time a gain change takes.
inline constexpr int kMixerFadeMilliseconds = 5;

// Registers a decoded clip with voiceCount voices (clamped to 1..64).
MixerSoundPtr MixerAddSound(std::shared_ptr<const PcmClip> clip, int voiceCount);
// Fades out the sound's voices and forgets it.
void MixerRemoveSound(const MixerSoundPtr& sound);
// Forgets every sound and tail at once (the device is about to close).
void MixerRemoveAll();

// Starts a voice. fromStart: a free voice starts at the beginning; when every
// voice is sounding, the one started longest ago starts over; a looping play
// sounds alone, so it first stops the sound's other voices. Otherwise the
// voice used last continues from where it was halted (nothing changes while
// it is sounding). loop: at its end the voice goes on from the loop start.
void MixerStart(MixerSound& sound, bool loop, bool fromStart);
// Stops every voice of the sound, keeping their positions.
void MixerHalt(MixerSound& sound);
int MixerPlayingVoices(const MixerSound& sound);
// Linear gain, 0 = silence.
void MixerSetGain(MixerSound& sound, float gain);
// Loop start in frames of the clip; one at or past the end loops from 0.
void MixerSetLoopStart(MixerSound& sound, int64_t frame);
const PcmClip& MixerClip(const MixerSound& sound);

// The device's frame rate; set by the backend before it starts pulling.
void SetMixerOutputRate(int rate);
int MixerOutputRate();
// True when nothing sounds (no voice, no fading tail): the output is silence.
bool MixerIsIdle();
// The number of stopped voices still fading out.
int MixerTailCount();
// Moves every voice on by frames without producing samples (a device whose
// output nobody hears): plays end and loops go round as if mixed, at the
// cost of a few operations per voice however long the time.
void MixerAdvance(int64_t frames);
// Fills frames x 2 floats (left, right) in -1..1.
void MixKitAudio(float* stereo, int frames);
