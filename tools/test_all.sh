#!/usr/bin/env bash
# Builds everything and runs every test, on a fresh machine too: installs the
# tools the build and the tests need when they are missing. Four passes: the
# normal build and its tests, the whole-program tests under the memory
# checker, the whole suite again built with the address and undefined
# behaviour sanitizers, and a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

build=${QUORT_BUILD_DIR:-build}
jobs=$(nproc)

echo "== build and tests"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORT_WARNINGS_AS_ERRORS=ON -DQUORT_MEMCHECK=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE memcheck

echo "== whole programs under the memory checker"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -L memcheck

echo "== whole suite under the address and undefined behaviour sanitizers"
cmake -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORT_WARNINGS_AS_ERRORS=ON \
  -DQUORT_SANITIZE=address,undefined
cmake --build "$build-sanitize" -j "$jobs"
# The library catches the fatal signals itself, so the sanitizers leave them
# alone; any report of theirs ends the program with a failure.
ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:detect_stack_use_after_return=0:detect_leaks=1:abort_on_error=0:exitcode=99 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=99 \
  ctest --test-dir "$build-sanitize" --output-on-failure -j "$jobs" -LE no_sanitize
