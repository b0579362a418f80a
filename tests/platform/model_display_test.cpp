// 3D drawing through the sdlgl backend under Xvfb: models (textured, lit,
// fogged, skinned and blended, instanced, outlined), billboards, lines and
// the two stereo eye views, checked at points the kit's own math predicts
// and against committed reference pictures (the back buffer averaged down
// to 200 x 150, compared with a small per-channel tolerance). Run with
// QV_UPDATE_REFERENCES=1 to write the pictures anew after a deliberate
// change, and review them before committing.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display_fixture.h"
#include "model_fixtures.h"
#include "platform/kit_3d.h"
#include "platform/kit_image_decode.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/null/null_backend.h"
#include "platform/sdlgl/sdlgl_backend.h"

namespace {

constexpr int kScale = 4;
constexpr int kSmallWidth = 800 / kScale;
constexpr int kSmallHeight = 600 / kScale;
constexpr int kTolerance = 10;

RgbaPicture Reduce(const CapturedPixels& frame) {
  RgbaPicture out{kSmallWidth, kSmallHeight, {}};
  out.rgba.resize(static_cast<size_t>(kSmallWidth) * kSmallHeight * 4);
  for (int y = 0; y < kSmallHeight; ++y) {
    for (int x = 0; x < kSmallWidth; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          const uint32_t p = frame.pixels[static_cast<size_t>(y * kScale + dy) * frame.width + x * kScale + dx];
          sum[0] += (p >> 16) & 255;
          sum[1] += (p >> 8) & 255;
          sum[2] += p & 255;
        }
      }
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * kSmallWidth + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / (kScale * kScale));
      o[3] = 255;
    }
  }
  return out;
}

void CompareWithReference(const CapturedPixels& frame, const std::string& name) {
  const RgbaPicture actual = Reduce(frame);
  ExpectMatchesReference(QV_REFERENCE_DIR, name, actual, kTolerance);
}

class Display3D : public DisplayKit {
 protected:
  void SetUp() override {
    DisplayKit::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    prefix_ = std::string("display_fixtures/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SelectDrawTarget(-2);
    SetFaceCulling(1);
    SetDepthTest3D(1);
    SetDepthWrite3D(1);
    EnableFog(0);
    EnableDefaultLight(0);
    SetLightAmbient(ColorF{0, 0, 0, 0});
    AimDefaultLight(Vector3{1, -1, 1});
  }

  KitHandle LoadModel(const ModelBase& model, const std::string& name) {
    const std::string path = prefix_ + "_" + name + ".mv1";
    if (!WriteModelFile(path, model)) return kNoHandle;
    return ModelLoad(path.c_str());
  }

  static void Camera(Vector3 eye, Vector3 target) {
    SetClipPlanes(2.0f, 20000.0f);
    SetPerspective(kPi / 3.0f);
    AimCamera(eye, target, Vector3{0, 1, 0});
  }

  // The pixel where the kit's math puts a world point.
  static uint32_t PixelAt(const CapturedPixels& frame, Vector3 world) {
    const Vector3 s = WorldToScreen(world);
    return Pixel(frame, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  }

  static uint64_t Calls3D() { return ActiveBackend().models->drawCallCount(); }

  std::string prefix_;
};

RgbaPicture Checker(int size, int cell) {
  RgbaPicture p{size, size, {}};
  p.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool dark = ((x / cell) + (y / cell)) % 2 == 1;
      uint8_t* o = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
      o[0] = dark ? 200 : 250;
      o[1] = dark ? 40 : 240;
      o[2] = dark ? 40 : 220;
      o[3] = 255;
    }
  }
  return p;
}

