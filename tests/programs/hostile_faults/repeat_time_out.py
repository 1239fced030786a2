"""Runs the case that runs out of time inside the allocator again and again,
and checks every run: it exits with 200, the log reports the time-out for
that case, nothing on standard error tells of a broken heap, and the JUnit
file, read back with junitparser, holds the case as an error of type
timeout. The case after it runs or not, depending on where the time-out
found the case.

usage: repeat_time_out.py PROGRAM RUNS
"""

import os
import re
import subprocess
import sys
import tempfile

import check_ended_run

CASE = "allocates forever"
MESSAGE = "signal: SIGALRM (timeout while executing function)"
# What the C library writes when it finds its heap broken.
BROKEN_HEAP = re.compile(r"malloc|free\(|glibc|corrupt")
ENTRY = 'unknown location(0): fatal error in "%s": %s\n' % (CASE, MESSAGE)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    program, runs = argv[1], int(argv[2])
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        junit = os.path.join(work, "junit.xml")
        for run in range(1, runs + 1):
            if os.path.exists(junit):
                os.remove(junit)
            done = subprocess.run([program, "malloc_timeout", "--junit=" + junit], stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=30)
            problems = []
            if done.returncode != 200:
                problems.append("exit code %d" % done.returncode)
            if ENTRY not in done.stdout:
                problems.append("no time-out entry in the log:\n" + done.stdout)
            if BROKEN_HEAP.search(done.stderr):
                problems.append("standard error tells of a broken heap:\n" + done.stderr)
            if not os.path.exists(junit):
                problems.append("no JUnit file")
            elif check_ended_run.main(["", junit, CASE, "timeout", MESSAGE]) != 0:
                problems.append("the JUnit file is not as it must be")
            for problem in problems:
                print("run %d: %s" % (run, problem))
            failed += bool(problems)
    print("%d of %d runs as they must be" % (runs - failed, runs))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
