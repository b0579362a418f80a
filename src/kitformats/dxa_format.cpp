/*
 * Parses the archive header from its unscrambled first bytes, checks the table block, and finds
 * members in it. ParseDxaMagic and ParseDxaHeader fill a DxaHeader. ValidateDxaIndex then
 * bounds-checks every directory, file entry, name and member range reachable from the root. The
 * readers and lookups after it do no range checks of their own, so they rely on that validation. A
 * lookup turns each path component into its search form with MakeDxaSearchName and compares it
 * with the search form stored in each name entry, going down from the root directory (offset 0)
 * one directory at a time.
 */
#include "kitformats/dxa_format.h"

#include <cstring>

namespace {

// Little-endian loads; Load64 joins two 32-bit halves, low half first.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint64_t Load64(const uint8_t* p) { return Load32(p) | static_cast<uint64_t>(Load32(p + 4)) << 32; }

// True when the byte range [offset, offset + size) lies inside the table block; two comparisons
// are used so that a huge offset or size cannot wrap around.
bool InTable(const DxaIndex& index, uint64_t offset, uint64_t size) {
  return offset <= index.tables.size() && size <= index.tables.size() - offset;
}

constexpr size_t kNameHeaderSize = 4;

// Checks one name entry: its header, search name and a terminated stored name.
bool NameEntryFits(const DxaIndex& index, uint32_t nameOffset) {
  if (!InTable(index, nameOffset, kNameHeaderSize)) return false;
  const uint64_t units = Load16(index.tables.data() + nameOffset);
  // The stored name starts after the 4-byte header and the 4 * units bytes of search name, so
  // units 2 puts it 12 bytes past nameOffset.
  const uint64_t stored = uint64_t{nameOffset} + kNameHeaderSize + 4 * units;
  if (!InTable(index, stored, 0)) return false;
  // A zero byte must follow somewhere in the block so that DxaStoredName's length scan stops
  // inside it; a stored name starting at the very end gets a zero-length search and fails.
  return std::memchr(index.tables.data() + stored, 0, index.tables.size() - stored) != nullptr;
}

// Units and parity are compared before the bytes. Equal units make name.bytes exactly as long as
// the stored search name, which NameEntryFits has placed inside the block.
bool SearchNameEquals(const DxaIndex& index, uint32_t nameOffset, const DxaSearchName& name) {
  const uint8_t* p = index.tables.data() + nameOffset;
  return Load16(p) == name.units && Load16(p + 2) == name.parity &&
         std::memcmp(p + kNameHeaderSize, name.bytes.data(), name.bytes.size()) == 0;
}

std::optional<uint32_t> FindInDirectory(const DxaIndex& index, uint32_t directoryOffset, std::string_view component,
                                        bool wantDirectory) {
  const DxaSearchName name = MakeDxaSearchName(component, index.header.codePage);
  // Units is 0 only when the name is too long to have a search form, and such a name can match
  // nothing.
  if (name.units == 0) return std::nullopt;
  const DxaDirectory dir = ReadDxaDirectory(index, directoryOffset);
  const size_t entrySize = DxaFileEntrySize(index.header.version);
  for (uint32_t i = 0; i < dir.count; ++i) {
    // The entries of a directory are consecutive: entry i sits at firstEntry + i * entrySize in
    // the file-entry table, and that offset, relative to the table, is what is returned.
    const uint32_t entryOffset = dir.firstEntry + static_cast<uint32_t>(i * entrySize);
    const DxaFileEntry entry = ReadDxaFileEntry(index, entryOffset);
    // Only entries of the wanted kind are compared, so a file never ends a directory lookup of the
    // same name.
    if (entry.IsDirectory() != wantDirectory) continue;
    if (SearchNameEquals(index, entry.nameOffset, name)) return entryOffset;
  }
  return std::nullopt;
}

}  // namespace

// Version 4 adds the 4-byte code page to the header, and version 2 adds the 4-byte compressed size
// to each file entry.
size_t DxaHeaderSize(uint16_t version) { return version >= 4 ? 28 : 24; }
size_t DxaFileEntrySize(uint16_t version) { return version >= 2 ? 44 : 40; }

