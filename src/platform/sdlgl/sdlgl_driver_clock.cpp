/*
 * Adds up main-thread CPU time across nested DriverTimeSection lifetimes in one process-wide
 * clock: only the outermost section reads the thread's CPU clock on entry and adds the elapsed
 * time on exit, while inner sections only move the depth.
 */
#include "platform/sdlgl/sdlgl_driver_clock.h"

#include <time.h>

namespace {

struct DriverClock {
  bool on = false;
  int depth = 0;
  uint64_t total = 0;
};

DriverClock& Clock() {
  static DriverClock clock;
  return clock;
}

uint64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

}  // namespace

void SdlGlMeasureDriverTime(bool on) { Clock().on = on; }

uint64_t SdlGlDriverNanoseconds() { return Clock().total; }

DriverTimeSection::DriverTimeSection() {
  DriverClock& c = Clock();
  // A section made while measuring is off is never counted, even if measuring starts before it
  // ends.
  if (!c.on) return;
  entered_ = true;
  if (c.depth++ > 0) return;
  counting_ = true;
  start_ = ThreadCpuNanoseconds();
}

DriverTimeSection::~DriverTimeSection() {
  DriverClock& c = Clock();
  if (!entered_) return;
  --c.depth;
  if (counting_) c.total += ThreadCpuNanoseconds() - start_;
}
