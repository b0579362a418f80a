#include "core/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/kit_system.h"

ScoreBlock gGlobalScoreBlock{};

namespace {

constexpr const char* kConfigPath = "Config.dat";
constexpr const char* kScorePath = "Score.dat";
constexpr const char* kReplayDirectory = "Replay";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for binary reading; nothing for any other kind of
// file, whose reads could block (a FIFO) or never end (a device). The open
// itself does not wait for a FIFO's writer. `opened` tells whether the path
// opened at all.
FilePtr OpenRegularFile(const char* path, bool* opened = nullptr) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened) *opened = fd >= 0;
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return FilePtr(f);
}

// Reads up to `size` bytes; the number of bytes read (0 when the file does
// not open). `opened` tells the two cases apart.
std::size_t ReadPrefix(const char* path, void* out, std::size_t size, bool* opened) {
  FilePtr f = OpenRegularFile(path);
  if (opened) *opened = (f != nullptr);
  if (!f) return 0;
  return std::fread(out, 1, size, f.get());
}

// How many of the first `n` bytes of a ScoreBlock hold whole fields: a read
// that ends inside one of the int arrays drops the partial int.
std::size_t WholeScoreFields(std::size_t n) {
  const std::size_t intRegions[][2] = {
      {offsetof(ScoreBlock, PracticeHighScore), offsetof(ScoreBlock, unused432)},
      {offsetof(ScoreBlock, HighestStage), offsetof(ScoreBlock, NoContinueClear)},
  };
  for (const auto& region : intRegions) {
    if (n > region[0] && n < region[1]) return n - (n - region[0]) % 4;
  }
  return n;
}

