#!/usr/bin/env bash
# Runs the real program offscreen for MINUTES (2 unless given) with a never-repeating speech feed
# as its microphone (espeak-ng phrases and silences through SDL's disk driver from a FIFO) and
# random taps, arrow keys and scene changes (pelko --qa-monkey); samples its memory, threads and
# open files every 10 s and prints a summary. Fails on a crash, an error line, a sanitizer
# report, or a heap that keeps growing after the warm-up: a slope (tools/soak_slope.py) over
# SOAK_MAX_SLOPE_KB, 100 kB per minute unless set.
#
# The heap is the program's own figure, logged while the monkey plays: the heap in use, the
# lowest of the last 30 s, with the renderer keeping only what it draws. The resident size is
# shown beside it but does not decide: the allocator keeps freed memory resident (tens of MB
# once the opening has left the activities) and leaked blocks fill that first. A leak of 1 MB a
# minute (4 kB blocks) read 455 kB a minute on the heap and 0 on the resident size in two
# minutes; 300 kB a minute is within the heap's swings over one minute, so slower leaks need
# a longer run.
#
# The warm-up is the first SOAK_WARMUP seconds (60 unless set). Before its random input the
# monkey plays an opening (SOAK_OPENING: scenes to load and elements to tap) that does once what
# keeps memory after its first time: the selector, each activity, the collection (its downloads
# start the configuration host's workers: +5 threads, +4.5 MB) and a link opened from it; its
# first scene change follows within seconds, and the warm-up's phrases are the longest the feed
# speaks. After the warm-up these only come back, so memory that still grows is a leak; the run
# fails when the opening or the first scene change had not happened by the warm-up's end.
#
# Mesa's softpipe draws unless SOAK_GL_DRIVER names another: llvmpipe alone grows to about 2 GB
# in its first 20 s, which would hide the program's own figures. SOAK_SEED replays a run's
# random input; SOAK_SCENES lists the scenes it moves among (TalkingScene unless set); SOAK_KEEP
# names a folder that keeps the run's log and samples.
#   tools/soak.sh [MINUTES] [PROGRAM]   (PROGRAM: build/release/src/pelko unless given)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-2}
program=${2:-build/release/src/pelko}
max_slope=${SOAK_MAX_SLOPE_KB:-100}
warmup=${SOAK_WARMUP:-60}
seed=${SOAK_SEED:-$RANDOM$RANDOM}
# The scenes the random input moves among (reloading the one it is in counts as a move).
scenes=${SOAK_SCENES:-TalkingScene}
# What the monkey does first: the selector, each activity, then the collection opened, a cell's
# store link opened, and the collection shut.
default_opening="GamesButton Game_Drop Pelko_Music Scene_Vals Portrait Photos TalkingScene"
default_opening+=" CollectionButton Collection/CollectionList/VerticalLayout/CollectionCell/Store"
default_opening+=" Collection/Cabecera/ExitCollection"
opening=${SOAK_OPENING-$default_opening}
[ -x "$program" ] || { echo "soak: no program at $program (build it first)"; exit 2; }
dir=$(mktemp -d)
feeder=""
app=""
cleanup() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
    if [ -n "$feeder" ]; then
        # With the espeak-ng or sox it is running, which would go on writing into the folder.
        local running
        running=$(pgrep -P "$feeder" || true)
        kill "$feeder" $running 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    if [ -n "${SOAK_KEEP:-}" ]; then
        mkdir -p "$SOAK_KEEP" && cp "$dir/log.txt" "$dir/samples.txt" "$SOAK_KEEP/" || true
    fi
    rm -rf "$dir" 2>/dev/null || { sleep 1; rm -rf "$dir"; }
}
trap cleanup EXIT

