// Switching between a window and full screen; the 800 x 600 back buffer is
// kept whatever the window's size.
#include "display_fixture.h"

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

}  // namespace
