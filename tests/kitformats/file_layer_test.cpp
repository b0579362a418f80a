// The archive-aware file layer on real files: archive precedence, the
// missing-member rule, case folding, refused paths, stream positions, the
// stream limit, background expansion and listings. Each test works in a
// scratch directory of its own.
#include "kitformats/file_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitformats/dxa_writer.h"
#include "kitformats/kit_paths.h"
#include "kitformats_fixtures.h"

namespace {

using kitformats_test::Bytes;
using kitformats_test::ModelLikeBytes;
using kitformats_test::NoiseBytes;
using kitformats_test::ScratchDir;
using kitformats_test::WriteFile;

// Builds the key-string type from a C string, so WriteArchive can derive an archive key from plain
// text such as "VOXT", the key the fixture also gives the layer.
ArchiveKeyString KeyString(const char* s) {
  ArchiveKeyString k;
  StoreArchiveKeyString(&k, s);
  return k;
}

// Wraps the children in the unnamed directory that BuildDxaArchive takes as the archive's root.
DxaWriteEntry Root(std::vector<DxaWriteEntry> children) { return DxaDir("", std::move(children)); }

// Writes a whole archive image to path. The defaults (version 4, stored, key "VOXT") match the
// fixture's key, so a test only passes arguments for the version, compression or key it wants to
// vary.
void WriteArchive(const std::string& path, const DxaWriteEntry& root, uint16_t version = 4, bool compress = false,
                  const char* key = "VOXT") {
  DxaWriteOptions options;
  options.version = version;
  options.compress = compress;
  options.key = DeriveArchiveKey(KeyString(key));
  WriteFile(path, BuildDxaArchive(root, options));
}

// Reads a whole stream; empty optional-like flag when the open fails.
struct ReadBack {
  // Set only when LayerOpen returned a nonzero handle; bytes stays empty otherwise.
  bool opened = false;
  std::vector<uint8_t> bytes;
  // Kept even on a successful open, because skipped archives are reported through the message of
  // an open that still succeeds.
  std::string message;
};

// Opens path and copies its message. On a nonzero handle it reads 4096-byte chunks of one-byte
// elements until a read returns 0. It then checks that the end flag is set and that the close
// returns 0, so every successful read in these tests also checks end-of-file and close.
ReadBack ReadAll(FileLayer& layer, const char* path, int flags = 0) {
  ReadBack r;
  const StreamOpenResult open = LayerOpen(layer, path, flags);
  r.message = open.message;
  if (open.handle == 0) return r;
  r.opened = true;
  uint8_t buffer[4096];
  size_t n = 0;
  while ((n = LayerRead(layer, open.handle, buffer, 1, sizeof buffer)) > 0)
    r.bytes.insert(r.bytes.end(), buffer, buffer + n);
  // The final read returned 0 at the end, so the end flag is expected to be -1 here, not 1.
  EXPECT_EQ(LayerEof(layer, open.handle), -1);
  EXPECT_EQ(LayerClose(layer, open.handle), 0);
  return r;
}

// The scratch directory is declared before the layer, so it is built first and destroyed after the
// layer.
class FileLayerTest : public ::testing::Test {
 protected:
  // Uses the same key that WriteArchive uses by default, so archives can be read unless a test
  // writes them with another key.
  void SetUp() override { SetLayerArchiveKey(layer, "VOXT"); }
  ScratchDir scratch;
  FileLayer layer;
};

// Both slash kinds separate components, and "." and empty components are dropped. A path is
// refused if it is empty, is only ".", climbs above its start with "..", is rooted, or carries a
// drive letter. "image/.." is refused as well, even though it does not climb above its start.
TEST(KitPath, SplitsOnBothSeparatorsAndRefusesEscapes) {
  struct Case {
    const char* path;
    bool ok;
    std::vector<std::string> components;
  };
  const std::vector<Case> cases = {
      {"image/face/a.png", true, {"image", "face", "a.png"}},
      {"image\\face\\a.png", true, {"image", "face", "a.png"}},
      {"./image//a.png", true, {"image", "a.png"}},
      {"a.png", true, {"a.png"}},
      {"\x95\x5C/x", true, {"\x95\x5C", "x"}},  // 0x5C as a second byte does not separate
      {"", false, {}},
      {".", false, {}},
      {"../a.png", false, {}},
      {"image/../../a.png", false, {}},
      {"image/..", false, {}},
      {"/etc/passwd", false, {}},
      {"\\image\\a.png", false, {}},
      {"C:\\image\\a.png", false, {}},
      {"c:a.png", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const KitPath p = SplitKitPath(c.path);
    // Streams the layer's error text, so a failing case shows why it was refused.
    EXPECT_EQ(p.ok, c.ok) << p.error;
    if (c.ok) {
      EXPECT_EQ(p.components, c.components);
    }
  }
}

TEST(KitPath, FindPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"*", "anything.png", true},
      {"*.png", "a.png", true},
      {"*.png", "a.b.png", true},
      {"*.PNG", "a.png", true},
      {"*.png", "a.pngx", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*a*b", "xxaxxb", true},
      {"\x82\x61*", "\x82\x61z", true},
      {"\x82\x61*", "\x82\x41z", false},
      {"?", "\x82\x61", false},
      {"??", "\x82\x61", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesFindPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// Loose lookup folds case in each component and accepts backslashes, a leading "./" and doubled
// separators. A directory path, or a name that is not on disk, does not open.
TEST_F(FileLayerTest, LooseFilesAreFoundWithCaseFolded) {
  WriteFile("Image/Face/A.png", Bytes("loose a"));
  WriteFile("b.png", Bytes("loose b"));
  for (const char* path : {"Image/Face/A.png", "image/face/a.png", "IMAGE\\FACE\\A.PNG", "./image//Face/a.PNG"}) {
    const ReadBack r = ReadAll(layer, path);
    EXPECT_TRUE(r.opened) << path;
    EXPECT_EQ(r.bytes, Bytes("loose a")) << path;
  }
  EXPECT_EQ(ReadAll(layer, "B.PNG").bytes, Bytes("loose b"));
  EXPECT_FALSE(ReadAll(layer, "image/face").opened);  // a directory is not a file
  EXPECT_FALSE(ReadAll(layer, "image/face/c.png").opened);
}

// With the current directory moved into "inner", a "../" path, an absolute path and a drive-letter
// path all fail to open. The ".." refusal reports a message containing "refused".
TEST_F(FileLayerTest, PathsOutsideTheWorkingDirectoryAreRefused) {
  std::filesystem::create_directories("inner");
  WriteFile("secret.txt", Bytes("outside"));
  ASSERT_EQ(LayerSetCurrentDir(layer, "inner"), 0);
  const ReadBack above = ReadAll(layer, "../secret.txt");
  EXPECT_FALSE(above.opened);
  EXPECT_NE(above.message.find("refused"), std::string::npos) << above.message;
  const std::string absolute = std::filesystem::absolute("secret.txt").string();
  EXPECT_FALSE(ReadAll(layer, absolute.c_str()).opened);
  EXPECT_FALSE(ReadAll(layer, "C:\\secret.txt").opened);
}

// The archive "Image.Dxa" beside the directory "image" serves every path under image/. Case is
// ignored both in the archive's name and in its member names.
TEST_F(FileLayerTest, ArchiveNamedAfterADirectoryComesFirst) {
  WriteFile("image/face/a.png", Bytes("loose a"));
  WriteFile("image/face/b.png", Bytes("loose b"));
  WriteFile("image/top.png", Bytes("loose top"));
  WriteArchive("Image.Dxa", Root({DxaDir("FACE", {DxaFile("A.PNG", Bytes("archived a"))}),
                                  DxaFile("top.png", Bytes("archived top"))}));
  EXPECT_EQ(ReadAll(layer, "image/face/a.png").bytes, Bytes("archived a"));
  EXPECT_EQ(ReadAll(layer, "IMAGE/Face/A.png").bytes, Bytes("archived a"));
  EXPECT_EQ(ReadAll(layer, "image\\top.png").bytes, Bytes("archived top"));
  // A member missing from an existing archive fails even though the loose file exists.
  const ReadBack missing = ReadAll(layer, "image/face/b.png");
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.message, "");  // quietly
  // Paths outside the archive's directory still read loose files.
  WriteFile("other/c.png", Bytes("loose c"));
  EXPECT_EQ(ReadAll(layer, "other/c.png").bytes, Bytes("loose c"));
  // Archive references are given back by close and by failed opens.
  EXPECT_EQ(OpenArchiveCount(layer), 1);
  CloseUnusedArchives(layer);
  EXPECT_EQ(OpenArchiveCount(layer), 0);
}

// "data/Model.dxa" is not a valid archive, so the lookup moves on to the longer prefix
// "data/model/Stage1.DXA" (version 2, compressed). That archive's member is read instead of the
// loose copy.
TEST_F(FileLayerTest, ArchivesDeeperInTheTreeAndDamagedOnesOnTheWay) {
  WriteFile("data/Model.dxa", Bytes("not an archive at all"));
  WriteArchive("data/model/Stage1.DXA", Root({DxaFile("Road.mv1", Bytes("road model"))}), 2, true);
  WriteFile("data/model/stage1/road.mv1", Bytes("loose road"));
  const ReadBack r = ReadAll(layer, "data/model/stage1/road.mv1");
  EXPECT_EQ(r.bytes, Bytes("road model"));
  // The damaged shorter-prefix archive was skipped with a line for the log.
  EXPECT_NE(r.message.find("Model.dxa"), std::string::npos) << r.message;
}

// An archive written with key "OTHER" cannot be read with the layer's "VOXT" key, so it is
// skipped. The loose file is read, and the open still reports a nonempty message.
TEST_F(FileLayerTest, ArchiveOfAnotherKeyIsSkipped) {
  WriteArchive("image.dxa", Root({DxaFile("a.png", Bytes("archived"))}), 4, false, "OTHER");
  WriteFile("image/a.png", Bytes("loose"));
  const ReadBack r = ReadAll(layer, "image/a.png");
  EXPECT_EQ(r.bytes, Bytes("loose"));
  EXPECT_NE(r.message, "");
}

// Runs every version from 0 through 4, both stored and compressed. The archive holds double-byte
// names, one of them with second byte 0x5C, and a 40000-byte member. Lookup must not split at that
// 0x5C byte or fold the case of trail bytes. So two names that differ only in their second byte
// stay distinct, while the ASCII extension ".TXT" still folds.
TEST_F(FileLayerTest, EveryVersionAndDoubleByteNames) {
  const std::vector<uint8_t> big = ModelLikeBytes(40000);
  for (uint16_t version = 0; version <= 4; ++version) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE("version " + std::to_string(version) + (compress ? " compressed" : ""));
      // Releases the previous iteration's unused archive before pack.dxa is rewritten with the
      // next version and mode.
      CloseUnusedArchives(layer);
      WriteArchive("pack.dxa",
                   Root({DxaDir("\x83\x65\x83\x58\x83\x67", {DxaFile("\x95\x5C.bin", big)}),
                         DxaFile("\x82\x61.txt", Bytes("lower")), DxaFile("\x82\x41.txt", Bytes("upper"))}),
                   version, compress);
      EXPECT_EQ(ReadAll(layer, "pack/\x83\x65\x83\x58\x83\x67/\x95\x5C.bin").bytes, big);
      EXPECT_EQ(ReadAll(layer, "PACK\\\x83\x65\x83\x58\x83\x67\\\x95\x5C.BIN").bytes, big);
      EXPECT_EQ(ReadAll(layer, "pack/\x82\x61.txt").bytes, Bytes("lower"));
      EXPECT_EQ(ReadAll(layer, "pack/\x82\x41.TXT").bytes, Bytes("upper"));
      // A third double-byte name, absent from the archive, does not open.
      EXPECT_FALSE(ReadAll(layer, "pack/\x82\x62.txt").opened);
    }
  }
}

// Runs the same position checks on a stored member and on a compressed member of 1000 bytes each.
TEST_F(FileLayerTest, SeekTellAndEndOfFile) {
  const std::vector<uint8_t> content = ModelLikeBytes(1000);
  WriteFile("loose/m.bin", content);
  WriteArchive("stored.dxa", Root({DxaFile("m.bin", content)}), 4, false);
  WriteArchive("packed.dxa", Root({DxaFile("m.bin", content)}), 4, true);
  for (const char* path : {"stored/m.bin", "packed/m.bin"}) {
    SCOPED_TRACE(path);
    const FileStreamHandle h = LayerOpen(layer, path, 0).handle;
    ASSERT_NE(h, 0u);
    // Handles to archive members have the top four bits set. A value with those bits that was
    // never returned by an open is rejected at the end of this test.
    EXPECT_EQ(h & 0xF0000000u, 0xF0000000u);
    uint8_t buf[1200];
    EXPECT_EQ(LayerTell(layer, h), 0);
    EXPECT_EQ(LayerRead(layer, h, buf, 0, 10), 0u);  // element size 0 reads nothing
    EXPECT_EQ(LayerTell(layer, h), 0);
    // 100 elements of 3 bytes read 300 bytes; the call returns the element count, 100, and the
    // position moves to 300.
    EXPECT_EQ(LayerRead(layer, h, buf, 3, 100), 100u);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 300), std::vector<uint8_t>(content.begin(), content.begin() + 300));
    EXPECT_EQ(LayerTell(layer, h), 300);
    struct SeekCase {
      int64_t offset;
      int origin;
      int64_t expected;
    };
    // Origins are 0 from the start, 1 from the current position and 2 from the end, and every
    // result is clamped to 0..1000. Trace: 300+10=310, then 1000-20=980, then 5000 clamps to 1000,
    // then 1000-5000 clamps to 0. From 0, INT64_MAX clamps to 1000; from the end, INT64_MIN clamps
    // to 0. Every seek still returns 0.
    for (const SeekCase& s : std::vector<SeekCase>{{10, 1, 310},
                                                   {-20, 2, 980},
                                                   {5000, 0, 1000},
                                                   {-5000, 1, 0},
                                                   {INT64_MAX, 1, 1000},
                                                   {INT64_MIN, 2, 0},
                                                   {123, 0, 123}}) {
      EXPECT_EQ(LayerSeek(layer, h, s.offset, s.origin), 0);
      EXPECT_EQ(LayerTell(layer, h), s.expected) << s.offset << " " << s.origin;
    }
    // Checks that the seek to 123 really moved the read position, by comparing one byte.
    EXPECT_EQ(LayerRead(layer, h, buf, 1, 1), 1u);
    EXPECT_EQ(buf[0], content[123]);
    // A partial last element: 997 bytes left, 3-byte elements give 332
    // whole ones and the position still reaches the end.
    LayerSeek(layer, h, 3, 0);
    EXPECT_EQ(LayerRead(layer, h, buf, 3, 400), 332u);
    EXPECT_EQ(LayerTell(layer, h), 1000);
    // Reaching the end through a partial element leaves the end flag clear; only a read attempted
    // at the end raises it.
    EXPECT_EQ(LayerEof(layer, h), 0);
    EXPECT_EQ(LayerRead(layer, h, buf, 1, 1), 0u);  // read at the exact end
    EXPECT_EQ(LayerEof(layer, h), -1);
    EXPECT_EQ(LayerSeek(layer, h, 0, 2), 0);  // a seek clears the end flag
    EXPECT_EQ(LayerEof(layer, h), 0);
    // Origin 7 is none of 0, 1 or 2, so the seek fails with -1.
    EXPECT_EQ(LayerSeek(layer, h, 0, 7), -1);
    EXPECT_EQ(LayerClose(layer, h), 0);
    EXPECT_EQ(LayerClose(layer, h), -1);  // already closed
    EXPECT_EQ(LayerRead(layer, h, buf, 1, 1), 0u);
  }
  // Handle 0 is never valid.
  EXPECT_EQ(LayerTell(layer, 0), -1);
  EXPECT_EQ(LayerTell(layer, 0xF0000000u | 600), -1);
}

