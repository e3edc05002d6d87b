#!/usr/bin/env python3
"""A browser page and a desktop game play one online room to its end.

Starts the local back end (as room_processes.py does), serves the web build and opens it in
headless Chromium through WebDriver (as tools/web/browser_test.py does); a desktop process
in a window makes the room, the page joins it by its code through the browser's own
requests, both seats play by themselves, and the page's report must be the desktop's to the
byte. Prints one line for the test and a closing "N passed, N failed".

usage: room_browser.py WEB_BUILD_DIR DESKTOP_LUDO
"""

import argparse
import functools
import json
import os
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "web"))
sys.path.insert(0, HERE)

import browser_test  # noqa: E402
import room_processes  # noqa: E402


def page_joins_a_desktop_room(page, ludo, folder):
    backend = room_processes.Backend(folder)
    desktop = room_processes.Device(folder, "desktop", backend)
    try:
        # The desktop plays headless: its frames need no display.
        desktop.start(ludo, "new", "--room-start", "2", "--room-open", "off", "--character",
                      "tovrine", "--headless")
        room_processes.wait_for(lambda: desktop.code() is not None, 60, "the room's code")
        code = desktop.code()
        page.open(["--backend", backend.url, "--network", "online", "--room", code,
                   "--room-auto", "--character", "plumco", "--report", "/tmp/report.json"])
        page.wait("the page in the room",
                  lambda: page.lines(r"info: Joined room %s in seat 2" % code), 120)
        page.wait("the page's report",
                  lambda: page.lines(r"info: Match report written to /tmp/report.json"),
                  room_processes.MATCH_SECONDS)
        room_processes.wait_for(lambda: os.path.exists(desktop.report), 120,
                                "the desktop's report")
        in_page = page.read_file("/tmp/report.json")
        on_desktop = desktop.report_bytes().decode()
        if in_page != on_desktop:
            raise browser_test.Failure("the reports differ:\n  page %s\n  desktop %s" %
                                       (in_page, on_desktop))
        if not json.loads(in_page)["diceCheck"].startswith("Dice check: all "):
            raise browser_test.Failure("the dice check failed: " + in_page)
    finally:
        desktop.kill()
        backend.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("ludo")
    options = parser.parse_args()
    server = browser_test.Server(
        ("127.0.0.1", 0),
        functools.partial(browser_test.Handler, directory=os.path.abspath(options.build)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    folder = tempfile.mkdtemp(prefix="ludo-room-browser-")
    started = time.time()
    browser = None
    passed = failed = 0
    try:
        browser = browser_test.Browser()
        page_joins_a_desktop_room(browser_test.Page(browser, base),
                                  os.path.abspath(options.ludo), folder)
        passed = 1
        print("PASS a browser page joins a desktop's room (%.0f s)" % (time.time() - started))
    except Exception as error:
        failed = 1
        print("FAIL a browser page joins a desktop's room (%.0f s): %s (folders in %s)" %
              (time.time() - started, error, folder))
    finally:
        if browser:
            browser.close()
        server.shutdown()
    if not failed:
        shutil.rmtree(folder, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
