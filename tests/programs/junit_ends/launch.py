"""Runs a test program in surroundings a run alone cannot make, for the
runs that show which JUnit file each way of ending leaves.

usage: launch.py signal SIGNAL [--quiet] -- COMMAND...
           waits until the program has left the file "case_started" in the
           working directory, then sends it SIGNAL (TERM, INT, KILL);
           --quiet drops what it writes
       launch.py file_size_limit BYTES -- COMMAND...
           runs it with no file growing past BYTES, and SIGXFSZ ignored, so
           that a write past the limit fails with EFBIG
       launch.py fifo PATH OUT -- COMMAND...
           makes a FIFO at PATH, in a folder of its own, and runs the
           program while a child process copies what comes out of the FIFO
           to OUT
       launch.py device PATH -- COMMAND...
           makes a character device at PATH, in a folder of its own, that
           discards what it is given (as /dev/null), and runs the program
       After either, standard output says whether PATH is still the node
       made and alone in its folder, and the folder is removed.
       launch.py stale_temporary PATH
           leaves beside PATH the temporary file of a JUnit file whose
           writer was killed: PATH's name, ".tmp" and the id of a process
           that has ended

The launcher ends as the program did: with its exit code, or by its signal.
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import time


def finish(returncode):
    if returncode < 0:
        sig = -returncode
        if sig != signal.SIGKILL:
            signal.signal(sig, signal.SIG_DFL)
        os.kill(os.getpid(), sig)
    sys.exit(returncode)


def split(args):
    if "--" not in args:
        sys.exit(__doc__)
    at = args.index("--")
    return args[:at], args[at + 1:]


def send_signal(options, command):
    quiet = "--quiet" in options
    sig = getattr(signal, "SIG" + options[0])
    marker = "case_started"
    if os.path.exists(marker):
        os.remove(marker)
    sink = subprocess.DEVNULL if quiet else None
    program = subprocess.Popen(command, stdout=sink, stderr=sink)
    deadline = time.monotonic() + 50
    while not os.path.exists(marker):
        if program.poll() is not None or time.monotonic() > deadline:
            program.kill()
            sys.exit("the program did not reach the case that waits")
        time.sleep(0.01)
    os.remove(marker)
    program.send_signal(sig)
    finish(program.wait())


def file_size_limit(options, command):
    import resource

    limit = int(options[0])

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    finish(subprocess.call(command, preexec_fn=limited))


def fresh_folder(path):
    folder = os.path.dirname(path)
    if not folder:
        sys.exit("the node goes into a folder of its own")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def tell_and_clean(path, kind, still):
    folder = os.path.dirname(path)
    others = sorted(set(os.listdir(folder)) - {os.path.basename(path)})
    sys.stdout.write("%s: %s, %s\n" % (path, "still the " + kind if still(os.lstat(path)) else "replaced",
                                       "beside " + ", ".join(others) if others else "alone in its folder"))
    sys.stdout.flush()
    shutil.rmtree(folder)


def fifo(options, command):
    path, out = options
    fresh_folder(path)
    os.mkfifo(path)
    with open(out, "wb") as copy:
        reader = subprocess.Popen(["cat", path], stdout=copy)
        returncode = subprocess.call(command)
        # A program that never opened the FIFO leaves the reader waiting
        # for a writer; one that did has let it go.
        try:
            os.close(os.open(path, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        reader.wait()
    tell_and_clean(path, "FIFO", lambda st: stat.S_ISFIFO(st.st_mode))
    finish(returncode)


def device(options, command):
    path = options[0]
    fresh_folder(path)
    null = os.stat("/dev/null").st_rdev
    os.mknod(path, stat.S_IFCHR | 0o666, null)
    returncode = subprocess.call(command)
    tell_and_clean(path, "character device", lambda st: stat.S_ISCHR(st.st_mode) and st.st_rdev == null)
    finish(returncode)


def stale_temporary(options):
    path = options[0]
    ended = subprocess.Popen(["true"])
    ended.wait()
    with open("%s.tmp%d" % (path, ended.pid), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<testsuites name="half')


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    mode = argv[1]
    if mode == "stale_temporary":
        stale_temporary(argv[2:])
        return
    options, command = split(argv[2:])
    modes = {"signal": send_signal, "file_size_limit": file_size_limit, "fifo": fifo, "device": device}
    if mode not in modes or not command:
        sys.exit(__doc__)
    modes[mode](options, command)


if __name__ == "__main__":
    main(sys.argv)
