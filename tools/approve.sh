#!/usr/bin/env bash
# Approves the output of whole-program runs after review: each
# tests/programs/<program>/baselines/<run>.unapproved.txt, written by a run
# whose output differed from its baseline, replaces the <run>.approved.txt
# beside it.
#   tools/approve.sh            approves every unapproved file
#   tools/approve.sh RUN...     approves the named ones; a RUN is the path of
#                               its unapproved or approved file, or
#                               <program>/<run>
# Nothing is approved unless every named run has an unapproved file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

unapproved_of() {
  local name=$1 candidate
  for candidate in "$name" "$root/$name" "$root/tests/programs/${name%%/*}/baselines/${name#*/}"; do
    candidate=${candidate%.approved.txt}
    candidate=${candidate%.unapproved.txt}.unapproved.txt
    if [[ -f $candidate ]]; then
      realpath "$candidate"
      return
    fi
  done
  echo "approve: no unapproved output for $name" >&2
  return 1
}

files=()
if (($# == 0)); then
  shopt -s nullglob
  files=("$root"/tests/programs/*/baselines/*.unapproved.txt)
  if ((${#files[@]} == 0)); then
    echo "approve: nothing to approve"
    exit 0
  fi
else
  declare -A named=()
  for name in "$@"; do
    file=$(unapproved_of "$name")
    if [[ -z ${named[$file]:-} ]]; then
      named[$file]=1
      files+=("$file")
    fi
  done
fi

for file in "${files[@]}"; do
  approved=${file%.unapproved.txt}.approved.txt
  mv -f "$file" "$approved"
  echo "approved ${approved#"$root"/}"
done
