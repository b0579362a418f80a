// qv-standin-data: writes the stand-in data set into a directory, loose or
// (with --archive) as one archive per top-level folder, made with the
// game's default archive key or the one given. The usage below says how
// (also printed by --help).
#include <cstdio>
#include <string>

#include "standin_data.h"
#include "tools/tool_args.h"

namespace {

constexpr const char* kTool = "qv-standin-data";
constexpr const char* kUsage =
    "usage: qv-standin-data [--archive [--key STRING]] DIRECTORY\n"
    "  writes every file the game asks for, made by the project's own writers,\n"
    "  into DIRECTORY (loose files, or with --archive one archive per top-level\n"
    "  folder, made with the game's archive key or STRING)\n";

constexpr ToolOption kOptions[] = {{"--archive", false}, {"--key", true}};

int Run(int argc, char** argv) {
  const ToolArguments args = ParseToolArguments(argc, argv, kOptions);
  if (const int answer = AnswerHelpOrBadUse(args, kTool, kUsage); answer >= 0) return answer;
  bool archive = false;
  const char* key = nullptr;
  for (const ToolArguments::Given& given : args.options) {
    if (given.name == "--archive") archive = true;
    if (given.name == "--key") key = given.value.c_str();
  }
  if (key != nullptr && !archive) return BadUse(kTool, "--key goes with --archive", kUsage);
  if (args.positional.size() != 1) return BadUse(kTool, "one output DIRECTORY is needed", kUsage);
  std::string error;
  const std::string target = args.positional[0];
  const bool ok =
      archive ? WriteStandInArchives(target, target + "/.loose", key != nullptr ? key : kStandInArchiveKey, &error)
              : WriteStandInSet(target, &error);
  if (!ok) {
    std::fprintf(stderr, "qv-standin-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(kTool, Run, argc, argv); }
