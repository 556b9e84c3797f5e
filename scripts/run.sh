#!/usr/bin/env bash
# Sets up and builds everything, makes the built application the handler of this user's
# dovede: links, starts the development server on this computer when it is not running
# yet, then starts the application (whose default server address is that one).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DOVEDE_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"

# The built application handles this user's dovede: links.
bash "$here/scripts/register-link-handler.sh" "$build_dir/src/app/dovede" "$here/src/app/shell/dovede.svg"

port="${DOVEDE_DEV_SERVER_PORT:-8765}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Dovede/dev-server"
if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  mkdir -p "$data"
  log="$data/server.log"
  nohup "$build_dir/tools/dovede-dev-server" --port "$port" --data "$data" >"$log" 2>&1 &
  for _ in $(seq 50); do
    grep -q '^listening on ' "$log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^listening on ' "$log" || { echo "The development server did not start; see $log" >&2; exit 1; }
fi
exec "$build_dir/src/app/dovede" "$@"
