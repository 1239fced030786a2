"""What every JUnit file the tests read back keeps to: the schema of the
strictest readers' rules, tests/data/junit-strict.xsd, checked with
xmllint, and counters that agree with the cases they count."""
import subprocess
import sys

from pathlib import Path

SCHEMA = Path(__file__).resolve().parents[1] / "data" / "junit-strict.xsd"


def validate(path):
    """Ends the check with the reader's complaint when the file breaks a rule."""
    checked = subprocess.run(["xmllint", "--noout", "--schema", str(SCHEMA), str(path)],
                             capture_output=True, text=True)
    if checked.returncode != 0:
        sys.exit(f"{path} breaks the strict JUnit schema:\n{checked.stderr}")


def counter_problems(xml, per_suite):
    """The counters of the suites and of the root that disagree with the
    cases they hold: per_suite pairs each suite with its cases' counts, by
    counter name. Returns the problems and the counts of the whole file."""
    problems = []
    totals = {}
    for suite, counted in per_suite:
        for counter, number in counted.items():
            if getattr(suite, counter) != number:
                problems.append("suite %r says %s=%s, its cases %d" % (suite.name, counter, getattr(suite, counter), number))
            totals[counter] = totals.get(counter, 0) + number
    for counter, number in totals.items():
        if getattr(xml, counter) != number:
            problems.append("the root says %s=%s, the suites %d" % (counter, getattr(xml, counter), number))
    return problems, totals
