// Lines of text kept laid out between calls (null backend): what is drawn
// is what laying every line out afresh draws, through changed texts, atlas
// restarts, a kit restart and deleted fonts; and a frame of texts allocates
// nothing once the kept lines have grown to their texts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/kit_glyphs.h"
#include "platform/kit_text_layout.h"
#include "platform/null/null_backend.h"

// Counts the program's heap allocations while counting is on. Every plain
// form of new and delete is replaced, so that each pair meets.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};

void* CountedAllocation(std::size_t size) noexcept {
  if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kWhite = 0xFFFFFF;

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override { StartRecording(); }
  void TearDown() override {
    ResetFonts();
    StopKit();
    ResetNullBackend();
  }
  static void StartRecording() {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    SetNullQuadRecording(true);
  }
};

// The recorded quads with their surfaces numbered in order of first use
// (a restarted kit makes its atlas under a new number).
std::vector<NullDrawnQuad> Numbered(const std::vector<NullDrawnQuad>& quads) {
  std::map<uint32_t, uint32_t> numbers;
  std::vector<NullDrawnQuad> out = quads;
  for (NullDrawnQuad& q : out) {
    q.quad.surface = numbers.try_emplace(q.quad.surface, static_cast<uint32_t>(numbers.size() + 1)).first->second;
  }
  return out;
}

bool SameQuad(const NullDrawnQuad& a, const NullDrawnQuad& b) {
  if (a.blendMode != b.blendMode || a.textureFilter != b.textureFilter) return false;
  if (a.quad.surface != b.quad.surface || a.quad.textureAlpha != b.quad.textureAlpha) return false;
  for (int i = 0; i < 4; ++i) {
    const SpriteVertex& p = a.quad.corners[i];
    const SpriteVertex& q = b.quad.corners[i];
    if (p.x != q.x || p.y != q.y || p.z != q.z || p.u != q.u || p.v != q.v) return false;
    for (int k = 0; k < 4; ++k) {
      if (p.colour[k] != q.colour[k]) return false;
    }
  }
  return true;
}

// A run of text calls meeting every way a kept line can go stale. With
// `forgetEachCall` every line is laid out afresh, as without keeping.
void DrawTextScript(bool forgetEachCall) {
  const auto fresh = [forgetEachCall] {
    if (forgetEachCall) ForgetAllLaidOutLines();
  };
  const std::string help = Cp932FromUtf8("上下左右移動:回転");
  const std::string view = Cp932FromUtf8("視野角:60.0");
  KitHandle plain = MakeFont(nullptr, 16, -1, 0);
  const KitHandle edged = MakeFont(nullptr, 20, 3, 3);
  const KitHandle huge = MakeFont(nullptr, 150, -1, 3);
  ASSERT_GT(plain, 0);
  ASSERT_GT(edged, 0);
  ASSERT_GT(huge, 0);
  const auto frame = [&](int n) {
    fresh();
    DrawTextWithFont(650, 70, "Normal", kWhite, plain, 0);
    fresh();
    DrawTextFormattedWithFont(600, 100, kWhite, edged, 0x204060, "Score:%09d", 1234 + 7 * n);
    fresh();
    DrawTextWithFont(10, 300, help.c_str(), 0xFF0000, edged, 0x404040);
    fresh();
    DrawTextDefault(0, 520, view.c_str(), kWhite, 0);
    // The same lines moved across, moved down, under another brightness
    // and under another blend parameter.
    fresh();
    DrawTextWithFont(650 + n, 200, "Bomb:2", kWhite, plain, 0);
    fresh();
    DrawTextWithFont(650, 220 + n, "Graze:5", kWhite, plain, 0);
    SetDrawBrightness(200, 100 + n, 50);
    fresh();
    DrawTextWithFont(650, 280, "Power:128", kWhite, plain, 0);
    SetDrawBrightness(255, 255, 255);
    SelectBlendMode(kBlendAlpha, 90 + n);
    fresh();
    DrawTextWithFont(650, 300, "Enemy 2", kWhite, edged, 0x102030);
    SelectBlendMode(kBlendNone, 0);
    fresh();
    EXPECT_GT(TextWidthWithFont(help.c_str(), static_cast<int>(help.size()), edged), 0);
  };
  for (int n = 0; n < 3; ++n) frame(n);
  // Large glyphs fill the atlas, which starts again; the third line is too
  // large for a whole atlas and shows what fitted, the glyphs of the frame
  // after it going over its places.
  const std::string first = Cp932FromUtf8("日月火水木金土山川田");
  const std::string second = Cp932FromUtf8("人口目耳手足力男女子");
  const std::string third = Cp932FromUtf8("学生先年上下左右中大小本文字花鳥風雪春夏秋冬東西南北");
  for (const std::string* line : {&first, &second, &first, &third, &third, &second}) {
    fresh();
    DrawTextWithFont(0, 0, line->c_str(), kWhite, huge, 0x808080);
    frame(3);
  }
  // The kit stops and starts again: its atlas is made anew.
  StopKit();
  ASSERT_EQ(StartKit(), 0);
  frame(4);
  // A font deleted, another made, and the same text drawn in it.
  DeleteFont(plain);
  plain = MakeFont(nullptr, 24, -1, 2);
  frame(5);
  // Lines too long to keep are laid out each time.
  const std::string longLine(kLaidOutLineMaxBytes + 40, 'W');
  for (int n = 0; n < 2; ++n) {
    fresh();
    DrawTextWithFont(0, 40, longLine.c_str(), kWhite, edged, 0);
    frame(6 + n);
  }
}

