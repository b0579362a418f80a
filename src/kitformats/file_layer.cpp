/*
 * Serves game files either as members of .DXA archives or as loose files, behind handles into the
 * fixed stream table of one FileLayer. LayerOpen first asks ArchiveLookup whether a directory
 * prefix of the path is an archive. If so, it takes a counted reference on a shared archive slot,
 * and the member stream keeps that reference until LayerClose. Stored members are read straight
 * from the archive file and unscrambled by file offset. Compressed ones are expanded into a
 * buffer, either at once or on the background FileAccessThread, and Close, Tell, Seek, Read and
 * Eof first wait for that expansion through FinishPending. currentDir is the base for resolving
 * paths.
 */
#include "kitformats/file_layer.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "kitformats/file_layer_internal.h"
#include "kitformats/kit_paths.h"

FileLayer::FileLayer() = default;

FileLayer::~FileLayer() {
  // Background expansions finish before the streams they fill go away.
  fileAccess.reset();
}

// One layer for the process, built on the first call and destroyed at program exit.
FileLayer& ProcessFileLayer() {
  static FileLayer layer;
  return layer;
}

// Only archives opened later use the new key; an archive already in a slot is reused with the key
// it was opened with.
void SetLayerArchiveKey(FileLayer& layer, const char* key) { StoreArchiveKeyString(&layer.key, key); }

