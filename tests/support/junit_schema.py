"""Validates a JUnit file against the schema of the strictest readers'
rules, tests/data/junit-strict.xsd, with xmllint: every JUnit file the tests
read back goes through it first."""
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
