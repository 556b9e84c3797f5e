#!/usr/bin/env bash
# Compiler launcher for targets built in unity batches (the tests and the application).
#
# A batch is compiled as one translation unit, which reads the shared headers once for
# all its sources. Sources written to compile on their own may still clash in a batch
# (two files with a helper of the same name in their anonymous namespaces), and new files
# shift every later batch. So when a batch does not compile, each of its sources is
# compiled on its own and the objects are joined into the batch's object: a batch never
# fails where its sources compile, and a real error is reported against its own file.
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
if "${command[@]}" 2>"$batch_errors"; then
  cat "$batch_errors" >&2
  rm -f "$batch_errors"
  exit 0
fi

echo "note: $(basename "$source") does not compile as one batch; compiling its ${#members[@]} sources one by one" >&2
parts=() depfiles=() status=0
for ((m = 0; m < ${#members[@]}; m++)); do
  part=("${command[@]}")
  part[source_index]="${members[m]}"
  part[output_index]="$output.part$m.o"
  if [[ $depfile_index -ge 0 ]]; then
    part[depfile_index]="${command[depfile_index]}.part$m"
    depfiles+=("${part[depfile_index]}")
  fi
  if "${part[@]}"; then parts+=("$output.part$m.o"); else status=1; fi
done
if [[ $status -ne 0 ]]; then
  echo "the batch's own errors are in $batch_errors" >&2
  exit 1
fi
rm -f "$batch_errors"
ld -r -o "$output" "${parts[@]}" && rm -f "${parts[@]}" || exit 1
if [[ $depfile_index -ge 0 ]]; then
  # One rule for the batch's object, listing what every source read.
  {
    printf '%s:' "$output"
    for depfile in "${depfiles[@]}"; do sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile"; done | tr '\n' ' '
    printf '\n'
  } >"${command[depfile_index]}"
  rm -f "${depfiles[@]}"
fi
