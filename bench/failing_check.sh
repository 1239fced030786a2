#!/usr/bin/env bash
# Instructions of one failing equality check, all output to /dev/null, ours
# beside the peers' built in the same tree: callgrind's count for 3,000
# failing checks minus 1,000, divided by 2,000.
# Usage: bench/failing_check.sh <build dir holding bench/bench_*>
set -euo pipefail

bin=${1:?usage: failing_check.sh <build dir>}/bench
command -v valgrind >/dev/null || {
    echo "failing_check.sh: valgrind is needed" >&2
    exit 1
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

count() {
    BENCH_MODE=fail_equal BENCH_N=$2 valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$log" \
        "$bin/bench_$1" >/dev/null 2>&1 || true
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}

echo "| program | instructions per failing equality check |"
echo "|---|---|"
for p in quort gtest catch2 doctest; do
    [[ -x $bin/bench_$p ]] || continue
    small=$(count "$p" 1000)
    big=$(count "$p" 3000)
    echo "| $p | $(((big - small) / 2000)) |"
done