bool SyncDirectoryOf(const char* path) {
  std::string dir(path);
  const std::size_t slash = dir.rfind('/');
  dir = (slash == std::string::npos) ? std::string(".") : dir.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

namespace {

// A fresh temporary file for writing. A file or link left at its path by an
// earlier write that was killed is removed first, and the new file is made
// exclusively, so the write never goes through a stale link. Anything else
// at the path (a directory) is left alone and the write fails.
FilePtr CreateTemporary(const std::string& temporary) {
  struct stat info {};
  if (::lstat(temporary.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
    ::unlink(temporary.c_str());
  }
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    ::close(fd);
    ::unlink(temporary.c_str());
  }
  return FilePtr(f);
}

}  // namespace

void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// The parts to "<path>.tmp", renamed over `path`; with `waitForDisk` the
// file and then its directory are flushed to the disk.
bool WriteThroughTemporary(const char* path, const ByteSpan* parts, std::size_t partCount, WriteInterruption stop,
                           bool waitForDisk) {
  const std::string temporary = std::string(path) + ".tmp";
  FilePtr f = CreateTemporary(temporary);
  if (!f) return false;
  if (stop == WriteInterruption::AfterOpen) return false;

  auto fail = [&]() {
    f.reset();
    std::remove(temporary.c_str());
    return false;
  };
  for (std::size_t i = 0; i < partCount; ++i) {
    if (parts[i].size != 0 && std::fwrite(parts[i].data, 1, parts[i].size, f.get()) != parts[i].size) {
      return fail();
    }
    if (i == 0 && stop == WriteInterruption::AfterFirstPart) {
      std::fflush(f.get());
      return false;
    }
  }
  if (std::fflush(f.get()) != 0 || (waitForDisk && ::fsync(::fileno(f.get())) != 0)) return fail();
  const int closed = std::fclose(f.release());
  if (closed != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  if (stop == WriteInterruption::BeforeRename) return false;
  if (std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  if (waitForDisk) SyncDirectoryOf(path);
  return true;
}

}  // namespace

bool WriteFileAtomically(const char* path, const ByteSpan* parts, std::size_t partCount, WriteInterruption stop) {
  return WriteThroughTemporary(path, parts, partCount, stop, true);
}

bool WriteFileAtomicallyUnsynced(const char* path, const ByteSpan* parts, std::size_t partCount) {
  return WriteThroughTemporary(path, parts, partCount, WriteInterruption::None, false);
}

bool ReplayPath(int slot, char (&out)[80]) {
  if (slot < 0 || slot >= kReplaySlots) {
    out[0] = '\0';
    return false;
  }
  std::snprintf(out, sizeof out, "%s/rep%d.dat", kReplayDirectory, slot);
  return true;
}

void LoadSettingsAndScores(ConfigRecord& config, ScoreBlock& score) {
  {
    ConfigRecord read = config;
    // Whole 4-byte fields only: a field the file cut in two keeps its value.
    std::size_t n = ReadPrefix(kConfigPath, &read, sizeof read, nullptr);
    n -= n % 4;
    std::memcpy(&config, &read, n);
    const int replaced = SanitizeConfig(config);
    if (replaced > 0) KitLog("%s: %d settings out of range, defaults used", kConfigPath, replaced);
  }
  {
    ScoreBlock read = score;
    const std::size_t n = WholeScoreFields(ReadPrefix(kScorePath, &read, sizeof read, nullptr));
    std::memcpy(&score, &read, n);
    const int replaced = SanitizeScoreBlock(score);
    if (replaced > 0) KitLog("%s: %d highest stages out of range, set to 0", kScorePath, replaced);
  }
}

namespace {

bool WriteOrLog(const char* path, const ByteSpan* parts, std::size_t partCount) {
  if (WriteFileAtomically(path, parts, partCount)) return true;
  KitLog("%s: could not be written", path);
  return false;
}

}  // namespace

bool WriteConfigFile(const ConfigRecord& config) {
  const ByteSpan part{&config, sizeof config};
  return WriteOrLog(kConfigPath, &part, 1);
}

namespace {

// Whether "Score.dat" holds older records than the last block written, and
// whether the player has yet to be told so.
struct ScoreFileState {
  bool behind = false;
  bool noticePending = false;
};
ScoreFileState gScoreFileState;

}  // namespace

bool WriteScoreFile(const ScoreBlock& score) {
  const ByteSpan part{&score, sizeof score};
  const bool written = WriteOrLog(kScorePath, &part, 1);
  gScoreFileState.behind = !written;
  gScoreFileState.noticePending = !written;
  return written;
}

bool ScoreFileBehind() { return gScoreFileState.behind; }

bool TakeScoreNotSavedNotice() {
  const bool pending = gScoreFileState.noticePending;
  gScoreFileState.noticePending = false;
  return pending;
}

bool WriteScoreFile() { return WriteScoreFile(gGlobalScoreBlock); }

bool SaveSettingsAndScores(const ConfigRecord& config, const ScoreBlock& score) {
  const bool configWritten = WriteConfigFile(config);
  const bool scoreWritten = WriteScoreFile(score);
  return configWritten && scoreWritten;
}

namespace {

// Reads a slot's header from an open file into `out`. False, with `out`
// untouched, when the file is shorter than a header or the header is not
// playable; the name, date and config copy of a playable header are
// sanitized.
bool ReadReplayHeader(std::FILE* f, const char* path, ReplayHeader& out) {
  ReplayHeader read{};
  if (std::fread(&read, 1, sizeof read, f) != sizeof read) return false;
  const int dropped = DropStagesPastLogEnd(read);
  if (dropped > 0) KitLog("%s: %d stages run past the end of the input log, read as not played", path, dropped);
  if (!ReplayHeaderPlayable(read)) return false;
  SanitizeReplayName(read);
  SanitizeReplayDate(read);
  SanitizeConfig(read.configCopy);
  out = read;
  return true;
}

void MarkEmpty(ReplayHeader& header) {
  header = ReplayHeader{};
  for (ReplayStageRecord& record : header.stageRecords) record.endScore = -1;
}

}  // namespace

int ListReplays(ReplayList& list) {
  int count = 0;
  for (int slot = 0; slot < kReplaySlots; ++slot) {
    char path[80];
    ReplayPath(slot, path);
    bool opened = false;
    FilePtr f = OpenRegularFile(path, &opened);
    if (!opened) break;
    // A slot that opens but is not a regular file is listed as empty.
    list.playable[slot] = f != nullptr && ReadReplayHeader(f.get(), path, list.headers[slot]);
    if (!list.playable[slot]) {
      KitLog("%s: short or damaged replay header, slot listed as empty", path);
      MarkEmpty(list.headers[slot]);
    }
    count = slot + 1;
  }
  for (int slot = count; slot < kReplaySlots; ++slot) list.playable[slot] = false;
  return count;
}

bool LoadReplay(int slot, ReplayHeader& header, ReplayInputBuffer& buffer) {
  char path[80];
  if (!ReplayPath(slot, path)) return false;
  return LoadReplayFile(path, header, buffer);
}

bool LoadReplayFile(const char* path, ReplayHeader& header, ReplayInputBuffer& buffer) {
  FilePtr f = OpenRegularFile(path);
  if (!f) return false;
  ReplayHeader read;
  if (!ReadReplayHeader(f.get(), path, read)) {
    KitLog("%s: short or damaged replay header, not played", path);
    return false;
  }
  std::size_t n = std::fread(&buffer, 1, sizeof buffer, f.get());
  n -= n % 4;  // a word the file cut in two is dropped
  // Words the file does not hold read as zero, as past the end of the log.
  std::memset(reinterpret_cast<unsigned char*>(&buffer) + n, 0, sizeof buffer - n);
  header = read;
  return true;
}

bool WriteReplayFile(int slot, const ReplayHeader& header, const ReplayInputBuffer& buffer) {
  char path[80];
  if (!ReplayPath(slot, path)) return false;
  std::error_code error;
  std::filesystem::create_directory(kReplayDirectory, error);
  if (error) {
    KitLog("%s: the directory cannot be made", kReplayDirectory);
    return false;
  }
  const ByteSpan parts[2] = {{&header, sizeof header}, {&buffer, sizeof buffer}};
  return WriteOrLog(path, parts, 2);
}
