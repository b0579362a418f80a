/*
 * Checks values in the shared constants table kShared. Two colours are checked at compile time,
 * and the rest at run time: chosen corners of the two box-corner arrays, the back vector, and
 * entries of the three-index ending line colour table.
 */
#include "core/shared_constants.h"

#include <gtest/gtest.h>

namespace {

// Usable in constant expressions, hence ready before main and before the kit.
static_assert(kShared.White == 0xFFFFFF);
// Colours pack as 0xRRGGBB. Red 41 shifts into the top byte and green 176 into the middle byte,
// giving 0x29B0B0.
static_assert(kShared.Teal == ((41 << 16) | (176 << 8) | 176));

TEST(SharedConstants, BoxCorners) {
  EXPECT_EQ(kShared.BoxCorners[6].x, -150.0f);
  EXPECT_EQ(kShared.BoxCorners[6].y, -150.0f);
  EXPECT_EQ(kShared.BoxCorners[6].z, -175.0f);
  EXPECT_EQ(kShared.PhantasmBoxCorners[0].x, 175.0f);
  EXPECT_EQ(kShared.PhantasmBoxCorners[0].y, 150.0f);
  EXPECT_EQ(kShared.PhantasmBoxCorners[0].z, 175.0f);
  EXPECT_EQ(kShared.BoxCorners[3].x, 150.0f);
  EXPECT_EQ(kShared.BoxCorners[3].y, -150.0f);
  EXPECT_EQ(kShared.BackVector.z, -1.0f);
}

// Each entry is indexed [first][second][third], and some entries expect 0 instead of a named
// colour.
TEST(SharedConstants, EndingLineColours) {
  EXPECT_EQ(kShared.EndingLineColours[0][2][0], kShared.Brown);
  EXPECT_EQ(kShared.EndingLineColours[0][5][0], 0);
  EXPECT_EQ(kShared.EndingLineColours[1][5][1], kShared.Brown);        // VNVV
  EXPECT_EQ(kShared.EndingLineColours[1][10][1], kShared.DarkViolet);  // BVNN
  EXPECT_EQ(kShared.EndingLineColours[2][3][1], kShared.DarkRed);      // GRKK
  EXPECT_EQ(kShared.EndingLineColours[2][10][3], kShared.Black);       // GGRK
  EXPECT_EQ(kShared.EndingLineColours[2][14][3], 0);
}

}  // namespace