namespace {

// A handle is the tag bits ORed with the slot number, so StreamOf can reject values without the
// tag, such as 0, before indexing.
FileStreamHandle HandleOfSlot(size_t slot) { return kStreamHandleTag | static_cast<uint32_t>(slot); }

LayerStream* StreamOf(FileLayer& layer, FileStreamHandle handle) {
  if ((handle & kStreamHandleTag) != kStreamHandleTag) return nullptr;
  const uint32_t slot = handle & ~kStreamHandleTag;
  if (slot >= kMaxOpenStreams) return nullptr;
  return layer.streams[slot].get();
}

// Lowest empty stream slot, or -1 when all are in use.
int FreeStreamSlot(const FileLayer& layer) {
  for (size_t i = 0; i < kMaxOpenStreams; ++i) {
    if (!layer.streams[i]) return static_cast<int>(i);
  }
  return -1;
}

// Joins messages with newlines; an empty message adds nothing.
void AppendMessage(std::string* to, const std::string& message) {
  if (message.empty()) return;
  if (!to->empty()) to->push_back('\n');
  *to += message;
}

// Takes over a finished background expansion.
void FinishPending(FileLayer& layer, LayerStream& s) {
  if (!s.pending) return;
  // fileAccess exists whenever pending is set, because ArchiveFileOpen creates it before
  // submitting. A failed expansion marks the stream damaged, and reads then return 0.
  layer.fileAccess->Wait(*s.pending);
  if (s.pending->ok) {
    s.decoded = std::move(s.pending->out);
  } else {
    s.damaged = true;
  }
  s.pending.reset();
}

// Takes a reference of the archive at path, opening it when no slot has it.
int AcquireArchive(FileLayer& layer, const std::string& path, std::string* message) {
  // Open archives are known by their canonical path, so the same file reached
  // by another spelling is shared and a changed working directory is noticed.
  char canonicalBuffer[PATH_MAX];
  // A path that realpath cannot resolve fails without a message.
  if (!realpath(path.c_str(), canonicalBuffer)) return -1;
  const std::string canonical = canonicalBuffer;
  for (size_t i = 0; i < kMaxOpenArchives; ++i) {
    if (layer.archives[i] && layer.archives[i]->canonicalPath == canonical) {
      ++layer.archives[i]->references;
      return static_cast<int>(i);
    }
  }
  auto freeSlot = [&]() -> int {
    for (size_t i = 0; i < kMaxOpenArchives; ++i) {
      if (!layer.archives[i]) return static_cast<int>(i);
    }
    return -1;
  };
  int slot = freeSlot();
  // With every slot taken, archives that nothing references any more are closed and the search
  // runs again.
  if (slot < 0) {
    CloseUnusedArchives(layer);
    slot = freeSlot();
  }
  if (slot < 0) return -1;
  std::string error;
  std::unique_ptr<LayerArchive> archive = OpenArchiveFile(path, layer.key, &error);
  if (!archive) {
    AppendMessage(message, error);
    return -1;
  }
  // The caller owns this first reference and gives it back through ReleaseArchive or by closing
  // the stream.
  archive->references = 1;
  archive->canonicalPath = canonical;
  layer.archives[slot] = std::move(archive);
  return slot;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

ArchiveLookupResult ArchiveLookup(FileLayer& layer, const char* path) {
  ArchiveLookupResult result;
  const KitPath p = SplitKitPath(path ? path : "");
  if (!p.ok) return result;
  std::string dir = layer.currentDir;
  // Every directory prefix, shortest first: "a/b/c.png" tries a.DXA, then a/b.DXA.
  for (size_t k = 0; k + 1 < p.components.size(); ++k) {
    const std::optional<std::string> archivePath = ResolveEntry(dir, p.components[k] + ".DXA");
    // The first archive that opens wins, with inner set to the rest of the path. One that fails to
    // open only adds its error to result.message, and the walk goes on into the loose directory of
    // that name.
    if (archivePath && IsRegularFile(*archivePath)) {
      const int slot = AcquireArchive(layer, *archivePath, &result.message);
      if (slot >= 0) {
        result.slot = slot;
        result.inner.assign(p.components.begin() + static_cast<std::ptrdiff_t>(k + 1), p.components.end());
        return result;
      }
    }
    const std::optional<std::string> next = ResolveEntry(dir, p.components[k]);
    // With no loose directory to go into, the walk ends with no archive.
    if (!next) break;
    dir = *next;
  }
  return result;
}

// Only lowers the count. An archive with no references stays open, and AcquireArchive can reuse
// it, until CloseUnusedArchives runs.
void ReleaseArchive(FileLayer& layer, int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= kMaxOpenArchives || !layer.archives[slot]) return;
  --layer.archives[slot]->references;
}

void CloseUnusedArchives(FileLayer& layer) {
  for (std::unique_ptr<LayerArchive>& a : layer.archives) {
    if (a && a->references <= 0) a.reset();
  }
}

int OpenArchiveCount(const FileLayer& layer) {
  int n = 0;
  for (const std::unique_ptr<LayerArchive>& a : layer.archives) n += a ? 1 : 0;
  return n;
}

// Takes over the archive reference from the caller. Each failure after the slot check releases it;
// on success the stream holds it until LayerClose.
StreamOpenResult ArchiveFileOpen(FileLayer& layer, int slot, const std::vector<std::string>& inner, int flags) {
  StreamOpenResult result;
  if (slot < 0 || static_cast<size_t>(slot) >= kMaxOpenArchives || !layer.archives[slot]) return result;
  LayerArchive& archive = *layer.archives[slot];
  const int streamSlot = FreeStreamSlot(layer);
  if (streamSlot < 0) {
    ReleaseArchive(layer, slot);
    result.message = kTooManyStreamsText;
    return result;
  }
  // A member missing from the archive fails quietly.
  const std::optional<uint32_t> entryOffset = FindDxaMember(archive.index, inner);
  if (!entryOffset) {
    ReleaseArchive(layer, slot);
    return result;
  }
  std::unique_ptr<LayerStream> s(new (std::nothrow) LayerStream);
  if (!s) {
    ReleaseArchive(layer, slot);
    result.message = kNoStreamMemoryText;
    return result;
  }
  s->member = true;
  s->archiveSlot = slot;
  s->entry = ReadDxaFileEntry(archive.index, *entryOffset);
  // Absolute file offset of the member's first byte: the start of the data area plus the member's
  // offset within it.
  s->dataStart = uint64_t{archive.index.header.dataOffset} + s->entry.dataOffset;
  s->compressed = archive.index.header.version >= 2 && s->entry.IsCompressed();
  // Stored members keep no buffer; their reads go to the archive file.
  if (s->compressed) {
    auto job = std::make_shared<MemberExpansion>();
    job->fd = archive.file.fd;
    job->offset = s->dataStart;
    job->compressedSize = s->entry.compressedSize;
    job->size = s->entry.size;
    job->key = archive.key;
    // The job is shared by the stream, as pending, and the background thread. The thread is
    // created on the first asynchronous open.
    if (flags & kStreamAsync) {
      if (!layer.fileAccess) layer.fileAccess = std::make_unique<FileAccessThread>();
      s->pending = job;
      layer.fileAccess->Submit(std::move(job));
    } else {
      // If a synchronous expansion fails, the open is refused with the archive path and the job's
      // error.
      RunMemberExpansion(job.get());
      if (!job->ok) {
        ReleaseArchive(layer, slot);
        result.message = "archive " + archive.path + ": member is damaged: " + job->error;
        return result;
      }
      s->decoded = std::move(job->out);
    }
  }
  layer.streams[streamSlot] = std::move(s);
  result.handle = HandleOfSlot(static_cast<size_t>(streamSlot));
  return result;
}

// flags are ignored. A refused path gives a message, while a missing or non-regular file, or one
// that fopen cannot open, fails silently.
StreamOpenResult LayerOpenLoose(FileLayer& layer, const char* path, int /*flags*/) {
  StreamOpenResult result;
  const int streamSlot = FreeStreamSlot(layer);
  if (streamSlot < 0) {
    result.message = kTooManyStreamsText;
    return result;
  }
  const KitPath p = SplitKitPath(path ? path : "");
  if (!p.ok) {
    result.message = "file path refused (" + p.error + "): " + (path ? path : "(null)");
    return result;
  }
  const std::optional<std::string> resolved = ResolvePath(layer.currentDir, p.components);
  if (!resolved || !IsRegularFile(*resolved)) return result;
  FilePtr file(std::fopen(resolved->c_str(), "rb"));
  if (!file) return result;
  std::unique_ptr<LayerStream> s(new (std::nothrow) LayerStream);
  if (!s) {
    result.message = kNoStreamMemoryText;
    return result;
  }
  s->loose = std::move(file);
  layer.streams[streamSlot] = std::move(s);
  result.handle = HandleOfSlot(static_cast<size_t>(streamSlot));
  return result;
}

StreamOpenResult LayerOpen(FileLayer& layer, const char* path, int flags) {
  StreamOpenResult result;
  // Checked before the lookup so that no archive reference is taken when no stream could hold it.
  if (FreeStreamSlot(layer) < 0) {
    result.message = kTooManyStreamsText;
    return result;
  }
  ArchiveLookupResult lookup = ArchiveLookup(layer, path);
  if (lookup.slot >= 0) {
    result = ArchiveFileOpen(layer, lookup.slot, lookup.inner, flags);
  } else {
    result = LayerOpenLoose(layer, path, flags);
  }
  // Lookup errors come first, then the open's own message. A loose file opened after an archive
  // failed to open still reports that failure.
  std::string message = std::move(lookup.message);
  AppendMessage(&message, result.message);
  result.message = std::move(message);
  return result;
}

int LayerClose(FileLayer& layer, FileStreamHandle handle) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s) return -1;
  // Waits for a running expansion before the reference is released, since the job reads through
  // the archive's descriptor and an unreferenced archive may be closed.
  FinishPending(layer, *s);
  if (s->member) ReleaseArchive(layer, s->archiveSlot);
  layer.streams[handle & ~kStreamHandleTag].reset();
  return 0;
}

