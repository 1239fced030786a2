#!/usr/bin/env bash
# Builds everything and runs every test, on a fresh machine too: installs the
# tools the build and the tests need when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh

build=${QUORT_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORT_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
