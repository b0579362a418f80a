#!/usr/bin/env bash
# Installs the Debian packages that are missing. Sourced by ./play, which
# asks for what building and running the game need (the stand-in data
# generator included), and by ./test, which asks for the test tools too.
qv_game_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libfreetype-dev libfontconfig-dev
  libpng-dev libjpeg-dev zlib1g-dev libmpg123-dev libmp3lame-dev
  fonts-ipafont-gothic libgl1-mesa-dri
)
qv_test_packages=(
  libgtest-dev libbenchmark-dev
  sox
  xvfb xauth
  clang
)

# qv_ensure_packages PACKAGE...: installs those of PACKAGE... not installed.
qv_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
