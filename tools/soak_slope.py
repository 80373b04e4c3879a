#!/usr/bin/env python3
"""A soak's memory trend after its warm-up, in kB per minute: the median of the slopes between
every two samples taken after WARMUP seconds (Theil-Sen), once the largest rise and the largest
fall from one sample to the next are taken out. A first-time cost that the warm-up did not cover
(a random tap that reaches a corner of the app for the first time) is one rise, and the
allocator handing freed memory back to the system (tens of MB at once) is one fall; a leak rises
again, steadily or at each scene change, and a swing that comes back moves few pairs. "nan" with
fewer than three samples after the warm-up.
   soak_slope.py SAMPLES WARMUP_SECONDS COLUMN
SAMPLES: tools/soak.sh's table, a header line naming the columns ("seconds" first) then a row
every 10 s; COLUMN: the one to read, in kB (heap_kb, rss_kb)."""
import statistics
import sys


def slope(points, warmup):
    """points: (seconds, rss_kb) pairs; the slope of those after `warmup`, or None."""
    after = [(t, kb) for t, kb in points if t > warmup]
    if len(after) < 3:
        return None
    for pick in (max, min):  # the largest rise, then the largest fall
        steps = [b[1] - a[1] for a, b in zip(after, after[1:])]
        at = pick(range(len(steps)), key=steps.__getitem__)
        if (steps[at] > 0) == (pick is max) and steps[at] != 0:
            after = after[:at + 1] + [(t, kb - steps[at]) for t, kb in after[at + 1:]]
    pairs = [(b[1] - a[1]) / (b[0] - a[0]) * 60
             for i, a in enumerate(after) for b in after[i + 1:] if b[0] > a[0]]
    return statistics.median(pairs)


def read_samples(path, column):
    with open(path) as table:
        lines = [line.split() for line in table.read().splitlines() if line.strip()]
    at = lines[0].index(column)
    return [(int(row[0]), int(row[at])) for row in lines[1:]]


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    value = slope(read_samples(sys.argv[1], sys.argv[3]), float(sys.argv[2]))
    print("nan" if value is None else f"{value:.1f}")
