// Records behind the file layer's slots, shared by its source files.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kitformats/archive_key.h"
#include "kitformats/dxa_format.h"
#include "kitformats/file_layer.h"

// Owns a POSIX file descriptor.
struct UniqueFd {
  int fd = -1;
  UniqueFd() = default;
  explicit UniqueFd(int f) : fd(f) {}
  UniqueFd(UniqueFd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads exactly n bytes at offset; false on a short read or an error.
bool ReadFileAt(int fd, uint64_t offset, void* buffer, size_t n);

struct LayerArchive {
  std::string path;           // the archive file as looked up
  std::string canonicalPath;  // the same, resolved (the key of the open-archive table)
  int references = 0;
  UniqueFd file;
  uint64_t size = 0;
  ArchiveKey key{};
  DxaIndex index;
};

// Opens and checks an archive file; null with the reason on failure.
std::unique_ptr<LayerArchive> OpenArchiveFile(const std::string& path, const ArchiveKeyString& keyString,
                                              std::string* error);

// The expansion of one compressed member: read, unscramble, LZ-decode.
struct MemberExpansion {
  int fd = -1;
  uint64_t offset = 0;  // file offset of the compressed bytes
  uint32_t compressedSize = 0;
  uint32_t size = 0;  // decoded size the file entry gives
  ArchiveKey key{};
  std::unique_ptr<uint8_t[]> out;
  bool ok = false;
  std::string error;
  bool done = false;  // guarded by the file-access thread's mutex when queued
};
void RunMemberExpansion(MemberExpansion* job);

// The kit's file-access thread: runs queued member expansions in order.
struct FileAccessThread {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::deque<std::shared_ptr<MemberExpansion>> queue;
  bool stop = false;
  std::thread thread;

  FileAccessThread();
  ~FileAccessThread();
  void Submit(std::shared_ptr<MemberExpansion> job);
  void Wait(const MemberExpansion& job);
  bool IsDone(const MemberExpansion& job);
};

struct LayerStream {
  bool member = false;
  FilePtr loose;
  int archiveSlot = -1;
  DxaFileEntry entry;
  uint64_t dataStart = 0;  // file offset of the member's bytes
  uint64_t position = 0;
  bool eof = false;
  bool compressed = false;
  bool damaged = false;  // a background expansion failed: reads give nothing
  std::unique_ptr<uint8_t[]> decoded;
  std::shared_ptr<MemberExpansion> pending;
};

struct LayerSearch {
  std::vector<FileFindResult> results;
  size_t next = 0;
};
