"""One PNG of every picture in the pack with its file name, on a checker background."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

from common import FONT_REGULAR, PICTURES

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "build-assets", "contact_sheet.png")
TILE = 200
LABEL = 30
COLUMNS = 8


def checker(w, h, step=10):
    img = Image.new("RGBA", (w, h), (236, 236, 236, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range(0, w, step):
            if (x // step + y // step) % 2:
                d.rectangle([x, y, x + step - 1, y + step - 1], fill=(212, 212, 212, 255))
    return img


def main():
    files = []
    for root, _, names in os.walk(PICTURES):
        for n in names:
            if n.endswith(".png"):
                files.append(os.path.relpath(os.path.join(root, n), PICTURES))
    files.sort()
    rows = (len(files) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * TILE, rows * (TILE + LABEL)), (255, 255, 255, 255))
    font = ImageFont.truetype(FONT_REGULAR, 13)
    d = ImageDraw.Draw(sheet)
    bg = checker(TILE - 8, TILE - 8)
    for i, rel in enumerate(files):
        x, y = (i % COLUMNS) * TILE, (i // COLUMNS) * (TILE + LABEL)
        sheet.paste(bg, (x + 4, y + 4))
        img = Image.open(os.path.join(PICTURES, rel)).convert("RGBA")
        w, h = img.size
        scale = min(1.0, (TILE - 12) / max(w, h))
        img = img.resize((max(1, int(w * scale)), max(1, int(h * scale))), Image.LANCZOS)
        sheet.alpha_composite(img, (x + (TILE - img.width) // 2, y + (TILE - img.height) // 2))
        d.text((x + TILE // 2, y + TILE + 4), rel, font=font, fill=(40, 40, 40, 255),
               anchor="ma")
        d.text((x + TILE // 2, y + TILE + 17), "%d x %d" % (w, h), font=font,
               fill=(120, 120, 120, 255), anchor="ma")
    os.makedirs(os.path.dirname(os.path.abspath(OUT)), exist_ok=True)
    sheet.convert("RGB").save(OUT)
    print("contact sheet: %s (%d pictures)" % (os.path.abspath(OUT), len(files)))


if __name__ == "__main__":
    main()
