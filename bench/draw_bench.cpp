// Frames of 10,000 rotated, additive sprites from 8 images drawn into an
// 800 x 600 off-screen screen, composed onto the back buffer and presented
// (no vertical-sync wait). Needs a display: run under Xvfb, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bench/draw_bench
// Reports frames per second and GL draw calls per frame (the sprites, and the
// screen's composition onto the back buffer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kImages = 8;

struct Sprite {
  int x;
  int y;
  double scale;
  double angle;
  int image;
};

void BM_RotatedAdditiveSprites(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  SelectKitBackend(SdlGlBackend());
  SetScreenMode(800, 600, 32, 60);
  SetWindowed(1);
  if (StartKit() != 0) {
    state.SkipWithError("kit did not start");
    return;
  }
  std::filesystem::create_directories("draw_bench_images");
  KitHandle images[kImages];
  for (int i = 0; i < kImages; ++i) {
    const std::string path = "draw_bench_images/sprite" + std::to_string(i) + ".png";
    WriteBytes(path, EncodePng(PatternPicture(32, 32, static_cast<uint32_t>(i))));
    images[i] = LoadImageFile(path.c_str());
  }
  SetTargetMultisample(static_cast<int>(state.range(0)), 8);
  const KitHandle screen = MakeRenderTarget(800, 600);
  SetTargetMultisample(0, 0);
  std::vector<Sprite> sprites(kSprites);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (Sprite& s : sprites) {
    s.x = static_cast<int>(next() % 800);
    s.y = static_cast<int>(next() % 600);
    s.scale = 0.5 + (next() % 100) / 100.0;
    s.angle = (next() % 628) / 100.0;
    s.image = static_cast<int>(next() % static_cast<uint32_t>(state.range(1)));
  }
  SetVsyncWait(0);
  SelectTextureFilter(1);
  const KitDrawOps& ops = *ActiveBackend().draw;
  const uint64_t callsBefore = ops.drawCallCount();
  int frame = 0;
  for (auto _ : state) {
    SelectDrawTarget(screen);
    ClearTarget();
    SelectBlendMode(2, 255);
    for (const Sprite& s : sprites) {
      BlitImageRotated(s.x, s.y, s.scale, s.angle + frame * 0.01, images[s.image], 1, 0);
    }
    SelectBlendMode(0, 255);
    SelectDrawTarget(kBackBuffer);
    BlitImage(0, 0, screen, 0);
    PresentFrame();
    ++frame;
  }
  const uint64_t calls = ops.drawCallCount() - callsBefore;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(calls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  StopKit();
}
// Arguments: the screen's samples (0 or the game's 4) and the number of
// images in use (the 8 asked for, and 1 for comparison).
BENCHMARK(BM_RotatedAdditiveSprites)
    ->Args({0, 8})
    ->Args({4, 8})
    ->Args({0, 1})
    ->ArgNames({"samples", "images"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
