#!/usr/bin/env bash
# Checks the sample outputs in Markdown files against real runs, so that the
# documentation cannot drift from what the programs print. A sample is an
# indented code block right after a marker line, a comment of one of two
# forms:
#   <!-- output of <program> [arguments] (standard output|standard error) -->
#     the block is exactly what the run writes to that stream;
#   <!-- lines of <program> [arguments] (standard output|standard error) -->
#     every line of the block is a line the run writes to that stream.
# Programs are named by their path in the build tree. Both sides drop the
# path of the source tree and the testing times, which vary from run to run.
# Usage: check_samples.sh <source tree> <build tree> <markdown file>...
set -euo pipefail
source_root=$1
build_root=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Also ends the last line and drops the empty lines around the text: a block
# cannot show them, and a report starts with one.
normalise() {
  sed -e "s|$source_root/||g" -e 's/; testing time: [0-9]*\(ms\|mks\)/; testing time: #/' \
    -e 's|<TestingTime>[0-9]*</TestingTime>|<TestingTime>#</TestingTime>|g' |
    awk 1 | sed -e '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

failures=0
for doc in "$@"; do
  # One file per sample: its marker's words on the first line, the block after.
  rm -f "$work"/sample.*
  awk -v out="$work/sample." '
    function flush() { if (file != "") close(file); file = "" }
    /^<!-- (output|lines) of .* \((standard output|standard error)\) -->$/ {
      flush(); n++; file = out n; print substr($0, 6, length($0) - 9) > file
      state = "before"; next
    }
    state == "before" && /^$/ { next }
    state == "before" && /^    / { state = "in" }
    state == "in" && (/^    / || /^$/) { print substr($0, 5) > file; next }
    { if (state != "") flush(); state = "" }
    END { flush() }
  ' "$doc"

  for sample in "$work"/sample.*; do
    [ -e "$sample" ] || continue
    marker=$(head -n 1 "$sample")
    kind=${marker%% of *}
    rest=${marker#* of }
    stream=${rest##* (}
    stream=${stream%)}
    command=${rest% (*}
    tail -n +2 "$sample" | normalise >"$work/expected"

    read -r -a words <<<"$command"
    words[0]="$build_root/${words[0]}"
    set +e
    if [ "$stream" = "standard output" ]; then
      "${words[@]}" 2>/dev/null </dev/null | normalise >"$work/actual"
    else
      "${words[@]}" 2>&1 >/dev/null </dev/null | normalise >"$work/actual"
    fi
    set -e

    if [ "$kind" = "output" ]; then
      if ! diff -u "$work/expected" "$work/actual" >"$work/diff"; then
        echo "$doc: the sample of '$command' ($stream) differs from the run:"
        cat "$work/diff"
        failures=$((failures + 1))
      fi
    else
      while IFS= read -r line; do
        if ! grep -qxF -- "$line" "$work/actual"; then
          echo "$doc: '$command' ($stream) writes no line: $line"
          failures=$((failures + 1))
        fi
      done <"$work/expected"
    fi
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures sample(s) out of date" >&2
  exit 1
fi
