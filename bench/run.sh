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
        got=$(measure quort 1 pass_context 20 | awk '{ print $3 }')
        [[ $got == 0 ]] || { echo "bench_quort pass_context: exit status $got, expected 0"; status=1; }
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
    got=$(measure quort 1 fork_loop 5 --filter=case_0 | awk '{ print $3 }')
    [[ $got == 0 ]] || { echo "bench_quort fork_loop: exit status $got, expected 0"; status=1; }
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

# A test file of $2 checks for library $1, half boolean and half equality
# checks, in test cases of at most 100 checks.
generate() {
    local lib=$1 checks=$2 cases i k
    cases=$(((checks + 99) / 100))
    case $lib in
        bare) echo '#include <cstdio>' ;;
        quort) echo '#include <quort/test/unit_test.hpp>' ;;
        gtest) echo '#include <gtest/gtest.h>' ;;
        catch2) echo '#include <catch2/catch.hpp>' ;;
        doctest) echo '#include <doctest/doctest.h>' ;;
    esac
    echo 'extern int volatile bench_one;'
    [[ $lib == bare ]] && echo 'int failures;'
    for ((i = 0; i < cases; ++i)); do
        case $lib in
            bare | quort) echo "void t$i() {" ;;
            gtest) echo "TEST(gen, t$i) {" ;;
            catch2 | doctest) echo "TEST_CASE(\"t$i\") {" ;;
        esac
        echo '    int const v = bench_one;'
        for ((k = i * 100; k < checks && k < (i + 1) * 100; ++k)); do
            if ((k % 2 == 0)); then
                case $lib in
                    bare) echo '    if (!(v == 1)) ++failures;' ;;
                    quort) echo '    QUORT_CHECK(v == 1);' ;;
                    gtest) echo '    EXPECT_TRUE(v == 1);' ;;
                    catch2 | doctest) echo '    CHECK(v == 1);' ;;
                esac
            else
                case $lib in
                    bare) echo "    if (!(v == $k)) ++failures;" ;;
                    quort) echo "    QUORT_CHECK_EQUAL(v, $k);" ;;
                    gtest) echo "    EXPECT_EQ(v, $k);" ;;
                    catch2) echo "    CHECK(v == $k);" ;;
                    doctest) echo "    CHECK_EQ(v, $k);" ;;
                esac
            fi
        done
        echo '}'
    done
    if [[ $lib == quort ]]; then
        echo 'quort::unit_test::test_suite* init_unit_test_suite(int, char*[]) {'
        echo '    auto* s = new quort::unit_test::test_suite("gen");'
        for ((i = 0; i < cases; ++i)); do
            echo "    s->add(new quort::unit_test::test_case(\"t$i\", &t$i));"
        done
        echo '    return s;'
        echo '}'
    fi
}

# A test file of $2 data test cases of three values each, one check per
# case, for library $1: quort or GoogleTest's TEST_P.
generate_data() {
    local lib=$1 n=$2 i
    case $lib in
        quort) echo '#include <quort/test/unit_test.hpp>' ;;
        gtest) echo '#include <gtest/gtest.h>' ;;
    esac
    echo 'extern int volatile bench_one;'
    [[ $lib == quort ]] && echo 'namespace data = quort::unit_test::data;'
    for ((i = 0; i < n; ++i)); do
        case $lib in
            quort) echo "QUORT_DATA_TEST_CASE(d$i, data::values(0, 1, $i), v) { QUORT_CHECK(v + bench_one > 0); }" ;;
            gtest)
                echo "class d$i : public testing::TestWithParam<int> {};"
                echo "TEST_P(d$i, t) { EXPECT_TRUE(GetParam() + bench_one > 0); }"
                echo "INSTANTIATE_TEST_SUITE_P(v, d$i, testing::Values(0, 1, $i));"
                ;;
        esac
    done
}

# The compiler's cost for the generated file of $2 checks for $1 at -O0, the
# median of 3: its user-space instructions in billions when perf can count
# them (they do not move with the machine's load as wall time does), seconds
# otherwise (also where perf runs but cannot count them). compile_unit tells
# which.
if perf stat -x, -e instructions:u true 2>&1 >/dev/null | grep -q '^[0-9]'; then
    compile_unit=G
else
    compile_unit=s
