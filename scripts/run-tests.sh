#!/usr/bin/env bash
# Runs the built tests, started by ./test under Xvfb: the release build's,
# then the sanitizer build's. Any test that fails fails the run, and no test
# is run a second time: the game is deterministic, so a test that fails only
# now and then is a fault of its own. The failed tests are named once more at
# the end with what they printed, where a short log still shows them.
#   scripts/run-tests.sh JOBS
set -uo pipefail
jobs="$1"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
status=0

# run_ctest TITLE BUILD [CTEST ARGS...]: runs the tests; when one fails, adds
# the names of the failed tests and their output to the report.
run_ctest() {
  local title="$1" build="$2"
  shift 2
  local temporary="$build/Testing/Temporary"
  # ctest leaves an earlier run's list of failures in place when all pass.
  rm -f "$temporary/LastTestsFailed.log"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" && return 0
  status=1
  {
    echo "== $title tests that failed:"
    if [ -s "$temporary/LastTestsFailed.log" ]; then
      sed 's/^[0-9]*://' "$temporary/LastTestsFailed.log"
      # Each failed test's record in ctest's log, from its "Testing:" line to
      # the next test's.
      awk -v failed="$temporary/LastTestsFailed.log" '
        BEGIN { while ((getline line < failed) > 0) { sub(/^[0-9]+:/, "", line); want[line] = 1 } }
        /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); show = (name in want) }
        show' "$temporary/LastTest.log"
    else
      echo "(ctest failed without naming a test; its output above says why)"
    fi
  } >>"$report"
}

run_ctest release build
run_ctest sanitizer build-asan -LE display
# The display tests scan no thread-local storage for leaks: the main thread's
# dynamic thread-local table can keep a stale entry of a library the GL driver
# or the window system loaded, and scanning it made LeakSanitizer crash at
# exit. Skipping it can only report more, never hide a leak; the loader's
# records it would have found are suppressed by name.
LSAN_OPTIONS="$LSAN_OPTIONS:use_tls=0" run_ctest "sanitizer display" build-asan -L display

if [ "$status" -ne 0 ]; then cat "$report"; fi
exit "$status"
