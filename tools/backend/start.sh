#!/usr/bin/env bash
# Starts the local back end (a CouchDB-compatible server) on the loopback address only.
#   tools/backend/start.sh [--port N] [--in-memory | --data DIR]
# Default: port 5984, data kept in tools/backend/data. Stop it with Ctrl-C.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=5984
data="$here/data"
memory=0
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="$2"; shift 2 ;;
        --data) data="$2"; shift 2 ;;
        --in-memory) memory=1; shift ;;
        -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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
# The server keeps its configuration and log in its working folder.
if [ "$memory" -eq 1 ]; then
    state="$(mktemp -d)"
    trap 'rm -rf "$state"' EXIT
    cd "$state"
    "$server" --host 127.0.0.1 --port "$port" --in-memory &
else
    mkdir -p "$data"
    cd "$data"
    "$server" --host 127.0.0.1 --port "$port" --dir "$data" &
fi
child=$!
trap 'kill "$child" 2>/dev/null || true' INT TERM
echo "Back end on http://127.0.0.1:$port (storage: http://127.0.0.1:$port/sponsor/content/)"
wait "$child"