TEST_F(TextLayout, KeptLinesDrawWhatFreshLayoutsDraw) {
  DrawTextScript(false);
  const std::vector<NullDrawnQuad> kept = Numbered(NullRecordedQuads());
  const uint64_t keptUploads = NullTextureUpdateCount();
  ResetFonts();
  StopKit();
  StartRecording();
  DrawTextScript(true);
  const std::vector<NullDrawnQuad> fresh = Numbered(NullRecordedQuads());
  // The same glyph pictures went into the atlas.
  EXPECT_EQ(keptUploads, NullTextureUpdateCount());
  ASSERT_GT(fresh.size(), 1000u);
  ASSERT_EQ(kept.size(), fresh.size());
  int differing = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (!SameQuad(kept[i], fresh[i]) && ++differing <= 5) ADD_FAILURE() << "quad " << i << " differs";
  }
  EXPECT_EQ(differing, 0);
}

// Positions of the glyphs of a text laid out in a face of its own.
std::vector<GlyphQuad> FreshLayout(const GlyphStyle& style, const std::string& utf8) {
  GlyphFace face;
  std::string error;
  EXPECT_TRUE(OpenGlyphFace("", style, &face, &error)) << error;
  std::u32string codePoints;
  CodePointsFromCp932(Cp932FromUtf8(utf8), &codePoints);
  std::vector<GlyphQuad> fills;
  LayoutGlyphs(face, codePoints, &fills, nullptr);
  return fills;
}

// Handles carry a generation that comes round again after 127 fonts made in
// one slot; the handle's new font must not draw the old font's lines.
TEST_F(TextLayout, AFontMadeUnderADeletedFontsHandleDrawsItsOwnGlyphs) {
  const KitHandle small = MakeFont(nullptr, 16, -1, 0);
  ASSERT_GT(small, 0);
  EXPECT_EQ(DrawTextWithFont(100, 50, "Ab", kWhite, small, 0), 0);
  ASSERT_EQ(NullRecordedQuads().size(), 2u);
  const SpriteQuad smallA = NullRecordedQuads()[0].quad;
  ASSERT_EQ(DeleteFont(small), 0);
  KitHandle again = kNoHandle;
  for (int n = 0; n < 200 && again != small; ++n) {
    again = MakeFont(nullptr, 32, -1, 0);
    ASSERT_GT(again, 0);
    if (again != small) DeleteFont(again);
  }
  ASSERT_EQ(again, small);
  ClearNullRecordedQuads();
  EXPECT_EQ(DrawTextWithFont(100, 50, "Ab", kWhite, again, 0), 0);
  const std::vector<GlyphQuad> expected = FreshLayout(GlyphStyle{32, false, false}, "Ab");
  const std::vector<NullDrawnQuad>& drawn = NullRecordedQuads();
  ASSERT_EQ(drawn.size(), expected.size());
  ASSERT_EQ(drawn.size(), 2u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const SpriteVertex* c = drawn[i].quad.corners;
    EXPECT_EQ(c[0].x, 100.0f + expected[i].x0);
    EXPECT_EQ(c[0].y, 50.0f + expected[i].y0);
    EXPECT_EQ(c[2].x, 100.0f + expected[i].x1);
    EXPECT_EQ(c[2].y, 50.0f + expected[i].y1);
  }
  // The larger face's glyph is taller than the deleted font's.
  EXPECT_GT(drawn[0].quad.corners[2].y - drawn[0].quad.corners[0].y, smallA.corners[2].y - smallA.corners[0].y);
}

// A frame of play-screen texts, warmed up until every kept line has grown
// to the texts it takes, allocates nothing.
TEST_F(TextLayout, UnchangedAndChangingTextsAllocateNothingOnceWarm) {
  SetNullQuadRecording(false);
  const KitHandle pop = MakeFont(nullptr, 20, 3, 3);
  const KitHandle small = MakeFont(nullptr, 14, 6, 3);
  ASSERT_GT(pop, 0);
  ASSERT_GT(small, 0);
  const std::string points = Cp932FromUtf8("点:%d");
  const std::string view = Cp932FromUtf8("視野角:%.1f");
  const std::string help = Cp932FromUtf8("Skip＋移動:自由カメラ時の移動");
  int score = 0;
  const auto frame = [&] {
    score += 1370;
    DrawTextWithFont(650, 70, "Normal", kWhite, small, 0);
    DrawTextFormattedWithFont(600, 100, kWhite, small, 0, "Score:%09d", score);
    DrawTextFormattedWithFont(650, 320, kWhite, pop, 0, points.c_str(), score % 500);
    DrawTextFormatted(0, 520, kWhite, view.c_str(), 60.0);
    DrawTextWithFont(10, 492, help.c_str(), kWhite, pop, 0);
    return TextWidthWithFont(help.c_str(), static_cast<int>(help.size()), pop);
  };
  for (int n = 0; n < 3 * kLaidOutLinesKept; ++n) frame();
  const uint64_t quadsBefore = NullQuadCount();
  gAllocations = 0;
  gCountAllocations = true;
  int width = 0;
  for (int n = 0; n < 50; ++n) width += frame();
  gCountAllocations = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(width, 0);
  EXPECT_GT(NullQuadCount(), quadsBefore + 50 * 20);  // the frames did draw
}

}  // namespace
