// A frame whose drawing no one observes (the null backend with its call log
// off) leaves the world's own drawing out of its eye passes, and still makes
// every state write of the frame: the defeat flashes' fade and growth.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/temp_working_dir.h"
#include "model_fixtures.h"
#include "objects/enemy_defeat.h"
#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_model.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "render/frame_renderer.h"
#include "render/render_scene_fixture.h"
#include "render/world_draw_counter.h"

namespace {

class UnobservedFrameTest : public TempWorkingDirTest {
 protected:
  void SetUp() override {
    TempWorkingDirTest::SetUp();
    SelectKitBackend(WorldDrawCountingBackend());
    ResetNullBackend();
    ASSERT_EQ(0, StartKit());
    gHideWorldFlag = 0;
    EnableKitCallLog(false);
    MakeRenderScreens(*s.state);
    std::filesystem::create_directories("models");
    ASSERT_TRUE(WriteModelFile("models/cube.mv1", CubeModel(1.0f, "", ColorF{1, 1, 1, 1})));
  }
  void TearDown() override {
    EnableKitCallLog(false);
    ClearKitCallLog();
    StopKit();
    SelectKitBackend(NullBackend());
    ResetNullBackend();
    TempWorkingDirTest::TearDown();
  }
  static KitHandle Cube() { return ModelLoad("models/cube.mv1"); }
  WorldDrawCounts Frame() {
    ResetWorldDraws();
    DrawFrame(s.work, s.sprites, *s.state, *s.list, s.stageConfig, s.live, s.camera, s.actors.data());
    ClearKitCallLog();
    return WorldDraws();
  }
  RenderScene s;
};

// Stage 1's arena and decor, the box edges, a translucent player in its own
// layer next to the +x wall, the boss model and a model bullet in the
// DrawList, and two defeat flashes of which only the first is listed.
TEST_F(UnobservedFrameTest, NothingReachesTheWorldLayerAndTheFlashesStillFollowTheirAge) {
  GameState& st = *s.state;
  st.stageIndex = 0;
  st.arenaModel = Cube();
  st.stageModels[0] = Cube();
  for (KitHandle& wall : st.wallModels) wall = Cube();
  st.playerOpacity = 120;
  s.actors[0].model = Cube();
  s.actors[0].position = Vector3{140.0f, 0.0f, 0.0f};
  s.actors[1].model = Cube();
  s.actors[1].life = 10.0f;
  s.AddActor(1, 300.0f);
  Bullet* balls = s.MakeGroup(1, 0, 1, kGroupModels, 4.0f, 1.0f);
  balls[0].handle = Cube();
  balls[0].age = 3.0f;
  s.AddBullet(1, 0, 0, 200.0f);
  Bullet* flashes = s.MakeGroup(0, kDefeatFlashGroup, 2, kGroupModels, 1.0f, 1.0f);
  flashes[0].handle = Cube();
  flashes[1].handle = Cube();
  flashes[1].age = 8.0f;
  flashes[1].lifeLimit = 20.0f;
  ScaleModel(flashes[1].handle, Vector3{0.25f, 0.25f, 0.25f});
  s.AddBullet(0, kDefeatFlashGroup, 0, 100.0f);

  struct Case {
    bool callLog;
    float age, lifeLimit;  // of the listed flash
    float scale, opacity;  // age / 2, (limit - age) / limit
  };
  const Case cases[] = {
      {false, 6.0f, 20.0f, 3.0f, 0.7f},
      {true, 6.0f, 20.0f, 3.0f, 0.7f},
      {false, 1.0f, 4.0f, 0.5f, 0.75f},
  };
  int backBuffer = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callLog ? "call log on" : "call log off");
    EnableKitCallLog(c.callLog);
    EXPECT_EQ(c.callLog, IsDrawingObserved());
    flashes[0].age = c.age;
    flashes[0].lifeLimit = c.lifeLimit;
    ScaleModel(flashes[0].handle, Vector3{1.0f, 1.0f, 1.0f});
    SetModelOpacity(flashes[0].handle, 1.0f);
    const WorldDrawCounts draws = Frame();
    if (c.callLog) {
      // Arena, decor, box edges, player layer, boss, bullet, flash, wall.
      EXPECT_GE(draws.offScreen, 8);
    } else {
      EXPECT_EQ(0, draws.offScreen);
    }
    // What is drawn over the composed world stays the same.
    if (backBuffer >= 0) {
      EXPECT_EQ(backBuffer, draws.backBuffer);
    }
    backBuffer = draws.backBuffer;
    const Vector3 scale = ModelScale(flashes[0].handle);
    EXPECT_FLOAT_EQ(c.scale, scale.x);
    EXPECT_FLOAT_EQ(c.scale, scale.y);
    EXPECT_FLOAT_EQ(c.scale, scale.z);
    EXPECT_FLOAT_EQ(c.opacity, ModelOpacity(flashes[0].handle));
    // A flash the DrawList does not hold keeps what it had.
    EXPECT_FLOAT_EQ(0.25f, ModelScale(flashes[1].handle).x);
    EXPECT_FLOAT_EQ(1.0f, ModelOpacity(flashes[1].handle));
  }
}

// Only the null backend with its call log off goes unobserved.
TEST_F(UnobservedFrameTest, OnlyADiscardingBackendWithoutItsCallLogIsUnobserved) {
  EXPECT_FALSE(IsDrawingObserved());
  EnableKitCallLog(true);
  EXPECT_TRUE(IsDrawingObserved());
  EnableKitCallLog(false);
  StopKit();
  static KitBackend display = NullBackend();
  display.discardsDrawing = false;
  ASSERT_TRUE(SelectKitBackend(display));
  ASSERT_EQ(0, StartKit());
  EXPECT_TRUE(IsDrawingObserved());
}

}  // namespace
