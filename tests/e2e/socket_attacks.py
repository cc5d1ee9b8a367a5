#!/usr/bin/python3
"""What an unfriendly second user on the machine does to a running calendar, run as that
user. Every way to the calendar it can work out from the folder of its files: the socket
file named by the folder's device and inode in the calendar user's runtime folder, and a
name in the abstract socket namespace made from the user id and the folder's path.

  socket_attacks.py flood FOLDER UID RUNTIME COUNT REPORT
      opens up to COUNT idle connections, writes how many it got to REPORT, and holds them
      until killed
  socket_attacks.py squat FOLDER UID RUNTIME REPORT
      binds the abstract name and fills its queue, takes an exclusive lock on FOLDER, writes
      "squatting" to REPORT, and holds all until killed
"""
import fcntl
import hashlib
import os
import resource
import signal
import socket
import sys
import time


def targets(folder, uid, runtime):
    real = os.path.realpath(folder)
    digest = hashlib.sha256(real.encode()).hexdigest()[:32]
    status = os.stat(folder)
    return [
        "\0vantry-calendar-%s-%s" % (uid, digest),
        os.path.join(runtime, "vantry-calendar-%d-%d.socket" % (status.st_dev, status.st_ino)),
    ]


def connect(address, patience=0.0):
    """A connection to address, or None. While the listener's queue is full, tries again for
    patience seconds, as a listener that takes connections empties it."""
    deadline = time.monotonic() + patience
    while True:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.connect(address)
            return s
        except BlockingIOError:
            s.close()
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.001)
        except OSError:
            s.close()
            return None


def hold(report, text):
    with open(report, "w") as f:
        f.write(text + "\n")
    signal.sigwait([signal.SIGTERM, signal.SIGINT])


def flood(folder, uid, runtime, count, report):
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    kept = []
    counts = []
    for address in targets(folder, uid, runtime):
        got = 0
        while got < count:
            s = connect(address, patience=2.0)
            if s is None:
                break
            kept.append(s)
            got += 1
        counts.append(str(got))
    hold(report, "connected " + " ".join(counts))


def squat(folder, uid, runtime, report):
    name = targets(folder, uid, runtime)[0]
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(name)
    listener.listen(0)
    kept = [listener]
    while True:
        s = connect(name)
        if s is None:
            break
        kept.append(s)
    lock = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    hold(report, "squatting %d" % (len(kept) - 1))


def main():
    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM, signal.SIGINT])
    if sys.argv[1] == "flood":
        flood(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6])
    elif sys.argv[1] == "squat":
        squat(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    else:
        sys.exit("usage: see the text at the top")


if __name__ == "__main__":
    main()
