#!/bin/sh
# The real program, started with no scene option on a fresh data folder, opens its window on
# the splash and asks the year of birth. With the first-run answers stored it goes on by itself
# through the ad transition to the main scene, on that start and on the next one. The
# configuration host serves a copy of the data folder without the splash's house ad, so the
# transition has no ad waiting for a tap.
#   splash_start.sh PROGRAM DATA_FOLDER
set -u
program=$1
data=$2
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $1"; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

python3 "$here/run_until.py" 60 'Scene "Splash" drawn' 'Splash: first run, asking for the year of birth' \
    -- "$program" --user-data "$dir/fresh" >"$dir/first.txt" 2>&1 ||
    { cat "$dir/first.txt"; fail "a first start did not reach the age gate"; }
cat "$dir/first.txt"
if grep -q 'Scene "AdsScene" loaded' "$dir/first.txt"; then fail "the first start left the splash unanswered"; fi

cp -r "$data" "$dir/data" || fail "copying the data folder"
rm -f "$dir/data/ads/house-splash.json"
python3 "$here/run_until.py" 60 'Scene "Splash" drawn' 'Scene "AdsScene" loaded' \
    'Scene "TalkingScene" loaded' \
    -- "$program" --user-data "$dir/answered" --data "$dir/data" --analytics-consent false \
    >"$dir/second.txt" 2>&1 || { cat "$dir/second.txt"; fail "stored answers did not lead to the main scene"; }
cat "$dir/second.txt"
if grep -q 'Splash: first run' "$dir/second.txt"; then fail "the questions were asked again"; fi

python3 "$here/run_until.py" 60 'Scene "Splash" drawn' 'Scene "AdsScene" loaded' \
    'Scene "TalkingScene" loaded' \
    -- "$program" --user-data "$dir/answered" --data "$dir/data" \
    >"$dir/third.txt" 2>&1 || { cat "$dir/third.txt"; fail "a later start did not reach the main scene"; }
cat "$dir/third.txt"
if grep -q 'Splash: first run' "$dir/third.txt"; then fail "a later start asked the questions again"; fi
echo "splash start passed"
