// Paths of the kit's file layer. A path is relative to the working directory
// (or the layer's current directory); '/' and '\' both separate components
// (a '\' that is the second byte of a code page 932 character does not).
// Absolute paths, drive letters and ".." components are refused, so nothing
// outside the working directory is ever probed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KitPath {
  bool ok = false;
  std::vector<std::string> components;  // "." and empty components dropped
  std::string error;
};
KitPath SplitKitPath(std::string_view path);

// Equal when they differ only in the case of single-byte letters (the bytes
// of double-byte characters compare exactly).
bool EqualsFoldingCase(std::string_view a, std::string_view b);

// Joins a directory ("" is the working directory) and a name with '/'.
std::string JoinPath(const std::string& dir, const std::string& name);

// The existing entry of dir named name: the exact name when it exists, else
// the first (in byte order) whose name matches with case folded.
std::optional<std::string> ResolveEntry(const std::string& dir, const std::string& name);
// Resolves every component under base the same way.
std::optional<std::string> ResolvePath(const std::string& base, const std::vector<std::string>& components);

// Matches a name against a listing pattern: '?' one byte, '*' any run,
// double-byte characters as pairs, single-byte letters with case folded.
bool MatchesFindPattern(std::string_view pattern, std::string_view name);