// Opens kMaxOpenStreams handles, alternating loose files and archive members, and all succeed. The
// next open of either kind fails with handle 0 and the fixed message, which ends in a newline.
// LayerOpenLoose fails too, so both kinds share one limit. Closing any single handle makes room
// again.
TEST_F(FileLayerTest, The513thOpenFails) {
  WriteArchive("pack.dxa", Root({DxaFile("a.bin", Bytes("a"))}));
  WriteFile("loose.bin", Bytes("l"));
  std::vector<FileStreamHandle> handles;
  for (size_t i = 0; i < kMaxOpenStreams; ++i) {
    const StreamOpenResult r = LayerOpen(layer, i % 2 ? "pack/a.bin" : "loose.bin", 0);
    ASSERT_NE(r.handle, 0u) << i;
    handles.push_back(r.handle);
  }
  for (const char* path : {"pack/a.bin", "loose.bin"}) {
    const StreamOpenResult r = LayerOpen(layer, path, 0);
    EXPECT_EQ(r.handle, 0u);
    EXPECT_EQ(r.message, "同時に開けるファイルの数が限界を超えました\n");
  }
  EXPECT_EQ(LayerOpenLoose(layer, "loose.bin", 0).handle, 0u);
  LayerClose(layer, handles[7]);
  EXPECT_NE(LayerOpen(layer, "pack/a.bin", 0).handle, 0u);
}

