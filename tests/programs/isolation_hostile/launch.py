"""Runs a test program, stops it from outside while its test cases wait in
processes of their own, and says whether any of those outlived it.

usage: launch.py SIGNAL MARKERS -- COMMAND...
    waits until each of the files MARKERS names (a comma-separated list)
    holds the id of a case's process, sends the program SIGNAL (TERM, INT,
    HUP, KILL), waits for its end, and then writes on standard output
    "case processes left: none", or how many are left after 5 s (those are
    killed). With SIGNAL TSTP, the program runs in a process group of its
    own, which gets SIGTSTP, as from a terminal, and SIGCONT half a second
    later. The launcher ends as the program did: with its exit code, or by
    its signal.
"""

import os
import signal
import subprocess
import sys
import time


def finish(returncode):
    sys.stdout.flush()
    if returncode < 0:
        sig = -returncode
        if sig != signal.SIGKILL:
            signal.signal(sig, signal.SIG_DFL)
        os.kill(os.getpid(), sig)
    sys.exit(returncode)


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def main(args):
    if "--" not in args or args.index("--") != 2:
        sys.exit(__doc__)
    sig = getattr(signal, "SIG" + args[0])
    markers = args[1].split(",")
    command = args[3:]
    for marker in markers:
        if os.path.exists(marker):
            os.remove(marker)
    terminal_stop = sig == signal.SIGTSTP
    program = subprocess.Popen(command, start_new_session=terminal_stop)
    deadline = time.monotonic() + 50
    while not all(os.path.exists(marker) for marker in markers):
        if program.poll() is not None or time.monotonic() > deadline:
            program.kill()
            sys.exit("the program did not reach the cases that wait")
        time.sleep(0.01)
    pids = []
    for marker in markers:
        with open(marker) as f:
            pids.append(int(f.read()))
        os.remove(marker)
    if terminal_stop:
        os.killpg(program.pid, signal.SIGTSTP)
        time.sleep(0.5)
        os.killpg(program.pid, signal.SIGCONT)
    else:
        program.send_signal(sig)
    returncode = program.wait()
    deadline = time.monotonic() + 5
    while any(alive(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.01)
    left = [pid for pid in pids if alive(pid)]
    for pid in left:
        os.kill(pid, signal.SIGKILL)
    sys.stdout.flush()
    print("case processes left: " + (str(len(left)) if left else "none"))
    finish(returncode)


if __name__ == "__main__":
    main(sys.argv[1:])
