"""Reads a JUnit file back with junitparser, a JUnit reader of its own, and
checks it against the detailed plain report of the same run.

usage: check_junit.py JUNIT_FILE REPORT_FILE [--run-stopped] [--fixture=NAME ...]

REPORT_FILE holds the run's standard error, with the report written at
--report_level=detailed. The file must agree with the report: every case of
the report is in the file with the same outcome (passed is a pass, failed a
<failure> or <error>, aborted an <error> or a <failure> for a failed critical
check, skipped a <skipped/>), the cases inside a skipped suite are skipped
cases of the file, and the counters of the root, of each suite and of the
master suite in the report match. With --run-stopped, the cases that the
report shows as skipped because the run stopped before them may be absent.
Each --fixture=NAME is a global fixture that failed: a failing case of the
file, in the master suite, that the report does not count.
Names are compared as the file must write them: bytes that XML cannot carry
as \\xhh.
"""

import codecs
import re
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import junit_rules  # noqa: E402

from junitparser import Error, Failure, JUnitXml, Skipped


def visible_escapes(error):
    text = "".join("\\x%02x" % b for b in error.object[error.start:error.end])
    return text, error.end


codecs.register_error("visible_escapes", visible_escapes)


def as_written(raw):
    """The text of raw bytes as the file writes it."""
    text = raw.decode("utf-8", "visible_escapes")
    out = []
    for ch in text:
        code = ord(ch)
        if (code < 0x20 and ch not in "\t\n\r") or code in (0xFFFE, 0xFFFF):
            out.append("".join("\\x%02x" % b for b in ch.encode("utf-8")))
        else:
            out.append(ch)
    return "".join(out)


UNIT = re.compile(rb'^( *)Test (case|suite) "(.*)" (passed|failed|aborted|skipped)( with:)?$')
STAT = re.compile(rb"^ +(\d+) test cases? out of (\d+) (passed|failed|skipped)$")


def read_report(path):
    """The master suite's case counters, and every case of the report with
    its path of suite names below the master suite and its status; also the
    paths of the skipped suites."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    master = None
    totals = {"passed": 0, "failed": 0, "skipped": 0}
    cases = []
    skipped_suites = []
    stack = []  # (indent, name) of the suites around the current line
    for line in lines:
        unit = UNIT.match(line)
        if unit:
            indent = len(unit.group(1))
            kind = unit.group(2)
            name = as_written(unit.group(3))
            status = unit.group(4).decode()
            while stack and stack[-1][0] >= indent:
                stack.pop()
            if master is None:
                master = name
                stack.append((indent, name))
                continue
            path = tuple(n for _, n in stack[1:])
            if kind == b"case":
                cases.append((path, name, status))
            else:
                if status == "skipped":
                    skipped_suites.append(path + (name,))
                stack.append((indent, name))
            continue
        stat = STAT.match(line)
        if stat and len(stack) == 1:
            totals[stat.group(3).decode()] = int(stat.group(1))
    if master is None:
        sys.exit("no detailed report in " + path)
    return master, totals, cases, skipped_suites


def outcome(case):
    kinds = {type(r) for r in case.result}
    if not kinds:
        return "passed"
    if kinds == {Failure}:
        return "failure"
    if kinds == {Error}:
        return "error"
    if kinds == {Skipped}:
        return "skipped"
    return "several results: " + ", ".join(sorted(k.__name__ for k in kinds))


MATCHES = {
    "passed": {"passed"},
    "failed": {"failure", "error"},
    "aborted": {"error", "failure"},
    "skipped": {"skipped"},
}


def main(argv):
    options = argv[3:]
    fixtures = [o[len("--fixture="):] for o in options if o.startswith("--fixture=")]
    if len(argv) < 3 or any(o != "--run-stopped" and not o.startswith("--fixture=") for o in options):
        sys.exit(__doc__)
    run_stopped = "--run-stopped" in options
    master, totals, report_cases, skipped_suites = read_report(argv[2])
    junit_rules.validate(argv[1])
    xml = JUnitXml.fromfile(argv[1])
    problems = []

    file_cases = {}
    per_suite = []
    for suite in xml:
        counted = {"tests": 0, "failures": 0, "errors": 0, "skipped": 0}
        for case in suite:
            result = outcome(case)
            counted["tests"] += 1
            counted["failures"] += result == "failure"
            counted["errors"] += result == "error"
            counted["skipped"] += result == "skipped"
            key = (case.classname, case.name)
            if key in file_cases:
                problems.append("case %r is in the file twice" % (key,))
            file_cases[key] = result
        per_suite.append((suite, counted))
    problems += junit_rules.counter_problems(xml, per_suite)[0]
    if xml.name != master:
        problems.append("the root is named %r, the master suite %r" % (xml.name, master))

    def classname(path):
        return ".".join(path) if path else master

    for name in fixtures:
        key = (master, name)
        if file_cases.get(key) not in ("failure", "error"):
            problems.append("the failed global fixture %r is not a failing case of the file" % name)
        file_cases.pop(key, None)

    unreached = 0
    reported = set()
    for path, name, status in report_cases:
        key = (classname(path), name)
        reported.add(key)
        if key not in file_cases:
            if status == "skipped" and run_stopped:
                unreached += 1
                continue
            problems.append("case %r of the report is not in the file" % (key,))
            continue
        if file_cases[key] not in MATCHES[status]:
            problems.append("case %r is %s in the report and %s in the file" % (key, status, file_cases[key]))
    for key, result in file_cases.items():
        if key in reported:
            continue
        inside_skipped = any(key[0] == ".".join(p) or key[0].startswith(".".join(p) + ".") for p in skipped_suites)
        if not (inside_skipped and result == "skipped"):
            problems.append("case %r of the file is not in the report" % (key,))

    passed = sum(1 for r in file_cases.values() if r == "passed")
    failed = sum(1 for r in file_cases.values() if r in ("failure", "error"))
    skipped = sum(1 for r in file_cases.values() if r == "skipped")
    if (passed, failed, skipped + unreached) != (totals["passed"], totals["failed"], totals["skipped"]):
        problems.append("the report counts %d passed, %d failed, %d skipped; the file %d, %d, %d (and %d not reached)"
                        % (totals["passed"], totals["failed"], totals["skipped"], passed, failed, skipped, unreached))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
