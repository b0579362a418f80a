// The backend batches 3D draws out of call order only where the picture
// stays the same: a crowd of overlapping alpha-blended and additive
// billboards, opaque models and translucent models is drawn batched and again
// with every draw sent on its own in call order, and the two pictures must
// agree. A frame of the frame renderer with its kinds interleaved far to near
// must take few GL draws.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "model_fixtures.h"
#include "platform/kit_3d.h"
#include "platform/kit_model.h"
#include "platform/sdlgl/sdlgl_3d.h"
#include "render/frame_renderer.h"
#include "render/render_scene_fixture.h"

namespace {

enum class DrawKind { kAlphaSprite, kAddSprite, kOpaqueModel, kTranslucentModel };

struct SceneDraw {
  DrawKind kind;
  Vector3 at;
  int model;  // index into the models, for model draws
};

uint64_t DrawCalls() { return ActiveBackend().draw->drawCallCount() + ActiveBackend().models->drawCallCount(); }

// Channels of two frames differing by more than `tolerance`.
int DifferingChannels(const CapturedPixels& a, const CapturedPixels& b, int tolerance) {
  int wrong = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int ca = static_cast<int>((a.pixels[i] >> shift) & 255u);
      const int cb = static_cast<int>((b.pixels[i] >> shift) & 255u);
      if (std::abs(ca - cb) > tolerance) ++wrong;
    }
  }
  return wrong;
}

uint32_t NextRandom(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

float Spread(uint32_t* seed, float half) {
  return static_cast<float>(NextRandom(seed) % 2001u) / 1000.0f * half - half;
}

class DrawOrderDisplay : public DisplayKit {
 protected:
  void SetUp() override {
    DisplayKit::SetUp();
    if (IsSkipped() || !IsKitStarted()) return;
    std::filesystem::create_directories("display_fixtures/models");
    // Soft-edged so that alpha blending shows the order of overlaps.
    image_ = Load(PatternPicture(32, 32, 5), "order_sprite");
    ASSERT_GT(image_, 0);
    const KitHandle cube = LoadModelFile(CubeModel(10.0f, "", ColorF{0.8f, 0.3f, 0.2f, 1.0f}), "order_cube");
    const KitHandle bullet = LoadModelFile(BulletModel(), "order_bullet");
    ASSERT_GT(cube, 0);
    ASSERT_GT(bullet, 0);
    uint32_t seed = 11;
    for (int i = 0; i < 420; ++i) {
      SceneDraw d;
      const uint32_t pick = NextRandom(&seed) % 20u;
      d.kind = pick < 10 ? DrawKind::kAlphaSprite
                         : (pick < 15 ? DrawKind::kAddSprite
                                      : (pick < 19 ? DrawKind::kOpaqueModel : DrawKind::kTranslucentModel));
      const float x = Spread(&seed, 140.0f);
      const float y = Spread(&seed, 100.0f);
      const float z = Spread(&seed, 80.0f);
      d.at = Vector3{x, y, z};
      d.model = -1;
      if (d.kind == DrawKind::kOpaqueModel || d.kind == DrawKind::kTranslucentModel) {
        d.model = CloneModel(i % 2 == 0 ? cube : bullet);
        PlaceModel(d.model, d.at);
        if (i % 2 == 1) ScaleModel(d.model, Vector3{6.0f, 6.0f, 6.0f});
        SetModelOpacity(d.model, d.kind == DrawKind::kOpaqueModel ? 1.0f : 0.5f);
      }
      draws_.push_back(d);
    }
  }

  static KitHandle LoadModelFile(const ModelBase& base, const std::string& name) {
    const std::string path = "display_fixtures/models/" + name + ".mv1";
    if (!WriteModelFile(path, base)) return -1;
    return ModelLoad(path.c_str());
  }

  // Draws the scene in the given order; answers the picture and the GL
  // draws it took.
  CapturedPixels DrawScene(const std::vector<SceneDraw>& draws, uint64_t* calls) const {
    SetClearColor(10, 20, 40);
    ClearTarget();
    AimCamera(Vector3{0.0f, 30.0f, -260.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f});
    SetDepthTest3D(1);
    SetDepthWrite3D(1);
    SetFaceCulling(1);
    Capture();
    const uint64_t before = DrawCalls();
    for (const SceneDraw& d : draws) {
      switch (d.kind) {
        case DrawKind::kAlphaSprite:
          SelectBlendMode(kBlendAlpha, 190);
          DrawCameraSprite(d.at, 0.5f, 0.5f, 26.0f, 0.3f, image_, 1, 0);
          break;
        case DrawKind::kAddSprite:
          SelectBlendMode(kBlendAdd, 255);
          DrawCameraSprite(d.at, 0.5f, 0.5f, 22.0f, 0.0f, image_, 1, 0);
          break;
        case DrawKind::kOpaqueModel:
        case DrawKind::kTranslucentModel:
          SelectBlendMode(kBlendNone, 0);
          RenderModel(d.model);
          break;
      }
    }
    SelectBlendMode(kBlendNone, 0);
    CapturedPixels frame = Capture();
    *calls = DrawCalls() - before;
    return frame;
  }

  // The draws far to near along the view, as the game orders them.
  std::vector<SceneDraw> FarToNear() const {
    std::vector<SceneDraw> sorted = draws_;
    const Vector3 eye{0.0f, 30.0f, -260.0f};
    const Vector3 axis = Normalize3(Vector3{0.0f, 0.0f, 0.0f} - eye);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SceneDraw& a, const SceneDraw& b) {
      return Dot3(a.at - eye, axis) > Dot3(b.at - eye, axis);
    });
    return sorted;
  }

  KitHandle image_ = -1;
  std::vector<SceneDraw> draws_;  // in a pseudo-random order
};

