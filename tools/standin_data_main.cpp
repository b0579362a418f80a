// qv-standin-data: writes the stand-in data set into a directory, loose or
// (with --archive) as one archive per top-level folder, made with the
// game's default archive key or the one given.
//   qv-standin-data [--archive [--key STRING]] DIRECTORY
#include <cstdio>
#include <cstring>
#include <string>

#include "standin_data.h"

int main(int argc, char** argv) {
  bool archive = false;
  const char* key = kStandInArchiveKey;
  const char* directory = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--archive") == 0) {
      archive = true;
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      key = argv[++i];
    } else if (directory == nullptr) {
      directory = argv[i];
    } else {
      directory = nullptr;
      break;
    }
  }
  if (directory == nullptr) {
    std::fprintf(stderr, "usage: qv-standin-data [--archive [--key STRING]] DIRECTORY\n");
    return 2;
  }
  std::string error;
  const std::string target(directory);
  const bool ok = archive ? WriteStandInArchives(target, target + "/.loose", key, &error) : WriteStandInSet(target, &error);
  if (!ok) {
    std::fprintf(stderr, "qv-standin-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
