// The kit's mixer and MP3 decoding: the cost of one device block with many
// voices sounding (resampled from 44100 Hz to 48000 Hz), and the time to
// decode a minute of stereo MP3 music at load.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/kit_mixer.h"
#include "platform/kit_sound_decode.h"
#include "platform/sound_fixtures.h"

namespace {

void BM_MixBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  SetMixerOutputRate(48000);
  auto clip = std::make_shared<PcmClip>();
  clip->sampleRate = 44100;
  clip->channels = 2;
  clip->samples = fixtures::Sine(44100, 2, 44100, 440.0, 3000.0);
  std::vector<MixerSoundPtr> sounds;
  for (int i = 0; i < voices; ++i) {
    sounds.push_back(MixerAddSound(clip, 1));
    MixerStart(*sounds.back(), true, true);
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    MixKitAudio(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["frames/s"] = benchmark::Counter(1024.0 * state.iterations(), benchmark::Counter::kIsRate);
  MixerRemoveAll();
}
BENCHMARK(BM_MixBlock)->Arg(4)->Arg(16)->Arg(48);

void BM_DecodeMp3Minute(benchmark::State& state) {
  const std::vector<uint8_t> mp3 = fixtures::EncodeMp3(44100, 2, fixtures::Sine(44100, 2, 44100 * 60, 440.0, 12000.0));
  for (auto _ : state) {
    PcmClip clip;
    std::string error;
    benchmark::DoNotOptimize(DecodeSoundFile(mp3, &clip, &error));
  }
}
BENCHMARK(BM_DecodeMp3Minute)->Unit(benchmark::kMillisecond);

}  // namespace
