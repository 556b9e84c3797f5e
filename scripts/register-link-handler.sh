#!/usr/bin/env bash
# Makes the program given as $1 this user's handler of dovede: links: the browser ends an
# agent's authorization at a dovede://connect/… link. The desktop entry names the program
# (rewritten only when it differs), the icon goes where the desktop looks for this user's
# own icons, and xdg-mime makes the entry the handler (setting the same handler again
# changes nothing). $2 is the icon to place.
set -euo pipefail
program="$1"
icon="$2"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$applications/dovede.desktop"

# A line break (or any other control character) in the path would end the Exec key and
# start a key of its own: no form of the entry names such a path, so none is written.
if [[ "$program" == *[[:cntrl:]]* ]]; then
  echo "==> dovede: links are not handled: the build's path holds a line break or another control character, which a desktop entry cannot name (build in a plain path)"
  exit 0
fi

# The entry's Exec key. A path without the characters the desktop entry format reserves
# goes in bare: Debian 12's xdg-open (outside a full desktop) takes the key's first word as
# it stands, quotes and all, and a quoted path ends there in "Permission denied". A path
# with reserved characters has to be quoted: \, ", ` and $ escaped inside the quotes, then
# every backslash doubled by the key's own string escapes.
#
# A % is where the two readers part: the format writes it %%, which that xdg-open takes
# literally (the program is then not found), while a full desktop's launcher reads a bare %
# as the start of a field code. A bare path keeps its % as it is, so that xdg-open starts
# the program, and says that a full desktop may not; a quoted one, which that xdg-open
# cannot start anyway, is written as the format says.
exec_program="$program"
case "$exec_program" in
  *[[:space:]\"\'\\\<\>~\|\&\;\$\*\?\#\(\)\`]*)
    exec_program="${exec_program//%/%%}"
    exec_program="${exec_program//\\/\\\\}"
    exec_program="${exec_program//\"/\\\"}"
    exec_program="${exec_program//\`/\\\`}"
    exec_program="${exec_program//\$/\\\$}"
    exec_program="\"${exec_program//\\/\\\\}\""
    echo "==> dovede: the build's path holds spaces or other special characters; xdg-open outside a full desktop may not start Dovede for links (build in a plain path to avoid this)"
    ;;
  *%*)
    echo "==> dovede: the build's path holds %; a full desktop's launcher may not start Dovede for links, xdg-open outside one does (build in a plain path to avoid this)"
    ;;
esac

wanted="[Desktop Entry]
Type=Application
Name=Dovede
Comment=Projects of tasks, what blocks them, and who waits on whom
Exec=$exec_program %u
Icon=dovede
Terminal=false
Categories=Office;ProjectManagement;
MimeType=x-scheme-handler/dovede;
StartupWMClass=dovede"
mkdir -p "$applications"
icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps"
mkdir -p "$icons"
cmp -s "$icon" "$icons/dovede.svg" || cp "$icon" "$icons/dovede.svg"
if [[ ! -f $entry || "$(cat "$entry")" != "$wanted" ]]; then
  printf '%s\n' "$wanted" >"$entry"
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$applications" || true; fi
fi
if ! command -v xdg-mime >/dev/null; then
  echo "==> dovede: links are not handled: xdg-mime is missing (sudo apt-get install xdg-utils, then run this again)"
  exit 0
fi
xdg-mime default dovede.desktop x-scheme-handler/dovede ||
  echo "==> dovede: links are not handled: xdg-mime could not make Dovede their handler"
