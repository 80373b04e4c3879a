#!/bin/sh
# The voice loop through the real SDL audio path, without sound hardware: SDL's disk driver
# reads a spoken phrase as the microphone and writes what the app plays to a file, and the
# program runs in real time for a few seconds.
#   live_voice_loop.sh PROGRAM
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
espeak-ng -s 140 -w "$dir/spoken.wav" "Hello Pelko, can you say what I say?" || fail "espeak-ng"
# One second of quiet, the phrase at -12 dBFS peak, three seconds of quiet; raw floats.
sox "$dir/spoken.wav" -r 44100 -c 1 -t raw -e floating-point -b 32 "$dir/in.raw" norm -12 pad 1 3 ||
    fail "sox"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$dir/in.raw" SDL_DISKAUDIOFILE="$dir/out.raw" \
    "$program" --user-data "$dir/user" --talk --talk-seconds 9 >"$dir/log.txt" 2>&1
status=$?
cat "$dir/log.txt"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q -- "--->TALKING start recording" "$dir/log.txt" || fail "no phrase started"
grep -q -- "--->TALKING success recording" "$dir/log.txt" || fail "the phrase was not kept"
grep -q "Pelko: Talking" "$dir/log.txt" || fail "the character did not talk"
# The speakers' file must hold the repeated phrase: loud stereo samples after the phrase ended.
python3 - "$dir/out.raw" <<'PY' || fail "nothing was played back"
import array, sys
data = array.array("f")
with open(sys.argv[1], "rb") as f:
    data.frombytes(f.read())
left = data[0::2]
rate = 44100
loud = [i for i in range(0, len(left), 256) if abs(left[i]) > 0.05]
if not loud:
    sys.exit(1)
start, end = loud[0] / rate, loud[-1] / rate
peak = max(abs(x) for x in left)
print(f"played back from {start:.2f} s to {end:.2f} s, peak {peak:.2f}")
sys.exit(0 if start > 3.0 and end - start > 1.0 and peak <= 1.0 else 1)
PY
echo "live voice loop passed"