// Reads only the first 8 bytes. The fields are filled even when the magic does not match.
bool ParseDxaMagic(const uint8_t* bytes, size_t n, DxaHeader* header) {
  if (n < kDxaMagicBytes) return false;
  header->magic = Load16(bytes);
  header->version = Load16(bytes + 2);
  header->tableSize = Load32(bytes + 4);
  return header->magic == kDxaMagic;
}

bool ParseDxaHeader(const uint8_t* bytes, size_t n, DxaHeader* header) {
  if (!ParseDxaMagic(bytes, n, header) || header->version > kDxaMaxVersion) return false;
  if (n < DxaHeaderSize(header->version)) return false;
  header->dataOffset = Load32(bytes + 8);
  header->tableOffset = Load32(bytes + 12);
  header->fileTableOffset = Load32(bytes + 16);
  header->directoryTableOffset = Load32(bytes + 20);
  // Headers before version 4 have no code-page field and get code page 932.
  header->codePage = header->version >= 4 ? Load32(bytes + 24) : kDxaDefaultCodePage;
  return true;
}

std::string ValidateDxaIndex(const DxaIndex& index, uint64_t archiveSize) {
  const DxaHeader& h = index.header;
  if (h.magic != kDxaMagic) return "not an archive";
  if (h.version > kDxaMaxVersion) return "archive version above 4";
  // The block must be exactly tableSize bytes. The sums below are taken in 64 bits so that the
  // 32-bit fields cannot wrap.
  if (index.tables.size() != h.tableSize) return "table block size mismatch";
  if (uint64_t{h.tableOffset} + h.tableSize > archiveSize) return "table block beyond the end of the archive";
  if (h.dataOffset > archiveSize) return "data area beyond the end of the archive";
  if (!InTable(index, uint64_t{h.directoryTableOffset}, kDxaDirectoryEntrySize)) return "root directory out of range";
  if (!InTable(index, h.fileTableOffset, 0)) return "file-entry table out of range";

  const size_t entrySize = DxaFileEntrySize(h.version);
  // In a sound archive every file entry belongs to one directory, so the
  // directories together list no more entries than the table can hold.
  uint64_t entryBudget = index.tables.size() / entrySize;
  // One flag for each possible 16-byte directory slot in the block. Reaching a slot twice means a
  // cycle or a directory listed twice, and both are refused.
  std::vector<bool> visited(index.tables.size() / kDxaDirectoryEntrySize + 1, false);
  // A depth-first walk from the root at offset 0, using an explicit stack instead of recursion.
  std::vector<uint32_t> pending{0};
  while (!pending.empty()) {
    const uint32_t dirOffset = pending.back();
    pending.pop_back();
    if (dirOffset % kDxaDirectoryEntrySize != 0) return "misaligned directory entry";
    if (!InTable(index, uint64_t{h.directoryTableOffset} + dirOffset, kDxaDirectoryEntrySize)) {
      return "directory entry out of range";
    }
    const size_t slot = dirOffset / kDxaDirectoryEntrySize;
    if (slot >= visited.size() || visited[slot]) return "directory tree has a loop";
    visited[slot] = true;
    const DxaDirectory dir = ReadDxaDirectory(index, dirOffset);
    // Each directory's count is charged against the budget. For example, a 1000-byte block with
    // 44-byte entries allows 22 entries in all, which bounds the whole walk.
    if (dir.count > entryBudget) return "directory lists more entries than the table holds";
    entryBudget -= dir.count;
    if (!InTable(index, uint64_t{h.fileTableOffset} + dir.firstEntry, uint64_t{dir.count} * entrySize)) {
      return "file entries out of range";
    }
    for (uint32_t i = 0; i < dir.count; ++i) {
      const DxaFileEntry entry = ReadDxaFileEntry(index, dir.firstEntry + static_cast<uint32_t>(i * entrySize));
      if (!NameEntryFits(index, entry.nameOffset)) return "name entry out of range";
      if (entry.IsDirectory()) {
        // A directory entry's dataOffset is its directory-table offset; it is checked when it is
        // popped.
        pending.push_back(entry.dataOffset);
        continue;
      }
      // Only member data is checked against the archive length; the stored size is the compressed
      // size when the member is compressed.
      if (uint64_t{h.dataOffset} + entry.dataOffset + entry.StoredSize() > archiveSize) {
        return "member data beyond the end of the archive";
      }
    }
  }
  return "";
}

