#!/usr/bin/env python3
"""Checks the table of docs/architecture.md that maps each component to its
tests: a row for every component folder of libs/test/src/ and for nothing
else, every unit test of tests/unit/ and every whole program of
tests/programs/ in some row, and no name in a row that is not one of them.
Usage: check_test_map.py <source tree>
"""
import re
import sys

from pathlib import Path

root = Path(sys.argv[1])
page = root / "docs" / "architecture.md"
text = page.read_text(encoding="utf-8")
heading = "## Where each component is tested\n"
if heading not in text:
    print(f"{page} has no section {heading.strip()!r}")
    sys.exit(1)
section = text.split(heading, 1)[1].split("\n## ", 1)[0]

rows = {}
for line in section.splitlines():
    cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
    if len(cells) == 3 and re.fullmatch(r"`\w+/`", cells[0]):
        rows[cells[0].strip("`/")] = [re.findall(r"`([^`]+)`", cell) for cell in cells[1:]]

components = {p.name for p in (root / "libs" / "test" / "src").iterdir() if p.is_dir()}
unit_tests = {p.stem for p in (root / "tests" / "unit").glob("*_test.cpp")}
programs = {p.parent.name for p in (root / "tests" / "programs").glob("*/CMakeLists.txt")}

faults = []
for name in sorted(components - rows.keys()):
    faults.append(f"libs/test/src/{name}/ has no row: add one to the table of {page}")
for name in sorted(rows.keys() - components):
    faults.append(f"the table of {page} has a row for {name}/, which libs/test/src/ does not have")
for column, kind, known in ((0, "tests/unit/<name>.cpp", unit_tests), (1, "tests/programs/<name>/", programs)):
    named = {name for cells in rows.values() for name in cells[column]}
    for name in sorted(known - named):
        faults.append(f"{kind.replace('<name>', name)} is in no row of the table of {page}")
    for name in sorted(named - known):
        faults.append(f"the table of {page} names {name}, which is not a {kind}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
