#!/usr/bin/env bash
# Chooses the directory ./play starts the game in. Sourced by ./play and by
# its test.

# qv_has_game_data DIR: true when DIR holds the game's images (an "image"
# folder) or an archive ("*.dxa"), in any letter case, as the game's own
# lookup matches them.
qv_has_game_data() {
  local entry name
  for entry in "$1"/*; do
    name="${entry##*/}"
    name="${name,,}"
    if [ "$name" = image ] && [ -d "$entry" ]; then return 0; fi
    if [[ "$name" == *.dxa ]] && [ -f "$entry" ]; then return 0; fi
  done
  return 1
}

# qv_make_standin GENERATOR SET_DIR: writes the stand-in set into SET_DIR,
# unless this very generator (same bytes) made it there already. Files the
# game wrote there (settings, records, replays, log) are left as they are.
qv_make_standin() {
  local generator="$1" set_dir="$2"
  local stamp="$set_dir/.generator" made_by
  made_by="$(cksum <"$generator")" || return 1
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$made_by" ]; then return 0; fi
  rm -f "$stamp"
  "$generator" "$set_dir" || return 1
  printf '%s\n' "$made_by" >"$stamp"
}

# qv_resolve_dir DIR: prints DIR's absolute path, or says on stderr that
# there is no such directory and fails.
qv_resolve_dir() {
  CDPATH='' cd "$1" 2>/dev/null && pwd && return 0
  echo "play: no directory $1" >&2
  return 1
}

# qv_play_dir BUILD_DIR GENERATOR [DATA_DIR]: prints the directory to start
# the game in. Given DATA_DIR, that one (saying on stderr when it holds no
# data); otherwise the current directory when it holds the game's data, or
# else the stand-in set, made once in BUILD_DIR/standin.
qv_play_dir() {
  local build_dir="$1" generator="$2" dir
  if [ $# -ge 3 ]; then
    dir="$(qv_resolve_dir "$3")" || return 1
    if ! qv_has_game_data "$dir"; then
      echo "play: $dir holds none of the game's data (no image folder, no .dxa archive); starting it there anyway" >&2
    fi
    printf '%s\n' "$dir"
    return 0
  fi
  if qv_has_game_data "$PWD"; then
    printf '%s\n' "$PWD"
    return 0
  fi
  dir="$build_dir/standin"
  qv_make_standin "$generator" "$dir" || return 1
  echo "play: no game data in $PWD, so playing the stand-in set in $dir; to play the real data, run ./play DATA_DIR" >&2
  printf '%s\n' "$dir"
}
