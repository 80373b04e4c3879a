#!/usr/bin/env bash
# Regenerates the character models (assets/characters/*.glb) from their Blender source in
# tools/characters/. Installs Blender and numpy (its glTF exporter needs it) when missing.
#   tools/make-characters.sh [--preview DIR]   also renders every clip into DIR for review
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
need=()
command -v blender >/dev/null 2>&1 || need+=(blender)
dpkg-query -W -f='${Status}' python3-numpy 2>/dev/null | grep -q "install ok installed" ||
    need+=(python3-numpy)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "make-characters: installing ${need[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

extra=()
if [ "${1:-}" = "--preview" ]; then
    extra=(--preview "${2:?make-characters: --preview needs a folder}")
fi
out="$root/assets/characters"
mkdir -p "$out"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! blender -b --factory-startup -P "$root/tools/characters/make_characters.py" -- "$out" \
    "${extra[@]}" >"$log" 2>&1; then
    cat "$log"
    echo "make-characters: Blender failed" >&2
    exit 1
fi
if grep -q "Traceback" "$log"; then
    cat "$log"
    echo "make-characters: the build script raised an error" >&2
    exit 1
fi
ls -l "$out"/*.glb
