// Sound fixtures the tests make themselves: WAV files of any sample layout,
// and MP3 files encoded with LAME at test time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// WAVE encodings the writer knows.
enum class WavLayout { Unsigned8, Signed16, Signed24, Signed32, Float32 };

// A RIFF WAVE file holding the 16-bit samples (interleaved) in the layout.
std::vector<uint8_t> MakeWav(int sampleRate, int channels, WavLayout layout, const std::vector<int16_t>& samples);
// A sine of the given frequency and peak (0..32767), the same on every channel.
std::vector<int16_t> Sine(int sampleRate, int channels, int frames, double hz, double peak);
// A constant value on every sample.
std::vector<int16_t> Constant(int channels, int frames, int16_t value);
// MP3 (MPEG-1 layer 3, 128 kbit/s) of the samples.
std::vector<uint8_t> EncodeMp3(int sampleRate, int channels, const std::vector<int16_t>& samples);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace fixtures
