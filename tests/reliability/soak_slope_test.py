#!/usr/bin/env python3
"""The soak's memory gate on made-up runs of two minutes (a sample every 10 s, warm-up 60 s,
limit 100 kB per minute): leaks pass it only when they are not there."""
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import soak_slope  # noqa: E402

LIMIT = 100
WARMUP = 60


def run(rss_at, minutes=2):
    return [(t, int(rss_at(t))) for t in range(10, minutes * 60 + 1, 10)]


class SoakGateTest(unittest.TestCase):
    def assertPasses(self, points):
        value = soak_slope.slope(points, WARMUP)
        self.assertIsNotNone(value)
        self.assertLessEqual(value, LIMIT)

    def assertFails(self, points):
        value = soak_slope.slope(points, WARMUP)
        self.assertIsNotNone(value)
        self.assertGreater(value, LIMIT)

    def test_flat_memory_with_noise_passes(self):
        noise = random.Random(7)
        self.assertPasses(run(lambda t: 180_000 + noise.randint(-40, 40)))

    def test_a_steady_leak_of_a_megabyte_a_minute_fails(self):
        self.assertFails(run(lambda t: 180_000 + 1000 * t / 60))

    def test_a_leak_just_over_the_limit_fails_and_just_under_passes(self):
        self.assertFails(run(lambda t: 180_000 + 130 * t / 60))
        self.assertPasses(run(lambda t: 180_000 + 70 * t / 60))

    def test_a_step_at_every_scene_change_fails(self):
        # 500 kB kept at each move, one every 25 s.
        self.assertFails(run(lambda t: 180_000 + 500 * (t // 25)))

    def test_a_one_time_step_passes_in_the_warm_up_or_after_it(self):
        # The workers the collection's first downloads start: 4.5 MB, then flat.
        for at in (40, 70, 90, 120):
            self.assertPasses(run(lambda t: 175_000 + (4_500 if t >= at else 0)))

    def test_two_steps_after_the_warm_up_fail(self):
        self.assertFails(
            run(lambda t: 175_000 + (800 if t >= 80 else 0) + (800 if t >= 100 else 0)))

    def test_the_creep_a_soak_shows_with_a_one_time_step_passes(self):
        # Measured: 8 kB a sample throughout, and a panel's 90 kB once.
        self.assertPasses(run(lambda t: 290_000 + 8 * t / 10 + (90 if t >= 110 else 0)))

    def test_the_allocator_handing_memory_back_hides_no_leak(self):
        # Measured: 42 MB returned to the system at once, three minutes in.
        def released(t):
            return -42_000 if t >= 200 else 0

        self.assertPasses(run(lambda t: 290_000 + released(t), minutes=6))
        self.assertFails(run(lambda t: 290_000 + 1000 * t / 60 + released(t), minutes=6))

    def test_a_swing_that_comes_back_passes(self):
        self.assertPasses(run(lambda t: 180_000 + (3_000 if t == 90 else 0)))

    def test_too_few_samples_after_the_warm_up_give_no_slope(self):
        self.assertIsNone(soak_slope.slope(run(lambda t: 180_000, minutes=1), WARMUP))


if __name__ == "__main__":
    unittest.main()
