#include <gtest/gtest.h>

#include <cmath>

#include "objects/play_stage.h"
#include "platform/kit_math.h"

namespace {

void ExpectNear3(Vector3 want, Vector3 got, float tolerance = 1e-3f) {
  EXPECT_NEAR(want.x, got.x, tolerance);
  EXPECT_NEAR(want.y, got.y, tolerance);
  EXPECT_NEAR(want.z, got.z, tolerance);
}

void RunCamera(PlayStage& stage, int frames) {
  for (int i = 0; i < frames; ++i) {
    CameraController(*stage.state, stage.camera, stage.config, stage.liveConfig, stage.a());
  }
}

TEST(CameraControllerTest, WantedEyeBehindThePlayerInEachMode) {
  // View point of the player, no lock: the eye 60 behind the player on its
  // forward axis.
  {
    PlayStage stage;
    const Matrix4 m = CameraFrame(stage.camera, stage.a());
    ExpectNear3(Vector3{0, 0, 210}, WantedEye(stage.camera, stage.a(), m));
  }
  // Free camera: the world's frame, 60 behind the look-at point.
  {
    PlayStage stage;
    stage.camera.cameraTarget = -1;
    stage.camera.lookAt = Vector3{0, 0, 150};
    const Matrix4 m = CameraFrame(stage.camera, stage.a());
    ExpectNear3(Vector3{0, 0, 210}, WantedEye(stage.camera, stage.a(), m));
  }
  // Target camera on the player after it turned: looks at the player from
  // behind its new forward axis.
  {
    PlayStage stage;
    stage.camera.cameraTarget = 1000;
    stage.player().forward = Vector3{-1, 0, 0};
    stage.player().position = Vector3{10, 20, 30};
    RunCamera(stage, 1);
    ExpectNear3(stage.player().position, stage.camera.lookAt);
    const Matrix4 m = CameraFrame(stage.camera, stage.a());
    ExpectNear3(Vector3{70, 20, 30}, WantedEye(stage.camera, stage.a(), m));
  }
  // View point locked on the boss: behind the player on the line from the
  // boss through the player, 60 beyond it; the eye settles there.
  {
    PlayStage stage;
    Actor& boss = stage.actors[1];
    boss.life = 100.0f;
    boss.position = Vector3{0, 0, 0};
    stage.player().position = Vector3{30, 40, 100};
    stage.player().lockTarget = 1;
    RunCamera(stage, 300);
    const Vector3 p = stage.player().position;
    const Vector3 away = Normalize3(p - boss.position);
    ExpectNear3(away * -1.0f, stage.player().forward, 1e-4f);  // the facing step turned it
    ExpectNear3(boss.position, stage.camera.lookAt, 1e-2f);
    const Matrix4 m = CameraFrame(stage.camera, stage.a());
    ExpectNear3(p + away * 60.0f, WantedEye(stage.camera, stage.a(), m), 1e-2f);
    ExpectNear3(p + away * 60.0f, stage.camera.eye, 0.05f);
  }
}

TEST(CameraControllerTest, EyeEasesAndTheUpVectorIsSquareToTheView) {
  PlayStage stage;
  const Vector3 start = stage.camera.eye;  // (0, 6, 210)
  RunCamera(stage, 1);
  // One tenth of the way to the wanted eye (0, 0, 210) per frame.
  ExpectNear3(Vector3{0, 5.4f, 210}, stage.camera.eye);
  ExpectNear3(stage.camera.eye - start, stage.camera.eyeStep);
  const Vector3 view = stage.camera.lookAt - start;
  const Vector3 up = stage.state->cameraVector;
  EXPECT_NEAR(0.0f, Dot3(up, Normalize3(view)), 1e-5f);
  EXPECT_NEAR(1.0f, Length3(up), 1e-5f);
  EXPECT_GT(up.y, 0.99f);
}

TEST(CameraControllerTest, ViewPointOfAnActorWithoutLockLeavesTheEye) {
  PlayStage stage;
  stage.PlaceEnemy(5, Vector3{0, 0, 0}).lockTarget = -1;
  stage.camera.cameraTarget = 5;
  const Vector3 eye = stage.camera.eye;
  RunCamera(stage, 3);
  ExpectNear3(eye, stage.camera.eye, 0.0f);
  stage.actors[5].lockTarget = 0;
  RunCamera(stage, 1);
  EXPECT_GT(Length3(stage.camera.eye - eye), 0.1f);
}

TEST(CameraControllerTest, FacingStep) {
  PlayStage stage;
  Actor& e = stage.PlaceEnemy(2, Vector3{0, 0, 50});
  e.forward = Vector3{1, 0, 0};
  RunCamera(stage, 1);
  ExpectNear3(Vector3{0, 0, 1}, e.forward, 1e-5f);  // toward the player at (0, 0, 150)
  ExpectNear3(Vector3{0, 1, 0}, e.up, 1e-5f);
  const Vector3 facedUp = e.up;
  RunCamera(stage, 1);  // already facing: the axes stay
  ExpectNear3(facedUp, e.up, 1e-6f);
  e.position = stage.player().position;  // on its target: nothing to face
  RunCamera(stage, 1);
  ExpectNear3(Vector3{0, 0, 1}, e.forward, 1e-5f);
  EXPECT_TRUE(IsFinite3(e.up));

  // A time stop turns only Actor 1, and freezes the camera.
  PlayStage frozen;
  Actor& boss = frozen.actors[1];
  boss.forward = Vector3{1, 0, 0};
  Actor& other = frozen.PlaceEnemy(3, Vector3{0, 0, 0});
  other.forward = Vector3{1, 0, 0};
  frozen.state->freeze = 1;
  const Vector3 eye = frozen.camera.eye;
  RunCamera(frozen, 1);
  ExpectNear3(Vector3{0, 0, 1}, boss.forward, 1e-5f);
  ExpectNear3(Vector3{1, 0, 0}, other.forward, 0.0f);
  ExpectNear3(eye, frozen.camera.eye, 0.0f);
}

TEST(CameraControllerTest, ViewCentreOffsets) {
  PlayStage stage;
  stage.config.cameraMode = 2;
  stage.camera.viewOffset = Vector3{0, 0, -1};
  stage.camera.smoothOffsetY = 0.0f;
  stage.state->padWord = 0x08;  // camera up on the arrows
  int frames = 0;
  while (stage.camera.viewOffset.y < 1.0f && frames < 100) {
    RunCamera(stage, 1);
    ++frames;
  }
  EXPECT_EQ(20, frames);
  RunCamera(stage, 10);
  EXPECT_NEAR(1.0f, stage.camera.viewOffset.y, 1e-5f);  // stops at the bound
  EXPECT_NEAR(1.0f, stage.camera.smoothOffsetY, 1e-3f);
  EXPECT_NEAR(180.0f, 300.0f - 120.0f * stage.camera.smoothOffsetY, 0.2f);

  stage.state->padWord = 0x04;  // right lowers x down to -1.2
  RunCamera(stage, 40);
  EXPECT_NEAR(-1.2f, stage.camera.viewOffset.x, 0.051f);

  // Hold mode needs the hold binding; the mode is off by default.
  PlayStage hold;
  hold.config.cameraMode = 1;
  hold.state->padWord = 0x08;
  RunCamera(hold, 1);
  EXPECT_NEAR(0.7f, hold.camera.viewOffset.y, 1e-6f);
  hold.state->padWord = 0x08 | hold.config.cameraHoldKey;
  RunCamera(hold, 1);
  EXPECT_NEAR(0.75f, hold.camera.viewOffset.y, 1e-6f);
}

TEST(CameraControllerTest, ReplayViewZoomPanAndTurn) {
  PlayStage stage;
  stage.state->playMode = 0;  // a replay plays
  stage.state->livePadWord = stage.liveConfig.forwardKey;
  RunCamera(stage, 40);
  EXPECT_EQ(10.0f, stage.camera.cameraDistance);  // stops at 10
  stage.state->livePadWord = stage.liveConfig.backKey;
  RunCamera(stage, 200);
  EXPECT_EQ(500.0f, stage.camera.cameraDistance);  // stops at 500

  // The recorded words never drive the viewer's controls.
  PlayStage recorded;
  recorded.state->playMode = 0;
  recorded.state->padWord = recorded.liveConfig.forwardKey;
  RunCamera(recorded, 1);
  EXPECT_EQ(60.0f, recorded.camera.cameraDistance);

  // Panning needs the free camera; with the play camera Skip + forward zooms.
  PlayStage pan;
  pan.state->playMode = 0;
  pan.state->livePadWord = pan.liveConfig.skipKey | pan.liveConfig.forwardKey;
  RunCamera(pan, 1);
  EXPECT_EQ(55.0f, pan.camera.cameraDistance);
  pan.camera.cameraTarget = -1;
  pan.camera.lookAt = Vector3{0, 0, 0};
  RunCamera(pan, 1);
  EXPECT_EQ(55.0f, pan.camera.cameraDistance);
  ExpectNear3(Vector3{0, 0, -5}, pan.camera.lookAt);  // -5 v, v = localEye in the world frame = (0, 0, 1)

  // Turning the free camera sideways keeps the distance and clears the
  // actor-vectors flag; the view-point camera cannot turn.
  PlayStage turn;
  turn.state->playMode = 0;
  turn.state->livePadWord = 0x04;  // right on the live arrows
  RunCamera(turn, 1);
  EXPECT_EQ(1, turn.camera.vectorsFromActor);
  ExpectNear3(Vector3{0, 0, -1}, turn.camera.localEye, 0.0f);
  turn.camera.cameraTarget = -1;
  RunCamera(turn, 1);
  EXPECT_EQ(0, turn.camera.vectorsFromActor);
  EXPECT_NEAR((kPi / 2.0f) / 60.0f, std::acos(-turn.camera.localEye.z), 1e-4f);

  // Rolls about the eye direction: Bomb from gTutorialLevel 5, aiming from 1.
  PlayStage roll;
  roll.state->playMode = 0;
  roll.camera.cameraTarget = 1000;  // the target camera turns too
  roll.state->livePadWord = roll.liveConfig.bombKey;
  gTutorialLevel = 4;
  RunCamera(roll, 1);
  ExpectNear3(Vector3{0, 1, 0}, roll.camera.localUp, 0.0f);
  gTutorialLevel = kTutorialLevelAll;
  RunCamera(roll, 1);
  EXPECT_NEAR(kPi / 90.0f, std::acos(roll.camera.localUp.y), 1e-4f);
  ExpectNear3(Vector3{0, 0, -1}, roll.camera.localEye, 0.0f);
  roll.state->livePadWord = roll.liveConfig.aimingKey;
  RunCamera(roll, 1);
  ExpectNear3(Vector3{0, 1, 0}, roll.camera.localUp, 1e-5f);

  // Not during live play.
  PlayStage live;
  live.state->livePadWord = live.liveConfig.forwardKey;
  RunCamera(live, 1);
  EXPECT_EQ(60.0f, live.camera.cameraDistance);
}

}  // namespace
