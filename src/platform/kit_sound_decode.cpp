/*
 * Decodes a whole sound file in memory into a PcmClip of interleaved signed 16-bit samples.
 * DecodeSoundFile sends RIFF data to DecodeWav and everything else to DecodeMp3. DecodeWav walks
 * the chunks, reads the format, fact and data chunks, and converts integer and float PCM itself,
 * hands Microsoft and IMA ADPCM to their block decoders and embedded MPEG audio to DecodeMp3,
 * which reads through mpg123 from a memory reader. Every failure goes through Fail, which leaves
 * out empty and sets the reason.
 */
#include "platform/kit_sound_decode.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Little-endian reads, as RIFF stores its fields.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Clearing out means a caller never sees samples decoded before the error.
bool Fail(std::string* error, const char* reason, PcmClip* out) {
  if (error) *error = reason;
  *out = PcmClip{};
  return false;
}

constexpr uint16_t kWaveFormatPcm = 0x0001;
constexpr uint16_t kWaveFormatMsAdpcm = 0x0002;
constexpr uint16_t kWaveFormatFloat = 0x0003;
constexpr uint16_t kWaveFormatImaAdpcm = 0x0011;
constexpr uint16_t kWaveFormatMpeg = 0x0050;
constexpr uint16_t kWaveFormatMpegLayer3 = 0x0055;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

struct WaveFormat {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::span<const uint8_t> extra;  // the bytes after the common 16
};

int16_t FromFloat(float v) {
  // NaN is the only value that compares unequal to itself; everything else is clipped to -1..1 and
  // rounded.
  if (!(v == v)) return 0;  // NaN
  if (v > 1.0f) v = 1.0f;
  if (v < -1.0f) v = -1.0f;
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

// One sample of the given integer or float layout as 16 bits.
int16_t SampleAt(const uint8_t* p, uint16_t tag, int bits) {
  if (tag == kWaveFormatFloat) {
    float v = 0.0f;
    std::memcpy(&v, p, sizeof v);
    return FromFloat(v);
  }
  switch (bits) {
    case 8:
      // 8-bit WAVE samples are unsigned around 128: byte 0 gives -32768, 128 gives 0, 255 gives
      // 32512.
      return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<int16_t>(Read16(p));
    case 24:
      // Bytes 1 and 2 of a little-endian 24-bit sample are its top 16 bits; the low byte is
      // dropped, as is the low half of a 32-bit sample below.
      return static_cast<int16_t>(Read16(p + 1));
    default:  // 32
      return static_cast<int16_t>(Read16(p + 2));
  }
}

// Microsoft ADPCM: per block and channel a predictor, a step and two
// samples, then 4-bit codes (high nibble first, channels interleaved).
constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// kMsAdaptation holds no entry above 768, so capping delta here keeps the product in MsNibble
// within int.
constexpr int kMaxMsDelta = INT32_MAX / 768;

struct MsChannel {
  int coef1 = 0;
  int coef2 = 0;
  int delta = 0;
  int sample1 = 0;
  int sample2 = 0;
};

int16_t MsNibble(MsChannel& c, int nibble) {
  // The nibble is a 4-bit two's complement value: 12 becomes -4.
  const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
  // 64-bit sums: a damaged file may hold any coefficients and steps.
  const int64_t predicted =
      ((static_cast<int64_t>(c.sample1) * c.coef1 + static_cast<int64_t>(c.sample2) * c.coef2) >> 8) +
      static_cast<int64_t>(signedNibble) * c.delta;
  c.sample2 = c.sample1;
  c.sample1 = static_cast<int>(std::clamp<int64_t>(predicted, -32768, 32767));
  // The step adapts by the table entry for the raw nibble, in 1/256 units, and stays between 16
  // and kMaxMsDelta.
  c.delta = std::clamp((kMsAdaptation[nibble] * c.delta) >> 8, 16, kMaxMsDelta);
  return static_cast<int16_t>(c.sample1);
}

bool DecodeMsAdpcm(const WaveFormat& fmt, std::span<const uint8_t> data, PcmClip* out, std::string* error) {
  const int ch = fmt.channels;
  // Each block opens with, per channel, a 1-byte predictor, a 2-byte delta and two 2-byte samples:
  // 7 bytes, grouped field by field across channels.
  const size_t header = 7u * static_cast<size_t>(ch);
  // The extension: samples per block, the coefficient count, the pairs.
  if (fmt.extra.size() < 4) return Fail(error, "ADPCM format chunk too short", out);
  const int samplesPerBlock = Read16(fmt.extra.data());
  const int coefCount = Read16(fmt.extra.data() + 2);
  if (coefCount < 1 || fmt.extra.size() < 4 + 4 * static_cast<size_t>(coefCount)) {
    return Fail(error, "ADPCM coefficient table damaged", out);
  }
  // A block holds its two header samples plus two per code byte per channel: mono with blockAlign
  // 256 gives (256 - 7) * 2 + 2 = 500, and stereo with 512 also gives 500.
  if (static_cast<size_t>(fmt.blockAlign) <= header ||
      samplesPerBlock != static_cast<int>((fmt.blockAlign - header) * 2 / static_cast<size_t>(ch)) + 2) {
    return Fail(error, "ADPCM block layout does not match", out);
  }
  // A trailing fragment too short for a header is ignored.
  for (size_t at = 0; at + header <= data.size(); at += static_cast<size_t>(fmt.blockAlign)) {
    const size_t blockBytes = std::min(data.size() - at, static_cast<size_t>(fmt.blockAlign));
    const uint8_t* b = data.data() + at;
    // Two slots suffice because DecodeWav rejects more than two channels before calling here.
    MsChannel c[2];
    for (int i = 0; i < ch; ++i) {
      const int predictor = b[i];
      if (predictor >= coefCount) return Fail(error, "ADPCM predictor out of range", out);
      const uint8_t* coef = fmt.extra.data() + 4 + 4 * predictor;
      c[i].coef1 = static_cast<int16_t>(Read16(coef));
      c[i].coef2 = static_cast<int16_t>(Read16(coef + 2));
      c[i].delta = std::clamp<int>(static_cast<int16_t>(Read16(b + ch + 2 * i)), 16, kMaxMsDelta);
      c[i].sample1 = static_cast<int16_t>(Read16(b + 3 * ch + 2 * i));
      c[i].sample2 = static_cast<int16_t>(Read16(b + 5 * ch + 2 * i));
    }
    // sample2 is the older of the two header samples, so it is output first.
    for (int i = 0; i < ch; ++i) out->samples.push_back(static_cast<int16_t>(c[i].sample2));
    for (int i = 0; i < ch; ++i) out->samples.push_back(static_cast<int16_t>(c[i].sample1));
    // A final short block holds fewer codes.
    int channel = 0;
    for (size_t k = header; k < blockBytes; ++k) {
      out->samples.push_back(MsNibble(c[channel], b[k] >> 4));
      // Nibbles alternate between channels, so in stereo each byte holds one code for each.
      channel = (channel + 1) % ch;
      out->samples.push_back(MsNibble(c[channel], b[k] & 15));
      channel = (channel + 1) % ch;
    }
  }
  return true;
}

// IMA ADPCM: per block and channel a sample and a step index, then 4-bit
// codes (low nibble first) in runs of 4 bytes per channel.
constexpr int kImaSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                               25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                               88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                               307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                               1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                               3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                               12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct ImaChannel {
  int sample = 0;
  int index = 0;
};

int16_t ImaNibble(ImaChannel& c, int nibble) {
  // The step is split into eighths by the three magnitude bits: with a step of 7, nibble 5 gives 0
  // + 1 + 7 = 8, added since bit 8 is clear.
  const int step = kImaSteps[c.index];
  int diff = step >> 3;
  if (nibble & 1) diff += step >> 2;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 4) diff += step;
  c.sample = std::clamp(c.sample + ((nibble & 8) ? -diff : diff), -32768, 32767);
  c.index = std::clamp(c.index + kImaIndexStep[nibble & 7], 0, 88);
  return static_cast<int16_t>(c.sample);
}

