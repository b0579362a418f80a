// Whole MV1 files: the magic, then the LZ-compressed image.
#include <gtest/gtest.h>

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
