#!/bin/sh
# One app instance per data folder, with real processes: a second start on a running
# instance's folder says so and ends with status 3, touching nothing (reading the analytics
# record back is allowed beside it); ten starts at once on one folder leave a healthy store
# whose launch counter counts exactly the sessions that ran.
#   single_instance.sh PROGRAM
set -u
program=$1
dir=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
# The holder's process id is left out when it has not written it yet.
refusal() {
    echo "is already running with the data folder $1$2; only one can use a folder at a time, so this start ends here"
}
launches() {
    python3 -c "import sqlite3, sys
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
row = db.execute(\"SELECT value FROM preferences WHERE key = 'TIMES_APP_OPENED'\").fetchone()
print(row[0] if row else 0)" "$1/preferences.db"
}
no_copies() {
    [ -z "$(find "$1" -name '*.corrupt-*' -print -quit)" ] || fail "a store was moved aside in $1"
}

# A running instance, and a second start on its folder.
SDL_AUDIODRIVER=dummy "$program" --user-data "$dir/held" --talk --talk-seconds 60 \
    >"$dir/holder.txt" 2>&1 &
holder=$!
tries=0
until grep -q "user data in $dir/held" "$dir/holder.txt"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "the first instance never started"
    sleep 0.1
done
"$program" --demo --user-data "$dir/held" --seed 3 >"$dir/second.txt" 2>&1
status=$?
cat "$dir/second.txt"
[ "$status" -eq 3 ] || fail "the second start ended with status $status"
grep -Fq "$(refusal "$dir/held" " (process $holder)")" "$dir/second.txt" ||
    fail "the second start did not say that the first one is running"
! grep -q "Launch number" "$dir/second.txt" || fail "the second start ran a session"
"$program" --user-data "$dir/held" --print-analytics >"$dir/record.txt" 2>&1 ||
    fail "the record cannot be read beside the running instance"
grep -q "Analytics record: 0 events" "$dir/record.txt" || fail "the record was not printed"
kill -TERM "$holder"
wait "$holder"
holder=
no_copies "$dir/held"

# Ten starts at once, on a fresh folder and then on the store they left.
total=0
for round in fresh existing; do
    pids=
    for i in 1 2 3 4 5 6 7 8 9 10; do
        "$program" --demo --user-data "$dir/crowd" --seed "$i" >"$dir/$round$i.txt" 2>&1 &
        pids="$pids $!"
    done
    finished=0
    i=0
    for pid in $pids; do
        i=$((i + 1))
        wait "$pid"
        status=$?
        if [ "$status" -eq 0 ]; then
            grep -q "Session finished" "$dir/$round$i.txt" || fail "run $i of $round: no session"
            finished=$((finished + 1))
        elif [ "$status" -eq 3 ]; then
            grep -Eq "$(refusal "$dir/crowd" "( \(process [0-9]+\))?")" "$dir/$round$i.txt" ||
                fail "run $i of $round was refused without saying why"
        else
            cat "$dir/$round$i.txt"
            fail "run $i of $round ended with status $status"
        fi
    done
    total=$((total + finished))
    echo "$round folder: $finished of 10 starts ran, the others were refused"
    [ "$finished" -ge 1 ] || fail "no start ran on the $round folder"
    no_copies "$dir/crowd"
    counted=$(launches "$dir/crowd") || fail "the store cannot be read"
    [ "$counted" -eq "$total" ] || fail "$counted launches counted for $total sessions"
done
echo "single instance passed"
