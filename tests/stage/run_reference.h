// Fixed references of the whole-stage runs: for one seed, one player and one
// difficulty, the number of random draws a run makes and the hash its run
// record builds up to its clear (or to the run's end): the moving state of
// every frame, and the whole play state at each step, every sixteenth frame
// and at the end (stage_run.h). Any change that alters play, however slightly, changes one
// of them, so the run's test fails at once instead of only comparing a run
// with itself.
//
// Renewing, when a change of play is meant: run
//   python3 tools/renew_run_references.py <build dir> [ctest -R regex]
// from the source tree. It builds, runs the whole-stage tests with
// QV_RENEW_RUN_REFERENCES=1, under which each run prints its row in the
// table's own form (and does not fail on a difference), writes the rows
// back into the test files by their names, then builds again and reruns the
// tests against them. Review the diff.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

struct RunReference {
  const char* name;  // unique across the tests: the renewal finds the row by it
  std::uint64_t draws;
  std::uint64_t hash;
};

inline bool RenewingRunReferences() {
  const char* v = std::getenv("QV_RENEW_RUN_REFERENCES");
  return v != nullptr && v[0] != '\0' && v[0] != '0';
}

// The row as it is written in a table: {"name", draws, 0xhash},
inline std::string RunReferenceRow(const char* name, std::uint64_t draws, std::uint64_t hash) {
  char row[160];
  std::snprintf(row, sizeof row, "{\"%s\", %" PRIu64 "u, 0x%016" PRIx64 "ull},", name, draws, hash);
  return row;
}

// Compares a run with the row `name` of `table`; `file` is the test file that
// holds the table (pass __FILE__). Renewing, it prints the row the run gives
// instead.
template <std::size_t N>
void ExpectRunReference(const RunReference (&table)[N], const std::string& name, std::uint64_t draws,
                        std::uint64_t hash, const char* file) {
  const std::string row = RunReferenceRow(name.c_str(), draws, hash);
  if (RenewingRunReferences()) {
    std::printf("QV-RUN-REFERENCE %s %s\n", file, row.c_str());
    std::fflush(stdout);
    return;
  }
  const RunReference* want = nullptr;
  for (const RunReference& r : table) {
    if (name == r.name) want = &r;
  }
  ASSERT_NE(nullptr, want) << "no run reference named " << name << "; add " << row;
  EXPECT_EQ(want->draws, draws) << name << ": play changed; if that is meant, renew: " << row;
  EXPECT_EQ(want->hash, hash) << name << ": play changed; if that is meant, renew: " << row;
}