TEST_F(Display3D, LitFoggedTexturedModel) {
  ASSERT_TRUE(WriteBytes(prefix_ + "_checker.png", EncodePng(Checker(64, 8))));
  const std::string texture =
      ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("_checker.png");
  const KitHandle cube = LoadModel(CubeModel(10.0f, texture, ColorF{1, 1, 1, 1}), "cube");
  ASSERT_GT(cube, 0);
  const KitHandle far = CloneModel(cube);
  RotateModelEuler(cube, Vector3{0.5f, 0.7f, 0.0f});
  PlaceModel(cube, Vector3{-12.0f, 0.0f, 0.0f});
  PlaceModel(far, Vector3{25.0f, 0.0f, 500.0f});
  RotateModelEuler(far, Vector3{0.3f, -0.4f, 0.0f});
  SetClearColor(40, 60, 90);
  ClearTarget();
  Camera(Vector3{0, 0, -60}, Vector3{0, 0, 0});
  EnableDefaultLight(1);
  AimDefaultLight(Vector3{1, -1, 1});
  SetLightAmbient(ColorF{0.3f, 0.3f, 0.3f, 1.0f});
  EnableFog(1);
  SetFogRgb(40, 60, 90);
  SetFogRange(0.0f, 800.0f);
  ASSERT_EQ(RenderModel(cube), 0);
  ASSERT_EQ(RenderModel(far), 0);
  const CapturedPixels frame = Capture();
  // The far cube sits 560 units away: mostly fog (30% of its own colour).
  const uint32_t farPixel = PixelAt(frame, Vector3{25.0f, 0.0f, 500.0f});
  EXPECT_NE(farPixel, 0x283C5Au);
  EXPECT_TRUE(ColourNear(farPixel, 40 + 60, 60 + 50, 90 + 40, 70));
  EXPECT_NE(PixelAt(frame, Vector3{-12.0f, 0.0f, 0.0f}), 0x283C5Au) << "the near cube is drawn";
  CompareWithReference(frame, "model_lit_fogged");
}

TEST_F(Display3D, SkinnedRibbonInBlendedPoses) {
  const KitHandle left = LoadModel(SkinnedRibbonModel(), "ribbon");
  ASSERT_GT(left, 0);
  const KitHandle middle = CloneModel(left);
  const KitHandle right = CloneModel(left);
  const float weights[3][2] = {{1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
  const KitHandle ribbons[3] = {left, middle, right};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(AttachModelAnimation(ribbons[i], 0), 0);
    ASSERT_EQ(AttachModelAnimation(ribbons[i], 1), 1);
    SetAnimationWeight(ribbons[i], 0, weights[i][0]);
    SetAnimationWeight(ribbons[i], 1, weights[i][1]);
    PlaceModel(ribbons[i], Vector3{-22.0f + 22.0f * i, 0.0f, 0.0f});
  }
  SetClearColor(0, 0, 0);
  ClearTarget();
  Camera(Vector3{0, 10, -60}, Vector3{0, 10, 0});
  for (KitHandle r : ribbons) ASSERT_EQ(RenderModel(r), 0);
  const CapturedPixels frame = Capture();
  // The upper halves lean by +0.8, 0 and -0.8 radians about their middle:
  // a point 8 units up the upper half is ribbon-coloured, the spot where
  // the straight ribbon would have it is not (left and right).
  for (int i = 0; i < 3; ++i) {
    const float lean = (weights[i][0] - weights[i][1]) * kRibbonLean;
    const float x = -22.0f + 22.0f * i;
    const Vector3 upper{x - 8.0f * std::sin(lean), 10.0f + 8.0f * std::cos(lean), 0.0f};
    EXPECT_TRUE(ColourNear(PixelAt(frame, upper), 230, 153, 51, 12)) << "ribbon " << i;
    if (i != 1) {
      EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{x, 18.0f, 0.0f}), 0, 0, 0, 0)) << "ribbon " << i;
    }
    EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{x, 3.0f, 0.0f}), 230, 153, 51, 12)) << "lower half " << i;
  }
  CompareWithReference(frame, "model_skinned_poses");
}

