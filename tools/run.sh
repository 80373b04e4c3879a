#!/usr/bin/env bash
# Builds the release program and runs it. Until the window exists the program plays a
# scripted session without a window and prints what happened: scenes, bus events and the
# analytics it reported. Its preferences and analytics record go to build/demo-user-data so
# the demonstration leaves your own data folder alone; pass other options to override.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target pelko
exec build/release/src/pelko --user-data build/demo-user-data --window "$@"
