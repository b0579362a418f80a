// A headless run of the player's control: a scripted input sequence drives
// the player for 600 ticks through the player's control, the actor update and
// the camera; a replay of the recorded words must reproduce the run exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "objects/actor_steering.h"
#include "objects/play_stage.h"
#include "platform/kit_math.h"

namespace {

constexpr int kTicks = 600;

struct Segment {
  int ticks;
  int pad;
  int extra;
};

// Moves, turns, aiming and face-forward, with the walls in the way.
const Segment kScript[] = {
    {90, 0x04, 0},               // right until the wall
    {60, 0x08 | 0x80, 0},        // up and forward
    {90, 0x02 | 0x4000, 0x800},  // left while aiming, aim stick right
    {60, 0x10 | 0x01, 0},        // back and down
    {60, 0x200 | 0x80, 0},       // turn right (D) while moving forward
    {90, 0x80 | 0x04, 0x100},    // forward and right, aim stick up
    {70, 0x90, 0},               // A with B: face forward
    {80, 0x80 | 0x08 | 0x02, 0},
};

class Fnv {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  void Add(float v) { Add(&v, sizeof v); }
  void Add(int v) { Add(&v, sizeof v); }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

// Every field the frame's passes write.
std::uint64_t StateHash(const PlayStage& stage) {
  Fnv h;
  for (const Actor& a : stage.actors) {
    h.Add(a.position);
    h.Add(a.velocity);
    h.Add(a.acceleration);
    h.Add(a.force);
    h.Add(a.forward);
    h.Add(a.up);
    h.Add(a.life);
    h.Add(a.sideBlend);
    h.Add(a.forwardBlend);
    h.Add(a.tilt);
    h.Add(static_cast<int>(a.motionCode));
    h.Add(static_cast<int>(a.lockTarget));
  }
  const CameraRecord& c = stage.camera;
  h.Add(c.eye);
  h.Add(c.eyeStep);
  h.Add(c.lookAt);
  h.Add(c.viewOffset);
  h.Add(c.localUp);
  h.Add(c.localEye);
  h.Add(static_cast<int>(c.lockCandidate));
  h.Add(c.smoothOffsetX);
  h.Add(c.smoothOffsetY);
  const GameState& s = *stage.state;
  h.Add(s.aimDirection);
  h.Add(s.cameraVector);
  h.Add(s.moveSpeedFactor);
  h.Add(s.aimAngle);
  h.Add(s.playerOpacity);
  return h.value();
}

void SetUpArena(PlayStage& stage) {
  stage.config.turnMode = 2;
  stage.config.turnScheme = kSchemeWsad;
  stage.config.aimScheme = kSchemeRightStick;
  stage.config.cameraMode = 2;
  stage.config.cameraScheme = kSchemeMouse;
  stage.PlaceEnemy(2, Vector3{0, 0, 0});
  stage.PlaceEnemy(3, Vector3{40, -20, 60});
  // A walker that heads out of the box and is removed on the way.
  stage.PlaceEnemy(4, Vector3{-100, 50, 0}).moveTarget = Vector3{-600, 50, 0};
}

struct ControlRun {
  std::vector<std::pair<int, int>> words;
  std::uint64_t hash = 0;
  Vector3 extent{0, 0, 0};  // the largest |component| of the player's position
  Vector3 end{0, 0, 0};
};

void Track(ControlRun& run, const PlayStage& stage) {
  const Vector3 p = stage.actors[0].position;
  run.extent = Vector3{std::fmax(run.extent.x, std::fabs(p.x)), std::fmax(run.extent.y, std::fabs(p.y)),
                       std::fmax(run.extent.z, std::fabs(p.z))};
}

ControlRun Record() {
  PlayStage stage;
  SetUpArena(stage);
  ControlRun run;
  for (const Segment& s : kScript) {
    for (int t = 0; t < s.ticks; ++t) {
      run.words.emplace_back(s.pad, s.extra);
      stage.Tick(s.pad, s.extra);
      Track(run, stage);
    }
  }
  run.hash = StateHash(stage);
  run.end = stage.actors[0].position;
  return run;
}

ControlRun Replay(const std::vector<std::pair<int, int>>& words) {
  PlayStage stage;
  SetUpArena(stage);
  ControlRun run;
  for (const auto& w : words) {
    stage.Tick(w.first, w.second);
    Track(run, stage);
  }
  run.hash = StateHash(stage);
  run.end = stage.actors[0].position;
  return run;
}

TEST(ControlScenarioTest, ScriptedPlayerStaysInTheBoxAndReplaysExactly) {
  const ControlRun recorded = Record();
  ASSERT_EQ(static_cast<std::size_t>(kTicks), recorded.words.size());

  // The walls turn the player back within a step of a few units.
  const Vector3 h{150, 150, 175};
  EXPECT_LT(recorded.extent.x, h.x + 6.0f);
  EXPECT_LT(recorded.extent.y, h.y + 6.0f);
  EXPECT_LT(recorded.extent.z, h.z + 6.0f);
  EXPECT_GT(recorded.extent.x, h.x - 1.0f);  // the script did reach a wall
  EXPECT_TRUE(IsFinite3(recorded.end));

  const ControlRun replayed = Replay(recorded.words);
  EXPECT_EQ(recorded.hash, replayed.hash);
  EXPECT_EQ(0, std::memcmp(&recorded.end, &replayed.end, sizeof(Vector3)));

  // One changed word changes the outcome: the hash sees the run.
  std::vector<std::pair<int, int>> changed = recorded.words;
  changed[300].first ^= 0x08;
  EXPECT_NE(recorded.hash, Replay(changed).hash);
}

TEST(ControlScenarioTest, WalkerLeavesTheBoxAndIsRemoved) {
  PlayStage stage;
  SetUpArena(stage);
  int removedAt = -1;
  for (int t = 0; t < 200 && removedAt < 0; ++t) {
    stage.Tick();
    if (stage.actors[4].life <= 0.0f) removedAt = t;
  }
  ASSERT_GE(removedAt, 0);
  EXPECT_GT(std::fabs(stage.actors[4].position.x), 170.0f);
  EXPECT_GT(stage.actors[2].life, 0.0f);  // the standing enemies stay
}

}  // namespace
