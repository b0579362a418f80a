// The 3D frame drawn by the real backend against committed reference
// pictures (the 800 x 600 back buffer halved to 400 x 300): a small scene of
// an arena cube, a boss cube, a translucent player, image bullets, an
// elongated bullet, model bullets and an effect sprite, in one eye and in
// the red-cyan stereo view. Run with QV_UPDATE_REFERENCES=1 to write the
// pictures anew after a deliberate change, and review them before committing.
#include <cstdlib>
#include <string>

#include "display_fixture.h"
#include "model_fixtures.h"
#include "platform/kit_3d.h"
#include "platform/kit_image_decode.h"
#include "render/frame_renderer.h"
#include "render/render_scene_fixture.h"

namespace {

constexpr int kTolerance = 12;

// Compares the back buffer with the reference; a few stray pixels along
// triangle edges are allowed for the software rasteriser.
void CompareWithReference(const std::string& name) {
  const CapturedPixels frame = DisplayKit::Capture();
  ASSERT_EQ(frame.width, 800);
  ASSERT_EQ(frame.height, 600);
  const RgbaPicture actual = HalvedCapture(frame);
  ExpectMatchesReference(QV_REFERENCE_DIR, name, actual, kTolerance, 40);
}

// A round bullet image: an opaque disc of the colour on a transparent field.
RgbaPicture Disc(int size, uint8_t r, uint8_t g, uint8_t b) {
  RgbaPicture p = SolidPicture(size, size, r, g, b, 0);
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if ((x - c) * (x - c) + (y - c) * (y - c) <= c * c) p.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
    }
  }
  return p;
}

class WorldDisplay : public DisplayKit {
 protected:
  void SetUp() override {
    DisplayKit::SetUp();
    if (IsSkipped() || !IsKitStarted()) return;
    std::filesystem::create_directories("display_fixtures/models");
    GameState& st = *s.state;
    MakeRenderScreens(st);
    st.stereoImages[0] = Load(SolidPicture(800, 600, 255, 0, 0, 255), "red");
    st.stereoImages[1] = Load(SolidPicture(800, 600, 0, 255, 255, 255), "cyan");
    // A replay with the captions off keeps the 2D layer out of the picture.
    st.playMode = 0;
    s.live.replaySubtitles = 0;
    s.live.replayHelp = 0;
    s.live.fieldOfView = 60.0f;
    st.stageIndex = 0;
    st.sectionFrame = 1000;
    st.normalBackground[0] = 20;
    st.normalBackground[1] = 30;
    st.normalBackground[2] = 60;
    SetClearColor(20, 30, 60);
    // As the game's start-up and the previous frame's present leave them.
    SetDepthTest3D(1);
    SetFaceCulling(1);
    SetDepthWrite3D(1);
    st.arenaModel = Model(CubeModel(40.0f, "", ColorF{0.3f, 0.5f, 0.3f, 1.0f}), "arena");
    PlaceModel(st.arenaModel, Vector3{0.0f, -80.0f, 120.0f});
    s.camera.eye = Vector3{0.0f, 60.0f, -260.0f};
    s.camera.lookAt = Vector3{0.0f, 0.0f, 0.0f};
    // Player at the origin, boss ahead.
    Actor& player = s.actors[0];
    player.model = Model(CubeModel(10.0f, "", ColorF{0.9f, 0.9f, 0.2f, 1.0f}), "player");
    player.life = 1.0f;
    player.position = Vector3{-40.0f, 0.0f, 0.0f};
    PlaceModel(player.model, player.position);
    Actor& boss = s.actors[1];
    boss.model = Model(CubeModel(20.0f, "", ColorF{0.8f, 0.2f, 0.6f, 1.0f}), "boss");
    boss.life = 100.0f;
    boss.position = Vector3{60.0f, 20.0f, 80.0f};
    PlaceModel(boss.model, boss.position);
    Bullet* images = s.MakeGroup(1, 0, 6, kGroupImages, 6.0f, 1.5f);
    images[0].handle = Load(Disc(32, 255, 80, 80), "disc");
    for (int i = 1; i < 6; ++i) {
      images[i].age = 30.0f + i;
      images[i].lifeLimit = 300.0f;
      images[i].position = Vector3{-90.0f + 30.0f * i, 60.0f, 40.0f};
    }
    Bullet* longs = s.MakeGroup(1, 1, 1, kGroupLongImages, 8.0f, 1.5f);
    longs[0].handle = Load(Disc(32, 80, 200, 255), "long");
    longs[0].age = 20.0f;
    longs[0].lifeLimit = 300.0f;
    longs[0].position = Vector3{40.0f, -40.0f, 0.0f};
    longs[0].forward = Normalize3(Vector3{1.0f, 1.0f, 0.0f});
    longs[0].step = Vector3{1.0f, 1.0f, 0.0f};
    Bullet* models = s.MakeGroup(1, 2, 2, kGroupModels, 5.0f, 1.5f);
    for (int i = 0; i < 2; ++i) {
      models[i].handle = Model(BulletModel(), "bullet" + std::to_string(i));
      models[i].age = 10.0f;
      models[i].position = Vector3{-80.0f + 40.0f * i, -50.0f, 20.0f};
      PlaceModel(models[i].handle, models[i].position);
      ScaleModel(models[i].handle, Vector3{8.0f, 8.0f, 8.0f});
    }
    s.sprites[2] = EffectSprite{Load(Disc(32, 250, 250, 250), "spark"), 30, 1, {90.0f, -30.0f, -40.0f}, {}, nullptr};
    // Far to near, as the actor update sorts them.
    s.AddActor(1, 340.0f);
    for (int i = 1; i < 6; ++i) s.AddBullet(1, 0, i, 300.0f + i);
    s.AddBullet(1, 2, 0, 280.0f);
    s.AddActor(0, 260.0f);
    s.AddBullet(1, 1, 0, 255.0f);
    s.AddBullet(1, 2, 1, 240.0f);
    s.AddEffectSprite(2, 220.0f);
  }
  KitHandle Model(const ModelBase& base, const std::string& name) {
    const std::string path = "display_fixtures/models/" + name + ".mv1";
    if (!WriteModelFile(path, base)) return -1;
    return ModelLoad(path.c_str());
  }
  void Draw() { DrawFrame(s.work, s.sprites, *s.state, *s.list, s.stageConfig, s.live, s.camera, s.actors.data()); }
  RenderScene s;
};

TEST_F(WorldDisplay, ReferenceMonoFrame) {
  s.state->playerOpacity = 140;  // aiming: the player comes from its layer, translucent
  Draw();
  CompareWithReference("world_mono");
}

TEST_F(WorldDisplay, ReferenceStereoFrame) {
  s.live.parallax = 6.0f;
  Draw();
  CompareWithReference("world_stereo");
}

}  // namespace
