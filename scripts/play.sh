#!/usr/bin/env bash
# Installs what is missing, builds Glyph Garden and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGG_TESTS=OFF -DGG_BENCH=OFF
exe="$root/build/release/glyphgarden"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$exe" --help | grep -q -- "--window"; then
  exec "$exe" "$@"
fi
# No display (or no window build yet): the headless demo walks the app through the automation driver.
exec "$exe" --demo "$@"