// "d<i>" followed by suffix.
std::string Numbered(size_t i, const char* suffix) {
  std::string s = "d";
  s += std::to_string(i);
  s += suffix;
  return s;
}

// Writes one archive more than kMaxOpenArchives and looks up each of the first kMaxOpenArchives.
// Every lookup keeps a reference, so the table fills with referenced archives and the extra
// archive gets slot -1. Once one reference is released, that archive is closed, its slot is reused
// and the open count stays at the maximum.
TEST_F(FileLayerTest, FullArchiveTableClosesUnusedArchivesFirst) {
  for (size_t i = 0; i <= kMaxOpenArchives; ++i)
    WriteArchive(Numbered(i, ".dxa"), Root({DxaFile("a.bin", Bytes("a"))}));
  std::vector<int> slots;
  for (size_t i = 0; i < kMaxOpenArchives; ++i) {
    const ArchiveLookupResult r = ArchiveLookup(layer, Numbered(i, "/a.bin").c_str());
    ASSERT_GE(r.slot, 0) << i;
    // inner holds the path components below the archive, here just the member name.
    EXPECT_EQ(r.inner, std::vector<std::string>{"a.bin"});
    slots.push_back(r.slot);
  }
  // Every slot referenced: the 513th archive cannot be opened.
  const std::string last = Numbered(kMaxOpenArchives, "/a.bin");
  EXPECT_EQ(ArchiveLookup(layer, last.c_str()).slot, -1);
  // One reference given back: that archive is closed to make room.
  ReleaseArchive(layer, slots[5]);
  const ArchiveLookupResult r = ArchiveLookup(layer, last.c_str());
  EXPECT_EQ(r.slot, slots[5]);
  EXPECT_EQ(OpenArchiveCount(layer), static_cast<int>(kMaxOpenArchives));
  // A second lookup of an open archive shares its slot.
  EXPECT_EQ(ArchiveLookup(layer, "D7/A.BIN").slot, slots[7]);
  for (int slot : slots) ReleaseArchive(layer, slot);
}

