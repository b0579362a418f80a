/*
 * Gives access to archives whose image lives in caller-owned memory. Opening tries the derived key
 * and then the fallback key, and checks the header, table block and index on decoded copies. Only
 * after all of that does it unscramble the whole image in place and record it with its key and
 * index. Closing scrambles the image back, and both the destructor and every open run it. A member
 * is first located by path and then copied or LZ-expanded, and both steps need an open archive.
 */
#include "kitformats/memory_archive.h"

#include <algorithm>
#include <cstring>

#include "kitformats/kit_paths.h"
#include "kitformats/lz.h"

MemoryArchive::~MemoryArchive() { CloseMemoryArchive(this); }

std::string OpenMemoryArchive(MemoryArchive* archive, uint8_t* image, size_t size, const ArchiveKeyString& key) {
  if (!archive || !image) return "no archive image";
  CloseMemoryArchive(archive);
  if (size < kDxaMagicBytes) return "archive image shorter than its header";
  // Each key is tried on a decoded copy of at most 32 leading bytes. A key whose magic does not
  // match moves on to the next one, but a matching magic followed by a bad header, table or index
  // ends the attempt with that reason.
  const ArchiveKey keys[2] = {DeriveArchiveKey(key), FallbackArchiveKey()};
  for (const ArchiveKey& k : keys) {
    uint8_t head[32];
    const size_t n = std::min(size, sizeof head);
    std::memcpy(head, image, n);
    XorWithArchiveKey(k, 0, head, n);
    DxaIndex index;
    if (!ParseDxaMagic(head, n, &index.header)) continue;
    if (!ParseDxaHeader(head, n, &index.header)) return "bad archive header";
    const DxaHeader& h = index.header;
    // Widened to 64 bits so offset plus size cannot wrap. The table is then copied and decoded at
    // its own offset, so the image stays untouched until every check has passed.
    if (uint64_t{h.tableOffset} + h.tableSize > size) return "table block beyond the end of the archive";
    index.tables.assign(image + h.tableOffset, image + h.tableOffset + h.tableSize);
    XorWithArchiveKey(k, h.tableOffset, index.tables.data(), index.tables.size());
    const std::string problem = ValidateDxaIndex(index, size);
    if (!problem.empty()) return problem;
    XorWithArchiveKey(k, 0, image, size);
    archive->image = image;
    archive->size = size;
    archive->key = k;
    archive->index = std::move(index);
    return "";
  }
  return "not an archive of this key";
}

void CloseMemoryArchive(MemoryArchive* archive) {
  if (!archive || !archive->image) return;
  XorWithArchiveKey(archive->key, 0, archive->image, archive->size);
  archive->image = nullptr;
  archive->size = 0;
  archive->index = DxaIndex{};
}

MemoryArchiveMember FindMemoryArchiveMember(const MemoryArchive& archive, const char* path) {
  MemoryArchiveMember m;
  if (!archive.image) return m;
  const KitPath p = SplitKitPath(path ? path : "");
  if (!p.ok) return m;
  const std::optional<uint32_t> entryOffset = FindDxaMember(archive.index, p.components);
  if (!entryOffset) return m;
  const DxaFileEntry e = ReadDxaFileEntry(archive.index, *entryOffset);
  m.found = true;
  m.offset = size_t{archive.index.header.dataOffset} + e.dataOffset;
  m.size = e.size;
  // Below version 2 an entry is never treated as compressed.
  m.compressed = archive.index.header.version >= 2 && e.IsCompressed();
  m.storedSize = e.StoredSize();
  return m;
}

std::string ReadMemoryArchiveMember(const MemoryArchive& archive, const MemoryArchiveMember& member,
                                    std::vector<uint8_t>* out) {
  if (!archive.image || !member.found || !out) return "no such member";
  // Checking offset first and then subtracting keeps offset plus stored size from overflowing.
  if (member.offset > archive.size || member.storedSize > archive.size - member.offset) return "member out of range";
  const uint8_t* stored = archive.image + member.offset;
  if (!member.compressed) {
    out->assign(stored, stored + member.storedSize);
    return "";
  }
  LzHeader h;
  if (!ReadLzHeader(stored, member.storedSize, &h) || h.encodedSize != member.storedSize ||
      h.decodedSize != member.size) {
    return "compressed member's sizes disagree with its LZ header";
  }
  // ReadLzHeader ensures encodedSize is at least 9, so the body length cannot underflow. For
  // example, 19 stored bytes leave a 10-byte body that can yield at most 27,320 bytes, so a header
  // claiming more is refused before the vector is sized.
  if (uint64_t{h.decodedSize} > (uint64_t{h.encodedSize} - kLzHeaderSize) * kLzMaxExpansion) {
    return "compressed member's decoded size is out of reach of its body";
  }
  out->assign(member.size, 0);
  uint8_t none = 0;  // a destination even for an empty member, so its body is still checked
  const LzResult r = LzDecode(stored, member.storedSize, out->empty() ? &none : out->data(), out->size());
  if (!r.ok) {
    out->clear();
    return r.error;
  }
  return "";
}
