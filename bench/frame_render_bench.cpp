// One stage frame drawn by the frame renderer with a full DrawList of 7,000
// entries (image bullets, elongated bullets, glow beams, model bullets and
// model beams, Actor models and effect sprites), in one eye and in the two
// eyes of the stereo view, composed and presented (no frame wait). Needs a
// display: run under Xvfb, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" build/bench/frame_render_bench
// Reports milliseconds per frame and GL draw calls per frame, and the main
// thread's CPU time per frame split into the driver's part (inside the GL
// calls that upload, draw, clear, switch targets and swap) and the rest: the
// frame renderer's and the kit's own work (walking the list, planning and
// joining draws, building vertices). The first frame, which builds shaders
// and glyph pictures, is drawn before the timing starts. The 3D calls of one
// frame are also recorded and sent to the backend again on their own
// (kit3d_cpu_ms): the kit's planning and vertex building for the real
// inputs, without the frame renderer's walk over the list.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "image_fixtures.h"
#include "model_fixtures.h"
#include "platform/kit.h"
#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"
#include "platform/sdlgl/sdlgl_driver_clock.h"
#include "render/frame_renderer.h"
#include "render/render_scene_fixture.h"

namespace {

KitHandle LoadPicture(const RgbaPicture& picture, const std::string& name) {
  const std::string path = "frame_bench_files/" + name + ".png";
  WriteBytes(path, EncodePng(picture));
  return LoadImageFile(path.c_str());
}

KitHandle LoadModel(const ModelBase& base, const std::string& name) {
  const std::string path = "frame_bench_files/" + name + ".mv1";
  if (!WriteModelFile(path, base)) return -1;
  return ModelLoad(path.c_str());
}

// Fills the scene's DrawList with 7,000 entries spread over the play box.
void FillScene(RenderScene& s) {
  GameState& st = *s.state;
  MakeRenderScreens(st);
  st.stereoImages[0] = LoadPicture(SolidPicture(800, 600, 255, 0, 0, 255), "red");
  st.stereoImages[1] = LoadPicture(SolidPicture(800, 600, 0, 255, 255, 255), "cyan");
  st.arenaModel = LoadModel(GridModel(16, 600.0f), "arena");
  s.camera.eye = Vector3{0.0f, 80.0f, -400.0f};
  const KitHandle bulletModel = LoadModel(BulletModel(), "bullet");
  const KitHandle cube = LoadModel(CubeModel(8.0f, "", ColorF{0.7f, 0.4f, 0.9f, 1.0f}), "cube");
  const KitHandle image = LoadPicture(PatternPicture(32, 32, 7), "bullet");
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % 3000) / 10.0f - 150.0f;
  };
  struct Group {
    int group;
    GroupType type;
    int count;
  };
  const Group groups[5] = {{0, kGroupImages, 3480},
                           {1, kGroupLongImages, 1500},
                           {2, kGroupImageBeams, 1000},
                           {3, kGroupModels, 500},
                           {4, kGroupModelBeams, 400}};
  float depth = 5000.0f;
  for (const Group& g : groups) {
    Bullet* b = s.MakeGroup(1, g.group, g.count, g.type, 4.0f, 1.5f);
    for (int i = 0; i < g.count; ++i) {
      const bool model = g.type == kGroupModels || g.type == kGroupModelBeams;
      b[i].handle = model ? CloneModel(bulletModel) : image;
      b[i].age = 20.0f + static_cast<float>(i % 30);
      b[i].lifeLimit = 600.0f;
      b[i].position = Vector3{next(), next(), next()};
      b[i].step = Vector3{0.5f, 1.0f, 0.2f};
      b[i].forward = Vector3{0.0f, 0.6f, 0.8f};
      if (model) {
        PlaceModel(b[i].handle, b[i].position);
        ScaleModel(b[i].handle, Vector3{4.0f, 4.0f, 4.0f});
      }
      s.AddBullet(1, g.group, i, depth, 0, b[i].position);
      depth -= 0.5f;
    }
  }
  for (int a = 2; a < 102; ++a) {
    Actor& actor = s.actors[static_cast<size_t>(a)];
    actor.model = CloneModel(cube);
    actor.life = 1.0f;
    actor.position = Vector3{next(), next(), next()};
    PlaceModel(actor.model, actor.position);
    s.AddActor(a, depth);
    depth -= 0.5f;
  }
  for (int i = 0; i < kEffectSpriteCount; ++i) {
    s.sprites[i] = EffectSprite{image, 40, 1, Vector3{next(), next(), next()}, {}, nullptr};
    s.AddEffectSprite(i, depth);
    depth -= 0.5f;
  }
}

