// 3D drawing and model collision.
//  - Frames of 3,000 instances of one small bullet model (each placed on its
//    own) and 7,000 camera-facing billboards at 800 x 600, presented without
//    a vertical-sync wait: frames per second and GL draw calls per frame
//    (models and billboards), with the models drawn together and drawn
//    between the billboards. Needs a display: run under Xvfb, e.g.
//      LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bench/model3d_bench
//  - SphereHitsModel against a placed 10,082-triangle model with its 8 x 8 x 8
//    collision grid (null backend), and a refresh of a bullet's grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "model_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"

namespace {

// Each of the 3,000 bullet handles is the loaded model or one of its clones, and each gets its own
// place in the frame.
constexpr int kBullets = 3000;
constexpr int kBillboards = 7000;

// One linear congruential step, wrapping modulo 2^32 through uint32_t arithmetic; the low 8 bits
// are shifted away, so the result is the top 24 bits of the new seed.
uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

// Maps a draw to [-0.5, 0.4999] times range; for example, range 300 gives x in [-150, 149.97], and
// range 400 plus 200 gives z in [0, 399.96], all in front of the camera at z = -200.
float Spread(uint32_t* seed, float range) { return (static_cast<float>(Next(seed) % 10000) / 10000.0f - 0.5f) * range; }

void BM_BulletModelsAndBillboards(benchmark::State& state) {
  // Without DISPLAY the GL backend has no window, so the run is skipped before the kit is touched.
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  // The backend, screen mode and windowed flag are all set before StartKit is called.
  SelectKitBackend(SdlGlBackend());
  SetScreenMode(800, 600, 32, 60);
  SetWindowed(1);
  if (StartKit() != 0) {
    state.SkipWithError("kit did not start");
    return;
  }
  // The fixtures are written to disk each run, then loaded back through the kit's own loaders.
  std::filesystem::create_directories("model3d_bench_files");
  WriteModelFile("model3d_bench_files/bullet.mv1", BulletModel());
  WriteBytes("model3d_bench_files/glow.png", EncodePng(PatternPicture(16, 16, 3)));
  const KitHandle first = ModelLoad("model3d_bench_files/bullet.mv1");
  const KitHandle glow = LoadImageFile("model3d_bench_files/glow.png");
  // A handle of zero or less counts as a failed load; the kit has already started, so it is
  // stopped before returning.
  if (first <= 0 || glow <= 0) {
    state.SkipWithError("fixtures did not load");
    StopKit();
    return;
  }
  std::vector<KitHandle> bullets{first};
  // The handle from ModelLoad plus 2,999 clones gives kBullets handles, so bullets[i] lines up
  // with modelPlaces[i].
  for (int i = 1; i < kBullets; ++i) bullets.push_back(CloneModel(first));
  uint32_t seed = 777;
  std::vector<Vector3> modelPlaces(kBullets);
  std::vector<Vector3> spritePlaces(kBillboards);
  // The seed is shared, so the billboard places continue the same sequence after the 3,000 model
  // places.
  for (Vector3& p : modelPlaces) p = Vector3{Spread(&seed, 300), Spread(&seed, 220), Spread(&seed, 400) + 200};
  for (Vector3& p : spritePlaces) p = Vector3{Spread(&seed, 300), Spread(&seed, 220), Spread(&seed, 400) + 200};
  for (KitHandle b : bullets) ScaleModel(b, Vector3{2, 2, 2});
  const bool interleaved = state.range(0) != 0;
  SetVsyncWait(0);
  SelectTextureFilter(1);
  const KitDrawOps& draw = *ActiveBackend().draw;
  const KitModelOps& models = *ActiveBackend().models;
  // The draw-call counters are read as running totals, so the count taken before the loop is
  // subtracted later to leave only the timed frames.
  const uint64_t callsBefore = draw.drawCallCount() + models.drawCallCount();
  int frame = 0;
  for (auto _ : state) {
    SelectDrawTarget(kBackBuffer);
    ClearTarget();
    SetClipPlanes(2.0f, 20000.0f);
    SetPerspective(kPi / 3.0f);
    AimCamera(Vector3{0, 0, -200}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    SetDepthTest3D(1);
    // Depth writes are turned back on every frame because the grouped path switches them off for
    // its billboards.
    SetDepthWrite3D(1);
    EnableDefaultLight(1);
    EnableFog(1);
    SetFogRange(0.0f, 800.0f);
    const float t = static_cast<float>(frame) * 0.1f;
    auto model = [&](int i) {
      const Vector3 p = modelPlaces[i];
      // Each bullet is placed again every frame, swaying up to 3 units in x around its base place;
      // the phase t + i keeps neighbours out of step.
      PlaceModel(bullets[i], Vector3{p.x + std::sin(t + i) * 3.0f, p.y, p.z});
      RenderModel(bullets[i]);
    };
    auto sprite = [&](int i) { DrawCameraSprite(spritePlaces[i], 0.5f, 0.5f, 6.0f, t + i * 0.01f, glow, 1, 0); };
    if (interleaved) {
      // Every model between billboards: each switch sends a batch.
      SelectBlendMode(2, 255);
      int next = 0;
      // Two billboards follow each model: 3,000 models take 6,000 billboards, and the while loop
      // after this one draws the last 1,000.
      for (int i = 0; i < kBullets; ++i) {
        model(i);
        for (int k = 0; k < 2 && next < kBillboards; ++k) sprite(next++);
      }
      while (next < kBillboards) sprite(next++);
    } else {
      for (int i = 0; i < kBullets; ++i) model(i);
      SelectBlendMode(2, 255);
      // Only the grouped path draws its billboards with depth writes off; the interleaved path
      // keeps them on.
      SetDepthWrite3D(0);
      for (int i = 0; i < kBillboards; ++i) sprite(i);
    }
    // The blend mode goes back to 0 before presenting, so the next frame's models start unblended.
    SelectBlendMode(0, 255);
    PresentFrame();
    ++frame;
  }
  const uint64_t calls = draw.drawCallCount() + models.drawCallCount() - callsBefore;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The maximum with 1 keeps the division defined if no iteration ran.
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(calls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  // Every handle is destroyed, the first loaded one included, before the kit stops.
  for (KitHandle b : bullets) DestroyModel(b);
  StopKit();
}
// Argument 0: the models, then the billboards; 1: interleaved.
BENCHMARK(BM_BulletModelsAndBillboards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Starts the kit on a freshly reset null backend and loads one model written from base; the
// destructor stops the kit only if it was started.
struct NullKitModel {
  KitHandle model = kNoHandle;
  bool Start(const ModelBase& base, const char* path) {
    ResetNullBackend();
    SelectKitBackend(NullBackend());
    if (StartKit() != 0) return false;
    std::filesystem::create_directories("model3d_bench_files");
    WriteModelFile(path, base);
    model = ModelLoad(path);
    // Start succeeds only when StartKit returned 0 and the model handle is positive.
    return model > 0;
  }
  ~NullKitModel() {
    if (IsKitStarted()) StopKit();
  }
};

void BM_SphereHitsModel(benchmark::State& state) {
  NullKitModel kit;
  // 71 by 71 quads with two triangles each gives the 10,082 triangles tested.
  if (!kit.Start(GridModel(71, 1000.0f), "model3d_bench_files/grid.mv1")) {
    state.SkipWithError("model did not load");
    return;
  }
  PlaceModel(kit.model, Vector3{-500.0f, 0.0f, -500.0f});
  BuildModelCollision(kit.model, -1, 8, 8, 8);
  uint32_t seed = 99;
  std::vector<Vector3> centres(1024);
  // Centres fall in x, z in [-550, 550) and y in [-10, 10).
  for (Vector3& c : centres) c = Vector3{Spread(&seed, 1100), Spread(&seed, 20), Spread(&seed, 1100)};
  const float radius = static_cast<float>(state.range(0));
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    // Masking with 1023 cycles through the 1,024 centres, which works because 1024 is a power of
    // two.
    const ModelHitResult r = SphereHitsModel(kit.model, -1, centres[i++ & 1023], radius);
    hits += r.hitCount;
    // Each result's list is freed in the same iteration, so the timed loop does not build up
    // memory.
    FreeHitList(r.hitList);
  }
  // The average number of hits per call for the radius given by the argument: 2, 20 or 100.
  state.counters["hits_per_test"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereHitsModel)->Arg(2)->Arg(20)->Arg(100);

// The game's bullet test: refresh the grid of a placed bullet, then test.
void BM_RefreshAndTestBullet(benchmark::State& state) {
  NullKitModel kit;
  if (!kit.Start(BulletModel(), "model3d_bench_files/bullet.mv1")) {
    state.SkipWithError("model did not load");
    return;
  }
  // The grid is built once; each iteration then only refreshes it after the move.
  BuildModelCollision(kit.model, -1, 8, 8, 8);
  float x = 0.0f;
  for (auto _ : state) {
    PlaceModel(kit.model, Vector3{x, 0.0f, 0.0f});
    x += 0.01f;
    RefreshModelCollision(kit.model, -1);
    // x was already advanced, so the sphere's centre sits 0.01 ahead of the model's placed x.
    const ModelHitResult r = SphereHitsModel(kit.model, -1, Vector3{x, 0.5f, 0.0f}, 1.0f);
    FreeHitList(r.hitList);
  }
}
BENCHMARK(BM_RefreshAndTestBullet);

}  // namespace

BENCHMARK_MAIN();
