#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it from its home folder
# (demo/). Without a display it runs on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
# Configured once; afterwards the build itself configures again when a CMake
# file changed.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF >/dev/null
fi
cmake --build build --target game
cd demo
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ../build/game
else
  # No window manager hands out the focus on the virtual screen.
  # Nobody hears the virtual screen either: sound goes to the null device.
  GAME_ASSUME_FOREGROUND=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" exec xvfb-run -a -s "-screen 0 1920x1080x24" ../build/game
fi
