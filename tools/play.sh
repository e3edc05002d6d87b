#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the game. Arguments go to ludo.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ludo
exec build/release/ludo "$@"
