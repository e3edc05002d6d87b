#!/usr/bin/env bash
# Starts the local back end (a CouchDB-compatible server) on the loopback address only.
# It sends the cross-origin headers (CORS) a page in a browser needs: on by default in
# pouchdb-server (httpd.enable_cors, any origin).
#   tools/backend/start.sh [--port N] [--in-memory | --data DIR] [--quiet]
# Default: port 5984, data kept in tools/backend/data. Stop it with Ctrl-C.
# --quiet: no line a request (the server's log level "warning", nothing on the terminal), as
# under load, where writing the request log costs the server a share of its one thread.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=5984
data="$here/data"
memory=0
quiet=0
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="$2"; shift 2 ;;
        --data) data="$2"; shift 2 ;;
        --in-memory) memory=1; shift ;;
        --quiet) quiet=1; shift ;;
        -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "start.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "start.sh: --port needs a number from 1 to 65535" >&2
    exit 2
fi
server="$here/node_modules/.bin/pouchdb-server"
if [ ! -x "$server" ]; then
    echo "start.sh: run 'npm ci --ignore-scripts' in $here first" >&2
    exit 1
fi
# The server keeps its configuration (config.json) and log in its working folder.
if [ "$memory" -eq 1 ]; then
    state="$(mktemp -d)"
    trap 'rm -rf "$state"' EXIT
    cd "$state"
    where=(--in-memory)
else
    mkdir -p "$data"
    cd "$data"
    where=(--dir "$data")
fi
extra=()
if [ "$quiet" -eq 1 ]; then
    # The log level is one of the server's own settings, kept with the others it has.
    node -e '
        const fs = require("fs");
        const config = fs.existsSync("config.json") ? JSON.parse(fs.readFileSync("config.json")) : {};
        config.log = { ...config.log, level: "warning" };
        fs.writeFileSync("config.json", JSON.stringify(config, null, 2));'
    extra=(--no-stdout-logs)
fi
"$server" --host 127.0.0.1 --port "$port" "${where[@]}" "${extra[@]}" &
child=$!
trap 'kill "$child" 2>/dev/null || true' INT TERM
echo "Back end on http://127.0.0.1:$port (storage: http://127.0.0.1:$port/sponsor/content/)"
wait "$child"
