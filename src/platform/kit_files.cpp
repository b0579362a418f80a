#include "platform/kit_files.h"

#include <cstdio>
#include <memory>

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

// Loose files only for now; archives join when their reader does.
bool ReadKitFile(const char* path, std::vector<uint8_t>* out) {
  if (!path || !out) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return false;
  out->clear();
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out->insert(out->end(), buffer, buffer + n);
  return !std::ferror(file.get());
}

void SetArchiveKey(const char*) {}
