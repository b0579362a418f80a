#!/usr/bin/env bash
# The directory ./play starts the game in: the current directory when it
# holds the game's data, otherwise the stand-in set, made once per generator
# in the build tree; a directory given on the command line is played as it
# is, with a word on stderr when it holds no data.
#   play_dir_test.sh PLAY_DIR_SCRIPT
set -uo pipefail
source "$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A generator that logs each run and writes a set holding an image folder.
build="$work/build"
mkdir -p "$build"
generator="$work/generator"
calls="$work/calls"
: >"$calls"
cat >"$generator" <<GEN
#!/usr/bin/env bash
echo run >>"$calls"
mkdir -p "\$1/image"
GEN
chmod +x "$generator"

# run NAME DIR [ARG]: qv_play_dir from DIR; sets out, err and status.
run() {
  local from="$1"
  shift
  out="$(cd "$from" && qv_play_dir "$build" "$generator" "$@" 2>"$work/err")"
  status=$?
  err="$(cat "$work/err")"
}

# Columns: what the current directory holds, whether it counts as the game's data.
n=0
while read -r entry kind expected; do
  n=$((n + 1))
  here="$work/case-$n"
  mkdir -p "$here"
  if [ "$kind" = dir ]; then mkdir -p "$here/$entry"; else : >"$here/$entry"; fi
  if qv_has_game_data "$here"; then got=yes; else got=no; fi
  [ "$got" = "$expected" ] || fail "a directory holding $kind $entry: data $got, expected $expected"
done <<'CASES'
image dir yes
IMAGE dir yes
Image dir yes
image.dxa file yes
IMAGE.DXA file yes
Model.dxa file yes
image file no
model dir no
notes.txt file no
dxa dir no
CASES

# No data here and no argument: the stand-in set, made once, said in one line.
empty="$work/empty"
mkdir -p "$empty"
run "$empty"
[ $status -eq 0 ] || fail "no data: status $status"
[ "$out" = "$build/standin" ] || fail "no data: plays '$out', expected $build/standin"
[ -d "$build/standin/image" ] || fail "no data: the stand-in set was not made"
[ "$(wc -l <"$calls")" -eq 1 ] || fail "no data: the generator ran $(wc -l <"$calls") times, expected 1"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "no data: stderr is not one line: $err"
[[ "$err" == *"$build/standin"* && "$err" == *"./play DATA_DIR"* ]] ||
  fail "no data: stderr does not name the set and the way to real data: $err"

# Again: the set is there and the generator is the same, so it is not made again.
run "$empty"
[ "$out" = "$build/standin" ] || fail "second run: plays '$out'"
[ "$(wc -l <"$calls")" -eq 1 ] || fail "second run: the generator ran again"

# A changed generator makes the set again, and only once.
echo "# changed" >>"$generator"
run "$empty"
run "$empty"
[ "$(wc -l <"$calls")" -eq 2 ] || fail "changed generator: ran $(wc -l <"$calls") times in all, expected 2"

# A generator that fails leaves no stamp, so the next run tries again.
failing="$work/failing"
printf '#!/usr/bin/env bash\necho run >>"%s"\nexit 1\n' "$calls" >"$failing"
chmod +x "$failing"
out="$(cd "$empty" && qv_play_dir "$work/build2" "$failing" 2>/dev/null)"
status=$?
[ $status -ne 0 ] || fail "failing generator: status 0, playing '$out'"
[ ! -f "$work/build2/standin/.generator" ] || fail "failing generator: stamp written"

# The current directory holds data: played there, nothing said, nothing made.
game="$work/game"
mkdir -p "$game/Image"
run "$game"
[ "$out" = "$game" ] || fail "data here: plays '$out', expected $game"
[ -z "$err" ] || fail "data here: stderr '$err'"

# A given directory without data: played anyway, with a word on stderr.
calls_before="$(wc -l <"$calls")"
run "$game" "$empty"
[ $status -eq 0 ] || fail "given empty dir: status $status"
[ "$out" = "$empty" ] || fail "given empty dir: plays '$out', expected $empty"
[[ "$err" == *"$empty"* && "$err" == *"none of the game's data"* ]] || fail "given empty dir: stderr '$err'"
[ "$(wc -l <"$calls")" -eq "$calls_before" ] || fail "given empty dir: the generator ran"

# A given directory with data, named relatively: its full path, nothing said.
run "$work" game
[ "$out" = "$game" ] || fail "given data dir: plays '$out', expected $game"
[ -z "$err" ] || fail "given data dir: stderr '$err'"

# A given directory that does not exist: refused.
run "$work" missing
[ $status -ne 0 ] || fail "missing dir: status 0, playing '$out'"

[ $failures -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
