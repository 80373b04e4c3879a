#!/usr/bin/env python3
"""Kills the program with SIGKILL at random moments while it writes preferences, and after
each kill checks the file with SQLite's integrity_check and that every value the program had
acknowledged is stored.
    kill_during_writes.py PROGRAM [--rounds N] [--seed S]
PELKO_KILL_ROUNDS, when set, asks for more rounds than --rounds gives."""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("program")
parser.add_argument("--rounds", type=int, default=50)
parser.add_argument("--seed", type=int, default=None)
args = parser.parse_args()
args.rounds = max(args.rounds, int(os.environ.get("PELKO_KILL_ROUNDS", "0")))
seed = args.seed if args.seed is not None else random.randrange(1 << 30)
rng = random.Random(seed)
print(f"kill during writes: {args.rounds} rounds, seed {seed}")


def fail(message):
    print(f"FAILED (seed {seed}): {message}")
    sys.exit(1)


def sqlite(database, sql):
    done = subprocess.run(["sqlite3", database, sql], capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        fail(f"sqlite3 could not read {database}: {done.stderr.strip()}")
    return done.stdout.strip()


with tempfile.TemporaryDirectory(prefix="pelko-kill-") as folder:
    user = os.path.join(folder, "user")
    database = os.path.join(user, "preferences.db")
    stored = 0
    acknowledged_total = 0
    for round_number in range(1, args.rounds + 1):
        with open(os.path.join(folder, "out.txt"), "wb") as out, \
                open(os.path.join(folder, "err.txt"), "wb") as err:
            process = subprocess.Popen(
                [args.program, "--user-data", user, "--qa-count-preferences", "0"],
                stdout=out, stderr=err)
            # Early kills land in start-up and the store's open, later ones among the writes.
            time.sleep(rng.uniform(0.0, 0.8))
            exited_early = process.poll() is not None
            process.send_signal(signal.SIGKILL)
            process.wait()
        with open(os.path.join(folder, "out.txt"), "rb") as f:
            output = f.read().decode(errors="replace")
        with open(os.path.join(folder, "err.txt"), "rb") as f:
            errors = f.read().decode(errors="replace")
        if exited_early:
            fail(f"round {round_number}: the program ended by itself "
                 f"(status {process.returncode}):\n{errors}")
        for marker in ("AddressSanitizer", "runtime error", "LeakSanitizer", "[error]"):
            if marker in errors:
                fail(f"round {round_number}: '{marker}' in the program's output:\n{errors}")
        # Only whole lines count: a line cut by the kill was never acknowledged.
        lines = output.split("\n")[:-1]
        values = [int(line.split()[1]) for line in lines if line.startswith("acknowledged ")]
        if values and values != list(range(stored + 1, stored + 1 + len(values))):
            fail(f"round {round_number}: it did not continue from {stored}: {values[:3]}...")
        last = values[-1] if values else stored
        if not os.path.exists(database):
            if values:
                fail(f"round {round_number}: {len(values)} values acknowledged, no file")
            continue
        check = sqlite(database, "PRAGMA integrity_check;")
        if check != "ok":
            fail(f"round {round_number}: integrity_check says {check!r}")
        found = sqlite(database, "SELECT value FROM preferences WHERE key = 'QA_COUNTER';")
        found = int(found) if found else 0
        # Every acknowledged value is there; at most one more was committed before its line.
        if not last <= found <= last + 1:
            fail(f"round {round_number}: acknowledged {last}, the file holds {found}")
        acknowledged_total += len(values)
        stored = found
    if acknowledged_total == 0:
        fail("no write was ever acknowledged, so nothing was checked")
print(f"kill during writes passed: {args.rounds} kills, {acknowledged_total} acknowledged "
      f"writes, the file intact after each, final value {stored}")
