"""Draws the three board pictures and their thumbnails from board_geometry."""

import math
import random

from PIL import Image

import board_geometry as geo
from common import (CREAM, INK, SEAT, SEAT_EMBLEM, SEAT_LIGHT, WHITE, Canvas, emblem,
                    line_for, save, star_points, with_alpha)

SIZE = 900
PX = 100  # pixels per world unit
CELL_PX = geo.CELL * PX
LINE = line_for(540, SIZE)

STYLES = {
    "classic": {"board": CREAM, "cell": WHITE, "inner": WHITE, "star": (120, 114, 136, 255),
                "grain": None, "sky": False},
    "wood": {"board": (205, 150, 92, 255), "cell": (246, 222, 180, 255),
             "inner": (246, 222, 180, 255), "star": (150, 96, 52, 255),
             "grain": (186, 130, 76, 255), "sky": False},
    "night": {"board": (36, 40, 82, 255), "cell": (222, 226, 246, 255),
              "inner": (52, 58, 110, 255), "star": (96, 104, 168, 255),
              "grain": None, "sky": True},
}


def to_px(x, y):
    return SIZE / 2 + x * PX, SIZE / 2 - y * PX


def cell_box(cell):
    c, r = cell
    return c * CELL_PX, r * CELL_PX, (c + 1) * CELL_PX, (r + 1) * CELL_PX


def draw_grain(c, colour, seed):
    rnd = random.Random(seed)
    for _ in range(70):
        y = rnd.uniform(0, SIZE)
        amp = rnd.uniform(2, 7)
        phase = rnd.uniform(0, 6.28)
        pts = [(x, y + amp * math.sin(x / 90.0 + phase)) for x in range(0, SIZE + 30, 30)]
        c.line(pts, with_alpha(colour, 150), rnd.uniform(1.0, 2.2), round_caps=False)


def draw_sky(c, seed):
    rnd = random.Random(seed)
    for _ in range(60):
        x, y = rnd.uniform(0, SIZE), rnd.uniform(0, SIZE)
        r = rnd.uniform(1.5, 3.5)
        c.circle(x, y, r, fill=(255, 255, 230, rnd.randint(90, 200)))


def draw_texture(c, style):
    """Wood grain or a starry sky, laid over the inner squares of the bases."""
    if not style["grain"] and not style["sky"]:
        return
    tex = Canvas(SIZE, SIZE)
    mask = Canvas(SIZE, SIZE, blend=False)
    if style["grain"]:
        draw_grain(tex, style["grain"], 7)
        mask.rect(0, 0, SIZE, SIZE, fill=(0, 0, 0, 70))
    else:
        draw_sky(tex, 11)
    m = 0.55 * CELL_PX + LINE
    for seat in SEATS:
        bc, br = seat["baseOrigin"]
        x0, y0 = bc * CELL_PX, br * CELL_PX
        side = 6 * CELL_PX
        mask.rect(x0 + m, y0 + m, x0 + side - m, y0 + side - m, fill=(0, 0, 0, 255),
                  radius=CELL_PX * 0.45)
        for x, y in seat["baseSpots"]:
            px, py = to_px(x, y)
            mask.circle(px, py, CELL_PX * 0.46 + LINE, fill=(0, 0, 0, 0))
    alpha = tex.img.getchannel("A")
    from PIL import ImageChops
    tex.img.putalpha(ImageChops.multiply(alpha, mask.img.getchannel("A")))
    c.img.alpha_composite(tex.img)


def draw_base(c, seat, style):
    key = seat["key"]
    bc, br = seat["baseOrigin"]
    x0, y0 = bc * CELL_PX, br * CELL_PX
    side = 6 * CELL_PX
    c.rect(x0, y0, x0 + side, y0 + side, fill=SEAT[key], outline=INK, width=LINE)
    m = 0.55 * CELL_PX
    c.rect(x0 + m, y0 + m, x0 + side - m, y0 + side - m, fill=style["inner"], outline=INK,
           width=LINE, radius=CELL_PX * 0.5)
    for x, y in seat["baseSpots"]:
        px, py = to_px(x, y)
        c.circle(px, py, CELL_PX * 0.46, fill=SEAT_LIGHT[key], outline=INK, width=LINE)
        c.circle(px, py, CELL_PX * 0.30, fill=SEAT[key])
    cx, cy = x0 + side / 2, y0 + side / 2
    emblem(c, SEAT_EMBLEM[key], cx, cy, CELL_PX * 0.9, fill=SEAT[key], outline=INK,
           width=LINE * 0.8)


