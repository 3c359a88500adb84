#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every
# test, then builds the tests of code that runs threads of its own with
# ThreadSanitizer and runs them. Tests that need a window run on a virtual X
# server with Mesa's software OpenGL; sound uses SDL's dummy driver.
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
# not leave room for its shadow memory. Options a test program sets itself
# are built into it (game_test in tests/CMakeLists.txt).
export ASAN_OPTIONS="hard_rss_limit_mb=4096${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$(nproc)"

# The second, small build: only the tests of the decode-ahead queue, the
# resource manager, the splash and loading screens, the video decoder and the
# sound kit and system, and what they link. A data race fails its test.
cd ..
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_TSAN=ON -DGAME_SHARED_LAYERS=ON \
  -DGAME_BENCH=OFF >/dev/null
cmake --build build-tsan --target test_programs
cd build-tsan
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$(nproc)"
