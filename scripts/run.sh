#!/usr/bin/env bash
# Sets up and builds everything, then starts the application.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
exec "${DOVEDE_BUILD_DIR:-$here/build}/src/app/dovede" "$@"
