#!/bin/sh
# The QA tour: the real program, offscreen, on a fresh data folder and a home of its own, walks
# through every scene by scripted touches (first-run questions, the main scene, the selector,
# each activity and back, photos with the test camera, the collection). It must finish every
# step, write a screenshot per step, log no error line and end cleanly.
#   qa_tour.sh PROGRAM [FOLDER]    (FOLDER keeps the screenshots and the journal)
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=${2:-$dir/tour}
mkdir -p "$out" "$dir/home"
fail() { echo "FAILED: $1"; exit 1; }
HOME="$dir/home" XDG_DATA_HOME="$dir/home/.local/share" XDG_CONFIG_HOME="$dir/home/.config" \
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$program" --tour "$out" --user-data "$dir/user" --camera test >"$dir/log.txt" 2>&1
status=$?
cat "$out/tour.log" 2>/dev/null
[ "$status" -eq 0 ] || { tail -40 "$dir/log.txt"; fail "exit status $status"; }
if grep -n "\[error\]\|ERROR: AddressSanitizer\|runtime error:" "$dir/log.txt"; then
    fail "the tour logged an error"
fi
shots=$(ls "$out"/*.png 2>/dev/null | wc -l)
[ "$shots" -ge 15 ] || fail "$shots screenshots, 15 expected"
photos=$(find "$dir/home" -name 'TalkingPhoto_*.jpg' | wc -l)
[ "$photos" -eq 2 ] || fail "$photos photos saved in the tour's own Pictures folder, 2 expected"
echo "qa tour passed: $shots screenshots, $photos photos"
