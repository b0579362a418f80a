// One full tick of the play objects: the bullet pass (ageing and the motion
// calls) and the actor update with its DrawList fill, with 40 groups of
// Actor 1 holding 6,000 live bullets across every motion.
#include <benchmark/benchmark.h>

#include <vector>

#include "objects/arena.h"
#include "objects/bullet_spawn.h"
#include "platform/kit_random.h"

namespace {

constexpr int kBulletsPerGroup = 150;
// With 40 groups this gives 6,000 bullets.
constexpr int kBullets = kGroupCount * kBulletsPerGroup;

void FillArena(Arena& arena) {
  Actor* a = arena.actors.data();
  // Actor 1 owns every bullet; actors 2 to 11 get life and x positions from -40 to 50, spaced 10
  // apart.
  a[1].life = 100.0f;
  for (int i = 2; i < 12; ++i) {
    a[i].life = 10.0f;
    a[i].position = Vector3{static_cast<float>(i * 10 - 60), 20.0f, 0.0f};
  }
  for (int g = 0; g < kGroupCount; ++g) arena.SetGroup(1, g, kBulletsPerGroup, g % 5, 5.0f, 1.5f);
  // Parameters cycle through these seven values, shifted by the bullet's number; for example,
  // bullet 0 gets 10, 0.1, 0.2, 30, 1 and 0.5.
  const float values[] = {10.0f, 0.1f, 0.2f, 30.0f, 1.0f, 0.5f, 60.0f};
  int n = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    for (int i = 0; i < kBulletsPerGroup; ++i, ++n) {
      BulletSpawn s{};
      s.group = g;
      // The offsets spread bullets over x in [-120, 120], y in [-64, 64] and z in [-48, 48], in
      // steps of 8.
      s.offset = Vector3{static_cast<float>(n % 31 - 15) * 8.0f, static_cast<float>(n % 17 - 8) * 8.0f,
                         static_cast<float>(n % 13 - 6) * 8.0f};
      s.positionMode = kPositionOffset;
      s.velocityMode = kVelocityRadial;
      s.speed = 0.02f;
      s.lifetime = -1e9f;  // lives through every iteration
      for (int k = 0; k < 6; ++k) s.params[k] = values[(n + k) % 7];
      // Bullets take the motions in turn, so every motion in kBulletMotions gets a share of the
      // 6,000.
      s.motion = kBulletMotions[n % kBulletMotionCount].motion;
      if (s.motion == &MotionScaleSpeedAndSize) s.params[0] = 1.0f;
      if (s.motion == &MotionSlowDownThenScale) s.params[1] = 1.0f;
      if (s.motion == &MotionPullToPoint) s.params[2] = 0.001f;
      s.size = 1.0f;
      SpawnBullet(a, 1, s);
    }
  }
}

enum class Part { kFullTick, kMotionsOnly, kActorUpdateOnly };

void RunTick(benchmark::State& state, Part part) {
  // A fixed seed makes every run start from the same random sequence.
  SeedRandom(1);
  Arena arena;
  FillArena(arena);
  // Snapshot of every pool right after the fill, copied back in every 256 iterations.
  const std::vector<std::vector<Bullet>> fresh = arena.pools;
  int sinceReset = 0;
  for (auto _ : state) {
    if (part != Part::kActorUpdateOnly) arena.RunMotions();
    if (part != Part::kMotionsOnly) arena.Update();
    benchmark::DoNotOptimize(arena.drawList->count);
    if (++sinceReset == 256) {
      // Put the bullets back where they started so the view holds them.
      state.PauseTiming();
      for (size_t p = 0; p < fresh.size(); ++p) arena.pools[p] = fresh[p];
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  // Live bullets are counted after the loop to show how many survived the last stretch since a
  // reset.
  int live = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    for (int i = 0; i < kBulletsPerGroup; ++i) live += IsBulletLive(arena.At(1, g, i));
  }
  state.counters["live_bullets"] = live;
  state.counters["draw_entries"] = arena.drawList->count;
  // An iteration-invariant rate inverted gives seconds per bullet: elapsed time divided by 6,000
  // times the iteration count.
  state.counters["per_bullet"] =
      benchmark::Counter(kBullets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_FullTick(benchmark::State& state) { RunTick(state, Part::kFullTick); }
// The two halves on their own.
void BM_MotionsOnly(benchmark::State& state) { RunTick(state, Part::kMotionsOnly); }
void BM_ActorUpdateOnly(benchmark::State& state) { RunTick(state, Part::kActorUpdateOnly); }
BENCHMARK(BM_FullTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MotionsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
