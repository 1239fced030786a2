#!/usr/bin/env python3
"""Checks that --list_tests under --random=S lists the order the run with
--random=S takes, line by line: the names of the listed paths against the
cases the run enters (or skips), with each seed given, in each way of
running the program given.
Usage: check_run_order.py <program> [--tree=NAME] [--modes=M,...] <seed>...
  --tree=NAME  the program's first argument, for the listing and the runs
  --modes=...  the parameters of each run, comma-separated; an empty one is
               the run in the program's process, which alone is the default
"""
import re
import subprocess
import sys

program = sys.argv[1]
tree = []
modes = [""]
seeds = []
for argument in sys.argv[2:]:
    if argument.startswith("--tree="):
        tree = [argument[len("--tree="):]]
    elif argument.startswith("--modes="):
        modes = argument[len("--modes="):].split(",")
    else:
        seeds.append(argument)


def listed_names(seed):
    listing = subprocess.run([program, *tree, "--list_tests", f"--random={seed}"], capture_output=True, text=True,
                             check=True)
    names = []
    for line in listing.stdout.splitlines():
        path = line.split("\t", 1)[0]
        # The last name, after the last '/' that no '\' escapes, unescaped.
        last = re.split(r"(?<!\\)/", re.sub(r"\\\\", "\0", path))[-1].replace("\0", "\\\\")
        names.append(re.sub(r"\\(.)", r"\1", last))
    return names


def run_names(seed, mode):
    run = subprocess.run([program, *tree, f"--random={seed}", "--log_level=test_suite", *([mode] if mode else [])],
                         capture_output=True, text=True)
    found = re.findall(r'^(?:Entering test case "(.*)"|Test case "(.*)"is skipped)', run.stdout, re.M)
    return [entered or skipped for entered, skipped in found]


failed = False
for seed in seeds:
    listed = listed_names(seed)
    for mode in modes:
        ran = run_names(seed, mode)
        if listed != ran:
            failed = True
            print(f"--random={seed} {mode}: listed {listed}, ran {ran}")
        else:
            print(f"--random={seed} {mode}: {len(ran)} cases in the listed order")
sys.exit(1 if failed else 0)
