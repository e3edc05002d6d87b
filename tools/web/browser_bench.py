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

Then the page as a player opens it over a phone's network, every file served gzipped and the
browser's processor slowed four times (Chromium's own emulation):
  phone  9 Mb/s down, 40 ms latency (a mid-range phone on 4G);
  slow   1.6 Mb/s down, 150 ms latency;
to the splash's first frame and to the main menu taking taps, first visits with an empty
cache; and on the phone profile a later visit with the network taken away, from what the
page's service worker keeps.

usage: browser_bench.py WEB_BUILD_DIR [--loads N] [--seconds S] [--profiles-only]
"""

import argparse
import functools
import gzip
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
         "main", "first-frame", "sound-ready", "menu-in", "faces-in", "board-in", "sounds-in")


# Chromium's emulation of a phone's network and processor: download in megabits a second,
# latency in milliseconds, the processor slowed this many times.
PROFILES = {"phone": {"megabits": 9, "latency": 40, "cpu": 4},
            "slow": {"megabits": 1.6, "latency": 150, "cpu": 4}}
# The log line of the main menu's script once the menu takes taps.
MENU_SCRIPT = "bench_menu.txt"
MENU_LINE = "info: Position of StartButton:"
# Gives every log line of the page the time it came at, before the page's own script runs.
LINE_TIMES = """
(function () {
  var page;
  Object.defineProperty(window, "ludoPage", { configurable: true,
    get: function () { return page; },
    set: function (value) {
      page = value;
      var onLogLine = value.onLogLine;
      value.lineTimes = [];
      value.onLogLine = function (level, text) {
        value.lineTimes.push([level + ": " + text, performance.now()]);
        return onLogLine.apply(value, arguments);
      };
    } });
})();
"""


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


class GzipHandler(browser_test.Handler):
    """The build's files gzipped, as a web server configured for them sends them."""

    packed = {}

    def do_GET(self):
        path = self.translate_path(self.path)
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        if path not in self.packed:
            with open(path, "rb") as f:
                self.packed[path] = gzip.compress(f.read(), 9)
        body = self.packed[path]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def cdp(browser, command, **params):
    return browser.command("POST", "/goog/cdp/execute", {"cmd": command, "params": params})


def emulate(browser, profile, offline=False):
    """The profile's network and processor for the browser's page."""
    cdp(browser, "Network.enable")
    cdp(browser, "Network.emulateNetworkConditions", offline=offline,
        latency=profile["latency"], downloadThroughput=profile["megabits"] * 1e6 / 8,
        uploadThroughput=profile["megabits"] * 1e6 / 8 / 3)
    cdp(browser, "Emulation.setCPUThrottlingRate", rate=profile["cpu"])


def line_at(browser, start):
    """Milliseconds from the navigation to the first log line that starts so, or None."""
    times = browser.run("return window.ludoPage && window.ludoPage.lineTimes;") or []
    return next((at for line, at in times if line.startswith(start)), None)


def profiled_visits(base, profile, loads):
    """First visits over the profile: milliseconds to the first frame and to the menu."""
    firsts, menus = [], []
    for _ in range(loads):
        browser = browser_test.Browser(browser_test.PHONE)
        try:
            browser.open("about:blank")
            browser.on_every_page(LINE_TIMES)
            emulate(browser, profile)
            page = browser_test.Page(browser, base)
            page.open(["--network", "offline", "--script", "/input/" + MENU_SCRIPT],
                      inputs=["inputs/web/" + MENU_SCRIPT])
            firsts.append(page.wait("the first frame", lambda: browser.run(
                "return window.ludoPage && window.ludoPage.firstFrameAt;"), 120))
            menus.append(page.wait("the menu", lambda: line_at(browser, MENU_LINE), 120))
        finally:
            browser.close()
    return firsts, menus


def offline_visits(base, profile, loads):
    """Later visits with no network: milliseconds to the first frame, or why there is none."""
    firsts = []
    for _ in range(loads):
        browser = browser_test.Browser(browser_test.PHONE)
        try:
            page = browser_test.Page(browser, base)
            page.open(["--network", "offline"])
            page.wait("the first frame", lambda: browser.run(
                "return window.ludoPage && window.ludoPage.firstFrameAt;"), 120)
            kept = page.wait("the program and pack kept for offline", lambda: browser.run(
                "return !!(window.ludoPage.offline && window.ludoPage.offline.kept) ||"
                " (window.ludoPage.offline === undefined ? 'none' : false);"), 120)
            if kept == "none":
                return None
            emulate(browser, profile, offline=True)
            page.open(["--network", "offline"])
            firsts.append(page.wait("the first frame offline", lambda: browser.run(
                "return window.ludoPage && window.ludoPage.firstFrameAt;"), 60))
        finally:
            browser.close()
    return firsts


def spread(values):
    return "median %.0f ms (%s)" % (statistics.median(values), ", ".join("%.0f" % v for v in values))


def profiles(build, loads):
    server = browser_test.Server(
        ("127.0.0.1", 0), functools.partial(GzipHandler, directory=os.path.abspath(build)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    try:
        for name, profile in PROFILES.items():
            firsts, menus = profiled_visits(base, profile, loads if name == "phone" else
                                            max(1, loads // 2))
            print("first visit, %s profile (CPU %dx, %g Mb/s, %d ms, gzip): first frame %s;"
                  " menu taking taps %s" % (name, profile["cpu"], profile["megabits"],
                                            profile["latency"], spread(firsts), spread(menus)),
                  flush=True)
        firsts = offline_visits(base, PROFILES["phone"], loads)
        print("later visit, offline, phone profile: " +
              ("first frame " + spread(firsts) if firsts else "the page keeps nothing offline"))
    finally:
        server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--profiles-only", action="store_true")
    options = parser.parse_args()

    for name in ("ludo.wasm", "ludo.data", "ludo-menu.data", "ludo-faces.data", "ludo-board.data",
                 "ludo-sounds.data", "ludo.js", "index.html", "sw.js"):
        path = os.path.join(options.build, name)
        if not os.path.exists(path):
            continue
        print("size %-10s %8.3f MB, %8.3f MB gzipped" %
              (name, os.path.getsize(path) / 1e6, gzipped(path) / 1e6))

    if options.profiles_only:
        profiles(options.build, options.loads)
        return

    server = browser_test.Server(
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
    profiles(options.build, options.loads)


if __name__ == "__main__":
    main()
