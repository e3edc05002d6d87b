"""Board cues: the die's glow, the "no move" notice, the seat kind badges, the empty seat and
the count badges of a stack of pawns."""

import math

from common import (DARK_GREY, GOLD, GREY, INK, SHADOW, WHITE, Canvas, save, with_alpha)

W = 2.6  # drawn at the size shown on a 540 x 960 screen


def die_glow():
    # A soft gold halo around a die of 128 px, drawn at the same size.
    c = Canvas(128, 128)
    for i in range(14):
        c.circle(64, 64, 63 - i * 1.6, outline=with_alpha(GOLD, 10 + i * 12), width=3)
    c.circle(64, 64, 41, outline=with_alpha(WHITE, 200), width=3)
    save(c.finish(), "ui/die_glow.png")


def no_move():
    c = Canvas(150, 48)
    c.rect(3, 7, 147, 47, fill=SHADOW, radius=18)
    c.rect(3, 3, 147, 43, fill=(34, 26, 48, 235), outline=WHITE, width=W, radius=18)
    c.fit_text(75, 23, "No move", 124, 26, fill=WHITE, stroke=INK, stroke_w=0)
    save(c.finish(), "ui/no_move.png")


def badge_base():
    c = Canvas(48, 48)
    c.circle(24, 26, 21, fill=SHADOW)
    c.circle(24, 24, 21, fill=WHITE, outline=INK, width=W)
    return c


def badges():
    c = badge_base()
    c.circle(24, 17, 6.5, fill=INK)
    c.polygon([(12, 36), (14, 28), (20, 25), (28, 25), (34, 28), (36, 36)], fill=INK)
    save(c.finish(), "ui/badge_human.png")

    c = badge_base()
    c.line([(24, 9), (24, 14)], INK, W)
    c.circle(24, 9, 2.6, fill=INK)
    c.rect(12, 14, 36, 34, fill=INK, radius=6)
    for x in (19, 29):
        c.circle(x, 22, 3, fill=WHITE)
    c.rect(18, 28, 30, 31, fill=WHITE, radius=1)
    save(c.finish(), "ui/badge_computer.png")


def seat_empty():
    # Lies over the round portrait (256 px): a dashed ring around an empty chair's place.
    c = Canvas(256, 256)
    c.circle(128, 128, 112, fill=with_alpha(GREY, 60))
    for k in range(24):
        a0 = k * 15
        c.arc(128, 128, 112, a0, a0 + 9, with_alpha(DARK_GREY, 230), 7)
    c.fit_text(128, 128, "Empty", 170, 56, fill=with_alpha(WHITE, 235), stroke=DARK_GREY,
               stroke_w=4)
    save(c.finish(), "ui/seat_empty.png")


def counts():
    for n in (2, 3, 4):
        c = Canvas(40, 40)
        c.circle(20, 21, 17, fill=SHADOW)
        c.circle(20, 20, 17, fill=GOLD, outline=INK, width=W)
        # A heavy digit, stroked in its own colour, so that it reads at a pawn's size.
        c.fit_text(20, 20, str(n), 24, 28, fill=INK, stroke=INK, stroke_w=1)
        save(c.finish(), "ui/count_%d.png" % n)


if __name__ == "__main__":
    die_glow()
    no_move()
    badges()
    seat_empty()
    counts()
