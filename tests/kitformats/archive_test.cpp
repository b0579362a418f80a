// Archive key, search names, and archives of every version opened from
// memory, including a table of damaged archives.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kitformats/archive_key.h"
#include "kitformats/dxa_format.h"
#include "kitformats/dxa_writer.h"
#include "kitformats/lz.h"
#include "kitformats/memory_archive.h"
#include "kitformats_fixtures.h"

namespace {

using kitformats_test::Bytes;
using kitformats_test::ModelLikeBytes;
using kitformats_test::NoiseBytes;

// Wraps StoreArchiveKeyString so each test can build a key string inline; passing nullptr gives
// one whose set flag is false, as the next test checks.
ArchiveKeyString KeyString(const char* s) {
  ArchiveKeyString k;
  StoreArchiveKeyString(&k, s);
  return k;
}

// The 16-character input is kept only up to its twelfth character, so text holds "ABCDEFGHIJKL".
// The last check ties an empty string to an unset one: both must derive the same key source.
TEST(ArchiveKey, KeyStringIsCutAndEmptyCountsAsNone) {
  ArchiveKeyString k = KeyString("ABCDEFGHIJKLMNOP");
  EXPECT_TRUE(k.set);
  EXPECT_STREQ(k.text.data(), "ABCDEFGHIJKL");
  k = KeyString(nullptr);
  EXPECT_FALSE(k.set);
  EXPECT_EQ(ArchiveKeySource(KeyString("")), ArchiveKeySource(KeyString(nullptr)));
}

// The source is the key string repeated and cut to twelve bytes. For example, "abcde" (5 bytes)
// becomes 5 + 5 + 2 = "abcdeabcdeab", and a twelve-character string is used unchanged. With no key
// string set, every byte of the source is one and the same value.
TEST(ArchiveKey, SourceRepeatsTheKeyString) {
  const ArchiveKey five = ArchiveKeySource(KeyString("abcde"));
  EXPECT_EQ(std::string(five.begin(), five.end()), "abcdeabcdeab");
  const ArchiveKey game = ArchiveKeySource(KeyString("VOXT"));
  EXPECT_EQ(std::string(game.begin(), game.end()), "VOXTVOXTVOXT");
  const ArchiveKey twelve = ArchiveKeySource(KeyString("0123456789AB"));
  EXPECT_EQ(std::string(twelve.begin(), twelve.end()), "0123456789AB");
  const ArchiveKey none = ArchiveKeySource(KeyString(nullptr));
  EXPECT_EQ(std::set<uint8_t>(none.begin(), none.end()).size(), 1u);
}

// For each key position, only that byte is run through all 256 values while the rest of the source
// stays fixed. The 256 results must all differ. Each position's table is then turned into a string
// and put in a set, so the set reaches kArchiveKeySize entries only if no two positions share a
// table. The final check shows that deriving the key changes the source.
TEST(ArchiveKey, TransformLosesNoInformationAndDiffersPerPosition) {
  // Each position's transform is a bijection of the byte values, and the
  // positions do not all share one transform.
  std::set<std::string> perPositionTables;
  for (size_t i = 0; i < kArchiveKeySize; ++i) {
    std::vector<uint8_t> table;
    std::set<uint8_t> seen;
    for (int v = 0; v < 256; ++v) {
      ArchiveKey src{};
      src[i] = static_cast<uint8_t>(v);
      table.push_back(TransformArchiveKey(src)[i]);
      seen.insert(table.back());
    }
    EXPECT_EQ(seen.size(), 256u) << "position " << i;
    perPositionTables.insert(std::string(table.begin(), table.end()));
  }
  EXPECT_EQ(perPositionTables.size(), kArchiveKeySize);
  EXPECT_NE(DeriveArchiveKey(KeyString("VOXT")), ArchiveKeySource(KeyString("VOXT")));
}

// The scramble is keyed by each byte's offset in the file. Scrambling bytes 37 to 59 on their own,
// starting at offset 37, must give the same bytes as scrambling the whole buffer from offset 0.
// This lets a reader unscramble any slice if it knows where the slice starts.
TEST(ArchiveKey, XorDependsOnTheFileOffset) {
  const ArchiveKey key = DeriveArchiveKey(KeyString("VOXT"));
  std::vector<uint8_t> whole = NoiseBytes(100, 5);
  std::vector<uint8_t> piece(whole.begin() + 37, whole.begin() + 60);
  XorWithArchiveKey(key, 0, whole.data(), whole.size());
  XorWithArchiveKey(key, 37, piece.data(), piece.size());
  EXPECT_EQ(piece, std::vector<uint8_t>(whole.begin() + 37, whole.begin() + 60));
}

// Search names upper-case single-byte letters only, then add at least one zero and pad to a
// multiple of four bytes. For example, "a.png" has 5 bytes and becomes 8, "abcd" becomes 8, and
// "ab9" becomes 4. Units is the byte count divided by four, and parity is the low 16 bits of the
// byte sum.
TEST(DxaSearchName, UpperCasesSingleByteLettersAndPads) {
  struct Case {
    std::string name;
    uint32_t codePage;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"a.png", 932, {'A', '.', 'P', 'N', 'G', 0, 0, 0}},
      {"abcd", 932, {'A', 'B', 'C', 'D', 0, 0, 0, 0}},
      {"ab9", 932, {'A', 'B', '9', 0}},
      // Shift-JIS: 0x82 0x61 is one character; its second byte stays 'a'.
      {"\x82\x61x", 932, {0x82, 0x61, 'X', 0}},
      // 0xA1 is a single-byte character in Shift-JIS, a lead byte in 936.
      {"\xA1z", 932, {0xA1, 'Z', 0, 0}},
      {"\xA1z", 936, {0xA1, 'z', 0, 0}},
  };
  // The code page decides which bytes are lead bytes. That is why the same name "\xA1z" has its
  // 'z' upper-cased under 932 but kept as it is under 936.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DxaSearchName s = MakeDxaSearchName(c.name, c.codePage);
    EXPECT_EQ(s.bytes, c.bytes);
    EXPECT_EQ(s.units, c.bytes.size() / 4);
    unsigned sum = 0;
    for (uint8_t b : c.bytes) sum += b;
    EXPECT_EQ(s.parity, static_cast<uint16_t>(sum));
  }
}