// A 200000-byte compressed member opened with kStreamAsync expands in the background. The test
// spins until LayerIdle is nonzero, then reads all of it in one call.
TEST_F(FileLayerTest, BackgroundExpansionOfCompressedMembers) {
  const std::vector<uint8_t> content = ModelLikeBytes(200000);
  WriteArchive("pack.dxa", Root({DxaFile("m.bin", content)}), 4, true);
  const FileStreamHandle h = LayerOpen(layer, "pack/m.bin", kStreamAsync).handle;
  ASSERT_NE(h, 0u);
  while (LayerIdle(layer, h) == 0) {
  }
  std::vector<uint8_t> out(content.size());
  EXPECT_EQ(LayerRead(layer, h, out.data(), 1, out.size()), content.size());
  EXPECT_EQ(out, content);
  LayerClose(layer, h);
  // Operations on a stream wait for its expansion; closing at once is safe.
  const FileStreamHandle a = LayerOpen(layer, "pack/m.bin", kStreamAsync).handle;
  const FileStreamHandle b = LayerOpen(layer, "pack/m.bin", kStreamAsync).handle;
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(LayerClose(layer, a), 0);
  // The seek and the read on b wait for b's expansion, so seeking 10 bytes before the end returns
  // exactly the last 10 bytes.
  EXPECT_EQ(LayerSeek(layer, b, -10, 2), 0);
  EXPECT_EQ(LayerRead(layer, b, out.data(), 1, 100), 10u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 10),
            std::vector<uint8_t>(content.end() - 10, content.end()));
  EXPECT_EQ(LayerClose(layer, b), 0);
}

