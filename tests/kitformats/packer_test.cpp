// The packer turns a directory into an archive the file layer reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_size_limit.h"
#include "kitformats/file_layer.h"
#include "kitformats_fixtures.h"
#include "tools/dxa_pack.h"

namespace {

using kitformats_test::Bytes;
using kitformats_test::ModelLikeBytes;
using kitformats_test::ScratchDir;
using kitformats_test::WriteFile;

// A missing file yields an empty vector.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadMember(FileLayer& layer, const char* path) {
  std::vector<uint8_t> out;
  // A handle of 0 means the open failed, so the member reads back empty.
  const FileStreamHandle h = LayerOpen(layer, path, 0).handle;
  if (h == 0) return out;
  // Seeking with origin 2 and reading the position gives the size, and origin 0 rewinds before the
  // one read of size bytes.
  LayerSeek(layer, h, 0, 2);
  out.resize(static_cast<size_t>(LayerTell(layer, h)));
  LayerSeek(layer, h, 0, 0);
  EXPECT_EQ(LayerRead(layer, h, out.data(), 1, out.size()), out.size());
  LayerClose(layer, h);
  return out;
}

TEST(DxaPack, PackedDirectoryReadsBackInEveryVersion) {
  ScratchDir scratch;
  const std::vector<uint8_t> model = ModelLikeBytes(50000);
  WriteFile("source/Face/a.png", Bytes("face a"));
  WriteFile("source/Model/deep/ship.mv1", model);
  WriteFile("source/empty.txt", {});
  // Five versions, each uncompressed and compressed, make ten archives packed over the same
  // Data.dxa.
  for (uint16_t version = 0; version <= 4; ++version) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE("version " + std::to_string(version) + (compress ? " compressed" : ""));
      DxaWriteOptions options;
      options.version = version;
      options.compress = compress;
      ArchiveKeyString key;
      StoreArchiveKeyString(&key, "VOXT");
      // The writer's key comes from the same string the layer is given below.
      options.key = DeriveArchiveKey(key);
      std::string error;
      ASSERT_TRUE(PackDirectory("source", "Data.dxa", options, &error)) << error;
      FileLayer layer;
      SetLayerArchiveKey(layer, "VOXT");
      // Data.dxa is read as the directory data, and member paths match regardless of case or slash
      // direction.
      EXPECT_EQ(ReadMember(layer, "data/face/a.png"), Bytes("face a"));
      EXPECT_EQ(ReadMember(layer, "DATA\\MODEL\\DEEP\\SHIP.MV1"), model);
      const FileStreamHandle h = LayerOpen(layer, "data/empty.txt", 0).handle;
      EXPECT_NE(h, 0u);
      LayerClose(layer, h);
      // Members sit directly under data; the source directory's name is not part of any path.
      EXPECT_EQ(LayerOpen(layer, "data/source/face/a.png", 0).handle, 0u);  // the directory itself is not stored
    }
  }
}

// A missing directory makes packing fail and fills in an error message.
TEST(DxaPack, MissingDirectoryFails) {
  ScratchDir scratch;
  std::string error;
  EXPECT_FALSE(PackDirectory("nowhere", "x.dxa", DxaWriteOptions{}, &error));
  EXPECT_NE(error, "");
}

// On a disk that cannot take the archive (a file-size limit smaller than a
// small archive, whose bytes reach the file only as it closes), packing
// fails and leaves the archive already there whole.
TEST(DxaPack, AnArchiveThatDoesNotFitFailsAndKeepsTheOldOne) {
  ScratchDir scratch;
  WriteFile("source/a.txt", Bytes("first"));
  std::string error;
  ASSERT_TRUE(PackDirectory("source", "Data.dxa", DxaWriteOptions{}, &error)) << error;
  const std::vector<uint8_t> before = ReadWholeFile("Data.dxa");
  ASSERT_GT(before.size(), 64u);
  WriteFile("source/b.txt", Bytes("second"));
  {
    // The limit lasts only for this block, so reading the old archive afterwards is not limited.
    const FileSizeLimit full(64);
    EXPECT_FALSE(PackDirectory("source", "Data.dxa", DxaWriteOptions{}, &error));
  }
  EXPECT_NE(error, "");
  EXPECT_EQ(ReadWholeFile("Data.dxa"), before);
  // Packing goes through Data.dxa.tmp, which must be gone after the failure.
  EXPECT_FALSE(std::filesystem::exists("Data.dxa.tmp"));
}

}  // namespace
