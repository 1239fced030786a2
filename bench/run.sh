#!/usr/bin/env bash
# Measures this library against the bare loop and the peer libraries that are
# installed (GoogleTest, Catch2, doctest), side by side in one run, and prints
# a Markdown table followed by the scaling runs.
#
#   bench/run.sh                  build in $QUORT_BENCH_BUILD_DIR (default
#                                 build-bench) and print the tables
#   bench/run.sh --smoke <dir>    run the programs built in <dir> once at a
#                                 small size; fails only on a program that
#                                 crashes or exits wrongly, never on a figure
#
# Per-check rows: instructions from callgrind (the difference between 11,000
# and 1,000 checks, divided by 10,000) and wall time (the difference between
# large and tiny runs, medians of 5). Times of other rows are medians too.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
peers=(bare quort gtest catch2 doctest)

# Prints "seconds rss_kb exit_status" for BENCH_MODE=$3 BENCH_N=$4 of program $1, $2 runs,
# with the arguments after them.
measure() {
    BENCH_MODE=$3 BENCH_N=$4 "$bin/bench_measure" "$2" "$bin/bench_$1" "${@:5}"
}

smoke() {
    bin=$1
    local status=0 p mode expect got
    for p in "${peers[@]}"; do
        [[ -x $bin/bench_$p ]] || continue
        for mode in pass_bool pass_equal pass_message fail_equal cases nested; do
            case $p/$mode in
                bare/fail_equal | bare/nested | gtest/nested | catch2/nested | doctest/nested) continue ;;
            esac
            expect=0
            [[ $mode == fail_equal ]] && expect=nonzero
            got=$(measure "$p" 1 "$mode" 20 | awk '{ print $3 }')
            if [[ $expect == 0 && $got != 0 ]] || [[ $expect == nonzero && ($got == 0 || $got -lt 0) ]]; then
                echo "bench_$p $mode: exit status $got, expected $expect"
                status=1
            fi
        done
    done
    if [[ -x $bin/bench_quort ]]; then
        for mode in pass_context pass_less pass_not_equal; do
            got=$(measure quort 1 $mode 20 | awk '{ print $3 }')
            [[ $got == 0 ]] || { echo "bench_quort $mode: exit status $got, expected 0"; status=1; }
        done
    fi
    # Isolated and parallel runs, and the fork they stand on.
    local args
    for args in --isolate=yes --jobs=2; do
        got=$(measure quort 1 cases 20 "$args" | awk '{ print $3 }')
        if [[ $got != 0 ]]; then
            echo "bench_quort cases $args: exit status $got, expected 0"
            status=1
        fi
    done
    # The one-check programs whose sizes are compared.
    for p in quort gtest catch2 doctest; do
        [[ -x $bin/one_check_$p ]] || continue
        if ! "$bin/one_check_$p" >/dev/null 2>&1; then
            echo "one_check_$p: exit status $?, expected 0"
            status=1
        fi
    done
    got=$(measure fork 1 cases 5 | awk '{ print $3 }')
    if [[ $got != 0 ]]; then
        echo "bench_fork: exit status $got, expected 0"
        status=1
    fi
    [[ $status == 0 ]] && echo "every benchmark program ran"
    return $status
}

if [[ ${1:-} == --smoke ]]; then
    smoke "$2"
    exit
fi

# The peers come from Debian packages; they are installed when possible.
if [[ ! -f /usr/include/catch2/catch.hpp || ! -f /usr/include/doctest/doctest.h ]] &&
    command -v apt-get >/dev/null && [[ $(id -u) == 0 ]]; then
    apt-get install -y catch2 doctest-dev >/dev/null 2>&1 || echo "note: catch2/doctest-dev not installed" >&2
fi

