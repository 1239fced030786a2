#!/usr/bin/env bash
# Builds the library and runs the test-main example with its log at test
# unit level and a detailed report, to show what a run looks like.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

build=${QUORT_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target test_main_example
"$build"/examples/test_main_example --log_level=test_suite --report_level=detailed