fi
compile_cost() {
    local file=$gen/$1_$2${3:+_$3}.cpp
    ${3:-generate} "$1" "$2" >"$file"
    local compile=("$(command -v g++)" -std=c++17 -O0 -I"$root/include" -c "$file" -o "$gen/$1_$2.o")
    if [[ $compile_unit == G ]]; then
        local i counts=()
        for i in 1 2 3; do
            counts+=("$(perf stat -x, -e instructions:u "${compile[@]}" 2>&1 >/dev/null |
                awk -F, '/instructions/ { print $1 }')")
        done
        printf '%s\n' "${counts[@]}" | sort -n | awk 'NR == 2 { printf("%.4f\n", $1 / 1e9) }'
    else
        "$bin/bench_measure" 3 "${compile[@]}" | awk '{ print $1 }'
    fi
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
    if [[ $p != bare ]]; then
        t=$(per_unit "$p" fail_equal 1 20000)
        value[fail/$p]=$t
        cell[fail/$p]="$(calc %.2f "$t * 1e6") µs"
    fi
    read -r t kb <<<"$(per_unit "$p" cases 1 100000 memory)"
    value[cases/$p]=$t
    value[cases_kb/$p]=$kb
    cell[cases/$p]="$(calc %.2f "$t * 1e6") µs, $(calc %.2f "$kb") KB"
    t=$(compile_cost "$p" 1000)
    value[compile1000/$p]=$t
    cell[compile1000/$p]="$(calc %.2f "$t") $compile_unit"
    t=$(compile_cost "$p" 1)
    value[compile1/$p]=$t
    cell[compile1/$p]="$(calc %.2f "$t") $compile_unit"
    t=$(measure "$p" 21 pass_bool 1 | awk '{ print $1 }')
    value[startup/$p]=$t
    cell[startup/$p]="$(calc %.2f "$t * 1e3") ms"
done
cell[fail/bare]="—"

# Contexts and data test cases, this library's own rows: a passing check
# inside three contexts against a plain one, and the compile cost of a file
# of 100 data test cases against GoogleTest's TEST_P.
context_instructions=$(instructions quort pass_context)
data_compile=$(compile_cost quort 100 generate_data)
has gtest && data_compile_gtest=$(compile_cost gtest 100 generate_data)

# Whether our figure meets the goal of the row.
goal_met() {
    local q=${value[$1/quort]} g=${value[$1/gtest]:-}
    case $1 in
        pass_bool | pass_message) pass_goal_met "$1" 20 ;;
        pass_equal) pass_goal_met "$1" 25 ;;
        fail) [[ -n $g ]] && calc %s "$q <= $g / 2 ? \"yes\" : \"no\"" || echo "?" ;;
        cases)
            [[ -n $g ]] && calc %s "$q <= $g && ${value[cases_kb/quort]} < 0.3 ? \"yes\" : \"no\"" || echo "?" ;;
        compile1000) [[ -n $g ]] && calc %s "$q <= $g * 0.15 ? \"yes\" : \"no\"" || echo "?" ;;
        compile1) [[ -n $g ]] && calc %s "$q <= $g * 0.25 ? \"yes\" : \"no\"" || echo "?" ;;
        startup) calc %s "$q < 0.002 ? \"yes\" : \"no\"" ;;
    esac
}

# A passing check meets its goal in instructions ($2) and in time: at most
# twice GoogleTest's.
pass_goal_met() {
    local q=${value[$1/quort]} t=${value[${1}_ns/quort]} g=${value[${1}_ns/gtest]:-}
    if [[ -n $g ]]; then
        calc %s "$q <= $2 && $t <= 2 * $g ? \"yes\" : \"no\""
    else
        calc %s "$q <= $2 ? \"yes\" : \"no\""
    fi
}

# Passing checks compare time, the other rows their own figure.
ratio() {
    local key=$1
    [[ $key == pass_* ]] && key=${key}_ns
    local q=${value[$key/quort]} g=${value[$key/gtest]:-}
    [[ -n $g ]] && calc %.2f "$g > 0 ? $q / $g : 0" || echo "?"
}

rows=(pass_bool pass_equal pass_message fail cases compile1000 compile1 startup)
declare -A title=(
    [pass_bool]="passing boolean check"
    [pass_equal]="passing equality check"
    [pass_message]="passing check with a message"
    [fail]="failing equality check, log to /dev/null"
    [cases]="trivial test case (one passing check), 100,000 of them"
    [compile1000]="compile one file of 1,000 checks, -O0"
    [compile1]="compile a one-check file, -O0"
    [startup]="start-up of a one-check program"
)
declare -A goal=(
    [pass_bool]="at most 20 instructions, 2x GoogleTest's time"
    [pass_equal]="at most 25 instructions, 2x GoogleTest's time"
    [pass_message]="at most 20 instructions, 2x GoogleTest's time"
    [fail]="at most half of GoogleTest's time"
    [cases]="at most GoogleTest's time, under 0.3 KB each"
    [compile1000]="at most 0.15x GoogleTest's"
    [compile1]="at most 0.25x GoogleTest's"
    [startup]="under 2 ms"
)
declare -A label=([bare]="bare loop" [quort]="Quort.Test" [gtest]="GoogleTest" [catch2]="Catch2" [doctest]="doctest")

header="| figure |"
rule="|---|"
for p in "${present[@]}"; do
    header+=" ${label[$p]} |"
    rule+="---|"
