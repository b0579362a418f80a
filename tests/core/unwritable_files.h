// Ways a save of "Score.dat" can fail whoever runs the test: a file-size
// limit that makes the disk look full to this process, and a path where the
// file cannot be put because a directory stands in its place.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/file_size_limit.h"
#include "core/save_records.h"

// How "Score.dat" is kept from being written.
enum class ScoreFileBlock {
  DirectoryInItsPlace,  // a directory that is not empty: nothing can be renamed over it
  FileSizeLimit,        // 4096 bytes: the 5520-byte block never fits
};
inline constexpr ScoreFileBlock kScoreFileBlocks[] = {ScoreFileBlock::DirectoryInItsPlace,
                                                      ScoreFileBlock::FileSizeLimit};

inline const char* NameOf(ScoreFileBlock block) {
  return block == ScoreFileBlock::DirectoryInItsPlace ? "a directory in its place" : "a file-size limit";
}

// For its lifetime, no write of "Score.dat" in the working directory can
// succeed; afterwards it can again. The directory stand-in replaces a file
// already there (its old contents are gone either way).
class UnwritableScoreFile {
 public:
  explicit UnwritableScoreFile(ScoreFileBlock block) : block_(block) {
    if (block_ == ScoreFileBlock::DirectoryInItsPlace) {
      std::filesystem::remove("Score.dat");
      std::filesystem::create_directories("Score.dat/keep");
    } else {
      limit_.emplace(4096);
    }
  }
  ~UnwritableScoreFile() {
    limit_.reset();
    if (block_ == ScoreFileBlock::DirectoryInItsPlace) std::filesystem::remove_all("Score.dat");
  }
  UnwritableScoreFile(const UnwritableScoreFile&) = delete;
  UnwritableScoreFile& operator=(const UnwritableScoreFile&) = delete;

 private:
  ScoreFileBlock block_;
  std::optional<FileSizeLimit> limit_;
};

// Whether "Score.dat" in the working directory holds exactly `block`.
inline ::testing::AssertionResult ScoreFileHolds(const ScoreBlock& block) {
  std::ifstream in("Score.dat", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() != sizeof block)
    return ::testing::AssertionFailure() << "Score.dat holds " << bytes.size() << " bytes";
  if (std::memcmp(bytes.data(), &block, sizeof block) != 0) {
    return ::testing::AssertionFailure() << "Score.dat holds other records";
  }
  return ::testing::AssertionSuccess();
}
