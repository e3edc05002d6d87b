#!/usr/bin/env python3
"""Tests of the web build in headless Chromium through WebDriver.

Serves the build on a free loopback port, starts chromedriver on another, and checks what a
player in a phone's browser gets: the recorded board scripts end with the desktop build's
report, real touches at device pixel ratio 2 roll a die and move a marked pawn, the page
opened as a player opens it leads by touch from the main menu to a match, a reload keeps the
data the game wrote, the splash speaks to the local back end through the browser, the sound
starts once the first frame is drawn, the page is an installable app that opens and plays
offline, and a new build replaces the kept one whole. Prints one line a test and a closing
"N passed, N failed".

usage: browser_test.py WEB_BUILD_DIR DESKTOP_LUDO [--only NAME]
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BOARD_SCRIPTS = os.path.join(ROOT, "tests", "board", "scripts")
WEB_SCRIPTS = os.path.join(ROOT, "tools", "web", "tests")
# The phone the touch tests stand for: a portrait screen of 360 x 640 points at two pixels
# a point.
PHONE = {"width": 360, "height": 640, "pixelRatio": 2.0, "touch": True}


class Failure(Exception):
    """A check of a test that did not hold."""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    """The build's files, with /inputs/ mapped to the folders of scripts the tests use."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def translate_path(self, path):
        path = urllib.parse.urlparse(path).path
        for prefix, folder in (("/inputs/board/", BOARD_SCRIPTS), ("/inputs/web/", WEB_SCRIPTS)):
            if path.startswith(prefix):
                name = os.path.basename(path[len(prefix):])
                return os.path.join(folder, name)
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    """Serves the build; a browser that goes away in the middle of a download (a test that
    ended, a service worker still fetching) is no error."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class Browser:
    """One headless Chromium under chromedriver, spoken to in the W3C WebDriver protocol."""

    def __init__(self, phone=None):
        self.port = free_port()
        self.driver = subprocess.Popen(
            ["chromedriver", "--port=%d" % self.port], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while True:
            try:
                if self.call("GET", "/status")["value"]["ready"]:
                    break
            except (urllib.error.URLError, ConnectionError, KeyError):
                pass
            if time.time() > deadline:
                self.driver.kill()
                raise Failure("chromedriver did not start")
            time.sleep(0.1)
        args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required", "--window-size=540,960",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-dev-shm-usage",
                "--user-data-dir=" + tempfile.mkdtemp(prefix="ludo-chromium-")]
        # Chromium refuses to run as root inside its sandbox; CI runs as root.
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        options = {"args": args}
        if phone:
            options["mobileEmulation"] = {"deviceMetrics": phone}
        self.profile = next(a.split("=", 1)[1] for a in args if a.startswith("--user-data-dir="))
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome",
                                                 "goog:chromeOptions": options}}}
        self.session = self.call("POST", "/session", caps)["value"]["sessionId"]

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=data,
                                         method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.load(response)
        except urllib.error.HTTPError as error:
            raise Failure("WebDriver %s %s: %s" % (method, path, error.read().decode()[:500]))

    def command(self, method, path, body=None):
        return self.call(method, "/session/%s%s" % (self.session, path), body)["value"]

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def on_every_page(self, source):
        """Run this script in every page before the page's own."""
        self.command("POST", "/goog/cdp/execute",
                     {"cmd": "Page.addScriptToEvaluateOnNewDocument", "params": {"source": source}})

    def run(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def touch(self, x, y):
        """A finger's tap at a point of the page in CSS pixels."""
        finger = {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                  "actions": [{"type": "pointerMove", "duration": 0, "origin": "viewport",
                               "x": int(round(x)), "y": int(round(y))},
                              {"type": "pointerDown", "button": 0},
                              {"type": "pause", "duration": 60},
                              {"type": "pointerUp", "button": 0}]}
        self.command("POST", "/actions", {"actions": [finger]})
        self.command("DELETE", "/actions")

    def close(self):
        try:
            self.command("DELETE", "")
        except Exception:
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The game's page in a browser: its log, its end, its files."""

    def __init__(self, browser, base):
        self.browser = browser
        self.base = base

    def open(self, args, inputs=()):
        query = [("arg", a) for a in args] + [("input", i) for i in inputs]
        self.browser.open(self.base + "/index.html?" + urllib.parse.urlencode(query))

    def log(self):
        return self.browser.run("return window.ludoPage ? window.ludoPage.log : [];") or []

    def exit_status(self):
        return self.browser.run("return window.ludoPage ? window.ludoPage.exitStatus : null;")

    def wait(self, what, check, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = check()
            if value:
                return value
            time.sleep(0.1)
        tail = "\n    ".join(self.log()[-15:])
        raise Failure("%s not within %d s; the log ends:\n    %s" % (what, seconds, tail))

    def wait_exit(self, seconds):
        self.wait("the game's end", lambda: self.exit_status() is not None, seconds)
        return self.exit_status()

    def lines(self, pattern):
        return [m for m in (re.fullmatch(pattern, line) for line in self.log()) if m]

    def read_file(self, path):
        return self.browser.run(
            "try { return Module.FS.readFile(arguments[0], {encoding: 'utf8'}); }"
            " catch (e) { return null; }", path)

    def css_point(self, pixel_x, pixel_y):
        """The page point of a pixel of the game's drawing."""
        return self.browser.run(
            "var c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return [r.left + arguments[0] * r.width / c.width,"
            "        r.top + arguments[1] * r.height / c.height];", pixel_x, pixel_y)

    def position(self, name, occurrence=1):
        pattern = r"info: Position of %s: (-?\d+) (-?\d+)" % re.escape(name)
        found = self.wait("position %d of %s" % (occurrence, name),
                          lambda: len(self.lines(pattern)) >= occurrence and
                          self.lines(pattern), 30)
        m = found[occurrence - 1]
        return int(m.group(1)), int(m.group(2))


def recorded_scripts():
    """Recorded board scripts and their arguments, from their first line."""
    found = []
    for name in sorted(os.listdir(BOARD_SCRIPTS)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(BOARD_SCRIPTS, name)) as f:
            header = f.readline()
        m = re.search(r"seed (\d+) \(--seats (\S+?)\)", header)
        if m:
            found.append((name, m.group(1), m.group(2)))
    return found


def desktop_report(ludo, name, seed, seats):
    folder = tempfile.mkdtemp(prefix="ludo-web-test-")
    try:
        report = os.path.join(folder, "report.json")
        run = subprocess.run(
            [ludo, "--headless", "--network", "offline", "--data-dir", os.path.join(folder, "d"),
             "--seed", seed, "--scene", "BoardScene", "--seats", seats, "--report", report,
             "--script", os.path.join(BOARD_SCRIPTS, name)],
            capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            raise Failure("the desktop build ended with %d: %s" % (run.returncode, run.stderr[-500:]))
        with open(report) as f:
            return json.load(f)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_recorded_script(page, ludo, name, seed, seats):
    """A recorded match in the browser ends with the desktop build's report."""
    expected = desktop_report(ludo, name, seed, seats)
    page.open(["--fixed-step", "--network", "offline", "--seed", seed, "--scene", "BoardScene",
               "--seats", seats, "--report", "/tmp/report.json", "--script", "/input/" + name],
              inputs=["inputs/board/" + name])
    # A window's game goes on after its script: the report's line marks the end of the match.
    page.wait("the match's end", lambda: page.exit_status() is not None or
              page.lines(r"info: Match report written to /tmp/report.json"), 600)
    if page.exit_status() is not None:
        raise Failure("the page's game ended with %s; log:\n    %s" %
                      (page.exit_status(), "\n    ".join(page.log()[-15:])))
    text = page.read_file("/tmp/report.json")
    if text is None:
        raise Failure("no report was written")
    if json.loads(text) != expected:
        raise Failure("the reports differ:\n  browser %s\n  desktop %s" % (text, json.dumps(expected)))


# Keeps the touches the page receives, to tell a lost touch from one the game ignored.
TOUCH_RECORDER = """
window.ludoTouches = [];
["touchstart", "touchend", "touchcancel"].forEach(function (name) {
  window.addEventListener(name, function (event) {
    var t = event.changedTouches[0];
    window.ludoTouches.push(name + " " + performance.now().toFixed(0) + " ms at " +
                            t.clientX + "," + t.clientY + " on " + (event.target.id || event.target.nodeName) +
                            " id " + t.identifier + " touches " + event.touches.length);
  }, true);
});
"""


def test_touches(page):
    """Real touches at device pixel ratio 2: a die rolls twice, then a marked pawn moves.

    With fixed steps, as the recorded scripts. Which pawn the first six brings out may differ
    from run to run (the game's timing follows the touches), so the test touches one still at
    home."""
    page.browser.on_every_page(TOUCH_RECORDER)
    page.open(["--fixed-step", "--network", "offline", "--seed", "20", "--scene", "BoardScene",
               "--seats", "human:tovrine,ai:plumco,off,off",
               "--script", "/input/touch_die_and_pawn.txt"],
              inputs=["inputs/web/touch_die_and_pawn.txt"])
    die = page.css_point(*page.position("Dice-Red"))
    pawns = ["Pawn-Red-%d" % i for i in range(4)]
    homes = {pawn: page.position(pawn) for pawn in pawns}
    dpr = page.browser.run("return window.devicePixelRatio;")
    if dpr != 2:
        raise Failure("the page's device pixel ratio is %s, not 2" % dpr)
    size = page.browser.run("var c = document.getElementById('canvas'); return [c.width, c.height];")
    if size != [720, 1280]:
        raise Failure("the game draws %s pixels, not the phone's 720 x 1280" % size)

    def touch_until(point, pattern, count, what):
        deadline = time.time() + 30
        while len(page.lines(pattern)) < count:
            if time.time() > deadline:
                raise Failure("%s: nothing came of the touches; the log ends:\n    %s\n"
                              "  the page's touches:\n    %s" %
                              (what, "\n    ".join(page.log()[-10:]),
                               "\n    ".join(page.browser.run("return window.ludoTouches;"))))
            page.browser.touch(*point)
            time.sleep(0.4)

    touch_until(die, r"info: [1-6]", 1, "first touch on the die")
    # The pawn the first six brought out is no longer at home; any pawn still there is marked
    # after the second six.
    at_home = [pawn for pawn in pawns if page.position(pawn, 2) == homes[pawn]]
    if len(at_home) != 3:
        raise Failure("the first six did not bring out one pawn: %s at home; %s" %
                      (at_home, [line for line in page.log() if "Position" in line]))
    touch_until(die, r"info: [1-6]", 2, "second touch on the die")
    chosen = at_home[0]
    touch_until(page.css_point(*homes[chosen]), r"info: @+Terminated playerRed", 2,
                "touch on the marked pawn " + chosen)
    if page.wait_exit(60) != 0:
        raise Failure("the script failed: %s" % "\n    ".join(page.log()[-10:]))
    if page.position(chosen, 3) == homes[chosen]:
        raise Failure("the touched pawn %s did not leave its home square" % chosen)


def test_menu_to_match(page):
    """With no --scene the page opens the splash and the main menu; touches turn two seats
    off and start the match, and a touch on the die rolls it. (The menu's own tests check
    what the seat switches do.)"""
    page.browser.on_every_page(TOUCH_RECORDER)
    page.open(["--network", "offline", "--script", "/input/menu_to_match.txt"],
              inputs=["inputs/web/menu_to_match.txt"])
    menu_to_first_roll(page)


def menu_to_first_roll(page):
    """From the main menu of menu_to_match.txt by touch: two seats off, the start button, then
    the first die until it rolls."""
    def touch_until(point, pattern, what):
        deadline = time.time() + 30
        while not page.lines(pattern):
            if time.time() > deadline:
                raise Failure("%s: nothing came of the touches; the log ends:\n    %s\n"
                              "  the page's touches:\n    %s" %
                              (what, "\n    ".join(page.log()[-10:]),
                               "\n    ".join(page.browser.run("return window.ludoTouches;"))))
            page.browser.touch(*point)
            time.sleep(0.4)

    blue = page.css_point(*page.position("MenuSeat-Blue-Off"))
    yellow = page.css_point(*page.position("MenuSeat-Yellow-Off"))
    start = page.css_point(*page.position("StartButton"))
    for point in (blue, yellow):
        page.browser.touch(*point)
        time.sleep(0.4)
    touch_until(start, r"info: Position of Dice-Red: .*", "touch on the start button")
    die = page.css_point(*page.position("Dice-Red"))
    touch_until(die, r"info: [1-6]", "touch on the die")
    if page.exit_status() is not None:
        raise Failure("the game ended with %s: %s" % (page.exit_status(), page.log()[-10:]))


def cdp(browser, command, **params):
    return browser.command("POST", "/goog/cdp/execute", {"cmd": command, "params": params})


# Serves the test's own script files to the page from memory, for a page with no network.
def inputs_from_memory(files):
    return """
(function () {
  var files = %s;
  var fetchFromNetwork = window.fetch;
  window.fetch = function (what) {
    if (typeof what === "string" && files.hasOwnProperty(what)) {
      return Promise.resolve(new Response(files[what]));
    }
    return fetchFromNetwork.apply(this, arguments);
  };
})();
""" % json.dumps(files)


def test_installable_and_offline(page):
    """The page is an installable web app (Chromium finds no installability error); once it
    has been visited, it opens with no network at all, from what its service worker kept, to
    the main menu and a match whose die rolls."""
    page.open(["--network", "offline"])
    page.wait("the first frame", lambda: page.browser.run("return window.ludoPage.firstFrameAt;"),
              60)
    page.wait("the game kept for offline",
              lambda: page.browser.run("return window.ludoPage.offline.kept;"), 60)
    errors = cdp(page.browser, "Page.getInstallabilityErrors").get("installabilityErrors")
    if errors:
        raise Failure("Chromium finds the page not installable: %s" % errors)

    script = "menu_to_match.txt"
    with open(os.path.join(WEB_SCRIPTS, script)) as f:
        page.browser.on_every_page(inputs_from_memory({"inputs/web/" + script: f.read()}))
    page.browser.on_every_page(TOUCH_RECORDER)
    cdp(page.browser, "Network.enable")
    cdp(page.browser, "Network.emulateNetworkConditions", offline=True, latency=0,
        downloadThroughput=-1, uploadThroughput=-1)
    # As a player opens it: the network found by the game itself, none.
    page.open(["--script", "/input/" + script], inputs=["inputs/web/" + script])
    menu_to_first_roll(page)
    # The network really is gone: what the service worker does not keep cannot be fetched.
    page.browser.run("window.ludoNetwork = null; fetch('ludo.js?from-the-network').then("
                     "function () { ludoNetwork = 'reached'; }, function () { ludoNetwork = 'none'; });")
    if page.wait("a fetch's end", lambda: page.browser.run("return window.ludoNetwork;"),
                 30) != "none":
        raise Failure("the page still reaches the network")
    if not page.lines(r"info: Error\. Check internet connection!") or \
            page.lines(r"info: Uplaoded update to view count.*"):
        raise Failure("the splash did not behave as offline: %s" % page.log()[:12])


def kept_versions(page):
    """The versions of the game the page's origin keeps, with whether each is whole."""
    page.browser.run(
        "window.ludoKept = null; caches.keys().then(function (names) {"
        "  return Promise.all(names.map(function (name) {"
        "    return caches.open(name).then(function (cache) { return cache.match('kept-complete'); })"
        "      .then(function (complete) { return [name, !!complete]; });"
        "  }));"
        "}).then(function (found) { window.ludoKept = found; });")
    return dict(page.wait("the kept versions",
                          lambda: page.browser.run("return window.ludoKept;"), 30))


def update_outcome(page):
    """Asks the page's service worker to look for a new version; how the new one ended:
    "activated", "redundant" (it failed), or "none" (there was none)."""
    page.browser.run(
        "window.ludoUpdate = null;"
        "navigator.serviceWorker.getRegistration().then(function (registration) {"
        "  return registration.update().then(function () {"
        "    var worker = registration.installing || registration.waiting;"
        "    if (!worker) { ludoUpdate = 'none'; return; }"
        "    function ended() {"
        "      if (worker.state === 'activated' || worker.state === 'redundant') {"
        "        ludoUpdate = worker.state;"
        "      }"
        "    }"
        "    worker.addEventListener('statechange', ended);"
        "    ended();"
        "  });"
        "}).catch(function (error) { ludoUpdate = 'error ' + error; });")
    return page.wait("the service worker's update",
                     lambda: page.browser.run("return window.ludoUpdate;"), 60)


def test_new_version_replaces_the_kept_one_whole(page, build):
    """A new build on the server is fetched whole beside the kept one and replaces it; one
    that cannot be fetched whole is not kept, and the one before goes on serving."""
    served = tempfile.mkdtemp(prefix="ludo-web-versions-")
    server = None
    try:
        pack = [name for name in os.listdir(build) if name.startswith("ludo")
                and name.endswith((".js", ".wasm", ".data"))]
        for name in ["index.html", "sw.js", "manifest.webmanifest", "icons"] + pack:
            copy = shutil.copytree if name == "icons" else shutil.copy
            copy(os.path.join(build, name), os.path.join(served, name))
        server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=served))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        page.base = "http://127.0.0.1:%d" % server.server_address[1]
        args = ["--network", "offline"]

        def visit():
            page.open(args)
            page.wait("the first frame",
                      lambda: page.browser.run("return window.ludoPage.firstFrameAt;"), 60)
            return page.browser.run("return window.ludoPage.version;")

        first = visit()
        page.wait("the game kept for offline",
                  lambda: page.browser.run("return window.ludoPage.offline.kept;"), 60)
        second = "0123456789abcdef"
        for name in ("index.html", "sw.js"):
            path = os.path.join(served, name)
            with open(path) as f:
                text = f.read().replace(first, second)
            with open(path, "w") as f:
                f.write(text)
        # The new version's sounds loader is missing: it cannot be kept whole.
        loader = os.path.join(served, "ludo-sounds.js")
        os.rename(loader, loader + ".away")
        outcome = update_outcome(page)
        if outcome != "redundant":
            raise Failure("a new version with a file missing ended %s" % outcome)
        kept = kept_versions(page)
        if kept != {"ludo-" + first: True}:
            raise Failure("a version that could not be fetched whole was kept: %s" % kept)
        if visit() != first:
            raise Failure("the kept version does not serve the page any more")
        os.rename(loader + ".away", loader)
        outcome = update_outcome(page)
        if outcome != "activated" or kept_versions(page) != {"ludo-" + second: True}:
            raise Failure("the new version was not kept in place of the old: %s, %s" %
                          (outcome, kept_versions(page)))
        if visit() != second:
            raise Failure("the next visit does not open the new version")
    finally:
        if server:
            server.shutdown()
        shutil.rmtree(served, ignore_errors=True)


class BreakingHandler(Handler):
    """Breaks off the first download of one file halfway, as a phone's network can."""

    broken = None
    served = set()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.basename(path) != self.broken or self.broken in self.served:
            return super().do_GET()
        self.served.add(self.broken)
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[:len(body) // 2])
        self.wfile.flush()
        self.close_connection = True


def test_a_broken_part_is_downloaded_again(page, build):
    """The board's part of the pack breaks off halfway: the page downloads it again, and a
    match asked for meanwhile starts once it is in, with its pictures."""
    handler = type("BreaksBoard", (BreakingHandler,), {"broken": "ludo-board.data",
                                                        "served": set()})
    server = Server(("127.0.0.1", 0), functools.partial(handler, directory=build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        page.base = "http://127.0.0.1:%d" % server.server_address[1]
        page.browser.on_every_page(CONSOLE_RECORDER)
        page.open(["--network", "offline", "--script", "/input/broken_part.txt"],
                  inputs=["inputs/web/broken_part.txt"])
        if page.wait_exit(90) != 0:
            raise Failure("the match did not start: %s" % "\n    ".join(page.log()[-10:]))
        again = [text for level, text in page.browser.run("return window.ludoConsole;")
                 if level == "warn" and text.startswith("Downloading ludo-board.data again")]
        if not again:
            raise Failure("the board's part was not downloaded again")
        missing = page.lines(r"error: Picture .*")
        if missing:
            raise Failure("pictures missing on the board: %s" % missing[:3])
    finally:
        server.shutdown()


def test_browser_language(page, languages, name):
    """The page speaks the browser's language (navigator.languages) until the player chooses:
    the main menu and the settings page are kept as build/web-language-NAME-*.png for a look
    (the desktop tests check each catalogue's texts and glyphs)."""
    page.browser.on_every_page(
        "Object.defineProperty(navigator, 'languages', {get: function() { return %s; }});"
        % json.dumps(languages))
    page.open(["--network", "offline", "--script", "/input/language_menu.txt"],
              inputs=["inputs/web/language_menu.txt"])
    page.wait("the main menu", lambda: page.lines(r"info: Position of SettingsButton: .*"), 60)
    found = page.browser.run("return navigator.languages;")
    if found != languages:
        raise Failure("the page's languages are %s, not %s" % (found, languages))
    time.sleep(0.5)
    folder = os.path.join(ROOT, "build")
    with open(os.path.join(folder, "web-language-%s-menu.png" % name), "wb") as picture:
        picture.write(base64.b64decode(page.browser.command("GET", "/screenshot")))
    cog = page.css_point(*page.position("SettingsButton"))
    page.browser.touch(*cog)
    time.sleep(1)
    with open(os.path.join(folder, "web-language-%s-settings.png" % name), "wb") as picture:
        picture.write(base64.b64decode(page.browser.command("GET", "/screenshot")))
    if page.exit_status() is not None:
        raise Failure("the game ended with %s: %s" % (page.exit_status(), page.log()[-10:]))


def test_reload_keeps_data(page):
    """What the game writes (the demo's tap count, in the settings) survives a reload."""
    args = ["--network", "offline", "--scene", "EngineDemo", "--script", "/input/demo_taps.txt"]
    inputs = ["inputs/web/demo_taps.txt"]
    page.open(args, inputs)
    if page.wait_exit(60) != 0:
        raise Failure("the first run failed: %s" % "\n    ".join(page.log()[-10:]))
    page.wait("the data kept in the browser",
              lambda: page.browser.run("return window.ludoPage.pendingSyncs === 0;"), 30)
    page.open(args, inputs)
    if page.wait_exit(60) != 0:
        raise Failure("the second run failed: %s" % "\n    ".join(page.log()[-10:]))
    if not page.lines(r"info: DemoButton tapped 2 times"):
        raise Failure("the tap count did not survive the reload:\n    %s" %
                      "\n    ".join(page.log()[-10:]))


BACKEND = os.path.join(ROOT, "tools", "backend")


class LocalBackend:
    """The local back end of tools/backend (pouchdb-server in memory, which sends the
    cross-origin headers a page needs) on a free loopback port, seeded by seed.mjs."""

    def __init__(self, seed):
        server = os.path.join(BACKEND, "node_modules", ".bin", "pouchdb-server")
        if not os.path.exists(server):
            raise Failure("no %s (run npm ci --ignore-scripts in tools/backend)" % server)
        self.port = free_port()
        self.url = "http://127.0.0.1:%d" % self.port
        self.folder = tempfile.mkdtemp(prefix="ludo-web-backend-")
        self.log = open(os.path.join(self.folder, "server.log"), "wb")
        self.server = subprocess.Popen(
            [server, "--host", "127.0.0.1", "--port", str(self.port), "--in-memory"],
            cwd=self.folder, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.time() + 60
        while self.get("") is None:
            if time.time() > deadline or self.server.poll() is not None:
                self.close()
                raise Failure("the back end did not start")
            time.sleep(0.1)
        run = subprocess.run(["node", os.path.join(BACKEND, "seed.mjs"), "--url", self.url] + seed,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            self.close()
            raise Failure("seeding the back end failed: %s" % run.stderr[-500:])

    def get(self, path):
        """A document of the server, or None when it does not answer it."""
        try:
            with urllib.request.urlopen(self.url + "/" + path, timeout=10) as response:
                return json.load(response)
        except (urllib.error.URLError, ConnectionError, ValueError):
            return None

    def close(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def test_splash_online(page):
    """Two launches against the local back end through the browser's own requests: the
    first downloads the sponsor picture, the second shows it from the browser's storage and
    adds both launches' views to the remote count."""
    picture = os.path.join(ROOT, "assets", "pictures", "ads", "fullscreen.png")
    backend = LocalBackend(["--adds", "1", "--count", "10", "--image", picture])
    try:
        args = ["--network", "online", "--backend", backend.url,
                "--storage", backend.url + "/sponsor/content/", "--script"]
        page.open(args + ["/input/splash_download.txt"], inputs=["inputs/web/splash_download.txt"])
        if page.wait_exit(120) != 0:
            raise Failure("the first launch failed: %s" % "\n    ".join(page.log()[-10:]))
        page.wait("the data kept in the browser",
                  lambda: page.browser.run("return window.ludoPage.pendingSyncs === 0;"), 30)
        count = (backend.get("views/ViewCount") or {}).get("count")
        if count != 10:
            raise Failure("after the first launch the view count is %s, not 10" % count)
        page.open(args + ["/input/splash_report.txt"], inputs=["inputs/web/splash_report.txt"])
        if page.wait_exit(120) != 0:
            raise Failure("the second launch failed: %s" % "\n    ".join(page.log()[-10:]))
        count = (backend.get("views/ViewCount") or {}).get("count")
        if count != 12:
            raise Failure("after the second launch the view count is %s, not 12" % count)
    finally:
        backend.close()


class SilentBackend:
    """A back end that takes every connection and never answers, as a hung server does."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.url = "http://127.0.0.1:%d" % self.listener.getsockname()[1]
        self.held = []
        self.thread = threading.Thread(target=self.hold, daemon=True)
        self.thread.start()

    def hold(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.held.append(connection)

    def close(self):
        self.listener.close()
        for connection in self.held:
            connection.close()


# Counts the frames the page draws, to show that its one thread is not held.
FRAME_COUNTER = """
window.ludoFrames = 0;
(function count() { window.ludoFrames++; requestAnimationFrame(count); })();
"""


def test_splash_silent_backend(page):
    """A back end that accepts and never answers: the page keeps drawing while the requests
    wait, and the splash goes on to the menu."""
    backend = SilentBackend()
    try:
        page.browser.on_every_page(FRAME_COUNTER)
        page.open(["--network", "online", "--backend", backend.url,
                   "--storage", backend.url + "/sponsor/content/",
                   "--script", "/input/splash_silent_backend.txt"],
                  inputs=["inputs/web/splash_silent_backend.txt"])
        page.wait("a request to the silent back end", lambda: backend.held, 30)
        before = page.browser.run("return window.ludoFrames;")
        time.sleep(1)
        after = page.browser.run("return window.ludoFrames;")
        if after - before < 10:
            raise Failure("the page drew %d frames in a second while a request waited" %
                          (after - before))
        if page.wait_exit(60) != 0:
            raise Failure("the launch failed: %s" % "\n    ".join(page.log()[-10:]))
    finally:
        backend.close()


def test_network_auto_follows_the_browser(page):
    """With --network auto (a player's launch) the game is online when the browser says it
    is (navigator.onLine): the splash asks the back end; when it says not, the splash behaves
    as offline and asks nothing."""
    for online in (True, False):
        backend = SilentBackend()
        try:
            page.browser.on_every_page(
                "Object.defineProperty(navigator, 'onLine', {configurable: true,"
                " get: function () { return %s; }});"
                % ("true" if online else "false"))
            page.open(["--backend", backend.url, "--storage", backend.url + "/sponsor/content/",
                       "--script", "/input/splash_silent_backend.txt"],
                      inputs=["inputs/web/splash_silent_backend.txt"])
            if page.wait_exit(60) != 0:
                raise Failure("the launch failed: %s" % "\n    ".join(page.log()[-10:]))
            offline = bool(page.lines(r"info: Error\. Check internet connection!"))
            if offline == online or bool(backend.held) != online:
                raise Failure("with navigator.onLine %s the splash %s and the back end had %d "
                              "requests" % (online, "was offline" if offline else "was online",
                                            len(backend.held)))
        finally:
            backend.close()


# Keeps what the page writes to the console, by level.
CONSOLE_RECORDER = """
window.ludoConsole = [];
["log", "info", "warn", "error"].forEach(function (level) {
  var write = console[level].bind(console);
  console[level] = function (text) {
    window.ludoConsole.push([level, String(text)]);
    write.apply(null, arguments);
  };
});
"""


def test_exit_statuses_and_console(page):
    """The program's status reaches the page (bad input's 2, a failed script line's 1), and
    the log reaches the console by level."""
    page.open(["--seed", "x"])
    if page.wait_exit(60) != 2 or not page.lines(r"err: ludo: --seed needs a whole number.*"):
        raise Failure("bad input ended with %s: %s" % (page.exit_status(), page.log()[-3:]))
    page.browser.on_every_page(CONSOLE_RECORDER)
    page.open(["--network", "offline", "--data-dir", "/dev/null/data", "--scene", "EngineDemo",
               "--script", "/input/failing_expectation.txt"],
              inputs=["inputs/web/failing_expectation.txt"])
    if page.wait_exit(60) != 1 or not page.lines(r"err: .*no active object named \"Nobody\""):
        raise Failure("the failed script ended with %s: %s" % (page.exit_status(), page.log()[-3:]))
    console = page.browser.run("return window.ludoConsole;")

    def level_of(start):
        return {level for level, text in console if text.startswith(start)}
    if level_of("Drawing with SDL's") != {"info"}:
        raise Failure("an information line went to %s" % level_of("Drawing with SDL's"))
    if level_of("Data folder /dev/null/data cannot be written") != {"error"}:
        raise Failure("an error line went to %s; console: %s" %
                      (level_of("Data folder /dev/null/data"), console[:8]))


def test_sound_after_first_frame(page):
    """The page gives the game a stand-in sound context until its first frame is drawn; then
    the real one takes over and the game's mixer fills it."""
    page.open(["--network", "offline"])
    page.wait("the first frame", lambda: page.browser.run("return window.ludoPage.firstFrameAt;"),
              60)
    page.wait("the game's sound in the browser's own context", lambda: page.browser.run(
        "var sdl = Module.SDL2;"
        "return sdl.audioContext instanceof AudioContext && !!sdl.audio &&"
        "  !!sdl.audio.currentOutputBuffer;"), 30)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("ludo")
    parser.add_argument("--only")
    options = parser.parse_args()

    server = Server(
        ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.abspath(options.build)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]

    tests = [("recorded script %s" % name,
              functools.partial(test_recorded_script, ludo=options.ludo, name=name, seed=seed,
                                seats=seats), None)
             for name, seed, seats in recorded_scripts()]
    tests.append(("touches on a die and a marked pawn", test_touches, PHONE))
    tests.append(("the menu by touch to a match", test_menu_to_match, PHONE))
    tests.append(("a reload keeps the game's data", test_reload_keeps_data, PHONE))
    tests.append(("installable, then opens and plays offline", test_installable_and_offline,
                  PHONE))
    tests.append(("a new version replaces the kept one whole",
                  functools.partial(test_new_version_replaces_the_kept_one_whole,
                                    build=os.path.abspath(options.build)), PHONE))
    tests.append(("a part of the pack that breaks off is downloaded again",
                  functools.partial(test_a_broken_part_is_downloaded_again,
                                    build=os.path.abspath(options.build)), PHONE))
    for name, languages in (("hi", ["hi-IN", "hi"]), ("ar", ["ar-EG", "ar"])):
        tests.append(("the page in the browser's language %s" % name,
                      functools.partial(test_browser_language, languages=languages, name=name),
                      PHONE))
    tests.append(("the splash against the local back end", test_splash_online, PHONE))
    tests.append(("the splash against a back end that never answers",
                  test_splash_silent_backend, PHONE))
    tests.append(("--network auto follows the browser's online state",
                  test_network_auto_follows_the_browser, PHONE))
    tests.append(("the sound starts after the first frame", test_sound_after_first_frame, PHONE))
    tests.append(("exit statuses reach the page, the log the console by level",
                  test_exit_statuses_and_console, None))
    if options.only:
        tests = [t for t in tests if options.only in t[0]]

    passed, failed = run_tests(tests, base)
    server.shutdown()
    print("browser: %d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


def run_tests(tests, base):
    """Runs (title, test, phone) tests, each in a browser of its own; the passed and failed."""
    passed = failed = 0
    for title, test, phone in tests:
        started = time.time()
        browser = None
        try:
            browser = Browser(phone)
            test(Page(browser, base))
            passed += 1
            print("PASS %s (%.1f s)" % (title, time.time() - started), flush=True)
        except Exception as error:
            failed += 1
            print("FAIL %s (%.1f s): %s" % (title, time.time() - started, error), flush=True)
        finally:
            if browser:
                browser.close()
    return passed, failed


if __name__ == "__main__":
    sys.exit(main())
