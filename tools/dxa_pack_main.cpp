// qv_dxa_pack: writes a directory into an archive of the kit's format.
//
//   qv_dxa_pack [--version 0..4] [--compress] [--key STRING | --no-key] DIRECTORY ARCHIVE
//
// The archive holds DIRECTORY's contents (not the directory itself); to
// replace "image/", write "image.dxa" beside it. The default key string is
// the game's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/dxa_pack.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qv_dxa_pack [--version 0..4] [--compress] [--key STRING | --no-key] DIRECTORY ARCHIVE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DxaWriteOptions options;
  const char* key = "VOXT";
  std::string directory, archive;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version" && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < 0 || v > 4) return Usage();
      options.version = static_cast<uint16_t>(v);
    } else if (arg == "--compress") {
      options.compress = true;
    } else if (arg == "--key" && i + 1 < argc) {
      key = argv[++i];
    } else if (arg == "--no-key") {
      key = nullptr;
    } else if (directory.empty()) {
      directory = arg;
    } else if (archive.empty()) {
      archive = arg;
    } else {
      return Usage();
    }
  }
  if (directory.empty() || archive.empty()) return Usage();
  ArchiveKeyString keyString;
  StoreArchiveKeyString(&keyString, key);
  options.key = DeriveArchiveKey(keyString);
  std::string error;
  if (!PackDirectory(directory, archive, options, &error)) {
    std::fprintf(stderr, "qv_dxa_pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
