#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# the whole test suite (under a virtual display, for the window tests), then each fuzz harness
# for a few seconds (LUDO_FUZZ_SECONDS, default 5; skipped without clang's libFuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
# The local back end the integration tests start (pinned by its package-lock.json).
(cd tools/backend && npm ci --ignore-scripts --no-audit --no-fund)
cmake --preset debug
cmake --build --preset debug
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug
tools/fuzz.sh "${LUDO_FUZZ_SECONDS:-5}"
