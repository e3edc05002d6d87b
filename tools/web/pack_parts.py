#!/usr/bin/env python3
"""Splits the web pack into the parts a first visit downloads one after another.

  first   (ludo.data, linked into ludo.js) what the splash opens with: the data files, the
          catalogues, the bold interface face cut to what the game writes, the splash's
          pictures and the table of the sizes of the pictures that come later;
  menu    the main menu's pictures, the boards among them as thumbnails, and the regular face;
  faces   the faces of the scripts the interface faces lack (Devanagari, Bengali, Arabic);
  board   the rest of the pictures: the full boards, dice, pawns' marks, the race;
  sounds  the sounds and the music.

The page starts the game once the first part is in and streams the others in behind it, in
that order; a scene waits for the parts it shows (platform/engine/PackArrival.h).

The web pack carries its own copies of the pictures and data files, made for a phone: every
picture with a palette (pngquant) where that looks the same (at least quality 90), at a third
of the bytes, and the data files without the spaces that lay them out, half the text to read
at start-up. The desktop pack keeps the pack's own files.

usage:
  pack_parts.py text OUT CATALOGUE...
      writes into OUT every letter the catalogues hold, for cutting the interface faces
  pack_parts.py copy PNGQUANT SOURCE OUT
      writes into OUT the web pack's copy of the picture or data file SOURCE
  pack_parts.py first ASSETS FONTS COPIES SIZES
      prints the first part's --preload-file entries as a CMake list
  pack_parts.py pack ASSETS FONTS COPIES OUT PACKAGER SIZES
      writes the table of sizes SIZES, OUT/ludo-PART.data and .js for every later part (with
      emscripten's file packager) and OUT/ludo-parts.txt: a line a later part, its name, its
      file and its size in bytes
COPIES is the folder of the web pack's own copies (copy), by their paths in the pack.
"""

import json
import os
import shutil
import struct
import subprocess
import sys

# Where the table of sizes stands in the pack (platform/engine/Assets.h reads it).
SIZES_FILE = "pictures/streaming-sizes.txt"
LATER = ("menu", "faces", "board", "sounds")
# The faces the page cuts for the web (FONTS) in place of the pack's own.
WEB_FONTS = ("ui.ttf", "ui-bold.ttf", "ui-deva.ttf", "ui-deva-bold.ttf", "ui-beng.ttf",
             "ui-beng-bold.ttf", "ui-arab.ttf", "ui-arab-bold.ttf", "LICENSE-DejaVu.txt",
             "LICENSE-Noto.txt")


def part_of(relative):
    """The part a file of the pack belongs to, by its path in the pack."""
    top = relative.split("/")[0]
    name = os.path.basename(relative)
    # The title card's pawns, not their marks on the board.
    if top in ("data", "locale") or (relative.startswith("pictures/pawns/") and
                                     "highlight" not in name):
        return "first"
    # One face opens the game (the splash writes bold); the regular one comes with the menu.
    if relative in ("fonts/ui-bold.ttf", "pictures/ui/button.png"):
        return "first"
    if relative in ("fonts/ui.ttf", "fonts/LICENSE-DejaVu.txt"):
        return "menu"
    if top == "fonts":
        return "faces"
    if top == "sounds":
        return "sounds"
    if relative in ("pictures/ui/die_glow.png", "pictures/ui/no_move.png"):
        return "board"
    if relative.startswith(("pictures/ui/", "pictures/characters/")) or \
            name.endswith("_thumb.png") or relative == "pictures/ads/banner.png":
        return "menu"
    return "board"


def copied(relative):
    """Whether the web pack carries its own copy of the file (copy)."""
    return relative.endswith((".png", ".json"))


def pack_files(assets, fonts, copies):
    """Every file of the web pack: (path in the pack, file it is read from)."""
    files = []
    for folder, _, names in os.walk(assets):
        for name in names:
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, assets).replace(os.sep, "/")
            if relative == "README.md" or relative.startswith("fonts/"):
                continue
            if copied(relative):
                source = os.path.join(copies, relative)
            files.append((relative, source))
    files += [("fonts/" + name, os.path.join(fonts, name)) for name in WEB_FONTS]
    return sorted(files)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


# pngquant's exit statuses when it keeps no copy: the copy would not be smaller, or it would
# fall below the quality asked for.
PNGQUANT_KEEPS_ORIGINAL = (98, 99)


def without_spaces(text):
    """JSON text without the spaces between its tokens: every value, number and text kept as
    written."""
    out = bytearray()
    in_text = escaped = False
    for byte in text:
        if escaped:
            escaped = False
        elif in_text:
            escaped = byte == ord("\\")
            in_text = byte != ord('"')
        elif byte in b" \t\r\n":
            continue
        else:
            in_text = byte == ord('"')
        out.append(byte)
    return bytes(out)


def copy(pngquant, source, out):
    """The web pack's copy of a picture (with a palette where that looks the same, else whole)
    or of a data file (the same values, without the spaces)."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if source.endswith(".json"):
        with open(source, "rb") as f:
            text = f.read()
        try:
            json.loads(text)
            text = without_spaces(text)
        except ValueError:
            pass  # kept as it is, for the game to say where it is wrong
        with open(out, "wb") as f:
            f.write(text)
        return
    done = subprocess.run([pngquant, "--quality=90-100", "--speed=1", "--strip",
                           "--skip-if-larger", "--force", "--output", out, source])
    if done.returncode in PNGQUANT_KEEPS_ORIGINAL:
        shutil.copyfile(source, out)
    elif done.returncode != 0:
        sys.exit("pack_parts.py: pngquant failed on %s" % source)


def first(assets, fonts, copies, sizes):
    entries = ["%s@/assets/%s" % (source, relative) for relative, source in
               pack_files(assets, fonts, copies) if part_of(relative) == "first"]
    entries.append("%s@/assets/%s" % (sizes, SIZES_FILE))
    print(";".join("--preload-file " + entry for entry in entries), end="")


def pack(assets, fonts, copies, out, packager, sizes):
    files = pack_files(assets, fonts, copies)
    rows = []
    for relative, source in files:
        size = png_size(source) if part_of(relative) != "first" else None
        if size:
            rows.append("%s %d %d\n" % ((relative,) + size))
    os.makedirs(os.path.dirname(sizes), exist_ok=True)
    with open(sizes, "w") as f:
        f.writelines(rows)
    manifest = []
    for part in LATER:
        data = "ludo-%s.data" % part
        entries = ["%s@/assets/%s" % (source, relative) for relative, source in files
                   if part_of(relative) == part]
        if not entries:
            sys.exit("pack_parts.py: the part %s has no files" % part)
        subprocess.run([sys.executable, packager, data, "--preload"] + entries +
                       ["--js-output=ludo-%s.js" % part, "--no-node"], cwd=out, check=True)
        manifest.append("%s %s %d\n" % (part, data, os.path.getsize(os.path.join(out, data))))
    with open(os.path.join(out, "ludo-parts.txt"), "w") as f:
        f.writelines(manifest)


def text(out, catalogues):
    letters = set()
    for catalogue in catalogues:
        with open(catalogue, encoding="utf-8") as f:
            letters.update(f.read())
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(letters - {"\n"})))


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "text":
        text(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 5 and sys.argv[1] == "copy":
        copy(*sys.argv[2:])
    elif len(sys.argv) == 6 and sys.argv[1] == "first":
        first(*sys.argv[2:])
    elif len(sys.argv) == 8 and sys.argv[1] == "pack":
        pack(*sys.argv[2:])
    else:
        sys.exit(__doc__)
