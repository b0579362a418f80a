// One Phantasm boss card played in the loaded stage from t = 0 until its time
// or the boss's life runs out: the tick's clock, forces and bullet motions,
// the routine, the steering (which also frees bullets that leave the box) and
// the actor update, frame by frame: the in-game frame with the card's
// routine in the controller's place. A test may look at the stage after
// every frame.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <vector>

#include "objects/actor_update.h"
#include "objects/player_control.h"
#include "platform/kit_math.h"
#include "scripts/stage_routines.h"
#include "shell/game_tick.h"
#include "stage/stage_fixture.h"

struct CardRun {
  int time = 0;  // the card's time in units of 30 frames
  int frames = 0;
  int lifeEndedAt = -1;
  bool finite = true;
  std::set<int> groups;  // of Actor 1 that held bullets
  int maxBullets = 0;
};

// Roomier groups than the stand-in content gives, so every card fires at its
// full rate (the turning ring keeps about a thousand bullets out at once).
inline constexpr int kRunGroupCapacity = 256;
inline constexpr int kRoomyGroupCapacity = 2048;

// What a test sees after each frame: the stage as the frame left it.
using CardObserver = std::function<void(const GameState&, const Actor* actors, const StageWork&)>;

struct CardRunOptions {
  CardObserver observe;
  int capacity = kRunGroupCapacity;
  // Called once the stage is set up, before the first frame.
  std::function<void(GameState&, Actor* actors)> prepare;
};

inline CardRun PlayCard(int slot, StageRoutine routine, const CardRunOptions& options = {}) {
  CardRun out;
  StageRun run(7, 0, 4);
  GameState& s = run.state();
  Actor* actors = run.actors();
  Actor& boss = run.boss();
  const int capacity = options.capacity;
  std::vector<Bullet> storage(static_cast<std::size_t>(kGroupCount) * capacity, Bullet{});
  for (Bullet& b : storage) b.age = b.lifeLimit = kFreedAge;
  for (int g = 0; g < kGroupCount; ++g) {
    boss.groupCapacity[g] = capacity;
    boss.groupBullets[g] = &storage[static_cast<std::size_t>(g) * capacity];
  }
  s.section = kSectionBoss;
  s.sectionFrame = -1;
  out.time = s.bossAttackTime[slot];
  s.attackTimeLeft = out.time;
  boss.role = static_cast<int16_t>(slot);
  boss.life = static_cast<float>(s.bossAttackLife[slot]);
  boss.position = kBossHome;
  boss.forward = Vector3{0.0f, 0.0f, 1.0f};
  boss.up = Vector3{0.0f, 1.0f, 0.0f};
  gGravityDown = 1;
  if (options.prepare) options.prepare(s, actors);
  while (s.attackTimeLeft > 0 && boss.life > 0.0f) {
    GameTick(run.work, run.stage.sounds, s, run.stage.config, run.stage.camera, run.stage.sprites, actors);
    routine(s, actors, run.stage.sprites, run.stage.sounds, run.work);
    PlayerControl(run.stage.camera, actors, s, run.stage.liveConfig, run.stage.sounds);
    ActorUpdate(s, run.stage.sprites, actors, *run.stage.drawList, DrawListing::kWhole, run.stage.camera,
                &run.stage.sounds);
    if (boss.life <= 0.0f) out.lifeEndedAt = s.sectionFrame;
    ++out.frames;
    int bullets = 0;
    for (int g = 0; g < kGroupCount; ++g) {
      for (int i = 0; i < boss.groupCapacity[g]; ++i) {
        const Bullet& b = boss.groupBullets[g][i];
        if (!IsBulletLive(b)) continue;
        ++bullets;
        out.groups.insert(g);
        if (!IsFinite3(b.position) || !IsFinite3(b.velocity)) out.finite = false;
      }
    }
    if (!IsFinite3(boss.position) || !IsFinite3(boss.forward) || !IsFinite3(boss.up)) out.finite = false;
    if (bullets > out.maxBullets) out.maxBullets = bullets;
    if (options.observe) options.observe(s, actors, run.work);
  }
  gGravityDown = 1;
  gTargetHiddenActors = 0;
  for (int g = 0; g < kGroupCount; ++g) boss.groupCapacity[g] = 0;  // the storage goes with this run
  return out;
}
