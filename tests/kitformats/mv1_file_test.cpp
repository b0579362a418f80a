// Whole MV1 files: the magic, then the LZ-compressed image.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "kitformats/mv1_reader.h"
#include "kitformats/mv1_writer.h"
#include "mv1_compare.h"
#include "mv1_fixture.h"

namespace {

Mv1ReadResult ReadFile(const std::vector<uint8_t>& file, ModelBase* out) {
  return Mv1Reader(mv1test::RequestFor(file), out);
}

TEST(Mv1File, WrittenFileReadsBack) {
  const ModelBase m = mv1test::FullModel();
  const std::vector<uint8_t> file = Mv1WriteFile(m);
  ASSERT_GT(file.size(), 4u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MV11");
  EXPECT_LT(file.size(), Mv1WriteImage(m).size());  // the body is compressed
  ModelBase back;
  const Mv1ReadResult r = ReadFile(file, &back);
  ASSERT_EQ(r.status, Mv1Status::kOk) << r.message;
  mv1test::ExpectSameModel(m, back);
  EXPECT_EQ(back.path, "model.mv1");
  EXPECT_EQ(back.fileName, "model");
}

TEST(Mv1File, OtherMagicIsLeftToTheOtherReaders) {
  for (const char* head : {"MV12", "mv11", "PMD\0", "MV1"}) {
    std::vector<uint8_t> file = Mv1WriteFile(mv1test::FullModel());
    std::copy(head, head + 4, file.begin());
    ModelBase back;
    const Mv1ReadResult r = ReadFile(file, &back);
    EXPECT_EQ(r.status, Mv1Status::kNotMv1) << head;
    EXPECT_TRUE(r.message.empty());
  }
  ModelBase back;
  EXPECT_EQ(ReadFile({'M', 'V'}, &back).status, Mv1Status::kNotMv1);
}

TEST(Mv1File, EveryCutOfTheCompressedBodyFails) {
  const std::vector<uint8_t> file = Mv1WriteFile(mv1test::FullModel());
  for (size_t n = 4; n < file.size(); ++n) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    ModelBase back;
    EXPECT_EQ(ReadFile(cut, &back).status, Mv1Status::kDamaged) << n;
    EXPECT_TRUE(back.frames.empty());
  }
}

TEST(Mv1File, DecodedSizeThatDisagreesWithTheBodyFails) {
  const std::vector<uint8_t> good = Mv1WriteFile(mv1test::FullModel());
  const uint32_t size = mv1test::GetWord(good, 4);
  // The last one is refused before any buffer of that size is allocated.
  for (uint32_t claimed : {size - 1, size + 1, size + 1000000, 0xFFFFFF00u}) {
    std::vector<uint8_t> file = good;
    mv1test::PutWord(&file, 4, claimed);
    ModelBase back;
    EXPECT_EQ(ReadFile(file, &back).status, Mv1Status::kDamaged) << claimed;
  }
}

// "MV11" and an LZ block (marker 0xFF) around a hand-made body.
std::vector<uint8_t> Mv1FileAround(uint32_t decodedSize, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> file = {'M', 'V', '1', '1'};
  const uint32_t encoded = static_cast<uint32_t>(body.size() + 9);
  for (uint32_t v : {decodedSize, encoded}) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  file.push_back(0xFF);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

TEST(Mv1File, AHugeClaimOverALargeBodyIsRefusedBeforeAnythingIsReserved) {
  // 1.6 MB of literals claiming almost 4 GB: within LZ's largest expansion
  // of a body that size, but not what this body decodes to.
  const std::vector<uint8_t> file = Mv1FileAround(0xFFFFFF00u, std::vector<uint8_t>(1600000, 0x11));
  ModelBase back;
  EXPECT_EQ(ReadFile(file, &back).status, Mv1Status::kDamaged);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QV_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_SANITIZED_BUILD 1
#endif
#endif

#ifndef QV_SANITIZED_BUILD
// Reads the file with the address space limited to 1 GB and exits 0 when
// the reader answered kNoMemory.
[[noreturn]] void ReadWithLimitedMemory(const std::vector<uint8_t>& file) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
  setrlimit(RLIMIT_AS, &limit);
  ModelBase back;
  const Mv1ReadResult r = ReadFile(file, &back);
  std::_Exit(r.status == Mv1Status::kNoMemory ? 0 : 1 + static_cast<int>(r.status));
}

#endif

TEST(Mv1File, AnImageThatCannotBeAllocatedFailsAsAValue) {
#ifdef QV_SANITIZED_BUILD
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit this test sets";
#else
  // A valid body of about 1 MB that really decodes to 2 GB: one literal, then
  // 262144 matches of 8195 bytes at distance 1. Read in a child process whose
  // address space is limited to 1 GB, so the image cannot be allocated.
  std::vector<uint8_t> body = {0x00};
  constexpr uint32_t kMatches = 262144;
  for (uint32_t i = 0; i < kMatches; ++i) body.insert(body.end(), {0xFF, 0xFC, 0xFF, 0x00});
  const std::vector<uint8_t> file = Mv1FileAround(1 + kMatches * 8195u, body);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReadWithLimitedMemory(file), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(Mv1File, FlippedBodyBytesNeverReadOutside) {
  const std::vector<uint8_t> file = Mv1WriteFile(mv1test::FullModel());
  for (size_t i = 13; i < file.size(); i += 7) {
    std::vector<uint8_t> bad = file;
    bad[i] ^= 0x5A;
    ModelBase back;
    const Mv1ReadResult r = ReadFile(bad, &back);
    EXPECT_NE(r.status, Mv1Status::kNotMv1);
  }
}

}  // namespace
