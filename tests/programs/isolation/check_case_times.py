#!/usr/bin/env python3
"""Runs a test program with a JUnit file and checks that each named case
took at least the time it waits, as measured where it ran: in a case's own
process its time is not that of its replay in the program's process.

usage: check_case_times.py <program> <work directory> <case>=<seconds>... -- <argument>...
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

program, work = sys.argv[1], sys.argv[2]
split = sys.argv.index("--")
least = {name: float(seconds) for name, seconds in (a.split("=", 1) for a in sys.argv[3:split])}
os.makedirs(work, exist_ok=True)
path = os.path.join(work, "junit.xml")
subprocess.run([program, f"--junit={path}", "--log_level=nothing", "--report_level=no", *sys.argv[split + 1:]],
               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=False)
times = {case.get("name"): float(case.get("time")) for case in ElementTree.parse(path).iter("testcase")}
failed = False
for name, seconds in least.items():
    took = times.get(name)
    if took is None or took < seconds:
        failed = True
        print(f"{name}: {took} s in the JUnit file, at least {seconds} s expected")
    else:
        print(f"{name}: {took} s")
sys.exit(1 if failed else 0)