int64_t LayerTell(FileLayer& layer, FileStreamHandle handle) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s) return -1;
  FinishPending(layer, *s);
  if (!s->member) return ftello(s->loose.get());
  return static_cast<int64_t>(s->position);
}

int LayerSeek(FileLayer& layer, FileStreamHandle handle, int64_t offset, int origin) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s || origin < 0 || origin > 2) return -1;
  FinishPending(layer, *s);
  if (!s->member) {
    // Origins 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END.
    static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return fseeko(s->loose.get(), static_cast<off_t>(offset), kWhence[origin]) == 0 ? 0 : -1;
  }
  const int64_t size = s->entry.size;
  int64_t base = 0;
  if (origin == 1) base = static_cast<int64_t>(s->position);
  if (origin == 2) base = size;
  // Clamped to 0..size; offsets far out of range clamp without overflow.
  int64_t target = 0;
  // For example, with size 100, position 40 and origin 1, offset 100 exceeds 100 - 40 = 60 and
  // gives 100, and offset -50 is below -40 and gives 0.
  if (offset > size - base) {
    target = size;
  } else if (offset < -base) {
    target = 0;
  } else {
    target = base + offset;
  }
  s->position = static_cast<uint64_t>(target);
  // A member seek never fails for a valid handle and origin, and it clears end-of-file.
  s->eof = false;
  return 0;
}

