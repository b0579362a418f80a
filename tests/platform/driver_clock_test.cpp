// The driver clock that benchmarks use to tell GL submission apart: it adds
// up the main thread's CPU time inside driver sections, only while it is on,
// and a section inside another is counted once.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>

#include "platform/sdlgl/sdlgl_driver_clock.h"

namespace {

uint64_t ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Keeps the thread busy for at least `nanoseconds` of its CPU time.
void Spin(uint64_t nanoseconds) {
  const uint64_t start = ThreadCpu();
  volatile uint64_t sink = 0;
  while (ThreadCpu() - start < nanoseconds) sink = sink + 1;
}

constexpr uint64_t kMillisecond = 1000000;

TEST(DriverClock, CountsOnlySectionsWhileOn) {
  SdlGlMeasureDriverTime(false);
  uint64_t before = SdlGlDriverNanoseconds();
  {
    DriverTimeSection section;
    Spin(5 * kMillisecond);
  }
  EXPECT_EQ(SdlGlDriverNanoseconds(), before) << "off: nothing is added";

  SdlGlMeasureDriverTime(true);
  before = SdlGlDriverNanoseconds();
  Spin(20 * kMillisecond);
  EXPECT_EQ(SdlGlDriverNanoseconds(), before) << "work outside sections is not the driver's";
  const uint64_t start = ThreadCpu();
  {
    DriverTimeSection section;
    Spin(5 * kMillisecond);
  }
  const uint64_t span = ThreadCpu() - start;
  const uint64_t added = SdlGlDriverNanoseconds() - before;
  EXPECT_GE(added, 5 * kMillisecond);
  EXPECT_LE(added, span);
  SdlGlMeasureDriverTime(false);
}

TEST(DriverClock, NestedSectionsCountOnce) {
  SdlGlMeasureDriverTime(true);
  const uint64_t before = SdlGlDriverNanoseconds();
  const uint64_t start = ThreadCpu();
  {
    DriverTimeSection outer;
    Spin(10 * kMillisecond);
    {
      DriverTimeSection inner;
      Spin(10 * kMillisecond);
    }
  }
  const uint64_t span = ThreadCpu() - start;
  const uint64_t added = SdlGlDriverNanoseconds() - before;
  // Counted twice, the inner 10 ms would push the total past the span.
  EXPECT_GE(added, 20 * kMillisecond);
  EXPECT_LE(added, span);
  // A section opened while the clock was off and closed after it was turned
  // on adds nothing and leaves later sections counted.
  SdlGlMeasureDriverTime(false);
  const uint64_t beforeMixed = SdlGlDriverNanoseconds();
  {
    DriverTimeSection opened;
    SdlGlMeasureDriverTime(true);
    Spin(2 * kMillisecond);
  }
  const uint64_t afterMixed = SdlGlDriverNanoseconds();
  EXPECT_EQ(afterMixed, beforeMixed);
  {
    DriverTimeSection section;
    Spin(2 * kMillisecond);
  }
  EXPECT_GE(SdlGlDriverNanoseconds() - afterMixed, 2 * kMillisecond);
  SdlGlMeasureDriverTime(false);
}

}  // namespace