bool DecodeImaAdpcm(const WaveFormat& fmt, std::span<const uint8_t> data, PcmClip* out, std::string* error) {
  const int ch = fmt.channels;
  // Each channel's header is a 2-byte sample, a 1-byte step index and one byte left unread.
  const size_t header = 4u * static_cast<size_t>(ch);
  if (static_cast<size_t>(fmt.blockAlign) <= header ||
      (fmt.blockAlign - header) % (4u * static_cast<size_t>(ch)) != 0) {
    return Fail(error, "ADPCM block layout does not match", out);
  }
  std::vector<int16_t> run[2];
  for (size_t at = 0; at + header <= data.size(); at += static_cast<size_t>(fmt.blockAlign)) {
    const size_t blockBytes = std::min(data.size() - at, static_cast<size_t>(fmt.blockAlign));
    const uint8_t* b = data.data() + at;
    ImaChannel c[2];
    for (int i = 0; i < ch; ++i) {
      c[i].sample = static_cast<int16_t>(Read16(b + 4 * i));
      // A damaged index is held to 88, the last entry of kImaSteps.
      c[i].index = std::min<int>(b[4 * i + 2], 88);
      out->samples.push_back(static_cast<int16_t>(c[i].sample));
    }
    // Whole groups of 4 bytes per channel; a short final block stops early.
    const size_t group = 4u * static_cast<size_t>(ch);
    for (size_t k = header; k + group <= blockBytes; k += group) {
      for (int i = 0; i < ch; ++i) {
        // The runs are cleared and reused for every group instead of reallocated.
        run[i].clear();
        for (int j = 0; j < 4; ++j) {
          const uint8_t byte = b[k + 4 * static_cast<size_t>(i) + static_cast<size_t>(j)];
          run[i].push_back(ImaNibble(c[i], byte & 15));
          run[i].push_back(ImaNibble(c[i], byte >> 4));
        }
      }
      // Each channel's 4 bytes decode to 8 samples, which are then interleaved frame by frame.
      for (int n = 0; n < 8; ++n) {
        for (int i = 0; i < ch; ++i) out->samples.push_back(run[i][static_cast<size_t>(n)]);
      }
    }
  }
  return true;
}