# The microphone: phrases of random words and numbers, each followed by 1 to 6 s of silence,
# as 32-bit float mono at 44.1 kHz, for as long as the program reads. In the warm-up every
# phrase is of the longest kind (seven words, spoken slowly): the clips a repeated phrase needs
# grow with it, so the program's largest are made before the measuring starts.
mkfifo "$dir/mic"
words=(hello pelko frog banana rocket purple dinosaur tickle moon jelly sing jump
       sleepy monkey rainbow cookie apple tiger bubble dance giggle sunny teddy wobble)
# The program closes and reopens its capture device between phrases: the feeder keeps the
# FIFO open all along, so a reopen never blocks, and a write that finds no reader is dropped.
feed() {
    trap '' PIPE
    local n=0 i phrase count rate
    while true; do
        n=$((n + 1))
        if [ "$SECONDS" -lt "$warm_until" ]; then
            count=7 rate=110
        else
            count=$((2 + RANDOM % 6)) rate=$((110 + RANDOM % 80))
        fi
        phrase=""
        for ((i = 0; i < count; i++)); do
            phrase+="${words[$((RANDOM % ${#words[@]}))]} "
        done
        phrase+="$n"
        espeak-ng -s "$rate" -p $((20 + RANDOM % 60)) -w "$dir/phrase.wav" "$phrase" 2>/dev/null
        sox "$dir/phrase.wav" -r 44100 -c 1 -t raw -e floating-point -b 32 - \
            norm -$((6 + RANDOM % 18)) pad 0 $((1 + RANDOM % 6)) 2>/dev/null || sleep 0.05
    done
}
warm_until=$((SECONDS + warmup))
feed >"$dir/mic" &
feeder=$!

# Links the random taps open (a collection cell's store page) go to an opener that does
# nothing, ahead of xdg-open on the PATH: no browser starts on the machine running the soak.
mkdir "$dir/bin"
printf '#!/bin/sh\nexit 0\n' >"$dir/bin/xdg-open"
chmod +x "$dir/bin/xdg-open"

seconds=$((minutes * 60))
# Mesa's GL driver leaves allocations at exit (see tests/CMakeLists.txt); growth shows in RSS.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=8} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
PATH="$dir/bin:$PATH" GALLIUM_DRIVER=${SOAK_GL_DRIVER:-softpipe} \
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
SDL_DISKAUDIOFILEIN="$dir/mic" SDL_DISKAUDIOFILE=/dev/null \
    "$program" --user-data "$dir/user" --window --scene TalkingScene \
    --qa-monkey "$seed" --qa-monkey-scenes $scenes ${opening:+--qa-monkey-opening $opening} \
    >"$dir/log.txt" 2>&1 &
app=$!
echo "soak: $minutes min, seed $seed, scenes $scenes, warm-up $warmup s, process $app"

