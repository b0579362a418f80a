// Helpers for the stage content tests: small model files of our own written
// where a loader looks for them (so loads succeed and the kit's per-instance
// state can be read back), the loader's kit calls, and text comparisons in
// code page 932.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_writer.h"
#include "platform/kit_call_log.h"
#include "platform/kit_text_encoding.h"
#include "stage_fixture.h"

namespace content_test {

// A one-quad MV1 model at each path (directories made as needed).
inline void WriteModels(const std::vector<std::string>& paths) {
  ModelBase m;
  const int root = AddModelFrame(&m, "root", -1);
  const int mat = AddModelMaterial(&m, "plain", ColorF{1.0f, 1.0f, 1.0f, 1.0f});
  MeshGeometry g;
  g.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  g.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  g.indices = {0, 1, 2, 0, 2, 3};
  AddModelMesh(&m, root, mat, g);
  const std::vector<std::uint8_t> bytes = Mv1WriteFile(m);
  for (const std::string& path : paths) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// The kit calls of one more run of the stage's loader.
inline std::vector<std::string> LoaderLog(StageRun& run) {
  ClearKitCallLog();
  EnableKitCallLog(true);
  StageContentLoader(run.state(), run.actors());
  EnableKitCallLog(false);
  return KitCallLog();
}

// The log's loads (models, images, sounds) and loop-back settings, in order.
inline std::vector<std::string> Loads(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log) {
    if (line.rfind("Load", 0) == 0 || line.rfind("ModelLoad", 0) == 0 || line.rfind("SetLoopStart", 0) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

inline std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& line) {
  const auto it = std::find(log.begin(), log.end(), line);
  return it == log.end() ? -1 : it - log.begin();
}

inline long CountOf(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<long>(std::count(log.begin(), log.end(), line));
}

// True when the lines appear in the log in this order (others may lie between).
inline bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : log) {
    if (at < lines.size() && line == lines[at]) ++at;
  }
  return at == lines.size();
}

inline std::string Cp932(const char* utf8) {
  char buffer[256];
  CopyUtf8AsCp932(buffer, sizeof buffer, utf8);
  return buffer;
}

inline std::vector<std::int32_t> Sequence(const std::int32_t* s, int bound) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < bound; ++i) {
    out.push_back(s[i]);
    if (s[i] == 0) break;
  }
  return out;
}

}  // namespace content_test