// Builds the image by hand so that one byte of the member can be corrupted before the file is
// written.
TEST_F(FileLayerTest, DamagedCompressedMemberFailsTheOpen) {
  const std::vector<uint8_t> content = ModelLikeBytes(5000);
  DxaWriteOptions options;
  options.compress = true;
  options.key = DeriveArchiveKey(KeyString("VOXT"));
  std::vector<uint8_t> image = BuildDxaArchive(Root({DxaFile("m.bin", content)}), options);
  // The member's bytes start right after the 28-byte header; break the LZ
  // header's decoded size (offset 28) without touching the tables.
  image[28] ^= 0x01;
  WriteFile("pack.dxa", image);
  // A synchronous open expands the member at once, so the corruption makes the open itself fail
  // with a message containing "damaged".
  const ReadBack sync = ReadAll(layer, "pack/m.bin");
  EXPECT_FALSE(sync.opened);
  EXPECT_NE(sync.message.find("damaged"), std::string::npos) << sync.message;
  // In the background the damage shows when the expansion is taken over: the
  // stream reads nothing.
  const FileStreamHandle h = LayerOpen(layer, "pack/m.bin", kStreamAsync).handle;
  ASSERT_NE(h, 0u);
  uint8_t buf[16];
  // The background open succeeds, and the failure shows only as a zero-byte read.
  EXPECT_EQ(LayerRead(layer, h, buf, 1, sizeof buf), 0u);
  LayerClose(layer, h);
}

