#include <gtest/gtest.h>

#include <cmath>

#include "objects/actor_steering.h"
#include "objects/play_stage.h"
#include "platform/kit_math.h"

namespace {

void ExpectNear3(Vector3 want, Vector3 got, float tolerance = 1e-4f) {
  EXPECT_NEAR(want.x, got.x, tolerance);
  EXPECT_NEAR(want.y, got.y, tolerance);
  EXPECT_NEAR(want.z, got.z, tolerance);
}

float AngleOf(Vector3 a, Vector3 b) { return std::acos(std::fmin(1.0f, Dot3(Normalize3(a), Normalize3(b)))); }

// A stage whose directional schemes do not overlap: moving on the arrows,
// aiming on the right stick, turning and the view centre on W, S, A, D.
PlayStage SeparatedStage() {
  PlayStage stage;
  stage.config.moveScheme = kSchemeArrows;
  stage.config.aimScheme = kSchemeRightStick;
  stage.config.turnScheme = kSchemeWsad;
  stage.config.cameraScheme = kSchemeWsad;
  return stage;
}

// The player's axes at the start: forward (0, 0, -1), up (0, 1, 0),
// right = up x forward = (-1, 0, 0). Character A's thrust is 24.
TEST(PlayerControlTest, MovementCodesFromInputWordsToForce) {
  constexpr float k2 = 0.5776f * 24.0f;
  const struct {
    int scheme;
    int pad;
    int extra;
    int code;
    Vector3 force;
  } cases[] = {
      {0, 0x00, 0, 13, {0, 0, 0}},         {0, 0x08, 0, 10, {0, 24, 0}},
      {0, 0x01, 0, 16, {0, -24, 0}},       {0, 0x09, 0, 10, {0, 24, 0}},  // up and down: up wins
      {0, 0x04, 0, 12, {-24, 0, 0}},                                      // right
      {0, 0x02, 0, 14, {24, 0, 0}},                                       // left
      {0, 0x06, 0, 13, {0, 0, 0}},                                        // right with left cancel
      {0, 0x80, 0, 4, {0, 0, -24}},                                       // forward binding
      {0, 0x10, 0, 22, {0, 0, 24}},                                       // back binding
      {0, 0x90, 0, 13, {0, 0, 0}},                                        // forward with back cancel
      {0, 0x0C, 0, 9, {-k2, k2, 0}},                                      // a diagonal gets 0.5776
      {0, 0x8A, 0, 2, {k2, k2, -k2}},                                     // three axes too
      {0, 0x4004, 0, 12, {-12, 0, 0}},                                    // aiming halves the force
      {1, 0x800, 0, 10, {0, 24, 0}},                                      // W
      {1, 0x200, 0, 12, {-24, 0, 0}},                                     // D
      {1, 0x08, 0, 13, {0, 0, 0}},                                        // arrows do nothing under W, S, A, D
      {2, 0, 0x100, 10, {0, 24, 0}},                                      // right stick up
      {3, 0, 0x4000, 14, {24, 0, 0}},                                     // mouse left of centre
      {3, 0x80, 0x2000, 7, {0, -k2, -k2}}, {9, 0x08, 0, 13, {0, 0, 0}},   // no such scheme
  };
  for (const auto& c : cases) {
    PlayStage stage;
    stage.config.moveScheme = c.scheme;
    stage.config.aimScheme = kSchemeRightStick;
    EXPECT_EQ(c.code, InputMotionCode(stage.config, c.pad, c.extra)) << std::hex << c.pad << " " << c.extra;
    stage.Control(c.pad, c.extra);
    EXPECT_EQ(c.code, stage.player().motionCode) << std::hex << c.pad << " " << c.extra;
    ExpectNear3(c.force, stage.player().force, 1e-3f);
  }
}

TEST(PlayerControlTest, TutorialGatesAndVirtualButtons) {
  PlayStage stage = SeparatedStage();
  gTutorialLevel = 0;
  stage.player().moveTarget = Vector3{0, 0, 100};  // ahead
  stage.Control(0x04);                             // right is locked out: steered to the target
  EXPECT_EQ(4, stage.player().motionCode);
  gVirtualButtonFlags[2] = 1;  // the tutorial moves the player right
  stage.Control(0);
  EXPECT_EQ(12, stage.player().motionCode);
  ClearVirtualButtons();
  gTutorialLevel = 1;
  stage.player().moveTarget = stage.player().position;
  stage.Control(0x80);
  EXPECT_EQ(4, stage.player().motionCode);

  // The aim keys from level 2, the tutorial's aim-right button at any level.
  stage.Control(0, 0x800);
  ExpectNear3(Vector3{0, 0, -1}, stage.state->aimDirection, 0.0f);
  gTutorialLevel = 2;
  stage.Control(0, 0x800);
  EXPECT_LT(stage.state->aimDirection.x, -0.01f);
  gTutorialLevel = 0;
  stage.state->aimDirection = Vector3{0, 0, -1};
  gVirtualButtonFlags[9] = 1;
  stage.Control(0);
  EXPECT_LT(stage.state->aimDirection.x, -0.01f);
  ClearVirtualButtons();

  // Face forward (A with B) from level 3: it releases the lock.
  stage.PlaceEnemy(2, Vector3{0, 0, 0});
  stage.player().lockTarget = 2;
  gTutorialLevel = 2;
  stage.Control(0x90);
  EXPECT_EQ(2, stage.player().lockTarget);
  gTutorialLevel = 3;
  stage.Control(0x90);
  EXPECT_EQ(-1, stage.player().lockTarget);
  gTutorialLevel = kTutorialLevelAll;
}

TEST(PlayerControlTest, AimKeysStayWithinASixthOfATurn) {
  PlayStage stage = SeparatedStage();
  const Vector3 right = RightAxis(stage.player());
  for (int i = 0; i < 40; ++i) stage.Control(0, 0x800);  // stick right
  const Vector3 aim = stage.state->aimDirection;
  EXPECT_NEAR(kPi / 6.0f, AngleOf(aim, stage.player().forward), 1e-3f);
  EXPECT_GT(Dot3(aim, right), 0.4f);
  EXPECT_NEAR(1.0f, Length3(aim), 1e-5f);

  PlayStage up = SeparatedStage();
  up.Control(0, 0x100);  // stick up: one step of pi/80 toward up
  EXPECT_NEAR(kPi / 80.0f, AngleOf(up.state->aimDirection, up.player().forward), 1e-4f);
  EXPECT_GT(up.state->aimDirection.y, 0.0f);
}

TEST(PlayerControlTest, MovingForwardPullsTheAimAwayAndBackPullsItIn) {
  const struct {
    int pad;
    int16_t lockTarget;
    float change;
  } cases[] = {
      {0x80, -1, kPi / 80.0f},
      {0x10, -1, -kPi / 80.0f},
      {0x80, 2, kPi / 320.0f},  // a quarter while locked
      {0x08, -1, 0.0f},         // no forward part
  };
  for (const auto& c : cases) {
    PlayStage stage = SeparatedStage();
    stage.config.turnMode = 1;  // no automatic face-forward
    stage.PlaceEnemy(2, Vector3{0, 0, -100});
    stage.player().lockTarget = c.lockTarget;
    RotateAboutAxis(stage.state->aimDirection, Vector3{0, 1, 0}, 0.2f);
    stage.Control(c.pad);
    EXPECT_NEAR(0.2f + c.change, AngleOf(stage.state->aimDirection, stage.player().forward), 1e-4f) << c.pad;
  }
}

TEST(PlayerControlTest, TurningTurnsTheWholeFrameAndCarriesTheCamera) {
  PlayStage stage = SeparatedStage();
  stage.config.turnMode = 2;
  for (int i = 0; i < 16; ++i) stage.Control(0x200);  // D: turn right
  const Actor& p = stage.player();
  ExpectNear3(Vector3{-1, 0, 0}, p.forward);  // now facing what was its right
  ExpectNear3(Vector3{0, 1, 0}, p.up);
  ExpectNear3(Vector3{-1, 0, 0}, stage.state->aimDirection);
  ExpectNear3(Vector3{-150, 0, 150}, stage.camera.lookAt, 1e-2f);  // the offset turned with the player

  for (int i = 0; i < 16; ++i) stage.Control(0x800);  // W: turn up, about the right axis
  ExpectNear3(Vector3{0, 1, 0}, p.forward);

  PlayStage hold = SeparatedStage();
  hold.config.turnMode = 1;
  hold.Control(0x200);
  ExpectNear3(Vector3{0, 0, -1}, hold.player().forward);  // hold mode without the hold key
  hold.Control(0x200 | hold.config.turnHoldKey);
  EXPECT_NEAR(kPi / 32.0f, AngleOf(hold.player().forward, Vector3{0, 0, -1}), 1e-4f);

  PlayStage viewer = SeparatedStage();
  viewer.config.turnMode = 2;
  viewer.camera.cameraTarget = -1;  // a free camera stays where it is
  viewer.Control(0x200);
  ExpectNear3(Vector3{0, 0, 0}, viewer.camera.lookAt);
}

// Frames until the player faces within pi/36 of (0, 0, -1) again.
int FramesToFaceFront(int pad, int turnMode) {
  PlayStage stage = SeparatedStage();
  stage.config.turnMode = turnMode;
  stage.config.turnScheme = kSchemeMouse;  // keep A and B (0x80, 0x10) off the turn keys
  TurnPlayerFrame(stage.camera, stage.player(), *stage.state, Vector3{0, 1, 0}, 0.5f);
  for (int frame = 1; frame <= 100; ++frame) {
    stage.Control(pad);
    if (Dot3(stage.player().forward, Vector3{0, 0, -1}) >= std::cos(kPi / 36.0f)) return frame;
  }
  return -1;
}

TEST(PlayerControlTest, FaceForward) {
  const int automatic = FramesToFaceFront(0, 0);
  EXPECT_EQ(17, automatic);                   // (0.5 - pi/36) / (pi/128) steps
  EXPECT_EQ(9, FramesToFaceFront(0x90, 0));   // A with B: two steps a frame
  EXPECT_EQ(-1, FramesToFaceFront(0, 2));     // no automatic turn with turning on
  EXPECT_EQ(17, FramesToFaceFront(0x90, 2));  // the press alone

  // After a half turn the player faces straight away from the front; facing
  // forward still brings it round.
  PlayStage around = SeparatedStage();
  around.config.turnMode = 2;
  around.config.turnScheme = kSchemeMouse;
  for (int i = 0; i < 32; ++i) around.Control(0, 0x8000);  // turn right
  ASSERT_LT(Dot3(around.player().forward, Vector3{0, 0, -1}), -0.999f);
  for (int i = 0; i < 130; ++i) around.Control(0x90);
  EXPECT_GE(Dot3(around.player().forward, Vector3{0, 0, -1}), std::cos(kPi / 36.0f));

  PlayStage stage = SeparatedStage();
  stage.config.forwardMode = 1;  // A alone
  stage.PlaceEnemy(2, Vector3{0, 0, 0});
  stage.player().lockTarget = 2;
  stage.Control(stage.config.keyA);
  EXPECT_EQ(-1, stage.player().lockTarget);  // facing forward releases the lock
}

// The candidate after one pass with the player at (0, 0, 150) aiming at
// (0, 0, -1).
int CandidateAfterPass(PlayStage& stage, int pad = 0) {
  stage.Control(pad);
  return stage.camera.lockCandidate;
}

TEST(PlayerControlTest, LockCandidateArenas) {
  {  // the slot nearest the aim wins; too far from the box centre or off the cone never
    PlayStage stage = SeparatedStage();
    stage.PlaceEnemy(2, Vector3{0, 10, 0});
    stage.PlaceEnemy(3, Vector3{5, 0, 0});
    stage.PlaceEnemy(4, Vector3{0, 0, -300});  // on the aim but beyond reach
    stage.PlaceEnemy(5, Vector3{80, 0, 0});    // outside pi/16
    EXPECT_EQ(3, CandidateAfterPass(stage));
  }
  {  // equal scores: the lower slot
    PlayStage stage = SeparatedStage();
    stage.PlaceEnemy(6, Vector3{-10, 0, 0});
    stage.PlaceEnemy(5, Vector3{10, 0, 0});
    EXPECT_EQ(5, CandidateAfterPass(stage));
  }
  {  // routine-34 curtain familiars are never candidates
    PlayStage stage = SeparatedStage();
    Actor& f = stage.PlaceEnemy(2, Vector3{0, 0, 0});
    f.behaviourNumber = 34;
    f.role = 4;
    EXPECT_EQ(-1, CandidateAfterPass(stage));
    f.role = 3;
    EXPECT_EQ(2, CandidateAfterPass(stage));
  }
}

TEST(PlayerControlTest, CandidateIsKeptWithinAQuarterTurnAndDroppedBeyond) {
  PlayStage stage = SeparatedStage();
  Actor& e = stage.PlaceEnemy(2, Vector3{0, 0, 0});
  EXPECT_EQ(2, CandidateAfterPass(stage));
  e.position = Vector3{-100 * std::tan(0.5f), 0, 50};  // 0.5 rad off the aim: kept
  EXPECT_EQ(2, CandidateAfterPass(stage));
  e.position = Vector3{-100 * std::tan(0.9f), 0, 50};  // beyond pi/4: dropped with no other
  EXPECT_EQ(-1, CandidateAfterPass(stage));
  e.position = Vector3{0, 0, 0};
  EXPECT_EQ(2, CandidateAfterPass(stage));
  e.life = 0.0f;
  EXPECT_EQ(-1, CandidateAfterPass(stage));
}

TEST(PlayerControlTest, CandidateSearchIsSuspended) {
  {  // while the Lock binding is held (switch and hold modes alike)
    for (int mode = 0; mode < 2; ++mode) {
      PlayStage stage = SeparatedStage();
      stage.config.lockMode = mode;
      stage.PlaceEnemy(2, Vector3{0, 0, 0});
      EXPECT_EQ(-1, CandidateAfterPass(stage, stage.config.lockKey));
      gTutorialLevel = 3;  // the Lock binding is not tested before level 4
      EXPECT_EQ(2, CandidateAfterPass(stage, stage.config.lockKey));
      gTutorialLevel = kTutorialLevelAll;
    }
  }
  {  // the tutorial's forced Lock
    PlayStage stage = SeparatedStage();
    stage.PlaceEnemy(2, Vector3{0, 0, 0});
    gVirtualButtonFlags[18] = 1;
    EXPECT_EQ(-1, CandidateAfterPass(stage));
    ClearVirtualButtons();
  }
  {  // while locked
    PlayStage stage = SeparatedStage();
    stage.PlaceEnemy(2, Vector3{0, 0, 0});
    stage.PlaceEnemy(3, Vector3{0, 50, -200});
    stage.player().lockTarget = 3;
    EXPECT_EQ(-1, CandidateAfterPass(stage));
  }
  {  // no attack running: lock and candidate are cleared
    PlayStage stage = SeparatedStage();
    stage.PlaceEnemy(2, Vector3{0, 0, 0});
    stage.player().lockTarget = 2;
    stage.camera.lockCandidate = 2;
    stage.state->attackActive = 0;
    EXPECT_EQ(-1, CandidateAfterPass(stage));
    EXPECT_EQ(-1, stage.player().lockTarget);
  }
}

TEST(PlayerControlTest, HiddenModelsAndSpriteEnemies) {
  {  // the tutorial takes only shown models; a sprite enemy counts as shown
    PlayStage stage(0, 8);
    stage.PlaceEnemy(2, Vector3{0, 0, 0}, -1);
    EXPECT_EQ(-1, CandidateAfterPass(stage));
    stage.PlaceEnemy(3, Vector3{0, 5, 0}, -2);
    EXPECT_EQ(3, CandidateAfterPass(stage));
  }
  {  // a hidden boss only while gTargetHiddenActors is 1
    PlayStage stage;
    Actor& boss = stage.actors[1];
    boss.life = 500.0f;
    boss.model = -1;  // no model shown
    EXPECT_EQ(-1, CandidateAfterPass(stage));
    gTargetHiddenActors = 1;
    EXPECT_EQ(1, CandidateAfterPass(stage));
    gTargetHiddenActors = 0;
    EXPECT_EQ(-1, CandidateAfterPass(stage));  // a hidden candidate is dropped again
    boss.model = -2;
    EXPECT_EQ(1, CandidateAfterPass(stage));
  }
}

TEST(PlayerControlTest, AimingMode) {
  PlayStage stage = SeparatedStage();
  const int aiming = stage.config.aimingKey;
  const float speeds[] = {1.1f, 1.0f, 0.9f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f};
  const int opacities[] = {225, 195, 165, 135, 105, 75, 45, 45};
  for (int i = 0; i < 8; ++i) {
    stage.Control(aiming);
    EXPECT_NEAR(speeds[i], stage.state->moveSpeedFactor, 1e-5f) << i;
    EXPECT_NEAR(std::fmin(kPi / 3.0f, (i + 1) * kPi / 12.0f), stage.state->aimAngle, 1e-5f) << i;
    EXPECT_EQ(opacities[i], stage.state->playerOpacity) << i;
  }
  for (int i = 0; i < 8; ++i) stage.Control(0);
  EXPECT_NEAR(1.2f, stage.state->moveSpeedFactor, 1e-5f);
  EXPECT_NEAR(0.0f, stage.state->aimAngle, 1e-5f);
  EXPECT_EQ(255, stage.state->playerOpacity);

  // Aiming draws an aim that is off forward back by pi/40 a frame, toward the
  // candidate when there is one.
  PlayStage pull = SeparatedStage();
  pull.config.turnMode = 1;
  RotateAboutAxis(pull.state->aimDirection, Vector3{0, 1, 0}, 0.3f);
  pull.Control(aiming);
  EXPECT_NEAR(0.3f - kPi / 40.0f, AngleOf(pull.state->aimDirection, pull.player().forward), 1e-4f);

  PlayStage toward = SeparatedStage();
  toward.config.turnMode = 1;
  toward.PlaceEnemy(2, Vector3{-25, 0, 0});  // to the right, about 0.17 rad off the aim
  toward.Control(0);
  ASSERT_EQ(2, toward.camera.lockCandidate);
  RotateAboutAxis(toward.state->aimDirection, Vector3{0, 1, 0}, -0.1f);  // aim to the left
  const Vector3 target = Normalize3(toward.actors[2].position - toward.player().position);
  const float before = AngleOf(toward.state->aimDirection, target);
  toward.Control(aiming);
  EXPECT_NEAR(before - kPi / 40.0f, AngleOf(toward.state->aimDirection, target), 1e-4f);
}

TEST(PlayerControlTest, LockAssistBendsSideMovesAroundTheTarget) {
  const auto forceWith = [](int16_t lockTarget, int pad, Vector3 targetPosition) {
    PlayStage stage = SeparatedStage();
    stage.config.turnMode = 1;
    stage.PlaceEnemy(2, targetPosition);
    stage.player().lockTarget = lockTarget;
    stage.player().velocity = Vector3{3, 0, 0};
    stage.Control(pad);
    return stage.player().force;
  };
  const Vector3 free = forceWith(-1, 0x04, Vector3{0, 0, 0});
  const Vector3 locked = forceWith(2, 0x04, Vector3{0, 0, 0});
  // u = (0, 0, -1), c = 0, k = |v|^2 = 9, times mass 46 over 150^2, before
  // the thrust of 24.
  ExpectNear3(free + Vector3{0, 0, -9.0f * 46.0f / 22500.0f * 24.0f}, locked, 1e-5f);
  ExpectNear3(forceWith(-1, 0x80, Vector3{0, 0, 0}), forceWith(2, 0x80, Vector3{0, 0, 0}), 1e-6f);  // straight on
  const Vector3 onTarget = forceWith(2, 0x04, Vector3{0, 0, 150});                                  // standing on it
  EXPECT_TRUE(IsFinite3(onTarget));
}

TEST(PlayerControlTest, BoxWallsReplaceTheForce) {
  const Vector3 h{150, 150, 175};
  const struct {
    Vector3 p;
    Vector3 v;
    Vector3 force;
  } cases[] = {
      {{160, 0, 0}, {2, 0, 0}, {-184, 1, 1}},                                            // -2 p |v m / p|
      {{-160, 0, 0}, {-2, 0, 0}, {184, 1, 1}}, {{160, 0, 0}, {0, 0, 0}, {-0.1f, 1, 1}},  // at least 0.1 back in
      {{0, -151, 0}, {0, 0, 0}, {1, 0.1f, 1}}, {{0, 0, 180}, {0, 0, -1}, {1, 1, -92}},
      {{0, 0, -176}, {0, 0, 0}, {1, 1, 0.1f}}, {{150, 150, 175}, {1, 1, 1}, {1, 1, 1}},  // on the walls: inside
  };
  for (const auto& c : cases) {
    Actor p{};
    p.mass = 46.0f;
    p.position = c.p;
    p.velocity = c.v;
    p.force = Vector3{1, 1, 1};
    PushPlayerIntoBox(p, h);
    ExpectNear3(c.force, p.force, 1e-3f);
  }
}

TEST(PlayerControlTest, PushAway) {
  Actor player{};
  player.position = Vector3{0, 0, 150};
  Actor other{};
  other.position = Vector3{20, 0, 150};
  PushAwayFrom(player, other);
  ExpectNear3(Vector3{-2500.0f / 400.0f, 0, 0}, player.force);
  other.position = Vector3{64, 0, 150};  // 64^2 is beyond 4000
  PushAwayFrom(player, other);
  ExpectNear3(Vector3{-6.25f, 0, 0}, player.force);
  other.position = player.position;  // on the same point: no direction, no push
  PushAwayFrom(player, other);
  EXPECT_TRUE(IsFinite3(player.force));

  // In the pass: enemies push; the dead boss only while it is shown. No
  // touch changes the player's state.
  PlayStage stage = SeparatedStage();
  stage.actors[1].position = Vector3{0, 10, 150};
  stage.actors[1].model = -1;
  stage.Control(0);
  ExpectNear3(Vector3{0, 0, 0}, stage.player().force);
  stage.actors[1].model = -2;
  stage.Control(0);
  ExpectNear3(Vector3{0, -25, 0}, stage.player().force);
  EXPECT_EQ(0, stage.player().role);
  EXPECT_EQ(3.0f, stage.player().life);
}

TEST(PlayerControlTest, FrameStopAndFreeze) {
  PlayStage stage = SeparatedStage();
  stage.config.turnMode = 2;
  stage.state->frameStop = 1;
  stage.Control(0x0C | 0x200);
  EXPECT_EQ(13, stage.player().motionCode);
  ExpectNear3(Vector3{0, 0, 0}, stage.player().force);
  ExpectNear3(Vector3{0, 0, -1}, stage.player().forward);

  stage.state->frameStop = 0;
  stage.state->freeze = 1;
  stage.Control(0x0C | 0x200, 0x800);
  EXPECT_EQ(13, stage.player().motionCode);  // no input in a time stop
  ExpectNear3(Vector3{0, 0, -1}, stage.player().forward);
  ExpectNear3(Vector3{0, 0, -1}, stage.state->aimDirection);
  ExpectNear3(Vector3{0, 0, 0}, stage.player().force);
}

}  // namespace
