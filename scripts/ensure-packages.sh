#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when
# any is missing. Sourced by ./play and ./test.
qv_packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libfreetype-dev libfontconfig-dev
  libpng-dev libjpeg-dev zlib1g-dev libmpg123-dev libmp3lame-dev sox
  fonts-ipafont-gothic
  xvfb xauth libgl1-mesa-dri
  clang
)

qv_ensure_packages() {
  local missing=()
  local p
  for p in "${qv_packages[@]}"; do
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