// The tree every version is tested with: nested directories, stored and
// compressible members, and code page 932 names (one whose second byte is
// '\', one pair that differs only in a second byte's letter case).
DxaWriteEntry SampleTree() {
  // The "b.PNG" member is 30000 model-like bytes, large and repetitive enough that the compressed
  // builds store it compressed.
  DxaWriteEntry face = DxaDir("Face", {DxaFile("A.png", Bytes("face a")), DxaFile("b.PNG", ModelLikeBytes(30000))});
  // This member sits two directories deep, so lookups have to walk nested directory entries.
  DxaWriteEntry deep = DxaDir("deep", {DxaDir("deeper", {DxaFile("x.bin", NoiseBytes(700, 1))})});
  DxaWriteEntry root;
  root.directory = true;
  root.children = {
      DxaFile("top.txt", Bytes("top level")),
      face,
      deep,
      DxaFile("\x95\x5C.png", Bytes("hyou")),     // second byte 0x5C
      DxaFile("\x82\x61.bin", Bytes("lower a")),  // second byte 'a'
      DxaFile("\x82\x41.bin", Bytes("upper A")),  // second byte 'A'
      DxaFile("empty.dat", {}),
      DxaDir("EmptyDir", {}),
  };
  // Only top.txt gets creation and write times; no lookup below checks them.
  root.children[0].created = 132000000000000000ull;
  root.children[0].written = 132000000010000000ull;
  return root;
}

struct Lookup {
  const char* path;
  std::vector<uint8_t> expected;
};

// The lookups mix letter case and both kinds of slash. The two 0x82 names must still resolve to
// different members, because the second byte of a double-byte character is never case-folded. The
// 0x95 0x5C name must be read as one file name, not split at a backslash.
std::vector<Lookup> SampleLookups() {
  return {
      {"top.txt", Bytes("top level")},
      {"TOP.TXT", Bytes("top level")},
      {"face/a.png", Bytes("face a")},
      {"FACE\\A.PNG", Bytes("face a")},
      {"Face/B.png", ModelLikeBytes(30000)},
      {"deep/deeper/x.bin", NoiseBytes(700, 1)},
      {"\x95\x5C.png", Bytes("hyou")},
      {"\x95\x5C.PNG", Bytes("hyou")},
      {"\x82\x61.bin", Bytes("lower a")},
      {"\x82\x41.bin", Bytes("upper A")},
      {"empty.dat", {}},
  };
}

