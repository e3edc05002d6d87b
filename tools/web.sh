#!/usr/bin/env bash
# The game in the browser: installs what is missing, builds the libraries for the web (once;
# they are kept in ~/.cache/ludo-web), builds the game with emscripten and serves the page on
# a loopback port. Open the address it prints in a browser, or a phone's browser through a
# forwarded port.
#   tools/web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=1
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port=$2; shift 2 ;;
        --build-only) serve=0; shift ;;
        *) echo "usage: tools/web.sh [--port N] [--build-only]" >&2; exit 2 ;;
    esac
done

tools/install-deps.sh --web
LUDO_WEB_SYSROOT=$(tools/web/sysroot.sh | tail -1)
export LUDO_WEB_SYSROOT
cmake --preset web >/dev/null
cmake --build --preset web --target ludo
if [ "$serve" -eq 1 ]; then
    echo "web: serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
