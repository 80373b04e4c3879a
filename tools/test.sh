#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# (labels: unit, integration, e2e, and bench: each benchmark once, briefly); then builds the
# code that starts threads under ThreadSanitizer and runs its tests (audio, voice loop, SDL's
# disk driver, the live voice loop, HTTP, ads, cameras, stores); then the reliability hunts:
# every fuzzer for 30 s and a 2-minute soak. Exits non-zero on any failure; prints what each
# step cost, and ends with the count of tests passed and failed over both test runs.
set -euo pipefail
cd "$(dirname "$0")/.."

step_started=$SECONDS
step_done() {
    echo "test.sh: $1 took $((SECONDS - step_started)) s"
    step_started=$SECONDS
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

tools/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)" | tee "$results/asan.txt"
step_done "the asan build and tests"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan --parallel "$(nproc)" | tee "$results/tsan.txt"
step_done "the tsan build and tests"

# --- Reliability: fuzzing and the soak ---
# Each libFuzzer harness runs 30 s (all at once); any finding fails the run and leaves its
# input under build/fuzz/findings/ for a regression test.
tools/fuzz.sh 30
step_done "fuzzing"
# The real program for 2 minutes with a speaking microphone and random input: no crash, no
# error line, memory flat after the warm-up. The release build, so that the memory figures are
# the program's own and not the sanitizers'.
cmake --preset release
cmake --build --preset release --target pelko
# A clean two minutes reads up to ~65 kB/min of the 100 allowed; a slope alone over the limit
# (status 3) is measured once more, and fails the run only if it is over again. A leak stays
# over; a crash or an error line fails at once.
soak_status=0
tools/soak.sh 2 build/release/src/pelko || soak_status=$?
if [ "$soak_status" -eq 3 ]; then
    echo "test.sh: the heap's slope was over its limit once; measuring again"
    soak_status=0
    tools/soak.sh 2 build/release/src/pelko || soak_status=$?
fi
[ "$soak_status" -eq 0 ] || exit "$soak_status"
step_done "the soak"
# --- end of the reliability steps ---

# Both test runs in one closing line (each run stops the script on a failure, so 0 failed).
total=0
for run in "$results"/asan.txt "$results"/tsan.txt; do
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$run" | tail -1)
    total=$((total + ${count:-0}))
done
echo "$total passed, 0 failed"
