/*
 * Tests the 3D scenery drawing against the null backend by reading back the kit call log. Each
 * test sets stage, section, slot and frame fields on the RenderScene fixture, then calls
 * DrawScenery, BoundaryWalls, DrawDrawList or DrawAimFrame. It then compares the logged calls as
 * strings or parsed numbers. SetUp gives every stage, Phantasm and arena model a distinct fake
 * handle, so each logged RenderModel number names exactly which model drew. Logging is on only
 * between SetUp and TearDown, and each draw clears the log first, so an expectation sees the calls
 * of one draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stage_index.h"
#include "core/temp_working_dir.h"
#include "model_fixtures.h"
#include "objects/model_visibility.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/drawlist_drawing.h"
#include "render/line_figures.h"
#include "render/render_log_helpers.h"
#include "render/render_scene_fixture.h"
#include "render/walls.h"
#include "render/world_scenery.h"

namespace {

class SceneryTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    // The null backend has to be selected and reset before StartKit, so the kit starts on it with
    // no state left over from an earlier test.
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    // Stage model i gets handle 100 + i, so a logged "RenderModel 103" means stageModels[3] was
    // drawn.
    for (int i = 0; i < kStageModelCount; ++i) s.state->stageModels[i] = 100 + i;
    // Phantasm model i gets 130 + i, so "140" in the expected lists below is phantasmModels[10].
    for (int i = 0; i < kPhantasmModelCount; ++i) s.state->phantasmModels[i] = 130 + i;
    // The arena handle 99 lies below both ranges, so it can't be mistaken for a decor model.
    s.state->arenaModel = 99;
    // Logging starts only after StartKit, and the log is cleared, so start-up calls never reach an
    // expectation.
    EnableKitCallLog(true);
    ClearKitCallLog();
  }
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  RenderView View() {
    return RenderView{*s.state, s.work, s.sprites, s.stageConfig, s.live, s.camera, s.actors.data(), 0};
  }
  // Clears first so FogAndModels and LoggedCalls see only this one DrawScenery call.
  void Scenery() {
    ClearKitCallLog();
    DrawScenery(View());
  }
  // Writes a unit white cube into "models" under the temporary working directory and loads it. It
  // returns -1 if the write fails, which is why callers assert a handle above 0.
  static KitHandle LoadCube(const std::string& name) {
    std::filesystem::create_directories("models");
    const std::string path = "models/" + name + ".mv1";
    if (!WriteModelFile(path, CubeModel(1.0f, "", ColorF{1, 1, 1, 1}))) return -1;
    return ModelLoad(path.c_str());
  }
  RenderScene s;
};

// "SetFogRange 0.0 1500.0" -> "fog 1500"; "RenderModel 103" -> "103".
std::vector<std::string> FogAndModels() {
  std::vector<std::string> out;
  for (const std::string& line : LoggedCalls({"SetFogRange", "RenderModel"})) {
    float start = 0, end = 0;
    int handle = 0;
    // Only the far end of the fog range is kept, truncated to int, so "SetFogRange 0.0 800.0"
    // becomes "fog 800".
    if (std::sscanf(line.c_str(), "SetFogRange %f %f", &start, &end) == 2) {
      out.push_back("fog " + std::to_string(static_cast<int>(end)));
    } else if (std::sscanf(line.c_str(), "RenderModel %d", &handle) == 1) {
      out.push_back(std::to_string(handle));
    }
  }
  return out;
}

// Gives "100 + i" for each i from first to last inclusive. Decor(24, 26) is {"124", "125", "126"},
// and Decor(30, 39) is "130" to "139", the handles SetUp gave phantasmModels[0] to [9].
std::vector<std::string> Decor(int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(std::to_string(i < 30 ? 100 + i : 100 + i));
  return out;
}

// Concatenates the parts in order, so the expected list reads in the same order as the calls were
// logged.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(SceneryTest, StageFourDrawsTwoFogBandsOrOnlyTheSpellDecor) {
  // Stage index 3 is stage four. The log order is the draw order, so decor 24 to 26 must sit in
  // the far band before decor 0 to 23.
  s.state->stageIndex = 3;
  Scenery();
  EXPECT_EQ(Join({{"fog 1500"}, Decor(24, 26), {"fog 800"}, Decor(0, 23), {"fog 500"}}), FogAndModels());
  // A running spell banner replaces both decor runs with decor 27 to 29, and the 800 band goes
  // away.
  s.state->spellBannerTimer = 1;
  Scenery();
  EXPECT_EQ(Join({{"fog 1500"}, Decor(27, 29), {"fog 500"}}), FogAndModels());
}

TEST_F(SceneryTest, StageRowsDrawTheirArenaAndDecorInOrder) {
  struct Case {
    int stage;
    int section;
    int spell;
    std::vector<std::string> want;
  };
  // Each row sets stage, section and spell timer. Stage 7 rows start with the arena and Phantasm
  // decor 130 to 139, draw "140" before the second band, and end on fog 800, not 500. Section -2
  // with a spell turns its first band into fog 300.
  const Case cases[] = {
      {0, 0, 0, Join({{"99", "fog 1500"}, Decor(0, 2), {"fog 800"}, Decor(3, 29), {"fog 500"}})},
      {2, 0, 0, Join({{"99", "fog 1500"}, Decor(0, 2), {"fog 800"}, Decor(5, 29), {"fog 500"}})},
      {7, 0, 0,
       Join({{"99"}, Decor(30, 39), {"fog 1500"}, Decor(0, 2), {"140", "fog 800"}, Decor(5, 29), {"fog 800"}})},
      {7, -2, 1,
       Join({{"99"}, Decor(30, 39), {"fog 300"}, Decor(0, 2), {"140", "fog 800"}, Decor(5, 29), {"fog 800"}})},
      {8, 0, 0, Join({{"99", "fog 1500"}, Decor(0, 1), {"fog 500"}})},
      {6, -1, 1, Join({{"fog 1500"}, Decor(27, 29), {"fog 500"}})},
      {6, -2, 1, Join({{"fog 1500"}, Decor(0, 2), {"fog 500"}})},
      {5, 0, 0, Join({{"99", "fog 1500"}, Decor(0, 2), Decor(5, 5), {"fog 500"}})},
      {5, -2, 1, Join({Decor(4, 4), {"fog 1500", "fog 500"}})},
  };
  // The fixture isn't reset between rows, but every row overwrites all three fields it depends on.
  for (const Case& c : cases) {
    s.state->stageIndex = c.stage;
    s.state->section = c.section;
    s.state->spellBannerTimer = c.spell;
    Scenery();
    EXPECT_EQ(c.want, FogAndModels()) << "stage " << c.stage << " section " << c.section;
  }
  // The Phantasm boss's slot 12 with its first parameter at 1.0 keeps 1500.
  s.state->stageIndex = 7;
  // Section -2 and spell 1 are still set from the last row. Entry 0 is "99" and entries 1 to 10
  // are decor 30 to 39, so entry 11 is the first fog call, which the {7, -2, 1} row logged as fog
  // 300.
  s.actors[1].role = 12;
  s.actors[1].params[0] = 1.0f;
  Scenery();
  EXPECT_EQ("fog 1500", FogAndModels()[11]);
}

TEST_F(SceneryTest, TheStageTwoBossSpellImageLiesUnderEveryBullet) {
  s.state->stageIndex = 1;
  s.state->section = kSectionBoss;
  s.state->spellBannerTimer = 3;
  // MakeGroup leaves both records freed. Setting record 1's age to 30 makes it the live bullet,
  // while only record 0 carries the image handle 900.
  Bullet* b = s.MakeGroup(1, 0, 2, kGroupImages, 4.0f, 1.5f);
  b[0].handle = 900;
  b[1].age = 30.0f;
  s.AddBullet(1, 0, 1, 100.0f);
  ClearKitCallLog();
  DrawScenery(View());
  DrawDrawList(View(), *s.list);
  // LoggedHeads keeps the name and first number, so this checks both the order and the images:
  // stageModels[3]'s handle blitted first, then the sprite with image 900.
  const std::vector<std::string> calls = LoggedHeads({"BlitImage", "DrawCameraSprite"});
  const std::vector<std::string> want = {"BlitImage 103", "DrawCameraSprite 900"};
  EXPECT_EQ(want, calls);
  // The blit must carry blend mode 1 with parameter 170.
  EXPECT_NE(std::string::npos, LoggedCalls({"BlitImage"})[0].find("blend 1 170"));
}

TEST_F(SceneryTest, BoxEdgesFollowTheStageFrameOption) {
  struct Case {
    int playMode;
    int option;
    size_t segments;
  };
  // playMode -1 draws the 12 edges even with the option at 0. playMode 0 draws them only with the
  // option at 1.
  const Case cases[] = {{-1, 0, 12}, {0, 1, 12}, {0, 0, 0}, {0, 2, 0}};
  for (const Case& c : cases) {
    s.state->playMode = c.playMode;
    s.live.replayStageFrame = c.option;
    Scenery();
    EXPECT_EQ(c.segments, LoggedCalls({"DrawSegment3D"}).size()) << c.playMode << " " << c.option;
  }
  // The edges are those of the box: a first edge from (150, 150, 175) to (-150, 150, 175).
  s.state->playMode = -1;
  Scenery();
  // The log prints coordinates with two decimals and the colour in hex, so the whole line can be
  // matched as a string.
  EXPECT_EQ("DrawSegment3D 150.00 150.00 175.00 -150.00 150.00 175.00 ffffff", LoggedCalls({"DrawSegment3D"})[0]);
}

TEST_F(SceneryTest, TheStarFigureShowsItsGroupsByTheClock) {
  s.state->stageIndex = 5;
  s.state->playMode = 0;
  s.live.replayStageFrame = 0;  // no box edges in the count
  // Record i is (i, 0, 0), so a logged coordinate names the record it came from.
  for (size_t i = 0; i < s.work.records.size(); ++i) s.work.records[i] = Vector3{float(i), 0.0f, 0.0f};
  const int frames[5] = {29, 44, 45, 60, 75};
  const size_t counts[5] = {0, 198, 132, 66, 0};
  for (int slot = 5; slot <= 6; ++slot) {
    s.actors[1].role = static_cast<int16_t>(slot);
    for (int i = 0; i < 5; ++i) {
      // Each frame is offset by 150, so the counts are read at frames 179, 194, 195, 210 and 225.
      s.state->sectionFrame = frames[i] + 150;
      Scenery();
      EXPECT_EQ(counts[i], LoggedCalls({"DrawSegment3D"}).size()) << slot << " t " << frames[i];
    }
  }
  // In slot 6 group A's lines are rays: from entry 199 through entry 0 to
  // 199 + 1000 (0 - 199).
  s.state->sectionFrame = 30;
  Scenery();
  // The ray's far end is 199 + 1000 × (0 − 199) = −198801.
  EXPECT_EQ("DrawSegment3D 199.00 0.00 0.00 -198801.00 0.00 0.00 ffffff", LoggedCalls({"DrawSegment3D"})[0]);
}

TEST_F(SceneryTest, LineFiguresOfStageOneAndStageFour) {
  s.state->playMode = 0;
  s.live.replayStageFrame = 0;
  s.actors[1].role = 6;
  Scenery();
  EXPECT_EQ(6u, LoggedCalls({"DrawSegment3D"}).size());
  s.actors[1].role = 0;
  s.state->stageIndex = 3;
  s.state->section = kSectionSecondRoad;
  s.actors[82].role = 2;
  s.actors[121].role = 2;
  s.actors[121].position = Vector3{1.0f, 2.0f, 3.0f};
  s.actors[122].role = 2;
  Scenery();
  const std::vector<std::string> lines = LoggedCalls({"DrawSegment3D"});
  ASSERT_EQ(2u, lines.size());
  // The second segment runs 300 units along +z from Actor 121's position, and +z is the forward
  // vector the fixture gives every Actor.
  EXPECT_EQ("DrawSegment3D 1.00 2.00 3.00 1.00 2.00 303.00 ffffff", lines[1]);
}

// Each stage draws the figure of its running attack or road only in that
// attack's section, slot and frames: Stage 1's six aim lines in slot 6;
// Stage 4's lined enemies on the second road; Stage 6's star figure in
// slots 5 and 6; the Phantasm midboss's box (12 edges) in slot 5 from frame
// 1, and the Phantasm boss's 30 beam lines in slot 4 from frame 0.
TEST_F(SceneryTest, EachStageDrawsItsFiguresInTheirSectionSlotAndFrames) {
  struct Case {
    int stage;
    int section;
    int slot;
    int frame;
    size_t segments;
  };
  const Case kCases[] = {
      {kStage1, kSectionBoss, 6, 0, 6},           {kStage1, kSectionMidboss, 6, -40, 6},
      {kStage1, kSectionBoss, 5, 0, 0},           {kStage2, kSectionBoss, 6, 0, 0},
      {kStage3, kSectionSecondRoad, 6, 0, 0},     {kStage4, kSectionSecondRoad, 3, 0, 1},
      {kStage4, kSectionSecondRoad, 6, -5, 1},    {kStage4, kSectionFirstRoad, 3, 0, 0},
      {kStage5, kSectionBoss, 6, 30, 0},          {kStage6, kSectionBoss, 5, 30, 198},
      {kStage6, kSectionMidboss, 6, 30, 198},     {kStage6, kSectionBoss, 4, 30, 0},
      {kExtraStage, kSectionBoss, 5, 30, 0},      {kPhantasmStage, kSectionMidboss, 5, 1, 12},
      {kPhantasmStage, kSectionMidboss, 5, 0, 0}, {kPhantasmStage, kSectionBoss, 5, 1, 0},
      {kPhantasmStage, kSectionBoss, 4, 0, 30},   {kPhantasmStage, kSectionBoss, 4, -1, 0},
      {kPhantasmStage, kSectionMidboss, 4, 0, 0}, {kTutorialStage, kSectionSecondRoad, 6, 0, 0},
  };
  // playMode 0 with the option at 0 removes the 12 box edges (see
  // BoxEdgesFollowTheStageFrameOption), so each count is only the figure's own.
  s.state->playMode = 0;
  s.live.replayStageFrame = 0;  // no box edges in the count
  for (size_t i = 0; i < s.work.records.size(); ++i) s.work.records[i] = Vector3{float(i), 0.0f, 0.0f};
  // Actor 82 with role 2 gives the single stage-four road segment in its rows. It has no effect on
  // the other rows.
  s.actors[82].role = 2;
  for (const Case& c : kCases) {
    s.state->stageIndex = c.stage;
    s.state->section = c.section;
    s.state->sectionFrame = c.frame;
    s.actors[1].role = static_cast<int16_t>(c.slot);
    Scenery();
    EXPECT_EQ(c.segments, LoggedCalls({"DrawSegment3D"}).size())
        << "stage " << c.stage << " section " << c.section << " slot " << c.slot << " frame " << c.frame;
  }
  // The box is the play box scaled by record 0's x: a first edge from
  // (75, 75, 87.5) to (-75, 75, 87.5) at scale 0.5.
  s.work.records[0] = Vector3{0.5f, 9.0f, 9.0f};
  // With record 0's x at 0.5, the first edge's 150 and 175 become 75 and 87.5.
  s.state->stageIndex = kPhantasmStage;
  s.state->section = kSectionMidboss;
  s.state->sectionFrame = 1;
  s.actors[1].role = 5;
  Scenery();
  ASSERT_EQ(12u, LoggedCalls({"DrawSegment3D"}).size());
  EXPECT_EQ("DrawSegment3D 75.00 75.00 87.50 -75.00 75.00 87.50 ffffff", LoggedCalls({"DrawSegment3D"})[0]);
}

TEST_F(SceneryTest, WallsFadeInWithinTwentyUnitsOfAFace) {
  // The three wall handles come from real cube files, because ModelOpacity and ModelPosition are
  // read back later.
  for (int i = 0; i < 3; ++i) s.state->wallModels[i] = LoadCube("wall" + std::to_string(i));
  ASSERT_GT(s.state->wallModels[2], 0);
  Actor player{};
  player.position = Vector3{130.0f, 0.0f, 0.0f};
  ClearKitCallLog();
  // At x = 130 the player is 20 from the x = 150 face. The opacity there, (20 − 20) / 40 = 0,
  // draws nothing.
  BoundaryWalls(*s.state, player);
  EXPECT_TRUE(LoggedCalls({"RenderModel"}).empty());
  player.position = Vector3{131.0f, 0.0f, 0.0f};
  BoundaryWalls(*s.state, player);
  EXPECT_EQ(std::vector<std::string>{"RenderModel " + std::to_string(s.state->wallModels[0])},
            LoggedHeads({"RenderModel"}));
  // At x = 131 the player is 19 from the face, and (20 − 19) / 40 = 0.025.
  EXPECT_NEAR(0.025f, ModelOpacity(s.state->wallModels[0]), 1e-6f);
  const Vector3 at = ModelPosition(s.state->wallModels[0]);
  EXPECT_FLOAT_EQ(150.0f, at.x);
  // A corner: one x wall, one y wall and the near z wall.
  player.position = Vector3{-150.0f, 140.0f, -175.0f};
  ClearKitCallLog();
  BoundaryWalls(*s.state, player);
  EXPECT_EQ(3u, LoggedCalls({"RenderModel"}).size());
  // At the corner: x is 0 from its face, giving 20 / 40 = 0.5. y = 140 is 10 from 150, giving
  // 0.25. z is on the −175 face, giving 0.5.
  EXPECT_NEAR(0.5f, ModelOpacity(s.state->wallModels[0]), 1e-6f);
  EXPECT_NEAR(0.25f, ModelOpacity(s.state->wallModels[1]), 1e-6f);
  EXPECT_NEAR(0.5f, ModelOpacity(s.state->wallModels[2]), 1e-6f);
  EXPECT_FLOAT_EQ(-175.0f, ModelPosition(s.state->wallModels[2]).z);
  // The far z face never has a wall; the Phantasm box is wider in x.
  player.position = Vector3{0.0f, 0.0f, 175.0f};
  ClearKitCallLog();
  BoundaryWalls(*s.state, player);
  EXPECT_TRUE(LoggedCalls({"RenderModel"}).empty());
  // In the Phantasm stage a player at x = 150 is still more than 20 from the x faces, so no wall
  // shows.
  s.state->stageIndex = 7;
  player.position = Vector3{150.0f, 0.0f, 0.0f};
  BoundaryWalls(*s.state, player);
  EXPECT_TRUE(LoggedCalls({"RenderModel"}).empty());
}

TEST_F(SceneryTest, TheAimFrameIsTwoYellowSquaresAlongTheAim) {
  GiveActorModel(s.actors[0], LoadCube("player"));
  ASSERT_GT(s.actors[0].model, 0);
  s.actors[0].position = Vector3{10.0f, 0.0f, 0.0f};
  s.state->aimDirection = Vector3{0.0f, 0.0f, 1.0f};
  ClearKitCallLog();
  DrawAimFrame(View());
  const std::vector<std::string> lines = LoggedCalls({"DrawSegment3D"});
  ASSERT_EQ(8u, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    float a[3], b[3];
    unsigned colour = 0;
    ASSERT_EQ(7, std::sscanf(lines[i].c_str(), "DrawSegment3D %f %f %f %f %f %f %x", &a[0], &a[1], &a[2], &b[0], &b[1],
                             &b[2], &colour));
    EXPECT_EQ(0xffff00u, colour);
    // The first four segments form the square at z = 10, the last four the square at z = 50, along
    // the +z aim.
    const float z = i < 4 ? 10.0f : 50.0f;
    EXPECT_NEAR(z, a[2], 1e-4f);
    // Every corner lies 5 from the centre, the up axis turned by an eighth.
    EXPECT_NEAR(5.0f, std::hypot(a[0] - 10.0f, a[1]), 0.01f);  // the log keeps two decimals
    // Equal |dx| and |dy| put each corner on a diagonal, 45 degrees from the up axis.
    EXPECT_NEAR(std::fabs(a[0] - 10.0f), std::fabs(a[1]), 0.01f);
  }
  // A replay with the option at 0 or 2 shows none; a hidden player none.
  s.state->playMode = 0;
  // The option at 2 hides the frame in playMode 0.
  s.live.replayStageFrame = 2;
  ClearKitCallLog();
  DrawAimFrame(View());
  EXPECT_TRUE(LoggedCalls({"DrawSegment3D"}).empty());
  s.state->playMode = -1;
  ShowActorModel(s.actors[0], 0);
  // The log is still empty from the previous call, so it needs no clearing here. Hiding the model
  // alone must suppress the frame.
  DrawAimFrame(View());
  EXPECT_TRUE(LoggedCalls({"DrawSegment3D"}).empty());
}

}  // namespace
