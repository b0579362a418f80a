/*
 * Checks the save files through what they leave in a temporary working directory: the 220-byte
 * Config.dat, the 5520-byte Score.dat, and replays at Replay/repN.dat, each 496 header bytes
 * followed by the input log. Writes go to a .tmp file that is renamed over the target. The tests
 * interrupt a write, block it or fill the disk, and expect the old file to stay whole. Loads
 * repair damaged, short or out-of-range data field by field and refuse replays that cannot be
 * played. The last test follows the not-saved notice through failed and successful score writes.
 */
#include "core/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "core/unwritable_files.h"
#include "platform/kit_backend.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"

namespace {

using SaveFiles = TempWorkingDirTest;

// Gives the raw bytes of an object, padding included, so records can be compared with file
// contents byte for byte.
std::vector<unsigned char> BytesOf(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  return std::vector<unsigned char>(b, b + n);
}

template <typename T>
std::vector<unsigned char> BytesOf(const T& record) {
  return BytesOf(&record, sizeof record);
}

// Reads a 4-byte word at any byte offset through memcpy, so unaligned offsets work and host byte
// order applies.
std::int32_t WordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// Overwrites one word in place; the vector must already reach offset + 4.
void PutWord(std::vector<unsigned char>& bytes, std::size_t offset, std::int32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}

// Values in range and mostly unlike the defaults, so a load that fell back to a default would
// show.
ConfigRecord NonDefaultConfig() {
  ConfigRecord c{};
  c.lives = 5;
  c.bombs = 0;
  c.bgmVolume = 100;
  c.seVolume = 35;
  c.turnMode = 2;
  c.cameraMode = 1;
  c.modelQuality = 1;
  c.parallax = 2.5f;
  c.fieldOfView = 85.0f;
  c.turnScheme = 3;
  c.cameraScheme = 2;
  c.shotKey = 0x02;
  c.shotDevice = 1;
  c.pauseKey = 0x20000;
  c.pauseDevice = 1;
  c.replaySpeed = 3;
  c.replayFog = 0;
  return c;
}

// kDefault is the record a load starts from; kGood is a valid record that differs from it.
const ConfigRecord kDefault{};
const ConfigRecord kGood = NonDefaultConfig();

// Each byte is set to i * 7 + 3, so a shifted or misplaced byte shows. HighestStage is then set to
// 0..5 so the load's range check keeps it.
ScoreBlock PatternScoreBlock() {
  ScoreBlock s{};
  auto* bytes = reinterpret_cast<unsigned char*>(&s);
  for (std::size_t i = 0; i < sizeof s; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  for (int i = 0; i < 24; ++i) s.HighestStage[i] = i % 6;  // valid, so the bytes survive a load
  return s;
}

// The date's word 7 is 132. Stages 0 to 5 are played, with end scores 1000 to 6000 and first
// entries 0, 1000, ... 5000. Stages 6 to 8 are unplayed, with end score -1.
ReplayHeader RecordedHeader() {
  ReplayHeader h{};
  SetReplayName(h, "run-A");
  const std::int32_t date[9] = {10, 11, 12, 13, 4, 126, 3, 132, 0};  // a real calendar date
  std::copy(date, date + 9, h.date);
  h.playerIndex = 2;
  h.difficulty = 1;
  h.continuesUsed = 1;
  for (int k = 0; k < kReplayStageCount; ++k) {
    h.stageRecords[k] = {k + 1, k % 4, 16 * k, k < 6 ? 1000 * (k + 1) : -1, 5000 + k, 1000 * k};
  }
  h.configCopy = NonDefaultConfig();
  return h;
}

// Pad word i is 3i + 1 and extra word i is -(5i + 2), so any word read back tells its index.
std::unique_ptr<ReplayInputBuffer> PatternInput() {
  auto buffer = std::make_unique<ReplayInputBuffer>();
  for (int i = 0; i < kReplayFrames; ++i) {
    buffer->padWords[i] = i * 3 + 1;
    buffer->extraWords[i] = -(i * 5 + 2);
  }
  return buffer;
}

TEST_F(SaveFiles, FirstSaveWritesTheDefaultsExactly) {
  EXPECT_TRUE(SaveSettingsAndScores(ConfigRecord{}, ScoreBlock{}));
  const auto config = ReadBytes("Config.dat");
  const auto score = ReadBytes("Score.dat");
  // 220 and 5520 bytes are the fixed record sizes. Every nonzero default word is listed below by
  // offset, and the remaining offsets must be 0, so a changed default shows at its offset.
  ASSERT_EQ(config.size(), 220u);
  ASSERT_EQ(score.size(), 5520u);
  // clang-format off
  const std::pair<std::size_t, std::int32_t> expected[] = {
      {0, 8},        {4, 3},        {8, 255},      {12, 127},     {28, 1},       {40, 2},
      {60, 0x42700000 /* 60.0f */}, {80, 0x100000}, {88, 0x400000}, {96, 0x80}, {100, 0x10},
      {104, 0x10000}, {108, 0x20},   {112, 0x4000}, {116, 0x100},  {120, 0x2000}, {124, 0x400},
      {128, 0x40},   {132, 0x80},   {136, 0x10},   {192, 0},      {196, 1},      {216, 1},
  };
  // clang-format on
  for (const auto& [offset, value] : expected) EXPECT_EQ(WordAt(config, offset), value) << offset;
  for (std::size_t offset : {16u, 20u, 24u, 32u, 36u, 44u, 48u, 52u, 56u, 64u, 68u, 72u, 76u, 84u, 92u}) {
    EXPECT_EQ(WordAt(config, offset), 0) << offset;
  }
  for (std::size_t offset = 140; offset < 192; offset += 4) EXPECT_EQ(WordAt(config, offset), 0) << offset;
  // A first save of an empty score block writes only zeros.
  EXPECT_EQ(score, std::vector<unsigned char>(5520, 0));
  // After a good write the temporary files have been renamed away.
  EXPECT_FALSE(Exists("Config.dat.tmp"));
  EXPECT_FALSE(Exists("Score.dat.tmp"));
}

TEST_F(SaveFiles, SettingsAndScoresRoundTripByteForByte) {
  const ConfigRecord config = NonDefaultConfig();
  const ScoreBlock score = PatternScoreBlock();
  ASSERT_TRUE(SaveSettingsAndScores(config, score));
  // Both files are raw images of the records, padding included.
  EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(config));
  EXPECT_EQ(ReadBytes("Score.dat"), BytesOf(score));

  ConfigRecord readConfig{};
  auto readScore = std::make_unique<ScoreBlock>();
  LoadSettingsAndScores(readConfig, *readScore);
  // Loading the files back gives the same bytes, so no repair touched valid values.
  EXPECT_EQ(BytesOf(readConfig), BytesOf(config));
  EXPECT_EQ(BytesOf(*readScore), BytesOf(score));
}

TEST_F(SaveFiles, WriteScoreFileWritesTheGlobalBlock) {
  // WriteScoreFile with no argument saves the global block. The block is cleared again at the end
  // so later tests start from zero.
  gGlobalScoreBlock = ScoreBlock{};
  gGlobalScoreBlock.extraUnlocked = 1;
  gGlobalScoreBlock.SpellCaptured[5][4][76] = 1;
  ASSERT_TRUE(WriteScoreFile());
  const auto bytes = ReadBytes("Score.dat");
  ASSERT_EQ(bytes.size(), 5520u);
  // Byte 577 is extraUnlocked. SpellCaptured[a][b][c] lies at 3016 + (5a + b) * 80 + c, so
  // [5][4][76] is byte 5412.
  EXPECT_EQ(bytes[577], 1);
  EXPECT_EQ(bytes[3016 + (5 * 5 + 4) * 80 + 76], 1);
  gGlobalScoreBlock = ScoreBlock{};
}

TEST_F(SaveFiles, WriteConfigFileWritesOnlyTheConfig) {
  ASSERT_TRUE(WriteConfigFile(NonDefaultConfig()));
  EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(NonDefaultConfig()));
  // Saving the config alone does not create the score file.
  EXPECT_FALSE(Exists("Score.dat"));
}

