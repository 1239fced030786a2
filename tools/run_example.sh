#!/usr/bin/env bash
# Builds the library and runs the first example, registered test cases in
# suites with a fixture, decorators and a global fixture, with its log at
# test unit level and a detailed report, to show what a run looks like.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

# A build tree of its own, apart from the test script's and the install's.
build=build-example
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target registration_example
"$build"/examples/registration_example --log_level=test_suite --report_level=detailed