// No bounds checks here: fileEntryOffset is relative to the file-entry table and must come from a
// validated directory.
DxaFileEntry ReadDxaFileEntry(const DxaIndex& index, uint32_t fileEntryOffset) {
  const uint8_t* p = index.tables.data() + index.header.fileTableOffset + fileEntryOffset;
  DxaFileEntry e;
  e.nameOffset = Load32(p);
  e.attributes = Load32(p + 4);
  e.created = Load64(p + 8);
  e.accessed = Load64(p + 16);
  e.written = Load64(p + 24);
  e.dataOffset = Load32(p + 32);
  e.size = Load32(p + 36);
  // Entries before version 2 have no compressed-size field and read as stored.
  e.compressedSize = index.header.version >= 2 ? Load32(p + 40) : kDxaStored;
  return e;
}

DxaDirectory ReadDxaDirectory(const DxaIndex& index, uint32_t directoryOffset) {
  const uint8_t* p = index.tables.data() + index.header.directoryTableOffset + directoryOffset;
  // Fields in table order: own file entry, parent, entry count, first entry offset.
  return DxaDirectory{Load32(p), Load32(p + 4), Load32(p + 8), Load32(p + 12)};
}

std::string_view DxaStoredName(const DxaIndex& index, const DxaFileEntry& entry) {
  const size_t units = Load16(index.tables.data() + entry.nameOffset);
  const char* name =
      reinterpret_cast<const char*>(index.tables.data() + entry.nameOffset + kNameHeaderSize + 4 * units);
  // The string_view scans to the terminating zero, which NameEntryFits guarantees lies within the
  // block.
  return std::string_view(name);
}

bool IsDoubleByteLead(uint8_t b, uint32_t codePage) {
  // Shift-JIS lead bytes are 0x81-0x9F and 0xE0-0xFC. Every other code page counts any byte from
  // 0x80 up as a lead byte.
  if (codePage == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return b >= 0x80;
}

DxaSearchName MakeDxaSearchName(std::string_view name, uint32_t codePage) {
  DxaSearchName s;
  // There is always at least one zero byte of padding: 3 characters take 1 unit, 4 take 2 (8
  // bytes, 4 of them zeros), and 5 take 2.
  const size_t units = (name.size() + 4) / 4;
  if (units > 0xFFFF) return s;  // no stored name can be this long
  s.units = static_cast<uint16_t>(units);
  s.bytes.assign(units * 4, 0);
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(name[i]);
    // A lead byte and its trail byte are copied unchanged, so a trail byte in a-z is not
    // upper-cased. A lead byte that is the last byte falls through unchanged.
    if (IsDoubleByteLead(b, codePage) && i + 1 < name.size()) {
      s.bytes[i] = b;
      s.bytes[i + 1] = static_cast<uint8_t>(name[i + 1]);
      ++i;
      continue;
    }
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    s.bytes[i] = b;
  }
  // Parity is the byte sum cut to 16 bits; for example, "ab" gives 0x41 + 0x42 = 0x83.
  unsigned parity = 0;
  for (uint8_t b : s.bytes) parity += b;
  s.parity = static_cast<uint16_t>(parity);
  return s;
}

// Each component must name a directory entry, and that entry's dataOffset is the child's directory
// offset. With no components the result is the root, 0.
std::optional<uint32_t> FindDxaDirectory(const DxaIndex& index, const std::vector<std::string>& components) {
  uint32_t dir = 0;
  for (const std::string& c : components) {
    const std::optional<uint32_t> entry = FindInDirectory(index, dir, c, true);
    if (!entry) return std::nullopt;
    dir = ReadDxaFileEntry(index, *entry).dataOffset;
  }
  return dir;
}

// All components but the last are directories, and the last must be a non-directory. The result is
// the member's entry offset relative to the file-entry table.
std::optional<uint32_t> FindDxaMember(const DxaIndex& index, const std::vector<std::string>& components) {
  if (components.empty()) return std::nullopt;
  const std::vector<std::string> dirs(components.begin(), components.end() - 1);
  const std::optional<uint32_t> dir = FindDxaDirectory(index, dirs);
  if (!dir) return std::nullopt;
  return FindInDirectory(index, *dir, components.back(), false);
}
