/*
 * Builds the sound test data. MakeWav writes a 44-byte RIFF WAVE header, a 16-byte fmt chunk and
 * one data chunk, storing 16-bit samples in each layout so that a decoder can recover them
 * exactly. Sine and Constant make interleaved samples to feed it or EncodeMp3. EncodeMp3 runs LAME
 * and then copies the encoder's info frame over the start of the stream. WriteFile puts bytes on
 * disk for loaders that take a path.
 */
#include "platform/sound_fixtures.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace fixtures {
namespace {

// Little-endian, low byte first, as WAVE fields are stored.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is written as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> MakeWav(int sampleRate, int channels, WavLayout layout, const std::vector<int16_t>& samples) {
  int bits = 16;
  // Tag 1 is integer PCM; only Float32 changes it to 3, the WAVE tag for IEEE float.
  uint16_t tag = 1;
  switch (layout) {
    case WavLayout::Unsigned8:
      bits = 8;
      break;
    case WavLayout::Signed16:
      bits = 16;
      break;
    case WavLayout::Signed24:
      bits = 24;
      break;
    case WavLayout::Signed32:
      bits = 32;
      break;
    case WavLayout::Float32:
      bits = 32;
      tag = 3;
      break;
  }
  std::vector<uint8_t> data;
  for (int16_t s : samples) {
    switch (layout) {
      case WavLayout::Unsigned8:
        // The top byte plus 128, e.g. -20480 (0xB000) gives -80 + 128 = 48; the low byte is lost.
        data.push_back(static_cast<uint8_t>((s >> 8) + 128));
        break;
      case WavLayout::Signed16:
        Put16(data, static_cast<uint16_t>(s));
        break;
      case WavLayout::Signed24:
        data.push_back(0x5A);  // low byte, below 16-bit precision
        Put16(data, static_cast<uint16_t>(s));
        break;
      case WavLayout::Signed32:
        // A fixed 0x1234 fills the low half, so the sample reads back as the top 16 bits.
        Put16(data, 0x1234);
        Put16(data, static_cast<uint16_t>(s));
        break;
      case WavLayout::Float32: {
        // Scaled by 32767, so 32767 becomes 1.0 and -32767 becomes -1.0.
        const float f = static_cast<float>(s) / 32767.0f;
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        Put32(data, u);
        break;
      }
    }
  }
  std::vector<uint8_t> out;
  // Bytes per frame, e.g. 2 channels × 24 bits / 8 = 6.
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  PutTag(out, "RIFF");
  // Counts everything after this field: 4 for WAVE, 8 + 16 for the fmt chunk, 8 for the data
  // header, then the samples.
  Put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, tag);
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, static_cast<uint32_t>(bits));
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<int16_t> Sine(int sampleRate, int channels, int frames, double hz, double peak) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    // Each value is rounded once with lrint and copied to every channel, so peak must stay within
    // the int16 range.
    const double v = peak * std::sin(2.0 * std::numbers::pi * hz * i / sampleRate);
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(std::lrint(v)));
  }
  return out;
}

std::vector<int16_t> Constant(int channels, int frames, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(channels) * frames, value);
}

std::vector<uint8_t> EncodeMp3(int sampleRate, int channels, const std::vector<int16_t>& samples) {
  struct LameCloser {
    void operator()(lame_global_flags* g) const { lame_close(g); }
  };
  // The deleter calls lame_close on every return, including the early empty ones.
  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) return {};
  lame_set_in_samplerate(lame.get(), sampleRate);
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_num_channels(lame.get(), channels);
  lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), 128);
  lame_set_quality(lame.get(), 5);
  if (lame_init_params(lame.get()) < 0) return {};
  const int frames = static_cast<int>(samples.size()) / channels;
  // 1.25 bytes per frame plus 7200 for the encode, and 16384 more for the flush; e.g. 22050 frames
  // give 27562 + 7200 + 16384 = 51146 bytes.
  std::vector<unsigned char> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
  std::vector<int16_t> copy(samples);
  int n = 0;
  if (channels == 1) {
    // Mono passes the one buffer as both the left and the right input.
    n = lame_encode_buffer(lame.get(), copy.data(), copy.data(), frames, out.data(), static_cast<int>(out.size()));
  } else {
    n = lame_encode_buffer_interleaved(lame.get(), copy.data(), frames, out.data(), static_cast<int>(out.size()));
  }
  if (n < 0) return {};
  // The flush appends the last frames right after the n bytes already written.
  const int tail = lame_encode_flush(lame.get(), out.data() + n, static_cast<int>(out.size()) - n);
  if (tail < 0) return {};
  out.resize(static_cast<size_t>(n + tail));
  // The info frame at the start (encoder delay and padding), as the command
  // line encoder writes it once the stream is done.
  unsigned char tag[4096];
  const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  // LAME leaves room for this frame at the start of the stream; the frame is copied only when it
  // fits inside what was written.
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
  return {out.begin(), out.end()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace fixtures
