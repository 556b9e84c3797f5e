#!/usr/bin/env bash
# Sets up and builds everything, makes the built application the handler of this user's
# dovede: links, starts the development server on this computer when it is not running
# yet, then starts the application (whose default server address is that one).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DOVEDE_BUILD_DIR:-$here/build}"
bash "$here/scripts/setup.sh"

# The browser ends an agent's authorization at a dovede://connect/… link: the desktop
# entry names this build's binary (rewritten only when it differs), and xdg-mime makes it
# the user's handler (setting the same handler again changes nothing).
register_link_handler() {
  local applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
  local entry="$applications/dovede.desktop"
  # A desktop entry's Exec quotes the path, escaping \, ", ` and $ inside the quotes; the
  # entry's own string escapes then double every backslash.
  local program="$build_dir/src/app/dovede"
  program="${program//\\/\\\\}"
  program="${program//\"/\\\"}"
  program="${program//\`/\\\`}"
  program="${program//\$/\\\$}"
  program="${program//\\/\\\\}"
  local wanted
  wanted="[Desktop Entry]
Type=Application
Name=Dovede
Comment=Projects of tasks, what blocks them, and who waits on whom
Exec=\"$program\" %u
Icon=dovede
Terminal=false
Categories=Office;ProjectManagement;
MimeType=x-scheme-handler/dovede;
StartupWMClass=dovede"
  mkdir -p "$applications"
  # The entry's icon, where the desktop looks for this user's own icons (copied only when
  # it differs).
  local icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps"
  mkdir -p "$icons"
  cmp -s "$here/src/app/shell/dovede.svg" "$icons/dovede.svg" || cp "$here/src/app/shell/dovede.svg" "$icons/dovede.svg"
  if [[ ! -f $entry || "$(cat "$entry")" != "$wanted" ]]; then
    printf '%s\n' "$wanted" >"$entry"
    command -v update-desktop-database >/dev/null && update-desktop-database -q "$applications" || true
  fi
  if ! command -v xdg-mime >/dev/null; then
    echo "==> dovede: links are not handled: xdg-mime is missing (sudo apt-get install xdg-utils, then run this again)"
    return 0
  fi
  xdg-mime default dovede.desktop x-scheme-handler/dovede ||
    echo "==> dovede: links are not handled: xdg-mime could not make Dovede their handler"
}
register_link_handler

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
