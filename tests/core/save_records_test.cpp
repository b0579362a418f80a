/*
 * Tests the save-record helpers against fixed expectations: the byte layout of a default
 * ConfigRecord, SanitizeConfig and SanitizeScoreBlock resetting out-of-range fields, the practice
 * and highest-stage index helpers, ReplayHeaderPlayable, the CP932 replay-name helpers, and
 * bounds-checked replay input access. Most tests are table-driven. Each case starts from a fresh
 * record, applies a damage lambda, and checks the return value and the resulting fields. The
 * sanitizer test also runs the sanitizer a second time to show that its output is left unchanged.
 */
#include "core/save_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/kit_text_encoding.h"

namespace {

// One expected 32-bit word of a record at a byte offset. Floats are stored as their bit pattern,
// so the comparison is exact integer equality.
struct OffsetValue {
  std::size_t offset;
  std::int32_t value;  // floats as their bit pattern
};

// std::bit_cast copies the float's bits unchanged, and constexpr lets it fill the constant table.
constexpr std::int32_t FloatBits(float f) { return std::bit_cast<std::int32_t>(f); }

// Every field of a fresh ConfigRecord, by byte offset.
// clang-format off
const OffsetValue kConfigDefaults[] = {
    {0, 8},          {4, 3},         {8, 255},         {12, 127},      {16, 0},        {20, 0},
    {24, 0},         {28, 1},        {32, 0},          {36, 0},        {40, 2},        {44, 0},
    {48, 0},         {52, 0},        {56, FloatBits(0.0f)}, {60, FloatBits(60.0f)}, {64, 0}, {68, 0},
    {72, 0},         {76, 0},        {80, 0x100000},   {84, 0},        {88, 0x400000}, {92, 0},
    {96, 0x80},      {100, 0x10},    {104, 0x10000},   {108, 0x20},    {112, 0x4000},  {116, 0x100},
    {120, 0x2000},   {124, 0x400},   {128, 0x40},      {132, 0x80},    {136, 0x10},    {140, 0},
    {144, 0},        {148, 0},       {152, 0},         {156, 0},       {160, 0},       {164, 0},
    {168, 0},        {172, 0},       {176, 0},         {180, 0},       {184, 0},       {188, 0},
    {192, 0},        {196, 1},       {200, 1},         {204, 1},       {208, 1},       {212, 1},
    {216, 1},
};
// clang-format on
static_assert(std::size(kConfigDefaults) == 55);

// Copies 4 bytes with memcpy rather than casting the pointer, so unaligned offsets and type
// aliasing are not a concern. The offset plus 4 must stay inside the record; the table's last
// offset, 216, implies the record is at least 220 bytes.
std::int32_t WordAt(const void* record, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, 4);
  return v;
}

// ConfigRecord{} gives the default member values. All 55 words are compared, and the offset is
// printed on a mismatch.
TEST(ConfigRecord, DefaultsByOffset) {
  const ConfigRecord config{};
  for (const OffsetValue& e : kConfigDefaults) {
    EXPECT_EQ(WordAt(&config, e.offset), e.value) << "offset " << e.offset;
  }
}

// damage alters a default record, replaced is the count SanitizeConfig should return, and check
// confirms the repaired fields.
struct SanitizeCase {
  const char* name;
  std::function<void(ConfigRecord&)> damage;
  int replaced;
  std::function<bool(const ConfigRecord&)> check;
};

