// Decoders of sound files into 16-bit PCM held in memory, so the mixer never
// decodes while it plays. RIFF WAVE (integer PCM of 8, 16, 24 or 32 bits,
// 32-bit float, Microsoft and IMA ADPCM, and MPEG audio inside WAVE) and MP3 (decoded whole with
// libmpg123, read from memory; an encoder's info frame, where present, drops
// the codec's delay and padding so loops are seamless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PcmClip {
  int sampleRate = 0;
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved when stereo
  size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Sample rates outside this range are refused (they would make the
// resampler's step meaningless).
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// Each returns false with a short reason in *error when the bytes are not a
// sound the kit can play; *out is then left empty.
bool DecodeWav(std::span<const uint8_t> bytes, PcmClip* out, std::string* error);
bool DecodeMp3(std::span<const uint8_t> bytes, PcmClip* out, std::string* error);
// Chooses the decoder by the bytes' signature ("RIFF....WAVE" or MPEG audio).
bool DecodeSoundFile(std::span<const uint8_t> bytes, PcmClip* out, std::string* error);
