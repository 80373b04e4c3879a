#!/usr/bin/env bash
# Builds the release program and runs the app in its window, from the splash, with the
# microphone, the speakers and your own data folder (~/.local/share/pelko); options are passed
# on (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target pelko
exec build/release/src/pelko "$@"
