#!/usr/bin/env python3
"""The strong computer's thinking time in the browser: bench_strength built as WebAssembly (the
rules alone, optimised for size as the web build is) and run in headless Chromium, one core.
Prints the bench's table as the page printed it (the bench runs in a worker of the page).

usage: browser_strength.py [MATCHES] [PAIRING...]   (default: 100 matches, strong-classic and
strong-easy; a pairing as bench_strength takes it)
"""

import functools
import glob
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The bench runs in a worker of the page (a long run would hold the page's own thread, and the
# driver with it); what it prints and its end are posted to the page, which keeps them.
PRE_JS = """
Module.print = function (line) { postMessage({line: line}); };
Module.printErr = Module.print;
Module.onExit = function (status) { postMessage({status: status}); };
"""
PAGE = """<!doctype html><html><body><script>
window.strengthLines = [];
new Worker("strength.js").onmessage = function (e) {
  if ("line" in e.data) { window.strengthLines.push(e.data.line); }
  if ("status" in e.data) { window.strengthStatus = e.data.status; }
};
</script></body></html>
"""


def build(folder, args):
    """The bench as a page in folder, to run with these arguments."""
    pre = os.path.join(folder, "pre.js")
    with open(pre, "w") as f:
        f.write("Module.arguments = %s;\n" % json.dumps(args) + PRE_JS)
    # The web sysroot (tools/web/sysroot.sh builds it once) holds the JSON library's headers.
    sysroot = subprocess.run([os.path.join(ROOT, "tools", "web", "sysroot.sh")], check=True,
                             capture_output=True, text=True).stdout.strip().splitlines()[-1]
    sources = [os.path.join(ROOT, "bench", "bench_strength.cpp")]
    sources += sorted(glob.glob(os.path.join(ROOT, "match", "rules", "*.cpp")))
    subprocess.run(["em++", "-std=c++20", "-Os", "-DNDEBUG", "-I" + ROOT,
                    "-isystem", os.path.join(sysroot, "include"), *sources,
                    "-sEXIT_RUNTIME=1", "-sALLOW_MEMORY_GROWTH=1", "-sENVIRONMENT=worker",
                    "--pre-js", pre, "-o", os.path.join(folder, "strength.js")], check=True,
                   env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(PAGE)


def main():
    matches = sys.argv[1] if len(sys.argv) > 1 else "100"
    pairings = sys.argv[2:] or ["strong-classic", "strong-easy"]
    folder = tempfile.mkdtemp(prefix="ludo-strength-")
    build(folder, [matches, "1", *pairings])
    handler = functools.partial(browser_test.Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = browser_test.Browser()
    try:
        browser.open("http://127.0.0.1:%d/index.html" % server.server_address[1])
        deadline = time.time() + 600
        while browser.run("return window.strengthStatus;") is None:
            if time.time() > deadline:
                raise browser_test.Failure("the bench did not end in the browser")
            time.sleep(1)
        for line in browser.run("return window.strengthLines;"):
            print(line)
        status = browser.run("return window.strengthStatus;")
    finally:
        browser.close()
        server.shutdown()
    return status


if __name__ == "__main__":
    sys.exit(main())
