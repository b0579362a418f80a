// The kit's random generator: MT19937 with the 1998 reference seeding.
//
// Replays depend on this exact sequence: the seeding, the state update, the
// tempering, the refill rule and the scaling of RandomUpTo are fixed bit for
// bit. One generator for the process; main thread only.
#pragma once

#include <cstdint>

// Seeds with the seed taken as an unsigned 32-bit value; always returns 0.
int SeedRandom(int seed);
// Next output scaled to 0..max: the upper 32 bits of the signed 64-bit
// product of the output and (max + 1) wrapped to 32 bits. Always consumes
// exactly one output.
int RandomUpTo(int max);
// Next tempered output; seeds with 4357 first if nothing has seeded yet.
uint32_t NextRandom();
// The seeding proper (fills the state, regenerates, read index 0).
void SeedGeneratorState(uint32_t seed);

// Number of outputs handed out since the process started. Tests and the
// replay checker use it to count draws; the game never reads it.
uint64_t RandomDrawCount();

// A snapshot of the whole generator, for state hashes and tests.
struct RandomSnapshot {
  uint32_t state[625];
  int32_t readIndex;
  uint32_t output[624];
  int32_t seeded;
};
RandomSnapshot SaveRandomState();
void RestoreRandomState(const RandomSnapshot& snapshot);