TEST(ConfigRecord, SanitizeBringsOutOfRangeFieldsBackToDefaults) {
  // clang-format off
  const SanitizeCase cases[] = {
      {"valid record untouched", [](ConfigRecord&) {}, 0, [](const ConfigRecord& c) { return c.lives == 8; }},
      {"modelQuality 2", [](ConfigRecord& c) { c.modelQuality = 2; }, 1,
       [](const ConfigRecord& c) { return c.modelQuality == 0; }},
      {"lives 0 and 9", [](ConfigRecord& c) { c.lives = 0; c.bombs = 9; }, 2,
       [](const ConfigRecord& c) { return c.lives == 8 && c.bombs == 3; }},
      {"negative volume", [](ConfigRecord& c) { c.bgmVolume = -5; }, 1,
       [](const ConfigRecord& c) { return c.bgmVolume == 255; }},
      {"schemes -1 and 4", [](ConfigRecord& c) { c.turnScheme = -1; c.aimScheme = 4; }, 2,
       [](const ConfigRecord& c) { return c.turnScheme == 0 && c.aimScheme == 0; }},
      {"scheme 2 is kept", [](ConfigRecord& c) { c.cameraScheme = 2; }, 0,
       [](const ConfigRecord& c) { return c.cameraScheme == 2; }},
      {"turnMode 3", [](ConfigRecord& c) { c.turnMode = 3; }, 1,
       [](const ConfigRecord& c) { return c.turnMode == 0; }},
      {"replaySpeed 4", [](ConfigRecord& c) { c.replaySpeed = 4; }, 1,
       [](const ConfigRecord& c) { return c.replaySpeed == 0; }},
      {"replayFog 2", [](ConfigRecord& c) { c.replayFog = 2; }, 1,
       [](const ConfigRecord& c) { return c.replayFog == 1; }},
      {"device 5 resets code and device", [](ConfigRecord& c) { c.shotKey = 0x02; c.shotDevice = 5; }, 1,
       [](const ConfigRecord& c) { return c.shotKey == 0x10000 && c.shotDevice == 0; }},
      {"mouse binding kept", [](ConfigRecord& c) { c.lockKey = 0x20000; c.lockDevice = 1; }, 0,
       [](const ConfigRecord& c) { return c.lockKey == 0x20000 && c.lockDevice == 1; }},
      {"pad codes: two bits, below 0x10, above 0x800000", [](ConfigRecord& c) {
         // 0x30 has two bits set, 0x08 is below 0x10 and 0x1000000 is above 0x800000, so each
         // binding is rejected once, giving 3.
         c.shotKey = 0x30; c.bombKey = 0x08; c.lockKey = 0x1000000; }, 3,
       [](const ConfigRecord& c) { return c.shotKey == 0x10000 && c.bombKey == 0x20 && c.lockKey == 0x100; }},
      {"pad codes 0x10 and 0x800000 kept", [](ConfigRecord& c) { c.shotKey = 0x10; c.bombKey = 0x800000; }, 0,
       [](const ConfigRecord& c) { return c.shotKey == 0x10 && c.bombKey == 0x800000; }},
      {"mouse codes: 0x100, two buttons, 0x30000, 0", [](ConfigRecord& c) {
         // Four bindings on device 1 are rejected: 0x100, two bits (0x03), 0x30000 and zero. A bad
         // binding resets both its key and its device, as the "device 5" case shows, yet it counts
         // once, giving 4.
         c.shotKey = 0x100; c.shotDevice = 1; c.bombKey = 0x03; c.bombDevice = 1;
         c.lockKey = 0x30000; c.lockDevice = 1; c.pauseKey = 0; c.pauseDevice = 1; }, 4,
       [](const ConfigRecord& c) { return c.shotDevice == 0 && c.bombDevice == 0 && c.lockDevice == 0 &&
                                          c.pauseDevice == 0; }},
      {"mouse buttons 0x01 and 0x80 and the wheel away kept", [](ConfigRecord& c) {
         // 0x01, 0x80 and 0x10000 are accepted on device 1, so nothing is replaced.
         c.shotKey = 0x01; c.shotDevice = 1; c.bombKey = 0x80; c.bombDevice = 1; c.lockKey = 0x10000;
         c.lockDevice = 1; }, 0,
       [](const ConfigRecord& c) { return c.shotKey == 0x01 && c.bombKey == 0x80 && c.lockKey == 0x10000; }},
      {"parallax NaN", [](ConfigRecord& c) { c.parallax = std::numeric_limits<float>::quiet_NaN(); }, 1,
       [](const ConfigRecord& c) { return c.parallax == 0.0f; }},
      {"parallax at the top step kept", [](ConfigRecord& c) { c.parallax = 10.1f; }, 0,
       [](const ConfigRecord& c) { return c.parallax == 10.1f; }},
      {"fieldOfView 29 and inf", [](ConfigRecord& c) { c.fieldOfView = 29.0f; c.parallax = INFINITY; }, 2,
       [](const ConfigRecord& c) { return c.fieldOfView == 60.0f && c.parallax == 0.0f; }},
      {"fieldOfView 100 kept", [](ConfigRecord& c) { c.fieldOfView = 100.0f; }, 0,
       [](const ConfigRecord& c) { return c.fieldOfView == 100.0f; }},
  };
  // clang-format on
  for (const SanitizeCase& tc : cases) {
    // A fresh default record per case keeps damage from one case out of the next.
    ConfigRecord config{};
    tc.damage(config);
    EXPECT_EQ(SanitizeConfig(config), tc.replaced) << tc.name;
    EXPECT_TRUE(tc.check(config)) << tc.name;
    // A second pass must find nothing to replace, so sanitizing twice equals sanitizing once.
    EXPECT_EQ(SanitizeConfig(config), 0) << tc.name << ": a sanitized record stays as it is";
  }
}