printf '%6s %10s %10s %8s %6s\n' seconds rss_kb heap_kb threads files >"$dir/samples.txt"
elapsed=0
crashed=""
opened_at=""
moved_at=""
while [ "$elapsed" -lt "$seconds" ]; do
    sleep 10
    elapsed=$((elapsed + 10))
    if ! kill -0 "$app" 2>/dev/null; then
        crashed="the program ended after about $elapsed s"
        break
    fi
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status")
    # The program's own figure: the lowest heap in use of its last 30 s.
    heap=$(sed -n 's/.*QA monkey: heap in use \([0-9]*\) kB.*/\1/p' "$dir/log.txt" | tail -1)
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$app/status")
    files=$(find "/proc/$app/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    printf '%6d %10d %10d %8d %6d\n' "$elapsed" "$rss" "${heap:-0}" "$threads" "$files" |
        tee -a "$dir/samples.txt"
    # When the opening and the first scene change were first seen (to the next sample).
    if [ -z "$opened_at" ] &&
        { [ -z "$opening" ] || grep -q "QA monkey: opening done" "$dir/log.txt"; }; then
        opened_at=$elapsed
    fi
    if [ -z "$moved_at" ] && grep -q "QA monkey: to " "$dir/log.txt"; then
        moved_at=$elapsed
    fi
done
status=0
if [ -z "$crashed" ]; then
    kill -TERM "$app"  # SDL turns it into a quit: the program closes as a user would
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
        crashed="the program did not quit within 10 s of SIGTERM"
        kill -9 "$app"
    fi
fi
wait "$app" || status=$?
app=""
[ -z "$crashed" ] && [ "$status" -ne 0 ] && crashed="the program exited with status $status"

# Memory growth after the warm-up: the heap's decides, the resident size's is shown.
slope=$(python3 tools/soak_slope.py "$dir/samples.txt" "$warmup" heap_kb)
rss_slope=$(python3 tools/soak_slope.py "$dir/samples.txt" "$warmup" rss_kb)
errors=$(grep -c -E '\[error\]|runtime error|AddressSanitizer|LeakSanitizer|ThreadSanitizer' \
    "$dir/log.txt" || true)
phrases=$(grep -c -- "--->TALKING success recording" "$dir/log.txt" || true)
moves=$(grep -c "QA monkey: to " "$dir/log.txt" || true)
echo "soak summary: $minutes min, seed $seed"
links=$(grep -c "Activity: opening " "$dir/log.txt" || true)
echo "  phrases repeated: $phrases, scene changes: $moves, links opened: $links," \
    "log lines: $(wc -l <"$dir/log.txt")"
# A column's first reading, its value at the warm-up's end and at the end.
figures() {
    awk -v c="$1" -v w="$warmup" 'NR > 1 && a == "" && $c > 0 {a = $c " kB at " $1 " s"}
        NR > 1 && $1 <= w {b = $c} END {
        printf "%s, %d kB at the warm-up'"'"'s end, %d kB at the end", a, b, $c }' \
        "$dir/samples.txt"
}
echo "  warm-up: $warmup s; the opening done by ${opened_at:-never} s," \
    "the first scene change by ${moved_at:-never} s"
echo "  heap in use: $(figures 3); slope after the warm-up $slope kB/min (limit $max_slope)"
echo "  RSS: $(figures 2); slope after the warm-up $rss_slope kB/min"
echo "  threads: $(awk 'NR > 1 {print $4}' "$dir/samples.txt" | sort -n | uniq | tr '\n' ' ')"
echo "  open files: $(awk 'NR > 1 {print $5}' "$dir/samples.txt" | sort -n | uniq | tr '\n' ' ')"
echo "  errors: $errors, crash: ${crashed:-none}"
failed=0
if [ "$errors" -ne 0 ]; then
    echo "soak: error lines:"
    grep -E -A20 '\[error\]|runtime error|AddressSanitizer|LeakSanitizer|ThreadSanitizer' \
        "$dir/log.txt" | head -60
    failed=1
fi
if [ -n "$crashed" ]; then
    echo "soak: $crashed; the log ends:"
    tail -n 40 "$dir/log.txt"
    failed=1
fi
if [ -z "$opened_at" ] || [ "$opened_at" -gt "$warmup" ] || [ -z "$moved_at" ] ||
    [ "$moved_at" -gt "$warmup" ]; then
    echo "soak: the warm-up ($warmup s) ended before the opening or the first scene change"
    failed=1
fi
if ! awk -v w="$warmup" 'NR > 1 && $1 > w && $3 > 0 {seen = 1} END {exit !seen}' \
    "$dir/samples.txt"; then
    echo "soak: the program logged no heap figures after the warm-up (a sanitizer build has none)"
    failed=1
fi
if [ "$slope" = "nan" ] || awk -v s="$slope" -v m="$max_slope" 'BEGIN { exit !(s > m) }'; then
    echo "soak: the heap keeps growing (or too few samples): $slope kB/min"
    # Status 3 when the slope is the only failure, so a caller can tell it from a crash.
    [ "$failed" -eq 0 ] && failed=3
fi
exit $failed
