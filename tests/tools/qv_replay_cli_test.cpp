// The qv-replay command: records a scripted stage, then plays the file back
// and prints the same final hash; bad arguments and files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/temp_working_dir.h"

namespace {

struct Output {
  int status;
  std::string text;
};

Output RunTool(const std::string& arguments) {
  const std::string command = std::string(QV_REPLAY_PATH) + " " + arguments + " 2>&1";
  Output out{-1, ""};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out.text += chunk;
  out.status = pclose(pipe);
  return out;
}

std::string HashOf(const std::string& text) {
  const std::size_t at = text.find("hash ");
  return at == std::string::npos ? "" : text.substr(at + 5, 16);
}

class QvReplayCli : public TempWorkingDirTest {};

TEST_F(QvReplayCli, RecordsThenPlaysBackToTheSameHash) {
  const Output recorded = RunTool("--record 3 --frames 90 --seed 4");
  ASSERT_EQ(0, recorded.status) << recorded.text;
  ASSERT_NE("", HashOf(recorded.text));
  const Output played = RunTool("--stage 0 --every 30 Replay/rep3.dat");
  ASSERT_EQ(0, played.status) << played.text;
  EXPECT_NE(std::string::npos, played.text.find("stage 0 frames 90 score 0"));
  EXPECT_EQ(HashOf(recorded.text), HashOf(played.text));
  EXPECT_NE(std::string::npos, played.text.find("  frame 90 hash " + HashOf(recorded.text)));
  EXPECT_NE(std::string::npos, played.text.find("  frame 30 hash "));
}

TEST_F(QvReplayCli, RefusesBadArgumentsAndFiles) {
  EXPECT_NE(0, RunTool("").status);
  EXPECT_NE(0, RunTool("--frames x file").status);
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

}  // namespace
