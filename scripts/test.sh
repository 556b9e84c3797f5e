#!/usr/bin/env bash
# Sets up and builds everything, then runs the whole test suite. Tests never need a display.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${DOVEDE_BUILD_DIR:-$here/build}" --output-on-failure --parallel "$(nproc)"
