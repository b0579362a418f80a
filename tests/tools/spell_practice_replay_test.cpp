// A spell practice recorded live from the input script plays back as the
// same spell practice with the same play state at every frame, for a card
// of every stage and each of the Phantasm boss's cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/temp_working_dir.h"
#include "replay_run.h"
#include "scripts/spell_cards.h"
#include "shell/title_loop.h"

namespace {

class SpellPracticeReplay : public TempWorkingDirTest {};

struct CardCase {
  int card;
  int frames;  // from the card's start (its fight begins at section frame -50)
};

// The first difficulty row and player for which the card exists.
bool FindCardRow(int card, int& row, int& player) {
  for (row = 0; row < 5; ++row) {
    for (player = 0; player < 6; ++player) {
      if (SpellCardExists(card, player, row)) return true;
    }
  }
  return false;
}

void ExpectSameFrames(const StageReport& live, const StageReport& played) {
  ASSERT_EQ(live.frameHashes.size(), played.frameHashes.size());
  for (std::size_t k = 0; k < live.frameHashes.size(); ++k) {
    ASSERT_EQ(live.frameHashes[k], played.frameHashes[k]) << "first difference at frame " << k + 1;
  }
  EXPECT_EQ(live.score, played.score);
}

TEST_F(SpellPracticeReplay, EveryStagesCardPlaysBackWithTheSameStateAtEveryFrame) {
  static constexpr CardCase kCases[] = {
      {1, 200},   // first stage, boss
      {3, 200},   // second stage, its first card
      {7, 200},   // third stage, midboss
      {14, 200},  // fourth stage
      {34, 200},  // fifth stage, boss
      {41, 200},  // sixth stage, boss (its own arena look)
      {51, 200},  // Extra, midboss (the second boss Actor shown)
      {64, 200},  // Phantasm, midboss
      {69, 240},  // Phantasm, boss
      {70, 240}, {71, 240}, {72, 240}, {73, 240},
  };
  struct Recorded {
    ReplayData replay;
    StageReport live;
  };
  std::vector<Recorded> runs;
  for (const CardCase& c : kCases) {
    SCOPED_TRACE(c.card);
    int row = 0;
    int player = 0;
    ASSERT_TRUE(FindCardRow(c.card, row, player));
    ScriptedStage script;
    script.stageIndex = SpellCardStage(c.card);
    script.playMode = SpellPracticePlayMode(c.card);
    script.difficulty = row;
    script.playerIndex = player;
    script.frames = c.frames;
    script.inputSeed = static_cast<std::uint32_t>(c.card) + 3u;
    Recorded& run = runs.emplace_back();
    run.live = RecordScriptedStage(script, run.replay, -1);
    ASSERT_EQ(c.frames, run.live.frames);
    ASSERT_EQ(c.card, run.replay.spellCard);
    EXPECT_EQ(SpellPracticePower(c.card), run.replay.header.stageRecords[script.stageIndex].power);

    const std::vector<StageReport> played = PlayBackReplay(run.replay, -1, c.frames, true);
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(script.stageIndex, played[0].stageIndex);
    ExpectSameFrames(run.live, played[0]);
  }
  // Played again after every other stage has run in this process: nothing
  // a later stage left behind reaches the first card or the Phantasm's.
  for (const std::size_t i : {std::size_t{0}, std::size_t{8}}) {
    SCOPED_TRACE(kCases[i].card);
    const std::vector<StageReport> again = PlayBackReplay(runs[i].replay, -1, kCases[i].frames, true);
    ASSERT_EQ(1u, again.size());
    ExpectSameFrames(runs[i].live, again[0]);
  }
}

// A retry starts the card again from the bullet records a freshly set-up
// stage holds, whatever the first attempt left in them. The Phantasm's fuse
// card looks through every record of its fuse group, free ones too, for the
// bullet of a touched fuse nearest to the shot; here the first attempt is
// played on other input, so its free records hold other fuses than the
// retried attempt lays, and one of them is nearest to a shot on frame 263
// of the retried attempt. The retried attempt must play frame for frame as
// the card played afresh on the same input, and as its replay plays back.
TEST_F(SpellPracticeReplay, ARetryAfterOtherPlayStartsTheFuseCardAfresh) {
  constexpr int kCard = 72;
  constexpr int kFrames = 280;
  int row = 0;
  int player = 0;
  ASSERT_TRUE(FindCardRow(kCard, row, player));
  ScriptedStage script;
  script.stageIndex = SpellCardStage(kCard);
  script.playMode = SpellPracticePlayMode(kCard);
  script.difficulty = row;
  script.playerIndex = player;
  script.frames = kFrames;
  script.inputSeed = 5;
  ReplayData freshReplay;
  const StageReport fresh = RecordScriptedStage(script, freshReplay, -1);
  ASSERT_EQ(static_cast<std::size_t>(kFrames), fresh.frameHashes.size());

  script.firstAttemptInputSeed = 9;
  script.retryAtFrame = kFrames;
  ReplayData replay;
  const StageReport retried = RecordScriptedStage(script, replay, -1);
  ASSERT_EQ(2, retried.attempts);
  std::vector<std::uint64_t> first;
  std::vector<std::uint64_t> second;
  for (std::size_t k = 0; k < retried.frameHashes.size(); ++k) {
    (retried.frameAttempts[k] == 0 ? first : second).push_back(retried.frameHashes[k]);
  }
  // The first attempt played otherwise than the fresh run.
  ASSERT_EQ(static_cast<std::size_t>(kFrames - 1), first.size());
  ASSERT_NE(std::vector<std::uint64_t>(fresh.frameHashes.begin(), fresh.frameHashes.end() - 1), first);

  ASSERT_EQ(fresh.frameHashes.size(), second.size());
  for (std::size_t k = 0; k < second.size(); ++k) {
    ASSERT_EQ(fresh.frameHashes[k], second[k]) << "first difference from the fresh run at frame " << k + 1;
  }
  EXPECT_EQ(fresh.score, retried.score);
  // The replay keeps the retried attempt only.
  const std::vector<StageReport> played = PlayBackReplay(replay, -1, kFrames, true);
  ASSERT_EQ(1u, played.size());
  ASSERT_EQ(second.size(), played[0].frameHashes.size());
  for (std::size_t k = 0; k < second.size(); ++k) {
    ASSERT_EQ(second[k], played[0].frameHashes[k]) << "first difference from the playback at frame " << k + 1;
  }
  EXPECT_EQ(retried.score, played[0].score);
}

}  // namespace
