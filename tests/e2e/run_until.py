#!/usr/bin/env python3
"""Runs a program in real time and reads its log as it comes: succeeds when the given lines
appear in order, then asks the program to stop (SIGTERM, as closing its window does) and
requires a clean exit. Fails on a timeout, on an early exit, or on an unclean one.

    run_until.py TIMEOUT_SECONDS 'LINE' ['LINE' ...] -- PROGRAM [ARGS...]

Each LINE is a substring of a log line; the log is echoed to stdout."""
import signal
import subprocess
import sys
import threading
import time


def main() -> int:
    args = sys.argv[1:]
    split = args.index("--")
    timeout = float(args[0])
    wanted = args[1:split]
    command = args[split + 1:]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, bufsize=1)
    found = []
    lock = threading.Lock()
    done = threading.Event()

    def read() -> None:
        for line in process.stdout:
            sys.stdout.write(line)
            with lock:
                if len(found) < len(wanted) and wanted[len(found)] in line:
                    found.append(time.monotonic())
                    if len(found) == len(wanted):
                        done.set()
        done.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    done.wait(timeout)
    with lock:
        seen = len(found)
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            print("FAILED: the program did not stop when asked")
            return 1
    reader.join(timeout=5)
    if seen < len(wanted):
        print(f"FAILED: never saw {wanted[seen]!r} (exit status {process.returncode})")
        return 1
    if process.returncode != 0:
        print(f"FAILED: exit status {process.returncode}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
