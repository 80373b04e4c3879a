#!/usr/bin/env bash
# Runs the real program offscreen for MINUTES (2 unless given) with a never-repeating speech
# feed as its microphone (espeak-ng phrases and silences through SDL's disk driver from a FIFO)
# and random taps, arrow keys and scene changes (pelko --qa-monkey); samples its memory,
# threads and open files every 10 s and prints a summary. Fails on a crash, an error line, a
# sanitizer report, or memory that keeps growing after the first minute (a slope over
# SOAK_MAX_SLOPE_KB, 100 kB per minute unless set). Mesa's softpipe draws unless
# SOAK_GL_DRIVER names another: llvmpipe alone grows to about 2 GB in its first 20 s, which
# would hide the program's own figures. SOAK_SEED replays a run's random input; SOAK_SCENES
# lists the scenes it moves among (TalkingScene unless set).
#   tools/soak.sh [MINUTES] [PROGRAM]   (PROGRAM: build/release/src/pelko unless given)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-2}
program=${2:-build/release/src/pelko}
max_slope=${SOAK_MAX_SLOPE_KB:-100}
seed=${SOAK_SEED:-$RANDOM$RANDOM}
# The scenes the random input moves among (reloading the one it is in counts as a move).
scenes=${SOAK_SCENES:-TalkingScene}
[ -x "$program" ] || { echo "soak: no program at $program (build it first)"; exit 2; }
dir=$(mktemp -d)
feeder=""
app=""
cleanup() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
    [ -n "$feeder" ] && kill "$feeder" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

# The microphone: phrases of random words and numbers, each followed by 1 to 6 s of silence,
# as 32-bit float mono at 44.1 kHz, for as long as the program reads.
mkfifo "$dir/mic"
words=(hello pelko frog banana rocket purple dinosaur tickle moon jelly sing jump
       sleepy monkey rainbow cookie apple tiger bubble dance giggle sunny teddy wobble)
# The program closes and reopens its capture device between phrases: the feeder keeps the
# FIFO open all along, so a reopen never blocks, and a write that finds no reader is dropped.
feed() {
    trap '' PIPE
    local n=0 phrase
    while true; do
        n=$((n + 1))
        phrase=""
        for _ in $(seq $((2 + RANDOM % 6))); do
            phrase+="${words[$((RANDOM % ${#words[@]}))]} "
        done
        phrase+="$n"
        espeak-ng -s $((110 + RANDOM % 80)) -p $((20 + RANDOM % 60)) -w "$dir/phrase.wav" \
            "$phrase" 2>/dev/null
        sox "$dir/phrase.wav" -r 44100 -c 1 -t raw -e floating-point -b 32 - \
            norm -$((6 + RANDOM % 18)) pad 0 $((1 + RANDOM % 6)) 2>/dev/null || sleep 0.05
    done
}
feed >"$dir/mic" &
feeder=$!

seconds=$((minutes * 60))
# Mesa's GL driver leaves allocations at exit (see tests/CMakeLists.txt); growth shows in RSS.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=8} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
GALLIUM_DRIVER=${SOAK_GL_DRIVER:-softpipe} SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
SDL_DISKAUDIOFILEIN="$dir/mic" SDL_DISKAUDIOFILE=/dev/null \
    "$program" --user-data "$dir/user" --window --scene TalkingScene \
    --qa-monkey "$seed" --qa-monkey-scenes $scenes \
    >"$dir/log.txt" 2>&1 &
app=$!
echo "soak: $minutes min, seed $seed, scenes $scenes, process $app"

printf '%6s %10s %8s %6s\n' seconds rss_kb threads files >"$dir/samples.txt"
elapsed=0
crashed=""
while [ "$elapsed" -lt "$seconds" ]; do
    sleep 10
    elapsed=$((elapsed + 10))
    if ! kill -0 "$app" 2>/dev/null; then
        crashed="the program ended after about $elapsed s"
        break
    fi
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$app/status")
    files=$(find "/proc/$app/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    printf '%6d %10d %8d %6d\n' "$elapsed" "$rss" "$threads" "$files" | tee -a "$dir/samples.txt"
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

# Memory growth after the first minute: the median of the slopes between every two samples
# (Theil-Sen), so that the swing of one scene change does not read as a trend, and a steady
# leak does.
slope=$(python3 - "$dir/samples.txt" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]).read().splitlines()[1:]]
points = [(int(r[0]), int(r[1])) for r in rows if int(r[0]) > 60]
slopes = [(b[1] - a[1]) / (b[0] - a[0]) * 60 for i, a in enumerate(points) for b in points[i + 1:]]
print(f"{statistics.median(slopes):.1f}" if len(points) >= 3 else "nan")
PY
)
errors=$(grep -c -E '\[error\]|runtime error|AddressSanitizer|LeakSanitizer|ThreadSanitizer' \
    "$dir/log.txt" || true)
phrases=$(grep -c -- "--->TALKING success recording" "$dir/log.txt" || true)
moves=$(grep -c "QA monkey: to " "$dir/log.txt" || true)
echo "soak summary: $minutes min, seed $seed"
echo "  phrases repeated: $phrases, scene changes: $moves, log lines: $(wc -l <"$dir/log.txt")"
echo "  RSS: $(awk 'NR == 2 {print $2}' "$dir/samples.txt") kB at 10 s, $(awk 'END {print $2}' "$dir/samples.txt") kB at the end; slope after the first minute $slope kB/min (limit $max_slope)"
echo "  threads: $(awk 'NR > 1 {print $3}' "$dir/samples.txt" | sort -n | uniq | tr '\n' ' ')"
echo "  open files: $(awk 'NR > 1 {print $4}' "$dir/samples.txt" | sort -n | uniq | tr '\n' ' ')"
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
if [ "$slope" = "nan" ] || awk -v s="$slope" -v m="$max_slope" 'BEGIN { exit !(s > m) }'; then
    echo "soak: memory keeps growing (or too few samples): $slope kB/min"
    failed=1
fi
exit $failed