// These paths must not be found. "face" names a directory, and "top.txt/x" treats a file as a
// directory. "deep/x.bin" and "deeper/x.bin" skip or start at the wrong level, "emptydir/a" looks
// inside an empty directory, and "\x82\x62.bin" is a near neighbour of two real names.
const char* const kMissingPaths[] = {"face",       "face/c.png",   "top.txt/x",   "deep/x.bin",
                                     "emptydir/a", "\x82\x62.bin", "deeper/x.bin"};

// Versions 0 to 4 are each built twice, once with every member stored and once with compression
// allowed, then opened with the same key string and searched.
TEST(MemoryArchive, EveryVersionOpensAndFindsEveryMember) {
  const ArchiveKeyString keyString = KeyString("VOXT");
  for (uint16_t version = 0; version <= 4; ++version) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE("version " + std::to_string(version) + (compress ? " compressed" : " stored"));
      DxaWriteOptions options;
      options.version = version;
      options.compress = compress;
      options.key = DeriveArchiveKey(keyString);
      std::vector<uint8_t> image = BuildDxaArchive(SampleTree(), options);
      ASSERT_FALSE(image.empty());
      // A copy is kept because the archive works on image's bytes in place while it is open.
      const std::vector<uint8_t> stored = image;
      {
        MemoryArchive archive;
        ASSERT_EQ(OpenMemoryArchive(&archive, image.data(), image.size(), keyString), "");
        bool sawCompressed = false;
        for (const Lookup& l : SampleLookups()) {
          SCOPED_TRACE(l.path);
          const MemoryArchiveMember m = FindMemoryArchiveMember(archive, l.path);
          ASSERT_TRUE(m.found);
          // This records whether any found member is compressed; the check after the loop ties
          // that to the version and the compress option.
          sawCompressed |= m.compressed;
          std::vector<uint8_t> out;
          EXPECT_EQ(ReadMemoryArchiveMember(archive, m, &out), "");
          EXPECT_EQ(out, l.expected);
        }
        // Only versions 2 and later can hold compressed members.
        EXPECT_EQ(sawCompressed, compress && version >= 2);
        for (const char* path : kMissingPaths) EXPECT_FALSE(FindMemoryArchiveMember(archive, path).found) << path;
      }
      EXPECT_EQ(image, stored);  // closing scrambled the image back
    }
  }
}

// The archive is built with the key derived from "VOXT".
TEST(MemoryArchive, KeysDecideWhoOpens) {
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(KeyString("VOXT"));
  std::vector<uint8_t> image = BuildDxaArchive(SampleTree(), options);
  MemoryArchive archive;
  // A different key string, or no key string at all, must be refused with a non-empty reason.
  EXPECT_NE(OpenMemoryArchive(&archive, image.data(), image.size(), KeyString("OTHER")), "");
  EXPECT_NE(OpenMemoryArchive(&archive, image.data(), image.size(), KeyString(nullptr)), "");

  // Written without a key string: opens with no key string set.
  options.key = DeriveArchiveKey(KeyString(nullptr));
  image = BuildDxaArchive(SampleTree(), options);
  EXPECT_EQ(OpenMemoryArchive(&archive, image.data(), image.size(), KeyString(nullptr)), "");
  // The archive is closed before the same object is opened again on the next image.
  CloseMemoryArchive(&archive);

  // Written with the fallback key: opens whatever key string is set.
  options.key = FallbackArchiveKey();
  image = BuildDxaArchive(SampleTree(), options);
  EXPECT_EQ(OpenMemoryArchive(&archive, image.data(), image.size(), KeyString("VOXT")), "");
  EXPECT_TRUE(FindMemoryArchiveMember(archive, "face/a.png").found);
}

// Decoded-field surgery on a built archive: the archive is unscrambled,
// patched, and scrambled again, so the checks behind the key are reached.
struct Patch {
  size_t offset;
  uint32_t value;
  int width;  // 1, 2 or 4 bytes
};

