// The main thread's CPU time spent inside the GL calls that hand work to the
// driver (uploads, draws, clears, target switches, blits, the swap), kept so
// benchmarks can tell the kit's own per-frame work from the driver's. Off
// until asked for: reading a thread's CPU clock costs a system call.
#pragma once

#include <cstdint>

// Starts (or stops) adding up; the total is kept.
void SdlGlMeasureDriverTime(bool on);
// Nanoseconds of main-thread CPU time spent in driver sections so far.
uint64_t SdlGlDriverNanoseconds();

// Counts its lifetime as driver time. Sections may nest: only the outermost
// counts.
class DriverTimeSection {
 public:
  DriverTimeSection();
  ~DriverTimeSection();
  DriverTimeSection(const DriverTimeSection&) = delete;
  DriverTimeSection& operator=(const DriverTimeSection&) = delete;

 private:
  uint64_t start_ = 0;
  bool entered_ = false;
  bool counting_ = false;
};
