"""The desktop's and the web app's icons: the pack's app icon at the sizes of the hicolor
theme, each shrunk once from the icon's supersampled drawing (1024 px), so the 512 px one is
as sharp as the rest. Written to dist/icons/NxN/ludo.png."""

import os

from PIL import Image

from common import ROOT
from make_ui import draw_app_icon

SIZES = (48, 64, 128, 192, 256, 512)


def main():
    drawing = draw_app_icon().img.convert("RGBa")
    for size in SIZES:
        folder = os.path.join(ROOT, "dist", "icons", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        icon = drawing.resize((size, size), Image.LANCZOS).convert("RGBA")
        icon.save(os.path.join(folder, "ludo.png"), "PNG", optimize=True)


if __name__ == "__main__":
    main()
