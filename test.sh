#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every
# test. Tests that need a window run on a virtual X server with Mesa's
# software OpenGL; sound uses SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON >/dev/null
cmake --build build-test
cd build-test
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$(nproc)"
