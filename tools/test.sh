#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# the whole test suite (under a virtual display, for the window tests), then again in an
# optimised build without the sanitizers (a test that passes only under them is found), then
# each fuzz harness for a few seconds (LUDO_FUZZ_SECONDS, default 5; skipped without clang's
# libFuzzer); then builds the Debian package and runs the game installed from it; then builds
# the game for the web and runs its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh --web --web-tests --package
# The local back end the integration tests start (pinned by its package-lock.json).
(cd tools/backend && npm ci --ignore-scripts --no-audit --no-fund)
cmake --preset debug
cmake --build --preset debug
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug
cmake --preset release
cmake --build --preset release
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset release
tools/fuzz.sh "${LUDO_FUZZ_SECONDS:-5}"
tools/package.sh --check

# The web build: its libraries are built once and kept (tools/web/sysroot.sh), the game is
# built fresh, and the desktop build gives the reports the browser must match.
web_started=$(date +%s)
LUDO_WEB_SYSROOT=$(nice tools/web/sysroot.sh | tail -1)
export LUDO_WEB_SYSROOT
cmake --preset web >/dev/null
nice cmake --build --preset web --target ludo
echo "web: built in $(($(date +%s) - web_started)) s"
python3 tools/web/browser_test.py build/web build/debug/ludo
python3 tools/web/build_test.py build/web
# A browser page joins an online room that a desktop process made, and both end with one report.
python3 tools/online/room_browser.py build/web build/debug/ludo
