// Archives held in memory (data embedded in the program). Opening decodes the
// image in place; closing scrambles it back to its stored form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kitformats/archive_key.h"
#include "kitformats/dxa_format.h"

struct MemoryArchive {
  uint8_t* image = nullptr;
  size_t size = 0;
  ArchiveKey key{};
  DxaIndex index;

  MemoryArchive() = default;
  MemoryArchive(const MemoryArchive&) = delete;
  MemoryArchive& operator=(const MemoryArchive&) = delete;
  ~MemoryArchive();
};

// Opens the image with the derived key, else the fallback key. An empty
// string when open, else the reason (the image is then left as it was).
std::string OpenMemoryArchive(MemoryArchive* archive, uint8_t* image, size_t size, const ArchiveKeyString& key);
// Scrambles the image back; the archive no longer refers to it.
void CloseMemoryArchive(MemoryArchive* archive);

struct MemoryArchiveMember {
  bool found = false;
  size_t offset = 0;        // of the stored bytes within the image
  uint32_t size = 0;        // decoded size
  uint32_t storedSize = 0;  // bytes in the image
  bool compressed = false;
};
// Looks a member up by its path inside the archive ('/' or '\' separated).
MemoryArchiveMember FindMemoryArchiveMember(const MemoryArchive& archive, const char* path);
// The member's bytes (stored ones copied, compressed ones expanded). An empty
// string when done, else the reason.
std::string ReadMemoryArchiveMember(const MemoryArchive& archive, const MemoryArchiveMember& member,
                                    std::vector<uint8_t>* out);
