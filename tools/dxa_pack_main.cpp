// qv_dxa_pack: writes a directory into an archive of the kit's format.
//
// The archive holds DIRECTORY's contents (not the directory itself); to
// replace "image/", write "image.dxa" beside it. The default key string is
// the game's. The usage below says how (also printed by --help).
#include <cstdio>
#include <string>

#include "tools/dxa_pack.h"
#include "tools/tool_args.h"

namespace {

constexpr const char* kTool = "qv_dxa_pack";
constexpr const char* kUsage =
    "usage: qv_dxa_pack [--version 0..4] [--compress] [--key STRING | --no-key] DIRECTORY ARCHIVE\n"
    "  writes the contents of DIRECTORY into the archive file ARCHIVE\n";

constexpr ToolOption kOptions[] = {{"--version", true}, {"--compress", false}, {"--key", true}, {"--no-key", false}};

int Run(int argc, char** argv) {
  const ToolArguments args = ParseToolArguments(argc, argv, kOptions);
  if (const int answer = AnswerHelpOrBadUse(args, kTool, kUsage); answer >= 0) return answer;
  DxaWriteOptions options;
  const char* key = "VOXT";
  bool keyGiven = false;
  bool noKey = false;
  for (const ToolArguments::Given& given : args.options) {
    if (given.name == "--version") {
      int version = 0;
      if (!ParseIntInRange(given.value, 0, 4, version)) return BadUse(kTool, "--version takes 0..4", kUsage);
      options.version = static_cast<uint16_t>(version);
    } else if (given.name == "--compress") {
      options.compress = true;
    } else if (given.name == "--key") {
      key = given.value.c_str();
      keyGiven = true;
    } else if (given.name == "--no-key") {
      noKey = true;
    }
  }
  if (keyGiven && noKey) return BadUse(kTool, "--key and --no-key exclude each other", kUsage);
  if (noKey) key = nullptr;
  if (args.positional.size() != 2) return BadUse(kTool, "a DIRECTORY and an ARCHIVE are needed", kUsage);
  const std::string& directory = args.positional[0];
  const std::string& archive = args.positional[1];
  ArchiveKeyString keyString;
  StoreArchiveKeyString(&keyString, key);
  options.key = DeriveArchiveKey(keyString);
  std::string error;
  if (!PackDirectory(directory, archive, options, &error)) {
    std::fprintf(stderr, "qv_dxa_pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool(kTool, Run, argc, argv); }
