#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every
# test. Tests that need a window run on a virtual X server with Mesa's
# software OpenGL; sound uses SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_SHARED_LAYERS=ON >/dev/null
cmake --build build-test
cd build-test
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
# Each test process may hold 4 GB, far more than any needs: a runaway test
# then fails within a second instead of taking the machine's memory. The
# sanitizer checks its own resident size; a limit on the address space would
# not leave room for its shadow memory. Options a test sets itself come after.
export ASAN_OPTIONS="hard_rss_limit_mb=4096${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$(nproc)"
