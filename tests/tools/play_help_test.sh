#!/usr/bin/env bash
# ./play --help and -h print the usage and end at once with status 0 (never
# taking the word for a data directory); another option is refused.
#   play_help_test.sh PLAY_SCRIPT
set -uo pipefail
play="$1"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
for word in --help -h; do
  out="$(bash "$play" "$word" 2>/dev/null)"
  status=$?
  [ $status -eq 0 ] || fail "$word: status $status"
  [[ "$out" == "usage: ./play [DATA_DIR]"* ]] || fail "$word: no usage on stdout: $out"
  [[ "$out" == *"Z opens the menu"* ]] || fail "$word: the usage does not say how to open the menu"
done
err="$(bash "$play" --data 2>&1 >/dev/null)"
status=$?
[ $status -eq 2 ] || fail "--data: status $status, expected 2"
[[ "$err" == "usage: ./play"* ]] || fail "--data: no usage on stderr: $err"
[ $failures -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
