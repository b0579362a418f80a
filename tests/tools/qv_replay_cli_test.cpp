// The qv-replay command: records a scripted stage, then plays the file back
// and prints the same final hash; bad arguments and files are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"

namespace {

// Holds what the tool printed on stdout and stderr together, and the raw status that pclose gives
// back.
struct Output {
  int status;
  std::string text;
};

// Runs the tool through the shell with the arguments appended unquoted, so a test passes several
// words, or a quoted empty word, as one string.
Output RunTool(const std::string& arguments) {
  // Stderr is sent into the pipe so that usage and error messages land in text next to the normal
  // output.
  const std::string command = std::string(QV_REPLAY_PATH) + " " + arguments + " 2>&1";
  Output out{-1, ""};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out.text += chunk;
  // The raw wait status is kept undecoded; the tests only compare it with 0, and a clean exit with
  // 0 gives 0.
  out.status = pclose(pipe);
  return out;
}

// Takes the 16 characters after the first "hash " in the output, or an empty string when there is
// none, so a missing hash never matches a real one.
std::string HashOf(const std::string& text) {
  const std::size_t at = text.find("hash ");
  return at == std::string::npos ? "" : text.substr(at + 5, 16);
}

class QvReplayCli : public TempWorkingDirTest {};

TEST_F(QvReplayCli, RecordsThenPlaysBackToTheSameHash) {
  // Recording number 3 is saved as Replay/rep3.dat, the file the playback below reads.
  const Output recorded = RunTool("--record 3 --frames 90 --seed 4");
  ASSERT_EQ(0, recorded.status) << recorded.text;
  ASSERT_NE("", HashOf(recorded.text));
  const Output played = RunTool("--stage 0 --every 30 Replay/rep3.dat");
  ASSERT_EQ(0, played.status) << played.text;
  EXPECT_NE(std::string::npos, played.text.find("stage 0 frames 90 score 0"));
  EXPECT_EQ(HashOf(recorded.text), HashOf(played.text));
  // The periodic line for frame 90, the run's last frame, carries the same hash as the final line.
  EXPECT_NE(std::string::npos, played.text.find("  frame 90 hash " + HashOf(recorded.text)));
  EXPECT_NE(std::string::npos, played.text.find("  frame 30 hash "));

  // --full-hash makes every hash of either mode with the hash of every
  // record instead: the recording and its playback agree in it as well.
  const Output fullRecorded = RunTool("--record 4 --frames 90 --seed 4 --full-hash");
  ASSERT_EQ(0, fullRecorded.status) << fullRecorded.text;
  const Output full = RunTool("--stage 0 --every 90 --full-hash Replay/rep4.dat");
  ASSERT_EQ(0, full.status) << full.text;
  // Same seed and frame count as the first recording, so the only difference is which hash is
  // printed.
  EXPECT_NE(HashOf(recorded.text), HashOf(fullRecorded.text));
  EXPECT_EQ(HashOf(fullRecorded.text), HashOf(full.text));
  EXPECT_NE(std::string::npos, full.text.find("  frame 90 hash " + HashOf(fullRecorded.text)));
}

TEST_F(QvReplayCli, RefusesBadArgumentsAndFiles) {
  EXPECT_NE(0, RunTool("").status);
  EXPECT_NE(0, RunTool("--frames x file").status);
  // Each call fails before anything is played: an out-of-range number, a missing file or a file
  // too short to be a replay.
  EXPECT_NE(0, RunTool("--record 12").status);
  EXPECT_NE(0, RunTool("--record 0 --stage 8").status);
  EXPECT_NE(0, RunTool("--record 0 --player 6").status);
  EXPECT_NE(0, RunTool("missing.dat").status);
  WriteBytes("short.dat", "not a replay", 12);
  EXPECT_NE(0, RunTool("short.dat").status);
}

TEST_F(QvReplayCli, ARecordingThatCannotBeSavedFails) {
  // A file where the replay directory should be.
  WriteBytes("Replay", "not a directory", 15);
  const Output recorded = RunTool("--record 0 --frames 30");
  EXPECT_NE(0, recorded.status) << recorded.text;
  EXPECT_NE(std::string::npos, recorded.text.find("could not be saved")) << recorded.text;
}

// Every argument list here also names a file that does not exist, so a non-zero status with the
// usage shows the arguments were refused before any file was opened.
TEST_F(QvReplayCli, StageAndNumbersAreRangeCheckedBeforeAnyFileIsRead) {
  // No file at all: the range is refused first, with the usage.
  for (const char* arguments : {"--stage 9 missing.dat", "--stage 10 missing.dat", "--stage 2147483648 missing.dat",
                                "--stage -1 missing.dat", "--record 0 --stage 8", "--player 6 --record 0",
                                "--stage missing.dat", "--bogus missing.dat", "--frames --bench missing.dat"}) {
    const Output out = RunTool(arguments);
    EXPECT_NE(0, out.status) << arguments;
    EXPECT_NE(std::string::npos, out.text.find("usage: qv-replay")) << arguments << ": " << out.text;
  }
  const Output help = RunTool("--help");
  EXPECT_EQ(0, help.status);
  // rfind with position 0 returns 0 only when the output starts with the usage line.
  EXPECT_EQ(0u, help.text.rfind("usage: qv-replay", 0)) << help.text;
}

TEST_F(QvReplayCli, AFifoOrADeviceIsRefusedUnread) {
  // Opening a FIFO with no writer blocks, so this run finishes only if the tool refuses such a
  // path before reading it.
  ASSERT_EQ(mkfifo("replay.fifo", 0600), 0);
  for (const char* path : {"replay.fifo", "/dev/zero"}) {
    const Output out = RunTool(std::string("--frames 5 ") + path);
    EXPECT_NE(0, out.status) << path;
    EXPECT_NE(std::string::npos, out.text.find("not a playable replay")) << path << ": " << out.text;
  }
}

// The recorded file with its stage records rewritten, as runs longer than
// the input log or damaged files leave them.
void PatchRecord(const char* path, int stage, int field, std::int32_t value) {
  // r+b overwrites bytes in place and keeps the rest of the file at its length.
  std::FILE* f = std::fopen(path, "r+b");
  ASSERT_NE(f, nullptr);
  // The record of a stage is found at 60 + 24 * stage + field; for stage 1 and kFirstIndex that is
  // 60 + 24 + 20 = byte 104.
  std::fseek(f, 60 + 24 * stage + field, SEEK_SET);
  // The value is written as 4 bytes in the host's byte order.
  std::fwrite(&value, 4, 1, f);
  std::fclose(f);
}
// Byte offsets within one 24-byte stage record, as PatchRecord uses them.
constexpr int kEndScore = 12;
constexpr int kFirstIndex = 20;

TEST_F(QvReplayCli, HeadersOfLongRunsAndDamagedRecordsPlayWhatTheyHold) {
  ASSERT_EQ(0, RunTool("--record 0 --frames 90 --seed 4").status);
  const std::vector<unsigned char> recorded = ReadBytes("Replay/rep0.dat");
  // The exact size ties the recorded file to the layout the patch offsets assume.
  ASSERT_EQ(recorded.size(), 720496u);
  struct Case {
    const char* name;
    std::vector<std::array<std::int32_t, 3>> patches;  // stage, field, value
    const char* arguments;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  };
  const Case cases[] = {
      {"a later stage starting at 90000",
       {{0, kEndScore, 5000}, {1, kEndScore, 6000}, {1, kFirstIndex, 90000}},
       "--frames 90",
       {"stage 0 frames 90 "},
       {"stage 1 "}},
      // Where the next stage's words begin is one past this stage's last
      // word: past 90000, this stage ran past the end of the log.
      {"a later stage starting at 90001",
       {{0, kEndScore, 5000}, {1, kEndScore, 6000}, {1, kFirstIndex, 90001}},
       "--frames 90",
       {"nothing was played"},
       {"stage 0 ", "stage 1 "}},
      {"a later stage starting past 90000",
       {{0, kEndScore, 5000}, {1, kEndScore, 6000}, {1, kFirstIndex, 91398}},
       "--frames 90",
       {"nothing was played"},
       {"stage 0 ", "stage 1 "}},
      {"an unplayed next record at INT_MIN",
       {{0, kEndScore, 5000}, {1, kFirstIndex, INT_MIN}},
       "--frames 40",
       {"stage 0 frames 40 "},
       {"stage 1 "}},
      {"a previous end score of INT_MAX",
       {{0, kEndScore, INT_MAX}, {1, kEndScore, 6000}},
       "--stage 1 --frames 20",
       {"stage 1 frames 20 score 2147483647 "},
       {"stage 0 "}},
      {"a chosen stage whose start lies past the log",
       {{1, kFirstIndex, 90000}},
       "--stage 1 --frames 20",
       {"nothing was played"},
       {"stage 1 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an unpatched copy of the recording, so one case's patches never carry
    // into the next.
    WriteBytes("case.dat", recorded);
    for (const auto& p : c.patches) PatchRecord("case.dat", p[0], p[1], p[2]);
    // Only the text is checked, not the status: each case is defined by which stage lines appear
    // and which do not.
    const Output out = RunTool(std::string(c.arguments) + " case.dat");
    for (const std::string& text : c.shown) EXPECT_NE(std::string::npos, out.text.find(text)) << out.text;
    for (const std::string& text : c.notShown) EXPECT_EQ(std::string::npos, out.text.find(text)) << out.text;
  }
}

}  // namespace
