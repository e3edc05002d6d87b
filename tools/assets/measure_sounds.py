"""Measures every sound of the pack with sox: length, peak and RMS level, per file and per group."""

import math
import os
import subprocess
import sys

from common import ASSETS

SOUNDS = os.path.join(ASSETS, "sounds")


def stat(path):
    out = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True,
                         text=True).stderr
    values = {}
    for line in out.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            try:
                values[" ".join(k.split())] = float(v.split()[0])
            except (ValueError, IndexError):
                pass
    return values


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def main():
    rows = []
    for root, _, names in sorted(os.walk(SOUNDS)):
        for n in sorted(names):
            if n.endswith(".ogg"):
                p = os.path.join(root, n)
                s = stat(p)
                rows.append((os.path.relpath(p, SOUNDS), s["Length (seconds)"],
                             db(s["Maximum amplitude"]), db(s["RMS amplitude"])))
    verbose = "-v" in sys.argv
    if verbose:
        print("| file | length s | peak dBFS | RMS dBFS |\n|---|---|---|---|")
        for r in rows:
            print("| %s | %.2f | %.1f | %.1f |" % r)
        print()
    groups = {}
    for r in rows:
        parts = r[0].split("/")
        if parts[0] == "voices":
            group = "voices/" + parts[1]
        elif parts[-1] in ("BackGround.ogg", "GameMusic.ogg"):
            group = "music"
        else:
            group = "effects"
        groups.setdefault(group, []).append(r)
    print("| group | files | length s (min-max) | peak dBFS (min-max) | RMS dBFS (min-max) |")
    print("|---|---|---|---|---|")
    for g, rs in groups.items():
        print("| %s | %d | %.2f-%.2f | %.1f to %.1f | %.1f to %.1f |" % (
            g, len(rs), min(r[1] for r in rs), max(r[1] for r in rs), min(r[2] for r in rs),
            max(r[2] for r in rs), min(r[3] for r in rs), max(r[3] for r in rs)))
    too_long = [r[0] for r in rows if r[0].startswith("voices/") and r[1] > 1.5]
    print("\n%d files; voice lines over 1.5 s: %s" % (len(rows), too_long or "none"))


if __name__ == "__main__":
    main()
