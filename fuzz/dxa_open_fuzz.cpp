// Any bytes as an archive, opened from memory and through the file layer;
// every member that the tables name is looked up and read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kitformats/dxa_format.h"
#include "kitformats/file_layer.h"
#include "kitformats/memory_archive.h"

namespace {

// Recursion stops below depth 16, and the path count stays at most 65, because the loop admits a
// push while the size is still 64.
void CollectPaths(const DxaIndex& index, uint32_t dirOffset, const std::string& prefix, int depth,
                  std::vector<std::string>* paths) {
  if (depth > 16 || paths->size() > 64) return;
  const DxaDirectory dir = ReadDxaDirectory(index, dirOffset);
  // Entry size depends on the header version; entry i of a directory is read at firstEntry plus i
  // times that size.
  const size_t entrySize = DxaFileEntrySize(index.header.version);
  for (uint32_t i = 0; i < dir.count && paths->size() <= 64; ++i) {
    const DxaFileEntry e = ReadDxaFileEntry(index, dir.firstEntry + static_cast<uint32_t>(i * entrySize));
    const std::string path = prefix + std::string(DxaStoredName(index, e));
    if (e.IsDirectory()) {
      // A directory entry's dataOffset is read as the offset of its own directory, and its name
      // becomes the prefix for its members.
      CollectPaths(index, e.dataOffset, path + "/", depth + 1, paths);
    } else {
      paths->push_back(path);
    }
  }
}

// mkdtemp rewrites the X characters in place, so this array then holds the directory's real name.
char scratchDir[] = "/tmp/qv_dxa_fuzz_XXXXXX";

void RemoveScratch() {
  std::remove((std::string(scratchDir) + "/pack.dxa").c_str());
  rmdir(scratchDir);
}

}  // namespace

// The file layer reads relative to the working directory: work in a scratch
// directory (corpus paths given to the fuzzer must be absolute).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Failing to make or enter the scratch directory aborts, since every later file step writes
  // relative to it.
  if (!mkdtemp(scratchDir) || chdir(scratchDir) != 0) std::abort();
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArchiveKeyString key;
  StoreArchiveKeyString(&key, "VOXT");
  std::vector<uint8_t> image(data, data + size);
  std::vector<std::string> paths;
  {
    MemoryArchive archive;
    // An empty result from OpenMemoryArchive is treated as success; only then are member paths
    // collected.
    if (OpenMemoryArchive(&archive, image.data(), image.size(), key).empty()) {
      CollectPaths(archive.index, 0, "", 0, &paths);
      for (const std::string& p : paths) {
        const MemoryArchiveMember m = FindMemoryArchiveMember(archive, p.c_str());
        std::vector<uint8_t> out;
        if (m.found) ReadMemoryArchiveMember(archive, m, &out);
      }
    }
  }
  // a.bin gives the file layer at least one path even when the memory open failed and found none.
  paths.push_back("a.bin");
  std::FILE* f = std::fopen("pack.dxa", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  FileLayer layer;
  SetLayerArchiveKey(layer, "VOXT");
  uint8_t buffer[512];
  for (const std::string& p : paths) {
    // Each path is opened under "pack/", the name of the written pack.dxa without its extension.
    const std::string inPack = "pack/" + p;
    const FileStreamHandle h = LayerOpen(layer, inPack.c_str(), 0).handle;
    if (h == 0) continue;
    while (LayerRead(layer, h, buffer, 1, sizeof buffer) > 0) {
    }
    // After the drain, a seek and a second read run on a stream already at its end.
    LayerSeek(layer, h, -3, 2);
    LayerRead(layer, h, buffer, 2, 8);
    LayerClose(layer, h);
  }
  FileFindResult r;
  const int search = LayerFindFirst(layer, "pack/*", &r);
  if (search >= 0) {
    // The search is stepped until LayerFindNext returns nonzero, then closed.
    while (LayerFindNext(layer, search, &r) == 0) {
    }
    LayerFindClose(layer, search);
  }
  return 0;
}
