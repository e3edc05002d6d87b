#!/usr/bin/env python3
"""The web pack's own copies of pictures and data files (pack_parts.py copy)."""

import json
import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pack_parts  # noqa: E402

PNGQUANT = shutil.which("pngquant")


def png(path, width, height, pixel):
    """A picture of one RGBA colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + bytes(pixel) * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class WithoutSpaces(unittest.TestCase):
    def test_spaces_go_and_texts_and_numbers_stay_as_written(self):
        cases = [
            (b'{ "a" : [ 1 ,\n\t2.50 , 1e400 ] }', b'{"a":[1,2.50,1e400]}'),
            # Spaces and escaped quotes inside texts.
            (b'{"k" : "x \\" y" , "n": 1}', b'{"k":"x \\" y","n":1}'),
            # A text that ends with an escaped backslash ends there.
            (b'{"k" : "a\\\\" , "t" : " b "}', b'{"k":"a\\\\","t":" b "}'),
            (b'{"k":"\\\\\\" q "}', b'{"k":"\\\\\\" q "}'),
            ('{ "ä" : "ünï cödé" }'.encode(), '{"ä":"ünï cödé"}'.encode()),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(pack_parts.without_spaces(text), expected)

    def test_the_shipped_data_files_keep_their_values(self):
        data = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "data")
        for name in sorted(os.listdir(data)):
            with self.subTest(file=name), open(os.path.join(data, name), "rb") as f:
                text = f.read()
                self.assertEqual(json.loads(pack_parts.without_spaces(text)), json.loads(text))


class Copy(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_data_file_loses_its_spaces_and_a_broken_one_is_kept_whole(self):
        for text, expected in ((b'{ "a" : 1 }\n', b'{"a":1}'),
                               (b'{ "a" : 1, }\n', b'{ "a" : 1, }\n')):
            with self.subTest(text=text):
                with open(self.path("in.json"), "wb") as f:
                    f.write(text)
                pack_parts.copy("pngquant", self.path("in.json"), self.path("out/data.json"))
                self.assertEqual(self.read("out/data.json"), expected)

    @unittest.skipUnless(PNGQUANT, "needs pngquant")
    def test_picture_gets_a_palette_at_its_own_size(self):
        png(self.path("in.png"), 64, 48, (200, 40, 90, 128))
        pack_parts.copy(PNGQUANT, self.path("in.png"), self.path("out.png"))
        self.assertEqual(pack_parts.png_size(self.path("out.png")), (64, 48))
        colour_type = self.read("out.png")[25]
        self.assertEqual(colour_type, 3)

    @unittest.skipUnless(PNGQUANT, "needs pngquant")
    def test_picture_a_palette_would_not_shrink_is_kept_whole(self):
        png(self.path("in.png"), 1, 1, (1, 2, 3, 4))
        pack_parts.copy(PNGQUANT, self.path("in.png"), self.path("out.png"))
        self.assertEqual(self.read("out.png"), self.read("in.png"))

    @unittest.skipUnless(PNGQUANT, "needs pngquant")
    def test_a_file_that_is_no_picture_stops_the_build(self):
        with open(self.path("in.png"), "wb") as f:
            f.write(b"not a picture")
        with self.assertRaises(SystemExit):
            pack_parts.copy(PNGQUANT, self.path("in.png"), self.path("out.png"))


if __name__ == "__main__":
    unittest.main()
