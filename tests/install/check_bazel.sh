#!/usr/bin/env bash
# usage: check_bazel.sh QUORT_SOURCE_DIR WORK_DIR
#
# A Bazel workspace outside the tree, bazel/, uses the library through
# local_repository: a cc_test with shard_count = 3 runs each of its cases in
# the shard the sharding protocol gives it, with each shard's results in
# the JUnit file Bazel asks for; --test_filter selects cases; and the
# library's private declarations cannot be included. (test_exec_monitor is
# the same target with other entry files; check_build_lists.py checks
# those.) Without Bazel, the test says so and is skipped.
#
# Debian's Bazel (bazel-bootstrap 4.2.3) runs offline but for three
# repositories it would download for any C++ test: rules_cc, rules_java and
# the coverage tools. Stand-ins of a few lines, forwarding to Bazel's
# built-in rules, take their place here.
set -euo pipefail
source_dir=$1
work=$2

if ! command -v bazel >/dev/null; then
  echo "bazel is not installed (Debian: apt-get install bazel-bootstrap): skipped"
  exit 0
fi

workspace=$work/workspace
offline=$work/offline
rm -rf "$workspace" "$offline"
mkdir -p "$workspace" "$offline/rules_cc/cc" "$offline/rules_java/java" "$offline/coverage"
here=$(dirname "$0")
cp "$here/bazel/BUILD.consumer" "$workspace/BUILD.bazel"
cp "$here/bazel/my_tests.cpp" "$here/bazel/reaches_private.cpp" "$workspace/"
echo "local_repository(name = \"quort\", path = \"$source_dir\")" >"$workspace/WORKSPACE"

touch "$offline/rules_cc/WORKSPACE" "$offline/rules_cc/cc/BUILD"
for rule in cc_library cc_binary cc_test cc_toolchain cc_toolchain_suite; do
  printf 'def %s(**kwargs):\n    native.%s(**kwargs)\n' "$rule" "$rule"
done >"$offline/rules_cc/cc/defs.bzl"
touch "$offline/rules_java/WORKSPACE" "$offline/rules_java/java/BUILD"
for rule in java_binary java_import java_library java_plugin java_runtime java_toolchain; do
  printf 'def %s(**kwargs):\n    native.%s(**kwargs)\n' "$rule" "$rule"
done >"$offline/rules_java/java/defs.bzl"
touch "$offline/coverage/WORKSPACE"
printf '#!/bin/sh\nexit 0\n' >"$offline/coverage/noop.sh"
chmod +x "$offline/coverage/noop.sh"
cat >"$offline/coverage/BUILD" <<'BUILD'
package(default_visibility = ["//visibility:public"])

sh_binary(name = "coverage_report_generator", srcs = ["noop.sh"])

sh_binary(name = "lcov_merger", srcs = ["noop.sh"])
BUILD

# bazel_run <command> <arguments>...: one Bazel command, no server left
# behind; its output goes to $work/bazel.log.
bazel_run() {
  (cd "$workspace" && bazel --batch --output_user_root="$work/output" --nohome_rc "$1" --jobs=4 \
    --cxxopt=-std=c++17 --override_repository=rules_cc="$offline/rules_cc" \
    --override_repository=rules_java="$offline/rules_java" \
    --override_repository=remote_coverage_tools="$offline/coverage" "${@:2}") >"$work/bazel.log" 2>&1
}

fail() {
  echo "$1" >&2
  tail -n 40 "$work/bazel.log" >&2
  exit 1
}

# The names of the test cases in a JUnit file, in order, each followed by a blank.
cases_in() {
  grep -o '<testcase name="[^"]*"' "$1" | sed 's/^<testcase name="//; s/"$//' | tr '\n' ' '
}

bazel_run test //:my_tests || fail "bazel test failed"
logs=$workspace/bazel-testlogs
for row in "1|one four " "2|two five " "3|three "; do
  shard=${row%%|*}
  expected=${row#*|}
  actual=$(cases_in "$logs/my_tests/shard_${shard}_of_3/test.xml")
  [ "$actual" = "$expected" ] || fail "shard $shard of 3 ran [$actual] instead of [$expected]"
done

bazel_run test --test_filter='suite/t*' --test_sharding_strategy=disabled //:my_tests ||
  fail "bazel test --test_filter failed"
actual=$(cases_in "$logs/my_tests/test.xml")
[ "$actual" = "two three " ] || fail "--test_filter='suite/t*' ran [$actual]"

if bazel_run build //:reaches_private; then
  fail "a user's code includes a private declaration of the library"
fi
grep -q "config/help.hpp: No such file or directory" "$work/bazel.log" ||
  fail "the private declaration fails otherwise than as not found"
echo "Bazel: the sharded cc_test and the filter pass; private declarations stay private"
