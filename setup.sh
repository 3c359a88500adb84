#!/usr/bin/env bash
# Installs every Debian package that the build, the game and the tests need.
# Quiet and quick when everything is present; refreshes the package lists only
# when something has to be installed.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache
  # tests
  googletest libgtest-dev libgmock-dev
  # engine core
  libtinyxml-dev zlib1g-dev libminizip-dev zip tar
  # platform layer
  libpng-dev libjpeg62-turbo-dev libfreetype-dev
  libogg-dev libtheora-dev libvorbis-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev
  # scripts
  liblua5.1-0-dev
  # headless window and OpenGL for tests: Xvfb with Mesa's software renderer
  xvfb xauth libgl1-mesa-dri
  # closing the real program's window from a test as a window manager does
  libx11-dev
  # moving the pointer from a test as any X client does: absolute motion
  libxtst-dev
  # test fixtures: fonts, and images written by another encoder
  fonts-dejavu-core imagemagick
  # the demo pictures' generator: drawing, and the colour emoji of the items
  python3-pil fonts-noto-color-emoji
)

# One query for all of them (one each made every start slow on a busy
# machine). A name dpkg does not know is only reported on stderr and turns
# the exit status non-zero: it counts as missing.
declare -A installed=()
while IFS=$'\t' read -r name arch status; do
  if [[ "$status" == *" ok installed" ]]; then
    installed["$name"]=1
    installed["$name:$arch"]=1
  fi
done < <(dpkg-query -W -f='${Package}\t${Architecture}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
