"""The seven character portraits, their name pictures, the blank seat and seat frames."""

import math

from common import (BROWN, CREAM, DARK_GREY, GOLD, GREY, INK, ORANGE, PINK, PURPLE, SEAT,
                    SEAT_EMBLEM, SEAT_NAMES, SKIN, TEAL, WHITE, Canvas, emblem, line_for, mix,
                    save, star_points, with_alpha)

SIZE = 256
W = line_for(120, SIZE)
CHEEK = (255, 150, 160, 150)

CHARACTERS = [
    ("tovrine", "Tovrine"), ("plumco", "Plumco"), ("vessaly", "Vessaly"),
    ("gorrant", "Gorrant"), ("brixel", "Brixel"), ("dunsorel", "Dunsorel"),
    ("quellop", "Quellop"),
]


def eyes(c, y, dx, r=9, cx=128, look=0):
    for x in (cx - dx, cx + dx):
        c.ellipse(x - r * 0.8, y - r, x + r * 0.8, y + r, fill=INK)
        c.circle(x - r * 0.25 + look, y - r * 0.4, r * 0.32, fill=WHITE)


def smile(c, cx, y, half, depth, fill=None):
    if fill:
        c.polygon(arc_pts(cx, y, half, depth), fill=fill, outline=INK, width=W)
    else:
        c.line(arc_pts(cx, y, half, depth, closed=False), INK, W)


def arc_pts(cx, y, half, depth, closed=True, steps=24):
    pts = []
    for i in range(steps + 1):
        t = -1 + 2 * i / steps
        pts.append((cx + t * half, y + depth * (1 - t * t)))
    return pts if not closed else pts + [(cx - half, y)]


def cheeks(c, y, dx, cx=128):
    for x in (cx - dx, cx + dx):
        c.ellipse(x - 12, y - 7, x + 12, y + 7, fill=CHEEK)


def shoulders(c, colour, trim=None):
    c.ellipse(36, 206, 220, 330, fill=colour, outline=INK, width=W)
    if trim:
        c.ellipse(96, 200, 160, 232, fill=trim, outline=INK, width=W)


def tovrine(c):
    shoulders(c, SEAT["green"], CREAM)
    fur, inner = ORANGE, CREAM
    c.polygon([(58, 120), (52, 34), (112, 80)], fill=fur, outline=INK, width=W)
    c.polygon([(198, 120), (204, 34), (144, 80)], fill=fur, outline=INK, width=W)
    c.polygon([(66, 100), (62, 54), (98, 82)], fill=PINK)
    c.polygon([(190, 100), (194, 54), (158, 82)], fill=PINK)
    c.polygon([(44, 118), (90, 70), (166, 70), (212, 118), (196, 168), (128, 214), (60, 168)],
              fill=fur, outline=INK, width=W)
    c.polygon([(62, 150), (128, 132), (194, 150), (168, 186), (128, 210), (88, 186)],
              fill=inner)
    eyes(c, 128, 36, 10)
    c.ellipse(116, 158, 140, 174, fill=INK)
    smile(c, 128, 182, 14, 8)
    cheeks(c, 156, 58)


def plumco(c):
    shoulders(c, SEAT["yellow"])
    body = PURPLE
    c.line([(128, 62), (132, 36)], BROWN, W * 1.6)
    c.polygon([(134, 44), (162, 22), (186, 34), (160, 54)], fill=SEAT["green"], outline=INK,
              width=W)
    c.circle(128, 134, 82, fill=body, outline=INK, width=W)
    c.arc(128, 134, 66, 200, 250, with_alpha(WHITE, 140), 7)
    eyes(c, 124, 30, 13)
    smile(c, 128, 160, 30, 22, fill=(120, 40, 80, 255))
    c.ellipse(114, 172, 142, 182, fill=PINK)
    cheeks(c, 152, 54)


