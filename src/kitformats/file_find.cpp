// Directory listings of the file layer: inside an archive when one of the
// pattern's directories has one, else of the loose directory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <new>

#include "kitformats/file_layer_internal.h"
#include "kitformats/kit_paths.h"

namespace {

// Lets unique_ptr close the directory stream on every return path.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// File times count 100 ns ticks.
constexpr uint64_t kFileTimeTicksPerSecond = 10000000;
constexpr int64_t kFileTimeToUnixSeconds = 11644473600;  // 1601-01-01 to 1970-01-01

// Breaks Unix seconds into the local calendar; when localtime_r fails, a default LocalFileTime is
// returned.
LocalFileTime LocalTimeFromUnix(int64_t seconds, int millisecond) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  LocalFileTime out;
  if (!localtime_r(&t, &tm)) return out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.millisecond = millisecond;
  return out;
}

// The synthetic "." and ".." entries carry no size and no times.
FileFindResult DotEntry(const char* name) {
  FileFindResult r;
  r.name = name;
  r.directory = true;
  return r;
}

// inner is the path inside the archive: all but its last component are directories, and the last
// is the pattern. "." comes first, ".." only below the root directory (offset 0), then the
// matching entries in table order, unsorted.
bool ListArchive(FileLayer& layer, const ArchiveLookupResult& lookup, std::vector<FileFindResult>* out) {
  const DxaIndex& index = layer.archives[lookup.slot]->index;
  const std::vector<std::string> dirs(lookup.inner.begin(), lookup.inner.end() - 1);
  const std::optional<uint32_t> dirOffset = FindDxaDirectory(index, dirs);
  if (!dirOffset) return false;
  out->push_back(DotEntry("."));
  if (*dirOffset != 0) out->push_back(DotEntry(".."));
  const DxaDirectory dir = ReadDxaDirectory(index, *dirOffset);
  const size_t entrySize = DxaFileEntrySize(index.header.version);
  for (uint32_t i = 0; i < dir.count; ++i) {
    const DxaFileEntry e = ReadDxaFileEntry(index, dir.firstEntry + static_cast<uint32_t>(i * entrySize));
    const std::string_view name = DxaStoredName(index, e);
    if (!MatchesFindPattern(lookup.inner.back(), name)) continue;
    FileFindResult r;
    r.name = std::string(name);
    r.directory = e.IsDirectory();
    r.size = r.directory ? 0 : e.size;
    r.created = LocalTimeFromFileTime(e.created);
    r.lastWrite = LocalTimeFromFileTime(e.written);
    out->push_back(std::move(r));
  }
  return true;
}

// The "." and ".." that readdir returns are dropped and added again at the front, with ".." left
// out when the resolved directory is empty. The matching names are sorted bytewise.
bool ListLoose(FileLayer& layer, const KitPath& p, std::vector<FileFindResult>* out) {
  const std::vector<std::string> dirs(p.components.begin(), p.components.end() - 1);
  const std::optional<std::string> dir = ResolvePath(layer.currentDir, dirs);
  if (!dir) return false;
  // An empty resolved directory stands for the process working directory.
  std::unique_ptr<DIR, DirCloser> d(opendir(dir->empty() ? "." : dir->c_str()));
  if (!d) return false;
  std::vector<std::string> names;
  while (const dirent* e = readdir(d.get())) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && MatchesFindPattern(p.components.back(), name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  out->push_back(DotEntry("."));
  if (!dir->empty()) out->push_back(DotEntry(".."));
  for (const std::string& name : names) {
    struct stat st;
    // A name that cannot be stat'ed is skipped without notice.
    if (stat(JoinPath(*dir, name).c_str(), &st) != 0) continue;
    FileFindResult r;
    r.name = name;
    r.directory = S_ISDIR(st.st_mode);
    r.size = r.directory ? 0 : static_cast<uint64_t>(st.st_size);
    // The created time comes from st_ctim, the status-change time; nanoseconds are cut to
    // milliseconds.
    r.created = LocalTimeFromUnix(st.st_ctim.tv_sec, static_cast<int>(st.st_ctim.tv_nsec / 1000000));
    r.lastWrite = LocalTimeFromUnix(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
    out->push_back(std::move(r));
  }
  return true;
}

}  // namespace

// For example, 116444736015000000 ticks gives Unix second 1 and millisecond 500.
LocalFileTime LocalTimeFromFileTime(uint64_t fileTime) {
  const int64_t seconds = static_cast<int64_t>(fileTime / kFileTimeTicksPerSecond) - kFileTimeToUnixSeconds;
  const int millisecond = static_cast<int>(fileTime % kFileTimeTicksPerSecond / 10000);
  return LocalTimeFromUnix(seconds, millisecond);
}

// All results are gathered up front into a snapshot, and the first one is returned. The search
// slot index is the handle. The result is -1 on any failure, including when every search slot is
// taken.
int LayerFindFirst(FileLayer& layer, const char* pattern, FileFindResult* result) {
  const KitPath p = SplitKitPath(pattern ? pattern : "");
  if (!p.ok || !result) return -1;
  size_t slot = 0;
  while (slot < kMaxFindSearches && layer.searches[slot]) ++slot;
  if (slot == kMaxFindSearches) return -1;
  std::unique_ptr<LayerSearch> search(new (std::nothrow) LayerSearch);
  if (!search) return -1;
  const ArchiveLookupResult lookup = ArchiveLookup(layer, pattern);
  bool listed = false;
  if (lookup.slot >= 0) {
    listed = ListArchive(layer, lookup, &search->results);
    // The archive reference is dropped right away, because the results are copies.
    ReleaseArchive(layer, lookup.slot);
  } else {
    listed = ListLoose(layer, p, &search->results);
  }
  if (!listed || search->results.empty()) return -1;
  *result = search->results[0];
  search->next = 1;
  layer.searches[slot] = std::move(search);
  return static_cast<int>(slot);
}

// Returns 0 with the next result, or -1 once the snapshot is used up; the search stays open until
// LayerFindClose.
int LayerFindNext(FileLayer& layer, int search, FileFindResult* result) {
  if (search < 0 || static_cast<size_t>(search) >= kMaxFindSearches || !layer.searches[search] || !result) return -1;
  LayerSearch& s = *layer.searches[search];
  if (s.next >= s.results.size()) return -1;
  *result = s.results[s.next++];
  return 0;
}

// Frees the slot for a later LayerFindFirst.
int LayerFindClose(FileLayer& layer, int search) {
  if (search < 0 || static_cast<size_t>(search) >= kMaxFindSearches || !layer.searches[search]) return -1;
  layer.searches[search].reset();
  return 0;
}
