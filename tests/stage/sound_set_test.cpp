/*
 * Checks the sound effects that a full StageSetup loads. It covers their file order, the
 * per-player and per-stage substitutions, and the volume calls. SetUp selects the null backend,
 * starts the kit and writes the same small WAVE file under each Se/ name, so every load gets a
 * handle of its own. SetUpAndLog runs StageSetup with the call log on and keeps only the lines
 * that start with a given prefix. TearDown stops logging before it stops the kit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/temp_working_dir.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_system.h"
#include "stage/stage_setup.h"
#include "stage_fixture.h"

namespace {

// A short mono 16-bit PCM WAVE file, so that every load yields a handle of
// its own and the volume calls can be traced back to the entries.
std::vector<unsigned char> TinyWav() {
  const std::uint32_t samples = 64;
  // 64 samples at 2 bytes each make 128 data bytes.
  const std::uint32_t dataBytes = samples * 2;
  std::vector<unsigned char> out;
  auto put32 = [&](std::uint32_t v) {
    // Writes the value little-endian, low byte first, as RIFF requires.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
  // with its header and 8 for the data header, so 36 + 128 = 164.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  // A 16-byte fmt body describes PCM, one channel and 22050 Hz. The byte rate is 22050 × 2 =
  // 44100, with 2-byte blocks of 16 bits.
  put32(16);
  put16(1);
  put16(1);
  put32(22050);
  put32(22050 * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  // A rising ramp of samples, 0 to 6300, all within 16 bits.
  for (std::uint32_t i = 0; i < samples; ++i) put16(static_cast<std::uint16_t>(i * 100));
  return out;
}

class SoundSetTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
    std::filesystem::create_directory("Se");
    const std::vector<unsigned char> wav = TinyWav();
    for (const char* name : {"pichu", "A", "B", "shift", "spell", "bom", "vb", "CD", "clear", "shot1", "shot2", "laser",
                             "graze", "enemy_damage", "pw", "powerup", "extend", "enemy_vanish", "kira"}) {
      WriteBytes(std::string("Se/") + name + ".wav", wav);
    }
  }
  void TearDown() override {
    EnableKitCallLog(false);
    StopKit();
    TempWorkingDirTest::TearDown();
  }

  // The kit calls of a full stage set-up whose line starts with `prefix`.
  std::vector<std::string> SetUpAndLog(int playerIndex, int stageIndex, int seVolume, SoundSet& sounds,
                                       const char* prefix) {
    StageRun run(stageIndex, playerIndex, 1);
    run.state().seVolume = seVolume;
    std::int32_t pools[kGroupCount];
    // Every group pool is set to 1, so no group is left without a pool during set-up.
    for (std::int32_t& p : pools) p = 1;
    BulletArrayTable table;
    ClearKitCallLog();
    EnableKitCallLog(true);
    StageSetup(run.state(), pools, table, run.header, sounds, run.stage.sprites, run.actors());
    EnableKitCallLog(false);
    std::vector<std::string> lines;
    for (const std::string& line : KitCallLog()) {
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(SoundSetTest, LoadsInTheFixedOrderWithThreeBuffersAndTheSubstitutions) {
  struct Case {
    int player;
    int stage;
    const char* entry5;
    const char* entry9;
  };
  // Both players are checked on each stage. Entry 5 gives vb.wav for player 3 and bom.wav
  // otherwise. Entry 9 gives HANABI.mp3 on stage 7 and shot2.wav otherwise.
  const Case cases[] = {
      {0, 0, "Se/bom.wav", "Se/shot2.wav"},
      {3, 0, "Se/vb.wav", "Se/shot2.wav"},
      {2, 7, "Se/bom.wav", "Se/HANABI.mp3"},
      {3, 7, "Se/vb.wav", "Se/HANABI.mp3"},
  };
  for (const Case& c : cases) {
    SoundSet sounds{};
    const std::vector<std::string> loads = SetUpAndLog(c.player, c.stage, 200, sounds, "LoadSoundFile Se/");
    // Entry 9's file loads ninth, right after shot1, and entry 5's file loads last. The trailing "
    // 3" on each logged line is the buffer count.
    const std::vector<std::string> want = {
        "Se/pichu.wav", "Se/A.wav",      "Se/B.wav",    "Se/shift.wav",        "Se/spell.wav",   "Se/CD.wav",
        "Se/clear.wav", "Se/shot1.wav",  c.entry9,      "Se/laser.wav",        "Se/graze.wav",   "Se/enemy_damage.wav",
        "Se/pw.wav",    "Se/extend.wav", "Se/kira.wav", "Se/enemy_vanish.wav", "Se/powerup.wav", c.entry5};
    ASSERT_EQ(want.size(), loads.size()) << "player " << c.player << " stage " << c.stage;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ("LoadSoundFile " + want[i] + " 3", loads[i]) << "load " << i;
    }
  }
}

TEST_F(SoundSetTest, EntriesHoldTheirOwnSoundsAndVolumesFollowTheFixedOrder) {
  SoundSet sounds{};
  const std::vector<std::string> levels = SetUpAndLog(1, 0, 173, sounds, "SetSoundLevel");
  std::map<int, int> entryOf;
  for (int e = 0; e < kSoundSetSize; ++e) {
    // Each entry must hold a positive handle. Because the map keyed by handle must end up with 18
    // keys, no two entries may share one.
    ASSERT_GT(sounds.entries[e], 0) << "entry " << e;
    entryOf[sounds.entries[e]] = e;
  }
  ASSERT_EQ(18u, entryOf.size());
  // The stage set-up sets nothing else's level before the volumes.
  ASSERT_GE(levels.size(), 18u);
  // The volume calls cover entries 0 to 13 in order, then 15, 17, 16 and 14. For example, the
  // fifteenth call, i = 14, must target entry 15.
  const int order[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 16, 14};
  for (int i = 0; i < 18; ++i) {
    int handle = 0;
    int level = 0;
    ASSERT_EQ(2, std::sscanf(levels[static_cast<std::size_t>(i)].c_str(), "SetSoundLevel %d %d", &handle, &level));
    EXPECT_EQ(order[i], entryOf[handle]) << "volume call " << i;
    EXPECT_EQ(173, level);
  }
}

// The arguments are entry, player and stage. An entry past the set, such as 18, gives an empty
// name.
TEST(SoundSetFileTest, SubstitutesOnlyTheirOwnEntries) {
  EXPECT_STREQ("Se/vb.wav", SoundSetFile(5, 3, 0));
  EXPECT_STREQ("Se/bom.wav", SoundSetFile(5, 2, 7));
  EXPECT_STREQ("Se/HANABI.mp3", SoundSetFile(9, 3, 7));
  EXPECT_STREQ("Se/shot2.wav", SoundSetFile(9, 3, 6));
  EXPECT_STREQ("Se/pichu.wav", SoundSetFile(0, 3, 7));
  EXPECT_STREQ("", SoundSetFile(18, 0, 0));
}

}  // namespace