build=${QUORT_BENCH_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORT_BUILD_BENCH=ON \
    -DQUORT_BUILD_TESTS=OFF -DQUORT_BUILD_EXAMPLES=OFF -DQUORT_BENCH_CTEST_CASES=2000 >/dev/null
cmake --build "$build" >/dev/null
bin=$build/bench
gen=$build/bench-gen
mkdir -p "$gen"

present=()
for p in "${peers[@]}"; do
    [[ -x $bin/bench_$p ]] && present+=("$p")
done
has() { [[ " ${present[*]} " == *" $1 "* ]]; }

calc() { awk "BEGIN { printf(\"$1\", $2) }"; }

# Instructions per check of program $1 in mode $2.
instructions() {
    local n counts=()
    for n in 1000 11000; do
        BENCH_MODE=$2 BENCH_N=$n valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            --log-file="$gen/callgrind.log" "$bin/bench_$1" >/dev/null 2>&1 || true
        counts+=("$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$gen/callgrind.log")")
    done
    calc %.0f "(${counts[1]} - ${counts[0]}) / 10000"
}

# Seconds per unit of program $1 in mode $2 between $3 and $4 units; with a
# fifth argument, prints "seconds kb" per unit.
per_unit() {
    local small big
    small=$(measure "$1" 5 "$2" "$3")
    big=$(measure "$1" 5 "$2" "$4")
    set -- "$small" "$big" "$3" "$4" "${5:-}"
    read -r s0 r0 _ <<<"$1"
    read -r s1 r1 _ <<<"$2"
    if [[ -n $5 ]]; then
        calc "%.9f %.3f" "($s1 - $s0) / ($4 - $3), ($r1 - $r0) / ($4 - $3)"
    else
        calc %.12f "($s1 - $s0) / ($4 - $3)"
    fi
}

source "$here/sources.sh"

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The user and system seconds of a command and its children; a command that
# fails stops the script, with what it wrote.
cpu_seconds() {
    local TIMEFORMAT='%U %S' t
    if ! t=$({ time "$@" >/dev/null 2>"$gen/command.err"; } 2>&1); then
        echo "failed: $*" >&2
        cat "$gen/command.err" >&2
        exit 1
    fi
    calc %.3f "${t% *} + ${t#* }"
}

# Row $1: the compiler's user and system seconds for a file of each
# library, written by generator $4 (given the library, then the arguments
# after $4), with flags $2: the median of $3 rounds, each of which compiles
# every library's file once in turn, so that the machine's load falls on all
# of them alike.
compile_row() {
    local key=$1 flags=$2 rounds=$3 generator=$4 lib round
    shift 4
    local -A times=()
    for lib in "${present[@]}"; do
        "$generator" "$lib" "$@" >"$gen/${key}_$lib.cpp"
    done
    for ((round = 0; round < rounds; ++round)); do
        for lib in "${present[@]}"; do
            # shellcheck disable=SC2086 # the flags are several words
            times[$lib]+=" $(cpu_seconds "$(command -v g++)" -std=c++17 $flags -I"$root/include" \
                -c "$gen/${key}_$lib.cpp" -o "$gen/${key}_$lib.o")"
        done
    done
    for lib in "${present[@]}"; do
        # shellcheck disable=SC2086 # one word per round
        value[$key/$lib]=$(median ${times[$lib]})
        cell[$key/$lib]="$(calc %.3f "${value[$key/$lib]}") s"
    done
}

# The arguments that make program $1 run the one case named case_50000, and
# those that make it write a JUnit file of its run.
select_one_args() {
    case $1 in
        quort) echo --filter=case_50000 ;;
        gtest) echo --gtest_filter=bench.case_50000 ;;
        catch2) echo case_50000 ;;
        doctest) echo -tc=case_50000 ;;
    esac
}
junit_args() {
    case $1 in
        quort) echo "--junit=$gen/junit_quort.xml" ;;
        gtest) echo "--gtest_output=xml:$gen/junit_gtest.xml" ;;
        catch2) echo "-r junit -o $gen/junit_catch2.xml" ;;
        doctest) echo "-r=junit -o=$gen/junit_doctest.xml" ;;
    esac
}

declare -A cell value
for p in "${present[@]}"; do
    for mode in pass_bool pass_equal pass_message; do
        i=$(instructions "$p" "$mode")
        t=$(per_unit "$p" "$mode" 1 20000000)
        value[$mode/$p]=$i
        value[${mode}_ns/$p]=$t
        cell[$mode/$p]="$i instr, $(calc %.2f "$t * 1e9") ns"
    done
    read -r t kb <<<"$(per_unit "$p" cases 1 100000 memory)"
    value[cases/$p]=$t
    value[cases_kb/$p]=$kb
    cell[cases/$p]="$(calc %.2f "$t * 1e6") µs, $(calc %.2f "$kb") KB"
    t=$(measure "$p" 5 cases 20000 | awk '{ print $1 }')
    value[cases20k/$p]=$t
    cell[cases20k/$p]="$(calc %.1f "$t * 1e3") ms"
    t=$(measure "$p" 21 pass_bool 1 | awk '{ print $1 }')
    value[startup/$p]=$t
    cell[startup/$p]="$(calc %.2f "$t * 1e3") ms"
    [[ $p == bare ]] && continue
    i=$(instructions "$p" fail_equal)
    t=$(per_unit "$p" fail_equal 1 20000)
    value[fail/$p]=$i
    cell[fail/$p]="$i instr, $(calc %.2f "$t * 1e6") µs"
    # shellcheck disable=SC2046 # the arguments are several words
    t=$(measure "$p" 3 cases 100000 $(junit_args "$p") | awk '{ print $1 }')
    value[junit/$p]=$t
    cell[junit/$p]="$(calc %.3f "$t") s"
    read -r t kb _ <<<"$(measure "$p" 5 cases 100000 "$(select_one_args "$p")")"
    value[select_kb/$p]=$kb
    cell[select_kb/$p]="$(calc %.1f "$kb / 1024") MB"
    value[select_time/$p]=$t
    cell[select_time/$p]="$(calc %.1f "$t * 1e3") ms"
    strip -o "$gen/one_check_$p" "$bin/one_check_$p"
    value[size/$p]=$(stat -c %s "$gen/one_check_$p")
    cell[size/$p]="$(calc %.0f "${value[size/$p]} / 1024") KB"
