#!/usr/bin/env python3
"""Tests of what the web build's libraries and flags must keep, in headless Chromium (the
harness of browser_test.py): a page without WebGL still draws the game, with SDL's software
renderer; a broken save and a broken picture are refused with their library's message and the
game goes on (the JSON library's exceptions and libpng's long jumps both work in the browser).
Prints one line a test and a closing "N passed, N failed".

usage: build_test.py WEB_BUILD_DIR
"""

import argparse
import functools
import os
import re
import shutil
import struct
import sys
import tempfile
import threading
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
from browser_test import Failure  # noqa: E402

NO_WEBGL = """
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    return /webgl/.test(kind) ? null : getContext.apply(this, arguments);
  };
})();
"""


def damaged_png():
    """A pack picture whose compressed pixels are damaged: its chunks are whole, so only the
    decoder finds the fault."""
    path = os.path.join(browser_test.ROOT, "assets", "pictures", "board", "turn_indicator.png")
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = 8
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        if data[at + 4:at + 8] == b"IDAT":
            middle = at + 8 + length // 2
            for i in range(middle, middle + 32):
                data[i] ^= 0x5A
            return bytes(data)
        at += 12 + length
    raise Failure("no pixel data in " + path)


def test_draws_without_webgl(page):
    """Without WebGL the game draws with SDL's software renderer instead of ending."""
    page.browser.on_every_page(NO_WEBGL)
    page.open(["--network", "offline"])
    page.wait("the first frame", lambda: page.lines(r"info: First frame shown .*") or
              page.exit_status() is not None, 60)
    if page.exit_status() is not None:
        raise Failure("the game ended with %s: %s" % (page.exit_status(), page.log()[-5:]))
    if not page.lines(r"info: Drawing with SDL's software renderer"):
        raise Failure("not drawn in software: %s" % page.log()[:5])


# A broken input in the data folder, the game's arguments, the line that refuses it and the
# game's exit status (with no match left to resume, --resume ends with 1).
BROKEN_INPUTS = [
    ("match.json", b'{"board": 0}', ["--resume"],
     r"error: Saved match /input/match\.json refused \(\[json\.exception\.out_of_range\.403\] "
     r"key 'version' not found\); removed", 1),
    ("image.png", damaged_png, [],
     r"error: /input/image\.png: it is not a picture \(Error reading the PNG file\.\); not shown",
     0),
]


def test_broken_input_refused(page, folder, name, content, args, line, status):
    """A broken save or picture is refused with its library's message, and the game goes on
    to its end."""
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content() if callable(content) else content)
    with open(os.path.join(folder, "frames.txt"), "w") as f:
        f.write("frames 60\nquit\n")
    page.open(["--fixed-step", "--network", "offline", "--data-dir", "/input", *args,
               "--script", "/input/frames.txt"],
              inputs=["inputs/build/" + name, "inputs/build/frames.txt"])
    ended = page.wait_exit(60)
    if not page.lines(line):
        raise Failure("no line %r; the log ends: %s" % (line, page.log()[-8:]))
    if any(re.match(r"(err|error): .*(abort|RuntimeError|exception thrown)", entry, re.I)
           for entry in page.log()):
        raise Failure("the program stopped: %s" % page.log()[-8:])
    if ended != status:
        raise Failure("the game ended with %s, not %s" % (ended, status))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="ludo-build-test-")

    class Handler(browser_test.Handler):
        def translate_path(self, path):
            path_only = urllib.parse.urlparse(path).path
            if path_only.startswith("/inputs/build/"):
                return os.path.join(folder, os.path.basename(path_only))
            return super().translate_path(path)

    server = browser_test.Server(
        ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.abspath(options.build)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]

    tests = [("the game draws without WebGL", test_draws_without_webgl, browser_test.PHONE)]
    tests += [("a broken %s is refused" % name,
               functools.partial(test_broken_input_refused, folder=folder, name=name,
                                 content=content, args=args, line=line, status=status),
               browser_test.PHONE)
              for name, content, args, line, status in BROKEN_INPUTS]
    passed, failed = browser_test.run_tests(tests, base)
    server.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    print("web build: %d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
