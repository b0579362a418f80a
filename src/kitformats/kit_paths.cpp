/*
 * Turns the kit's relative path strings into checked components and maps them onto the loose file
 * system. SplitKitPath runs first and refuses anything that could leave the working directory.
 * ResolvePath then looks up each component in turn with ResolveEntry, which prefers the exact name
 * and otherwise takes a case-folded match, so lookups succeed on case-sensitive file systems.
 * Comparisons and pattern matches step through names one character at a time, where a code page
 * 932 lead byte and the byte after it form one character.
 */
#include "kitformats/kit_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace {

// The byte after a lead byte is always taken as its trail byte, whatever its value.
bool IsLead932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
unsigned char Fold(unsigned char b) { return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b; }

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

bool Exists(const std::string& path) {
  struct stat st;
  // An empty path stands for the working directory, so it is checked as ".".
  return stat(path.empty() ? "." : path.c_str(), &st) == 0;
}

// One character of a name: one byte, or two for a double-byte character.
size_t CharLength(std::string_view s, size_t i) {
  // A lead byte in the last position counts as a single byte, so no index runs past the end.
  return IsLead932(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

bool CharEquals(std::string_view a, size_t i, std::string_view b, size_t j, size_t length) {
  if (length == 2) return a[i] == b[j] && a[i + 1] == b[j + 1];
  return Fold(static_cast<unsigned char>(a[i])) == Fold(static_cast<unsigned char>(b[j]));
}

}  // namespace

KitPath SplitKitPath(std::string_view path) {
  KitPath out;
  if (path.empty()) {
    out.error = "empty path";
    return out;
  }
  if (IsSeparator(path[0])) {
    out.error = "absolute path refused";
    return out;
  }
  if (path.size() >= 2 && path[1] == ':') {
    out.error = "drive letter refused";
    return out;
  }
  std::string current;
  // Closes the component collected so far. ".." stops the split, while "." and empty components
  // (from "a//b" or a trailing separator) are dropped, so "a//./b" gives {"a", "b"}.
  auto finish = [&]() -> bool {
    if (current == "..") return false;
    if (!current.empty() && current != ".") out.components.push_back(current);
    current.clear();
    return true;
  };
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(path[i]);
    // The trail byte is copied together with its lead, so a '\' that is the second byte of a
    // double-byte character never splits the path.
    if (IsLead932(b) && i + 1 < path.size()) {
      current += path[i];
      current += path[i + 1];
      ++i;
      continue;
    }
    if (IsSeparator(path[i])) {
      if (!finish()) {
        out.error = "\"..\" refused";
        return out;
      }
      continue;
    }
    current += path[i];
  }
  // The last component has no separator after it, so it is closed here.
  if (!finish()) {
    out.error = "\"..\" refused";
    return out;
  }
  if (out.components.empty()) {
    out.error = "path names no file";
    return out;
  }
  out.ok = true;
  return out;
}

bool EqualsFoldingCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Both names are stepped together, so a double-byte character must line up with a double-byte
  // character at the same offset in the other name.
  for (size_t i = 0; i < a.size();) {
    const size_t n = CharLength(a, i);
    if (CharLength(b, i) != n || !CharEquals(a, i, b, i, n)) return false;
    i += n;
  }
  return true;
}

std::string JoinPath(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

std::optional<std::string> ResolveEntry(const std::string& dir, const std::string& name) {
  const std::string exact = JoinPath(dir, name);
  if (Exists(exact)) return exact;
  // Falls back to listing the directory. The smallest matching name in byte order wins, so the
  // result does not depend on the order in which readdir returns entries.
  std::unique_ptr<DIR, DirCloser> d(opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = readdir(d.get())) {
    const std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    if (EqualsFoldingCase(entry, name) && (!best || entry < *best)) best = std::string(entry);
  }
  if (!best) return std::nullopt;
  return JoinPath(dir, *best);
}

std::optional<std::string> ResolvePath(const std::string& base, const std::vector<std::string>& components) {
  std::string path = base;
  for (const std::string& c : components) {
    std::optional<std::string> next = ResolveEntry(path, c);
    // One missing component fails the whole path. Each found component's real spelling is carried
    // into the next lookup.
    if (!next) return std::nullopt;
    path = std::move(*next);
  }
  return path;
}

bool MatchesFindPattern(std::string_view pattern, std::string_view name) {
  // Iterative wildcard matching with one backtrack point for the last '*'.
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  // Example: "*.png" against "A.PNG". The '*' saves pattern index 1 and name index 0, and '.'
  // fails on 'A'. The star then takes one more character and matching restarts at name index 1,
  // where ".png" matches ".PNG" with case folded.
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starN = n;
      continue;
    }
    if (p < pattern.size()) {
      const size_t pl = CharLength(pattern, p);
      const size_t nl = CharLength(name, n);
      // '?' matches only a single-byte pattern character and always consumes exactly one name
      // byte.
      if (pattern[p] == '?' && pl == 1) {
        ++p;
        ++n;
        continue;
      }
      if (pl == nl && n + nl <= name.size() && CharEquals(pattern, p, name, n, pl)) {
        p += pl;
        n += nl;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    starN += CharLength(name, starN);
    n = starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Any '*' left at the end of the pattern match the empty rest of the name.
  return p == pattern.size();
}