TEST(ScoreBlock, PracticeHighScoreStrideOverlapsNextDifficulty) {
  // Player 4 on Easy and player 0 on Normal share a cell; so do player 5 and
  // player 1. The 5520-byte layout depends on this.
  for (int stage = 0; stage < 6; ++stage) {
    // The arguments are difficulty, player and stage. The expectations fit index = difficulty*24 +
    // player*6 + stage, so players 4 and 5 land on the next difficulty's players 0 and 1. For
    // example, (0,4,s) = 24+s = (1,0,s).
    EXPECT_EQ(PracticeHighScoreIndex(0, 4, stage), PracticeHighScoreIndex(1, 0, stage));
    EXPECT_EQ(PracticeHighScoreIndex(2, 5, stage), PracticeHighScoreIndex(3, 1, stage));
  }
  // 1*24 + 0*6 + 2 = 26.
  EXPECT_EQ(PracticeHighScoreIndex(1, 0, 2), 26);
  // 3*24 + 5*6 + 5 = 107, the largest index accepted.
  EXPECT_EQ(PracticeHighScoreIndex(3, 5, 5), 107);
  // Each triple puts one argument one step outside 0..3, 0..5 or 0..5, and each must give -1.
  const int outside[][3] = {{-1, 0, 0}, {4, 0, 0}, {0, 6, 0}, {0, -1, 0}, {0, 0, 6}, {0, 0, -1}};
  for (const auto& a : outside) EXPECT_EQ(PracticeHighScoreIndex(a[0], a[1], a[2]), -1);
  // These values fit player*4 + difficulty: 5*4 + 3 = 23. Difficulty 4 or player 6 gives -1.
  EXPECT_EQ(HighestStageIndex(5, 3), 23);
  EXPECT_EQ(HighestStageIndex(5, 4), -1);
  EXPECT_EQ(HighestStageIndex(6, 0), -1);
}

// Only HighestStage entries are range-checked. Values 6 and -1 are reset to 0, while 5 is kept,
// giving a count of 2. Odd values in PracticeHighScore and ClearFlags are left as they are.
TEST(ScoreBlock, SanitizeResetsOnlyHighestStagesOutsideThePracticeStages) {
  ScoreBlock score{};
  score.HighestStage[0] = 5;
  score.HighestStage[1] = 6;
  score.HighestStage[23] = -1;
  score.PracticeHighScore[3] = -7;  // a score, never an index: kept
  score.ClearFlags[5][5] = 9;
  EXPECT_EQ(SanitizeScoreBlock(score), 2);
  EXPECT_EQ(score.HighestStage[0], 5);
  EXPECT_EQ(score.HighestStage[1], 0);
  EXPECT_EQ(score.HighestStage[23], 0);
  EXPECT_EQ(score.PracticeHighScore[3], -7);
  EXPECT_EQ(score.ClearFlags[5][5], 9);
}

