#!/bin/sh
# Runs the program's scripted session against real SQLite stores in a fresh folder and checks
# its exit status, what it printed, and that every event it recorded belongs to the app's
# vocabulary. Then runs it without a data folder: the demonstration must leave the user's own
# folder alone and clean up the temporary one it used.
#   scripted_session.sh PROGRAM EXPECTED_EVENT_COUNT [ARGS...]
set -u
program=$1
expected=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/output.txt"
fail() { echo "FAILED: $1"; exit 1; }
"$program" --demo --user-data "$dir/user" --seed 3 "$@" >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Scene "DemoPlayroom" loaded' "$out" || fail "the playroom never loaded"
grep -q 'Bus delivered Exit: the round is over' "$out" || fail "the round did not end"
grep -q "Analytics reported in this session: $expected event" "$out" ||
    fail "expected $expected analytics events"
# The record outlives the run: a second process reads the same events back from the file.
"$program" --user-data "$dir/user" --print-analytics >"$out" 2>&1 || fail "reading the record back"
grep -q "Analytics record: $expected event" "$out" || fail "the record did not survive the run"
# The names the app reports, by the scenes and interactions that report them.
vocabulary='^(EnterScene:(Talking|Music|GameDrop|Photos|Collection|Splash|Vals)'
vocabulary="$vocabulary|ReviewPopupShowed:(Talking|Music|Dance|GameHearts|GameDrop|Photos|Collection|Splash|Vals|Portrait)"
vocabulary="$vocabulary|AppInstalled_.+:Collection|GameCompleted:GameDrop"
vocabulary="$vocabulary|Interaction:Talking:AnimationTriggered:(Head|Body|LeftArm|RightArm|Legs)"
vocabulary="$vocabulary|Interaction:Talking:ButtonPressed:(Collection|GameSelector|Pelko_Music|Pelko_Dance|Game_Hearts|Scene_Vals|Portrait)"
vocabulary="$vocabulary|Interaction:GameDrop:ButtonPressed:(Start|Exit|TryAgain|ExitFromReplay|BackIngame)"
vocabulary="$vocabulary|Interaction:Music:TubeSongSelected:[0-9]+|Interaction:Vals:ButtonPressed:.+"
vocabulary="$vocabulary|Interaction:Collection:ButtonPressed:(Youtube_|GoToStore_).+"
vocabulary="$vocabulary|Interaction:Portrait:ButtonPressed:(Take Photo|SavePhoto|SharePhoto)"
vocabulary="$vocabulary|Interaction:Photos:PhotoTaken:(FrontCamera|BackCamera):Image_[0-9]+"
vocabulary="$vocabulary|Interaction:Photos:ButtonPressed:(SavePhoto|SharePhoto))\$"
sed -n 's/^  [^ ]*  [^ ]*  [a-z]*  //p' "$out" >"$dir/names.txt"
[ "$(wc -l <"$dir/names.txt")" -eq "$expected" ] || fail "the record lists the wrong events"
if grep -Evq "$vocabulary" "$dir/names.txt"; then
    grep -Ev "$vocabulary" "$dir/names.txt"
    fail "events outside the app's vocabulary were recorded"
fi

# Without --user-data the demonstration works in a temporary folder of its own.
mkdir "$dir/home" "$dir/tmp"
HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" TMPDIR="$dir/tmp" \
    "$program" --demo --seed 3 "$@" >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "exit status $status without a data folder"
grep -q "The demonstration keeps its data in $dir/tmp/pelko-demo-[A-Za-z0-9]*, removed when it ends" \
    "$out" || fail "the demonstration did not say where its data went"
grep -q "Analytics reported in this session: $expected event" "$out" ||
    fail "expected $expected analytics events without a data folder"
[ -z "$(find "$dir/home" -mindepth 1 -print -quit)" ] || fail "the user's own folders were written"
[ -z "$(find "$dir/tmp" -mindepth 1 -print -quit)" ] || fail "the temporary folder was left behind"
echo "scripted session passed"
