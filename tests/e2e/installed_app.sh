#!/bin/sh
# Installs the build into a scratch prefix, checks what a desktop needs from it (the desktop
# entry, the metainfo, the icons), and starts the installed program offscreen to its first
# frames: it must run from its installed data folder and write a screenshot. Given a Debian
# package instead, it unpacks the package into a scratch root and checks the same.
#   installed_app.sh BUILD_DIR | PACKAGE.deb
set -u
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
prefix="$dir/usr"
id=org.pelko.Playroom

case "$source" in
    *.deb)
        dpkg-deb -x "$source" "$dir" || fail "dpkg-deb -x" ;;
    *)
        cmake --install "$source" --prefix "$prefix" >"$dir/install.txt" 2>&1 ||
            { cat "$dir/install.txt"; fail "cmake --install"; } ;;
esac
[ -x "$prefix/bin/pelko" ] || fail "no program in bin/"
[ -f "$prefix/share/pelko/languages.json" ] || fail "no data folder in share/pelko"
[ -f "$prefix/share/pelko/Sprite/normal_sprite.png" ] || fail "no generated assets"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
grep -q '^Categories=Game;KidsGame;Education;$' "$prefix/share/applications/$id.desktop" ||
    fail "desktop entry categories"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
python3 - "$prefix/share/icons/hicolor" "$id" <<'PY' || fail "icons"
import struct, sys
root, name = sys.argv[1], sys.argv[2]
for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
    data = open(f"{root}/{size}x{size}/apps/{name}.png", "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{size}: not a PNG"
    got = struct.unpack(">II", data[16:24])
    assert got == (size, size), f"icon {size}x{size} is {got}"
print("icons: 9 sizes")
PY

# Run from elsewhere, so nothing is found by accident in the current folder.
cd "$dir" || fail "cd"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$prefix/bin/pelko" --user-data "$dir/user" --window --frames 3 --screenshot "$dir/shot.png" \
    >"$dir/log.txt" 2>&1
status=$?
cat "$dir/log.txt"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "data folder $prefix/share/pelko\$" "$dir/log.txt" ||
    fail "the installed program did not use its installed data folder"
if grep -q "\[error\]" "$dir/log.txt"; then fail "error lines in the log"; fi
python3 - "$dir/shot.png" <<'PY' || fail "the screenshot is not a 540x960 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height = struct.unpack(">II", data[16:24])
print(f"screenshot {width}x{height}, {len(data)} bytes")
sys.exit(0 if (width, height) == (540, 960) and len(data) > 10000 else 1)
PY
echo "installed app passed"
