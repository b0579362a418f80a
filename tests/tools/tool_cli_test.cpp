// Every command-line tool of the project reads its arguments one way:
// --help prints the usage and succeeds, bad use prints it and fails with 2,
// and no option is ever taken for a path (or a value).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "tools/tool_args.h"

namespace {

// --- The parser itself -----------------------------------------------------

constexpr ToolOption kOptions[] = {{"--stage", true}, {"--bench", false}, {"--key", true}};

// The program name is put in front so the parser sees the list the way main receives argv.
ToolArguments Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tool");
  return ParseToolArguments(static_cast<int>(args.size()), args.data(), kOptions);
}

TEST(ToolArguments, OptionsValuesAndPathsByTable) {
  using Outcome = ToolArguments::Outcome;
  struct Case {
    std::vector<const char*> args;
    Outcome outcome;
    std::vector<std::string> positional;  // when Run
    std::string firstValue;               // the first option's value, when Run
  };
  // The cases cover "--" turning a later "--help" into a path, "-" alone counting as a path, "-h"
  // anywhere asking for help, and an option never taken as another option's value.
  const Case cases[] = {
      {{"--stage", "3", "file"}, Outcome::Run, {"file"}, "3"},
      {{"--stage=-2", "file"}, Outcome::Run, {"file"}, "-2"},
      {{"--bench", "a", "b"}, Outcome::Run, {"a", "b"}, ""},
      {{"--", "--help"}, Outcome::Run, {"--help"}, ""},
      {{"-"}, Outcome::Run, {"-"}, ""},
      {{"--help"}, Outcome::Help, {}, ""},
      {{"file", "-h"}, Outcome::Help, {}, ""},
      {{"--bogus", "file"}, Outcome::Bad, {}, ""},
      {{"-x"}, Outcome::Bad, {}, ""},
      {{"--stage"}, Outcome::Bad, {}, ""},
      {{"--key", "--bench", "dir"}, Outcome::Bad, {}, ""},
      {{"--key="}, Outcome::Bad, {}, ""},
      {{"--bench=1"}, Outcome::Bad, {}, ""},
      {{""}, Outcome::Bad, {}, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string("[") + a + "]";
    SCOPED_TRACE(name);
    const ToolArguments parsed = Parse(c.args);
    EXPECT_EQ(c.outcome, parsed.outcome) << parsed.error;
    // Positional paths and values are compared only for Run outcomes.
    if (c.outcome != Outcome::Run) continue;
    EXPECT_EQ(c.positional, parsed.positional);
    // Cases such as "--" or "-" parse no option, so there is no first value to compare.
    if (!parsed.options.empty()) {
      EXPECT_EQ(c.firstValue, parsed.options[0].value);
    }
  }
}

TEST(ToolArguments, NumbersWithinTheirRange) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The range 0..8 is inclusive; a leading space, a plus sign, trailing letters, an empty text or
  // an overflow beyond int are all refused.
  const Case cases[] = {{"0", true, 0},   {"8", true, 8},           {"9", false, 0},
                        {"-1", false, 0}, {"2147483648", false, 0}, {"99999999999999999999", false, 0},
                        {"3x", false, 0}, {" 3", false, 0},         {"+3", false, 0},
                        {"", false, 0}};
  for (const Case& c : cases) {
    // Starting at -7 makes a result that was never written show up in the accepted cases.
    int out = -7;
    EXPECT_EQ(c.ok, ParseIntInRange(c.text, 0, 8, out)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.value, out) << c.text;
    }
  }
}

// --- The tools --------------------------------------------------------------

struct Output {
  int status;
  std::string text;
};