TEST_F(SaveFiles, MissingFilesLeaveTheRecordsUntouched) {
  ConfigRecord config = NonDefaultConfig();
  ScoreBlock score = PatternScoreBlock();
  // With neither file present the records keep what the caller put in them, so callers preset
  // their defaults before loading.
  LoadSettingsAndScores(config, score);
  EXPECT_EQ(BytesOf(config), BytesOf(NonDefaultConfig()));
  EXPECT_EQ(BytesOf(score), BytesOf(PatternScoreBlock()));
}

TEST_F(SaveFiles, DamagedConfigFilesKeepDefaultsForWhatTheyCannotSupply) {
  const std::vector<unsigned char> good = BytesOf(NonDefaultConfig());
  struct Case {
    const char* name;
    std::function<std::vector<unsigned char>()> file;
    std::function<bool(const ConfigRecord&)> check;
  };
  // Each damaged Config.dat is loaded into a default record. A field is taken only if the file
  // holds it whole and in range; otherwise it keeps its default. Six bytes, for example, hold
  // lives (offset 0) whole and half of bombs, so lives is 5 while bombs stays 3.
  const Case cases[] = {
      {"empty file", [] { return std::vector<unsigned char>(); },
       [](const ConfigRecord& c) { return std::memcmp(&c, &kDefault, sizeof c) == 0; }},
      {"six bytes: lives whole, bombs cut", [&] { return std::vector<unsigned char>(good.begin(), good.begin() + 6); },
       [](const ConfigRecord& c) { return c.lives == 5 && c.bombs == 3 && c.bgmVolume == 255; }},
      {"first 100 bytes", [&] { return std::vector<unsigned char>(good.begin(), good.begin() + 100); },
       [](const ConfigRecord& c) {
         return c.turnScheme == 3 && c.cameraScheme == 2 && c.shotKey == 0x10000 && c.replaySpeed == 0;
       }},
      {"longer than a record",
       [&] {
         auto b = good;
         // Bytes past the 220th are ignored, so the result equals kGood.
         b.resize(300, 0xFF);
         return b;
       },
       [](const ConfigRecord& c) { return std::memcmp(&c, &kGood, sizeof c) == 0; }},
      {"modelQuality 7",
       [&] {
         auto b = good;
         // modelQuality (offset 32) set to 7 alone falls back to 0; lives, from the same file,
         // stays 5.
         PutWord(b, 32, 7);
         return b;
       },
       [](const ConfigRecord& c) { return c.modelQuality == 0 && c.lives == 5; }},
      {"schemes out of range",
       [&] {
         auto b = good;
         PutWord(b, 72, 9);
         PutWord(b, 76, -3);
         return b;
       },
       [](const ConfigRecord& c) { return c.moveScheme == 0 && c.turnScheme == 0 && c.cameraScheme == 2; }},
      {"device 9",
       [&] {
         auto b = good;
         // Device 9 at offset 172 resets the pause device and its key together to 0 and 0x2000,
         // while the shot binding keeps its own.
         PutWord(b, 172, 9);
         return b;
       },
       [](const ConfigRecord& c) { return c.pauseKey == 0x2000 && c.pauseDevice == 0 && c.shotDevice == 1; }},
      {"every byte 0xFF", [] { return std::vector<unsigned char>(220, 0xFF); },
       [](const ConfigRecord& c) {
         // All-0xFF words are read and then repaired: lives falls back to 8, fieldOfView to 60 and
         // the devices to 0.
         return c.lives == 8 && c.turnMode == 0 && c.modelQuality == 0 && c.parallax == 0.0f &&
                c.fieldOfView == 60.0f && c.shotDevice == 0 && c.replaySpeed == 0;
       }},
  };
  for (const Case& tc : cases) {
    WriteBytes("Config.dat", tc.file());
    ConfigRecord config{};
    ScoreBlock score{};
    LoadSettingsAndScores(config, score);
    EXPECT_TRUE(tc.check(config)) << tc.name;
    // After the load nothing is left out of range, so a second SanitizeConfig makes 0 repairs.
    EXPECT_EQ(SanitizeConfig(config), 0) << tc.name;
  }
}

