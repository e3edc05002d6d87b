#!/usr/bin/env python3
"""Figures of the web build in headless Chromium: the download's sizes gzipped, the time from
navigation to the first drawn frame, and the frame rate while the computer plays a match.

The first frame is measured two ways, each load in a new browser with an empty cache (the
server forbids caching):
  running browser  the browser is already up (it has shown a blank page) when the game's
                   address is opened, as a phone's browser is when a player opens a link;
  fresh browser    the address is the browser's first page, so its own start-up counts too.
Both for the board scene (--scene BoardScene, four computers) and for the page as a player
opens it (the splash). The page's marks give where the time goes.

usage: browser_bench.py WEB_BUILD_DIR [--loads N] [--seconds S]
"""

import argparse
import functools
import gzip
import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402

FOUR_COMPUTERS = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant"
# The page's marks, in the order they usually come (milliseconds from the navigation).
MARKS = ("pack-downloaded", "program-compiled", "program-started", "data-opened", "data-read",
         "main", "first-frame", "sound-ready")


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def first_frames(base, args, running, loads):
    """Milliseconds from navigation to the first frame, and the page's marks, of N loads."""
    firsts = []
    marks = {}
    for _ in range(loads):
        browser = browser_test.Browser(browser_test.PHONE)
        try:
            if running:
                browser.open("about:blank")
                time.sleep(1)
            browser.command("POST", "/goog/cdp/execute",
                            {"cmd": "Network.clearBrowserCache", "params": {}})
            page = browser_test.Page(browser, base)
            page.open(args)
            firsts.append(page.wait("the first frame", lambda: browser.run(
                "return window.ludoPage && window.ludoPage.firstFrameAt;"), 60))
            time.sleep(0.3)
            for name, at in (browser.run("return window.ludoPage.timings;") or {}).items():
                marks.setdefault(name, []).append(at)
        finally:
            browser.close()
    return firsts, marks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=10)
    options = parser.parse_args()

    for name in ("ludo.wasm", "ludo.data", "ludo.js", "index.html"):
        path = os.path.join(options.build, name)
        print("size %-10s %8.3f MB, %8.3f MB gzipped" %
              (name, os.path.getsize(path) / 1e6, gzipped(path) / 1e6))

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0),
        functools.partial(browser_test.Handler, directory=os.path.abspath(options.build)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    args = ["--network", "offline", "--seed", "3", "--scene", "BoardScene", "--seats",
            FOUR_COMPUTERS]

    board = ["--network", "offline", "--seed", "3", "--scene", "BoardScene", "--seats",
             FOUR_COMPUTERS]
    splash = ["--network", "offline"]
    for what, args in (("board scene", board), ("splash, as a player opens the page", splash)):
        for running in (True, False):
            firsts, marks = first_frames(base, args, running, options.loads)
            print("first frame, %s, %s: median %.0f ms (%s)" %
                  (what, "running browser" if running else "fresh browser",
                   statistics.median(firsts), ", ".join("%.0f" % f for f in firsts)))
            print("  page marks, median ms from navigation: " + ", ".join(
                "%s %.0f" % (name, statistics.median(marks[name])) for name in MARKS
                if marks.get(name)))

    args = board
    browser = browser_test.Browser(browser_test.PHONE)
    try:
        page = browser_test.Page(browser, base)
        page.open(args)
        page.wait("the first frame", lambda: browser.run("return window.ludoPage.firstFrameAt;"), 60)
        # Count the browser's calls of the game's frame and time the work in each.
        browser.run("""
            var b = window.ludoBench = {frames: 0, work: [], started: 0};
            Module.preMainLoop = function () { b.started = performance.now(); };
            Module.postMainLoop = function () {
              b.frames++; b.work.push(performance.now() - b.started);
            };""")
        time.sleep(1)
        browser.run("ludoBench.frames = 0; ludoBench.work = []; ludoBench.t0 = performance.now();")
        time.sleep(options.seconds)
        frames, work, elapsed = browser.run(
            "return [ludoBench.frames, ludoBench.work, performance.now() - ludoBench.t0];")
        moves = len(page.lines(r"info: @+Terminated player\w+"))
        work.sort()
        print("frames while the computer plays: %.1f a second over %.0f s (%d pawn moves);"
              " work a frame: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms" %
              (frames * 1000 / elapsed, elapsed / 1000, moves, statistics.median(work),
               work[int(len(work) * 0.95)], work[-1]))
    finally:
        browser.close()
    server.shutdown()


if __name__ == "__main__":
    main()
