"""Reads back, with junitparser, the JUnit file a run left at its path, and
checks that it does not show the run green.

usage: check_ends.py FILE [--error TYPE | --failure | --passed]
                          [--case CLASSNAME/NAME] [--tests N] [--no-temporaries]

Always: the counters of the root and of each suite are those of their cases,
and some case has a failure or an error. --error TYPE: some case (the one
--case names, when given) has an <error> of this type; --failure: a
<failure>; --passed: no case has either, the run passed. --tests N: the file
holds N cases. --no-temporaries: nothing lies beside FILE whose name is
FILE's followed by ".tmp".
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import junit_rules  # noqa: E402

from junitparser import Error, Failure, JUnitXml


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    path = argv[1]
    options = argv[2:]

    def value(option):
        if option not in options:
            return None
        at = options.index(option)
        if at + 1 >= len(options):
            sys.exit(__doc__)
        return options[at + 1]

    junit_rules.validate(path)
    xml = JUnitXml.fromfile(path)
    problems = []
    cases = []
    per_suite = []
    for suite in xml:
        counted = {"tests": 0, "failures": 0, "errors": 0}
        for case in suite:
            kinds = [r for r in case.result if isinstance(r, (Error, Failure))]
            cases.append((case.classname + "/" + case.name, kinds))
            counted["tests"] += 1
            counted["failures"] += any(isinstance(r, Failure) for r in kinds)
            counted["errors"] += any(isinstance(r, Error) for r in kinds)
        per_suite.append((suite, counted))
    counter_problems, sums = junit_rules.counter_problems(xml, per_suite)
    problems += counter_problems
    if "--passed" in options:
        if sums["failures"] + sums["errors"] != 0:
            problems.append("the file shows failures or errors, though the run passed")
    elif sums["failures"] + sums["errors"] == 0:
        problems.append("the file is green: no case has a failure or an error")

    tests = value("--tests")
    if tests is not None and sums["tests"] != int(tests):
        problems.append("the file holds %d cases, not %s" % (sums["tests"], tests))

    wanted = value("--case")
    error_type = value("--error")
    if error_type is not None or "--failure" in options:
        def matches(result):
            if error_type is not None:
                return isinstance(result, Error) and result.type == error_type
            return isinstance(result, Failure)

        what = "an error of type %r" % error_type if error_type is not None else "a failure"
        holders = [name for name, kinds in cases if any(matches(r) for r in kinds)]
        if wanted is not None and wanted not in holders:
            problems.append("case %r has no %s (those that have: %r)" % (wanted, what, holders))
        elif not holders:
            problems.append("no case has %s" % what)
    elif wanted is not None and wanted not in [name for name, _ in cases]:
        problems.append("there is no case %r" % wanted)

    if "--no-temporaries" in options:
        folder = os.path.dirname(path) or "."
        prefix = os.path.basename(path) + ".tmp"
        left = sorted(n for n in os.listdir(folder) if n.startswith(prefix))
        if left:
            problems.append("temporary files are left beside the file: " + ", ".join(left))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
