// The kit's file layer as the kit's loaders use it: image, sound and model
// files are read through it. A path is looked up first in an archive named
// after one of its directories, then as a loose file relative to the working
// directory (each component matched case-insensitively when the exact name
// does not exist).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kitformats/file_layer.h"

// Reads the whole file; false when it is missing or unreadable.
bool ReadKitFile(const char* path, std::vector<uint8_t>* out);
// The key string of the game's archives (at most 12 characters kept; null
// clears it).
void SetArchiveKey(const char* key);

// The twelve stream functions every kit loader reads through.
struct StreamFunctionTable {
  FileStreamHandle (*open)(const char* path, int flags);  // 0 on failure
  int (*close)(FileStreamHandle handle);
  int64_t (*tell)(FileStreamHandle handle);
  int (*seek)(FileStreamHandle handle, int64_t offset, int origin);  // origin 0 start, 1 current, 2 end
  size_t (*read)(void* buffer, size_t elementSize, size_t count, FileStreamHandle handle);
  int (*eof)(FileStreamHandle handle);   // -1 at the end, else 0
  int (*idle)(FileStreamHandle handle);  // 1 when no background read is pending
  int (*setCurrentDir)(const char* path);
  int (*getCurrentDir)(char* buffer);                             // kCurrentDirBufferSize bytes
  int (*findFirst)(const char* pattern, FileFindResult* result);  // search handle or -1
  int (*findNext)(int search, FileFindResult* result);            // 0, or -1 at the end
  int (*findClose)(int search);
};

// A caller's table replaces the current one; null installs the archive-aware
// set (what the kit starts with).
void InstallStreamFunctions(const StreamFunctionTable* table);
const StreamFunctionTable& CurrentStreamFunctions();
// The plain loose-file set.
const StreamFunctionTable& LooseStreamFunctions();

// The dispatchers: each forwards to the current table.
FileStreamHandle FileStreamOpen(const char* path, int flags);
int FileStreamClose(FileStreamHandle handle);
int64_t FileStreamTell(FileStreamHandle handle);
int FileStreamSeek(FileStreamHandle handle, int64_t offset, int origin);
size_t FileStreamRead(void* buffer, size_t elementSize, size_t count, FileStreamHandle handle);
int FileStreamEof(FileStreamHandle handle);
int FileStreamIdle(FileStreamHandle handle);
int FileStreamCurrentDir(char* buffer);

// Closes every archive that no open stream refers to (kit start-up and
// shut-down).
void CloseUnusedKitArchives();
// The number of archives the kit holds open.
int OpenKitArchiveCount();
