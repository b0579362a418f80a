// WAV and MP3 decoding of fixtures made here, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/kit_sound_decode.h"
#include "platform/sound_fixtures.h"

namespace {

using fixtures::WavLayout;

// Samples a layout keeps exactly: 8-bit files hold only the top byte.
std::vector<int16_t> Ramp(int channels, int frames, bool topByteOnly) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Frames step by 997 and each channel is offset by 12345, giving values from -32767 to
      // 32767; e.g. frame 0 of channel 1 is 12345 - 32767 = -20422. No sample is -32768, which the
      // Float32 writer's division by 32767 would put below -1.
      int v = (i * 997 + c * 12345) % 65535 - 32767;  // float holds -32767..32767
      // The Unsigned8 writer keeps only s >> 8, so the low byte is cleared here to match what that
      // layout can hold, e.g. 0x1234 becomes 0x1200.
      if (topByteOnly) v &= ~0xFF;
      out.push_back(static_cast<int16_t>(v));
    }
  }
  return out;
}

struct LayoutCase {
  WavLayout layout;
  int channels;
  int rate;
};

// Each case decodes its ramp back and expects the rate, the channel count, 300 frames and every
// sample to match exactly, so the 24-bit, 32-bit and float files must reduce to the same 16 bits
// they were written from.
TEST(WavDecoding, EverySampleLayoutGivesTheSamplesBack) {
  const LayoutCase cases[] = {
      {WavLayout::Unsigned8, 1, 11025}, {WavLayout::Unsigned8, 2, 22050}, {WavLayout::Signed16, 1, 44100},
      {WavLayout::Signed16, 2, 48000},  {WavLayout::Signed24, 2, 96000},  {WavLayout::Signed32, 1, 8000},
      {WavLayout::Float32, 2, 44100},
  };
  for (const LayoutCase& c : cases) {
    const std::vector<int16_t> samples = Ramp(c.channels, 300, c.layout == WavLayout::Unsigned8);
    const std::vector<uint8_t> file = fixtures::MakeWav(c.rate, c.channels, c.layout, samples);
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(DecodeSoundFile(file, &clip, &error)) << error << " layout " << static_cast<int>(c.layout);
    EXPECT_EQ(clip.sampleRate, c.rate);
    EXPECT_EQ(clip.channels, c.channels);
    EXPECT_EQ(clip.FrameCount(), 300u);
    EXPECT_EQ(clip.samples, samples) << "layout " << static_cast<int>(c.layout);
  }
}

// Chunks before "fmt ", an odd-sized chunk with its pad byte, the extensible
// header, and a data chunk whose pad byte is missing at the end of the file.
TEST(WavDecoding, WalksOddChunksAndTheExtensibleHeader) {
  // Three mono 16-bit samples make 6 data bytes; the chunk's seventh byte is the stray one
  // appended below.
  const std::vector<int16_t> samples = {100, -200, 300};  // mono, odd byte count is impossible; use 3 frames
  // The RIFF size field stays 0 and decoding must still succeed, so the chunk walk is shown not to
  // rely on it.
  std::vector<uint8_t> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint32_t v) {
    f.push_back(static_cast<uint8_t>(v));
    f.push_back(static_cast<uint8_t>(v >> 8));
  };
  // A 3-byte LIST chunk comes first; its pad byte puts "fmt " at an even offset, and a walk that
  // skipped only 8 + 3 bytes would land one byte short.
  f.insert(f.end(), {'L', 'I', 'S', 'T'});
  put32(3);
  f.insert(f.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  f.insert(f.end(), {'f', 'm', 't', ' '});
  // 40 bytes: the 16-byte base format, a 2-byte extension size and the 22-byte extension.
  put32(40);
  // Tag 0xFFFE marks the extensible header, so the encoding comes from the sub-format; next come 1
  // channel, 22050 Hz, 44100 bytes per second (22050 × 2) and block align 2.
  put16(0xFFFE);
  put16(1);
  put32(22050);
  put32(44100);
  put16(2);
  put16(16);
  // Extension size 22, then 16 valid bits and channel mask 4.
  put16(22);
  put16(16);
  put32(4);
  put16(1);  // sub-format: PCM
  // The rest of the 16-byte sub-format field is zeros.
  for (int i = 0; i < 14; ++i) f.push_back(0);
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  put32(7);  // three frames and one stray byte, no pad byte follows
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  // The stray byte is less than one 2-byte frame, so only the three samples are expected back.
  f.push_back(0x77);
  PcmClip clip;
  std::string error;
  ASSERT_TRUE(DecodeWav(f, &clip, &error)) << error;
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.samples, samples);
}

// Little-endian 16-bit value; at + 1 must lie inside f.
int Read16At(const std::vector<uint8_t>& f, size_t at) { return f[at] | (f[at + 1] << 8); }