// Takes the image by value and unscrambles it from offset 0. It writes each patch
// least-significant byte first, then scrambles again with the same call, since XOR with the same
// key undoes itself. For example, {12, 0xFFFFFFF0, 4} writes F0 FF FF FF into bytes 12 to 15.
std::vector<uint8_t> Patched(std::vector<uint8_t> image, const ArchiveKey& key, const std::vector<Patch>& patches) {
  XorWithArchiveKey(key, 0, image.data(), image.size());
  for (const Patch& p : patches) {
    for (int i = 0; i < p.width; ++i) image[p.offset + i] = static_cast<uint8_t>(p.value >> (8 * i));
  }
  XorWithArchiveKey(key, 0, image.data(), image.size());
  return image;
}

// Reads a little-endian 32-bit field from an unscrambled copy; the caller's image is left
// untouched.
uint32_t Field(std::vector<uint8_t> image, const ArchiveKey& key, size_t offset) {
  XorWithArchiveKey(key, 0, image.data(), image.size());
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
  return v;
}

// Opens an image and reads every member it can find; must never crash or
// touch memory outside the image.
bool OpenAndReadAll(std::vector<uint8_t> image, const ArchiveKeyString& keyString) {
  // Returns false only when the open fails. Read errors are ignored, because what matters here is
  // that reading stays within the image.
  MemoryArchive archive;
  if (!OpenMemoryArchive(&archive, image.data(), image.size(), keyString).empty()) return false;
  for (const Lookup& l : SampleLookups()) {
    const MemoryArchiveMember m = FindMemoryArchiveMember(archive, l.path);
    std::vector<uint8_t> out;
    if (m.found) ReadMemoryArchiveMember(archive, m, &out);
  }
  return true;
}