// Gives every entry the depth of its point along the camera's view axis and
// sorts the list far to near, as the game's DrawList is.
void SortByViewDepth(RenderScene& s) {
  const Vector3 axis = Normalize3(s.camera.lookAt - s.camera.eye);
  DrawListEntry* entries = s.list->entries;
  for (int i = 0; i < s.list->count; ++i) {
    DrawListEntry& e = entries[i];
    Vector3 at = e.position;
    if (e.kind == kDrawKindActor) at = s.actors[static_cast<size_t>(e.owner)].position;
    if (e.kind == kDrawKindEffectSprite) at = s.sprites[e.index].position;
    e.depth = Dot3(at - s.camera.eye, axis);
  }
  std::stable_sort(entries, entries + s.list->count,
                   [](const DrawListEntry& a, const DrawListEntry& b) { return a.depth > b.depth; });
}

// ---- Recording the 3D calls of a frame ------------------------------------

// A 3D call as the frame renderer made it (its arrays copied), or a point
// where other drawing sent the queued 3D drawing (kSend).
struct Recorded3DCall {
  enum Kind { kModel, kQuads, kLines, kSend } kind = kSend;
  View3DState view;
  ModelDrawItem item{};
  std::vector<Matrix4> palette;
  std::vector<float> outlines;
  std::vector<Vertex3D> vertices;
  int count = 0;
  uint32_t surface = 0;
  bool textureAlpha = false;
  int blendMode = 0;
  int filter = 0;
};

