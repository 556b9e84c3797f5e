#!/usr/bin/env bash
# Compiler launcher for targets built in unity batches (the tests and the application).
#
# A batch is compiled as one translation unit, which reads the shared headers once for
# all its sources. Sources written to compile on their own may still clash in a batch
# (two files with a helper of the same name in their anonymous namespaces), and new files
# shift every later batch. So when a batch does not compile, it is split in halves, each
# compiled as a batch of its own and split again while it fails, down to single sources;
# the objects are joined into the batch's object. A batch never fails where its sources
# compile, a real error is reported against its own file, and a clash costs a few half
# batches rather than every source of the batch compiled alone (which reads the shared
# headers once per source: several times the CPU of the batch).
#
# Usage: unity-batch-compile.sh <launcher and compiler…> <arguments…>
set -uo pipefail

command=("$@")
source_index=-1 output_index=-1 depfile_index=-1
for ((i = 0; i < ${#command[@]}; i++)); do
  case "${command[i]}" in
    -c) source_index=$((i + 1)) ;;
    -o) output_index=$((i + 1)) ;;
    -MF) depfile_index=$((i + 1)) ;;
  esac
done
source="${command[source_index]:-}"
if [[ $source_index -lt 0 || $output_index -lt 0 || "$source" != */Unity/unity_*.cxx ]]; then
  exec "${command[@]}"
fi

# CMake writes the batch's includes as absolute paths; a copy that names them relative to
# the batch keeps the checkout's folder out of the compile, so the compiler cache shares
# the batch's object between checkouts.
mapfile -t members < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$source")
batch_dir="$(dirname "$source")"
relocated="${source%.cxx}.relative.cxx"
{
  for member in "${members[@]}"; do printf '#include "%s"\n' "$(realpath -m --relative-to="$batch_dir" "$member")"; done
} >"$relocated.new"
if cmp -s "$relocated.new" "$relocated"; then rm -f "$relocated.new"; else mv "$relocated.new" "$relocated"; fi
command[source_index]="$relocated"

output="${command[output_index]}"
batch_errors="$output.batch-errors"
# A batch compiled in parts leaves "<object>.split" beside its object, naming its first
# errors, until it compiles whole again: the test run fails on any such marker
# (UnityBatches.EveryBatchCompilesWhole), since parts cost several times the batch's CPU.
split_marker="$output.split"
if "${command[@]}" 2>"$batch_errors"; then
  cat "$batch_errors" >&2
  rm -f "$batch_errors" "$split_marker"
  exit 0
fi

echo "note: $(basename "$source") does not compile as one batch; compiling its ${#members[@]} sources in smaller batches" >&2
parts=() depfiles=() status=0
# compile_members <first> <count>: the members first..first+count-1 as one object, or,
# when they do not compile together, each half apart. A single source's errors are shown.
# The whole batch has just failed, so its halves are where this starts.
compile_members() {
  local first=$1 count=$2
  ((count > 0)) || return 0
  local part=("${command[@]}")
  local object="$output.part$first.o"
  part[output_index]="$object"
  if [[ $depfile_index -ge 0 ]]; then part[depfile_index]="${command[depfile_index]}.part$first"; fi
  if ((count == 1)); then
    part[source_index]="${members[first]}"
    if "${part[@]}"; then
      parts+=("$object")
      if [[ $depfile_index -ge 0 ]]; then depfiles+=("${part[depfile_index]}"); fi
    else
      status=1
    fi
    return
  fi
  local subbatch="${source%.cxx}.part$first-$count.relative.cxx"
  local m
  for ((m = first; m < first + count; m++)); do
    printf '#include "%s"\n' "$(realpath -m --relative-to="$batch_dir" "${members[m]}")"
  done >"$subbatch"
  part[source_index]="$subbatch"
  if "${part[@]}" 2>/dev/null; then
    parts+=("$object")
    if [[ $depfile_index -ge 0 ]]; then depfiles+=("${part[depfile_index]}"); fi
    return
  fi
  local half=$((count / 2))
  compile_members "$first" "$half"
  compile_members $((first + half)) $((count - half))
}
half=$((${#members[@]} / 2))
compile_members 0 "$half"
compile_members "$half" $((${#members[@]} - half))
if [[ $status -ne 0 ]]; then
  echo "the batch's own errors are in $batch_errors" >&2
  exit 1
fi
{
  echo "$(basename "$source") compiles only in parts; its first errors as one batch:"
  grep -m 3 'error:' "$batch_errors"
} >"$split_marker"
rm -f "$batch_errors"
ld -r -o "$output" "${parts[@]}" && rm -f "${parts[@]}" || exit 1
if [[ $depfile_index -ge 0 ]]; then
  # One rule for the batch's object, listing what every part read.
  {
    printf '%s:' "$output"
    for depfile in "${depfiles[@]}"; do sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile"; done | tr '\n' ' '
    printf '\n'
  } >"${command[depfile_index]}"
  rm -f "${depfiles[@]}"
fi