TEST_F(Display3D, BillboardsAndLinesWithDepth) {
  const KitHandle red = Load(SolidPicture(16, 16, 255, 40, 40, 255), "bb_red");
  const KitHandle green = Load(SolidPicture(32, 16, 40, 255, 40, 255), "bb_green");
  const KitHandle cube = LoadModel(CubeModel(5.0f, "", ColorF{0.2f, 0.3f, 1.0f, 1.0f}), "cube");
  ASSERT_GT(red, 0);
  ASSERT_GT(cube, 0);
  SetClearColor(0, 0, 0);
  ClearTarget();
  Camera(Vector3{0, 20, -80}, Vector3{0, 0, 0});
  PlaceModel(cube, Vector3{0, 0, -10});
  ASSERT_EQ(RenderModel(cube), 0);
  // A row of camera-facing sprites (one turned), the middle one behind the
  // cube, and a quad billboard shaped like a long bar.
  for (int i = 0; i < 5; ++i) {
    DrawCameraSprite(Vector3{-30.0f + 15.0f * i, 0.0f, 10.0f}, 0.5f, 0.5f, 10.0f, i == 4 ? kPi / 4 : 0.0f, red, 1, 0);
  }
  const Vector3 bar[4] = {{-20, 3, 0}, {20, 3, 0}, {20, -3, 0}, {-20, -3, 0}};
  DrawQuadBillboard(Vector3{0, 15, 20}, bar, green, 1);
  // Lines: a yellow square on the ground and a white one through the cube.
  const Vector3 square[4] = {{-30, -5, -20}, {30, -5, -20}, {30, -5, 30}, {-30, -5, 30}};
  for (int i = 0; i < 4; ++i) DrawSegment3D(square[i], square[(i + 1) % 4], PackRgb(255, 255, 0));
  DrawSegment3D(Vector3{-20, 0, -10}, Vector3{20, 0, -10}, PackRgb(255, 255, 255));
  const CapturedPixels frame = Capture();
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{-30, 0, 10}), 255, 40, 40, 2));
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{0, 15, 20}), 40, 255, 40, 2));
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{15, 15, 20}), 40, 255, 40, 2));
  // The middle sprite is hidden by the cube in front of it.
  EXPECT_FALSE(ColourNear(PixelAt(frame, Vector3{0, 0, 10}), 255, 40, 40, 60));
  // The line through the cube shows in front of it only outside the cube.
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{15, 0, -10}), 255, 255, 255, 2));
  CompareWithReference(frame, "billboards_lines");
}

// The two eyes of the stereo view: shifted along the camera's right axis,
// both looking at the same target, each with its own view centre.
TEST_F(Display3D, StereoEyeViews) {
  const KitHandle cube = LoadModel(CubeModel(6.0f, "", ColorF{0.9f, 0.9f, 0.9f, 1.0f}), "cube");
  const KitHandle bullet = LoadModel(BulletModel(), "bullet");
  ASSERT_GT(cube, 0);
  ASSERT_GT(bullet, 0);
  RotateModelEuler(cube, Vector3{0.4f, 0.6f, 0.0f});
  const Vector3 target{0, 0, 0};
  const float shift[2] = {4.0f, -4.0f};
  const float centreX[2] = {380.0f, 420.0f};
  const char* names[2] = {"stereo_eye_0", "stereo_eye_1"};
  for (int eye = 0; eye < 2; ++eye) {
    SetClearColor(0, 0, 0);
    ClearTarget();
    SetClipPlanes(2.0f, 20000.0f);
    SetViewCentre(centreX[eye], 300.0f);
    SetPerspective(kPi / 3.0f);
    // The camera's right axis for an eye at -z looking at +z is +x.
    AimCamera(Vector3{shift[eye], 0, -50}, target, Vector3{0, 1, 0});
    EnableDefaultLight(1);
    SetLightAmbient(ColorF{0.25f, 0.25f, 0.25f, 1});
    AimDefaultLight(Vector3{0, 0, 1});
    ASSERT_EQ(RenderModel(cube), 0);
    for (int i = 0; i < 6; ++i) {
      PlaceModel(bullet, Vector3{-25.0f + 10.0f * i, 12.0f, -10.0f + 8.0f * i});
      ASSERT_EQ(RenderModel(bullet), 0);
    }
    const CapturedPixels frame = Capture();
    // The target lands on the view centre in both eyes.
    const Vector3 s = WorldToScreen(target);
    EXPECT_NEAR(s.x, centreX[eye], 1e-3f);
    EXPECT_FALSE(ColourNear(Pixel(frame, static_cast<int>(centreX[eye]), 300), 0, 0, 0, 10));
    EXPECT_TRUE(ColourNear(Pixel(frame, static_cast<int>(centreX[eye]) + 120, 300), 0, 0, 0, 0));
    CompareWithReference(frame, names[eye]);
  }
}

