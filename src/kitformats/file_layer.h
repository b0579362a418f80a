// The archive-aware file layer: the process's open archives and open streams.
//
// Opening a path first looks for an archive named after one of its
// directories, shortest prefix first ("image/face/a.png" tries "image.dxa"
// beside the working directory, then "face.dxa" inside "image", with the
// names matched case-insensitively). When an archive exists the file is read
// from it only: a member missing from it fails the open. A path without an
// archive opens the loose file. A stream handle is 0xF0000000 | slot; 0 is a
// failed open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitformats/archive_key.h"
#include "kitformats/dxa_format.h"

using FileStreamHandle = uint32_t;

inline constexpr size_t kMaxOpenStreams = 512;
inline constexpr size_t kMaxOpenArchives = 512;
inline constexpr size_t kMaxFindSearches = 512;
inline constexpr uint32_t kStreamHandleTag = 0xF0000000u;
inline constexpr size_t kCurrentDirBufferSize = 256;

// Mode flags of an open.
inline constexpr int kStreamAsync = 1;  // expand a compressed member on the file-access thread

// Texts written to the kit's log.
inline constexpr const char* kTooManyStreamsText = "同時に開けるファイルの数が限界を超えました\n";
inline constexpr const char* kNoStreamMemoryText = "ファイルの情報を格納するメモリの確保に失敗しました\n";

struct LayerArchive;
struct LayerStream;
struct LayerSearch;
struct FileAccessThread;

struct FileLayer {
  FileLayer();
  ~FileLayer();
  FileLayer(const FileLayer&) = delete;
  FileLayer& operator=(const FileLayer&) = delete;

  ArchiveKeyString key;
  std::string currentDir;  // relative to the working directory; "" is the working directory
  std::array<std::unique_ptr<LayerArchive>, kMaxOpenArchives> archives;
  std::array<std::unique_ptr<LayerStream>, kMaxOpenStreams> streams;
  std::array<std::unique_ptr<LayerSearch>, kMaxFindSearches> searches;
  std::unique_ptr<FileAccessThread> fileAccess;  // started by the first asynchronous open
};

// The layer the kit uses.
FileLayer& ProcessFileLayer();

void SetLayerArchiveKey(FileLayer& layer, const char* key);

// Result of an open: the handle (0 on failure) and, when the failure or a
// damaged archive met on the way deserves a line in the kit's log, its text.
struct StreamOpenResult {
  FileStreamHandle handle = 0;
  std::string message;
};

// The archive-aware open, and the plain open of the loose file.
StreamOpenResult LayerOpen(FileLayer& layer, const char* path, int flags);
StreamOpenResult LayerOpenLoose(FileLayer& layer, const char* path, int flags);
// 0, or -1 for a handle that names no stream.
int LayerClose(FileLayer& layer, FileStreamHandle handle);
int64_t LayerTell(FileLayer& layer, FileStreamHandle handle);  // -1 for a bad handle
// origin 0 start, 1 current position, 2 end. 0, or -1.
int LayerSeek(FileLayer& layer, FileStreamHandle handle, int64_t offset, int origin);
// Reads up to count elements; returns the number of whole elements read.
size_t LayerRead(FileLayer& layer, FileStreamHandle handle, void* buffer, size_t elementSize, size_t count);
// -1 once a read has met the end, else 0.
int LayerEof(FileLayer& layer, FileStreamHandle handle);
// 1 when no background read is pending on the stream, else 0.
int LayerIdle(FileLayer& layer, FileStreamHandle handle);

// The layer's current directory (a loose directory). 0, or -1.
int LayerSetCurrentDir(FileLayer& layer, const char* path);
// Copies it into buffer (at most size - 1 bytes and a zero). 0, or -1.
int LayerGetCurrentDir(FileLayer& layer, char* buffer, size_t size);

// Archive lookup: the archive slot (its reference taken) and the path inside
// it, or slot -1 when no directory of the path has an archive.
struct ArchiveLookupResult {
  int slot = -1;
  std::vector<std::string> inner;
  std::string message;  // damaged archives skipped on the way
};
ArchiveLookupResult ArchiveLookup(FileLayer& layer, const char* path);
// Opens a member of an archive the caller holds a reference to; the stream
// takes that reference over. On failure the reference is given back.
StreamOpenResult ArchiveFileOpen(FileLayer& layer, int slot, const std::vector<std::string>& inner, int flags);
// Drops one reference of an archive slot.
void ReleaseArchive(FileLayer& layer, int slot);
// Closes every archive no stream refers to.
void CloseUnusedArchives(FileLayer& layer);
int OpenArchiveCount(const FileLayer& layer);

// Directory listing.
struct LocalFileTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};
struct FileFindResult {
  std::string name;
  bool directory = false;
  uint64_t size = 0;
  LocalFileTime created;
  LocalFileTime lastWrite;
};
// The first entry matching the pattern ("dir/*.png"): a search handle, or -1.
int LayerFindFirst(FileLayer& layer, const char* pattern, FileFindResult* result);
// The next entry: 0, or -1 when there is none.
int LayerFindNext(FileLayer& layer, int search, FileFindResult* result);
int LayerFindClose(FileLayer& layer, int search);

// Windows file time (100 ns since 1601) as local time.
LocalFileTime LocalTimeFromFileTime(uint64_t fileTime);
