// Writes archives in the kit's format (the packer tool and test fixtures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kitformats/archive_key.h"

// One file or directory of the tree to pack. Names are stored as given
// (code page bytes); the root's name is not stored.
struct DxaWriteEntry {
  std::string name;
  bool directory = false;
  std::vector<uint8_t> data;
  uint64_t created = 0;  // Windows file times
  uint64_t accessed = 0;
  uint64_t written = 0;
  std::vector<DxaWriteEntry> children;
};

struct DxaWriteOptions {
  uint16_t version = 4;   // 0 to 4
  bool compress = false;  // version 2 and later: members that shrink are LZ-compressed
  uint32_t codePage = 932;
  ArchiveKey key{};
};

// The scrambled archive image; empty when the version is above 4 or the tree
// does not fit the format's 32-bit fields.
std::vector<uint8_t> BuildDxaArchive(const DxaWriteEntry& root, const DxaWriteOptions& options);

// Convenience for building trees.
DxaWriteEntry DxaFile(std::string name, std::vector<uint8_t> data);
DxaWriteEntry DxaDir(std::string name, std::vector<DxaWriteEntry> children);
