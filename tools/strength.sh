#!/usr/bin/env bash
# The strength table of the computer levels: builds the release bench_strength and runs it.
# usage: tools/strength.sh [MATCHES [THREADS [PAIRING...]]]   (see README.md)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target bench_strength -j"$(nproc)" >/dev/null
exec build/release/bench_strength "$@"