done
compile_row compile1000 -O0 3 generate_checks 1000
compile_row compile1000_o2 -O2 3 generate_checks 1000
compile_row compile_includes "-O0 -g" 5 generate_one_check includes
compile_row compile_includes_o2 -O2 5 generate_one_check includes
compile_row compile_bare "-O0 -g" 5 generate_one_check bare
compile_row compile_data "-O0 -g" 5 generate_data 100
compile_row compile_typed "-O0 -g" 5 generate_typed
for key in fail junit select_kb select_time size; do
    cell[$key/bare]="—"
done

# A passing check inside contexts, this library's own row.
context_instructions=$(instructions quort pass_context)
# The relational checks, which are to cost what a passing _EQUAL costs.
less_instructions=$(instructions quort pass_less)
not_equal_instructions=$(instructions quort pass_not_equal)

# The smallest figure of row $1 among the peers, then the peer's name.
best_peer() {
    local p v best="" who=""
    for p in gtest catch2 doctest; do
        v=${value[$1/$p]:-}
        [[ -n $v ]] || continue
        if [[ -z $best ]] || [[ $(calc %d "$v < $best") == 1 ]]; then
            best=$v
            who=$p
        fi
    done
    echo "$best $who"
}

# "yes" when every comparison of $1 holds, "?" when a figure is missing.
verdict() {
    [[ $1 == *"?"* ]] && echo "?" || calc %s "$1 ? \"yes\" : \"no\""
}

# Our figure of row $1 against peer $2 (or "best") times $3: a comparison
# for verdict.
within() {
    local q=${value[$1/quort]} other
    if [[ $2 == best ]]; then
        read -r other _ <<<"$(best_peer "$1")"
    else
        other=${value[$1/$2]:-}
    fi
    [[ -n $other ]] && echo "$q <= $other * $3" || echo "?"
}

# Whether our figure meets the goal of row $1.
goal_met() {
    local r=$1
    case $r in
        pass_bool | pass_message) pass_goal_met "$r" 20 ;;
        pass_equal) verdict "${value[$r/quort]} <= 25 && $(within "$r" best 1)" ;;
        fail) verdict "$(within fail catch2 1)" ;;
        cases20k | select_time) verdict "$(within "$r" gtest 1)" ;;
        cases) verdict "$(within cases best 1) && ${value[cases_kb/quort]} < 0.3" ;;
        junit | compile1000 | compile1000_o2) verdict "$(within "$r" best 1)" ;;
        select_kb | compile_includes | compile_includes_o2 | compile_typed) verdict "$(within "$r" doctest 1)" ;;
        size) verdict "$(within size doctest 1.5)" ;;
        compile_data) verdict "$(within compile_data catch2 0.8) && $(within compile_data doctest 1.2)" ;;
        startup) verdict "${value[startup/quort]} < 0.002" ;;
        *) echo "—" ;;
    esac
}

# A passing check meets its goal in instructions ($2) and in time: at most
# twice GoogleTest's.
pass_goal_met() {
    local q=${value[$1/quort]} t=${value[${1}_ns/quort]} g=${value[${1}_ns/gtest]:-}
    if [[ -n $g ]]; then
        verdict "$q <= $2 && $t <= 2 * $g"
    else
        verdict "$q <= $2"
    fi
}

