// The kit's file functions read through the archive-aware layer and write
// its messages to the kit's log.
#include "platform/kit_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kitformats/dxa_writer.h"
#include "kitformats_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/null/null_backend.h"

namespace {

using kitformats_test::Bytes;
using kitformats_test::ScratchDir;
using kitformats_test::WriteFile;

// Writes a compressed archive, with an unnamed root, using the given key.
void WriteArchive(const std::string& path, const char* key, std::vector<DxaWriteEntry> children) {
  ArchiveKeyString k;
  StoreArchiveKeyString(&k, key);
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(k);
  options.compress = true;
  WriteFile(path, BuildDxaArchive(DxaDir("", std::move(children)), options));
}

// Returns the kit's Log.txt from the current directory, or an empty string when the file cannot be
// opened.
std::string LogText() {
  std::ifstream f("Log.txt");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Each test starts the kit on the null backend, closes archives left over from earlier use, and
// sets key "VOXT". TearDown reinstalls the archive-aware stream set before stopping the kit.
class KitFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    CloseUnusedKitArchives();
    SetArchiveKey("VOXT");
  }
  void TearDown() override {
    InstallStreamFunctions(nullptr);
    CloseUnusedKitArchives();
    StopKit();
  }
  ScratchDir scratch;
};

// With a matching-key Model.dxa, paths under model/ come from the archive. other.mv1 exists only
// loose, so reading it fails, and a null path returns false.
TEST_F(KitFiles, ReadKitFileUsesArchivesMadeWithTheGameKey) {
  WriteArchive("Model.dxa", "VOXT", {DxaFile("ship.mv1", Bytes("archived ship"))});
  WriteFile("model/ship.mv1", Bytes("loose ship"));
  WriteFile("model/other.mv1", Bytes("loose other"));
  std::vector<uint8_t> out;
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(out, Bytes("archived ship"));
  EXPECT_FALSE(ReadKitFile("model/other.mv1", &out));  // not in the archive
  EXPECT_FALSE(ReadKitFile("missing.png", &out));
  EXPECT_FALSE(ReadKitFile(nullptr, &out));
}

// An archive stays open after its last stream closes; the kit's shut-down
// and start-up close it.
TEST_F(KitFiles, StartUpAndShutDownCloseArchivesNoStreamUses) {
  // ReadKitFile closes its stream, which leaves the archive open but unreferenced.
  WriteArchive("Model.dxa", "VOXT", {DxaFile("ship.mv1", Bytes("archived ship"))});
  std::vector<uint8_t> out;
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(1, OpenKitArchiveCount());
  StopKit();
  EXPECT_EQ(0, OpenKitArchiveCount());
  // Reads still work between StopKit and StartKit, and they reopen the archive.
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(1, OpenKitArchiveCount());
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(0, OpenKitArchiveCount());
  // An archive a stream still reads from stays open.
  const FileStreamHandle stream = FileStreamOpen("model/ship.mv1", 0);
  ASSERT_NE(0u, stream);
  // The open stream keeps its reference, so StopKit leaves the archive open. After the stream
  // closes, StartKit closes it.
  StopKit();
  EXPECT_EQ(1, OpenKitArchiveCount());
  FileStreamClose(stream);
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(0, OpenKitArchiveCount());
}

// With key "ABCDE" the archive cannot be opened, so the loose file is read instead and the log
// names the archive.
TEST_F(KitFiles, AnotherKeyLeavesTheArchiveUnopenedAndLogsIt) {
  WriteArchive("Model.dxa", "VOXT", {DxaFile("ship.mv1", Bytes("archived ship"))});
  WriteFile("model/ship.mv1", Bytes("loose ship"));
  SetArchiveKey("ABCDE");
  std::vector<uint8_t> out;
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(out, Bytes("loose ship"));
  EXPECT_NE(LogText().find("Model.dxa"), std::string::npos) << LogText();
}

// With LooseStreamFunctions installed, archives are not consulted; passing nullptr reinstalls the
// archive-aware set.
TEST_F(KitFiles, LooseSetIgnoresArchivesAndNullRestoresTheArchiveAwareSet) {
  WriteArchive("Model.dxa", "VOXT", {DxaFile("ship.mv1", Bytes("archived ship"))});
  WriteFile("model/ship.mv1", Bytes("loose ship"));
  std::vector<uint8_t> out;
  InstallStreamFunctions(&LooseStreamFunctions());
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(out, Bytes("loose ship"));
  InstallStreamFunctions(nullptr);
  ASSERT_TRUE(ReadKitFile("model/ship.mv1", &out));
  EXPECT_EQ(out, Bytes("archived ship"));
}

// Fills the stream table. The next FileStreamOpen and a ReadKitFile both fail, and the limit
// message reaches the log. Once every handle is closed, reading works again.
TEST_F(KitFiles, TooManyOpenStreamsIsLogged) {
  WriteFile("a.bin", Bytes("a"));
  std::vector<FileStreamHandle> handles;
  for (size_t i = 0; i < kMaxOpenStreams; ++i) {
    handles.push_back(FileStreamOpen("a.bin", 0));
    ASSERT_NE(handles.back(), 0u);
  }
  EXPECT_EQ(FileStreamOpen("a.bin", 0), 0u);
  std::vector<uint8_t> out;
  EXPECT_FALSE(ReadKitFile("a.bin", &out));
  for (FileStreamHandle h : handles) EXPECT_EQ(FileStreamClose(h), 0);
  EXPECT_NE(LogText().find("同時に開けるファイルの数が限界を超えました"), std::string::npos);
  EXPECT_TRUE(ReadKitFile("a.bin", &out));
}

// Trace: seek to 4, then 2 elements of 2 bytes read "4567" and the position moves to 8. A
// synchronous loose stream reports idle as 1, and the current-directory buffer receives ".".
TEST_F(KitFiles, DispatchersForwardToTheTable) {
  WriteFile("image/a.png", Bytes("0123456789"));
  const FileStreamHandle h = FileStreamOpen("IMAGE/A.PNG", 0);
  ASSERT_NE(h, 0u);
  char buf[16] = {};
  EXPECT_EQ(FileStreamSeek(h, 4, 0), 0);
  EXPECT_EQ(FileStreamRead(buf, 2, 2, h), 2u);
  EXPECT_EQ(std::string(buf, 4), "4567");
  EXPECT_EQ(FileStreamTell(h), 8);
  EXPECT_EQ(FileStreamEof(h), 0);
  EXPECT_EQ(FileStreamIdle(h), 1);
  EXPECT_EQ(FileStreamClose(h), 0);
  char dir[kCurrentDirBufferSize];
  EXPECT_EQ(FileStreamCurrentDir(dir), 0);
  EXPECT_STREQ(dir, ".");
}

}  // namespace
