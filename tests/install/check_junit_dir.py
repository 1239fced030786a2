"""Reads back, with junitparser, the JUnit files that the tests of one
discovery wrote into one directory, a file per test.

usage: check_junit_dir.py DIR EXPECTED

EXPECTED has a line per case of a file: the file's name, the suite
(classname), the case's name and its outcome (passed or failure), separated
by "|"; a file that holds several cases has a line for each, in order. The
directory must hold exactly those files, and each exactly its cases.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import junit_rules  # noqa: E402

from junitparser import Failure, JUnitXml


def outcome(case):
    if any(isinstance(r, Failure) for r in case.result):
        return "failure"
    return "failed otherwise" if case.result else "passed"


def main(directory, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        expected = [line.rstrip("\n").split("|") for line in f if line.strip()]
    files = {}
    for name, suite, case_name, result in expected:
        files.setdefault(name, []).append((suite, case_name, result))
    problems = []
    found = sorted(os.listdir(directory))
    if found != sorted(files):
        problems.append("the directory holds %s" % found)
    for name, wanted in files.items():
        path = os.path.join(directory, name)
        if not os.path.exists(path):
            continue
        junit_rules.validate(path)
        cases = [(c.classname, c.name, outcome(c)) for s in JUnitXml.fromfile(path) for c in s]
        if cases != wanted:
            problems.append("%s holds %s instead of %s" % (name, cases, wanted))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
