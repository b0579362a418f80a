// The collision pass with a full field: 6,000 boss bullets (sphere,
// spheroid and image-beam groups) around the player, and 300 player shots
// among 40 live enemies. Nothing touches, so every pass does the same work;
// the counter reports nanoseconds per tested bullet.
#include <benchmark/benchmark.h>

#include <cmath>

#include "objects/arena.h"
#include "objects/collisions.h"
#include "platform/kit_math.h"
#include "scripts/stage_script.h"

namespace {

constexpr int kBossGroups = 40;
constexpr int kBossPerGroup = 150;
constexpr int kShots = 300;
constexpr int kEnemies = 40;

void Fill(Arena& arena) {
  Actor* a = arena.actors.data();
  a[0].radius = 1.0f;
  a[0].position = Vector3{0.0f, 0.0f, 150.0f};
  a[1].life = 100.0f;
  a[1].model = -1;
  a[1].radius = 5.0f;
  a[1].position = Vector3{0.0f, 0.0f, -130.0f};
  const int types[] = {kGroupImages, kGroupLongImages, kGroupImageBeams};
  int n = 0;
  for (int g = 0; g < kBossGroups; ++g) {
    arena.SetGroup(1, g, kBossPerGroup, types[g % 3], 4.0f, 1.5f);
    for (int i = 0; i < kBossPerGroup; ++i, ++n) {
      Bullet& b = arena.At(1, g, i);
      // A shell between 40 and 300 units around the player.
      const float r = 40.0f + static_cast<float>(n % 260);
      const float u = static_cast<float>(n % 97) / 97.0f * 6.2831853f;
      const float v = static_cast<float>(n % 89) / 89.0f * 3.1415926f;
      b.position =
          a[0].position + Vector3{r * std::cos(u) * std::sin(v), r * std::cos(v), r * std::sin(u) * std::sin(v)};
      b.forward = Vector3{0.0f, 0.0f, 1.0f};
      b.age = 5.0f;
      b.lifeLimit = kUnlimitedLife;
    }
  }
  for (int i = 2; i < 2 + kEnemies; ++i) {
    a[i].life = 1000.0f;
    a[i].model = -2;
    a[i].kind = 3;
    a[i].radius = 5.0f;
    a[i].position =
        Vector3{static_cast<float>(i % 8) * 40.0f - 140.0f, static_cast<float>(i / 8) * 30.0f - 60.0f, -100.0f};
  }
  arena.SetGroup(0, 0, kShots / 2, kGroupImages, 5.0f);
  arena.SetGroup(0, 1, kShots / 2, kGroupImages, 5.0f);
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < kShots / 2; ++i) {
      Bullet& b = arena.At(0, g, i);
      // Between the enemy rows and in front of them: near, never touching.
      b.position = Vector3{static_cast<float>(i % 15) * 20.0f - 140.0f, static_cast<float>(g) * 15.0f + 200.0f,
                           static_cast<float>(i / 15) * 10.0f - 50.0f};
      b.age = 5.0f;
      b.lifeLimit = kUnlimitedLife;
    }
  }
}

void BM_CollisionPass(benchmark::State& st) {
  Arena arena;
  Fill(arena);
  StageWork work;
  work.records.assign(5, Vector3{0.0f, 0.0f, 0.0f});
  arena.state->sectionFrame = 1;  // no graze frame: the pass changes nothing
  for (auto _ : st) {
    CollisionPass(arena.sounds, work, *arena.state, arena.actors.data());
    benchmark::ClobberMemory();
  }
  if (arena.actors[0].role != 0 || arena.state->score != 0) st.SkipWithError("something touched");
  const double bullets = kBossGroups * kBossPerGroup + kShots;
  st.counters["ns_per_bullet"] = benchmark::Counter(bullets * static_cast<double>(st.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

}  // namespace
