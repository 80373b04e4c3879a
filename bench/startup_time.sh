#!/bin/sh
# Start-up time of the real program, offscreen, from the process start:
#   - to the first drawn frame of "Splash", on a fresh data folder (target 300 ms);
#   - to the main scene on a later run with the first-run answers stored, online through the
#     embedded configuration host (target 2 s, the main scene's opening curtain not counted).
# The host serves a copy of the data folder without the splash's house ad, so no full-screen ad
# waits for a tap on the way. Each figure is the median of RUNS starts (default 7), read from
# the time stamps of the program's own log lines against the moment it was started.
#   bench/startup_time.sh [PROGRAM] [RUNS]
set -eu
cd "$(dirname "$0")/.."
program=${1:-build/release/src/pelko}
runs=${2:-7}
[ -x "$program" ] || { echo "no program at $program (cmake --build --preset release)"; exit 2; }
data=$(dirname "$program")/../data
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$data" "$dir/data"
rm -f "$dir/data/ads/house-splash.json"

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy python3 - "$program" "$runs" "$dir" <<'PY'
import datetime, os, re, signal, statistics, subprocess, sys

program, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
stamp = re.compile(r"^\[(\d\d):(\d\d):(\d\d)\.(\d\d\d)\]")


def start(args, until):
    """Seconds from the process start to the first log line containing `until`."""
    began = datetime.datetime.now()
    process = subprocess.Popen([program, *args], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    found = None
    try:
        for line in process.stdout:
            m = stamp.match(line)
            if m and until in line:
                h, mi, s, ms = map(int, m.groups())
                at = began.replace(hour=h, minute=mi, second=s, microsecond=ms * 1000)
                found = (at - began).total_seconds()
                break
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=30)
    if found is None:
        sys.exit(f"never saw {until!r}")
    # The stamps have millisecond resolution: a line in the same millisecond reads as 0.
    return max(found, 0.0)


first = [start(["--user-data", f"{work}/fresh{i}"], 'Scene "Splash" drawn') for i in range(runs)]
answered = f"{work}/answered"
start(["--user-data", answered, "--data", f"{work}/data", "--analytics-consent", "false"],
      'Scene "TalkingScene" loaded')
loaded, drawn = [], []
for _ in range(runs):
    loaded.append(start(["--user-data", answered, "--data", f"{work}/data"],
                        'Scene "TalkingScene" loaded'))
    drawn.append(start(["--user-data", answered, "--data", f"{work}/data"],
                       'Scene "TalkingScene" drawn'))


def row(name, values, target):
    median = statistics.median(values)
    verdict = "within" if median <= target else "OVER"
    print(f"{name:44s} median {median * 1000:7.0f} ms  (min {min(values) * 1000:.0f}, "
          f"max {max(values) * 1000:.0f}; target {target * 1000:.0f} ms: {verdict})")


print(f"{runs} starts each of {program}")
row("start to the first drawn frame of Splash", first, 0.300)
row("start to TalkingScene loaded (later run)", loaded, 2.0)
row("start to TalkingScene's first frame drawn", drawn, 2.0)
PY
