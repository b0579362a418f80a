// Which member of a road's wave series falls on a frame.
#include "scripts/wave_series.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveSeries, MembersFallOnTheirFramesOnly) {
  const Series s{80, 10, 5};  // frames 80, 90, 100, 110, 120
  struct Case {
    int t;
    int member;
  };
  const Case cases[] = {{79, -1}, {80, 0}, {85, -1}, {90, 1}, {120, 4}, {130, -1}, {-80, -1}, {0, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.member, MemberOf(s, c.t)) << "t " << c.t;
  // The same series named by its last member.
  EXPECT_EQ(4, SeriesMember(120, 80, 10, 4));
  EXPECT_EQ(-1, SeriesMember(130, 80, 10, 4));
}

TEST(WaveSeries, AStepThatIsNotPositiveHasNoMembers) {
  for (const int step : {0, -10}) {
    EXPECT_EQ(-1, MemberOf(Series{80, step, 5}, 80)) << step;
    EXPECT_EQ(-1, MemberOf(Series{80, step, 5}, 70)) << step;
  }
}

}  // namespace
