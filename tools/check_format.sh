#!/usr/bin/env bash
# Fails when a C++ source or header of the library, its tests, examples or
# benchmarks is not formatted as .clang-format says; `clang-format -i` on the
# files it names mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run -Werror
