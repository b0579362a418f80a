/*
 * Reads a directory tree into DxaWriteEntry nodes and writes it out as one archive file.
 * ReadDirectoryTree resets the root and recurses through ReadInto, which sorts each directory's
 * entries, stamps every child with its file-system times and loads the bytes of regular files.
 * PackDirectory builds the image with BuildDxaArchive and writes it through a temporary file,
 * stopping at the first failure with its reason in *error.
 */
#include "tools/dxa_pack.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/save_files.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kUnixEpochInFileTime = 11644473600ull * kTicksPerSecond;

// Converts to ticks of 100 ns; for example, tv_sec 1 and tv_nsec 500 give the epoch offset +
// 10000000 + 5.
uint64_t FileTime(const timespec& t) {
  // Times before 1970 clamp to the epoch, so the unsigned sum cannot wrap.
  if (t.tv_sec < 0) return kUnixEpochInFileTime;
  return kUnixEpochInFileTime + static_cast<uint64_t>(t.tv_sec) * kTicksPerSecond +
         static_cast<uint64_t>(t.tv_nsec) / 100;
}

bool ReadInto(const std::filesystem::path& dir, DxaWriteEntry* entry, std::string* error, int depth) {
  // Caps recursion, since stat follows links and a link back to a parent would otherwise recurse
  // without end.
  if (depth > 64) {
    *error = dir.string() + ": directories nested too deeply";
    return false;
  }
  std::error_code ec;
  std::vector<std::filesystem::path> children;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) children.push_back(e.path());
  if (ec) {
    *error = dir.string() + ": " + ec.message();
    return false;
  }
  // Sorting makes the archive's order independent of the order directory_iterator returns.
  std::sort(children.begin(), children.end());
  for (const std::filesystem::path& p : children) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0) {
      *error = p.string() + ": cannot be read";
      return false;
    }
    DxaWriteEntry child;
    child.name = p.filename().string();
    child.created = FileTime(st.st_ctim);
    child.accessed = FileTime(st.st_atim);
    child.written = FileTime(st.st_mtim);
    if (S_ISDIR(st.st_mode)) {
      child.directory = true;
      if (!ReadInto(p, &child, error, depth + 1)) return false;
    } else if (S_ISREG(st.st_mode)) {
      std::ifstream f(p, std::ios::binary);
      child.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      if (!f && !f.eof()) {
        *error = p.string() + ": cannot be read";
        return false;
      }
    } else {
      continue;  // sockets, devices and the like are not packed
    }
    entry->children.push_back(std::move(child));
  }
  return true;
}

}  // namespace

bool ReadDirectoryTree(const std::string& directory, DxaWriteEntry* root, std::string* error) {
  *root = DxaWriteEntry{};
  root->directory = true;
  return ReadInto(directory, root, error, 0);
}

bool PackDirectory(const std::string& directory, const std::string& archivePath, const DxaWriteOptions& options,
                   std::string* error) {
  DxaWriteEntry root;
  if (!ReadDirectoryTree(directory, &root, error)) return false;
  const std::vector<uint8_t> image = BuildDxaArchive(root, options);
  // BuildDxaArchive returns an empty image for a tree it cannot encode.
  if (image.empty()) {
    *error = "the tree does not fit the archive format";
    return false;
  }
  // Through a temporary file renamed over the old archive, as the game
  // writes its own files: a failed write leaves the old archive whole.
  const ByteSpan part{image.data(), image.size()};
  if (!WriteFileAtomicallyUnsynced(archivePath.c_str(), &part, 1)) {
    *error = archivePath + ": cannot be written";
    return false;
  }
  return true;
}