# Our figure over the best peer's, and the peer; passing checks compare
# instructions.
ratio() {
    local best who
    read -r best who <<<"$(best_peer "$1")"
    [[ -n $best ]] && echo "$(calc %.2f "$best > 0 ? ${value[$1/quort]} / $best : 0") (${label[$who]})" || echo "?"
}

rows=(pass_bool pass_equal pass_message fail cases20k cases junit select_kb select_time startup size
    compile1000 compile1000_o2 compile_includes compile_includes_o2 compile_bare compile_data compile_typed)
declare -A title=(
    [pass_bool]="passing boolean check"
    [pass_equal]="passing equality check"
    [pass_message]="passing check with a message"
    [fail]="failing equality check, log to /dev/null"
    [cases20k]="20,000 trivial test cases in one process"
    [cases]="trivial test case (one passing check), 100,000 of them"
    [junit]="100,000 trivial test cases writing a JUnit file"
    [select_kb]="peak memory, a run selecting 1 of 100,000 cases"
    [select_time]="wall time of that run (start-up and registration)"
    [startup]="start-up of a one-check program"
    [size]="stripped size of a one-check program"
    [compile1000]="compile one file of 1,000 checks, -O0"
    [compile1000_o2]="compile one file of 1,000 checks, -O2"
    [compile_includes]="compile a one-check file that includes <string>, <vector>, <ostream>, -O0 -g"
    [compile_includes_o2]="the same, -O2"
    [compile_bare]="compile a bare one-check file, -O0 -g"
    [compile_data]="compile 100 data test cases of 3 values, -O0 -g"
    [compile_typed]="compile a typed test case over 10 types with 5 checks, -O0 -g"
)
declare -A goal=(
    [pass_bool]="at most 20 instructions, 2x GoogleTest's time"
    [pass_equal]="at most 25 instructions and the best peer's"
    [pass_message]="at most 20 instructions, 2x GoogleTest's time"
    [fail]="at most Catch2's instructions"
    [cases20k]="at most GoogleTest's"
    [cases]="at most the best peer's time, under 0.3 KB each"
    [junit]="at most the best peer's"
    [select_kb]="at most doctest's"
    [select_time]="at most GoogleTest's"
    [startup]="under 2 ms"
    [size]="at most 1.5x doctest's"
    [compile1000]="at most the best peer's"
    [compile1000_o2]="at most the best peer's"
    [compile_includes]="at most doctest's"
    [compile_includes_o2]="at most doctest's"
    [compile_bare]="reported beside doctest's"
    [compile_data]="at most 0.8x Catch2's and 1.2x doctest's"
    [compile_typed]="at most doctest's"
)
declare -A label=([bare]="bare loop" [quort]="Quort.Test" [gtest]="GoogleTest" [catch2]="Catch2" [doctest]="doctest")

header="| figure |"
rule="|---|"
for p in "${present[@]}"; do
    header+=" ${label[$p]} |"
    rule+="---|"
done
echo
echo "Compile costs are the compiler's user and system seconds, medians of rounds that compile each library's file in turn."
echo
echo "$header ours ÷ best peer | goal | met |"
echo "$rule---|---|---|"
for r in "${rows[@]}"; do
    line="| ${title[$r]} |"
    for p in "${present[@]}"; do
        line+=" ${cell[$r/$p]:-?} |"
    done
    echo "$line $(ratio "$r") | ${goal[$r]} | $(goal_met "$r") |"
done

echo
echo "Scaling of Quort.Test (time and peak memory per unit, over a run of 1 unit):"
echo
echo "| run | total time | peak memory | time per unit | memory per unit |"
echo "|---|---|---|---|---|"
read -r s0 r0 _ <<<"$(measure quort 3 cases 1)"
for n in 1000 10000 100000 1000000; do
    read -r s r _ <<<"$(measure quort 3 cases $n)"
    echo "| $n trivial test cases | $(calc %.3f "$s") s | $(calc %.0f "$r / 1024") MB |" \
        "$(calc %.2f "($s - $s0) / $n * 1e6") µs | $(calc %.2f "($r - $r0) / $n") KB |"
done
read -r s0 r0 _ <<<"$(measure quort 3 nested 1)"
for n in 1000 10000; do
    read -r s r _ <<<"$(measure quort 3 nested $n)"
    echo "| suites nested $n deep | $(calc %.3f "$s") s | $(calc %.0f "$r / 1024") MB |" \
        "$(calc %.2f "($s - $s0) / $n * 1e6") µs | $(calc %.2f "($r - $r0) / $n") KB |"
done

