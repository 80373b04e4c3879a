#!/bin/sh
# The main scene in a landscape window (--window-size 960x540) under SDL's offscreen driver:
# the screenshot shows the portrait play area in the middle and plain bars of the scene's
# sky at the sides; a size that is not WIDTHxHEIGHT is refused.
#   window_play_area.sh PROGRAM
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$program" --user-data "$dir/user" --window --scene TalkingScene --window-size 960x540 \
    --frames 20 --screenshot "$dir/shot.png" >"$dir/log.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || { cat "$dir/log.txt"; fail "exit status $status"; }
python3 - "$dir/shot.png" <<'PY' || fail "the screenshot does not show a portrait play area"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour == 2, "8-bit RGB"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw, stride, rows, previous = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b = previous[i]
        c = previous[i - 3] if i >= 3 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    previous = line
print(f"screenshot {width}x{height}")
assert (width, height) == (960, 540)
pixel = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])
sky = pixel(0, 0)
assert sky[2] > 200 and sky[0] > 150, f"a sky-blue bar, not {sky}"
# The bars (x < 328 and x >= 632) are all sky; the play area between them has the scene.
bars = {pixel(x, y) for y in range(0, 540, 9) for x in list(range(0, 328, 7)) + list(range(632, 960, 7))}
assert bars == {sky}, f"the bars are plain sky: {sorted(bars)[:5]}"
middle = {pixel(x, y) for y in range(0, 540, 5) for x in range(328, 632, 5)}
assert len(middle) > 20, "the scene is drawn in the play area"
PY
if "$program" --user-data "$dir/user" --window --window-size 960by540 --frames 1 \
    >"$dir/bad.txt" 2>&1; then
    fail "a malformed --window-size was accepted"
fi
grep -q "WIDTHxHEIGHT" "$dir/bad.txt" || { cat "$dir/bad.txt"; fail "no word on what is expected"; }
echo "window play area passed"
