/*
 * Builds a whole scrambled archive in memory from a tree of DxaWriteEntry values. Directories are
 * visited breadth-first. Each one appends its directory record, and its children's name entries,
 * file entries and member data, to separate buffers. Those buffers are then laid out as header,
 * data area, names, file entries and directory records, and the whole image is XORed with the key
 * from file offset 0.
 */
#include "kitformats/dxa_writer.h"

#include <limits>

#include "kitformats/dxa_format.h"
#include "kitformats/lz.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes only the low 32 bits; BuildDxaArchive checks that the total image fits in 32 bits before
// returning it.
void Put32(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, v);
  Put32(out, v >> 32);
}

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

// Appends a name entry; returns its offset.
uint64_t PutName(std::vector<uint8_t>& names, const std::string& name, uint32_t codePage) {
  // The offset is relative to the names buffer, which becomes the start of the table block, so it
  // is the table-relative name offset that readers use.
  const uint64_t offset = names.size();
  const DxaSearchName search = MakeDxaSearchName(name, codePage);
  Put16(names, search.units);
  Put16(names, search.parity);
  names.insert(names.end(), search.bytes.begin(), search.bytes.end());
  names.insert(names.end(), name.begin(), name.end());
  names.push_back(0);
  return offset;
}

}  // namespace

DxaWriteEntry DxaFile(std::string name, std::vector<uint8_t> data) {
  DxaWriteEntry e;
  e.name = std::move(name);
  e.data = std::move(data);
  return e;
}

DxaWriteEntry DxaDir(std::string name, std::vector<DxaWriteEntry> children) {
  DxaWriteEntry e;
  e.name = std::move(name);
  e.directory = true;
  e.children = std::move(children);
  return e;
}

std::vector<uint8_t> BuildDxaArchive(const DxaWriteEntry& root, const DxaWriteOptions& options) {
  if (options.version > kDxaMaxVersion) return {};
  const size_t headerSize = DxaHeaderSize(options.version);
  const bool canCompress = options.compress && options.version >= 2;

  std::vector<uint8_t> data, names, files, dirs;
  // Directories in breadth-first order; each one's entries are consecutive.
  std::vector<const DxaWriteEntry*> order{&root};
  // These run parallel to order and hold each directory's own file-entry offset and its parent's
  // directory offset; the root has neither.
  std::vector<uint64_t> ownFileEntry{kDxaNoParent};
  std::vector<uint64_t> parentDir{kDxaNoParent};
  for (size_t d = 0; d < order.size(); ++d) {
    const DxaWriteEntry& dir = *order[d];
    Put32(dirs, ownFileEntry[d]);
    Put32(dirs, parentDir[d]);
    Put32(dirs, dir.children.size());
    // This directory's first entry. Its children are written next, all together, so readers can
    // step through them by the entry size.
    Put32(dirs, files.size());
    for (const DxaWriteEntry& child : dir.children) {
      const uint64_t entryOffset = files.size();
      Put32(files, PutName(names, child.name, options.codePage));
      Put32(files, child.directory ? kDxaDirectoryAttribute : 0x20u);
      Put64(files, child.created);
      Put64(files, child.accessed);
      Put64(files, child.written);
      uint64_t compressedSize = kDxaStored;
      if (child.directory) {
        // A child directory will sit at index order.size() once it is pushed, so its
        // directory-table offset is that index times 16. The root's first subdirectory gets 16.
        Put32(files, order.size() * kDxaDirectoryEntrySize);
        Put32(files, 0);
        order.push_back(&child);
        ownFileEntry.push_back(entryOffset);
        parentDir.push_back(d * kDxaDirectoryEntrySize);
      } else {
        Put32(files, data.size());
        Put32(files, child.data.size());
        // A member over 32 bits fails the whole build.
        if (child.data.size() > kMax32) return {};
        std::vector<uint8_t> packed;
        if (canCompress) packed = LzEncode(child.data.data(), child.data.size(), LzEncodeMode::kMatching);
        // An empty encoder result, or one that saves nothing, stores the member as is.
        if (!packed.empty() && packed.size() < child.data.size()) {
          compressedSize = packed.size();
          data.insert(data.end(), packed.begin(), packed.end());
        } else {
          data.insert(data.end(), child.data.begin(), child.data.end());
        }
      }
      // Only version 2 and later carry the compressed size, which matches DxaFileEntrySize.
      if (options.version >= 2) Put32(files, compressedSize);
    }
  }

  const uint64_t fileTableOffset = names.size();
  const uint64_t dirTableOffset = fileTableOffset + files.size();
  const uint64_t tableSize = dirTableOffset + dirs.size();
  // The data area directly follows the header, so dataOffset is the header size and the tables
  // start right after the data.
  const uint64_t tableOffset = headerSize + data.size();
  if (tableOffset + tableSize > kMax32) return {};

  std::vector<uint8_t> out;
  out.reserve(tableOffset + tableSize);
  Put16(out, kDxaMagic);
  Put16(out, options.version);
  Put32(out, tableSize);
  Put32(out, headerSize);
  Put32(out, tableOffset);
  Put32(out, fileTableOffset);
  Put32(out, dirTableOffset);
  if (options.version >= 4) Put32(out, options.codePage);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), names.begin(), names.end());
  out.insert(out.end(), files.begin(), files.end());
  out.insert(out.end(), dirs.begin(), dirs.end());
  // Scrambling from offset 0 keys each byte by its position in the file, which lets readers
  // unscramble from any offset.
  XorWithArchiveKey(options.key, 0, out.data(), out.size());
  return out;
}
