// The MV1 container: the magic, then one LZ block holding the rest of the
// image.
#include <cstring>

#include "kitformats/lz.h"
#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"

bool Mv1ExpandImage(const uint8_t* file, size_t size, std::vector<uint8_t>* image) {
  image->clear();
  if (size < 4 || std::memcmp(file, kMv1Magic, 4) != 0) return false;
  const LzResult header = LzDecode(file + 4, size - 4, nullptr, 0);
  // No block expands by more than kLzMaxExpansion: a larger decoded size is a
  // damaged header, refused before the buffer is allocated.
  if (!header.ok || header.decodedSize > kLzMaxExpansion * (size - 4)) return false;
  image->resize(size_t{header.decodedSize} + 4);
  std::memcpy(image->data(), kMv1Magic, 4);
  if (!LzDecode(file + 4, size - 4, image->data() + 4, header.decodedSize).ok) {
    image->clear();
    return false;
  }
  return true;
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