// Where the renderer puts a small model is where WorldToScreen says, for
// centred and off-centre views.
TEST_F(Display3D, DrawnPositionsMatchWorldToScreen) {
  const KitHandle bullet = LoadModel(BulletModel(), "bullet");
  ASSERT_GT(bullet, 0);
  const Vector3 points[] = {{0, 0, 0}, {20, 10, 5}, {-30, -15, 40}, {5, 25, -20}};
  const float centres[][2] = {{400, 300}, {330, 260}};
  for (const auto& c : centres) {
    for (const Vector3& p : points) {
      SetClearColor(0, 0, 0);
      ClearTarget();
      SetClipPlanes(2.0f, 20000.0f);
      SetPerspective(kPi / 3.0f);
      SetViewCentre(c[0], c[1]);
      AimCamera(Vector3{10, 20, -80}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
      PlaceModel(bullet, p);
      ASSERT_EQ(RenderModel(bullet), 0);
      const CapturedPixels frame = Capture();
      double sx = 0;
      double sy = 0;
      int n = 0;
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          if (Pixel(frame, x, y) != 0) {
            sx += x + 0.5;
            sy += y + 0.5;
            ++n;
          }
        }
      }
      ASSERT_GT(n, 4);
      const Vector3 expected = WorldToScreen(p);
      EXPECT_NEAR(sx / n, expected.x, 1.0) << p.x << " " << p.y << " " << p.z;
      EXPECT_NEAR(sy / n, expected.y, 1.0) << p.x << " " << p.y << " " << p.z;
    }
  }
}

