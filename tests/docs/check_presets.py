#!/usr/bin/env python3
"""Checks the contributor's presets against CONTRIBUTING.md and CMake: the
page gives the preset commands and, for an older CMake, plain commands that
configure and test as the presets do; CMake configures a scratch tree with
the preset `dev`, and the test preset `quick` runs there every test but the
memory checker's. CMake older than 3.20 knows no presets: skipped.
Usage: check_presets.py <source tree> <scratch dir> <cmake> <ctest>
"""
import json
import re
import shlex
import shutil
import subprocess
import sys

from pathlib import Path

root, scratch, cmake, ctest = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], sys.argv[4]


def run(*command, cwd=root):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


version = re.search(r"version (\d+)\.(\d+)", run(cmake, "--version"))
if (int(version.group(1)), int(version.group(2))) < (3, 20):
    print(f"CMake {version.group(0)} is older than 3.20, which presets need: skipped")
    sys.exit(0)

presets = json.loads((root / "CMakePresets.json").read_text(encoding="utf-8"))
configure = {p["name"]: p for p in presets["configurePresets"]}["dev"]
quick = {p["name"]: p for p in presets["testPresets"]}["quick"]
page = (root / "CONTRIBUTING.md").read_text(encoding="utf-8")
commands = [line.strip() for line in page.splitlines() if line.startswith("    ")]

faults = []
for command in ("cmake --preset dev", "cmake --build --preset dev", "ctest --preset quick"):
    if command not in commands:
        faults.append(f"CONTRIBUTING.md does not give the command {command!r}")

# The plain commands: a configure, a build and a test pass of the same tree.
tree = configure["binaryDir"].replace("${sourceDir}/", "")
plain = [shlex.split(c) for c in commands if c.startswith(f"cmake -S . -B {tree} ")]
if len(plain) != 1:
    faults.append(f"CONTRIBUTING.md has {len(plain)} plain configures of {tree} instead of one")
else:
    words = plain[0][5:]
    generator = words[words.index("-G") + 1] if "-G" in words else None
    defined = dict(w[2:].split("=", 1) for w in words if w.startswith("-D"))
    if generator != configure["generator"] or defined != configure["cacheVariables"]:
        faults.append(f"the plain configure gives -G {generator} and {defined}, the preset "
                      f"{configure['generator']} and {configure['cacheVariables']}")
if f"cmake --build {tree}" not in commands:
    faults.append(f"CONTRIBUTING.md does not build {tree} with a plain command")
test_pass = f"cd {tree} && ctest -j{quick['execution']['jobs']} -LE {quick['filter']['exclude']['label']}"
if not quick["output"]["outputOnFailure"] or f"{test_pass} --output-on-failure" not in commands:
    faults.append(f"CONTRIBUTING.md does not run the quick pass as {test_pass} --output-on-failure")

# The presets as CMake reads them. The test preset finds its tree from
# where its file is, so a copy of the file in the scratch folder runs the
# tree configured beside it.
shutil.rmtree(scratch, ignore_errors=True)
scratch.mkdir(parents=True)
shutil.copy(root / "CMakePresets.json", scratch)
build = scratch / tree
run(cmake, "--preset", "dev", "-B", str(build))
cache = (build / "CMakeCache.txt").read_text(encoding="utf-8")
for name, value in configure["cacheVariables"].items():
    # A compiler is kept as the path it was found at.
    if not re.search(rf"^{name}:\w+=(.*/)?{re.escape(value)}$", cache, re.M):
        faults.append(f"the preset dev does not set {name} to {value} in the cache")


def count(cwd, *selection):
    return int(re.search(r"Total Tests: (\d+)", run(ctest, *selection, "-N", cwd=cwd)).group(1))


with_preset = count(scratch, "--preset", "quick")
without_memcheck = count(build, "-LE", "memcheck")
if with_preset == 0 or with_preset != without_memcheck:
    faults.append(f"ctest --preset quick lists {with_preset} tests, ctest -LE memcheck {without_memcheck}")
shutil.rmtree(scratch, ignore_errors=True)

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
