#!/bin/sh
# decoys.sh plant: in the working directory, leaves a file of each name the
# results take in the directories the tests enter.
# decoys.sh check JUNIT_FILE: in the directory of the JUnit file, the shard
# status file is there, the premature-exit file is gone, and every decoy is
# as it was left.
set -eu
decoys="fixture_dir/junit.xml fixture_dir/case_dir/junit.xml fixture_dir/premature
fixture_dir/case_dir/premature fixture_dir/status fixture_dir/case_dir/status"
case "$1" in
plant)
    rm -rf fixture_dir status premature
    mkdir -p fixture_dir/case_dir
    for f in $decoys; do echo decoy >"$f"; done
    ;;
check)
    cd "$(dirname "$2")"
    test -e status || { echo "no shard status file"; exit 1; }
    test ! -e premature || { echo "the premature-exit file stayed"; exit 1; }
    for f in $decoys; do grep -qx decoy "$f" || { echo "$f was touched"; exit 1; }; done
    ;;
esac
