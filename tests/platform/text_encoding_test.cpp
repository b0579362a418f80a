#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kit_text_encoding.h"

namespace {

TEST(TextEncoding, RoundTripsJapaneseText) {
  const std::string utf8 = "QirelVasmor　～ Tavrendel 3D再現版";
  const std::string cp932 = Cp932FromUtf8(utf8);
  EXPECT_EQ(cp932.substr(11, 4), "\x81\x40\x81\x60");  // ideographic space, wave
  EXPECT_EQ(Utf8FromCp932(cp932), utf8);
  EXPECT_EQ(Cp932FromUtf8("エラー").size(), 6u);
}

TEST(TextEncoding, BoundedCopyNeverSplitsACharacter) {
  const std::string text = Cp932FromUtf8("ab再現版");  // 2 + 3 x 2 bytes
  struct Case {
    size_t size;
    std::string expected;
  };
  const Case cases[] = {
      {1, ""}, {3, "ab"}, {4, "ab"}, {5, text.substr(0, 4)}, {6, text.substr(0, 4)}, {9, text}, {40, text},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 'X', sizeof buffer);
    const size_t n = CopyCp932Bounded(buffer, c.size, text);
    EXPECT_EQ(std::string(buffer), c.expected) << "size " << c.size;
    EXPECT_EQ(n, c.expected.size());
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
  }
}

TEST(TextEncoding, InvalidInputBecomesQuestionMarks) {
  EXPECT_EQ(Utf8FromCp932(std::string("a\x81", 2)), "a?");
  EXPECT_EQ(Cp932FromUtf8("a\xC3"), "a?");
  EXPECT_EQ(Cp932FromUtf8("\xF0\x9F\x98\x80z"), "?z");  // no counterpart
}

TEST(TextEncoding, BoundedLength) {
  const char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(BoundedTextLength(full, 4), 4u);
  EXPECT_EQ(BoundedTextLength("ab\0cd", 5), 2u);
}

}  // namespace
