#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kit_text_encoding.h"

namespace {

// The C library's reading of cp932 bytes into `to`, with a refused sequence
// read as the kit reads it: one '?', skipping a lead byte together with the
// byte after it (or a lone byte). Empty with *ok false when iconv cannot.
std::string IconvDecode(const char* to, std::string_view cp932, const std::string& question, bool* ok) {
  iconv_t cd = iconv_open(to, "CP932");
  *ok = cd != reinterpret_cast<iconv_t>(-1);
  if (!*ok) return std::string();
  std::string in(cp932);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  std::string out;
  while (inLeft > 0) {
    char buffer[64];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    const size_t skip = IsCp932LeadByte(static_cast<unsigned char>(*inPtr)) && inLeft >= 2 ? 2 : 1;
    inPtr += skip;
    inLeft -= skip;
    out += question;
  }
  iconv_close(cd);
  return out;
}

std::u32string IconvCodePoints(std::string_view cp932, bool* ok) {
  const std::string bytes = IconvDecode("UTF-32LE", cp932, std::string("?\0\0\0", 4), ok);
  std::u32string out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    char32_t c = 0;
    for (int k = 3; k >= 0; --k) c = (c << 8) | static_cast<unsigned char>(bytes[i + k]);
    out.push_back(c);
  }
  return out;
}

std::u32string CodePoints(std::string_view cp932) {
  std::u32string out = U"stale";
  CodePointsFromCp932(cp932, &out);
  return out;
}

// Every pair of bytes, followed by a letter (which shows whether the second
// byte was taken with the first) and alone, reads as the C library reads it.
TEST(TextEncoding, EveryBytePairDecodesAsTheCLibraryDoes) {
  bool ok = false;
  int mismatches = 0;
  int characters = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const char bytes[3] = {static_cast<char>(lead), static_cast<char>(trail), 'A'};
      for (size_t length : {size_t{3}, size_t{2}}) {
        const std::string_view in(bytes, length);
        const std::u32string expected = IconvCodePoints(in, &ok);
        ASSERT_TRUE(ok) << "the C library has no CP932 decoder";
        const std::string expectedUtf8 = IconvDecode("UTF-8", in, "?", &ok);
        if (CodePoints(in) != expected || Utf8FromCp932(in) != expectedUtf8) {
          if (++mismatches <= 10) ADD_FAILURE() << std::hex << "bytes " << lead << " " << trail << " length " << length;
        }
        if (length == 2 && IsCp932LeadByte(static_cast<unsigned char>(lead)) && expected.size() == 1 &&
            expected[0] != U'?') {
          ++characters;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The pairs really were characters, not all refused alike.
  EXPECT_GT(characters, 9000);
}

TEST(TextEncoding, DecodesCharactersAndMarksWhatIsNone) {
  struct Case {
    std::string cp932;
    std::u32string expected;
  };
  const Case cases[] = {
      {"", U""},
      {"Score:\x93\x5F", U"Score:\u70B9"},                  // 点
      {"\xB1\xDF", U"\uFF71\uFF9F"},                        // half-width katakana
      {"\x5C\x7E", U"\\~"},                                 // kept as ASCII
      {"\x87\x40\xFA\x40\xF0\x40", U"\u2460\u2170\uE000"},  // NEC, IBM and user rows
      {"a\x81", U"a?"},                                     // lone lead byte at the end
      {"\x81\x20Z", U"?Z"},                                 // a refused pair goes whole
      {"\x85\x40Z", U"?Z"},                                 // an empty code
      {"\x80\xA0\xFD\xFEZ", U"????Z"},                      // bytes that start nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp932);
    EXPECT_EQ(CodePoints(c.cp932), c.expected);
  }
  // Text past a zero byte is text like any other here; callers cut it.
  EXPECT_EQ(CodePoints(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
}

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