done
echo
echo "$header ours ÷ GoogleTest | goal | met |"
echo "$rule---|---|---|"
for r in "${rows[@]}"; do
    line="| ${title[$r]} |"
    for p in "${present[@]}"; do
        line+=" ${cell[$r/$p]} |"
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
echo "Contexts and data test cases:"
echo
echo "| figure | Quort.Test | GoogleTest | ours ÷ GoogleTest |"
echo "|---|---|---|---|"
echo "| passing boolean check | ${value[pass_bool/quort]} instr | — | — |"
echo "| the same check inside three contexts | $context_instructions instr | — | — |"
if [[ -n ${data_compile_gtest:-} ]]; then
    echo "| compile 100 data test cases of 3 values, -O0 | $(calc %.2f "$data_compile") $compile_unit |" \
        "$(calc %.2f "$data_compile_gtest") $compile_unit | $(calc %.2f "$data_compile / $data_compile_gtest") |"
else
    echo "| compile 100 data test cases of 3 values, -O0 | $(calc %.2f "$data_compile") $compile_unit | ? | ? |"
fi

echo
echo "Isolated and parallel runs (medians of 3; $(nproc) processors online, load $(cut -d' ' -f1 /proc/loadavg)):"
echo
echo "| run | time | figure | goal | met |"
echo "|---|---|---|---|---|"
read -r inside _ <<<"$(measure quort 3 cases 10000)"
read -r isolated _ <<<"$(measure quort 3 cases 10000 --isolate=yes)"
# The same program, with the same 10,000 cases, makes the fork loop itself
# and then runs one case in its process.
read -r looped _ <<<"$(measure quort 3 fork_loop 10000 --filter=case_0)"
read -r in_kb <<<"$(measure quort 1 cases 10000 | awk '{ print $2 }')"
read -r floor _ <<<"$(BENCH_MB=$((in_kb / 1024)) measure fork 3 cases 10000)"
per_case=$(calc %.3f "($isolated - $inside) / 10000 * 1e3")
per_fork=$(calc %.3f "($looped - $inside) / 10000 * 1e3")
echo "| 10,000 trivial test cases in the program's process | $(calc %.3f "$inside") s | | | |"
echo "| the same, --isolate=yes | $(calc %.3f "$isolated") s | $per_case ms more per case |" \
    "at most 1.15x the loop's per fork | $(calc %s "$per_case <= 1.15 * $per_fork ? \"yes\" : \"no\"") |"
echo "| the same program's own loop of 10,000 forks, each sending 64 bytes down a pipe, waited for |" \
    "$(calc %.3f "$looped") s | $per_fork ms per fork; isolation $(calc %.2f "$per_case / $per_fork")x | | |"
echo "| bench_fork: the same loop in a program of its own, of about the same memory |" \
    "$(calc %.3f "$floor") s | $(calc %.3f "$floor / 10000 * 1e3") ms per fork | | |"
read -r serial _ <<<"$(measure quort 3 busy 64)"
read -r busy_isolated _ <<<"$(measure quort 3 busy 64 --isolate=yes)"
read -r busy_jobs _ <<<"$(measure quort 3 busy 64 --jobs=8)"
echo "| 64 test cases of 50 ms of computation, in the program's process | $(calc %.3f "$serial") s | | | |"
echo "| the same, --isolate=yes | $(calc %.3f "$busy_isolated") s | | | |"
echo "| the same, --jobs=8 | $(calc %.3f "$busy_jobs") s | $(calc %.2f "$busy_jobs / 0.4")x 64 x 50 ms / 8 |" \
    "at most 1.1x on 8 idle processors or more | $(calc %s "$busy_jobs <= 1.1 * 0.4 ? \"yes\" : \"no\"") |"
many=$build/bench/ctest_cases
seconds_of() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    calc %.6f "$end - $start"
}
median3() { printf '%s\n' "$@" | sort -n | awk 'NR == 2'; }
# The same program, its 2,000 cases in 8 shards run at once.
eight_shards() {
    local k
    for k in 0 1 2 3 4 5 6 7; do
        TEST_TOTAL_SHARDS=8 TEST_SHARD_INDEX=$k "$many/bench_many_cases" >/dev/null 2>&1 &
    done
    wait
}
ctest_runs=()
jobs_runs=()
shard_runs=()
for i in 1 2 3; do
    ctest_runs+=("$(seconds_of ctest --test-dir "$many" -j8)")
    jobs_runs+=("$(seconds_of "$many/bench_many_cases" --jobs=8)")
    shard_runs+=("$(seconds_of eight_shards)")
done
by_ctest=$(median3 "${ctest_runs[@]}")
by_jobs=$(median3 "${jobs_runs[@]}")
by_shards=$(median3 "${shard_runs[@]}")
echo "| 2,000 trivial test cases, one CTest test each (quort_discover_tests), ctest -j8 |" \
    "$(calc %.3f "$by_ctest") s | | | |"
echo "| the same cases in one program, 8 shards of it run at once |" \
    "$(calc %.3f "$by_shards") s | | | |"
echo "| the same cases in one program, --jobs=8 | $(calc %.3f "$by_jobs") s |" \
    "$(calc %.3f "$by_jobs / $by_ctest") of ctest's; $(calc %.2f "$by_jobs / $by_shards")x the shards' |" \
    "at most 1/10 of ctest's, 3x the shards' |" \
    "$(calc %s "$by_jobs <= $by_ctest / 10 && $by_jobs <= 3 * $by_shards ? \"yes\" : \"no\"") |"
