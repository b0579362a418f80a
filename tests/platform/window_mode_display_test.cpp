// Switching between a window and full screen, and how the 800 x 600 back
// buffer fills a window of another shape: scaled with its aspect kept,
// centred, the rest black; the view rectangle picks the part shown.
#include <SDL.h>

#include "display_fixture.h"
#include "platform/sdlgl/sdlgl_draw2d.h"

namespace {

TEST_F(DisplayKit, FullScreenAndBackKeepTheBackBuffer) {
  const KitHandle image = Load(SolidPicture(10, 10, 0, 255, 0, 255), "green");
  ASSERT_EQ(SetWindowed(0), 0);
  PumpMessages();
  int width = 0;
  int height = 0;
  ASSERT_TRUE(SdlGlWindowInfo(nullptr, &width, &height));
  EXPECT_GE(width, 800);
  SetBackBufferViewRect(0, 0, 800, 600);
  ClearTarget();
  BlitImage(790, 590, image, 0);
  PresentFrame();
  CapturedPixels frame = Capture();
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 600);
  EXPECT_TRUE(ColourNear(Pixel(frame, 799, 599), 0, 255, 0, 0));

  ASSERT_EQ(SetWindowed(1), 0);
  PumpMessages();
  ASSERT_TRUE(SdlGlWindowInfo(nullptr, &width, &height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
  ClearTarget();
  BlitImage(0, 0, image, 0);
  PresentFrame();
  frame = Capture();
  EXPECT_TRUE(ColourNear(Pixel(frame, 0, 0), 0, 255, 0, 0));
}

TEST_F(DisplayKit, AWiderWindowShowsThePictureCentredBetweenBars) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 600);
  PumpMessages();
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width != 1000 || height != 600) GTEST_SKIP() << "the window kept its size";
  // The window system takes the new size over at the next swap.
  PresentFrame();
  PumpMessages();
  // Left half red, right half blue.
  SetClearColor(0, 0, 255);
  ClearTarget();
  DrawRect(0, 0, 400, 600, PackRgb(255, 0, 0), 1);
  CapturedPixels shown;
  ASSERT_TRUE(SdlGlCaptureWindowPicture(window, &shown));
  EXPECT_TRUE(ColourNear(Pixel(shown, 50, 300), 0, 0, 0, 0)) << "left bar";
  EXPECT_TRUE(ColourNear(Pixel(shown, 101, 300), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 498, 300), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 502, 300), 0, 0, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 898, 300), 0, 0, 255, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 950, 300), 0, 0, 0, 0)) << "right bar";

  // The top-left quarter of the back buffer, enlarged to the window's height.
  SetBackBufferViewRect(0, 0, 400, 300);
  ASSERT_TRUE(SdlGlCaptureWindowPicture(window, &shown));
  EXPECT_TRUE(ColourNear(Pixel(shown, 500, 300), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 102, 10), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 898, 590), 255, 0, 0, 0));
  EXPECT_TRUE(ColourNear(Pixel(shown, 95, 300), 0, 0, 0, 0));
  // An empty rectangle shows the whole back buffer again.
  SetBackBufferViewRect(0, 0, 0, 0);
  ASSERT_TRUE(SdlGlCaptureWindowPicture(window, &shown));
  EXPECT_TRUE(ColourNear(Pixel(shown, 700, 300), 0, 0, 255, 0));
}

}  // namespace
