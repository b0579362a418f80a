// Drives one enemy Actor with its BehaviourRoutine in a small arena, tick by
// tick as the frame does it (the routine, then the position step, then the
// timer), and records what it did: the bullets it put into Actor 1's groups,
// the random draws, the sounds, the velocity of every tick and the tick at
// which it ended itself.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kitformats/mv1_builder.h"
#include "kitformats/mv1_writer.h"
#include "objects/arena.h"
#include "objects/behaviour_routines.h"
#include "platform/kit_call_log.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"

namespace behaviour_test {

// Sound handles of the arena's SoundSet: entry k is 100 + k, so the call
// log names the entry ("StartSound 108 1 1" is shot1).
inline constexpr int kSoundBase = 100;

inline void FillSounds(SoundSet& sounds) {
  for (int k = 0; k < kSoundSetSize; ++k) sounds.entries[k] = kSoundBase + k;
}

// A model instance to watch SetModelOpacity through the kit: a one-frame
// MV1 file written once per process and cloned per use.
inline KitHandle TestModel() {
  static const KitHandle base = [] {
    ModelBase m;
    AddModelFrame(&m, "root", -1);
    FinishModel(&m);
    const std::vector<uint8_t> bytes = Mv1WriteFile(m);
    namespace fs = std::filesystem;
    // The kit's file layer reads paths relative to the working directory.
    const fs::path dir = "qv_behaviour_model_" + std::to_string(getpid());
    fs::create_directories(dir);
    const fs::path file = dir / "target.mv1";
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const KitHandle h = ModelLoad(file.string().c_str());
    fs::remove_all(dir);
    return h;
  }();
  return CloneModel(base);
}

struct Spawn {
  int number;
  int role = 0;
  int difficulty = 0;
  int slot = 8;
  float params[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
  int variant = 0;
  Vector3 position{0.0f, 0.0f, -100.0f};
  KitHandle model = -1;
  Vector3 forward{0.0f, 0.0f, 1.0f};
};

struct Record {
  std::map<int, int> bullets;  // group -> bullets of Actor 1
  uint64_t draws = 0;
  int sounds[kSoundSetSize] = {};    // StartSound calls per entry
  int endTick = -1;                  // the tick whose call set life to 0
  std::vector<int> fireTicks;        // ticks that added a bullet
  std::vector<Vector3> velocity;     // after each tick's call
  std::vector<float> opacity;        // the model's opacity after each tick
  std::vector<float> spriteOpacity;  // p0 after each tick
  std::vector<int> lockTarget;       // after each tick
  std::vector<Vector3> forward;      // after each tick
};

// An arena whose Actor 1 groups all have `capacity` free records, with the
// enemy in its slot.
struct Driver {
  Arena arena;
  GameState& state = *arena.state;

  explicit Driver(const Spawn& s, int capacity = 400) {
    FillSounds(arena.sounds);
    for (int g = 0; g < kGroupCount; ++g) arena.SetGroup(1, g, capacity);
    state.difficulty = s.difficulty;
    Actor& a = arena.actors[s.slot];
    a.kind = 3;
    a.life = 10.0f;
    a.timer = 0.0f;
    a.behaviourNumber = static_cast<int16_t>(s.number);
    a.role = static_cast<int16_t>(s.role);
    a.variant = static_cast<int16_t>(s.variant);
    a.lockTarget = 0;
    a.position = s.position;
    a.velocity = Vector3{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 6; ++k) a.params[k] = s.params[k];
    a.model = s.model;
    a.forward = s.forward;
  }

  // Nothing frees a bullet here, so each group fills from its first record:
  // the count is the first free index, found from the last count.
  int filled[kGroupCount] = {};
  int LiveBullets(int group) {
    const Actor& boss = arena.actors[1];
    int& n = filled[group];
    while (n < boss.groupCapacity[group] && IsBulletLive(boss.groupBullets[group][n])) ++n;
    return n;
  }

  // Runs up to `ticks` ticks; stops after the tick that ends the Actor.
  Record Run(int slot, int ticks) {
    Record r;
    Actor* actors = arena.actors.data();
    Actor& a = actors[slot];
    const BehaviourRoutine routine = BehaviourRoutineFor(a.behaviourNumber);
    EnableKitCallLog(true);
    ClearKitCallLog();
    const uint64_t before = RandomDrawCount();
    int counted = 0;
    for (int tick = 0; tick < ticks; ++tick) {
      routine(state, actors, slot, &arena.sounds);
      a.position = a.position + a.velocity;
      r.velocity.push_back(a.velocity);
      r.opacity.push_back(a.model >= 0 ? ModelOpacity(a.model) : -1.0f);
      r.spriteOpacity.push_back(a.params[0]);
      r.lockTarget.push_back(a.lockTarget);
      r.forward.push_back(a.forward);
      int total = 0;
      for (int g = 0; g < kGroupCount; ++g) total += LiveBullets(g);
      if (total > counted) r.fireTicks.push_back(tick);
      counted = total;
      if (a.life <= 0.0f) {
        r.endTick = tick;
        break;
      }
      a.timer += 1.0f;
    }
    r.draws = RandomDrawCount() - before;
    for (int g = 0; g < kGroupCount; ++g) {
      const int n = LiveBullets(g);
      if (n > 0) r.bullets[g] = n;
    }
    for (const std::string& line : KitCallLog()) {
      int handle = 0;
      if (std::sscanf(line.c_str(), "StartSound %d 1 1", &handle) == 1 && handle >= kSoundBase &&
          handle < kSoundBase + kSoundSetSize) {
        ++r.sounds[handle - kSoundBase];
      }
    }
    EnableKitCallLog(false);
    return r;
  }
};

}  // namespace behaviour_test
