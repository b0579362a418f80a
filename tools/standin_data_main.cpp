// qv-standin-data: writes the stand-in data set into a directory, loose or
// (with --archive) as one archive per top-level folder.
//   qv-standin-data [--archive] DIRECTORY
#include <cstdio>
#include <cstring>
#include <string>

#include "standin_data.h"

int main(int argc, char** argv) {
  bool archive = false;
  const char* directory = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--archive") == 0) {
      archive = true;
    } else if (directory == nullptr) {
      directory = argv[i];
    } else {
      directory = nullptr;
      break;
    }
  }
  if (directory == nullptr) {
    std::fprintf(stderr, "usage: qv-standin-data [--archive] DIRECTORY\n");
    return 2;
  }
  std::string error;
  const std::string target(directory);
  const bool ok = archive ? WriteStandInArchives(target, target + "/.loose", &error) : WriteStandInSet(target, &error);
  if (!ok) {
    std::fprintf(stderr, "qv-standin-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