size_t LayerRead(FileLayer& layer, FileStreamHandle handle, void* buffer, size_t elementSize, size_t count) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s || !buffer || elementSize == 0 || count == 0) return 0;
  FinishPending(layer, *s);
  if (!s->member) return std::fread(buffer, elementSize, count, s->loose.get());
  if (s->damaged || s->eof) return 0;
  const uint64_t size = s->entry.size;
  // End-of-file is set only by a read attempted at or past the end, as with stdio.
  if (s->position >= size) {
    s->eof = true;
    return 0;
  }
  // The byte count saturates instead of wrapping when elementSize * count overflows.
  const size_t wanted = count > std::numeric_limits<size_t>::max() / elementSize ? std::numeric_limits<size_t>::max()
                                                                                 : elementSize * count;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(wanted, size - s->position));
  if (s->compressed) {
    std::memcpy(buffer, s->decoded.get() + s->position, n);
  } else {
    // In chunks, so each is unscrambled while it is still in the cache.
    constexpr size_t kChunk = 64 * 1024;
    const LayerArchive& archive = *layer.archives[s->archiveSlot];
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (size_t done = 0; done < n;) {
      const size_t part = std::min(kChunk, n - done);
      const uint64_t at = s->dataStart + s->position + done;
      // A failed read returns 0 without moving position, though earlier chunks are already in the
      // buffer.
      if (!ReadFileAt(archive.file.fd, at, out + done, part)) return 0;
      // The key phase comes from the absolute offset at, so each chunk unscrambles on its own.
      XorWithArchiveKey(archive.key, at, out + done, part);
      done += part;
    }
  }
  s->position += n;
  s->eof = false;
  // Counts whole elements only, though position advances by all n bytes: with 4-byte elements and
  // 6 bytes left, 6 bytes are consumed and 1 is returned.
  return n / elementSize;
}

int LayerEof(FileLayer& layer, FileStreamHandle handle) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s) return -1;
  FinishPending(layer, *s);
  // End-of-file and an unknown handle both give -1.
  if (!s->member) return std::feof(s->loose.get()) ? -1 : 0;
  return s->eof ? -1 : 0;
}

// Returns 1 when nothing is outstanding or the handle is unknown, and 0 while the expansion runs.
// A finished expansion is taken over here without waiting.
int LayerIdle(FileLayer& layer, FileStreamHandle handle) {
  LayerStream* s = StreamOf(layer, handle);
  if (!s) return 1;
  if (s->pending && !layer.fileAccess->IsDone(*s->pending)) return 0;
  FinishPending(layer, *s);
  return 1;
}

int LayerSetCurrentDir(FileLayer& layer, const char* path) {
  const std::string_view text = path ? path : "";
  // Empty, "." or "./" resets the base to the process working directory.
  if (text.empty() || text == "." || text == "./") {
    layer.currentDir.clear();
    return 0;
  }
  const KitPath p = SplitKitPath(text);
  if (!p.ok) return -1;
  // Other paths resolve from the process working directory, not from the current base. A path that
  // is not an existing directory returns -1 and leaves the base unchanged.
  const std::optional<std::string> resolved = ResolvePath("", p.components);
  struct stat st;
  if (!resolved || stat(resolved->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  layer.currentDir = *resolved;
  return 0;
}

int LayerGetCurrentDir(FileLayer& layer, char* buffer, size_t size) {
  if (!buffer || size == 0) return -1;
  // An empty base shows as ".". The text is cut to size - 1 bytes and always terminated, and
  // truncation still returns 0; for example, size 4 and "data/maps" give "dat".
  const std::string shown = layer.currentDir.empty() ? "." : layer.currentDir;
  const size_t n = std::min(shown.size(), size - 1);
  std::memcpy(buffer, shown.data(), n);
  buffer[n] = '\0';
  return 0;
}
