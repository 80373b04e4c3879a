#!/usr/bin/env bash
# The voice changer against SoundTouch's own command-line tool on the same spoken phrase:
# espeak-ng speaks about ten seconds, sox makes it 44.1 kHz mono, then both process it.
#   bench/voice_chain_vs_soundstretch.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
espeak-ng -s 130 -w "$work/spoken.wav" \
    "Hello Pelko! Can you say what I say? I like bananas, and I like to jump and sing. \
     One, two, three, four, five. Good night, little Pelko, sleep well."
sox "$work/spoken.wav" -r 44100 -c 1 -b 16 "$work/phrase.wav" trim 0 10
echo "phrase: $(soxi -D "$work/phrase.wav") s at 44.1 kHz"
"$build/bench/bench_audio" --phrase="$work/phrase.wav" --benchmark_filter=BM_VoiceChain
start=$(date +%s.%N)
for i in 1 2 3 4 5; do
    soundstretch "$work/phrase.wav" "$work/out.wav" -pitch=7 -speech >/dev/null 2>&1
done
end=$(date +%s.%N)
python3 - "$start" "$end" "$(soxi -D "$work/phrase.wav")" <<'PY'
import sys
start, end, length = map(float, sys.argv[1:])
per_run = (end - start) / 5
print(f"soundstretch -pitch=7 -speech: {per_run * 1000:.1f} ms per run, {length / per_run:.0f} times real time (includes reading and writing the files)")
PY
