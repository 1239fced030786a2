#!/usr/bin/env python3
"""Checks the layout of the library's sources, and says what breaks it:
- libs/test/src/ holds component folders and no file directly;
- no source or header of the library (libs/test/src/, include/) passes 400
  lines;
- no two library sources include each other both ways;
- the component folders stand in one order, from the bottom up, and a
  file of one includes from its own folder and the folders below it alone.

A source owns the private header of its own name: beside it, in its
detail/, or the installed detail header it includes first when that
header's name ends with the source's (check_engine.hpp for
checks/engine.cpp), or the public header of its name that no other source
includes first. A public header that several sources define together, as
framework.hpp, belongs to none. Source A depends on
source B when A includes a header that B owns; a pair that depends both
ways is named. The script exits 1 when anything breaks the layout.
"""
import os
import re
import sys

top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
root = os.path.join(top, "libs", "test", "src")
longest = 400
faults = []

# From the bottom up: what every layer reads (the running case, its name,
# the fast path's switches, the contexts in force) is in running/.
layers = ["foundation", "text", "running", "config", "tree", "selection", "monitor", "log", "checks", "report",
          "registration", "junit", "run", "main"]

for name in sorted(os.listdir(root)):
    if not os.path.isdir(os.path.join(root, name)):
        faults.append(f"libs/test/src/{name}: a file outside the component folders")
    elif name not in layers:
        faults.append(f"libs/test/src/{name}: a folder in no layer of tools/check_layout.py")

for base in (root, os.path.join(top, "include")):
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                lines = sum(1 for _ in f)
            if lines > longest:
                faults.append(f"{os.path.relpath(path, top)}: {lines} lines, more than {longest}")
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)

for folder, _, files in os.walk(root):
    for name in sorted(files):
        path = os.path.join(folder, name)
        own = os.path.relpath(path, root).split(os.sep)[0]
        if own not in layers:
            continue
        with open(path, encoding="utf-8") as f:
            for header in include.findall(f.read()):
                other = header.split("/")[0]
                if other in layers and layers.index(other) > layers.index(own):
                    faults.append(f"{os.path.relpath(path, top)} includes {header}, of a layer above {own}/")

sources = {}
for folder, _, files in os.walk(root):
    for name in files:
        if name.endswith(".cpp"):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8") as f:
                sources[rel] = include.findall(f.read())

firsts = [includes[0] for includes in sources.values() if includes]
owners = {}
for rel, includes in sources.items():
    stem = rel[: -len(".cpp")]
    base = os.path.basename(stem)
    owned = {h for h in includes[:1] if h.startswith("quort/test/detail/") and os.path.splitext(os.path.basename(h))[0].endswith(base)}
    owned |= {h for h in includes[:1] if os.path.basename(h) == base + ".hpp" and firsts.count(h) == 1}
    for candidate in (stem + ".hpp", os.path.join(os.path.dirname(stem), "detail", base + ".hpp")):
        if os.path.exists(os.path.join(root, candidate)):
            owned.add(candidate)
    for header in owned:
        owners.setdefault(header, set()).add(rel)

depends = {rel: {o for h in incs for o in owners.get(h, ()) if o != rel} for rel, incs in sources.items()}
pairs = sorted({tuple(sorted((a, b))) for a, deps in depends.items() for b in deps if a in depends[b]})
faults += [f"{a} and {b} include each other" for a, b in pairs]
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
