#!/bin/sh
# The program opens its window under SDL's offscreen video driver, renders some frames and
# writes a screenshot, which must be a real picture of the app's first screen.
#   window_screenshot.sh PROGRAM
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$program" --user-data "$dir/user" --window --frames 20 --screenshot "$dir/shot.png" \
    >"$dir/log.txt" 2>&1
status=$?
cat "$dir/log.txt"
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$dir/shot.png" ] || fail "no screenshot"
python3 - "$dir/shot.png" <<'PY' || fail "the screenshot is not a 540x960 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height = struct.unpack(">II", data[16:24])
print(f"screenshot {width}x{height}, {len(data)} bytes")
sys.exit(0 if (width, height) == (540, 960) and len(data) > 10000 else 1)
PY
echo "window screenshot passed"
