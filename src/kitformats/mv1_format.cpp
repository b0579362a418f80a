/*
 * Decodes the one-byte exponent headers of quantised key data, reading powers of ten from fixed
 * tables.
 */
#include "kitformats/mv1_format.h"

namespace {

// P[k] = 10^k for k = 0..15 and 10^-(k-16) for k = 16..31.
constexpr float kBasePowers[32] = {1e0f,  1e1f,  1e2f,  1e3f,  1e4f,   1e5f,   1e6f,   1e7f,   1e8f,   1e9f,  1e10f,
                                   1e11f, 1e12f, 1e13f, 1e14f, 1e15f,  1e0f,   1e-1f,  1e-2f,  1e-3f,  1e-4f, 1e-5f,
                                   1e-6f, 1e-7f, 1e-8f, 1e-9f, 1e-10f, 1e-11f, 1e-12f, 1e-13f, 1e-14f, 1e-15f};
// Q[k] = 10^k for k = 0..7 and 10^-(k-8) for k = 8..15.
constexpr float kUnitPowers[16] = {1e0f, 1e1f,  1e2f,  1e3f,  1e4f,  1e5f,  1e6f,  1e7f,
                                   1e0f, 1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f};

}  // namespace

bool DecodeKeyQuantHeader(KeyQuantHeader h, float* base, float* unit) {
  if (h.base & 0x80) {
    *base = 0.0f;
  } else {
    // Bits 0–4 plus 16 for bit 5 index the table. Example: 0x42 has sign bit 6 and k = 2, so the
    // base is -100.
    const int k = (h.base & 0x1F) + 16 * ((h.base >> 5) & 1);
    if (k >= 32) return false;
    *base = (h.base & 0x40) ? -kBasePowers[k] : kBasePowers[k];
  }
  // k is bits 4–6 plus 8 for bit 7. Example: 0x95 gives k = 9 (0.1), so the unit is 5 * 0.1 = 0.5.
  const int k = ((h.unit >> 4) & 7) + 8 * ((h.unit >> 7) & 1);
  *unit = static_cast<float>(h.unit & 0x0F) * kUnitPowers[k];
  return true;
}