// The settings are read before the kit starts; what their repair logs still
// reaches the log once it opens.
TEST_F(SaveFiles, RepairsLoggedBeforeTheKitStartsReachTheLog) {
  std::vector<unsigned char> damaged = BytesOf(NonDefaultConfig());
  PutWord(damaged, 32, 7);  // modelQuality out of range
  WriteBytes("Config.dat", damaged);
  ConfigRecord config{};
  ScoreBlock score{};
  ASSERT_FALSE(IsKitStarted());
  // The load runs before the kit starts, so its repair message must be held until StartKit opens
  // Log.txt.
  LoadSettingsAndScores(config, score);
  ASSERT_TRUE(SelectKitBackend(NullBackend()));
  ASSERT_EQ(0, StartKit());
  StopKit();
  const std::vector<unsigned char> log = ReadBytes("Log.txt");
  const std::string text(log.begin(), log.end());
  // The message counts the repaired settings, here only modelQuality.
  EXPECT_NE(std::string::npos, text.find("Config.dat: 1 settings out of range, defaults used")) << text;
}

TEST_F(SaveFiles, DamagedScoreFilesAreReadOnlyAsFarAsTheyGo) {
  const ScoreBlock good = PatternScoreBlock();
  const auto goodBytes = BytesOf(good);
  struct Case {
    const char* name;
    std::size_t length;
    std::function<void(std::vector<unsigned char>&)> damage;
    std::function<bool(const ScoreBlock&)> check;
  };
  // Score.dat is read field by field up to the file's end. A cut entry and everything after it
  // stay zero, while the whole entries before it keep the file's bytes. For example, 430 bytes
  // hold PracticeHighScore[0..106] at 4 bytes each plus half of entry 107.
  const Case cases[] = {
      {"two bytes: no whole score", 2, nullptr, [](const ScoreBlock& s) { return s.PracticeHighScore[0] == 0; }},
      {"cut inside the scores", 430, nullptr,
       [&](const ScoreBlock& s) {
         return s.PracticeHighScore[106] == good.PracticeHighScore[106] && s.PracticeHighScore[107] == 0 &&
                s.unused432[0] == 0;
       }},
      {"cut inside the flags", 590, nullptr,
       [&](const ScoreBlock& s) {
         return s.ClearFlags[1][3] == good.ClearFlags[1][3] && s.ClearFlags[1][4] == 0 &&
                s.extraUnlocked == good.extraUnlocked;
       }},
      {"cut inside HighestStage", 5418, nullptr,
       [&](const ScoreBlock& s) {
         // 5418 bytes end 2 bytes into HighestStage, which starts at byte 5416, just after
         // SpellCaptured[5][4][79] at byte 5415.
         return s.SpellCaptured[5][4][79] == good.SpellCaptured[5][4][79] && s.HighestStage[0] == 0;
       }},
      {"HighestStage out of range", 5520,
       [](std::vector<unsigned char>& b) {
         // Out-of-range HighestStage entries (40 at entry 7, -2 at entry 8) each become 0, while
         // entry 9 and the fields around them still load.
         PutWord(b, 5416 + 4 * 7, 40);
         PutWord(b, 5416 + 4 * 8, -2);
       },
       [&](const ScoreBlock& s) {
         return s.HighestStage[7] == 0 && s.HighestStage[8] == 0 && s.HighestStage[9] == good.HighestStage[9] &&
                s.NoContinueClear[5] == good.NoContinueClear[5];
       }},
  };
  for (const Case& tc : cases) {
    auto bytes = goodBytes;
    if (tc.damage) tc.damage(bytes);
    // The damage is done first and the cut second, so the full-length case keeps its damage.
    bytes.resize(tc.length);
    WriteBytes("Score.dat", bytes);
    ConfigRecord config{};
    auto score = std::make_unique<ScoreBlock>();
    LoadSettingsAndScores(config, *score);
    EXPECT_TRUE(tc.check(*score)) << tc.name;
  }
}

