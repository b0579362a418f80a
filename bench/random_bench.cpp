// Cost of a random draw and of the direction helpers.
#include <benchmark/benchmark.h>

#include "core/direction_helpers.h"
#include "platform/kit_random.h"

namespace {

// All three random benchmarks reseed with 4357, so each times the same sequence of draws.
void BM_RandomUpTo(benchmark::State& state) {
  SeedRandom(4357);
  for (auto _ : state) benchmark::DoNotOptimize(RandomUpTo(1000));
}
BENCHMARK(BM_RandomUpTo);

void BM_RandomDirection(benchmark::State& state) {
  SeedRandom(4357);
  for (auto _ : state) benchmark::DoNotOptimize(RandomDirection(3.0f));
}
BENCHMARK(BM_RandomDirection);

void BM_RandomDirectionInCone(benchmark::State& state) {
  SeedRandom(4357);
  for (auto _ : state) benchmark::DoNotOptimize(RandomDirectionInCone({0.2f, 0.5f, -1.0f}, 0.1f, 0.7f));
}
BENCHMARK(BM_RandomDirectionInCone);

void BM_DirectionOnCone(benchmark::State& state) {
  float twist = 0.0f;
  // The twist grows by 0.01 each iteration, so successive calls ask for different points on the
  // cone.
  for (auto _ : state) {
    benchmark::DoNotOptimize(DirectionOnCone({0.2f, 0.5f, -1.0f}, 0.4f, twist));
    twist += 0.01f;
  }
}
BENCHMARK(BM_DirectionOnCone);

}  // namespace
