// qv_mv1_info: reads each MV1 model file and prints what it holds (or why it
// does not load), to check model files outside the game. The usage below
// says how (also printed by --help).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kitformats/mv1_reader.h"
#include "tools/tool_args.h"

namespace {

constexpr const char* kTool = "qv_mv1_info";
constexpr const char* kUsage =
    "usage: qv_mv1_info FILE...\n"
    "  reads each MV1 model file and prints what it holds, or why it does not load\n";

// An MV1 file is its 4-byte magic and one compressed block whose sizes are
// 32-bit: the readers accept nothing longer.
constexpr std::uint64_t kMaxModelFileBytes = 4 + std::uint64_t{UINT32_MAX};

// The whole file, when it is a regular file the readers could accept; a
// FIFO or a device (which may block or never end) is refused unread.
bool ReadModelFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& why) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open";
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    ok = false;
  } else if (ok && static_cast<std::uint64_t>(info.st_size) > kMaxModelFileBytes) {
    why = "larger than an MV1 file can be";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != bytes.size()) {
      why = "cannot be read whole";
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

int Report(const char* path) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!ReadModelFile(path, bytes, why)) {
    std::printf("%s: %s\n", path, why.c_str());
    return 1;
  }
  ModelReadRequest request;
  request.image = bytes.data();
  request.size = bytes.size();
  request.path = path;
  ModelBase m;
  const Mv1ReadResult r = Mv1Reader(request, &m);
  if (r.status == Mv1Status::kNotMv1) {
    std::printf("%s: not an MV1 file\n", path);
    return 1;
  }
  if (r.status != Mv1Status::kOk) {
    std::printf("%s: not loaded: %s %s\n", path, r.message.c_str(), r.textureName.c_str());
    return 1;
  }
  std::printf("%s: %zu frames, %zu meshes, %zu triangle lists, %zu faces, %zu positions, %zu normals\n", path,
              m.frames.size(), m.meshes.size(), m.triangleLists.size(), m.faces.size(), m.positions.size(),
              m.normals.size());
  std::printf("  %zu materials, %zu textures, %zu lights, %zu skin bones, %zu shape frames, %zu rigid bodies\n",
              m.materials.size(), m.textures.size(), m.lights.size(), m.skinBones.size(), m.shapeFrames.size(),
              m.rigidBodies.size());
  std::printf("  %zu animation sets, %zu animations, %zu key sets, %zu keys\n", m.animationSets.size(),
              m.animations.size(), m.keySets.size(), m.keyTimes.size());
  for (const ModelTexture& t : m.textures)
    std::printf("  texture %s: %s %s\n", t.name.c_str(), t.colourFile.c_str(), t.alphaFile.c_str());
  return 0;
}

int Run(int argc, char** argv) {
  const ToolArguments args = ParseToolArguments(argc, argv, {});
  if (const int answer = AnswerHelpOrBadUse(args, kTool, kUsage); answer >= 0) return answer;
  if (args.positional.empty()) return BadUse(kTool, "no FILE given", kUsage);
  int failures = 0;
  for (const std::string& path : args.positional) failures += Report(path.c_str());
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(kTool, Run, argc, argv); }
