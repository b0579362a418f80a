// The layout of the kit's archive files (".DXA") and the lookups within their
// decoded table block. All integers are little-endian.
//
// Header: magic "DX", version 0..4, table block size, data area offset, table
// block offset, file-entry table offset and directory table offset within the
// block, and (version 4) the code page of the names. The table block holds
// the name table (at 0), the file-entry table (40 bytes an entry, 44 from
// version 2) and the directory table (16 bytes an entry, the root first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint16_t kDxaMagic = 0x5844;
inline constexpr uint16_t kDxaMaxVersion = 4;
inline constexpr uint32_t kDxaDirectoryAttribute = 0x10;
inline constexpr uint32_t kDxaStored = 0xFFFFFFFFu;  // compressed size of a stored member
inline constexpr uint32_t kDxaNoParent = 0xFFFFFFFFu;
inline constexpr uint32_t kDxaDefaultCodePage = 932;
inline constexpr size_t kDxaDirectoryEntrySize = 16;
inline constexpr size_t kDxaMagicBytes = 8;  // read first to check the key

struct DxaHeader {
  uint16_t magic = 0;
  uint16_t version = 0;
  uint32_t tableSize = 0;
  uint32_t dataOffset = 0;
  uint32_t tableOffset = 0;
  uint32_t fileTableOffset = 0;
  uint32_t directoryTableOffset = 0;
  uint32_t codePage = kDxaDefaultCodePage;
};

struct DxaFileEntry {
  uint32_t nameOffset = 0;
  uint32_t attributes = 0;
  uint64_t created = 0;  // Windows file times (100 ns units since 1601)
  uint64_t accessed = 0;
  uint64_t written = 0;
  uint32_t dataOffset = 0;  // files: within the data area; directories: their directory entry
  uint32_t size = 0;        // decoded size
  uint32_t compressedSize = kDxaStored;
  bool IsDirectory() const { return (attributes & kDxaDirectoryAttribute) != 0; }
  bool IsCompressed() const { return compressedSize != kDxaStored; }
  uint32_t StoredSize() const { return IsCompressed() ? compressedSize : size; }
};

struct DxaDirectory {
  uint32_t fileEntry = 0;
  uint32_t parent = kDxaNoParent;
  uint32_t count = 0;
  uint32_t firstEntry = 0;
};

// The parsed header and the decoded table block of one archive.
struct DxaIndex {
  DxaHeader header;
  std::vector<uint8_t> tables;
};

size_t DxaHeaderSize(uint16_t version);
size_t DxaFileEntrySize(uint16_t version);

// Parses the decoded header bytes (at least 8; the full header for the rest).
// The first form reads magic and version only.
bool ParseDxaMagic(const uint8_t* bytes, size_t n, DxaHeader* header);
bool ParseDxaHeader(const uint8_t* bytes, size_t n, DxaHeader* header);

// Checks the header against the archive's length, then every directory
// reachable from the root, its file entries, their names and the data range
// of every member. An empty string when the index is sound, else the reason.
std::string ValidateDxaIndex(const DxaIndex& index, uint64_t archiveSize);

// Entry readers for a validated index.
DxaFileEntry ReadDxaFileEntry(const DxaIndex& index, uint32_t fileEntryOffset);
DxaDirectory ReadDxaDirectory(const DxaIndex& index, uint32_t directoryOffset);
std::string_view DxaStoredName(const DxaIndex& index, const DxaFileEntry& entry);

// True when b starts a double-byte character in the code page (932 Shift-JIS,
// else 936, 949 and 950 whose lead bytes are 0x80 and above).
bool IsDoubleByteLead(uint8_t b, uint32_t codePage);

// The search form of a name: single-byte a-z upper-cased, double-byte
// characters kept, zero-padded to units of 4 bytes with at least one zero.
struct DxaSearchName {
  uint16_t units = 0;
  uint16_t parity = 0;
  std::vector<uint8_t> bytes;  // 4 * units
};
DxaSearchName MakeDxaSearchName(std::string_view name, uint32_t codePage);

// The file entry of the member at the inner path (components separated,
// directories first), or nothing when a component is missing.
std::optional<uint32_t> FindDxaMember(const DxaIndex& index, const std::vector<std::string>& components);
// The directory entry reached by walking directory components from the root.
std::optional<uint32_t> FindDxaDirectory(const DxaIndex& index, const std::vector<std::string>& components);
