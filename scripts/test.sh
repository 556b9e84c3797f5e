#!/usr/bin/env bash
# Sets up and builds everything, then runs the whole test suite. Tests never need a display.
# DOVEDE_BUILD_JOBS=N caps both the build and the test run at N parallel jobs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The benchmarks are not built for a test run: no test runs them, and scripts/setup.sh
# (which scripts/run.sh calls) builds them.
DOVEDE_BUILD_BENCH=OFF bash "$here/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
echo "==> Running the tests"
ctest --test-dir "${DOVEDE_BUILD_DIR:-$here/build}" --output-on-failure --parallel "${DOVEDE_BUILD_JOBS:-$(nproc)}"