def vessaly(c):
    hair = TEAL
    # the hair's outline drawn once around the union of its two shapes
    c.rect(50 - W, 90 - W, 206 + W, 238 + W, fill=INK, radius=48 + W)
    c.ellipse(52 - W, 30 - W, 204 + W, 180 + W, fill=INK)
    c.rect(50, 90, 206, 238, fill=hair, radius=48)
    c.ellipse(52, 30, 204, 180, fill=hair)
    shoulders(c, SEAT["red"], SKIN)
    c.ellipse(72, 66, 184, 200, fill=SKIN, outline=INK, width=W)
    cap = [(128 + 66 * math.cos(math.radians(a)), 122 + 74 * math.sin(math.radians(a)))
           for a in range(180, 361, 10)]
    fringe = [(194, 122), (178, 100), (152, 92), (132, 104), (112, 94), (88, 100), (62, 122)]
    c.polygon(cap + fringe, fill=hair, outline=INK, width=W)
    c.polygon(star_points(176, 78, 20, 9), fill=GOLD, outline=INK, width=W * 0.7)
    eyes(c, 140, 26, 9)
    for x in (102, 154):
        c.line([(x - 12, 124), (x - 4, 120)], INK, W * 0.7)
    smile(c, 128, 168, 14, 10)
    cheeks(c, 160, 40)


def gorrant(c):
    skin = (126, 196, 102, 255)
    shoulders(c, BROWN, (206, 160, 110, 255))
    c.polygon([(70, 78), (60, 36), (96, 64)], fill=CREAM, outline=INK, width=W)
    c.polygon([(186, 78), (196, 36), (160, 64)], fill=CREAM, outline=INK, width=W)
    c.rect(46, 58, 210, 214, fill=skin, outline=INK, width=W, radius=52)
    c.ellipse(30, 112, 60, 150, fill=skin, outline=INK, width=W)
    c.ellipse(196, 112, 226, 150, fill=skin, outline=INK, width=W)
    c.rect(46, 58, 210, 214, outline=INK, width=W, radius=52)
    c.line([(78, 104), (112, 110)], INK, W * 2.2)
    c.line([(144, 110), (178, 104)], INK, W * 2.2)
    eyes(c, 128, 30, 9)
    smile(c, 128, 162, 42, 24, fill=(110, 50, 60, 255))
    c.polygon([(98, 164), (106, 164), (102, 146)], fill=WHITE, outline=INK, width=W * 0.5)
    c.polygon([(150, 164), (158, 164), (154, 146)], fill=WHITE, outline=INK, width=W * 0.5)
    c.ellipse(114, 134, 142, 150, fill=mix(skin, INK, 0.35))


def brixel(c):
    metal, dark = (176, 196, 222, 255), (112, 132, 170, 255)
    shoulders(c, dark, metal)
    c.line([(128, 60), (128, 28)], INK, W * 1.2)
    c.circle(128, 26, 12, fill=SEAT["red"], outline=INK, width=W)
    c.rect(34, 104, 58, 150, fill=dark, outline=INK, width=W, radius=8)
    c.rect(198, 104, 222, 150, fill=dark, outline=INK, width=W, radius=8)
    c.rect(52, 58, 204, 204, fill=metal, outline=INK, width=W, radius=34)
    c.rect(72, 82, 184, 178, fill=(44, 52, 92, 255), outline=INK, width=W, radius=18)
    glow = (110, 240, 230, 255)
    c.rect(90, 104, 114, 132, fill=glow, radius=8)
    c.rect(142, 104, 166, 132, fill=glow, radius=8)
    c.line(arc_pts(128, 148, 22, 10, closed=False), glow, W)
    for x, y in ((66, 72), (190, 72), (66, 190), (190, 190)):
        c.circle(x, y, 4, fill=dark)


def dunsorel(c):
    fur, snout = BROWN, (232, 190, 140, 255)
    shoulders(c, SEAT["blue"], CREAM)
    for x in (66, 190):
        c.circle(x, 88, 30, fill=fur, outline=INK, width=W)
        c.circle(x, 88, 15, fill=snout)
    c.circle(128, 138, 80, fill=fur, outline=INK, width=W)
    hat = SEAT["red"]
    c.polygon([(52, 108), (64, 62), (100, 40), (156, 40), (192, 62), (204, 108)], fill=hat,
              outline=INK, width=W)
    c.rect(46, 94, 210, 118, fill=WHITE, outline=INK, width=W, radius=12)
    c.circle(128, 30, 16, fill=WHITE, outline=INK, width=W)
    c.ellipse(90, 150, 166, 204, fill=snout, outline=INK, width=W)
    eyes(c, 140, 34, 9)
    c.ellipse(114, 156, 142, 174, fill=INK)
    smile(c, 128, 182, 12, 7)
    cheeks(c, 166, 58)


