#!/usr/bin/env bash
# Installs what is missing, builds Glyph Garden and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGG_TESTS=OFF -DGG_BENCH=OFF
# The program opens its window when there is a display and otherwise runs the headless demo.
exec "$root/build/release/glyphgarden" "$@"
