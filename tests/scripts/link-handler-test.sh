#!/usr/bin/env bash
# The desktop entry that register-link-handler.sh writes is one the system's own xdg-open
# runs outside a full desktop: a dovede://connect/<id> link reaches the program named in it
# as its one argument. A stand-in program records what it is given. A path with spaces is
# written quoted, as the desktop entry format asks; one with % still starts the program
# under that xdg-open, and says a full desktop may not; one with a line break is refused
# and writes nothing. Skipped (77) without xdg-utils.
set -euo pipefail
script="$1"
icon="$2"
command -v xdg-open >/dev/null && command -v xdg-mime >/dev/null || exit 77

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A desktop of nobody in particular: generic xdg-open, this test's own folders.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_DIRS="$work/none" XDG_CONFIG_DIRS="$work/none" DISPLAY=:99
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY BROWSER || true
mkdir -p "$HOME" "$work/bin"

# A stand-in for the program at $1: it records the arguments it is given.
stand_in() {
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' "$work/received" >"$1"
  chmod +x "$1"
}
program="$work/bin/dovede"
stand_in "$program"

bash "$script" "$program" "$icon" >/dev/null
entry="$XDG_DATA_HOME/applications/dovede.desktop"
grep -qx "Exec=$program %u" "$entry" || { echo "unexpected Exec line: $(grep '^Exec=' "$entry")"; exit 1; }
[ "$(xdg-mime query default x-scheme-handler/dovede)" = "dovede.desktop" ] || { echo "xdg-mime did not take the handler"; exit 1; }

link="dovede://connect/6f9619ff-8b86-4011-b42d-00c04fc964ff"
xdg-open "$link" || { echo "xdg-open failed with $?"; exit 1; }
[ "$(cat "$work/received")" = "$link" ] || { echo "the program got: $(cat "$work/received" 2>/dev/null)"; exit 1; }

# A second run with the same program changes nothing; one in a path with spaces is quoted.
before="$(stat -c %Y "$entry")"
bash "$script" "$program" "$icon" >/dev/null
[ "$(stat -c %Y "$entry")" = "$before" ] || { echo "the entry was rewritten"; exit 1; }
spaced="$work/my builds/dovede"
bash "$script" "$spaced" "$icon" >/dev/null
grep -qx "Exec=\"$spaced\" %u" "$entry" || { echo "unexpected quoted Exec line: $(grep '^Exec=' "$entry")"; exit 1; }

# A % in the path: the link still reaches the program under this xdg-open (which reads
# "%%" literally), and the script says a full desktop may not start it.
percent="$work/builds%41 nightly%/dovede"
percent="${percent// /-}"
stand_in "$percent"
said="$(bash "$script" "$percent" "$icon")"
grep -q "path holds %" <<<"$said" || { echo "nothing said of the %: $said"; exit 1; }
rm -f "$work/received"
xdg-open "$link" || { echo "xdg-open failed with $? for the path with %: $(grep '^Exec=' "$entry")"; exit 1; }
[ "$(cat "$work/received")" = "$link" ] || { echo "the program with % got: $(cat "$work/received" 2>/dev/null)"; exit 1; }

# A line break in the path is refused: the entry already there stays as it was, no key
# line of the path's own is written anywhere, and the script says why.
before="$(cat "$entry")"
said="$(bash "$script" "$work/bin
Terminal=true
x/dovede" "$icon")"
grep -q "links are not handled" <<<"$said" || { echo "nothing said of the line break: $said"; exit 1; }
[ "$(cat "$entry")" = "$before" ] || { echo "the entry was rewritten: $(cat "$entry")"; exit 1; }
! grep -q '^Terminal=true' "$entry" || { echo "a stray key was written"; exit 1; }
rm -f "$entry"
bash "$script" "$work/bin
x/dovede" "$icon" >/dev/null
[ ! -e "$entry" ] || { echo "an entry was written for a path with a line break: $(cat "$entry")"; exit 1; }
echo "ok"
