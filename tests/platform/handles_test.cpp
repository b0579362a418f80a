/*
 * Checks the handle registry's rules: handles are positive, differ between registries of different
 * kinds, and are refused by a registry of another kind. A released handle stays dead even after
 * its slot is reused under a new handle, and the generation carried in a handle stays above zero
 * over many reuses.
 */
#include <gtest/gtest.h>

#include "platform/kit_handles.h"

namespace {

TEST(HandleRegistry, HandlesArePositiveAndCarryTheirKind) {
  HandleRegistry<int> images(HandleKind::Image);
  HandleRegistry<int> sounds(HandleKind::Sound);
  const KitHandle image = images.Add(7);
  const KitHandle sound = sounds.Add(9);
  EXPECT_GT(image, 0);
  EXPECT_GT(sound, 0);
  EXPECT_NE(image, sound);
  ASSERT_NE(images.Get(image), nullptr);
  EXPECT_EQ(*images.Get(image), 7);
  // A handle of another kind, a negative handle and zero name nothing.
  EXPECT_EQ(images.Get(sound), nullptr);
  EXPECT_EQ(sounds.Get(image), nullptr);
  // Zero, negatives, 1 and the largest int are all refused, even though the registry has issued a
  // live handle.
  for (KitHandle bad : {-1, -2, 0, 1, 0x7FFFFFFF}) EXPECT_EQ(images.Get(bad), nullptr) << bad;
  EXPECT_FALSE(images.Release(-1));
}

TEST(HandleRegistry, ReleasedHandlesStayDeadWhenTheSlotIsReused) {
  HandleRegistry<int> models(HandleKind::Model);
  const KitHandle a = models.Add(1);
  const KitHandle b = models.Add(2);
  EXPECT_TRUE(models.Release(a));
  EXPECT_FALSE(models.Release(a));
  const KitHandle c = models.Add(3);
  EXPECT_EQ(HandleSlotOf(c), HandleSlotOf(a));  // lowest free slot first
  EXPECT_NE(c, a);
  EXPECT_EQ(models.Get(a), nullptr);
  EXPECT_EQ(*models.Get(c), 3);
  EXPECT_EQ(*models.Get(b), 2);
  EXPECT_EQ(models.LiveCount(), 2);
  models.ReleaseAll();
  EXPECT_EQ(models.Get(b), nullptr);
  EXPECT_EQ(models.LiveCount(), 0);
}

TEST(HandleRegistry, GenerationWrapsWithoutReachingZero) {
  HandleRegistry<int> fonts(HandleKind::Font);
  KitHandle last = 0;
  // With one entry live at a time and the lowest free slot taken first, every cycle reuses one
  // slot. Its generation therefore moves on at each add, and the check after each add catches a
  // zero at any step.
  for (int i = 0; i < 300; ++i) {
    last = fonts.Add(i);
    ASSERT_GT(HandleGenerationOf(last), 0);
    ASSERT_TRUE(fonts.Release(last));
  }
  EXPECT_EQ(fonts.Get(last), nullptr);
}

}  // namespace