TEST_F(SaveFiles, ReplayRoundTripIsExactWithStageRecordsAtTheirOffsets) {
  const ReplayHeader header = RecordedHeader();
  const auto input = PatternInput();
  ASSERT_FALSE(Exists("Replay"));
  ASSERT_TRUE(WriteReplayFile(3, header, *input));
  const auto file = ReadBytes("Replay/rep3.dat");
  // 720496 = 496 header bytes + 90000 pad words + 90000 extra words, 4 bytes each.
  ASSERT_EQ(file.size(), 720496u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "run-A");
  // The date's nine words start at byte 12; the player follows at 48, the difficulty at 52 and the
  // continues at 56.
  EXPECT_EQ(WordAt(file, 12), 10);
  EXPECT_EQ(WordAt(file, 40), 132);  // the day of the year, the date's last field but one
  EXPECT_EQ(WordAt(file, 48), 2);
  EXPECT_EQ(WordAt(file, 52), 1);
  EXPECT_EQ(WordAt(file, 56), 1);
  for (int k = 0; k < kReplayStageCount; ++k) {
    // Each stage record is six words (24 bytes) from byte 60, so the nine records end at 276,
    // where the 220-byte config copy begins.
    const std::size_t at = 60 + 24 * k;
    EXPECT_EQ(WordAt(file, at + 0), k + 1);
    EXPECT_EQ(WordAt(file, at + 4), k % 4);
    EXPECT_EQ(WordAt(file, at + 8), 16 * k);
    EXPECT_EQ(WordAt(file, at + 12), k < 6 ? 1000 * (k + 1) : -1);
    EXPECT_EQ(WordAt(file, at + 16), 5000 + k);
    EXPECT_EQ(WordAt(file, at + 20), 1000 * k);
  }
  EXPECT_EQ(std::memcmp(file.data() + 276, &header.configCopy, 220), 0);
  EXPECT_EQ(WordAt(file, 496), 1);                          // PadWord 0
  EXPECT_EQ(WordAt(file, 496 + 4 * 89999), 89999 * 3 + 1);  // PadWord 89999
  // The extra words start after the 90000 pad words, 360000 bytes past the header.
  EXPECT_EQ(WordAt(file, 496 + 360000), -2);                // ExtraWord 0

  ReplayHeader readHeader{};
  auto readInput = std::make_unique<ReplayInputBuffer>();
  ASSERT_TRUE(LoadReplay(3, readHeader, *readInput));
  EXPECT_EQ(BytesOf(readHeader), BytesOf(header));
  EXPECT_EQ(std::memcmp(readInput.get(), input.get(), sizeof *input), 0);

  // Saving into an occupied slot replaces the whole file.
  ReplayHeader second = header;
  SetReplayName(second, "run-B");
  ASSERT_TRUE(WriteReplayFile(3, second, *readInput));
  // The second write replaces rep3.dat whole, at the same size.
  EXPECT_EQ(ReadBytes("Replay/rep3.dat").size(), 720496u);
  ASSERT_TRUE(LoadReplay(3, readHeader, *readInput));
  EXPECT_STREQ(readHeader.name, "run-B");
}

TEST_F(SaveFiles, ReplaySlotsOutsideTheListAreRefused) {
  const auto input = PatternInput();
  // Slots outside 0 to 11 are refused by both write and load, and no file is made for them.
  for (int slot : {-1, 12, 1000}) {
    EXPECT_FALSE(WriteReplayFile(slot, RecordedHeader(), *input)) << slot;
    ReplayHeader h{};
    EXPECT_FALSE(LoadReplay(slot, h, *input)) << slot;
  }
  EXPECT_FALSE(Exists("Replay/rep12.dat"));
  char path[80];
  // ReplayPath fills the caller's buffer with the slot's path.
  EXPECT_TRUE(ReplayPath(11, path));
  EXPECT_STREQ(path, "Replay/rep11.dat");
}

TEST_F(SaveFiles, ReplayListEndsAtTheFirstMissingSlot) {
  const auto input = PatternInput();
  for (int slot : {0, 1, 2, 4, 5}) ASSERT_TRUE(WriteReplayFile(slot, RecordedHeader(), *input));
  auto list = std::make_unique<ReplayList>();
  // Slots 0 to 2 are found, and the missing slot 3 ends the list, so slots 4 and 5 are never read.
  EXPECT_EQ(ListReplays(*list), 3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_TRUE(list->playable[slot]);
    EXPECT_STREQ(list->headers[slot].name, "run-A");
  }
  for (int slot = 3; slot < kReplaySlots; ++slot) EXPECT_FALSE(list->playable[slot]);

  std::filesystem::remove_all("Replay");
  // With no Replay directory the count is 0, and every playable flag is cleared, including those
  // set by the previous call.
  EXPECT_EQ(ListReplays(*list), 0);
  for (int slot = 0; slot < kReplaySlots; ++slot) EXPECT_FALSE(list->playable[slot]);
}

