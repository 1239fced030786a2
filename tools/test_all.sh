#!/usr/bin/env bash
# Builds everything and runs every test, on a fresh machine too: installs the
# tools the build and the tests need when they are missing. Five passes: the
# GCC build in C++17 and its tests, the whole-program tests under the memory
# checker, the whole suite again built by Clang in C++20 with the address and
# undefined behaviour sanitizers, the programs that check from several
# threads and the shared holder's test under the thread sanitizer, and a
# bounded run of every fuzz target.
# Before them, the sources are checked against .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

# The variables the library reads would change what every program under test
# does; the tests set the ones they need themselves.
for variable in $(compgen -e | grep -E '^(QUORT_TEST|TESTBRIDGE_TEST_ONLY$|XML_OUTPUT_FILE$|TEST_PREMATURE_EXIT_FILE$|TEST_SHARD_|TEST_TOTAL_SHARDS$|NO_COLOR$|JUNIT_OUTPUT_DIR$)'); do
  unset "$variable"
done

# Build trees of its own, configured from scratch each time, so that a cache
# left by another script or an earlier configuration cannot change a pass.
build=${QUORT_BUILD_DIR:-build-test}
jobs=$(nproc)

echo "== formatting"
tools/check_format.sh

echo "== build and tests: GCC, C++17"
cmake --fresh -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DQUORT_WARNINGS_AS_ERRORS=ON -DQUORT_MEMCHECK=ON
cmake --build "$build" -j "$jobs"
ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$jobs" -LE memcheck

echo "== whole programs under the memory checker"
ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$jobs" -L memcheck

echo "== whole suite under the address and undefined behaviour sanitizers: Clang, C++20"
cmake --fresh -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_STANDARD=20 -DQUORT_WARNINGS_AS_ERRORS=ON -DQUORT_SANITIZE=address,undefined
cmake --build "$build-sanitize" -j "$jobs"
# The library catches the fatal signals itself, so the sanitizers leave them
# alone; any report of theirs ends the program with a failure.
ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:detect_stack_use_after_return=0:detect_leaks=1:abort_on_error=0:exitcode=99 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=99 \
  ctest --no-tests=error --test-dir "$build-sanitize" --output-on-failure -j "$jobs"

echo "== checks from several threads under the thread sanitizer: Clang"
# Only the libraries and what starts threads: the programs that check from
# threads joined in the body, from detached ones that outlive their case and
# from workers of global fixtures, and the foundation's tests, which drop
# copies of one shared holder on several threads.
cmake --fresh -S . -B "$build-thread" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORT_WARNINGS_AS_ERRORS=ON -DQUORT_SANITIZE=thread -DQUORT_BUILD_BENCH=OFF -DQUORT_BUILD_EXAMPLES=OFF
cmake --build "$build-thread" -j "$jobs" --target threads detached_checks detached_requirements fixture_threads foundation_test
TSAN_OPTIONS=halt_on_error=1:exitcode=99 \
  ctest --no-tests=error --test-dir "$build-thread" --output-on-failure \
    -R '^(program\.(threads|detached_checks|detached_requirements|fixture_threads)|unit\.foundation_test)$'

echo "== fuzzing, ${QUORT_FUZZ_SECONDS:=25} s per target"
cmake --fresh -S . -B "$build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORT_WARNINGS_AS_ERRORS=ON -DQUORT_FUZZ=ON -DQUORT_SANITIZE=address,undefined
cmake --build "$build-fuzz" -j "$jobs" --target quort_fuzzers
for source in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  # The fuzzer adds what it finds to a working copy of the seed corpus; an
  # input that breaks something is kept for tests/fuzz/corpus/$name/.
  work="$build-fuzz/fuzz-work/$name"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/found"
  cp tests/fuzz/corpus/"$name"/* "$work/corpus/"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$QUORT_FUZZ_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$work/found/" "$work/corpus" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "fuzz_$name broke; the input is in $work/found/: add it to tests/fuzz/corpus/$name/ once fixed" >&2
    exit 1
  fi
  echo "fuzz_$name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log") executions, no finding"
done