struct Mpg123Deleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

// The decoder reads the bytes in memory as a seekable file, so it can use the
// encoder's info frame to drop the codec's delay and padding (gapless loops).
struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

// At the end of the bytes this returns fewer than asked, then 0.
ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
  auto* r = static_cast<MemoryReader*>(handle);
  const size_t n = std::min(count, r->bytes.size() - r->at);
  std::memcpy(buffer, r->bytes.data() + r->at, n);
  r->at += n;
  return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(handle);
  const off_t size = static_cast<off_t>(r->bytes.size());
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(r->at);
  if (whence == SEEK_END) base = size;
  const off_t to = base + offset;
  // A seek outside the bytes fails and leaves the position where it was.
  if (to < 0 || to > size) return -1;
  r->at = static_cast<size_t>(to);
  return to;
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, PcmClip* out, std::string* error) {
  *out = PcmClip{};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(error, "not a RIFF WAVE file", out);
  }
  // The RIFF size field is often wrong in the wild; the chunks are walked
  // within the bytes actually present.
  WaveFormat fmt;
  bool haveFormat = false;
  std::span<const uint8_t> data;
  bool haveData = false;
  uint32_t factFrames = 0;  // frames the encoder wrote, for block codecs
  size_t offset = 12;
  // offset never passes bytes.size(), since it only advances to a next that fits, so the
  // subtraction cannot wrap.
  while (bytes.size() - offset >= 8) {
    const uint8_t* header = bytes.data() + offset;
    const uint32_t size = Read32(header + 4);
    const size_t bodyOffset = offset + 8;
    // The body must lie inside the bytes present, so every later read of it stays in bounds.
    if (size > bytes.size() - bodyOffset) return Fail(error, "a chunk runs past the end of the file", out);
    const uint8_t* body = bytes.data() + bodyOffset;
    // Only the first format and data chunks count; a later fact chunk overwrites an earlier one.
    if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (size < 16) return Fail(error, "format chunk too short", out);
      fmt.tag = Read16(body);
      fmt.channels = Read16(body + 2);
      // The top bit is masked so the rate always fits a non-negative int.
      fmt.sampleRate = static_cast<int>(Read32(body + 4) & 0x7FFFFFFFu);
      fmt.blockAlign = Read16(body + 12);
      fmt.bitsPerSample = Read16(body + 14);
      // The optional extension: a size, then that many bytes.
      if (size >= 18) fmt.extra = std::span<const uint8_t>(body + 18, std::min<size_t>(Read16(body + 16), size - 18));
      if (fmt.tag == kWaveFormatExtensible) {
        if (size < 40) return Fail(error, "extensible format chunk too short", out);
        fmt.tag = Read16(body + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(header, "fact", 4) == 0 && size >= 4) {
      factFrames = Read32(body);
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      data = bytes.subspan(bodyOffset, size);
      haveData = true;
    }
    // Chunks are padded to an even length, so an odd size skips one extra byte.
    const size_t next = bodyOffset + size + (size & 1u);
    if (next > bytes.size()) break;  // a final pad byte may be missing
    offset = next;
  }
  if (!haveFormat) return Fail(error, "no format chunk", out);
  if (!haveData) return Fail(error, "no data chunk", out);

  // MPEG audio inside a WAVE file goes to mpg123 before the channel and rate checks, which apply
  // to the stream it decodes.
  if (fmt.tag == kWaveFormatMpeg || fmt.tag == kWaveFormatMpegLayer3) return DecodeMp3(data, out, error);
  if (fmt.channels < 1 || fmt.channels > 2) return Fail(error, "unsupported channel count", out);
  if (fmt.sampleRate < kMinSampleRate || fmt.sampleRate > kMaxSampleRate) return Fail(error, "bad sample rate", out);
  if (fmt.tag == kWaveFormatMsAdpcm || fmt.tag == kWaveFormatImaAdpcm) {
    if (fmt.bitsPerSample != 4) return Fail(error, "unsupported ADPCM sample size", out);
    const bool ok =
        fmt.tag == kWaveFormatMsAdpcm ? DecodeMsAdpcm(fmt, data, out, error) : DecodeImaAdpcm(fmt, data, out, error);
    if (!ok) return false;
    // The last block is padded; the fact chunk tells the real length.
    const size_t frames = out->samples.size() / static_cast<size_t>(fmt.channels);
    // A stereo clip that decoded 1018 frames with a fact chunk of 1000 keeps 2000 samples; a fact
    // count of 0 or one not below the decoded length changes nothing.
    if (factFrames > 0 && factFrames < frames) out->samples.resize(factFrames * static_cast<size_t>(fmt.channels));
    if (out->samples.empty()) return Fail(error, "no samples", out);
    out->sampleRate = fmt.sampleRate;
    out->channels = fmt.channels;
    return true;
  }
  if (fmt.tag != kWaveFormatPcm && fmt.tag != kWaveFormatFloat) return Fail(error, "unsupported WAVE encoding", out);
  const bool bitsOk = fmt.tag == kWaveFormatFloat ? fmt.bitsPerSample == 32
                                                  : (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                                     fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
  if (!bitsOk) return Fail(error, "unsupported sample size", out);
  const int bytesPerSample = fmt.bitsPerSample / 8;
  // 16-bit stereo, for example, must have a block alignment of 4.
  if (fmt.blockAlign != bytesPerSample * fmt.channels) return Fail(error, "block alignment does not match", out);

  // A trailing partial frame is dropped.
  const size_t frames = data.size() / static_cast<size_t>(fmt.blockAlign);
  if (frames == 0) return Fail(error, "no samples", out);
  out->sampleRate = fmt.sampleRate;
  out->channels = fmt.channels;
  out->samples.resize(frames * static_cast<size_t>(fmt.channels));
  const uint8_t* p = data.data();
  for (int16_t& s : out->samples) {
    s = SampleAt(p, fmt.tag, fmt.bitsPerSample);
    p += bytesPerSample;
  }
  return true;
}

bool DecodeMp3(std::span<const uint8_t> bytes, PcmClip* out, std::string* error) {
  *out = PcmClip{};
  if (bytes.empty()) return Fail(error, "empty MPEG stream", out);
  int err = MPG123_OK;
  Mpg123Ptr mh(mpg123_new(nullptr, &err));
  if (!mh) return Fail(error, "MPEG decoder could not be created", out);
  // Gapless mode is what lets the decoder read the encoder's info frame and trim the delay and
  // padding.
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  // 16-bit output at the stream's own rate; the mixer resamples.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
  // Every rate the library supports is allowed with 16-bit output, so it never converts the rate.
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) {
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  MemoryReader reader{bytes, 0};
  if (mpg123_replace_reader_handle(mh.get(), ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh.get(), &reader) != MPG123_OK) {
    return Fail(error, "MPEG decoder could not be opened", out);
  }

  long rate = 0;
  int channels = 0;
  for (;;) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t audioBytes = 0;
    const int r = mpg123_decode_frame(mh.get(), &frameNumber, &audio, &audioBytes);
    if (r == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      int encoding = 0;
      mpg123_getformat(mh.get(), &newRate, &newChannels, &encoding);
      if (encoding != MPG123_ENC_SIGNED_16 || (newChannels != 1 && newChannels != 2)) {
        return Fail(error, "unsupported MPEG output format", out);
      }
      // The first format sets rate and channels; any later format must match them.
      if (channels != 0 && (newRate != rate || newChannels != channels)) {
        return Fail(error, "MPEG stream changes format midway", out);
      }
      rate = newRate;
      channels = newChannels;
      continue;
    }
    if (r == MPG123_DONE) break;
    // Any other result, including a request for more input, counts as damage.
    if (r != MPG123_OK) return Fail(error, "damaged MPEG stream", out);
    // Audio before any format report is skipped, since its layout is not yet known.
    if (channels == 0) continue;
    const size_t count = audioBytes / sizeof(int16_t);
    const size_t at = out->samples.size();
    out->samples.resize(at + count);
    std::memcpy(out->samples.data() + at, audio, count * sizeof(int16_t));
  }
  if (channels == 0 || out->samples.size() < static_cast<size_t>(channels)) {
    return Fail(error, "no MPEG audio frames", out);
  }
  if (rate < kMinSampleRate || rate > kMaxSampleRate) return Fail(error, "bad sample rate", out);
  // Trims to whole frames, so a stereo clip never ends on half a frame.
  out->samples.resize(out->samples.size() - out->samples.size() % static_cast<size_t>(channels));
  out->sampleRate = static_cast<int>(rate);
  out->channels = channels;
  return true;
}

bool DecodeSoundFile(std::span<const uint8_t> bytes, PcmClip* out, std::string* error) {
  // Anything not starting with RIFF is tried as an MPEG stream, which fails there if it is not
  // one.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, out, error);
  return DecodeMp3(bytes, out, error);
}
