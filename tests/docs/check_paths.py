#!/usr/bin/env python3
"""Checks that every file or folder a Markdown page names in backticks
exists: a name with a '/' or a file extension is looked up from the source
tree's root, libs/test/src/, include/ and include/quort/test/; one found nowhere is
reported. Names with blanks or wildcards are not paths and are left alone.
Usage: check_paths.py <source tree> <markdown file>...
"""
import re
import sys

from pathlib import Path

root = Path(sys.argv[1])
bases = [root, root / "libs" / "test" / "src", root / "include", root / "include" / "quort" / "test"]
name = re.compile(r"`([^`\s*?<>]+)`")
looks_like_path = re.compile(r"/|\.(cpp|hpp|md|py|sh|cmake|txt)$")

missing = []
for page in sys.argv[2:]:
    for number, line in enumerate(Path(page).read_text(encoding="utf-8").splitlines(), start=1):
        for found in name.findall(line):
            path = found.rstrip("/")
            if not looks_like_path.search(found) or path.startswith("--") or "::" in path:
                continue
            if not any((base / path).exists() for base in bases):
                missing.append(f"{page}:{number}: `{found}` names nothing in the source tree")
for fault in missing:
    print(fault)
sys.exit(1 if missing else 0)
