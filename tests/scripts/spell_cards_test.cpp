/*
 * Checks the spell-card tables and DeclareSpellCard. The table tests cover which difficulty rows
 * each card exists on for each player, the way from a card to its stage, fight and slot and back,
 * and the names. The declaring tests share a fixture set up as a live game for player 4 on
 * difficulty 2, and they read the banner, the current card, gGlobalScoreBlock and Score.dat in a
 * temporary working directory.
 */
#include "scripts/spell_cards.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/save_files.h"
#include "core/temp_working_dir.h"
#include "core/unwritable_files.h"

namespace {

// The rows (0 Easy .. 4 Extra) on which a card exists for a player, as a
// string of five digits.
std::string Rows(int card, int player) {
  std::string rows;
  // Row r's digit is 1 when SpellCardExists answers true for it, so "00110" means the card exists
  // on rows 2 and 3 only.
  for (int row = 0; row < 5; ++row) rows += SpellCardExists(card, player, row) ? '1' : '0';
  return rows;
}

TEST(SpellCardAvailability, StageFourCardsByPlayer) {
  struct Case {
    int card;
    const char* rows[6];  // players 0-5
  };
  const Case cases[] = {
      {14, {"11000", "00000", "00000", "00000", "00000", "11000"}},
      {31, {"00000", "00110", "01110", "11110", "11110", "00000"}},
      {28, {"00110", "00000", "11110", "00000", "00110", "01110"}},
      {15, {"00000", "11000", "00000", "00000", "00000", "01000"}},
      {21, {"01000", "00000", "00000", "00110", "00000", "00000"}},
  };
  for (const Case& c : cases) {
    for (int p = 0; p < 6; ++p) EXPECT_EQ(c.rows[p], Rows(c.card, p)) << "card " << c.card << " player " << p;
  }
}

TEST(SpellCardAvailability, SharedRulesAndTheExtraLevel) {
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ("00110", Rows(0, p));   // rule 2
    EXPECT_EQ("11110", Rows(1, p));   // rule 0
    EXPECT_EQ("11000", Rows(3, p));   // rule 1
    EXPECT_EQ("01110", Rows(6, p));   // rule 3
    EXPECT_EQ("01000", Rows(41, p));  // rule 4
    // Cards from 51 to the end of the table exist only on the Extra row, for all six players.
    for (int card = 51; card < kSpellCardCount; ++card) EXPECT_EQ("00001", Rows(card, p)) << card;
  }
  // Each argument in turn lies just outside its range (card 77, player 6, row 5, card -1), and
  // each must answer false.
  EXPECT_FALSE(SpellCardExists(77, 0, 1));
  EXPECT_FALSE(SpellCardExists(1, 6, 1));
  EXPECT_FALSE(SpellCardExists(1, 0, 5));
  EXPECT_FALSE(SpellCardExists(-1, 0, 1));
}

TEST(SpellCardTables, EachCardHasItsOwnSlotInItsStagesFight) {
  for (int card = 0; card < kSpellCardCount; ++card) {
    // The round trip from card to stage, fight and slot and back to the card holds only if no two
    // cards of one fight share a slot.
    const Fight fight = IsMidbossSpellCard(card) ? Fight::Midboss : Fight::Boss;
    EXPECT_EQ(card, SpellCardForSlot(SpellCardStage(card), fight, SpellCardSlot[card])) << card;
    EXPECT_GT(std::string(SpellCardNameUtf8(card)).size(), 0u) << card;
    char name[kSpellCardNameSize];
    EXPECT_LT(CopySpellCardName(card, name), kSpellCardNameSize) << card;
  }
  EXPECT_EQ(0, SpellCardStage(2));
  EXPECT_EQ(1, SpellCardStage(3));
  EXPECT_EQ(3, SpellCardStage(31));
  EXPECT_EQ(7, SpellCardStage(76));
  EXPECT_EQ(-1, SpellCardStage(77));
  // Stage 0's boss has no card in slot 1 and stage 9's boss none in slot 5, so both lookups give
  // -1.
  EXPECT_EQ(-1, SpellCardForSlot(0, Fight::Boss, 1));
  EXPECT_EQ(-1, SpellCardForSlot(9, Fight::Boss, 5));
}

class DeclareSpellCardTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    gGlobalScoreBlock = ScoreBlock{};
    ResetGameState(*state);
    state->playerIndex = 4;
    state->difficulty = 2;
    // Player 4 on difficulty 2 puts every seen mark below at SpellSeen[4][2][card].
    state->playMode = kPlayGame;
  }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  SoundSet sounds{};
};

TEST_F(DeclareSpellCardTest, LivePlayRecordsTheCardOnceAndStartsTheBanner) {
  DeclareSpellCard(sounds, *state, 13);
  EXPECT_EQ(40, state->spellBannerTimer);
  EXPECT_EQ(13, state->currentSpellCard);
  EXPECT_EQ(1, gGlobalScoreBlock.SpellSeen[4][2][13]);
  EXPECT_TRUE(Exists("Score.dat"));
  // With the file removed, a second declaration of the same card leaves it absent, because a card
  // already marked writes nothing.
  std::filesystem::remove("Score.dat");
  DeclareSpellCard(sounds, *state, 13);
  EXPECT_FALSE(Exists("Score.dat"));  // already seen: nothing rewritten
}

// A card seen while "Score.dat" cannot be written stays seen in memory, the
// file is known to be behind, and the next card seen writes both.
TEST_F(DeclareSpellCardTest, ACardSeenWhileTheRecordsCannotBeWrittenIsWrittenWithTheNext) {
  // Each pass makes a different block unwritable. The in-memory block is reset first and Score.dat
  // is removed at the end, so no pass sees the one before.
  for (const ScoreFileBlock block : kScoreFileBlocks) {
    SCOPED_TRACE(NameOf(block));
    gGlobalScoreBlock = ScoreBlock{};
    ScoreBlock expected{};
    expected.SpellSeen[4][2][13] = 1;
    {
      // The guard lasts only for this scope, so the later declarations can write.
      const UnwritableScoreFile unwritable(block);
      DeclareSpellCard(sounds, *state, 13);
    }
    EXPECT_EQ(std::memcmp(&gGlobalScoreBlock, &expected, sizeof expected), 0);
    EXPECT_TRUE(ScoreFileBehind());
    EXPECT_FALSE(Exists("Score.dat"));
    DeclareSpellCard(sounds, *state, 13);
    EXPECT_TRUE(ScoreFileBehind()) << "a card already seen writes nothing";

    // Only a card not yet seen writes, and that write carries card 13's mark along with card 12's.
    DeclareSpellCard(sounds, *state, 12);
    expected.SpellSeen[4][2][12] = 1;
    EXPECT_FALSE(ScoreFileBehind());
    EXPECT_TRUE(ScoreFileHolds(expected));
    std::filesystem::remove("Score.dat");
  }
}

TEST_F(DeclareSpellCardTest, PlaybackAndCheatsRecordNothing) {
  // In replay the card still becomes current and the banner timer is set to 40. The final checks
  // show that neither this call nor the practice call marks the card or writes the file.
  state->playMode = 3;  // replay slot 3
  DeclareSpellCard(sounds, *state, 5);
  EXPECT_EQ(5, state->currentSpellCard);
  EXPECT_EQ(40, state->spellBannerTimer);
  state->playMode = SpellPracticePlayMode(5);
  state->cheatFlag = 1;
  DeclareSpellCard(sounds, *state, 5);
  EXPECT_EQ(0, gGlobalScoreBlock.SpellSeen[4][2][5]);
  EXPECT_FALSE(Exists("Score.dat"));
}

TEST_F(DeclareSpellCardTest, CardOrPlayerOutsideTheTablesRecordsNothing) {
  DeclareSpellCard(sounds, *state, 80);
  state->playerIndex = 6;
  DeclareSpellCard(sounds, *state, 3);
  EXPECT_EQ(ScoreBlock{}.SpellSeen[0][0][0], gGlobalScoreBlock.SpellSeen[0][0][0]);
  EXPECT_FALSE(Exists("Score.dat"));
}

}  // namespace
