#!/usr/bin/env bash
# Starts the game in a window when there is a display, else plays it offscreen and keeps screenshots.
set -euo pipefail
build=${1:-build}
bin="$build/bin/bunny-care"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
mkdir -p shots
echo "no display: playing offscreen with the autoplay player, screenshots in shots/"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --offscreen --autoplay --screenshots shots
ls shots
