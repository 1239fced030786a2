#!/usr/bin/env bash
# Runs the isolated tree in the program's process and then with
# --isolate=yes, --jobs=1, --jobs=2 and --jobs=8, under each set of
# parameters below, and fails unless every run's exit code, standard
# output, standard error and JUnit file equal those of the run in the
# program's process, times aside.
#
#   compare_runs.sh <program> <work directory>
set -euo pipefail

program=$1
work=$2
mkdir -p "$work"
cd "$work"

parameter_sets=(
    ""
    "--log_level=all --report_level=detailed"
    "--output_format=XML --log_level=all --report_level=detailed"
    "--show_progress=yes --log_level=nothing"
    "--random=7 --log_level=test_suite"
    "--junit=junit.xml --report_level=short"
)
modes=(--isolate=yes --jobs=1 --jobs=2 --jobs=8)

# What moves from run to run: the times of the log, of the XML log and of
# the JUnit file, the JUnit file's timestamps and host name.
normalise() {
    sed -E -e 's/; testing time: [0-9]+(ms|mks)//g' \
        -e 's|<TestingTime>[0-9]+</TestingTime>|<TestingTime>#</TestingTime>|g' \
        -e 's/ time="[0-9.]+"/ time="#"/g' -e 's/ timestamp="[^"]*"/ timestamp="#"/g' \
        -e 's/ hostname="[^"]*"/ hostname="#"/g' "$1"
}

# Writes the normalised outcome of one run to $1.
run() {
    local into=$1
    shift
    rm -f junit.xml
    local code=0
    "$program" "$@" >out.txt 2>err.txt </dev/null || code=$?
    {
        echo "exit code: $code"
        echo "standard output:"
        normalise out.txt
        echo "standard error:"
        normalise err.txt
        if [[ -f junit.xml ]]; then
            echo "junit.xml:"
            normalise junit.xml
        fi
    } >"$into"
}

failures=0
compared=0
for parameters in "${parameter_sets[@]}"; do
    read -r -a words <<<"$parameters"
    run reference.txt "${words[@]}"
    for mode in "${modes[@]}"; do
        run isolated.txt "${words[@]}" "$mode"
        compared=$((compared + 1))
        if ! diff -u --label "in the program's process: $parameters" --label "$mode $parameters" \
            reference.txt isolated.txt; then
            failures=$((failures + 1))
        fi
    done
done
echo "$compared runs compared, $failures differ"
[[ $failures == 0 ]]
