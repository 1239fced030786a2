#!/usr/bin/env bash
# Runs a program whose case overflows the stack under the memory checker
# once for each of 64 start offsets of the stack (an environment variable of
# 0 to 1008 bytes in steps of 16, the stack's alignment), so that a crash
# stack taken in a way the checker rejects at some offset cannot hide
# behind the one offset a run happens to start at.
# Usage: overflow_at_stack_offsets.sh <work dir> <program> <argument>... (the
# memory checker's command line comes from QUORT_MEMCHECK, one word a line)
set -euo pipefail
work=$1
shift
mapfile -t checker <<<"$QUORT_MEMCHECK"
rm -rf "$work" && mkdir -p "$work"

run_at() {
  local size=$1
  shift
  local pad
  pad=$(printf '%*s' "$size" '' | tr ' ' x)
  QUORT_STACK_PAD=$pad "${checker[@]}" --log-file="$work/$size.log" "$@" >/dev/null 2>&1 || true
  grep -q "ERROR SUMMARY: 0 errors" "$work/$size.log" || echo "$size"
}
export -f run_at
export work
export QUORT_MEMCHECK

failed=$(seq 0 16 1008 | xargs -P "$(nproc)" -I{} bash -c 'mapfile -t checker <<<"$QUORT_MEMCHECK"; run_at {} "$@"' _ "$@")
if [ -n "$failed" ]; then
  for size in $failed; do
    echo "== the memory checker found errors with $size bytes of padding:" >&2
    cat "$work/$size.log" >&2
  done
  exit 1
fi
echo "no error at any of 64 stack offsets"
