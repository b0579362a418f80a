// The double-byte characters of code page 932: for each lead byte (0x81-0x9F,
// then 0xE0-0xFC) and trail byte (0x40-0xFC), its Unicode character, or 0
// where the code has none.
#pragma once

#include <cstdint>

inline constexpr int kCp932LeadCount = 60;
inline constexpr int kCp932TrailCount = 0xFC - 0x40 + 1;

extern const uint16_t kCp932DoubleByte[kCp932LeadCount][kCp932TrailCount];