TEST(MemoryArchive, DamagedArchivesFailTheOpen) {
  const ArchiveKeyString keyString = KeyString("VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(keyString);
  options.compress = true;
  const std::vector<uint8_t> good = BuildDxaArchive(SampleTree(), options);
  const ArchiveKey& key = options.key;
  // These are the header fields read from the good image: the table block's size at 4, its offset
  // at 12, and the file-entry and directory tables' offsets within that block at 16 and 20.
  const uint32_t tableSize = Field(good, key, 4);
  const uint32_t tableOffset = Field(good, key, 12);
  const uint32_t fileTable = Field(good, key, 16);
  const uint32_t dirTable = Field(good, key, 20);
  // root and firstFile are absolute offsets into the image, made by adding each table's offset
  // within the block to the block's own offset.
  const size_t root = tableOffset + dirTable;
  const size_t firstFile = tableOffset + fileTable;  // "top.txt"
  const size_t faceDirEntry = root + 16;

  struct Case {
    const char* name;
    const char* reason;  // part of the refusal's text
    std::vector<Patch> patches;
  };
  // Each case damages a single field, or one entry's pair of fields. For example, "table offset
  // wraps" puts 0xFFFFFFF0 at 12, so the offset plus the table size overflows 32 bits and must
  // still be refused. The two directory cases change the entry 44 bytes after the first file
  // entry, pointing it at offset 0 or at offset 3.
  const std::vector<Case> cases = {
      {"bad magic", "not an archive", {{0, 0x1234, 2}}},
      {"version 5", "bad archive header", {{2, 5, 2}}},
      {"table block beyond the end", "table block beyond", {{12, static_cast<uint32_t>(good.size()), 4}}},
      {"table size beyond the end", "table block beyond", {{4, tableSize + 1, 4}}},
      {"table offset wraps", "table block beyond", {{12, 0xFFFFFFF0u, 4}}},
      {"data area beyond the end", "data area beyond", {{8, static_cast<uint32_t>(good.size() + 1), 4}}},
      {"directory table beyond the block", "root directory out of range", {{20, tableSize, 4}}},
      {"file table beyond the block", "file-entry table out of range", {{16, tableSize + 1, 4}}},
      {"root lists a huge count", "more entries than the table", {{root + 8, 0x10000000u, 4}}},
      {"root's entries beyond the block", "file entries out of range", {{root + 12, tableSize, 4}}},
      {"name offset beyond the block", "name entry out of range", {{firstFile, tableSize - 2, 4}}},
      {"name units beyond the block", "name entry out of range", {{tableOffset, 0xFFFF, 2}}},
      {"member data beyond the end", "member data beyond", {{firstFile + 32, static_cast<uint32_t>(good.size()), 4}}},
      {"member size beyond the end", "member data beyond", {{firstFile + 36, 0x7FFFFFFFu, 4}}},
      {"directory points at the root (loop)", "loop", {{firstFile + 44 + 4, 0x10, 4}, {firstFile + 44 + 32, 0, 4}}},
      {"directory entry misaligned", "misaligned", {{firstFile + 44 + 4, 0x10, 4}, {firstFile + 44 + 32, 3, 4}}},
      {"sub-directory entries beyond the block", "file entries out of range", {{faceDirEntry + 12, 0xFFFFFF00u, 4}}},
  };
  // A successful open returns an empty string, which cannot contain the reason, so an archive that
  // opens fails the check too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = Patched(good, key, c.patches);
    MemoryArchive archive;
    const std::string why = OpenMemoryArchive(&archive, image.data(), image.size(), keyString);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(MemoryArchive, CompressedMemberThatDisagreesWithItsHeaderFails) {
  const ArchiveKeyString keyString = KeyString("VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(keyString);
  options.compress = true;
  DxaWriteEntry root;
  root.directory = true;
  root.children = {DxaFile("m.bin", ModelLikeBytes(5000))};
  const std::vector<uint8_t> good = BuildDxaArchive(root, options);
  const ArchiveKey& key = options.key;
  // entry is the first, and only, file entry. Its member offset at +32 is added to the data area's
  // start, stored at header offset 8, to find the member's bytes.
  const size_t entry = Field(good, key, 12) + Field(good, key, 16);
  const size_t data = Field(good, key, 8) + Field(good, key, entry + 32);
  // kDxaStored in this field would mean the member was stored, not compressed, and the cases below
  // only make sense for a compressed member.
  const uint32_t compressed = Field(good, key, entry + 40);
  ASSERT_NE(compressed, kDxaStored);

  struct Case {
    const char* name;
    const char* reason;  // part of the refusal's text
    std::vector<Patch> patches;
  };
  // The entry keeps the member's size at +36 and its compressed size at +40. The LZ data begins
  // with its decoded size and then its encoded size. Each case makes one of these disagree with
  // the others, or damages the body.
  const std::vector<Case> cases = {
      {"entry size differs from the LZ header", "disagree", {{entry + 36, 4999, 4}}},
      {"LZ decoded size differs from the entry", "disagree", {{data, 5001, 4}}},
      {"LZ encoded size differs from the entry", "disagree", {{data + 4, compressed - 1, 4}}},
      {"compressed size below the LZ header", "disagree", {{entry + 40, 5, 4}}},
      {"body damaged",
       "LZ repeated distance",
       {{data + 9, Field(good, key, data + 8) & 0xFF, 1}, {data + 10, 0x03, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = Patched(good, key, c.patches);
    MemoryArchive archive;
    // The damage lies only in one member's sizes or data, so the open still succeeds and the
    // refusal must come from the read.
    ASSERT_EQ(OpenMemoryArchive(&archive, image.data(), image.size(), keyString), "");
    const MemoryArchiveMember m = FindMemoryArchiveMember(archive, "m.bin");
    ASSERT_TRUE(m.found);
    std::vector<uint8_t> out;
    const std::string why = ReadMemoryArchiveMember(archive, m, &out);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(MemoryArchive, TruncatedAndFlippedArchivesNeverCrash) {
  const ArchiveKeyString keyString = KeyString("VOXT");
  DxaWriteOptions options;
  options.key = DeriveArchiveKey(keyString);
  options.compress = true;
  DxaWriteEntry root = SampleTree();
  // Face's second member is cut to 2000 bytes, because the flip loop below opens and reads the
  // archive once for every byte.
  root.children[1].children[1].data = ModelLikeBytes(2000);  // keep the image small
  const std::vector<uint8_t> good = BuildDxaArchive(root, options);
  ASSERT_TRUE(OpenAndReadAll(good, keyString));
  // Every truncation of a valid archive ends inside its tables, so none opens.
  for (size_t n = 0; n < good.size(); ++n) {
    // Every prefix length from 0 to one short of the full size is tried, and each must fail to
    // open.
    EXPECT_FALSE(OpenAndReadAll(std::vector<uint8_t>(good.begin(), good.begin() + n), keyString)) << n;
  }
  // Every byte flipped in turn: may open or not, must stay in bounds.
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<uint8_t> image = good;
    // The result is ignored: a flip may still give an archive that opens, and the case passes as
    // long as the open and the reads finish.
    image[i] ^= 0x5A;
    OpenAndReadAll(image, keyString);
  }
}

}  // namespace
