// The MV1 container: the magic, then one LZ block holding the rest of the
// image.
#include <cstring>
#include <new>

#include "kitformats/lz.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"

Mv1Expand Mv1ExpandImage(const uint8_t* file, size_t size, Mv1Image* image) {
  *image = Mv1Image{};
  if (size < 4 || std::memcmp(file, kMv1Magic, 4) != 0) return Mv1Expand::kDamaged;
  const LzResult header = LzDecode(file + 4, size - 4, nullptr, 0);
  if (!header.ok) return Mv1Expand::kDamaged;
  // A decoded size the body cannot fill is a damaged header, refused before
  // anything is reserved: no claim reserves more than the body decodes to.
  if (LzBodyOutputSize(file + 4, size - 4) != int64_t{header.decodedSize}) return Mv1Expand::kDamaged;
  // Left uninitialised (the decoder writes every byte) and taken without
  // throwing, so a large model that does not fit fails as a value.
  const size_t total = size_t{header.decodedSize} + 4;
  image->bytes.reset(new (std::nothrow) uint8_t[total]);
  if (!image->bytes) return Mv1Expand::kNoMemory;
  image->size = total;
  std::memcpy(image->bytes.get(), kMv1Magic, 4);
  if (!LzDecode(file + 4, size - 4, image->bytes.get() + 4, header.decodedSize).ok) {
    *image = Mv1Image{};
    return Mv1Expand::kDamaged;
  }
  return Mv1Expand::kOk;
}

std::vector<uint8_t> Mv1PackImage(const std::vector<uint8_t>& image) {
  if (image.size() < 4) return {};
  std::vector<uint8_t> block = LzEncode(image.data() + 4, image.size() - 4, LzEncodeMode::kMatching);
  if (block.empty()) return {};
  std::vector<uint8_t> file(kMv1Magic, kMv1Magic + 4);
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

std::vector<uint8_t> Mv1WriteFile(const ModelBase& model, const Mv1WriteOptions& options) {
  const std::vector<uint8_t> image = Mv1WriteImage(model, options);
  return image.empty() ? image : Mv1PackImage(image);
}