def quellop(c):
    feathers, belly = (236, 176, 52, 255), (255, 232, 170, 255)
    shoulders(c, PURPLE)
    c.polygon([(54, 92), (50, 36), (100, 72)], fill=feathers, outline=INK, width=W)
    c.polygon([(202, 92), (206, 36), (156, 72)], fill=feathers, outline=INK, width=W)
    c.ellipse(44, 56, 212, 222, fill=feathers, outline=INK, width=W)
    c.ellipse(84, 150, 172, 226, fill=belly)
    for x in (92, 164):
        c.circle(x, 124, 34, fill=WHITE, outline=INK, width=W)
        c.circle(x + 4, 126, 15, fill=INK)
        c.circle(x, 120, 5, fill=WHITE)
    c.polygon([(116, 150), (140, 150), (128, 176)], fill=ORANGE, outline=INK, width=W * 0.8)
    for x, y in ((112, 196), (128, 206), (144, 196)):
        c.arc(x, y, 8, 20, 160, with_alpha(feathers, 255), 3)


BACKGROUNDS = {
    "tovrine": (176, 226, 226, 255), "plumco": (255, 236, 170, 255),
    "vessaly": (255, 206, 220, 255), "gorrant": (255, 214, 170, 255),
    "brixel": (196, 236, 190, 255), "dunsorel": (190, 214, 250, 255),
    "quellop": (214, 200, 246, 255),
}
DRAW = {"tovrine": tovrine, "plumco": plumco, "vessaly": vessaly, "gorrant": gorrant,
        "brixel": brixel, "dunsorel": dunsorel, "quellop": quellop}


def portrait(background, draw):
    c = Canvas(SIZE, SIZE)
    inner = Canvas(SIZE, SIZE)
    inner.circle(128, 128, 122, fill=background)
    inner.circle(128, 128, 104, fill=with_alpha(WHITE, 70))
    if draw:
        draw(inner)
    inner.clip_circle(128, 128, 122)
    c.img.alpha_composite(inner.img)
    c.circle(128, 128, 122, outline=INK, width=W)
    return c


def empty_seat(c):
    c.circle(128, 104, 40, fill=mix(GREY, WHITE, 0.15))
    c.ellipse(52, 160, 204, 300, fill=mix(GREY, WHITE, 0.15))
    for k in range(24):
        c.arc(128, 128, 110, k * 15, k * 15 + 8, DARK_GREY, 4)


def blank():
    c = portrait(mix(GREY, WHITE, 0.5), empty_seat)
    save(c.finish(), "characters/blank.png")


def frame(colour):
    c = Canvas(SIZE, SIZE)
    c.circle(128, 128, 124, outline=INK, width=W * 4.2)
    c.circle(128, 128, 124, outline=SEAT[colour], width=W * 2.4)
    c.circle(128, 222, 24, fill=SEAT[colour], outline=INK, width=W)
    emblem(c, SEAT_EMBLEM[colour], 128, 222, 28, fill=WHITE, outline=INK, width=W * 0.5)
    save(c.finish(), "characters/frame_%s.png" % colour)


def name_picture(key, name):
    c = Canvas(256, 64)
    c.fit_text(128, 32, name, 244, 50, fill=WHITE, stroke=INK, stroke_w=4.5)
    save(c.finish(), "characters/%s_name.png" % key)


if __name__ == "__main__":
    for key, name in CHARACTERS:
        save(portrait(BACKGROUNDS[key], DRAW[key]).finish(), "characters/%s.png" % key)
        name_picture(key, name)
    blank()
    for colour in SEAT_NAMES:
        frame(colour)
