#!/usr/bin/env bash
# Runs one benchmark program once at its smallest size, as the test run's smoke step: the
# first registered instance of each benchmark (the sizes are registered smallest first),
# each for as few iterations as it allows. Nothing about time is asserted; the run fails
# when the program fails, when a benchmark reports an error, or when a benchmark did not
# run at all, so a benchmark that no longer runs is noticed.
#
# Usage: smoke-run.sh <benchmark program> [family…]
# With families given, only those benchmarks run (the smoke build joins every source's
# benchmarks into one program; each source's entry names its own), and each must be listed.
set -euo pipefail

program="$1"
shift
declare -A wanted=()
for family in "$@"; do wanted[$family]=1; done
name="$(basename "$program")"
if (($# > 0)); then name="$name ($*)"; fi
# Benchmarks whose sizes, iterations or repetitions are fixed register a small form of
# themselves in the smoke step (bench/SmokeRun.hpp); listing and running see the same.
export DOVEDE_BENCH_SMOKE=1

# Names as the program lists them; one per benchmark, the first of its instances.
mapfile -t listed < <("$program" --benchmark_list_tests=true)
declare -A seen=()
chosen=()
for instance in "${listed[@]}"; do
  [[ -z "$instance" ]] && continue
  family="${instance%%/*}"
  [[ -n "${seen[$family]:-}" ]] && continue
  if ((${#wanted[@]} > 0)) && [[ -z "${wanted[$family]:-}" ]]; then continue; fi
  seen[$family]=1
  chosen+=("$instance")
done
for family in "${!wanted[@]}"; do
  if [[ -z "${seen[$family]:-}" ]]; then
    echo "$name does not list $family" >&2
    exit 1
  fi
done
if ((${#chosen[@]} == 0)); then
  echo "$name lists no benchmark" >&2
  exit 1
fi

# An anchored alternation of the chosen names, their regular expression characters escaped.
filter=""
for instance in "${chosen[@]}"; do
  escaped="$(printf '%s' "$instance" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
  filter+="${filter:+|}${escaped}"
done

report="$(mktemp "${TMPDIR:-/tmp}/dovede-bench-smoke-$(basename "$program")-XXXXXX.json")"
trap 'rm -f "$report"' EXIT
echo "==> $name: ${chosen[*]}"
# A minimum time this small ends each benchmark after its first iteration, unless the
# benchmark fixes its own iterations or repetitions.
"$program" --benchmark_filter="^(${filter})\$" --benchmark_min_time=0.000000001 \
  --benchmark_out="$report" --benchmark_out_format=json

if grep -q '"error_occurred": true' "$report"; then
  echo "$name: a benchmark reported an error:" >&2
  grep '"error_message"' "$report" >&2
  exit 1
fi
missing=()
for instance in "${chosen[@]}"; do
  grep -qF "\"run_name\": \"$instance\"" "$report" || missing+=("$instance")
done
if ((${#missing[@]} > 0)); then
  echo "$name: did not run ${missing[*]}" >&2
  exit 1
fi