TEST_F(Display3D, CullingModesByWinding) {
  // One quad facing up, seen from above and from below.
  const KitHandle quad = LoadModel(GridModel(1, 20.0f), "quad");
  ASSERT_GT(quad, 0);
  PlaceModel(quad, Vector3{-10, 0, -10});
  struct Case {
    int mode;
    float eyeY;
    bool visible;
  };
  const Case cases[] = {{0, 40, true}, {0, -40, true}, {1, 40, true}, {1, -40, false}, {2, 40, false}, {2, -40, true}};
  for (const Case& c : cases) {
    SetClearColor(0, 0, 0);
    ClearTarget();
    SetFaceCulling(c.mode);
    SetClipPlanes(2.0f, 20000.0f);
    SetPerspective(kPi / 3.0f);
    AimCamera(Vector3{0, c.eyeY, -5}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    ASSERT_EQ(RenderModel(quad), 0);
    const uint32_t p = Pixel(Capture(), 400, 300);
    EXPECT_EQ(p != 0, c.visible) << "mode " << c.mode << " eye y " << c.eyeY;
  }
}

TEST_F(Display3D, PerModelDepthTestOpacityAndVisibility) {
  const KitHandle nearCube = LoadModel(CubeModel(5.0f, "", ColorF{1, 0, 0, 1}), "near");
  const KitHandle farCube = LoadModel(CubeModel(10.0f, "", ColorF{0, 0, 1, 1}), "far");
  PlaceModel(farCube, Vector3{0, 0, 30});
  auto draw = [&](bool farFirst = false) {
    SetClearColor(0, 0, 0);
    ClearTarget();
    Camera(Vector3{0, 0, -50}, Vector3{0, 0, 0});
    if (farFirst) RenderModel(farCube);
    RenderModel(nearCube);
    if (!farFirst) RenderModel(farCube);
    return Pixel(Capture(), 400, 300);
  };
  EXPECT_TRUE(ColourNear(draw(), 255, 0, 0, 1)) << "the near cube hides the far one";
  SetModelDepthTest(farCube, 0);
  EXPECT_TRUE(ColourNear(draw(), 0, 0, 255, 1)) << "without its depth test the far cube draws over";
  SetModelDepthTest(farCube, 1);
  SetDepthTest3D(0);
  EXPECT_TRUE(ColourNear(draw(), 0, 0, 255, 1)) << "nor with the 3D state's depth test off";
  SetDepthTest3D(1);
  SetDepthWrite3D(0);
  EXPECT_TRUE(ColourNear(draw(), 0, 0, 255, 1)) << "nor when the near cube wrote no depth";
  SetDepthWrite3D(1);
  EXPECT_TRUE(ColourNear(draw(), 255, 0, 0, 1));
  SetModelOpacity(nearCube, 0.5f);
  SetModelDepthWrite(nearCube, 0);
  EXPECT_TRUE(ColourNear(draw(true), 128, 0, 128, 3)) << "half the near cube over the far one";
  EXPECT_TRUE(ColourNear(draw(false), 0, 0, 255, 1)) << "without its depth write the far cube draws over";
  ShowModel(nearCube, 0);
  EXPECT_TRUE(ColourNear(draw(), 0, 0, 255, 1)) << "a hidden model draws nothing";
}

TEST_F(Display3D, EmissiveAndAmbientScales) {
  ModelBase model = CubeModel(5.0f, "", ColorF{0.5f, 0.5f, 0.5f, 1});
  model.materials[0].emissive = ColorF{0.0f, 0.4f, 0.0f, 1};
  model.materials[0].ambient = ColorF{1.0f, 0.0f, 0.0f, 1};
  const KitHandle cube = LoadModel(model, "cube");
  auto draw = [&]() {
    SetClearColor(0, 0, 0);
    ClearTarget();
    Camera(Vector3{0, 0, -50}, Vector3{0, 0, 0});
    EnableDefaultLight(1);
    AimDefaultLight(Vector3{0, 0, -1});  // from behind: no direct light on the front face
    SetLightAmbient(ColorF{0.5f, 0.5f, 0.5f, 1});
    RenderModel(cube);
    return Pixel(Capture(), 400, 300);
  };
  EXPECT_TRUE(ColourNear(draw(), 128, 102, 0, 3));
  SetModelEmissiveScale(cube, ColorF{0, 0.5f, 0, 1});
  SetModelAmbientScale(cube, ColorF{0.5f, 0, 0, 1});
  EXPECT_TRUE(ColourNear(draw(), 64, 51, 0, 3));
}

TEST_F(Display3D, InstancesOfOneModelShareADrawCall) {
  const KitHandle bullet = LoadModel(BulletModel(), "bullet");
  std::vector<KitHandle> copies;
  for (int i = 0; i < 200; ++i) copies.push_back(CloneModel(bullet));
  SetClearColor(0, 0, 0);
  ClearTarget();
  Camera(Vector3{0, 0, -100}, Vector3{0, 0, 0});
  Capture();
  const uint64_t before = Calls3D();
  for (int i = 0; i < 200; ++i) {
    PlaceModel(copies[i], Vector3{-50.0f + (i % 20) * 5.0f, -25.0f + (i / 20) * 5.0f, 0.0f});
    SetModelOpacity(copies[i], 0.5f + (i % 2) * 0.5f);
    RenderModel(copies[i]);
  }
  const CapturedPixels frame = Capture();
  EXPECT_EQ(Calls3D() - before, 1u) << "one mesh, one state: one instanced call";
  EXPECT_NE(PixelAt(frame, Vector3{-50, -25, 0}), 0u);
  EXPECT_NE(PixelAt(frame, Vector3{45, 20, 0}), 0u);
  // A change of the state the instances share (the light's direction)
  // splits the batch.
  EnableDefaultLight(1);
  AimDefaultLight(Vector3{1.0f, -1.0f, 1.0f});
  const uint64_t second = Calls3D();
  for (int i = 0; i < 200; ++i) {
    if (i == 100) AimDefaultLight(Vector3{0.0f, 0.0f, 1.0f});
    RenderModel(copies[i]);
  }
  Capture();
  EXPECT_EQ(Calls3D() - second, 2u);
  AimDefaultLight(Vector3{1.0f, -1.0f, 1.0f});
  // Fog travels with each instance: turning it on halfway keeps one call,
  // and only the second half is fogged (white fog, ending in front of them).
  ClearTarget();
  const uint64_t third = Calls3D();
  SetFogRgb(255, 255, 255);
  SetFogRange(0.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    if (i == 100) EnableFog(1);
    RenderModel(copies[i]);
  }
  const CapturedPixels fogged = Capture();
  EnableFog(0);
  EXPECT_EQ(Calls3D() - third, 1u);
  EXPECT_NE(PixelAt(fogged, Vector3{-50, -25, 0}), 0xFFFFFFu);
  EXPECT_NE(PixelAt(fogged, Vector3{-50, -25, 0}), 0u);
  EXPECT_EQ(PixelAt(fogged, Vector3{45, 20, 0}), 0xFFFFFFu);
}

TEST_F(Display3D, BillboardsShareACallAndKeepTheirPlaceAmong2DDraws) {
  const KitHandle a = Load(SolidPicture(16, 16, 255, 0, 0, 255), "bb_a");
  const KitHandle b = Load(SolidPicture(8, 8, 0, 0, 255, 255), "bb_b");
  ASSERT_GT(a, 0);
  SetClearColor(0, 0, 0);
  ClearTarget();
  Camera(Vector3{0, 0, -100}, Vector3{0, 0, 0});
  Capture();
  const uint64_t before = Calls3D();
  // Images in one atlas page: 500 billboards of two images, one call (the
  // light, which billboards do not use, may change in between).
  for (int i = 0; i < 500; ++i) {
    EnableDefaultLight(i % 3 == 0);
    DrawCameraSprite(Vector3{-50.0f + (i % 25) * 4.0f, -40.0f + (i / 25) * 4.0f, 0.0f}, 0.5f, 0.5f, 3.0f, 0.0f,
                     i % 2 ? a : b, 1, 0);
  }
  // A 2D rectangle drawn afterwards lies over them; a billboard after it
  // lies over the rectangle.
  DrawRect(390, 290, 410, 310, PackRgb(0, 255, 0), 1);
  DrawCameraSprite(Vector3{0, 0, 0}, 0.5f, 0.5f, 1.0f, 0.0f, a, 1, 0);
  const CapturedPixels frame = Capture();
  EXPECT_EQ(Calls3D() - before, 2u);
  EXPECT_TRUE(ColourNear(Pixel(frame, 400, 300), 255, 0, 0, 1));
  EXPECT_TRUE(ColourNear(Pixel(frame, 408, 300), 0, 255, 0, 1));
}

// Model textures come through the file layer by the names the model gives,
// beside the model file: a colour image and an alpha image whose grey
// level becomes the alpha. The pictures are read when the model loads.
TEST_F(Display3D, ModelTexturesThroughTheFileLayer) {
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  RgbaPicture half = SolidPicture(16, 16, 255, 255, 255, 255);
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) {
      for (int c = 0; c < 3; ++c) half.rgba[(y * 16 + x) * 4 + c] = 0;
    }
  }
  ASSERT_TRUE(WriteBytes(prefix_ + "_green.png", EncodePng(SolidPicture(16, 16, 0, 255, 0, 255))));
  ASSERT_TRUE(WriteBytes(prefix_ + "_half.png", EncodeGreyPng(half)));
  ModelBase model = CubeModel(10.0f, name + "_green.png", ColorF{1, 1, 1, 1});
  model.textures[0].alphaFile = name + "_half.png";
  const KitHandle cube = LoadModel(model, "cube");
  ASSERT_GT(cube, 0);
  ModelBase plain = CubeModel(10.0f, name + "_green.png", ColorF{1, 0.5f, 0, 1});
  const KitHandle orange = LoadModel(plain, "orange");
  ASSERT_GT(orange, 0);
  // The pictures are read once, when the model loads: the colour image
  // going away afterwards changes nothing, and a new load of it now fails.
  std::filesystem::remove(prefix_ + "_green.png");
  EXPECT_EQ(LoadModel(model, "again"), kNoHandle);
  SetClearColor(0, 0, 80);
  ClearTarget();
  Camera(Vector3{0, 0, -60}, Vector3{0, 0, 0});
  PlaceModel(cube, Vector3{-12, 0, 0});
  PlaceModel(orange, Vector3{12, 0, 0});
  RenderModel(cube);
  RenderModel(orange);
  const CapturedPixels frame = Capture();
  // The orange material tints the green picture; the cube's left half
  // (alpha 1) is green and its right half (alpha 0) lets the clear colour
  // show.
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{12, 0, -10}), 0, 128, 0, 1));
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{-17, 0, -10}), 0, 255, 0, 1));
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{-7, 0, -10}), 0, 0, 80, 1));
}