// A header the playability check accepts, with player 5 and difficulty 4 at the top of their
// ranges. endScore -1 marks a stage record unused, and only records 6 and 7 carry stage data.
ReplayHeader PlayableHeader() {
  ReplayHeader h{};
  SetReplayName(h, "test");
  h.playerIndex = 5;
  h.difficulty = 4;
  for (ReplayStageRecord& r : h.stageRecords) r.endScore = -1;
  h.stageRecords[6] = {8, 3, 128, 123456, 777, 0};
  h.stageRecords[7] = {2, 1, 64, 223456, 778, 89999};
  return h;
}

TEST(ReplayHeader, PlayableChecksEveryIndexThePlaybackUses) {
  struct Case {
    const char* name;
    std::function<void(ReplayHeader&)> damage;
    bool playable;
  };
  const Case cases[] = {
      {"as recorded", [](ReplayHeader&) {}, true},
      {"player 6", [](ReplayHeader& h) { h.playerIndex = 6; }, false},
      {"player -1", [](ReplayHeader& h) { h.playerIndex = -1; }, false},
      {"difficulty 5", [](ReplayHeader& h) { h.difficulty = 5; }, false},
      {"difficulty -1", [](ReplayHeader& h) { h.difficulty = -1; }, false},
      {"first index past the log", [](ReplayHeader& h) { h.stageRecords[7].firstIndex = 90000; }, false},
      {"negative first index", [](ReplayHeader& h) { h.stageRecords[6].firstIndex = -1; }, false},
      {"power 129", [](ReplayHeader& h) { h.stageRecords[6].power = 129; }, false},
      {"negative power", [](ReplayHeader& h) { h.stageRecords[7].power = -1; }, false},
      {"unplayed record with garbage", [](ReplayHeader& h) { h.stageRecords[2] = {-9, -9, 999, 0, 0, -5}; }, true},
      {"no stage played",
       [](ReplayHeader& h) {
         // Record 7 is marked unused and record 6 gets endScore 0; the header must still count as
         // playable.
         h.stageRecords[6].endScore = 0;
         h.stageRecords[7].endScore = -1;
       },
       true},
  };
  // Each case rebuilds the base header, so only the damaged field differs. The garbage case shows
  // that records with endScore -1 are not checked.
  for (const Case& tc : cases) {
    ReplayHeader h = PlayableHeader();
    tc.damage(h);
    EXPECT_EQ(ReplayHeaderPlayable(h), tc.playable) << tc.name;
  }
}

// The 12-byte name buffer may hold at most 10 bytes of text. A CP932 double-byte character that
// would straddle the limit is dropped whole, and so is a lead byte with no trail byte.
TEST(ReplayHeader, SanitizeNameKeepsWholeCharactersWithinTenBytes) {
  struct Case {
    const char* name;
    unsigned char stored[12];
    std::string expected;
  };
  const Case cases[] = {
      {"short ascii", {'a', 'b', 'c', 0, 'x', 'y', 'z', 0, 0, 0, 0, 0}, "abc"},
      {"ten bytes", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0}, "0123456789"},
      {"eleven bytes", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 0}, "0123456789"},
      {"no terminator", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B'}, "0123456789"},
      // "あ" is 0x82 0xA0: a double-byte character across bytes 9 and 10.
      {"double byte across the bound", {'0', '1', '2', '3', '4', '5', '6', '7', '8', 0x82, 0xA0, 0}, "012345678"},
      {"lead byte then zero", {'a', 0x82, 0, 'q', 0, 0, 0, 0, 0, 0, 0, 0}, "a"},
      {"lead byte at the end", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0x82}, "abcdefghij"},
      {"whole double bytes", {0x82, 0xA0, 0x82, 0xA2, 0, 0, 0, 0, 0, 0, 0, 0}, "\x82\xA0\x82\xA2"},
  };
  for (const Case& tc : cases) {
    ReplayHeader h{};
    std::memcpy(h.name, tc.stored, 12);
    SanitizeReplayName(h);
    // BoundedTextLength caps the length at the 12-byte buffer, so the "no terminator" case can be
    // read before sanitizing fixes it.
    EXPECT_EQ(std::string(h.name, BoundedTextLength(h.name, 12)), tc.expected) << tc.name;
    EXPECT_LE(BoundedTextLength(h.name, 12), 10u) << tc.name;
  }
  // A name that already fits is left byte for byte, bytes after its zero too.
  ReplayHeader h{};
  // The bytes after the first zero are nonzero on purpose. Comparing all 12 bytes shows that a
  // name that already fits is not rewritten or zero-padded.
  const unsigned char stored[12] = {'a', 'b', 'c', 0, 'x', 'y', 'z', 0, 1, 2, 3, 4};
  std::memcpy(h.name, stored, 12);
  SanitizeReplayName(h);
  EXPECT_EQ(std::memcmp(h.name, stored, 12), 0);
}

