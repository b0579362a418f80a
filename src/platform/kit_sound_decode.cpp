#include "platform/kit_sound_decode.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const char* reason, PcmClip* out) {
  if (error) *error = reason;
  *out = PcmClip{};
  return false;
}

constexpr uint16_t kWaveFormatPcm = 0x0001;
constexpr uint16_t kWaveFormatFloat = 0x0003;
constexpr uint16_t kWaveFormatMpeg = 0x0050;
constexpr uint16_t kWaveFormatMpegLayer3 = 0x0055;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

struct WaveFormat {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
};

int16_t FromFloat(float v) {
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
      return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<int16_t>(Read16(p));
    case 24:
      return static_cast<int16_t>(Read16(p + 1));
    default:  // 32
      return static_cast<int16_t>(Read16(p + 2));
  }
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
  size_t offset = 12;
  while (bytes.size() - offset >= 8) {
    const uint8_t* header = bytes.data() + offset;
    const uint32_t size = Read32(header + 4);
    const size_t bodyOffset = offset + 8;
    if (size > bytes.size() - bodyOffset) return Fail(error, "a chunk runs past the end of the file", out);
    const uint8_t* body = bytes.data() + bodyOffset;
    if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (size < 16) return Fail(error, "format chunk too short", out);
      fmt.tag = Read16(body);
      fmt.channels = Read16(body + 2);
      fmt.sampleRate = static_cast<int>(Read32(body + 4) & 0x7FFFFFFFu);
      fmt.blockAlign = Read16(body + 12);
      fmt.bitsPerSample = Read16(body + 14);
      if (fmt.tag == kWaveFormatExtensible) {
        if (size < 40) return Fail(error, "extensible format chunk too short", out);
        fmt.tag = Read16(body + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      data = bytes.subspan(bodyOffset, size);
      haveData = true;
    }
    const size_t next = bodyOffset + size + (size & 1u);
    if (next > bytes.size()) break;  // a final pad byte may be missing
    offset = next;
  }
  if (!haveFormat) return Fail(error, "no format chunk", out);
  if (!haveData) return Fail(error, "no data chunk", out);

  if (fmt.tag == kWaveFormatMpeg || fmt.tag == kWaveFormatMpegLayer3) return DecodeMp3(data, out, error);
  if (fmt.tag != kWaveFormatPcm && fmt.tag != kWaveFormatFloat) return Fail(error, "unsupported WAVE encoding", out);
  if (fmt.channels < 1 || fmt.channels > 2) return Fail(error, "unsupported channel count", out);
  if (fmt.sampleRate < kMinSampleRate || fmt.sampleRate > kMaxSampleRate) return Fail(error, "bad sample rate", out);
  const bool bitsOk = fmt.tag == kWaveFormatFloat ? fmt.bitsPerSample == 32
                                                  : (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                                     fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
  if (!bitsOk) return Fail(error, "unsupported sample size", out);
  const int bytesPerSample = fmt.bitsPerSample / 8;
  if (fmt.blockAlign != bytesPerSample * fmt.channels) return Fail(error, "block alignment does not match", out);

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
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  // 16-bit output at the stream's own rate; the mixer resamples.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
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
      if (channels != 0 && (newRate != rate || newChannels != channels)) {
        return Fail(error, "MPEG stream changes format midway", out);
      }
      rate = newRate;
      channels = newChannels;
      continue;
    }
    if (r == MPG123_DONE) break;
    if (r != MPG123_OK) return Fail(error, "damaged MPEG stream", out);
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
  out->samples.resize(out->samples.size() - out->samples.size() % static_cast<size_t>(channels));
  out->sampleRate = static_cast<int>(rate);
  out->channels = channels;
  return true;
}

bool DecodeSoundFile(std::span<const uint8_t> bytes, PcmClip* out, std::string* error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, out, error);
  return DecodeMp3(bytes, out, error);
}
