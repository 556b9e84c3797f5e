#!/usr/bin/env bash
# Renders the application's screens and the UI kit's widgets into PNG files under build/screenshots/ with Qt's offscreen
# platform, so the look can be checked without a display. Installs and builds what it
# needs first (through scripts/setup.sh), like the other scripts.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DOVEDE_BUILD_DIR:-$here/build}"

DOVEDE_BUILD_DIR="$build_dir" bash "$here/scripts/setup.sh"
# The two galleries are not part of the default build: no test needs them.
cmake --build "$build_dir" --parallel "${DOVEDE_BUILD_JOBS:-$(nproc)}" --target dovede-kit-gallery dovede-screen-gallery

out="$build_dir/screenshots"
mkdir -p "$out"
# Twice the pixels of a standard screen, as on the displays the kit is designed for.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="${DOVEDE_SCREENSHOT_SCALE:-2}" \
  "$build_dir/tools/kit-gallery/dovede-kit-gallery" "$out"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="${DOVEDE_SCREENSHOT_SCALE:-2}" \
  "$build_dir/tools/screen-gallery/dovede-screen-gallery" "$out"
# The window again at a larger size, as on a roomy screen.
mkdir -p "$out/1600x1000"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="${DOVEDE_SCREENSHOT_SCALE:-2}" DOVEDE_SCREENSHOT_WINDOW=1600x1000 \
  "$build_dir/tools/screen-gallery/dovede-screen-gallery" "$out/1600x1000"
echo "Screenshots are in $out"
