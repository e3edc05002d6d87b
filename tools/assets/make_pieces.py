"""Pawns, pawn markers, the turn indicator, dice faces, rank badges and particles."""

import math

from common import (BRONZE, GOLD, INK, SEAT, SEAT_DARK, SEAT_EMBLEM, SEAT_LIGHT,
                    SEAT_NAMES, SHADOW, SILVER, WHITE, Canvas, emblem, line_for, save,
                    star_points, with_alpha)

PAWN = 160
PAWN_LINE = line_for(44, PAWN)


def pawn(colour):
    c = Canvas(PAWN, PAWN)
    w = PAWN_LINE
    main, dark, light = SEAT[colour], SEAT_DARK[colour], SEAT_LIGHT[colour]
    c.ellipse(26, 128, 134, 154, fill=SHADOW)
    # body: a bell from the neck down to a wide foot
    left = []
    for i in range(21):
        t = i / 20
        left.append((80 - (22 + 46 * (t ** 1.4)), 66 + t * 74))
    body = left + [(PAWN - x, y) for (x, y) in reversed(left)]
    c.polygon(body, fill=main, outline=INK, width=w)
    c.ellipse(18, 124, 142, 150, fill=dark, outline=INK, width=w)
    c.circle(80, 46, 33, fill=main, outline=INK, width=w)
    c.circle(69, 36, 10, fill=with_alpha(light, 220))
    emblem(c, SEAT_EMBLEM[colour], 80, 106, 50, fill=WHITE, outline=INK, width=w * 0.55)
    save(c.finish(), "pawns/%s.png" % colour)


# The markers ring a pawn with a dark outer band and a light inner band of about equal
# width, so that one of the two stands out on any square of any board; the pawn covers the
# middle of the picture.
MARK_DARK = (34, 26, 48, 255)


def highlight():
    c = Canvas(PAWN, PAWN)
    c.circle(80, 80, 73.5, outline=MARK_DARK, width=12)
    c.circle(80, 80, 63.5, outline=WHITE, width=10)
    c.circle(80, 80, 57.5, outline=MARK_DARK, width=3)
    save(c.finish(), "pawns/highlight.png")


def unique_highlight():
    c = Canvas(PAWN, PAWN)
    c.circle(80, 80, 73.5, outline=MARK_DARK, width=12)
    c.circle(80, 80, 63.5, outline=GOLD, width=10)
    c.circle(80, 80, 57.5, outline=MARK_DARK, width=3)
    for ang in (-90, 30, 150):
        a = math.radians(ang)
        x, y = 80 + 66 * math.cos(a), 80 + 66 * math.sin(a)
        c.polygon(star_points(x, y, 15, 6.5), fill=WHITE, outline=MARK_DARK,
                  width=PAWN_LINE * 0.5)
    save(c.finish(), "pawns/unique_highlight.png")


def turn_indicator():
    size = 128
    c = Canvas(size, size)
    for i in range(10):
        r = 62 - i * 1.6
        c.circle(64, 64, r, outline=with_alpha(GOLD, 16 + i * 10), width=3)
    c.circle(64, 64, 46, outline=INK, width=11)
    c.circle(64, 64, 46, outline=GOLD, width=6)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x, y = 64 + 56 * math.cos(a), 64 + 56 * math.sin(a)
        c.polygon(star_points(x, y, 6.5, 2.8, 4, rotation=k * 45), fill=WHITE)
    save(c.finish(), "board/turn_indicator.png")


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
        4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
        6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(face):
    size = 128
    w = line_for(56, size)
    c = Canvas(size, size)
    c.rect(10, 14, 120, 124, fill=SHADOW, radius=24)
    c.rect(8, 6, 118, 116, fill=WHITE, outline=INK, width=w, radius=24)
    c.rect(18, 86, 108, 108, fill=(236, 232, 244, 255), radius=12)
    c.rect(8, 6, 118, 116, outline=INK, width=w, radius=24)
    for dx, dy in PIPS[face]:
        colour = SEAT["red"] if face == 1 else INK
        c.circle(63 + dx * 28, 61 + dy * 28, 11.5 if face != 1 else 17, fill=colour)
    save(c.finish(), "dice/dice_%d.png" % face)


def rank(place):
    size = 128
    w = line_for(60, size)
    fills = {1: GOLD, 2: SILVER, 3: BRONZE, 4: SEAT_LIGHT["blue"]}
    ribbons = {1: SEAT["red"], 2: SEAT["blue"], 3: SEAT["green"], 4: (150, 144, 170, 255)}
    c = Canvas(size, size)
    c.polygon([(38, 70), (22, 122), (40, 114), (50, 126), (62, 80)], fill=ribbons[place],
              outline=INK, width=w)
    c.polygon([(90, 70), (106, 122), (88, 114), (78, 126), (66, 80)], fill=ribbons[place],
              outline=INK, width=w)
    c.circle(64, 56, 50, fill=fills[place], outline=INK, width=w)
    c.circle(64, 56, 39, outline=with_alpha(WHITE, 150), width=3)
    label = {1: "1st", 2: "2nd", 3: "3rd", 4: "4th"}[place]
    c.fit_text(64, 58, label, 66, 34, fill=WHITE, stroke=INK, stroke_w=3.2)
    save(c.finish(), "ranks/rank_%d.png" % place)


def particles():
    c = Canvas(32, 32)
    for i in range(12):
        c.circle(16, 16, 15 - i * 1.1, fill=(255, 255, 255, 20 + i * 12))
    save(c.finish(), "particles/hop.png")
    c = Canvas(64, 64)
    for k in range(8):
        a = math.radians(k * 45)
        x, y = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
        c.line([(32 + 9 * math.cos(a), 32 + 9 * math.sin(a)), (x, y)], WHITE, 5)
    c.polygon(star_points(32, 32, 13, 6, 5), fill=WHITE, outline=with_alpha(INK, 160), width=2)
    save(c.finish(), "particles/capture.png")
    c = Canvas(64, 64)
    for i in range(8):
        c.circle(32, 32, 30 - i * 2.5, fill=with_alpha(GOLD, 10 + i * 8))
    c.polygon(star_points(32, 32, 26, 8, 4), fill=(255, 250, 220, 255))
    c.polygon(star_points(32, 32, 14, 5, 4, rotation=-45), fill=WHITE)
    save(c.finish(), "particles/finish.png")


if __name__ == "__main__":
    for colour in SEAT_NAMES:
        pawn(colour)
    highlight()
    unique_highlight()
    turn_indicator()
    for face in range(1, 7):
        die(face)
    for place in range(1, 5):
        rank(place)
    particles()