// Gives the member a.png a raw write time in the archive and checks that a listing reports it.
// Listings begin with dot entries, directories carry a trailing "/", and sizes come from the
// archive.
TEST_F(FileLayerTest, ListingsInsideArchivesAndOfLooseDirectories) {
  DxaWriteEntry face =
      DxaDir("Face", {DxaFile("a.png", Bytes("12345")), DxaFile("b.jpg", Bytes("1")), DxaFile("c.png", Bytes("123"))});
  face.children[0].written = 132000000000000000ull;  // 2019-04-15 UTC
  WriteArchive("image.dxa", Root({face, DxaFile("top.png", Bytes("t"))}));
  // Collects "name[/]:size" for the first entry and then for each LayerFindNext until it stops
  // returning 0, and closes the search. A negative result from LayerFindFirst gives an empty list.
  auto list = [&](const char* pattern) {
    std::vector<std::string> names;
    FileFindResult r;
    const int search = LayerFindFirst(layer, pattern, &r);
    if (search < 0) return names;
    do {
      names.push_back(r.name + (r.directory ? "/" : "") + ":" + std::to_string(r.size));
    } while (LayerFindNext(layer, search, &r) == 0);
    EXPECT_EQ(LayerFindClose(layer, search), 0);
    return names;
  };
  EXPECT_EQ(list("image/face/*.png"), (std::vector<std::string>{"./:0", "../:0", "a.png:5", "c.png:3"}));
  EXPECT_EQ(list("image/*"), (std::vector<std::string>{"./:0", "Face/:0", "top.png:1"}));
  EXPECT_TRUE(list("image/nothing/*").empty());

  // A pattern naming one file still yields "." and ".." first, so two LayerFindNext calls come
  // before a.png. Its lastWrite reflects the time stored above.
  FileFindResult r;
  const int search = LayerFindFirst(layer, "image/face/a.png", &r);
  ASSERT_GE(search, 0);
  ASSERT_EQ(LayerFindNext(layer, search, &r), 0);
  ASSERT_EQ(LayerFindNext(layer, search, &r), 0);
  EXPECT_EQ(r.name, "a.png");
  EXPECT_EQ(r.lastWrite.year, 2019);
  EXPECT_EQ(LayerFindNext(layer, search, &r), -1);
  LayerFindClose(layer, search);
  // The finished search leaves the archive open but unreferenced, so CloseUnusedArchives closes
  // it.
  EXPECT_EQ(OpenArchiveCount(layer), 1);
  CloseUnusedArchives(layer);
  EXPECT_EQ(OpenArchiveCount(layer), 0);  // listings hold no archive reference

  WriteFile("sounds/se1.wav", Bytes("12"));
  WriteFile("sounds/se2.wav", Bytes("1234"));
  WriteFile("sounds/readme.txt", Bytes("1"));
  // A loose directory listing folds case in both the path and the pattern, and also starts with
  // "." and "..".
  EXPECT_EQ(list("Sounds/*.WAV"), (std::vector<std::string>{"./:0", "../:0", "se1.wav:2", "se2.wav:4"}));
}

