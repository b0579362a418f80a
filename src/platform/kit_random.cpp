#include "platform/kit_random.h"

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

// State words 0..623 plus the scratch word 624, which holds the new state
// word 0 while the second half of the state is regenerated.
// The read index starts at the end of the block, so a draw made before any
// seeding takes the default seed 4357.
RandomSnapshot gRandom{.state = {}, .readIndex = 624, .output = {}, .seeded = 0};
uint64_t gDrawCount = 0;

uint32_t Twist(uint32_t current, uint32_t next, uint32_t far) {
  const uint32_t y = (current & kUpperMask) | (next & kLowerMask);
  return far ^ (y >> 1) ^ ((next & 1u) ? kMatrix : 0u);
}

void RegenerateState() {
  uint32_t* s = gRandom.state;
  for (int k = 0; k < kN - kM; ++k) s[k] = Twist(s[k], s[k + 1], s[k + kM]);
  s[kN] = s[0];
  for (int k = kN - kM; k < kN; ++k) s[k] = Twist(s[k], s[k + 1], s[k - (kN - kM)]);
  for (int i = 0; i < kN; ++i) {
    uint32_t y = s[i];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    gRandom.output[i] = y;
  }
  gRandom.readIndex = 0;
}

}  // namespace

void SeedGeneratorState(uint32_t seed) {
  uint32_t x = seed;
  for (int i = 0; i < kN; ++i) {
    uint32_t word = x & 0xFFFF0000u;
    x = 69069u * x + 1u;
    word |= x >> 16;
    x = 69069u * x + 1u;
    gRandom.state[i] = word;
  }
  gRandom.seeded = 1;
  RegenerateState();
}

int SeedRandom(int seed) {
  SeedGeneratorState(static_cast<uint32_t>(seed));
  return 0;
}

uint32_t NextRandom() {
  if (gRandom.readIndex >= kN) {
    if (gRandom.seeded == 0) SeedGeneratorState(4357u);
    RegenerateState();
  }
  ++gDrawCount;
  return gRandom.output[gRandom.readIndex++];
}

int RandomUpTo(int max) {
  const uint32_t output = NextRandom();
  const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(max) + 1u);
  const int64_t product = static_cast<int64_t>(output) * static_cast<int64_t>(range);
  // Arithmetic shift of a signed product: floor division by 2^32.
  return static_cast<int>(product >> 32);
}

uint64_t RandomDrawCount() { return gDrawCount; }

RandomSnapshot SaveRandomState() { return gRandom; }

void RestoreRandomState(const RandomSnapshot& snapshot) { gRandom = snapshot; }
