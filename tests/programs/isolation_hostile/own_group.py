"""Runs a command in a process group of its own, whose parent, this
launcher, is in another group of the same session: the group is never
orphaned, so a stop signal of the terminal (SIGTSTP) that one of its
processes raises stops that process, in whatever group the test itself
runs; the kernel drops such a signal in an orphaned group. The launcher
ends as the command did: with its exit code, or by its signal.

usage: own_group.py COMMAND...
"""

import os
import signal
import subprocess
import sys


def main(command):
    if not command:
        sys.exit(__doc__)
    returncode = subprocess.Popen(command, process_group=0).wait()
    sys.stdout.flush()
    if returncode < 0:
        signal.signal(-returncode, signal.SIG_DFL)
        os.kill(os.getpid(), -returncode)
    sys.exit(returncode)


if __name__ == "__main__":
    main(sys.argv[1:])