// The current directory starts as "." and is reported with its on-disk spelling, "Assets".
// Relative reads then resolve beneath it. Later set calls behave as if resolved from the starting
// directory, not from Assets: ".." is refused, and "." returns to the start, where
// "assets/image/a.png" is read.
TEST_F(FileLayerTest, CurrentDirectory) {
  WriteFile("Assets/Image/a.png", Bytes("a"));
  char buf[kCurrentDirBufferSize];
  ASSERT_EQ(LayerGetCurrentDir(layer, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, ".");
  ASSERT_EQ(LayerSetCurrentDir(layer, "assets"), 0);
  EXPECT_EQ(ReadAll(layer, "image/a.png").bytes, Bytes("a"));
  ASSERT_EQ(LayerGetCurrentDir(layer, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "Assets");
  EXPECT_EQ(LayerSetCurrentDir(layer, "missing"), -1);
  EXPECT_EQ(LayerSetCurrentDir(layer, "assets/image/a.png"), -1);  // not a directory
  EXPECT_EQ(LayerSetCurrentDir(layer, ".."), -1);
  ASSERT_EQ(LayerSetCurrentDir(layer, "."), 0);
  EXPECT_EQ(ReadAll(layer, "assets/image/a.png").bytes, Bytes("a"));
}

}  // namespace