TEST_F(DrawOrderDisplay, BatchedPictureEqualsTheOneDrawnInCallOrder) {
  struct Case {
    const char* name;
    std::vector<SceneDraw> draws;
  };
  const Case cases[] = {{"far to near", FarToNear()}, {"mixed order", draws_}};
  for (const Case& c : cases) {
    uint64_t batchedCalls = 0;
    const CapturedPixels batched = DrawScene(c.draws, &batchedCalls);
    SdlGlSetStrictDrawOrder(true);
    uint64_t strictCalls = 0;
    const CapturedPixels strict = DrawScene(c.draws, &strictCalls);
    SdlGlSetStrictDrawOrder(false);
    EXPECT_GE(strictCalls, c.draws.size()) << c.name << ": every draw on its own";
    EXPECT_LT(batchedCalls * 4, strictCalls) << c.name << ": the batches hold several draws each";
    // The same draws in an order that gives the same picture (rounding and
    // exact depth ties aside: models drawn among the billboards blend a
    // premultiplied colour, which rounds differently under fog).
    EXPECT_LE(DifferingChannels(batched, strict, 2), 12) << c.name;
    // The crowd covers the view: the comparison is of a full picture.
    EXPECT_GT(DifferingChannels(batched, DrawScene({}, &strictCalls), 8), 100000) << c.name;
  }
}

TEST_F(DrawOrderDisplay, FarToNearCrowdTakesFewDraws) {
  uint64_t calls = 0;
  DrawScene(FarToNear(), &calls);
  EXPECT_LE(calls, 10u);
}

// A stage frame of the frame renderer whose DrawList mixes image bullets,
// additive glow bullets, model bullets and Actor models far to near, as a
// crowded fight does.
TEST_F(DrawOrderDisplay, InterleavedStageFrameTakesFewDraws) {
  RenderScene s;
  GameState& st = *s.state;
  MakeRenderScreens(st);
  s.live.fieldOfView = 60.0f;
  s.camera.eye = Vector3{0.0f, 40.0f, -320.0f};
  const KitHandle bulletModel = LoadModelFile(BulletModel(), "frame_bullet");
  const KitHandle cube = LoadModelFile(CubeModel(8.0f, "", ColorF{0.7f, 0.4f, 0.9f, 1.0f}), "frame_cube");
  ASSERT_GT(bulletModel, 0);
  ASSERT_GT(cube, 0);
  uint32_t seed = 23;
  const Vector3 eye = s.camera.eye;
  const Vector3 axis = Normalize3(s.camera.lookAt - eye);
  struct Entry {
    float depth;
    int group;  // -1 an Actor
    int index;
  };
  std::vector<Entry> entries;
  const struct {
    int group;
    GroupType type;
    int count;
  } groups[] = {{0, kGroupImages, 500}, {1, kGroupImageBeams, 150}, {2, kGroupModels, 100}};
  for (const auto& g : groups) {
    Bullet* b = s.MakeGroup(1, g.group, g.count, g.type, 4.0f, 1.5f);
    for (int i = 0; i < g.count; ++i) {
      b[i].handle = g.type == kGroupModels ? CloneModel(bulletModel) : image_;
      b[i].age = 30.0f;
      b[i].lifeLimit = 600.0f;
      const float x = Spread(&seed, 150.0f);
      const float y = Spread(&seed, 110.0f);
      const float z = Spread(&seed, 150.0f);
      b[i].position = Vector3{x, y, z};
      if (g.type == kGroupModels) {
        PlaceModel(b[i].handle, b[i].position);
        ScaleModel(b[i].handle, Vector3{4.0f, 4.0f, 4.0f});
      }
      entries.push_back(Entry{Dot3(b[i].position - eye, axis), g.group, i});
    }
  }
  for (int a = 2; a < 32; ++a) {
    Actor& actor = s.actors[static_cast<size_t>(a)];
    actor.model = CloneModel(cube);
    actor.life = 1.0f;
    const float x = Spread(&seed, 150.0f);
    const float y = Spread(&seed, 110.0f);
    const float z = Spread(&seed, 150.0f);
    actor.position = Vector3{x, y, z};
    PlaceModel(actor.model, actor.position);
    entries.push_back(Entry{Dot3(actor.position - eye, axis), -1, a});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  for (const Entry& e : entries) {
    if (e.group < 0) {
      s.AddActor(e.index, e.depth);
    } else {
      const Bullet& b = s.actors[1].groupBullets[e.group][e.index];
      s.AddBullet(1, e.group, e.index, e.depth, 0, b.position);
    }
  }
  SetDepthTest3D(1);
  SetFaceCulling(1);
  SetDepthWrite3D(1);
  auto drawFrame = [&s] {
    Capture();
    const uint64_t before = DrawCalls();
    DrawFrame(s.work, s.sprites, *s.state, *s.list, s.stageConfig, s.live, s.camera, s.actors.data());
    Capture();
    return DrawCalls() - before;
  };
  const uint64_t batched = drawFrame();
  SdlGlSetStrictDrawOrder(true);
  const uint64_t strict = drawFrame();
  SdlGlSetStrictDrawOrder(false);
  // Every entry on its own would take a draw each; batched, the frame takes
  // a few (the world's billboards and models, its composition).
  EXPECT_GE(strict, entries.size());
  EXPECT_LE(batched, 12u);
}

}  // namespace
