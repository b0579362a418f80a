// Fonts, text widths, formatted text and the text entry (null backend).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_glyphs.h"
#include "platform/null/null_backend.h"

namespace {

// Each test starts the kit afresh on a reset null backend, and TearDown drops every font before
// stopping the kit, so no handle survives into the next test.
class KitText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override {
    ResetFonts();
    StopKit();
  }
  // Test text is written as UTF-8 and converted here, because the width call takes CP932 bytes and
  // a byte count; the count covers the whole converted string.
  static int Width(const char* utf8, KitHandle font) {
    const std::string cp932 = Cp932FromUtf8(utf8);
    return TextWidthWithFont(cp932.c_str(), static_cast<int>(cp932.size()), font);
  }
};

TEST_F(KitText, WindowsFaceMapsToTheInstalledJapaneseDefault) {
  const std::string defaultFile = FontFileForFace("");
  ASSERT_FALSE(defaultFile.empty());
  // The Windows face name resolves to the same file as the empty name.
  EXPECT_EQ(FontFileForFace("HG創英角ﾎﾟｯﾌﾟ体"), defaultFile);
  const KitHandle pop = MakeFont(Cp932FromUtf8("HG創英角ﾎﾟｯﾌﾟ体").c_str(), 20, 3, 3);
  ASSERT_GT(pop, 0);
  // A Japanese face shows kana at full width and Latin at about half.
  EXPECT_EQ(Width("あいう", pop), 60);
  const int latin = Width("AAAA", pop);
  EXPECT_GT(latin, 20);
  EXPECT_LT(latin, 60);
}

TEST_F(KitText, WidthsAddUpAndCountOnlyTheGivenBytes) {
  const KitHandle font = MakeFont(nullptr, 16, -1, 0);
  ASSERT_GT(font, 0);
  const int one = Width("Score", font);
  EXPECT_GT(one, 0);
  EXPECT_EQ(Width("ScoreScore", font), 2 * one);
  const std::string text = Cp932FromUtf8("Score:点");
  // A count of 5 measures only "Score" and leaves ":点" out.
  EXPECT_EQ(TextWidthWithFont(text.c_str(), 5, font), one);
  // The byte count cuts through nothing past a zero byte.
  EXPECT_EQ(TextWidthWithFont("Score\0zzz", 9, font), one);
  EXPECT_EQ(TextWidthWithFont("Score", 0, font), 0);
  // The default font measures like a font of the default size and type.
  EXPECT_EQ(TextWidth("Score", 5), one);
  // Larger sizes are wider.
  const KitHandle big = MakeFont(nullptr, 32, -1, 2);
  EXPECT_GT(Width("Score", big), one);
}

TEST_F(KitText, DeadFontHandlesAreRejected) {
  const KitHandle font = MakeFont(nullptr, 14, 1, 3);
  ASSERT_GT(font, 0);
  EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0xFFFFFF, font, 0), 0);
  // A handle of -1 is refused with -1, both when drawing and when measuring.
  EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0xFFFFFF, -1, 0), -1);
  EXPECT_EQ(TextWidthWithFont("x", 1, -1), -1);
  // Handles made before the reset are refused afterwards.
  ResetFonts();
  EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0xFFFFFF, font, 0), -1);
  EXPECT_EQ(DrawTextFormattedWithFont(0, 0, 0xFFFFFF, font, 0, "%d", 5), -1);
  EXPECT_EQ(TextWidthWithFont("x", 1, font), -1);
}