struct Recorder {
  bool on = false;
  std::vector<Recorded3DCall> calls;
  KitBackend backend{};
  KitModelOps models{};
  KitDrawOps draw{};
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

const KitBackend& Sdl() { return SdlGlBackend(); }

void RecordSend() {
  Recorder& r = TheRecorder();
  if (r.on && (r.calls.empty() || r.calls.back().kind != Recorded3DCall::kSend)) r.calls.push_back({});
}

void RecordModel(const ModelDrawItem& item, const View3DState& view) {
  Recorder& r = TheRecorder();
  if (r.on) {
    Recorded3DCall c;
    c.kind = Recorded3DCall::kModel;
    c.view = view;
    c.item = item;
    c.palette.assign(item.palette, item.palette + item.paletteCount);
    c.outlines.assign(item.outlineWidths, item.outlineWidths + item.outlineCount);
    r.calls.push_back(std::move(c));
  }
  Sdl().models->drawModel(item, view);
}

void RecordLines(const Vertex3D* vertices, int count, int blendMode, const View3DState& view) {
  Recorder& r = TheRecorder();
  if (r.on && vertices != nullptr && count > 0) {
    Recorded3DCall c;
    c.kind = Recorded3DCall::kLines;
    c.view = view;
    c.vertices.assign(vertices, vertices + count);
    c.count = count;
    c.blendMode = blendMode;
    r.calls.push_back(std::move(c));
  }
  Sdl().models->drawLines(vertices, count, blendMode, view);
}

void RecordQuads(const Vertex3D* corners, int quadCount, uint32_t surface, bool textureAlpha, int blendMode, int filter,
                 const View3DState& view) {
  Recorder& r = TheRecorder();
  if (r.on && corners != nullptr && quadCount > 0) {
    Recorded3DCall c;
    c.kind = Recorded3DCall::kQuads;
    c.view = view;
    c.vertices.assign(corners, corners + quadCount * 4);
    c.count = quadCount;
    c.surface = surface;
    c.textureAlpha = textureAlpha;
    c.blendMode = blendMode;
    c.filter = filter;
    r.calls.push_back(std::move(c));
  }
  Sdl().models->drawQuads(corners, quadCount, surface, textureAlpha, blendMode, filter, view);
}

// The sdlgl backend with its 3D calls recorded, and the 2D calls that send
// queued 3D drawing marked.
const KitBackend& RecordingBackend() {
  Recorder& r = TheRecorder();
  r.backend = Sdl();
  r.models = *Sdl().models;
  r.models.drawModel = RecordModel;
  r.models.drawLines = RecordLines;
  r.models.drawQuads = RecordQuads;
  r.draw = *Sdl().draw;
  r.draw.selectTarget = [](uint32_t surface) {
    RecordSend();
    Sdl().draw->selectTarget(surface);
  };
  r.draw.drawQuads = [](const SpriteQuad* quads, int count) {
    RecordSend();
    Sdl().draw->drawQuads(quads, count);
  };
  r.draw.flush = [] {
    RecordSend();
    Sdl().draw->flush();
  };
  r.backend.clearTarget = [](ColorF colour) {
    RecordSend();
    Sdl().clearTarget(colour);
  };
  r.backend.present = [](bool wait) {
    RecordSend();
    Sdl().present(wait);
  };
  r.backend.models = &r.models;
  r.backend.draw = &r.draw;
  return r.backend;
}

// Sends the recorded calls to the backend again, in their order.
void Replay3DCalls(std::vector<Recorded3DCall>& calls) {
  const KitModelOps& models = *Sdl().models;
  for (Recorded3DCall& c : calls) {
    switch (c.kind) {
      case Recorded3DCall::kModel:
        c.item.palette = c.palette.data();
        c.item.outlineWidths = c.outlines.data();
        models.drawModel(c.item, c.view);
        break;
      case Recorded3DCall::kQuads:
        models.drawQuads(c.vertices.data(), c.count, c.surface, c.textureAlpha, c.blendMode, c.filter, c.view);
        break;
      case Recorded3DCall::kLines:
        models.drawLines(c.vertices.data(), c.count, c.blendMode, c.view);
        break;
      case Recorded3DCall::kSend:
        Sdl().draw->flush();
        break;
    }
  }
  Sdl().draw->flush();
}

uint64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

void BM_FrameRender(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  SelectKitBackend(RecordingBackend());
  SetScreenMode(800, 600, 32, 60);
  SetWindowed(1);
  if (StartKit() != 0) {
    state.SkipWithError("kit did not start");
    return;
  }
  std::filesystem::create_directories("frame_bench_files");
  SetDepthTest3D(1);
  SetFaceCulling(1);
  SetVsyncWait(0);
  {
    RenderScene s;
    FillScene(s);
    if (s.list->count != kDrawListCapacity) state.SkipWithError("the DrawList is not full");
    if (state.range(1) == 1) {
      uint32_t seed = 7;
      for (int i = s.list->count - 1; i > 0; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(s.list->entries[i], s.list->entries[(seed >> 8) % static_cast<uint32_t>(i + 1)]);
      }
    } else if (state.range(1) == 2) {
      SortByViewDepth(s);
    }
    s.live.parallax = state.range(0) == 2 ? 6.0f : 0.0f;
    // 2D draws (blits, composition) and 3D draws (models, sprites, lines).
    auto drawCalls = [] { return ActiveBackend().draw->drawCallCount() + ActiveBackend().models->drawCallCount(); };
    auto drawOneFrame = [&s] {
      DrawFrame(s.work, s.sprites, *s.state, *s.list, s.stageConfig, s.live, s.camera, s.actors.data());
      SetDepthWrite3D(1);
      PresentFrame();
    };
    TheRecorder().calls.clear();
    TheRecorder().on = true;
    drawOneFrame();
    TheRecorder().on = false;
    SdlGlMeasureDriverTime(true);
    const uint64_t callsBefore = drawCalls();
    const uint64_t driverBefore = SdlGlDriverNanoseconds();
    const uint64_t cpuBefore = ThreadCpuNanoseconds();
    for (auto _ : state) drawOneFrame();
    const uint64_t cpu = ThreadCpuNanoseconds() - cpuBefore;
    const uint64_t driver = SdlGlDriverNanoseconds() - driverBefore;
    SdlGlMeasureDriverTime(false);
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const uint64_t calls = drawCalls() - callsBefore;
    state.counters["draw_calls_per_frame"] = static_cast<double>(calls) / frames;
    state.counters["main_cpu_ms"] = static_cast<double>(cpu) / 1.0e6 / frames;
    state.counters["driver_cpu_ms"] = static_cast<double>(driver) / 1.0e6 / frames;
    state.counters["own_cpu_ms"] = static_cast<double>(cpu - std::min(cpu, driver)) / 1.0e6 / frames;
    // The recorded 3D calls again, as often as the frames were drawn.
    std::vector<Recorded3DCall>& recorded = TheRecorder().calls;
    Replay3DCalls(recorded);
    SdlGlMeasureDriverTime(true);
    const uint64_t replayDriverBefore = SdlGlDriverNanoseconds();
    const uint64_t replayBefore = ThreadCpuNanoseconds();
    for (int64_t i = 0; i < state.iterations(); ++i) Replay3DCalls(recorded);
    const uint64_t replay = ThreadCpuNanoseconds() - replayBefore;
    const uint64_t replayDriver = SdlGlDriverNanoseconds() - replayDriverBefore;
    SdlGlMeasureDriverTime(false);
    state.counters["kit3d_cpu_ms"] = static_cast<double>(replay - std::min(replay, replayDriver)) / 1.0e6 / frames;
    state.counters["entries"] = static_cast<double>(s.list->count);
    state.counters["interleaved"] = static_cast<double>(state.range(1));
  }
  StopKit();
}
// Arguments: eyes (1 mono, 2 stereo); interleaved 0 keeps the entries
// grouped by kind (the best case for batching), 1 mixes the kinds in a
// fixed pseudo-random order unrelated to where they are (the worst case),
// 2 mixes them in the order the game draws them, far to near along the view.
BENCHMARK(BM_FrameRender)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 2})
    ->Args({2, 2})
    ->ArgNames({"eyes", "interleaved"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
