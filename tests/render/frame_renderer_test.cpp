/*
 * Checks the frame pacing in PaceAndPresent and the per-frame conversation and tutorial page logic
 * inside FrameRenderer, using the null backend's settable millisecond clock. The fixture owns
 * every record that FrameRenderer takes, and Render passes them all in. PacedFrame backdates
 * lastFrameTime, paces one frame, and returns how far the clock moved.
 */
#include "render/frame_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_state.h"
#include "core/temp_working_dir.h"
#include "platform/kit_backend.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"

namespace {

class FrameRendererTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    ResetGameState(*state);
    state->playMode = kPlayGame;
    // Five records, because the tests read records[0], records[3] and records[4].
    work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
  }
  void TearDown() override {
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  // The clock's advance of one paced frame that began `spent` ms ago.
  int PacedFrame(int spent) {
    state->lastFrameTime = Milliseconds() - spent;
    const int before = Milliseconds();
    PaceAndPresent(*state, live);
    // After pacing, lastFrameTime must hold the present time that the next frame measures from.
    EXPECT_EQ(Milliseconds(), state->lastFrameTime);
    return Milliseconds() - before;
  }
  void Render() { FrameRenderer(work, sprites, *state, *drawList, config, live, camera, actors); }
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  std::unique_ptr<DrawList> drawList = std::make_unique<DrawList>();
  StageWork work;
  EffectSprite sprites[kEffectSpriteCount]{};
  Actor actors[2]{};
  CameraRecord camera{};
  ConfigRecord config{};
  ConfigRecord live{};
};

// A frame lasts 34 ms, so a frame that spent 10 ms waits 24 and one that spent 40 ms waits 0. In
// replay mode 2 the waits for speeds 0 to 3 are 24, 57, 0 and 0.
TEST_F(FrameRendererTest, PacesTo34MillisecondsAndToTheReplaySpeed) {
  AdvanceNullClock(1000);
  const int presents = NullPresentCount();
  EXPECT_EQ(24, PacedFrame(10));
  EXPECT_EQ(0, PacedFrame(40));  // a slow frame does not wait
  EXPECT_EQ(presents + 2, NullPresentCount());
  state->playMode = 2;
  const int waits[4] = {34 - 10, 67 - 10, 0, 0};  // x1.0, x0.5, x2.0, MAX
  for (int speed = 0; speed < 4; ++speed) {
    live.replaySpeed = speed;
    EXPECT_EQ(waits[speed], PacedFrame(10)) << "speed " << speed;
  }
}

// The two advances add up to 2^31 − now + 5 and leave the counter at 5. The last frame was at
// 0x7FFFFFF0 = 2^31 − 16, so the elapsed time is (5 + 16) mod 2^31 = 21 and the wait is 34 − 21 =
// 13.
TEST_F(FrameRendererTest, TheElapsedTimeIsTakenModulo2To31) {
  // Move the 31-bit counter to 5 ms past its wrap.
  const int now = Milliseconds();
  AdvanceNullClock(0x40000000);
  AdvanceNullClock(0x40000000 - now + 5);
  ASSERT_EQ(5, Milliseconds());
  // The last frame was 21 ms before the wrap.
  state->lastFrameTime = 0x7FFFFFF0;
  const int before = Milliseconds();
  PaceAndPresent(*state, live);
  EXPECT_EQ(34 - 21, Milliseconds() - before);
}

// Only a banner timer of exactly 40 marks the bonus; at 41 it stays unmarked.
TEST_F(FrameRendererTest, TheSpellBannersFirstFrameMakesTheBonusCollectable) {
  state->spellBannerTimer = 41;
  Render();
  EXPECT_EQ(0, state->spellBonusValid);
  state->spellBannerTimer = 40;
  Render();
  EXPECT_EQ(1, state->spellBonusValid);
}

TEST_F(FrameRendererTest, SkipIsAcceptedAfterTenFramesAndAdvancesTheNextFrame) {
  state->section = kSectionBoss;
  state->attackCheckHold = 1;
  state->dialogueAutoAdvance = 0;
  DialogueTable& talk = state->bossDialogue;
  talk.boxState = kBoxOpening;
  state->sectionFrame = 0;
  Render();  // the section's first frame restarts the entry timer
  EXPECT_EQ(2, talk.timer);
  state->padWord = config.skipKey;
  for (int f = 1; f <= 10; ++f) {
    state->sectionFrame = f;
    Render();
    EXPECT_EQ(0, talk.line) << f;
  }
  EXPECT_EQ(kBoxOpen, talk.boxState);  // opened when the timer reached 8
  state->sectionFrame = 11;
  Render();  // accepted
  EXPECT_EQ(1, state->dialogueKeyLatch);
  EXPECT_EQ(0, talk.line);
  state->sectionFrame = 12;
  Render();  // the advance
  EXPECT_EQ(1, talk.line);
  EXPECT_EQ(2, talk.timer);
  EXPECT_EQ(12.0f, work.records[0].y);
  EXPECT_EQ(0, state->dialogueKeyLatch);
  // Held on, the next entry comes 12 frames later.
  int advancedAt = -1;
  for (int f = 13; f <= 30 && advancedAt < 0; ++f) {
    state->sectionFrame = f;
    Render();
    if (talk.line == 2) advancedAt = f;
  }
  EXPECT_EQ(24, advancedAt);
}

// The automatic advance happens on frame 450 and not before. Once attackCheckHold is cleared, the
// line stays at 1 through frame 999.
TEST_F(FrameRendererTest, AnAutomaticConversationMovesOnAfter450Frames) {
  state->section = kSectionMidboss;
  state->attackCheckHold = 1;
  state->dialogueAutoAdvance = 1;
  for (int f = 0; f < 450; ++f) {
    state->sectionFrame = f;
    Render();
  }
  EXPECT_EQ(0, state->midbossDialogue.line);
  state->sectionFrame = 450;
  Render();
  EXPECT_EQ(1, state->midbossDialogue.line);
  // No conversation runs while the check hold is off.
  state->attackCheckHold = 0;
  for (int f = 451; f < 1000; ++f) {
    state->sectionFrame = f;
    Render();
  }
  EXPECT_EQ(1, state->midbossDialogue.line);
}

// In stage 8, holding Skip with a goal met sets records[3].z to −2 and leaves the page at 6.
// Releasing Skip sets z to 0 and turns to page 7.
TEST_F(FrameRendererTest, TheTutorialPageTurnsWhenSkipIsReleased) {
  state->stageIndex = 8;
  state->dialogueAutoAdvance = 0;
  work.records[3].z = 1.0f;  // a lesson's goal met
  work.records[4].x = 6.0f;
  state->padWord = config.skipKey;
  Render();
  EXPECT_EQ(-2.0f, work.records[3].z);
  EXPECT_EQ(6.0f, work.records[4].x);
  state->padWord = 0;
  Render();
  EXPECT_EQ(0.0f, work.records[3].z);
  EXPECT_EQ(7.0f, work.records[4].x);

  state->dialogueAutoAdvance = -1;  // the tutorial's own pages: Skip does nothing
  state->padWord = config.skipKey;
  Render();
  EXPECT_EQ(0.0f, work.records[3].z);
  EXPECT_EQ(7.0f, work.records[4].x);
}

}  // namespace