// Offset of a chunk's header, by walking the chunks.
size_t FindChunk(const std::vector<uint8_t>& f, const char* id) {
  // Chunks begin after the 12 bytes of RIFF header and WAVE tag.
  size_t at = 12;
  while (at + 8 <= f.size()) {
    if (std::memcmp(f.data() + at, id, 4) == 0) return at;
    const size_t size = f[at + 4] | (f[at + 5] << 8) | (f[at + 6] << 16) | (static_cast<size_t>(f[at + 7]) << 24);
    // Skips the header, the body and the pad byte of an odd size, e.g. a LIST chunk of size 3
    // advances 8 + 3 + 1 = 12.
    at += 8 + size + (size & 1);
  }
  // Returning f.size() means not found; callers that add 8 to the result rely on the chunk being
  // there.
  return f.size();
}

// at + bytes.size() must not pass f.size(), since memcpy checks no bounds.
std::vector<uint8_t> Patched(std::vector<uint8_t> f, size_t at, std::vector<uint8_t> bytes) {
  std::memcpy(f.data() + at, bytes.data(), bytes.size());
  return f;
}

TEST(WavDecoding, DamagedFilesAreRefused) {
  // 100 stereo 16-bit frames give 400 data bytes after the 44-byte header, so every patched offset
  // lies inside the file.
  const std::vector<uint8_t> good = fixtures::MakeWav(44100, 2, WavLayout::Signed16, fixtures::Constant(2, 100, 1000));
  // Offsets in the writer's layout: 12 "fmt ", 20 tag, 22 channels, 24 rate,
  // 32 block align, 34 bits, 36 "data", 40 data size, 44 samples.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each case damages the same file once: by truncation, a size past the end (the fmt size becomes
  // 0x7FFFFFFF), a size too small (8), a renamed chunk id or an impossible format field.
  const Case cases[] = {
      {"empty", {}},
      {"only the RIFF tag", {'R', 'I', 'F', 'F'}},
      {"not WAVE", Patched(good, 8, {'A', 'V', 'I', ' '})},
      {"truncated in the samples", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"truncated in the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"data size past the end", Patched(good, 40, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"format size past the end", Patched(good, 16, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"format chunk too short", Patched(good, 16, {8, 0, 0, 0})},
      {"no data chunk", Patched(good, 36, {'j', 'u', 'n', 'k'})},
      {"no format chunk", Patched(good, 12, {'j', 'u', 'n', 'k'})},
      {"three channels", Patched(good, 22, {3, 0})},
      {"zero channels", Patched(good, 22, {0, 0})},
      {"zero sample rate", Patched(good, 24, {0, 0, 0, 0})},
      {"huge sample rate", Patched(good, 24, {0, 0, 0, 0x40})},
      {"block alignment wrong", Patched(good, 32, {3, 0})},
      {"12-bit samples", Patched(good, 34, {12, 0})},
      {"ADPCM", Patched(good, 20, {2, 0})},
      {"no samples", Patched(good, 40, {0, 0, 0, 0})},
      {"MPEG data that is none", Patched(good, 20, {0x55, 0})},
  };
  for (const Case& c : cases) {
    PcmClip clip;
    // Filled beforehand so the checks show that a refused file leaves the clip empty with zero
    // channels, not with stale samples.
    clip.samples = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(DecodeSoundFile(c.bytes, &clip, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(clip.samples.empty()) << c.name;
    EXPECT_EQ(clip.channels, 0) << c.name;
  }
}

// A file that fails to open yields an empty vector, which the callers' size assertions catch.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ADPCM files made by the sox command-line tool from our own PCM fixture.
std::vector<uint8_t> SoxEncode(const std::vector<uint8_t>& wav, const char* encoding, const std::string& stem) {
  // The stem keeps the file names apart for each encoding and channel count.
  const std::string in = stem + "_in.wav";
  const std::string out = stem + "_out.wav";
  fixtures::WriteFile(in, wav);
  const std::string command = "sox " + in + " -e " + encoding + " " + out;
  // EXPECT rather than ASSERT lets the function return; a failed sox run leaves a missing or short
  // output that the caller's size assertion stops on.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> bytes = ReadAll(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  return bytes;
}

TEST(AdpcmDecoding, MicrosoftAndImaFilesDecodeCloseToTheOriginal) {
  for (const char* encoding : {"ms-adpcm", "ima-adpcm"}) {
    for (int channels : {1, 2}) {
      // 4410 frames is 0.2 s at 22050 Hz.
      const int frames = 4410;
      const std::vector<int16_t> original = fixtures::Sine(22050, channels, frames, 440.0, 12000.0);
      const std::vector<uint8_t> adpcm =
          SoxEncode(fixtures::MakeWav(22050, channels, WavLayout::Signed16, original), encoding,
                    std::string("adpcm_") + encoding + std::to_string(channels));
      ASSERT_GT(adpcm.size(), 100u);
      PcmClip clip;
      std::string error;
      ASSERT_TRUE(DecodeSoundFile(adpcm, &clip, &error)) << encoding << ": " << error;
      EXPECT_EQ(clip.sampleRate, 22050);
      EXPECT_EQ(clip.channels, channels);
      EXPECT_EQ(clip.FrameCount(), static_cast<size_t>(frames)) << encoding;
      double error2 = 0.0;
      // Compares only the overlapping samples, so a length mismatch reported above can't index
      // past either vector.
      const size_t n = std::min(clip.samples.size(), original.size());
      for (size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(clip.samples[i]) - original[i];
        error2 += d * d;
      }
      // The RMS error must stay under 1% of the 12000 peak, i.e. 120.
      EXPECT_LT(std::sqrt(error2 / static_cast<double>(n)), 12000.0 * 0.01) << encoding << " " << channels;
    }
  }
}

TEST(AdpcmDecoding, DamagedHeadersAreRefused) {
  const std::vector<uint8_t> ms =
      SoxEncode(fixtures::MakeWav(22050, 1, WavLayout::Signed16, fixtures::Sine(22050, 1, 2000, 440.0, 9000.0)),
                "ms-adpcm", "adpcm_damaged_ms");
  const std::vector<uint8_t> ima =
      SoxEncode(fixtures::MakeWav(22050, 1, WavLayout::Signed16, fixtures::Sine(22050, 1, 2000, 440.0, 9000.0)),
                "ima-adpcm", "adpcm_damaged_ima");
  ASSERT_GT(ms.size(), 100u);
  ASSERT_GT(ima.size(), 100u);
  // Tags 2 and 0x11 are the WAVE tags for Microsoft and IMA ADPCM, confirming the layout that the
  // offsets below assume.
  ASSERT_EQ(Read16At(ms, 20), 2);
  ASSERT_EQ(Read16At(ima, 20), 0x11);
  // fmt body at 20: 32 block align, 34 bits, 36 extension size, 38 samples
  // per block, 40 coefficient count; the data chunk follows the fact chunk.
  const size_t msData = FindChunk(ms, "data") + 8;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each case breaks one header field or, for "ms predictor out of range", writes 9 into the first
  // block's predictor byte at msData; every case must be refused and leave no samples.
  const Case cases[] = {
      {"ms block align 3", Patched(ms, 32, {3, 0})},
      {"ms samples per block wrong", Patched(ms, 38, {1, 0})},
      {"ms no coefficients", Patched(ms, 40, {0, 0})},
      {"ms coefficient count past the chunk", Patched(ms, 40, {200, 0})},
      {"ms predictor out of range", Patched(ms, msData, {9})},
      {"ms 8-bit codes", Patched(ms, 34, {8, 0})},
      {"ima block align 4", Patched(ima, 32, {4, 0})},
      {"ima block align not in 4-byte groups", Patched(ima, 32, {7, 1})},
      {"ima no data bytes",
       std::vector<uint8_t>(ima.begin(), ima.begin() + static_cast<long>(FindChunk(ima, "data") + 8))},
  };
  for (const Case& c : cases) {
    PcmClip clip;
    std::string error;
    EXPECT_FALSE(DecodeSoundFile(c.bytes, &clip, &error)) << c.name;
    EXPECT_TRUE(clip.samples.empty()) << c.name;
  }
  // Wild steps and coefficients decode to clamped samples, never overflow.
  std::vector<uint8_t> wild = ms;
  // Bytes 42 to 69 are the 28 bytes after the coefficient count at 40, seven pairs of 16-bit
  // coefficients, each set to 0x7F7F.
  for (size_t i = 42; i < 42 + 28; ++i) wild[i] = 0x7F;
  // In a mono block the predictor byte is followed by the 16-bit initial step, set here to 0x7FFF.
  wild[msData + 1] = 0xFF;
  wild[msData + 2] = 0x7F;
  PcmClip clip;
  std::string error;
  EXPECT_TRUE(DecodeSoundFile(wild, &clip, &error)) << error;
}

// Frequency from the rising zero crossings of the middle half (clear of the
// codec's delay and padding), and the RMS level there.
void Measure(const PcmClip& clip, int channel, double* hz, double* rms) {
  const size_t frames = clip.FrameCount();
  const size_t from = frames / 4;
  const size_t to = frames * 3 / 4;
  int crossings = 0;
  size_t first = 0;
  size_t last = 0;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double v = clip.samples[i * clip.channels + channel];
    // from is at least 1 once the clip has 4 frames, so i - 1 stays in range for the clips
    // measured here.
    const double prev = clip.samples[(i - 1) * clip.channels + channel];
    sum += v * v;
    // A rising crossing: the previous sample is negative and the current one is at or above zero.
    if (prev < 0 && v >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  *hz =
      crossings > 1 ? (crossings - 1) * static_cast<double>(clip.sampleRate) / static_cast<double>(last - first) : 0.0;
  *rms = std::sqrt(sum / static_cast<double>(to - from));
}

struct Mp3Case {
  int rate;
  int channels;
  double hz;
};

TEST(Mp3Decoding, DecodesEncodedSinesWhole) {
  const Mp3Case cases[] = {{44100, 1, 440.0}, {48000, 2, 1000.0}, {32000, 2, 250.0}};
  for (const Mp3Case& c : cases) {
    // Half a second at each rate.
    const int frames = c.rate / 2;
    const std::vector<uint8_t> mp3 =
        fixtures::EncodeMp3(c.rate, c.channels, fixtures::Sine(c.rate, c.channels, frames, c.hz, 16000.0));
    ASSERT_GT(mp3.size(), 1000u);
    PcmClip clip;
    std::string error;
    ASSERT_TRUE(DecodeSoundFile(mp3, &clip, &error)) << error;
    EXPECT_EQ(clip.sampleRate, c.rate);
    EXPECT_EQ(clip.channels, c.channels);
    // The encoder's info frame lets the decoder drop its delay and padding,
    // so a looping track has no gap at its end.
    EXPECT_EQ(clip.FrameCount(), static_cast<size_t>(frames));
    for (int ch = 0; ch < c.channels; ++ch) {
      double hz = 0.0;
      double rms = 0.0;
      Measure(clip, ch, &hz, &rms);
      // The frequency must be within 1% and the level within 800 of a whole sine's RMS, on every
      // channel.
      EXPECT_NEAR(hz, c.hz, c.hz * 0.01) << c.rate << " channel " << ch;
      EXPECT_NEAR(rms, 16000.0 / std::sqrt(2.0), 800.0) << c.rate;
    }
  }
}

TEST(Mp3Decoding, MpegAudioInsideWaveIsDecoded) {
  const std::vector<uint8_t> mp3 = fixtures::EncodeMp3(44100, 1, fixtures::Sine(44100, 1, 11025, 440.0, 12000.0));
  // No samples, so the file is only the 44-byte header with a data size of 0.
  std::vector<uint8_t> wav = fixtures::MakeWav(44100, 1, WavLayout::Signed16, {});
  wav[20] = 0x55;  // MPEG layer 3
  // Only the low three size bytes are written; the fourth stays 0 from the empty header, which
  // holds while the MP3 is under 16 MiB.
  wav[40] = static_cast<uint8_t>(mp3.size());
  wav[41] = static_cast<uint8_t>(mp3.size() >> 8);
  wav[42] = static_cast<uint8_t>(mp3.size() >> 16);
  wav.insert(wav.end(), mp3.begin(), mp3.end());
  PcmClip clip;
  std::string error;
  ASSERT_TRUE(DecodeSoundFile(wav, &clip, &error)) << error;
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_GE(clip.FrameCount(), 11025u);
}

TEST(Mp3Decoding, DamagedStreamsFailOrDecodeNoMoreThanTheyHold) {
  const std::vector<uint8_t> mp3 = fixtures::EncodeMp3(44100, 2, fixtures::Sine(44100, 2, 22050, 440.0, 16000.0));
  ASSERT_GT(mp3.size(), 4000u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // With false, decoding must fail with an error and no samples; with true it may fail, but a
    // success must keep two channels and no more than the 22050 frames encoded.
    bool mayDecode;
  };
  std::vector<uint8_t> scrambled = mp3;
  // Bytes from a third to a half of the stream get a fixed pattern, so every run sees the same
  // damage.
  for (size_t i = mp3.size() / 3; i < mp3.size() / 2; ++i) scrambled[i] = static_cast<uint8_t>(i * 131 + 7);
  std::vector<uint8_t> text(2000, 'x');
  const Case cases[] = {
      {"empty", {}, false},
      {"zeros", std::vector<uint8_t>(5000, 0), false},
      {"text", text, false},
      {"one header and nothing else", std::vector<uint8_t>(mp3.begin(), mp3.begin() + 4), false},
      {"cut in half", std::vector<uint8_t>(mp3.begin(), mp3.begin() + static_cast<long>(mp3.size() / 2)), true},
      {"scrambled middle", scrambled, true},
  };
  for (const Case& c : cases) {
    PcmClip clip;
    std::string error;
    const bool ok = DecodeSoundFile(c.bytes, &clip, &error);
    if (!c.mayDecode) {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
      EXPECT_TRUE(clip.samples.empty()) << c.name;
    } else if (ok) {
      EXPECT_EQ(clip.channels, 2) << c.name;
      EXPECT_LE(clip.FrameCount(), 22050u) << c.name;
    }
  }
}

}  // namespace