Output RunCommand(const std::string& tool, const std::string& arguments) {
  // The null backend lets the tools run without a display, and timeout stops a tool that hangs,
  // for example one reading a FIFO.
  const std::string command = "QV_KIT_BACKEND=null timeout 60 " + tool + " " + arguments + " 2>&1";
  Output out{-1, ""};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out.text += chunk;
  const int status = pclose(pipe);
  // Decodes the wait status so the tests compare exit codes such as 2 directly; a tool killed by a
  // signal gives -1.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class ToolCli : public TempWorkingDirTest {};

const char* const kTools[] = {
    QV_DXA_PACK_PATH,
    QV_MV1_INFO_PATH,
    QV_STANDIN_DATA_PATH,
    QV_REPLAY_PATH,
};

TEST_F(ToolCli, EveryToolAnswersHelpAndRefusesUnknownOptions) {
  for (const char* tool : kTools) {
    SCOPED_TRACE(tool);
    const Output help = RunCommand(tool, "--help");
    EXPECT_EQ(0, help.status) << help.text;
    EXPECT_EQ(0u, help.text.rfind("usage: ", 0)) << help.text;
    // "--bogus somewhere" also checks that the word after an unknown option is not used as an
    // output path.
    for (const char* bad : {"--bogus", "--bogus somewhere", "-q"}) {
      const Output refused = RunCommand(tool, bad);
      EXPECT_EQ(2, refused.status) << bad << ": " << refused.text;
      EXPECT_NE(std::string::npos, refused.text.find("usage: ")) << bad << ": " << refused.text;
    }
    // Nothing was made of an option taken for a path.
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "files left by " << tool;
  }
}

TEST_F(ToolCli, TheStandInMakerRefusesAMissingKeyAndAnEmptyPath) {
  for (const char* arguments : {"--archive --key", "--archive --key out --help", "''", "--archive ''", "--key k out",
                                "--archive --key --archive out", "a b"}) {
    const Output out = RunCommand(QV_STANDIN_DATA_PATH, arguments);
    // Whenever --help is among the arguments, it wins over the other bad use and the exit status
    // is 0.
    const int expected = std::string(arguments).find("--help") != std::string::npos ? 0 : 2;
    EXPECT_EQ(expected, out.status) << arguments << ": " << out.text;
    EXPECT_NE(std::string::npos, out.text.find("usage: ")) << arguments;
  }
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(ToolCli, TheModelInfoToolRefusesWhatIsNoModelFileUnread) {
  ASSERT_EQ(mkfifo("model.fifo", 0600), 0);
  {
    // Sparse: longer than an MV1 file can be (its magic and a 32-bit block).
    std::FILE* f = std::fopen("huge.mv1", "wb");
    ASSERT_NE(f, nullptr);
    // The size is 4 + 4294967295 + 1 = 4294967300 bytes; ftruncate extends the file without
    // writing data.
    ASSERT_EQ(0, ftruncate(fileno(f), static_cast<off_t>(4) + 4294967295LL + 1));
    std::fclose(f);
  }
  struct Case {
    const char* path;
    const char* says;
  };
  const Case cases[] = {{"/dev/zero", "not a regular file"},
                        {"model.fifo", "not a regular file"},
                        {"huge.mv1", "larger than an MV1 file can be"},
                        {"missing.mv1", "cannot open"}};
  for (const Case& c : cases) {
    const Output out = RunCommand(QV_MV1_INFO_PATH, c.path);
    // Unreadable input exits with 1, kept apart from the 2 given for bad usage.
    EXPECT_EQ(1, out.status) << c.path << ": " << out.text;
    EXPECT_NE(std::string::npos, out.text.find(c.says)) << c.path << ": " << out.text;
  }
}

TEST_F(ToolCli, ThePackerTakesItsVersionInRange) {
  std::filesystem::create_directory("in");
  for (const char* arguments : {"--version 5 in out.dxa", "--version -1 in out.dxa", "--version x in out.dxa",
                                "--key k --no-key in out.dxa", "in", "in out.dxa extra"}) {
    const Output out = RunCommand(QV_DXA_PACK_PATH, arguments);
    EXPECT_EQ(2, out.status) << arguments << ": " << out.text;
  }
  // None of the refused version or argument lists created the output archive.
  EXPECT_FALSE(std::filesystem::exists("out.dxa"));
  EXPECT_EQ(0, RunCommand(QV_DXA_PACK_PATH, "--version 4 in out.dxa").status);
  EXPECT_TRUE(std::filesystem::exists("out.dxa"));
}

}  // namespace
