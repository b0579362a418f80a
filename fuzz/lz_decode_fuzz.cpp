// Any bytes as an LZ block: the decoder must stay inside both buffers, and
// the same bytes encoded by our encoder must decode back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kitformats/lz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LzResult header = LzDecode(data, size, nullptr, 0);
  if (header.ok) {
    // An exact-size destination (capped), so any overrun is caught.
    const size_t destSize = header.decodedSize < (1u << 22) ? header.decodedSize : (1u << 22);
    std::unique_ptr<uint8_t[]> dest(new uint8_t[destSize + (destSize == 0)]);
    LzDecode(data, size, dest.get(), destSize);
  }
  for (LzEncodeMode mode : {LzEncodeMode::kLiteralOnly, LzEncodeMode::kMatching}) {
    const std::vector<uint8_t> block = LzEncode(data, size, mode);
    std::unique_ptr<uint8_t[]> out(new uint8_t[size + 1]);
    const LzResult r = LzDecode(block.data(), block.size(), out.get(), size);
    if (!r.ok || r.decodedSize != size || (size > 0 && std::memcmp(out.get(), data, size) != 0)) std::abort();
  }
  return 0;
}
