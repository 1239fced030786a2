#!/usr/bin/env bash
# Checks the commands the README gives a newcomer, so that running them in
# any order cannot make one of them skip work:
# - "try it" (tools/run_example.sh), the test command (tools/test_all.sh) and
#   the install recipe each build in a tree of their own;
# - every configure of the test script starts from scratch, so a cache left
#   in its tree (here: one with the memory checker off) cannot turn a pass off;
# - every CTest pass of the test script fails when it finds no tests.
# Usage: check_commands.sh <source tree> <scratch dir> <cmake> <ctest>
set -euo pipefail
source_root=$1
work=$2
cmake=$3
ctest=$4
cd "$source_root"

fail() {
  echo "check_commands: $*" >&2
  exit 1
}

example_tree=$(sed -n 's/^build=\([^ ]*\)$/\1/p' tools/run_example.sh)
test_tree=$(sed -n 's/^build=\${QUORT_BUILD_DIR:-\([^}]*\)}$/\1/p' tools/test_all.sh)
# The install recipe is the README's first configure.
install_tree=$(sed -n 's/^ *cmake -S \. -B \([^ ]*\) .*/\1/p' README.md | head -n 1)
[ -n "$example_tree" ] && [ -n "$test_tree" ] && [ -n "$install_tree" ] ||
  fail "a build tree was not found: example '$example_tree', tests '$test_tree', install '$install_tree'"
grep -q "cmake --build $install_tree --parallel" README.md || fail "the install recipe does not build $install_tree in parallel"
# The test script's trees are its own and the ones named after it.
for other in "$example_tree" "$install_tree"; do
  case $other in
    "$test_tree" | "$test_tree"-*) fail "$other is the test script's tree or one of its own" ;;
  esac
done
[ "$example_tree" != "$install_tree" ] || fail "try it and the install recipe share $example_tree"

configures=$(grep -c 'cmake .*-S \. -B' tools/test_all.sh)
fresh=$(grep -c 'cmake --fresh -S \. -B' tools/test_all.sh)
[ "$configures" -gt 0 ] && [ "$configures" -eq "$fresh" ] ||
  fail "$((configures - fresh)) of $configures configures of tools/test_all.sh keep an earlier cache"
passes=$(grep -c '^ *\(.*[^-]\)\?ctest ' tools/test_all.sh)
guarded=$(grep -c 'ctest --no-tests=error ' tools/test_all.sh)
[ "$passes" -gt 0 ] && [ "$passes" -eq "$guarded" ] ||
  fail "$((passes - guarded)) of $passes CTest passes of tools/test_all.sh pass without tests"

# The first pass's configure, run over a cache that has the memory checker
# off, must turn it on again and so find the memcheck tests.
tree="$work/stale"
rm -rf "$tree"
"$cmake" -S . -B "$tree" -G Ninja -DQUORT_MEMCHECK=OFF -DQUORT_BUILD_BENCH=OFF >/dev/null
configure=$(sed -n '/^cmake --fresh -S \. -B "\$build"/{N;s/\\\n *//;p;q}' tools/test_all.sh)
[ -n "$configure" ] || fail "the first configure of tools/test_all.sh was not found"
build=$tree
eval "${configure/cmake/\"\$cmake\"}" >/dev/null
"$ctest" --test-dir "$tree" -N -L memcheck | grep -q 'Total Tests: [1-9]' ||
  fail "a stale cache turned the memory checker pass off"

# A pass that finds nothing fails as the script runs it.
mkdir -p "$work/empty"
if "$ctest" --no-tests=error --test-dir "$work/empty" >/dev/null 2>&1; then
  fail "ctest --no-tests=error passed without tests"
fi
echo "the README's commands use trees of their own; the test script starts each from scratch and fails without tests"
