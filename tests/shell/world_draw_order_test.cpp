// With its drawing observed (the null backend with its call log on), a stage
// frame played through the in-game scene draws the bullets of its world
// layer far to near along the camera's view axis: the scene builds and sorts
// its DrawList whenever someone watches the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/temp_working_dir.h"
#include "objects/bullets.h"
#include "platform/kit_call_log.h"
#include "platform/kit_keys.h"
#include "platform/kit_system.h"
#include "platform/null/null_backend.h"
#include "shell/observed_scene.h"

namespace {

constexpr int kFrames = 700;

// A point's distance along the view axis, from the eye toward the look-at
// point, worked out in double.
double DepthAlongView(const CameraRecord& camera, Vector3 p) {
  const double ax = static_cast<double>(camera.lookAt.x) - camera.eye.x;
  const double ay = static_cast<double>(camera.lookAt.y) - camera.eye.y;
  const double az = static_cast<double>(camera.lookAt.z) - camera.eye.z;
  const double dx = static_cast<double>(p.x) - camera.eye.x;
  const double dy = static_cast<double>(p.y) - camera.eye.y;
  const double dz = static_cast<double>(p.z) - camera.eye.z;
  return (dx * ax + dy * ay + dz * az) / std::sqrt(ax * ax + ay * ay + az * az);
}

// A position as the call log prints it.
std::string LoggedPosition(float x, float y, float z) {
  char text[96];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", x, y, z);
  return text;
}

struct Watch {
  ConfigRecord config{};
  SceneView lastView{};
  int frames = 0;
  // Depth of every live bullet of Actors 0 and 1 after the actor update
  // (where the frame's DrawList is filled), by its position as logged.
  std::unordered_map<std::string, double> bulletDepths;
  int framesWithTwoOrMore = 0;  // frames whose world layer drew two bullets or more
  int bulletsDrawn = 0;
  int outOfOrder = 0;
  std::string firstOutOfOrder;
};

Watch gWatch;

void Before(void* context, const SceneView& view) {
  auto& w = *static_cast<Watch*>(context);
  w.lastView = view;
  const int frame = view.state->frameIndex + 1;
  // Shots run on their own; the player drifts from side to side.
  int pad = w.config.skipKey;
  pad |= (frame / 60) % 2 == 0 ? kPadRight : kPadLeft;
  NullBackendInput().padButtons = pad;
}

void AfterPass(void* context, ScenePass pass) {
  auto& w = *static_cast<Watch*>(context);
  if (pass != ScenePass::ActorUpdate) return;
  w.bulletDepths.clear();
  const CameraRecord& camera = *w.lastView.camera;
  for (int slot : {0, 1}) {
    const Actor& owner = w.lastView.actors[slot];
    for (int g = 0; g < kGroupCount; ++g) {
      const Bullet* records = owner.groupBullets[g];
      if (records == nullptr) continue;
      for (int i = 0; i < owner.groupCapacity[g]; ++i) {
        const Bullet& b = records[i];
        if (!IsBulletLive(b)) continue;
        w.bulletDepths[LoggedPosition(b.position.x, b.position.y, b.position.z)] = DepthAlongView(camera, b.position);
      }
    }
  }
}

// Reads the frame's call log: the sprites and billboards drawn into the world
// layer at a bullet's position, in call order, must not come nearer and then
// go deeper again.
void After(void* context, const SceneView& view) {
  auto& w = *static_cast<Watch*>(context);
  const int worldLayer = view.state->renderScreens[2];
  bool inWorld = false;
  int drawn = 0;
  double previous = 0.0;
  for (const std::string& line : KitCallLog()) {
    int target = 0;
    if (std::sscanf(line.c_str(), "SelectDrawTarget %d", &target) == 1) {
      inWorld = target == worldLayer;
      continue;
    }
    if (!inWorld) continue;
    char op[32];
    int image = 0;
    float x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "%31s %d %f %f %f", op, &image, &x, &y, &z) != 5) continue;
    const std::string name = op;
    if (name != "DrawCameraSprite" && name != "DrawQuadBillboard") continue;
    const auto found = w.bulletDepths.find(LoggedPosition(x, y, z));
    if (found == w.bulletDepths.end()) continue;
    const double depth = found->second;
    if (drawn > 0 && depth > previous + 0.01 && w.outOfOrder++ == 0) {
      w.firstOutOfOrder = "frame " + std::to_string(view.state->frameIndex) + ": depth " + std::to_string(depth) +
                          " drawn after " + std::to_string(previous);
    }
    previous = depth;
    ++drawn;
  }
  w.bulletsDrawn += drawn;
  if (drawn >= 2) ++w.framesWithTwoOrMore;
  ClearKitCallLog();
  if (++w.frames >= kFrames) CloseNullWindow();
}

using WorldDrawOrderTest = ObservedSceneTest;

TEST_F(WorldDrawOrderTest, AnObservedFrameDrawsItsBulletsFarToNear) {
  ASSERT_NO_FATAL_FAILURE(StartKitOn(NullBackend()));
  gWatch = Watch{};
  const ObservedStage run = Stage1HardRun();
  gWatch.config = run.config;
  EnableKitCallLog(true);
  ASSERT_TRUE(IsDrawingObserved());
  PlayObservedStage(run, SceneObserver{&gWatch, Before, AfterPass, After, nullptr});
  EnableKitCallLog(false);

  ASSERT_EQ(kFrames, gWatch.frames);
  // The player's shots and the first waves' bullets fill the world layer.
  EXPECT_GE(gWatch.framesWithTwoOrMore, kFrames / 2);
  EXPECT_GE(gWatch.bulletsDrawn, 20 * kFrames);
  EXPECT_EQ(0, gWatch.outOfOrder) << gWatch.firstOutOfOrder;
}

}  // namespace
