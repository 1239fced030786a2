"""Reads back, with junitparser, the JUnit file of a run that a signal ended,
and checks what it must hold.

usage: check_ended_run.py JUNIT_FILE CASE TYPE MESSAGE [ABSENT...]

The case named CASE is in the file as an error of type TYPE whose message is
MESSAGE, every case before it passed, the cases named ABSENT (those the run
never reached) are not in the file, and the counters of the root and of each
suite agree with the cases they hold.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import junit_rules  # noqa: E402

from junitparser import Error, JUnitXml


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    path, name, kind, message = argv[1:5]
    absent = set(argv[5:])
    junit_rules.validate(path)
    xml = JUnitXml.fromfile(path)
    problems = []
    found = False
    per_suite = []
    for suite in xml:
        counted = {"tests": 0, "errors": 0, "failures": 0}
        for case in suite:
            counted["tests"] += 1
            results = list(case.result)
            counted["errors"] += any(isinstance(r, Error) for r in results)
            counted["failures"] += any(not isinstance(r, Error) for r in results)
            if case.name in absent:
                problems.append("case %r was never reached, yet is in the file" % case.name)
            if case.name != name:
                if results:
                    problems.append("case %r did not pass: %r" % (case.name, results))
                continue
            found = True
            if len(results) != 1 or not isinstance(results[0], Error):
                problems.append("case %r is not one error: %r" % (name, results))
                continue
            if results[0].type != kind:
                problems.append("the error's type is %r, not %r" % (results[0].type, kind))
            if results[0].message != message:
                problems.append("the error's message is %r, not %r" % (results[0].message, message))
        per_suite.append((suite, counted))
    problems += junit_rules.counter_problems(xml, per_suite)[0]
    if not found:
        problems.append("case %r is not in the file" % name)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