TEST_F(SaveFiles, DamagedReplaysAreNeverOfferedForPlayback) {
  const auto input = PatternInput();
  // A good file built in memory: the header bytes followed by the whole input log.
  const auto good = [&] {
    ReplayHeader h = RecordedHeader();
    std::vector<unsigned char> b = BytesOf(h);
    const auto in = BytesOf(input.get(), sizeof *input);
    b.insert(b.end(), in.begin(), in.end());
    return b;
  }();
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
    bool playable;
  };
  // A file shorter than the 496-byte header is refused; one of exactly 496 bytes plays with an
  // all-zero log. Player 6 or -1, difficulty 5, a played stage's negative first entry or its third
  // word of 500 makes the slot unplayable.
  const Case cases[] = {
      {"as written", [](std::vector<unsigned char>&) {}, true},
      {"empty file", [](std::vector<unsigned char>& b) { b.clear(); }, false},
      {"shorter than a header", [](std::vector<unsigned char>& b) { b.resize(495); }, false},
      {"header only", [](std::vector<unsigned char>& b) { b.resize(496); }, true},
      {"player 6", [](std::vector<unsigned char>& b) { PutWord(b, 48, 6); }, false},
      {"player -1", [](std::vector<unsigned char>& b) { PutWord(b, 48, -1); }, false},
      {"difficulty 5", [](std::vector<unsigned char>& b) { PutWord(b, 52, 5); }, false},
      // A stage recorded past the end of the log is read as not played; the
      // stages before it stay playable.
      {"played stage first index 90000", [](std::vector<unsigned char>& b) { PutWord(b, 60 + 24 * 2 + 20, 90000); },
       true},
      {"played stage first index -4", [](std::vector<unsigned char>& b) { PutWord(b, 60 + 20, -4); }, false},
      {"played stage power 500", [](std::vector<unsigned char>& b) { PutWord(b, 60 + 24 * 5 + 8, 500); }, false},
      {"unplayed stage first index 90000", [](std::vector<unsigned char>& b) { PutWord(b, 60 + 24 * 7 + 20, 90000); },
       true},
  };
  for (const Case& tc : cases) {
    std::filesystem::create_directory("Replay");
    auto bytes = good;
    tc.damage(bytes);
    WriteBytes("Replay/rep0.dat", bytes);
    // Slot 1 stays good, so the list must go past a refused slot 0, whose file still exists.
    WriteBytes("Replay/rep1.dat", good);

    auto list = std::make_unique<ReplayList>();
    EXPECT_EQ(ListReplays(*list), 2) << tc.name << ": a damaged slot does not end the list";
    EXPECT_EQ(list->playable[0], tc.playable) << tc.name;
    EXPECT_TRUE(list->playable[1]) << tc.name;
    // A refused slot's header is blanked: an empty name and no stage with a positive end score, so
    // nothing from it is shown.
    if (!tc.playable) {
      for (const ReplayStageRecord& r : list->headers[0].stageRecords) EXPECT_LE(r.endScore, 0) << tc.name;
      EXPECT_EQ(list->headers[0].name[0], '\0') << tc.name;
    }

    // Loading a refused slot leaves the blocks as they were.
    ReplayHeader header = RecordedHeader();
    SetReplayName(header, "before");
    auto loaded = std::make_unique<ReplayInputBuffer>();
    // The 0x33 fill marks the buffer, so any write by a refused load would show.
    std::memset(loaded.get(), 0x33, sizeof *loaded);
    EXPECT_EQ(LoadReplay(0, header, *loaded), tc.playable) << tc.name;
    if (!tc.playable) {
      EXPECT_STREQ(header.name, "before") << tc.name;
      EXPECT_EQ(loaded->padWords[0], 0x33333333) << tc.name;
    }
  }
}

TEST_F(SaveFiles, ShortReplayLogReadsZeroWordsPastItsEnd) {
  const auto input = PatternInput();
  std::vector<unsigned char> bytes = BytesOf(RecordedHeader());
  const auto in = BytesOf(input.get(), sizeof *input);
  // 1000 whole words plus 2 bytes of the next word; the half word is not used.
  bytes.insert(bytes.end(), in.begin(), in.begin() + 4 * 1000 + 2);  // 1000 words and half of one
  std::filesystem::create_directory("Replay");
  WriteBytes("Replay/rep0.dat", bytes);

  ReplayHeader header{};
  auto loaded = std::make_unique<ReplayInputBuffer>();
  std::memset(loaded.get(), 0x44, sizeof *loaded);
  ASSERT_TRUE(LoadReplay(0, header, *loaded));
  EXPECT_EQ(loaded->padWords[999], 999 * 3 + 1);
  // Past the data, every pad word and every extra word is zero, not the 0x44 fill.
  EXPECT_EQ(loaded->padWords[1000], 0);
  EXPECT_EQ(loaded->padWords[89999], 0);
  EXPECT_EQ(loaded->extraWords[0], 0);
  EXPECT_EQ(loaded->extraWords[89999], 0);
}

TEST_F(SaveFiles, LoadedReplaySanitizesItsNameDateAndConfigCopy) {
  ReplayHeader h = RecordedHeader();
  // Twelve bytes with no terminator; the load keeps the first ten and terminates them.
  std::memcpy(h.name, "ABCDEFGHIJKL", 12);  // no terminator
  h.configCopy.turnScheme = 17;
  h.configCopy.lockDevice = 4;
  // A date a hand-made file could hold: shown as year + 1900 and month + 1,
  // these would overflow.
  const std::int32_t date[9] = {59, -5, 23, 0, INT32_MAX, INT32_MAX, 3, 400, INT32_MIN};
  std::copy(date, date + 9, h.date);
  std::vector<unsigned char> bytes = BytesOf(h);
  bytes.resize(kReplayFileSize, 0);
  std::filesystem::create_directory("Replay");
  WriteBytes("Replay/rep0.dat", bytes);

  ReplayHeader header{};
  auto loaded = std::make_unique<ReplayInputBuffer>();
  ASSERT_TRUE(LoadReplay(0, header, *loaded));
  EXPECT_STREQ(header.name, "ABCDEFGHIJ");
  // turnScheme 17 falls back to 0. lockDevice 4 resets lock's device and key together to 0 and
  // 0x100.
  EXPECT_EQ(header.configCopy.turnScheme, 0);
  EXPECT_EQ(header.configCopy.lockDevice, 0);
  EXPECT_EQ(header.configCopy.lockKey, 0x100);
  EXPECT_EQ(header.configCopy.cameraScheme, 2);  // valid fields are the recording's
  // Each date word is clamped into its range: -5 to 0, 0 to 1, INT32_MAX to 11 and to 8099, 400 to
  // 365, and INT32_MIN to -1. Words in range, such as 59 and 23, stay.
  const std::int32_t clamped[9] = {59, 0, 23, 1, 11, 8099, 3, 365, -1};
  EXPECT_TRUE(std::equal(clamped, clamped + 9, header.date));

  auto list = std::make_unique<ReplayList>();
  // The listing applies the same name repair as the load.
  ASSERT_EQ(ListReplays(*list), 1);
  EXPECT_STREQ(list->headers[0].name, "ABCDEFGHIJ");
}

