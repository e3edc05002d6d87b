#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the game. Arguments go to ludo.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ludo
# Until the menus exist, a plain start opens a match of four human seats.
if [ $# -eq 0 ]; then
    set -- --scene BoardScene
fi
exec build/release/ludo "$@"