echo
echo "Selection by --filter over 100000 test cases (listed, not run; the time beyond listing them all):"
echo
echo "| filter | total time | time of the filter |"
echo "|---|---|---|"
read -r all _ <<<"$(BENCH_MODE=cases BENCH_N=100000 "$bin/bench_measure" 3 "$bin/bench_quort" --list_tests)"
# 10000 literal terms, every tenth case; a pattern of 10000 '*' and a name.
literals=$(seq -s, -f 'case_%.0f' 0 10 99990)
stars="$(printf '%*s' 10000 '' | tr ' ' '*')case_99999"
for filter in literals stars; do
    read -r s _ <<<"$(QUORT_TEST_FILTER=${!filter} BENCH_MODE=cases BENCH_N=100000 \
        "$bin/bench_measure" 3 "$bin/bench_quort" --list_tests)"
    case $filter in
        literals) what="10000 literal terms" ;;
        stars) what="10000 '*' and a name" ;;
    esac
    echo "| $what | $(calc %.3f "$s") s | $(calc %.3f "$s - $all") s |"
done

echo
echo "Contexts and relational checks:"
echo
echo "| figure | Quort.Test |"
echo "|---|---|"
echo "| passing boolean check | ${value[pass_bool/quort]} instr |"
echo "| the same check inside three contexts | $context_instructions instr |"
echo "| passing equality check | ${value[pass_equal/quort]} instr |"
echo "| passing \`_LT\` check | $less_instructions instr |"
echo "| passing \`_NE\` check | $not_equal_instructions instr |"

echo
echo "Isolated and parallel runs (medians of 3; $(nproc) processors online):"
echo
echo "| run | time | figure | goal | met |"
echo "|---|---|---|---|---|"
read -r inside _ <<<"$(measure quort 3 cases 10000)"
read -r isolated _ <<<"$(measure quort 3 cases 10000 --isolate=yes)"
read -r in_kb <<<"$(measure quort 1 cases 10000 | awk '{ print $2 }')"
read -r floor _ <<<"$(BENCH_MB=$((in_kb / 1024)) measure fork 3 cases 10000)"
per_case=$(calc %.3f "($isolated - $inside) / 10000 * 1e3")
echo "| 10,000 trivial test cases in the program's process | $(calc %.3f "$inside") s | | | |"
echo "| the same, --isolate=yes | $(calc %.3f "$isolated") s | $per_case ms more per case |" \
    "at most 0.3 ms | $(calc %s "$per_case <= 0.3 ? \"yes\" : \"no\"") |"
echo "| 10,000 forks of a process of the same size that sends 64 bytes and ends |" \
    "$(calc %.3f "$floor") s | $(calc %.3f "$floor / 10000 * 1e3") ms per fork | | |"
read -r serial _ <<<"$(measure quort 3 busy 64)"
read -r busy_isolated _ <<<"$(measure quort 3 busy 64 --isolate=yes)"
read -r busy_jobs _ <<<"$(measure quort 3 busy 64 --jobs=8)"
echo "| 64 test cases of 50 ms of computation, in the program's process | $(calc %.3f "$serial") s | | | |"
echo "| the same, --isolate=yes | $(calc %.3f "$busy_isolated") s | | | |"
echo "| the same, --jobs=8 | $(calc %.3f "$busy_jobs") s | $(calc %.3f "$busy_jobs / $serial") of the first |" \
    "at most 1/6 on 8 processors or more | $(calc %s "$busy_jobs <= $serial / 6 ? \"yes\" : \"no\"") |"
many=$build/bench/ctest_cases
seconds_of() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    calc %.6f "$end - $start"
}
median3() { printf '%s\n' "$@" | sort -n | awk 'NR == 2'; }
ctest_runs=()
jobs_runs=()
for i in 1 2 3; do
    ctest_runs+=("$(seconds_of ctest --test-dir "$many" -j8)")
    jobs_runs+=("$(seconds_of "$many/bench_many_cases" --jobs=8)")
done
by_ctest=$(median3 "${ctest_runs[@]}")
by_jobs=$(median3 "${jobs_runs[@]}")
echo "| 2,000 trivial test cases, one CTest test each (quort_discover_tests), ctest -j8 |" \
    "$(calc %.3f "$by_ctest") s | | | |"
echo "| the same cases in one program, --jobs=8 | $(calc %.3f "$by_jobs") s |" \
    "$(calc %.3f "$by_jobs / $by_ctest") of ctest's | at most 1/10 |" \
    "$(calc %s "$by_jobs <= $by_ctest / 10 ? \"yes\" : \"no\"") |"
