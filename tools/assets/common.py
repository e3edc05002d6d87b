"""Palette, fonts and a supersampled canvas shared by every picture generator."""

import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
PICTURES = os.path.join(ASSETS, "pictures")

# One palette for the whole pack.
INK = (58, 46, 77, 255)          # every outline
WHITE = (255, 255, 255, 255)
CREAM = (255, 247, 232, 255)
SHADOW = (58, 46, 77, 70)
GREY = (190, 186, 200, 255)
DARK_GREY = (120, 114, 136, 255)
GOLD = (255, 196, 46, 255)
GOLD_DARK = (222, 150, 20, 255)
SILVER = (200, 208, 222, 255)
BRONZE = (214, 138, 82, 255)
PINK = (255, 140, 170, 255)
PURPLE = (150, 100, 205, 255)
TEAL = (56, 190, 180, 255)
ORANGE = (255, 150, 60, 255)
BROWN = (160, 104, 64, 255)
SKIN = (255, 214, 170, 255)

SEAT = {
    "red": (232, 80, 74, 255),
    "green": (67, 184, 92, 255),
    "blue": (61, 143, 224, 255),
    "yellow": (247, 197, 49, 255),
}
SEAT_LIGHT = {
    "red": (250, 190, 184, 255),
    "green": (188, 232, 196, 255),
    "blue": (186, 214, 246, 255),
    "yellow": (253, 234, 168, 255),
}
SEAT_DARK = {
    "red": (186, 52, 50, 255),
    "green": (40, 140, 66, 255),
    "blue": (36, 104, 178, 255),
    "yellow": (214, 160, 20, 255),
}
SEAT_NAMES = ["red", "green", "blue", "yellow"]

# The single line weight, in pixels as the player sees them on a 540 x 960 screen.
SCREEN_LINE = 2.6

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")

SS = 4  # supersampling factor: draw large, shrink once for smooth edges


def line_for(shown_px, source_px):
    """Outline width in source pixels for a picture of source_px shown at shown_px."""
    return SCREEN_LINE * source_px / shown_px


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


class Canvas:
    """An RGBA picture drawn at SS times its size; coordinates are final pixels.

    Colours with alpha below 255 are blended over what is there (blend=True), or written
    as they are (blend=False, for masks).
    """

    def __init__(self, w, h, background=(0, 0, 0, 0), blend=True):
        self.w, self.h = w, h
        self.blend = blend
        self.img = Image.new("RGBA", (w * SS, h * SS), background)
        self.d = ImageDraw.Draw(self.img)

    def _draw(self, colours, fn):
        translucent = any(c is not None and len(c) == 4 and c[3] < 255 for c in colours)
        if not (self.blend and translucent):
            fn(self.d)
            return
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer))
        box = layer.getbbox()
        if box:
            self.img.alpha_composite(layer.crop(box), (box[0], box[1]))

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        box = [x0 * SS, y0 * SS, x1 * SS, y1 * SS]
        self._draw([fill, outline], lambda d: d.ellipse(
            box, fill=fill, outline=outline, width=int(round(width * SS))))

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0):
        box = [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]
        wd = int(round(width * SS))
        if radius > 0:
            self._draw([fill, outline], lambda d: d.rounded_rectangle(
                box, radius=radius * SS, fill=fill, outline=outline, width=wd))
        else:
            self._draw([fill, outline], lambda d: d.rectangle(
                box, fill=fill, outline=outline, width=wd))

    def polygon(self, points, fill=None, outline=None, width=0):
        p = self.pts(points)

        def fn(d):
            if fill is not None:
                d.polygon(p, fill=fill)
            if outline is not None and width > 0:
                d.line(p + [p[0], p[1]], fill=outline, width=int(round(width * SS)),
                       joint="curve")
                r = width * SS / 2
                for x, y in p:
                    d.ellipse([x - r, y - r, x + r, y + r], fill=outline)
        self._draw([fill, outline], fn)

    def line(self, points, fill, width, round_caps=True):
        p = self.pts(points)

        def fn(d):
            d.line(p, fill=fill, width=int(round(width * SS)), joint="curve")
            if round_caps:
                r = width * SS / 2
                for x, y in (p[0], p[-1]):
                    d.ellipse([x - r, y - r, x + r, y + r], fill=fill)
        self._draw([fill], fn)

    def arc(self, cx, cy, r, start, end, fill, width):
        box = [(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS]
        self._draw([fill], lambda d: d.arc(box, start, end, fill=fill,
                                           width=int(round(width * SS))))

    def text(self, cx, cy, txt, size, fill=WHITE, stroke=INK, stroke_w=0, bold=True):
        font = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, int(size * SS))
        self._draw([fill, stroke], lambda d: d.text(
            (cx * SS, cy * SS), txt, font=font, fill=fill, anchor="mm",
            stroke_width=int(round(stroke_w * SS)), stroke_fill=stroke))

    def fit_text(self, cx, cy, txt, max_w, max_h, fill=WHITE, stroke=INK, stroke_w=0):
        """Letter txt as large as fits in max_w x max_h (outline included)."""
        size = max_h
        while size > 6:
            font = ImageFont.truetype(FONT_BOLD, int(size * SS))
            x0, y0, x1, y1 = font.getbbox(txt, stroke_width=int(round(stroke_w * SS)))
            if (x1 - x0) <= max_w * SS and (y1 - y0) <= max_h * SS:
                break
            size -= 1
        self.text(cx, cy, txt, size, fill, stroke, stroke_w)
        return size

    def clip_circle(self, cx, cy, r):
        """Keep only what lies inside the circle."""
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS,
                                      (cy + r) * SS], fill=255)
        self.img.putalpha(ImageChops.multiply(self.img.getchannel("A"), mask))

    def finish(self):
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return small.convert("RGBA")


def save(img, relpath):
    path = os.path.join(PICTURES, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)
    return path


def star_points(cx, cy, r_out, r_in, n=5, rotation=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=60):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 34.0, cy - y * size / 34.0 - size * 0.05))
    return pts


def leaf_points(cx, cy, size, steps=40):
    """A leaf pointing up-right: two arcs meeting in tips."""
    pts = []
    half = size / 2
    for i in range(steps + 1):
        t = i / steps
        x = -half + size * t
        y = math.sin(math.pi * t) * size * 0.32
        pts.append((x, y))
    for i in range(steps + 1):
        t = 1 - i / steps
        x = -half + size * t
        y = -math.sin(math.pi * t) * size * 0.32
        pts.append((x, y))
    a = math.radians(-40)
    return [(cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))
            for x, y in pts]


def drop_points(cx, cy, size, steps=50):
    """A water drop with its tip up."""
    pts = []
    r = size * 0.36
    by = cy + size * 0.5 - r
    for i in range(steps + 1):
        a = math.radians(-30 + 240 * i / steps)
        pts.append((cx + r * math.cos(a), by + r * math.sin(a)))
    pts.append((cx, cy - size * 0.5))
    return pts


def emblem(c, kind, cx, cy, size, fill=WHITE, outline=INK, width=0):
    if kind == "heart":
        c.polygon(heart_points(cx, cy, size), fill, outline, width)
    elif kind == "leaf":
        c.polygon(leaf_points(cx, cy, size), fill, outline, width)
    elif kind == "drop":
        c.polygon(drop_points(cx, cy, size), fill, outline, width)
    elif kind == "star":
        c.polygon(star_points(cx, cy, size * 0.55, size * 0.25), fill, outline, width)


SEAT_EMBLEM = {"red": "heart", "green": "leaf", "blue": "drop", "yellow": "star"}
