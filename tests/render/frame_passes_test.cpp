/*
 * Renders one frame of a RenderScene through FrameRenderer on the null kit backend, then reads the
 * kit's call log back to check which targets each pass draws into, how the layers are composed,
 * where the view centre and camera eye land, and which draws happen. SetUp gives every screen and
 * stereo image its own handle, so targets appear as distinct numbers in logged lines. Render
 * clears the log first, so each check sees only the latest frame. The last test snapshots the raw
 * bytes of every scene record before a frame and compares them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/frame_renderer.h"
#include "render/render_log_helpers.h"
#include "render/render_scene_fixture.h"

namespace {

// One camera eye position, read from the first three numbers of an AimCamera log line.
struct LoggedEye {
  float x, y, z;
};

// Returns the eyes in log order. A line whose first three fields do not parse as floats is
// dropped, so the count assertions that follow also catch lines in an unexpected shape.
std::vector<LoggedEye> LoggedEyes() {
  std::vector<LoggedEye> out;
  for (const std::string& line : LoggedCalls({"AimCamera"})) {
    LoggedEye e{};
    if (std::sscanf(line.c_str(), "AimCamera %f %f %f", &e.x, &e.y, &e.z) == 3) out.push_back(e);
  }
  return out;
}

class FramePassesTest : public ::testing::Test {
 protected:
  // The null backend is selected and reset before StartKit, so every test starts from a fresh
  // backend; the ASSERT stops the test if the kit fails to start. The camera offsets drive the
  // view centre: 400 − 120 × 0.5 = 340 and 300 − 120 × (−0.25) = 330. Logging is switched on last
  // and then cleared, so setup calls never appear in the log.
  void SetUp() override {
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    // gHideWorldFlag is a global that outlives the fixture. Clearing it here and in TearDown stops
    // a test that toggles it from changing the next test's passes.
    gHideWorldFlag = 0;
    GameState& st = *s.state;
    // Screens 10 to 13 and stereo images 21 and 22 make every SelectDrawTarget and BlitImage line
    // name its layer unambiguously.
    for (int i = 0; i < 4; ++i) st.renderScreens[i] = 10 + i;
    st.stereoImages[0] = 21;
    st.stereoImages[1] = 22;
    s.camera.smoothOffsetX = 0.5f;
    s.camera.smoothOffsetY = -0.25f;
    s.live.fieldOfView = 60.0f;
    EnableKitCallLog(true);
    ClearKitCallLog();
  }
  void TearDown() override {
    gHideWorldFlag = 0;
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    ResetNullBackend();
  }
  // Clearing first matters in tests that render twice, such as the paused-frame test, where
  // front() must come from the second frame.
  void Render() {
    ClearKitCallLog();
    FrameRenderer(s.work, s.sprites, *s.state, *s.list, s.stageConfig, s.live, s.camera, s.actors.data());
  }
  RenderScene s;
};

// At parallax 0.05 there is a single eye pass: the world goes into screen 12 and is then composed
// onto the back buffer, which is logged as target −2.
TEST_F(FramePassesTest, OneEyePassUpToParallaxFiveHundredths) {
  s.live.parallax = 0.05f;
  Render();
  const std::vector<std::string> targets = {"SelectDrawTarget 12", "SelectDrawTarget -2"};
  EXPECT_EQ(targets, LoggedHeads({"SelectDrawTarget"}));
  // The world layer composed opaque; no tint, no multiply.
  const std::vector<std::string> blits = LoggedCalls({"BlitImage"});
  ASSERT_EQ(1u, blits.size());
  // rfind(prefix, 0) == 0 is a starts-with check, so the last blit parameter is left unchecked.
  EXPECT_EQ(0u, blits[0].rfind("BlitImage 12 0 0 0 blend 0 ", 0)) << blits[0];  // blend off: its parameter unused
  // View centre (400 - 120 ox, 300 - 120 oy) in the pass and on the back buffer.
  const std::vector<std::string> centres = {"SetViewCentre 340.00 330.00", "SetViewCentre 340.00 330.00"};
  EXPECT_EQ(centres, LoggedCalls({"SetViewCentre"}));
  // Third person: E = P + 30 oy U + 20 ox R with R = U x D = +x.
  const std::vector<LoggedEye> eyes = LoggedEyes();
  ASSERT_EQ(2u, eyes.size());
  for (const LoggedEye& e : eyes) {
    EXPECT_FLOAT_EQ(10.0f, e.x);
    EXPECT_FLOAT_EQ(-7.5f, e.y);
    EXPECT_FLOAT_EQ(-300.0f, e.z);
  }
  EXPECT_EQ(1u, LoggedCalls({"PresentFrame"}).size());
}

// Above the 0.06 threshold each of the two passes draws a player layer and then a world layer: 10
// then 12 for pass 0, 11 then 13 for pass 1, and finally the back buffer.
TEST_F(FramePassesTest, StereoDrawsTwoEyesTintsThemAndMultipliesTheLeftOverTheRight) {
  s.live.parallax = 0.06f;
  s.state->playerOpacity = 100;  // aiming: each pass draws the player layer first
  s.actors[0].model = 42;
  Render();
  const std::vector<std::string> targets = {"SelectDrawTarget 10", "SelectDrawTarget 12", "SelectDrawTarget 11",
                                            "SelectDrawTarget 13", "SelectDrawTarget -2"};
  EXPECT_EQ(targets, LoggedHeads({"SelectDrawTarget"}));
  // The first two blits tint the stereo images; then screen 12 goes down opaque and screen 13 is
  // blended over it, as the test name describes.
  const std::vector<std::string> blits = {"BlitImage 21 0 0 0 blend 2 255", "BlitImage 22 0 0 0 blend 2 255",
                                          "BlitImage 12 0 0 0 blend 0 0", "BlitImage 13 0 0 0 blend 11 255"};
  EXPECT_EQ(blits, LoggedCalls({"BlitImage"}));
  // Player and world of pass 0 shifted by +0.06 R, of pass 1 by -0.06 R;
  // the back buffer's camera is the mono one. Every eye looks at the target.
  const std::vector<LoggedEye> eyes = LoggedEyes();
  ASSERT_EQ(5u, eyes.size());
  // Five eyes: the player and world layers of pass 0 at 10 + 0.06, the same two layers of pass 1
  // at 10 − 0.06, and the mono back buffer at 10. NEAR is used because 10 + 0.06 is not exact in
  // float.
  const float xs[5] = {10.06f, 10.06f, 9.94f, 9.94f, 10.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], eyes[i].x, 1e-4f) << i;
  // find() matches the zero target anywhere in the line; the eye coordinates come first, so a
  // match here comes from the target.
  for (const std::string& line : LoggedCalls({"AimCamera"}))
    EXPECT_NE(std::string::npos, line.find(" 0.000 0.000 0.000"));
  // The player's model is drawn in each player layer.
  const std::vector<std::string> models = LoggedHeads({"RenderModel"});
  // count is 2, one draw for each pass's player layer.
  EXPECT_EQ(2, std::count(models.begin(), models.end(), "RenderModel 42"));
}

// With freeze set alone, the frame starts at world layer 12 and leaves player layer 10 as the last
// frame drew it. Once frameStop is also set, the frame starts by drawing into screen 10 again.
TEST_F(FramePassesTest, APausedFrameKeepsTheLastPlayerLayer) {
  s.state->playerOpacity = 100;
  s.state->freeze = 1;
  Render();
  EXPECT_EQ("SelectDrawTarget 12", LoggedHeads({"SelectDrawTarget"}).front());
  s.state->frameStop = 1;
  Render();
  EXPECT_EQ("SelectDrawTarget 10", LoggedHeads({"SelectDrawTarget"}).front());
}

// In first person the eye sits on actor 3 at (5, 6, 7). With parallax 1.0 the two passes shift x
// to 5 + 1 and 5 − 1, and the back buffer uses 5. Three eyes are logged because no player layer is
// aimed here.
TEST_F(FramePassesTest, FirstPersonPutsTheEyeAtTheCameraTarget) {
  s.live.viewpoint = 1;
  s.camera.cameraTarget = 3;
  s.actors[3].position = Vector3{5.0f, 6.0f, 7.0f};
  s.live.parallax = 1.0f;
  Render();
  const std::vector<LoggedEye> eyes = LoggedEyes();
  ASSERT_EQ(3u, eyes.size());
  EXPECT_FLOAT_EQ(6.0f, eyes[0].x);
  EXPECT_FLOAT_EQ(4.0f, eyes[1].x);
  EXPECT_FLOAT_EQ(5.0f, eyes[2].x);
  EXPECT_FLOAT_EQ(6.0f, eyes[2].y);
  EXPECT_FLOAT_EQ(7.0f, eyes[2].z);
}

TEST_F(FramePassesTest, TheOKeyHidesTheWorldAndTheUKeyBringsItBack) {
  s.live.parallax = 1.0f;
  s.state->spellBannerTimer = 40;
  // Holding key 24 for a single frame is enough to set the flag. With the world hidden, only
  // target 12 is selected before the back buffer.
  NullBackendInput().keys[24] = true;
  Render();
  EXPECT_EQ(1, gHideWorldFlag);
  // Only the first world layer is selected and cleared; nothing is
  // composed, and the 2D overlays go to the back buffer.
  const std::vector<std::string> targets{"SelectDrawTarget 12", "SelectDrawTarget -2"};
  EXPECT_EQ(targets, LoggedHeads({"SelectDrawTarget"}));
  EXPECT_TRUE(LoggedCalls({"BlitImage"}).empty());
  // order[1] being the back buffer proves that no text was drawn before the switch; the ASSERT
  // checks that at least one text follows.
  const std::vector<std::string> order = LoggedHeads({"SelectDrawTarget", "DrawTextWithFont", "DrawTextDefault"});
  ASSERT_GT(order.size(), 2u) << "the HUD texts are drawn";
  EXPECT_EQ("SelectDrawTarget -2", order[1]);
  EXPECT_EQ(1u, LoggedCalls({"PresentFrame"}).size());
  // The viewer key never reaches the game: the spell card's first frame
  // still marks its bonus.
  EXPECT_EQ(1, s.state->spellBonusValid);
  // Releasing key 24 leaves the flag latched. Only key 22 clears it, after which the frame
  // composes its four usual blits again.
  NullBackendInput().keys[24] = false;
  Render();
  EXPECT_EQ(1, gHideWorldFlag);
  NullBackendInput().keys[22] = true;
  Render();
  EXPECT_EQ(0, gHideWorldFlag);
  EXPECT_EQ(4u, LoggedCalls({"BlitImage"}).size());
}

// Every byte of a record.
template <typename T>
std::vector<unsigned char> Bytes(const T* p, size_t count = 1) {
  // Copies sizeof(T) × count raw bytes starting at p, so any change to any field shows up in the
  // comparison.
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::vector<unsigned char>(b, b + sizeof(T) * count);
}

// Sets up a frame that reaches many draw paths (afterimage, both banners, the boss section, five
// bullet group kinds, bombs, actors, an effect sprite and a decor point), snapshots every record,
// renders, and then requires all bytes to be unchanged.
TEST_F(FramePassesTest, DrawingChangesNoGameState) {
  s.live.parallax = 2.0f;
  s.stageConfig.afterimage = 1;
  s.state->playerOpacity = 120;
  s.state->bombBannerTimer = 12;
  s.state->playerIndex = 1;
  s.state->stageIndex = 5;
  s.state->section = kSectionBoss;
  s.state->spellBannerTimer = 5;
  s.actors[1].role = 5;  // the star figure
  s.state->sectionFrame = 40;
  // Each work record gets a distinct x, so a write to any one of them changes the snapshot.
  for (size_t i = 0; i < s.work.records.size(); ++i) s.work.records[i] = Vector3{float(i), 1.0f, 2.0f};
  s.actors[0].position = Vector3{140.0f, -140.0f, -170.0f};
  s.actors[0].model = 42;
  s.actors[1].model = 43;
  s.actors[1].behaviourNumber = 20;
  const GroupType types[5] = {kGroupImages, kGroupLongImages, kGroupModelBeams, kGroupImageBeams, kGroupModels};
  for (int g = 0; g < 5; ++g) {
    Bullet* b = s.MakeGroup(1, g, 12, types[g], 4.0f, 1.5f);
    for (int i = 0; i < 12; ++i) {
      b[i].handle = 300 + i;
      b[i].age = float(i);
      b[i].position = Vector3{float(i), 0.0f, 0.0f};
      b[i].step = Vector3{0.0f, 1.0f, -1.0f};
      // Each of the 60 bullets gets a distinct value in the fourth argument, from 500 down to 500
      // − 59 = 441. Bullet 3 of every group also carries kDrawExtraChainLink.
      s.AddBullet(1, g, i, 500.0f - float(g * 12 + i), i == 3 ? kDrawExtraChainLink : 0, Vector3{1, 2, 3});
    }
  }
  Bullet* bombs = s.MakeGroup(0, 2, 4, kGroupModels, 4.0f, 1.5f);
  bombs[0].age = 3.0f;
  s.AddActor(0, 50.0f);
  s.AddActor(1, 40.0f);
  s.AddEffectSprite(2, 30.0f);
  s.AddDecorPoint(7, 2, 10.0f, 20.0f);
  // lastFrameTime is zeroed both before the snapshot and after the render, because presenting the
  // frame writes the current time into it.
  s.state->lastFrameTime = 0;
  const auto state = Bytes(s.state.get());
  const auto actors = Bytes(s.actors.data(), s.actors.size());
  std::vector<std::vector<unsigned char>> bullets;
  for (const auto& g : s.storage) bullets.push_back(Bytes(g.data(), g.size()));
  const auto sprites = Bytes(s.sprites, kEffectSpriteCount);
  const auto work = Bytes(s.work.records.data(), s.work.records.size());
  const auto camera = Bytes(&s.camera);
  const auto list = Bytes(s.list.get());
  const auto live = Bytes(&s.live);
  Render();
  // The minimum draw counts show that the frame really drew, so unchanged bytes cannot come from
  // an empty frame.
  EXPECT_GT(LoggedCalls({"DrawCameraSprite"}).size(), 40u);
  EXPECT_GT(LoggedCalls({"DrawSegment3D"}).size(), 100u);
  s.state->lastFrameTime = 0;  // the present time is the one field the frame sets here
  EXPECT_TRUE(state == Bytes(s.state.get()));
  EXPECT_TRUE(actors == Bytes(s.actors.data(), s.actors.size()));
  for (size_t i = 0; i < s.storage.size(); ++i) {
    EXPECT_TRUE(bullets[i] == Bytes(s.storage[i].data(), s.storage[i].size())) << i;
  }
  EXPECT_TRUE(sprites == Bytes(s.sprites, kEffectSpriteCount));
  EXPECT_TRUE(work == Bytes(s.work.records.data(), s.work.records.size()));
  EXPECT_TRUE(camera == Bytes(&s.camera));
  EXPECT_TRUE(list == Bytes(s.list.get()));
  EXPECT_TRUE(live == Bytes(&s.live));
}

}  // namespace