TEST_F(SaveFiles, InterruptedWriteLeavesTheOldFileWhole) {
  const ConfigRecord oldConfig{};
  ASSERT_TRUE(WriteConfigFile(oldConfig));
  const ConfigRecord newConfig = NonDefaultConfig();
  // Two parts, 100 and 120 bytes, so AfterFirstPart stops with only the first part in the
  // temporary file.
  const ByteSpan parts[2] = {{&newConfig, 100}, {reinterpret_cast<const char*>(&newConfig) + 100, 120}};
  for (WriteInterruption stop :
       {WriteInterruption::AfterOpen, WriteInterruption::AfterFirstPart, WriteInterruption::BeforeRename}) {
    // Each stop acts as a crash: the call reports failure, Config.dat keeps the old bytes and the
    // .tmp stays behind.
    EXPECT_FALSE(WriteFileAtomically("Config.dat", parts, 2, stop));
    EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(oldConfig)) << static_cast<int>(stop);
    EXPECT_TRUE(Exists("Config.dat.tmp")) << "a crash leaves the temporary file behind";
    ConfigRecord read = NonDefaultConfig();
    ScoreBlock score{};
    LoadSettingsAndScores(read, score);
    EXPECT_EQ(BytesOf(read), BytesOf(oldConfig));
  }
  // The next write replaces the leftover temporary file and goes through.
  ASSERT_TRUE(WriteConfigFile(newConfig));
  EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(newConfig));
  EXPECT_FALSE(Exists("Config.dat.tmp"));
}

TEST_F(SaveFiles, InterruptedReplayWriteLeavesTheOldReplayWhole) {
  const auto input = PatternInput();
  ASSERT_TRUE(WriteReplayFile(0, RecordedHeader(), *input));
  const auto before = ReadBytes("Replay/rep0.dat");
  ReplayHeader other = RecordedHeader();
  SetReplayName(other, "other");
  const ByteSpan parts[2] = {{&other, sizeof other}, {input.get(), sizeof *input}};
  EXPECT_FALSE(WriteFileAtomically("Replay/rep0.dat", parts, 2, WriteInterruption::AfterFirstPart));
  EXPECT_EQ(ReadBytes("Replay/rep0.dat"), before);
  // The .tmp holds only the header, the first part, so the write stopped between the parts.
  EXPECT_EQ(ReadBytes("Replay/rep0.dat.tmp").size(), sizeof other);
  // The leftover does not disturb the listing.
  auto list = std::make_unique<ReplayList>();
  // Only rep0.dat counts as a slot; rep0.dat.tmp is not listed.
  EXPECT_EQ(ListReplays(*list), 1);
  EXPECT_STREQ(list->headers[0].name, "run-A");
}

TEST_F(SaveFiles, FailedWritesReportFailureAndKeepTheOldFile) {
  ASSERT_TRUE(WriteConfigFile(ConfigRecord{}));
  const auto before = ReadBytes("Config.dat");
  // The temporary file cannot be created: a directory stands in its place.
  std::filesystem::create_directory("Config.dat.tmp");
  // Both the config-only write and the joint save fail when the temporary file cannot be created.
  EXPECT_FALSE(WriteConfigFile(NonDefaultConfig()));
  EXPECT_FALSE(SaveSettingsAndScores(NonDefaultConfig(), ScoreBlock{}));
  EXPECT_EQ(ReadBytes("Config.dat"), before);
  EXPECT_EQ(ReadBytes("Score.dat").size(), 5520u) << "the score file is written all the same";

  // "Replay" is a plain file: the directory cannot be made, nothing is written.
  WriteBytes("Replay", "x", 1);
  const auto input = PatternInput();
  // The replay directory cannot be made over a plain file, so the write fails and the file keeps
  // its single byte.
  EXPECT_FALSE(WriteReplayFile(0, RecordedHeader(), *input));
  EXPECT_EQ(ReadBytes("Replay"), std::vector<unsigned char>{'x'});
}