TEST_F(KitText, TextDrawsOneQuadPerVisibleGlyphAndEdgesUnderneath) {
  const KitHandle plain = MakeFont(nullptr, 16, -1, 2);
  const KitHandle edged = MakeFont(nullptr, 16, -1, 3);
  uint64_t before = NullQuadCount();
  EXPECT_EQ(DrawTextWithFont(0, 0, Cp932FromUtf8("A B点").c_str(), 0xFFFFFF, plain, 0), 0);
  EXPECT_EQ(NullQuadCount() - before, 3u);  // the space shows nothing
  before = NullQuadCount();
  EXPECT_EQ(DrawTextWithFont(0, 0, Cp932FromUtf8("A B点").c_str(), 0xFFFFFF, edged, 0), 0);
  // The edged type adds a quad under each of the three visible glyphs: 3 x 2 = 6.
  EXPECT_EQ(NullQuadCount() - before, 6u);
}

TEST_F(KitText, FormattedTextIsBoundedAt2048Bytes) {
  const KitHandle font = MakeFont(nullptr, 8, -1, 0);
  const std::string longText(5000, 'W');
  uint64_t before = NullQuadCount();
  EXPECT_EQ(DrawTextFormattedWithFont(0, 0, 0xFFFFFF, font, 0, "%s", longText.c_str()), 0);
  // 2048 bytes less the terminating zero leave 2047 glyphs.
  EXPECT_EQ(NullQuadCount() - before, 2047u);
  // A double-byte character that would straddle the end is dropped whole.
  const std::string kana = std::string(2046, 'W') + Cp932FromUtf8("あ");
  before = NullQuadCount();
  EXPECT_EQ(DrawTextFormattedWithFont(0, 0, 0xFFFFFF, font, 0, "%s", kana.c_str()), 0);
  // 2046 'W' plus the two bytes of あ make 2048, one more than fits, so あ goes and 2046 glyphs
  // remain.
  EXPECT_EQ(NullQuadCount() - before, 2046u);
  before = NullQuadCount();
  EXPECT_EQ(DrawTextFormatted(0, 0, 0xFFFFFF, "%s", longText.c_str()), 0);
  EXPECT_EQ(NullQuadCount() - before, 2047u);
}

TEST_F(KitText, TextEntryKeepsWholeCharactersWithinTheByteLimit) {
  struct Case {
    const char* typedUtf8;
    int maxBytes;
    int cancellable;
    int result;
    const char* enteredUtf8;
  };
  // The byte limit counts whole characters: with a limit of 10, "a" plus four kana is 9 bytes, and
  // the next kana would make 11, so it is left out. '\b' removes one whole character. Escape is
  // ignored unless the entry is cancellable, in which case it returns 1 with an empty result. The
  // literal is split so that 'c' is not read as part of the \x1b escape.
  const Case cases[] = {
      {"Reimu", 10, 0, 0, "Reimu"},
      {"ABCDEFGHIJKLMNOP", 10, 0, 0, "ABCDEFGHIJ"},
      {"あいうえおかき", 10, 0, 0, "あいうえお"},
      {"aあいうえおか", 10, 0, 0, "aあいうえ"},
      {"abc\bd", 10, 0, 0, "abd"},
      {"aあ\b\bい", 10, 0, 0, "い"},
      {"\b\bok", 10, 0, 0, "ok"},
      {"ab\x1b"
       "c",
       10, 0, 0, "abc"},
      {"ab\x1b"
       "c",
       10, 1, 1, ""},
      {"", 10, 0, 0, ""},
      {"xyz", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedUtf8);
    // The null backend hands this text to ReadTextEntry as if it had been typed.
    SetNullTypedText(c.typedUtf8);
    char buffer[32];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(ReadTextEntry(250, 300, c.maxBytes, buffer, c.cancellable), c.result);
    EXPECT_EQ(Utf8FromCp932(buffer), c.enteredUtf8);
    // The buffer holds maxBytes plus a terminator. The 'Z' fill at index maxBytes + 1 shows any
    // write beyond that.
    EXPECT_EQ(buffer[c.maxBytes + 1], 'Z') << "wrote past maxBytes + 1";
  }
  // A null buffer is refused with -1.
  EXPECT_EQ(ReadTextEntry(0, 0, 10, nullptr, 0), -1);
}

}  // namespace
