/*
 * Routes the kit's file stream calls through a replaceable table of functions, by default one that
 * opens files through the process-wide file layer with archives taken into account. Each
 * FileStream call goes to whichever table InstallStreamFunctions last set. The loose table differs
 * from the default only in how files are opened. Messages the layer returns from an open are split
 * into lines and written to the kit's log in CP932.
 */
#include "platform/kit_files.h"

#include <string>
#include <string_view>

#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

// Writes each line of a file-layer message (UTF-8) to the kit's log.
void LogLayerMessage(const std::string& message) {
  std::string_view rest = message;
  // Empty lines are skipped, and a message without a final newline still has its last line logged.
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (!line.empty()) KitLog("%s", Cp932FromUtf8(line).c_str());
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

FileLayer& Layer() { return ProcessFileLayer(); }

FileStreamHandle ArchiveAwareOpen(const char* path, int flags) {
  const StreamOpenResult r = LayerOpen(Layer(), path, flags);
  LogLayerMessage(r.message);
  return r.handle;
}

FileStreamHandle LooseOpen(const char* path, int flags) {
  const StreamOpenResult r = LayerOpenLoose(Layer(), path, flags);
  LogLayerMessage(r.message);
  return r.handle;
}

int Close(FileStreamHandle h) { return LayerClose(Layer(), h); }
int64_t Tell(FileStreamHandle h) { return LayerTell(Layer(), h); }
int Seek(FileStreamHandle h, int64_t offset, int origin) { return LayerSeek(Layer(), h, offset, origin); }
size_t Read(void* buffer, size_t elementSize, size_t count, FileStreamHandle h) {
  return LayerRead(Layer(), h, buffer, elementSize, count);
}
int Eof(FileStreamHandle h) { return LayerEof(Layer(), h); }
int Idle(FileStreamHandle h) { return LayerIdle(Layer(), h); }
int SetDir(const char* path) { return LayerSetCurrentDir(Layer(), path); }
int GetDir(char* buffer) { return LayerGetCurrentDir(Layer(), buffer, kCurrentDirBufferSize); }
int FindFirst(const char* pattern, FileFindResult* r) { return LayerFindFirst(Layer(), pattern, r); }
int FindNext(int search, FileFindResult* r) { return LayerFindNext(Layer(), search, r); }
int FindClose(int search) { return LayerFindClose(Layer(), search); }

// Both tables share every entry except open, so switching tables changes only how later opens find
// files; close, read and seek go through the same layer either way.
constexpr StreamFunctionTable kArchiveAwareFunctions = {
    ArchiveAwareOpen, Close, Tell, Seek, Read, Eof, Idle, SetDir, GetDir, FindFirst, FindNext, FindClose};
constexpr StreamFunctionTable kLooseFunctions = {LooseOpen, Close,  Tell,   Seek,      Read,     Eof,
                                                 Idle,      SetDir, GetDir, FindFirst, FindNext, FindClose};

StreamFunctionTable& Current() {
  // A function-local static, so the table holds the archive-aware functions from its first use,
  // whatever the order of start-up.
  static StreamFunctionTable table = kArchiveAwareFunctions;
  return table;
}

}  // namespace

// A null table restores the archive-aware defaults; otherwise the table is copied in, so the
// caller's struct need not outlive the call.
void InstallStreamFunctions(const StreamFunctionTable* table) { Current() = table ? *table : kArchiveAwareFunctions; }
const StreamFunctionTable& CurrentStreamFunctions() { return Current(); }
const StreamFunctionTable& LooseStreamFunctions() { return kLooseFunctions; }

FileStreamHandle FileStreamOpen(const char* path, int flags) { return Current().open(path, flags); }
int FileStreamClose(FileStreamHandle handle) { return Current().close(handle); }
int64_t FileStreamTell(FileStreamHandle handle) { return Current().tell(handle); }
int FileStreamSeek(FileStreamHandle handle, int64_t offset, int origin) {
  return Current().seek(handle, offset, origin);
}
size_t FileStreamRead(void* buffer, size_t elementSize, size_t count, FileStreamHandle handle) {
  return Current().read(buffer, elementSize, count, handle);
}
int FileStreamEof(FileStreamHandle handle) { return Current().eof(handle); }
int FileStreamIdle(FileStreamHandle handle) { return Current().idle(handle); }
int FileStreamCurrentDir(char* buffer) { return Current().getCurrentDir(buffer); }

void CloseUnusedKitArchives() { CloseUnusedArchives(Layer()); }

int OpenKitArchiveCount() { return OpenArchiveCount(Layer()); }

// Reads through the stream functions, so archives are honoured.
bool ReadKitFile(const char* path, std::vector<uint8_t>* out) {
  if (!path || !out) return false;
  const FileStreamHandle h = FileStreamOpen(path, 0);
  // A handle of 0 is taken as a failed open, and out is left untouched.
  if (h == 0) return false;
  out->clear();
  // The file is appended to out in chunks of up to this 64 KiB stack buffer.
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = FileStreamRead(buffer, 1, sizeof buffer, h)) > 0) out->insert(out->end(), buffer, buffer + n);
  // A read that stopped before the end is an error, not a short file.
  const bool complete = FileStreamEof(h) == -1;
  // The handle is closed whether or not the read completed, and out keeps whatever was read even
  // when false is returned.
  FileStreamClose(h);
  return complete;
}

void SetArchiveKey(const char* key) { SetLayerArchiveKey(Layer(), key); }