TEST_F(Display3D, OutlinesAppearOnlyWithAWidth) {
  ModelBase model = CubeModel(8.0f, "", ColorF{1, 0.2f, 0.2f, 1});
  model.materials[0].hasToon = true;
  model.materials[0].toon.colour = ColorF{0.0f, 1.0f, 0.0f, 1.0f};
  const KitHandle cube = LoadModel(model, "cube");
  auto draw = [&]() {
    SetClearColor(0, 0, 0);
    ClearTarget();
    Camera(Vector3{0, 0, -50}, Vector3{0, 0, 0});
    RenderModel(cube);
    return Capture();
  };
  // Just outside the front face's right edge.
  const Vector3 edge{9.0f, 0.0f, -8.0f};
  CapturedPixels frame = draw();
  EXPECT_TRUE(ColourNear(PixelAt(frame, edge), 0, 0, 0, 0));
  ASSERT_EQ(SetOutlineWidth(cube, 0, 2.0f), 0);
  frame = draw();
  EXPECT_TRUE(ColourNear(PixelAt(frame, edge), 0, 255, 0, 1));
  EXPECT_TRUE(ColourNear(PixelAt(frame, Vector3{0, 0, -8}), 255, 51, 51, 1)) << "the model stays in front";
}

// A scripted use of models, drawing between the steps, and everything the
// game can read back along the way.
std::vector<float> ScriptedModelState(const std::string& prefix) {
  std::vector<float> out;
  auto add = [&out](Vector3 v) { out.insert(out.end(), {v.x, v.y, v.z}); };
  WriteModelFile(prefix + "_parity_ribbon.mv1", SkinnedRibbonModel());
  WriteModelFile(prefix + "_parity_cube.mv1", CubeModel(4.0f, "", ColorF{1, 1, 1, 1}));
  const KitHandle ribbon = ModelLoad((prefix + "_parity_ribbon.mv1").c_str());
  const KitHandle cube = ModelLoad((prefix + "_parity_cube.mv1").c_str());
  const KitHandle copy = CloneModel(cube);
  out.push_back(static_cast<float>(ribbon > 0) + static_cast<float>(cube > 0) + static_cast<float>(copy > 0));
  SetClipPlanes(2.0f, 20000.0f);
  AimCamera(Vector3{0, 5, -60}, Vector3{0, 5, 0}, Vector3{0, 1, 0});
  AttachModelAnimation(ribbon, 0);
  AttachModelAnimation(ribbon, 1);
  BuildModelCollision(ribbon, -1, 8, 8, 8);
  BuildModelCollision(copy, -1, 8, 8, 8);
  for (int step = 0; step < 6; ++step) {
    const float t = static_cast<float>(step) / 5.0f;
    SetAnimationWeight(ribbon, 0, 1.0f - t);
    SetAnimationWeight(ribbon, 1, t);
    PlaceModel(copy, Vector3{-10.0f + 4.0f * step, 0.0f, 0.0f});
    ScaleModel(copy, Vector3{1.0f + t, 1.0f, 1.0f});
    OrientModelByAxes(copy, Vector3{t, 0.0f, 1.0f}, Vector3{0, 1, 0}, t);
    SetModelOpacity(copy, 1.5f - t * 2.0f);
    ShowModel(cube, step % 2);
    RefreshModelCollision(ribbon, -1);
    RefreshModelCollision(copy, -1);
    ClearTarget();
    out.push_back(static_cast<float>(RenderModel(ribbon)));
    out.push_back(static_cast<float>(RenderModel(cube)));
    out.push_back(static_cast<float>(RenderModel(copy)));
    add(ModelPosition(copy));
    add(ModelScale(copy));
    out.push_back(ModelOpacity(copy));
    out.push_back(static_cast<float>(IsModelShown(cube)));
    out.push_back(ModelAnimationWeight(ribbon, 0));
    out.push_back(ModelAnimationWeight(ribbon, 1));
    const Matrix4 tip = ModelFrameMatrix(ribbon, 1);
    const Matrix4 placed = ModelMatrix(copy);
    out.insert(out.end(), &tip.m[0][0], &tip.m[0][0] + 16);
    out.insert(out.end(), &placed.m[0][0], &placed.m[0][0] + 16);
    for (const Vector3& c :
         {Vector3{0, 18, 0}, Vector3{-6, 16, 0}, Vector3{6, 16, 0}, Vector3{-10.0f + 4.0f * step, 0, -4}}) {
      for (KitHandle m : {ribbon, copy}) {
        const ModelHitResult r = SphereHitsModel(m, -1, c, 1.5f);
        out.push_back(static_cast<float>(r.hitCount));
        FreeHitList(r.hitList);
      }
    }
    add(WorldToScreen(Vector3{3, 4, 5}));
  }
  DestroyModel(ribbon);
  DestroyModel(cube);
  DestroyModel(copy);
  return out;
}

TEST_F(Display3D, NullBackendKeepsTheSameModelState) {
  const std::vector<float> drawn = ScriptedModelState(prefix_);
  StopKit();
  ResetNullBackend();
  ASSERT_TRUE(SelectKitBackend(NullBackend()));
  ASSERT_EQ(StartKit(), 0);
  ResetCameraAndProjection();
  const std::vector<float> headless = ScriptedModelState(prefix_);
  StopKit();
  ASSERT_TRUE(SelectKitBackend(SdlGlBackend()));
  ASSERT_EQ(drawn.size(), headless.size());
  EXPECT_EQ(drawn.front(), 3.0f) << "all three models loaded";
  int hits = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i], headless[i]) << "value " << i;
  }
  for (float v : drawn) hits += v > 0.0f;
  EXPECT_GT(hits, 100);
}

}  // namespace
