#!/usr/bin/env bash
# Sets up and builds everything, then runs the whole test suite. Tests never need a display.
# DOVEDE_BUILD_JOBS=N caps both the build and the test run at N parallel jobs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The benchmarks are built too: the test run gives each benchmark program a smoke run at
# its smallest size (CTest label bench-smoke), so that one that no longer runs fails here.
DOVEDE_BUILD_BENCH=ON bash "$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
echo "==> Running the tests"
ctest --test-dir "${DOVEDE_BUILD_DIR:-$here/build}" --output-on-failure --parallel "${DOVEDE_BUILD_JOBS:-$(nproc)}"
