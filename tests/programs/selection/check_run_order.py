#!/usr/bin/env python3
"""Checks that --list_tests under --random=S lists the order the run with
--random=S takes, line by line: the names of the listed paths against the
cases the run enters (or skips), with each seed given.
Usage: check_run_order.py <program> <seed>...
"""
import re
import subprocess
import sys

program = sys.argv[1]


def listed_names(seed):
    listing = subprocess.run([program, "--list_tests", f"--random={seed}"], capture_output=True, text=True, check=True)
    names = []
    for line in listing.stdout.splitlines():
        path = line.split("\t", 1)[0]
        # The last name, after the last '/' that no '\' escapes, unescaped.
        last = re.split(r"(?<!\\)/", re.sub(r"\\\\", "\0", path))[-1].replace("\0", "\\\\")
        names.append(re.sub(r"\\(.)", r"\1", last))
    return names


def run_names(seed):
    run = subprocess.run([program, f"--random={seed}", "--log_level=test_suite"], capture_output=True, text=True)
    found = re.findall(r'^(?:Entering test case "(.*)"|Test case "(.*)"is skipped)', run.stdout, re.M)
    return [entered or skipped for entered, skipped in found]


failed = False
for seed in sys.argv[2:]:
    listed, ran = listed_names(seed), run_names(seed)
    if listed != ran:
        failed = True
        print(f"--random={seed}: listed {listed}, ran {ran}")
    else:
        print(f"--random={seed}: {len(ran)} cases in the listed order")
sys.exit(1 if failed else 0)
