#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# (labels: unit, integration, e2e, and bench: each benchmark once, briefly); then builds the
# code that shares data with audio threads under ThreadSanitizer and runs its tests (audio,
# voice loop, SDL's disk driver, the live voice loop). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan --parallel "$(nproc)"