// Replay headers as runs longer than the input log, or unplayed records
// holding anything, leave them: what the game lists and loads. A file written
// before a stage cut by the log's end was stored as not played keeps it as
// played; where the next stage's words begin tells it apart (one past the
// stage's last word, so 90000 when that word is the log's last).
TEST_F(SaveFiles, StagesRecordedPastTheEndOfTheLogReadAsNotPlayed) {
  const auto input = PatternInput();
  // A played stage's words run from its firstIndex to one before the next record's firstIndex. If
  // it starts at or past entry 90000, or the next record starts past 90000, the stage reads as not
  // played. Stage 4 at 89990 with stage 5 at 91398, for example, would end at 91397, so both are
  // dropped while stages 0 to 3 stay. A next record at INT32_MIN cuts nothing, but a played stage
  // at INT32_MIN makes the file unplayable.
  struct Case {
    const char* name;
    std::function<void(ReplayHeader&)> make;
    bool playable;
    // An entry of -1 only requires the listed and loaded end scores to be at most 0.
    std::int32_t endScores[kReplayStageCount];  // as listed and loaded
  };
  // RecordedHeader: stages 0-5 played (end scores 1000..6000), starting at
  // entries 0, 1000, ... 5000.
  const Case cases[] = {
      {"stage 3 starts at 90000",
       [](ReplayHeader& h) { h.stageRecords[3].firstIndex = 90000; },
       true,
       {1000, 2000, 3000, -1, 5000, 6000, -1, -1, -1}},
      {"stages 4 and 5 start at 89990 and 91398: stage 4 ran past the end",
       [](ReplayHeader& h) {
         h.stageRecords[4].firstIndex = 89990;
         h.stageRecords[5].firstIndex = 91398;
       },
       true,
       {1000, 2000, 3000, 4000, -1, -1, -1, -1, -1}},
      {"the last stage's last word at entry 89999",
       [](ReplayHeader& h) {
         h.stageRecords[5].firstIndex = 89000;
         h.stageRecords[6].firstIndex = 90000;
       },
       true,
       {1000, 2000, 3000, 4000, 5000, 6000, -1, -1, -1}},
      {"the last stage's last word at entry 90000",
       [](ReplayHeader& h) {
         h.stageRecords[5].firstIndex = 89000;
         h.stageRecords[6].firstIndex = 90001;
       },
       true,
       {1000, 2000, 3000, 4000, 5000, -1, -1, -1, -1}},
      {"a middle stage's last word at entry 89999, the next one starting at 90000",
       [](ReplayHeader& h) {
         h.stageRecords[2].firstIndex = 89000;
         h.stageRecords[3].firstIndex = 90000;
       },
       true,
       {1000, 2000, 3000, -1, 5000, 6000, -1, -1, -1}},
      {"the only stage ran past the end",
       [](ReplayHeader& h) {
         for (int k = 1; k < kReplayStageCount; ++k) h.stageRecords[k].endScore = -1;
         h.stageRecords[1].firstIndex = 90001;
       },
       true,
       {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"an unplayed next record at INT_MAX",
       [](ReplayHeader& h) { h.stageRecords[6].firstIndex = INT32_MAX; },
       true,
       {1000, 2000, 3000, 4000, 5000, -1, -1, -1, -1}},
      {"stage 0 starts at INT_MAX",
       [](ReplayHeader& h) { h.stageRecords[0].firstIndex = INT32_MAX; },
       true,
       {-1, 2000, 3000, 4000, 5000, 6000, -1, -1, -1}},
      {"an unplayed record at INT_MIN",
       [](ReplayHeader& h) { h.stageRecords[6].firstIndex = INT32_MIN; },
       true,
       {1000, 2000, 3000, 4000, 5000, 6000, -1, -1, -1}},
      {"a previous end score of INT_MAX",
       [](ReplayHeader& h) { h.stageRecords[0].endScore = INT32_MAX; },
       true,
       {INT32_MAX, 2000, 3000, 4000, 5000, 6000, -1, -1, -1}},
      {"a played record at INT_MIN", [](ReplayHeader& h) { h.stageRecords[2].firstIndex = INT32_MIN; }, false, {}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ReplayHeader written = RecordedHeader();
    tc.make(written);
    // Written through the normal writer, so only the load and list repairs decide the outcome.
    ASSERT_TRUE(WriteReplayFile(0, written, *input));
    auto list = std::make_unique<ReplayList>();
    ASSERT_EQ(ListReplays(*list), 1);
    EXPECT_EQ(list->playable[0], tc.playable);
    ReplayHeader loaded{};
    auto buffer = std::make_unique<ReplayInputBuffer>();
    EXPECT_EQ(LoadReplay(0, loaded, *buffer), tc.playable);
    if (!tc.playable) continue;
    for (int k = 0; k < kReplayStageCount; ++k) {
      const std::int32_t listed = list->headers[0].stageRecords[k].endScore;
      const std::int32_t read = loaded.stageRecords[k].endScore;
      if (tc.endScores[k] > 0) {
        EXPECT_EQ(tc.endScores[k], listed) << k;
        EXPECT_EQ(tc.endScores[k], read) << k;
      } else {
        EXPECT_LE(listed, 0) << k;
        EXPECT_LE(read, 0) << k;
      }
    }
    // The log loads in full whatever stages were dropped.
    EXPECT_EQ(buffer->padWords[89999], 89999 * 3 + 1);
  }
}

TEST_F(SaveFiles, AReplayPathThatIsNoRegularFileIsRefusedUnread) {
  ASSERT_TRUE(std::filesystem::create_directory("Replay"));
  ASSERT_EQ(mkfifo("Replay/rep0.dat", 0600), 0);
  // A FIFO with no writer: reading it would wait for ever.
  auto list = std::make_unique<ReplayList>();
  // The FIFO counts as an existing slot but is not playable, and listing it does not block.
  EXPECT_EQ(ListReplays(*list), 1);
  EXPECT_FALSE(list->playable[0]);
  ReplayHeader header = RecordedHeader();
  auto buffer = std::make_unique<ReplayInputBuffer>();
  EXPECT_FALSE(LoadReplay(0, header, *buffer));
  // /dev/zero is not a regular file either, so it is refused without reading, and the header
  // passed in keeps its name.
  EXPECT_FALSE(LoadReplayFile("/dev/zero", header, *buffer));
  EXPECT_STREQ(header.name, "run-A");
}

// A save whose temporary file was left by a kill: a stale link at its path
// is removed rather than written through.
TEST_F(SaveFiles, AStaleTemporaryLinkIsRemovedNotWrittenThrough) {
  const std::vector<unsigned char> victim = {'k', 'e', 'e', 'p'};
  WriteBytes("victim.dat", victim);
  // Config.dat.tmp is a link to another file; a write through it would change victim.dat.
  std::filesystem::create_symlink("victim.dat", "Config.dat.tmp");
  ASSERT_TRUE(WriteConfigFile(kGood));
  EXPECT_EQ(ReadBytes("victim.dat"), victim);
  EXPECT_FALSE(std::filesystem::is_symlink("Config.dat"));
  EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(kGood));
  // symlink_status looks at the link itself, so this shows that the link was removed, not just
  // that its target is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("Config.dat.tmp")));
}

TEST_F(SaveFiles, ASaveOntoAFullDiskFailsAndKeepsTheOldFileAndNoTemporary) {
  const auto input = PatternInput();
  ASSERT_TRUE(WriteReplayFile(2, RecordedHeader(), *input));
  ASSERT_TRUE(WriteConfigFile(kDefault));
  const auto replayBefore = ReadBytes("Replay/rep2.dat");
  // A stale temporary file from a killed save is there too.
  WriteBytes("Replay/rep2.dat.tmp", "stale", 5);
  ReplayHeader other = RecordedHeader();
  SetReplayName(other, "other");
  {
    // 4096 bytes cannot take a 720496-byte replay but can take the 220-byte config.
    const FileSizeLimit full(4096);
    EXPECT_FALSE(WriteReplayFile(2, other, *input));
    EXPECT_TRUE(WriteConfigFile(kGood)) << "220 bytes still fit";
  }
  EXPECT_EQ(ReadBytes("Replay/rep2.dat"), replayBefore);
  // The failed replay write leaves no .tmp, neither its own partial one nor the stale one that was
  // there before.
  EXPECT_FALSE(Exists("Replay/rep2.dat.tmp"));
  {
    const FileSizeLimit full(100);
    EXPECT_FALSE(WriteConfigFile(kDefault));
    // At 100 bytes even the config fails, and the joint save fails with it.
    EXPECT_FALSE(SaveSettingsAndScores(kDefault, ScoreBlock{}));
  }
  // Both failed writes under the 100-byte limit leave the config saved under the 4096-byte limit.
  EXPECT_EQ(ReadBytes("Config.dat"), BytesOf(kGood));
  EXPECT_FALSE(Exists("Config.dat.tmp"));
  EXPECT_FALSE(Exists("Score.dat.tmp"));
}

}  // namespace

