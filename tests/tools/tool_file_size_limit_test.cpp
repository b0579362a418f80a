// The command-line tools under a file-size limit (as `ulimit -f` sets it):
// a write past it fails as on a full disk instead of the limit's signal
// ending the tool, so the tool says so on stderr and exits with 1, leaves
// no temporary file and leaves what an earlier run made whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"

namespace {

namespace fs = std::filesystem;

struct Ending {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // the exit status, or the signal
  std::string errors;   // what the tool wrote to stderr
};

// Runs a tool in a child that starts as a shell leaves it (the limit's
// signal at its default) with the file-size limit set to `limit` bytes;
// stdout goes to `stdoutPath`, stderr is kept.
Ending RunUnderLimit(const std::vector<std::string>& arguments, rlim_t limit, const char* stdoutPath = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int errors[2];
  if (pipe(errors) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    if (limit < r.rlim_max) r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
    dup2(open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0666), 1);
    dup2(errors[1], 2);
    close(errors[0]);
    setenv("QV_KIT_BACKEND", "null", 1);
    alarm(60);  // a tool that hangs is ended, and fails the test
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errors[1]);
  Ending ending;
  char chunk[256];
  ssize_t n = 0;
  while ((n = read(errors[0], chunk, sizeof chunk)) > 0) ending.errors.append(chunk, static_cast<std::size_t>(n));
  close(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ending.exited = WIFEXITED(status);
  ending.status = ending.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return ending;
}

std::vector<char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The file, or every file under the directory, with its bytes.
std::map<std::string, std::vector<char>> Snapshot(const std::string& path) {
  std::map<std::string, std::vector<char>> files;
  if (fs::is_regular_file(path)) files[path] = ReadFile(path);
  if (!fs::is_directory(path)) return files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(path)) {
    if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path());
  }
  return files;
}

std::vector<std::string> TemporaryFilesLeft() {
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(".")) {
    if (e.path().extension() == ".tmp") left.push_back(e.path().string());
  }
  return left;
}

class ToolFileSizeLimit : public TempWorkingDirTest {};

// Each case: a run without a limit leaves files in `kept` (a file or a
// directory); the same kind of
// run under the limit fails, and those files stay as they were.
struct Case {
  const char* name;
  std::function<void()> earlierRun;
  std::vector<std::string> run;  // the tool and its arguments
  rlim_t limit;
  const char* kept;
  const char* says;  // on stderr
};

// The case's name in the test's listing, rather than its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void RunToSuccess(const std::vector<std::string>& run) {
  const Ending ending = RunUnderLimit(run, RLIM_INFINITY);
  ASSERT_TRUE(ending.exited && ending.status == 0) << run[0] << ": " << ending.errors;
}

const Case kCases[] = {
    // A replay is 720496 bytes.
    {"Recording",
     [] {
       RunToSuccess({QV_REPLAY_PATH, "--record", "0", "--frames", "30", "--seed", "1"});
     },
     {QV_REPLAY_PATH, "--record", "0", "--frames", "30", "--seed", "2"},
     64 * 1024,
     "Replay",
     "qv-replay: the replay could not be saved as Replay/rep0.dat"},
    // The music loops are 17 KiB, many pictures less than 4 KiB.
    {"LooseSet",
     [] {
       RunToSuccess({QV_STANDIN_DATA_PATH, "set"});
     },
     {QV_STANDIN_DATA_PATH, "set"},
     4096,
     "set",
     "qv-standin-data: cannot write set/"},
    // Every loose file fits, none of the archives does; the loose set
    // made for the packer goes too.
    {"ArchivedSet",
     [] { WriteFile("set/Bgm.dxa", "an archive of an earlier set"); },
     {QV_STANDIN_DATA_PATH, "--archive", "set"},
     64 * 1024,
     "set",
     ".dxa: cannot be written"},
    {"Archive",
     [] {
       WriteFile("in/a.txt", "first");
       RunToSuccess({QV_DXA_PACK_PATH, "in", "Data.dxa"});
       WriteFile("in/b.txt", std::string(8192, 'b'));
     },
     {QV_DXA_PACK_PATH, "in", "Data.dxa"},
     4096,
     "Data.dxa",
     "qv_dxa_pack: Data.dxa: cannot be written"},
};

class ToolFileSizeLimitCase : public TempWorkingDirTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ToolFileSizeLimitCase, AWriteThatDoesNotFitFailsTheToolAndKeepsTheEarlierFiles) {
  const Case& c = GetParam();
  c.earlierRun();
  const auto before = Snapshot(c.kept);
  ASSERT_FALSE(before.empty());
  const Ending ending = RunUnderLimit(c.run, c.limit);
  EXPECT_TRUE(ending.exited) << "ended by signal " << ending.status;
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.errors.find(c.says), std::string::npos) << ending.errors;
  EXPECT_EQ(TemporaryFilesLeft(), std::vector<std::string>{});
  EXPECT_TRUE(Snapshot(c.kept) == before) << "the files of the earlier run changed";
}

INSTANTIATE_TEST_SUITE_P(EveryWritingTool, ToolFileSizeLimitCase, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// What a tool prints on stdout is its output too: when it cannot all be
// written, the tool does not end as a success.
TEST_F(ToolFileSizeLimit, OutputThatDoesNotFitFailsEveryTool) {
  const std::pair<const char*, const char*> tools[] = {
      {QV_DXA_PACK_PATH, "qv_dxa_pack"},
      {QV_MV1_INFO_PATH, "qv_mv1_info"},
      {QV_STANDIN_DATA_PATH, "qv-standin-data"},
      {QV_REPLAY_PATH, "qv-replay"},
  };
  for (const auto& [path, name] : tools) {
    SCOPED_TRACE(name);
    const Ending ending = RunUnderLimit({path, "--help"}, 16, "usage.txt");  // every usage is longer
    EXPECT_TRUE(ending.exited) << "ended by signal " << ending.status;
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.errors, std::string(name) + ": the output could not be written\n");
    EXPECT_EQ(fs::file_size("usage.txt"), 16u);
  }
}

}  // namespace
