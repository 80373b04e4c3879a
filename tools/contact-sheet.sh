#!/usr/bin/env bash
# One picture to review the look: both characters in every clip (rendered offscreen by
# Blender from tools/characters/), the playroom with them, and every screen of the app as the
# window draws it (SDL's offscreen driver).
#   tools/contact-sheet.sh [OUT.png]       (default: contact-sheet.png; needs a build)
# PELKO_BUILD picks the build folder (default build/asan).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-contact-sheet.png}")"
build="${PELKO_BUILD:-$root/build/asan}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v blender >/dev/null 2>&1 || "$root/tools/make-characters.sh" >/dev/null

echo "contact-sheet: rendering the characters"
if ! blender -b --factory-startup -P "$root/tools/characters/make_characters.py" -- \
    "$work/models" --preview "$work/figures" >"$work/blender.log" 2>&1 ||
    grep -q Traceback "$work/blender.log"; then
    cat "$work/blender.log"
    exit 1
fi

screens=()
if [ -x "$build/src/pelko" ]; then
    for scene in TalkingScene ToolkitDemo; do
        echo "contact-sheet: drawing $scene"
        if SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/src/pelko" --window \
            --scene "$scene" --frames 45 --screenshot "$work/screen_$scene.png" \
            --data "$build/data" --user-data "$work/user" >"$work/$scene.log" 2>&1; then
            screens+=("$work/screen_$scene.png")
        else
            echo "contact-sheet: $scene could not be drawn (see below)" >&2
            tail -5 "$work/$scene.log" >&2
        fi
    done
else
    echo "contact-sheet: no $build/src/pelko; build first for the screens" >&2
fi

blender -b --factory-startup -P "$root/tools/characters/compose_sheet.py" -- "$out" 8 240 320 \
    "$work"/figures/pelko_[0-9]*.png "$work"/figures/frog_[0-9]*.png \
    "$work"/figures/pelko_rest_front.png "$work"/figures/frog_rest_front.png \
    "$work"/figures/playroom.png "${screens[@]}" 2>&1 | grep "contact sheet"