// SetReplayName takes CP932 bytes, so each UTF-8 literal is converted first.
TEST(ReplayHeader, SetNameCutsAtTenBytesOnACharacterBoundary) {
  struct Case {
    const char* utf8;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"あいうえおか", 10},  // six double-byte characters: five fit
      {"abcdefghiあ", 9},    // the tenth and eleventh byte would be one character
      {"abcdefghijkl", 10},
      {"", 0},
  };
  for (const Case& tc : cases) {
    ReplayHeader h{};
    // Filling the buffer with 'Z' makes the zero check below prove that every byte past the stored
    // name is cleared.
    std::memset(h.name, 'Z', sizeof h.name);
    SetReplayName(h, Cp932FromUtf8(tc.utf8));
    EXPECT_EQ(BoundedTextLength(h.name, 12), tc.bytes) << tc.utf8;
    for (std::size_t i = tc.bytes; i < 12; ++i) EXPECT_EQ(h.name[i], 0) << tc.utf8;
    // The stored name must be an exact prefix of the converted bytes, with no re-encoding.
    const std::string expected = Cp932FromUtf8(tc.utf8).substr(0, tc.bytes);
    EXPECT_EQ(std::string(h.name, tc.bytes), expected) << tc.utf8;
  }
}

TEST(ReplayInputBuffer, EveryIndexIsBounded) {
  auto buffer = std::make_unique<ReplayInputBuffer>();
  // Filling with 0x5A lets untouched entries read back as 0x5A5A5A5A, which shows a write reaches
  // only its own index.
  std::memset(buffer.get(), 0x5A, sizeof *buffer);
  // Recording at the last entry works; past either end nothing is written.
  EXPECT_TRUE(RecordReplayWords(*buffer, 0, 11, 12));
  // kReplayFrames - 1 is the last valid index; kReplayFrames and -1 must return false and write
  // nothing.
  EXPECT_TRUE(RecordReplayWords(*buffer, kReplayFrames - 1, 21, 22));
  EXPECT_FALSE(RecordReplayWords(*buffer, kReplayFrames, 31, 32));
  EXPECT_FALSE(RecordReplayWords(*buffer, -1, 41, 42));
  EXPECT_EQ(buffer->padWords[0], 11);
  EXPECT_EQ(buffer->extraWords[0], 12);
  EXPECT_EQ(buffer->padWords[kReplayFrames - 1], 21);
  EXPECT_EQ(buffer->extraWords[kReplayFrames - 1], 22);
  EXPECT_EQ(buffer->extraWords[1], 0x5A5A5A5A);
  EXPECT_EQ(buffer->padWords[1], 0x5A5A5A5A);

  const ReplayWords last = ReadReplayWords(*buffer, kReplayFrames - 1);
  EXPECT_EQ(last.padWord, 21);
  EXPECT_EQ(last.extraWord, 22);
  // Reads outside 0..kReplayFrames-1 return zero words. The cases include int's minimum as the
  // most negative index.
  for (int index : {kReplayFrames, kReplayFrames + 5, -1, std::numeric_limits<int>::min()}) {
    const ReplayWords past = ReadReplayWords(*buffer, index);
    EXPECT_EQ(past.padWord, 0) << index;
    EXPECT_EQ(past.extraWord, 0) << index;
  }
}

}  // namespace
