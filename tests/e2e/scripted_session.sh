#!/bin/sh
# Runs the program's scripted session against real SQLite stores in a fresh folder and checks
# both its exit status and what it printed.
#   scripted_session.sh PROGRAM EXPECTED_EVENT_COUNT [ARGS...]
set -u
program=$1
expected=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/output.txt"
"$program" --user-data "$dir" --seed 3 "$@" >"$out" 2>&1
status=$?
cat "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Scene "DemoPlayroom" loaded' "$out" || fail "the playroom never loaded"
grep -q 'Bus delivered Exit: the round is over' "$out" || fail "the round did not end"
grep -q "Analytics reported in this session: $expected event" "$out" ||
    fail "expected $expected analytics events"
# The record outlives the run: a second process reads the same events back from the file.
"$program" --user-data "$dir" --print-analytics >"$out" 2>&1 || fail "reading the record back"
grep -q "Analytics record: $expected event" "$out" || fail "the record did not survive the run"
echo "scripted session passed"