def draw_cell(c, sq, fill, style):
    x0, y0, x1, y1 = cell_box(sq["cell"])
    c.rect(x0, y0, x1, y1, fill=fill, outline=INK, width=LINE)


def draw_safe_star(c, sq, colour):
    px, py = to_px(sq["x"], sq["y"])
    c.polygon(star_points(px, py, CELL_PX * 0.36, CELL_PX * 0.16), fill=colour, outline=INK,
              width=LINE * 0.7)


def draw_centre(c, seats):
    x0, y0 = 6 * CELL_PX, 6 * CELL_PX
    x1, y1 = 9 * CELL_PX, 9 * CELL_PX
    mid = (SIZE / 2, SIZE / 2)
    corners = {"red": [(x0, y0), (x1, y0)], "yellow": [(x1, y0), (x1, y1)],
               "blue": [(x1, y1), (x0, y1)], "green": [(x0, y1), (x0, y0)]}
    for seat in seats:
        key = seat["key"]
        a, b = corners[key]
        c.polygon([a, b, mid], fill=SEAT[key], outline=INK, width=LINE)
    for seat in seats:
        fid = seat["waypoints"][-1]
        fin = next(s for s in SQUARES if s["id"] == fid)
        px, py = to_px(fin["x"], fin["y"])
        emblem(c, SEAT_EMBLEM[seat["key"]], px, py, CELL_PX * 0.5, fill=WHITE, outline=INK,
               width=LINE * 0.7)


def near(a, b, tol=20):
    return all(abs(a[i] - b[i]) <= tol for i in range(3))


def check_board(img, style):
    """The picture must show what board.json says: colours at square centres and spots."""
    entries = {s["entry"] for s in SEATS}
    for sq in SQUARES:
        px, py = to_px(sq["x"], sq["y"])
        got = img.getpixel((int(px), int(py)))
        if sq["kind"] == "home":
            want = SEAT[sq["seat"]]
        elif sq["id"] in entries:
            want = WHITE
        elif sq["safe"]:
            want = style["star"]
        elif sq["kind"] == "ring":
            want = style["cell"]
        else:
            continue
        assert near(got, want), "board square %s shows %s, not %s" % (sq["id"], got, want)
    for seat in SEATS:
        for x, y in seat["baseSpots"]:
            px, py = to_px(x, y)
            got = img.getpixel((int(px), int(py)))
            assert near(got, SEAT[seat["key"]]), "base spot of %s shows %s" % (seat["key"], got)


def draw_board(name):
    style = STYLES[name]
    c = Canvas(SIZE, SIZE)
    c.rect(0, 0, SIZE, SIZE, fill=style["board"], radius=CELL_PX * 0.4)
    for seat in SEATS:
        draw_base(c, seat, style)
    entries = {s["entry"]: s["key"] for s in SEATS}
    for sq in SQUARES:
        if sq["kind"] == "ring":
            fill = SEAT[entries[sq["id"]]] if sq["id"] in entries else style["cell"]
            draw_cell(c, sq, fill, style)
        elif sq["kind"] == "home":
            draw_cell(c, sq, SEAT[sq["seat"]], style)
    for sq in SQUARES:
        if sq["kind"] == "ring" and sq["safe"]:
            colour = WHITE if sq["id"] in entries else style["star"]
            draw_safe_star(c, sq, colour)
    draw_texture(c, style)
    draw_centre(c, SEATS)
    c.rect(0, 0, SIZE, SIZE, outline=INK, width=LINE * 1.6, radius=CELL_PX * 0.4)
    img = c.finish()
    check_board(img, style)
    save(img, "boards/%s.png" % name)
    thumb = img.convert("RGBa").resize((300, 300), Image.LANCZOS).convert("RGBA")
    save(thumb, "boards/%s_thumb.png" % name)


SQUARES, SEATS = geo.build()

if __name__ == "__main__":
    for board in ("classic", "wood", "night"):
        draw_board(board)