// A failed write of the records leaves the file behind the block in memory:
// the title is told once, and the next write that succeeds brings the file
// up to date and withdraws the notice.
TEST_F(SaveFiles, AFailedScoreWriteIsNoticedOnceUntilAWriteSucceeds) {
  // Each way of making Score.dat unwritable is tried in turn, starting from a freshly written
  // file.
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    ScoreBlock older{};
    older.HighestStage[3] = 2;
    ASSERT_TRUE(WriteScoreFile(older));
    // After a good write the file is not behind and no notice is waiting.
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_FALSE(TakeScoreNotSavedNotice());

    ScoreBlock newer = older;
    newer.SpellSeen[1][2][3] = 1;
    {
      // The blocking lasts only for this scope.
      const UnwritableScoreFile unwritable(block);
      EXPECT_FALSE(WriteScoreFile(newer));
      EXPECT_TRUE(ScoreFileBehind());
      // Taking the notice returns true once per failure and then clears it, while ScoreFileBehind
      // stays true until a write succeeds.
      EXPECT_TRUE(TakeScoreNotSavedNotice());
      EXPECT_FALSE(TakeScoreNotSavedNotice()) << "told once";
      EXPECT_TRUE(ScoreFileBehind()) << "still behind after being told";
      if (block == ScoreFileBlock::FileSizeLimit) {
        // For the file-size block, the old file is compared too, to show that the failed write
        // left it whole.
        EXPECT_EQ(ReadBytes("Score.dat"), BytesOf(older)) << "the old file stays whole";
      }
      // Another failure is told again.
      newer.SpellCaptured[1][2][3] = 1;
      EXPECT_FALSE(WriteScoreFile(newer));
      EXPECT_TRUE(TakeScoreNotSavedNotice());
      // The joint save fails through its score write, so the file stays behind.
      EXPECT_FALSE(SaveSettingsAndScores(kGood, newer));
      EXPECT_TRUE(ScoreFileBehind());
    }
    // The failures leave no temporary file behind.
    EXPECT_FALSE(Exists("Score.dat.tmp"));

    // The next write that succeeds writes the whole block and clears both.
    EXPECT_TRUE(WriteScoreFile(newer));
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_FALSE(TakeScoreNotSavedNotice()) << "an untold failure made good is not told";
    EXPECT_EQ(ReadBytes("Score.dat"), BytesOf(newer));
  }
}
