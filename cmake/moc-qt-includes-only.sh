#!/usr/bin/env bash
# Runs moc with only Qt's own include folders. moc follows every #include it can find to
# collect macros; through the project's and the standard library's headers that walk costs
# about three times the rest of its work. What it writes needs only Qt's headers (their
# Q_MOC_INCLUDE lines): the generated files were byte for byte those of a run with every
# include folder. Compare them again if a header starts using a macro of the project's own.
# usage: moc-qt-includes-only.sh <moc> <qt include root> <moc arguments…>
set -euo pipefail
moc=$1; qt_root=$2; shift 2
args=()
for arg in "$@"; do
  case "$arg" in
    -I"$qt_root"*|-I*/mkspecs/*) args+=("$arg") ;;
    -I*) ;;
    *) args+=("$arg") ;;
  esac
done
exec "$moc" "${args[@]}"
