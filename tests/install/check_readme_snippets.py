"""Every snippet of the README that says where it comes from is there, word
for word: a line "<!-- snippet of PATH -->" before an indented block says
that the block's lines, unindented, are consecutive lines of PATH (relative
to the source tree), a file some test builds or runs.

usage: check_readme_snippets.py SOURCE_DIR
"""

import os
import re
import sys

MARKER = re.compile(r"^<!-- snippet of (\S+) -->$")


def snippets(lines):
    """(path, block lines) for each marked block."""
    for i, line in enumerate(lines):
        match = MARKER.match(line)
        if not match:
            continue
        block = []
        for text in lines[i + 1:]:
            if text and not text.startswith("    "):
                break
            block.append(text[4:])
        while block and not block[-1]:
            block.pop()
        yield match.group(1), block


def main(root):
    lines = open(os.path.join(root, "README.md"), encoding="utf-8").read().split("\n")
    problems = []
    found = list(snippets(lines))
    if not found:
        problems.append("README.md marks no snippet")
    for path, block in found:
        try:
            source = [line.rstrip() for line in open(os.path.join(root, path), encoding="utf-8")]
        except OSError as error:
            problems.append("README.md quotes %s, which cannot be read: %s" % (path, error))
            continue
        if not block or not any(source[k:k + len(block)] == block for k in range(len(source))):
            problems.append("README.md quotes %s, which does not hold:\n    %s" % (path, "\n    ".join(block)))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
