#!/usr/bin/env bash
# ./play checks its arguments before it installs or builds anything: --help
# and -h print the usage and end at once with status 0 (never taking the word
# for a data directory); an unknown option or a second argument is named and
# refused with the usage, status 2; a directory that does not exist is named,
# status 1.
#   play_help_test.sh PLAY_SCRIPT
set -uo pipefail
play="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Stand-ins for the installer and the build, which log that they were asked
# and fail, so that a case which reaches them stops there.
stubs="$work/stubs"
calls="$work/calls"
mkdir -p "$stubs"
for tool in dpkg-query apt-get sudo cmake ninja; do
  printf '#!/bin/sh\necho %s >>"%s"\nexit 1\n' "$tool" "$calls" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done

# run ARG...: ./play with the stand-ins first on PATH; sets out, err, status
# and reached (what of the installer and build it asked for).
run() {
  : >"$calls"
  out="$(cd "$work" && PATH="$stubs:$PATH" bash "$play" "$@" 2>"$work/err")"
  status=$?
  err="$(cat "$work/err")"
  reached="$(tr '\n' ' ' <"$calls")"
}

for word in --help -h; do
  run "$word"
  [ $status -eq 0 ] || fail "$word: status $status"
  [[ "$out" == "usage: ./play [DATA_DIR]"* ]] || fail "$word: no usage on stdout: $out"
  [[ "$out" == *"Z opens the menu"* ]] || fail "$word: the usage does not say how to open the menu"
  [ -z "$reached" ] || fail "$word: reached $reached"
done

mkdir -p "$work/data" "$work/more"
# Columns: arguments (| between them), status, stderr's first line.
while IFS='|' read -r expected_status first_line a b; do
  args=("$a")
  [ -n "$b" ] && args+=("$b")
  run "${args[@]}"
  case_name="./play ${args[*]}"
  [ $status -eq "$expected_status" ] || fail "$case_name: status $status, expected $expected_status"
  [ "$(head -n 1 <<<"$err")" = "$first_line" ] || fail "$case_name: stderr begins '$(head -n 1 <<<"$err")'"
  if [ "$expected_status" -eq 2 ]; then
    [[ "$(sed -n 2p <<<"$err")" == "usage: ./play [DATA_DIR]" ]] || fail "$case_name: no usage after the reason: $err"
  fi
  [ -z "$reached" ] || fail "$case_name: installed or built first ($reached)"
done <<'CASES'
2|play: unknown option --data|--data|
2|play: unknown option -x|-x|
2|play: unknown option -x|data|-x
2|play: one DATA_DIR at most; unexpected more|data|more
1|play: no directory /nonexistent-qv-data|/nonexistent-qv-data|
1|play: no directory missing|missing|
CASES

# A directory that exists goes on to the installer.
run data
[[ "$reached" == dpkg-query* ]] || fail "./play data: did not go on to the installer (reached '$reached', stderr $err)"

[ $failures -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
