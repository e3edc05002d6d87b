"""The interface kit, the app icon and the two house adverts."""

import random

from common import (CREAM, DARK_GREY, GOLD, GREY, INK, SEAT, SEAT_DARK, SEAT_EMBLEM,
                    SEAT_NAMES, SHADOW, WHITE, Canvas, emblem, mix, save, star_points,
                    with_alpha)

W = 2.6  # the interface is drawn at screen size
BUTTON = SEAT["green"]
BUTTON_DARK = SEAT_DARK["green"]
PANEL = CREAM


def button():
    c = Canvas(240, 84)
    c.rect(4, 10, 236, 82, fill=SHADOW, radius=30)
    c.rect(4, 4, 236, 78, fill=BUTTON_DARK, outline=INK, width=W, radius=30)
    c.rect(4, 4, 236, 70, fill=BUTTON, outline=INK, width=W, radius=30)
    c.rect(22, 12, 218, 26, fill=with_alpha(WHITE, 70), radius=7)
    save(c.finish(), "ui/button.png")


def button_round():
    c = Canvas(96, 96)
    c.circle(48, 52, 42, fill=SHADOW)
    c.circle(48, 48, 42, fill=BUTTON_DARK, outline=INK, width=W)
    c.circle(48, 44, 39, fill=BUTTON)
    c.arc(48, 44, 39, 0, 360, INK, W)
    c.arc(48, 44, 30, 200, 250, with_alpha(WHITE, 120), 5)
    save(c.finish(), "ui/button_round.png")


def panel():
    c = Canvas(192, 192)
    c.rect(4, 8, 188, 190, fill=SHADOW, radius=36)
    c.rect(4, 4, 188, 186, fill=PANEL, outline=INK, width=W, radius=36)
    save(c.finish(), "ui/panel.png")


def slider():
    c = Canvas(320, 28)
    c.rect(2, 4, 318, 24, fill=mix(GREY, WHITE, 0.3), outline=INK, width=W, radius=10)
    save(c.finish(), "ui/slider_track.png")
    c = Canvas(320, 28)
    c.rect(2, 4, 318, 24, fill=SEAT["blue"], outline=INK, width=W, radius=10)
    c.rect(12, 8, 308, 12, fill=with_alpha(WHITE, 90), radius=2)
    save(c.finish(), "ui/slider_fill.png")
    c = Canvas(56, 56)
    c.circle(28, 31, 24, fill=SHADOW)
    c.circle(28, 28, 24, fill=WHITE, outline=INK, width=W)
    c.circle(28, 28, 10, fill=SEAT["blue"])
    save(c.finish(), "ui/slider_knob.png")


def switch(on):
    c = Canvas(112, 60)
    track = SEAT["green"] if on else mix(GREY, WHITE, 0.2)
    c.rect(4, 6, 108, 56, fill=track, outline=INK, width=W, radius=25)
    kx = 81 if on else 31
    c.circle(kx, 33, 21, fill=SHADOW)
    c.circle(kx, 31, 21, fill=WHITE, outline=INK, width=W)
    if on:
        c.line([(24, 31), (31, 38), (44, 24)], WHITE, 5)
    else:
        c.circle(81, 31, 9, outline=DARK_GREY, width=4)
    save(c.finish(), "ui/switch_%s.png" % ("on" if on else "off"))


def arrow(direction):
    c = Canvas(72, 72)
    s = 1 if direction == "right" else -1
    pts = [(36 - 14 * s, 14), (36 + 20 * s, 36), (36 - 14 * s, 58)]
    c.circle(36, 39, 32, fill=SHADOW)
    c.circle(36, 36, 32, fill=GOLD, outline=INK, width=W)
    c.polygon(pts, fill=WHITE, outline=INK, width=W)
    save(c.finish(), "ui/arrow_%s.png" % direction)


def icon_base():
    c = Canvas(72, 72)
    c.circle(36, 39, 32, fill=SHADOW)
    c.circle(36, 36, 32, fill=SEAT["blue"], outline=INK, width=W)
    return c


def icons():
    c = icon_base()
    c.rect(22, 20, 32, 52, fill=WHITE, outline=INK, width=W, radius=3)
    c.rect(40, 20, 50, 52, fill=WHITE, outline=INK, width=W, radius=3)
    save(c.finish(), "ui/icon_pause.png")

    c = icon_base()
    c.line([(30, 48), (30, 20), (50, 16), (50, 44)], INK, W * 3.2)
    c.line([(30, 48), (30, 20), (50, 16), (50, 44)], WHITE, W * 1.4)
    for x, y in ((25, 49), (45, 45)):
        c.ellipse(x - 8, y - 6, x + 8, y + 6, fill=WHITE, outline=INK, width=W)
    save(c.finish(), "ui/icon_music.png")

    c = icon_base()
    speaker(c)
    for r in (12, 20):
        c.arc(38, 36, r, -45, 45, WHITE, W * 1.4)
    save(c.finish(), "ui/icon_sound.png")

    # The seat's voice toggle: a character's head speaking, lit while the voice is on and
    # greyed and struck through while it is off.
    c = icon_base()
    speaking_head(c)
    save(c.finish(), "ui/icon_talk.png")

    c = Canvas(72, 72)
    c.circle(36, 39, 32, fill=SHADOW)
    c.circle(36, 36, 32, fill=mix(GREY, DARK_GREY, 0.4), outline=INK, width=W)
    speaking_head(c, waves=False)
    c.line([(20, 54), (52, 18)], INK, W * 3.2)
    c.line([(20, 54), (52, 18)], WHITE, W * 1.4)
    save(c.finish(), "ui/icon_mute.png")

    strokes_icon(SEAT["red"], (((24, 24), (48, 48)), ((48, 24), (24, 48))), "ui/icon_close.png")
    strokes_icon(SEAT["green"], (((36, 20), (36, 52)), ((20, 36), (52, 36))), "ui/icon_add.png")

    c = icon_base()
    c.circle(36, 36, 19, fill=WHITE, outline=INK, width=W)
    c.ellipse(28, 17, 44, 55, outline=SEAT["blue"], width=W)
    for y in (29, 43):
        c.line([(20, y), (52, y)], SEAT["blue"], W)
    c.line([(36, 17), (36, 55)], SEAT["blue"], W)
    c.circle(36, 36, 19, outline=INK, width=W)
    save(c.finish(), "ui/icon_web.png")


def speaking_head(c, waves=True):
    """A head in profile, facing right, with the waves of its voice before its mouth."""
    c.polygon([(18, 54), (18, 40), (14, 30), (18, 20), (28, 15), (38, 18), (42, 27), (44, 33),
               (41, 35), (42, 41), (36, 44), (34, 54)], fill=WHITE, outline=INK, width=W)
    c.circle(33, 27, 2.4, fill=INK)
    if waves:
        for r in (7, 13):
            c.arc(43, 36, r, -50, 50, WHITE, W * 1.3)


def strokes_icon(colour, strokes, name):
    """A round button of a colour with two white strokes across it (a cross or a plus)."""
    c = Canvas(72, 72)
    c.circle(36, 39, 32, fill=SHADOW)
    c.circle(36, 36, 32, fill=colour, outline=INK, width=W)
    for a, b in strokes:
        c.line([a, b], INK, W * 3.4)
        c.line([a, b], WHITE, W * 1.8)
    save(c.finish(), name)


def icon_race():
    """A chequered flag: the control that opens the two-player race."""
    c = Canvas(72, 72)
    c.circle(36, 39, 32, fill=SHADOW)
    c.circle(36, 36, 32, fill=SEAT["yellow"], outline=INK, width=W)
    c.line([(24, 54), (24, 17)], INK, W * 2.2)
    x0, y0, side = 25, 18, 6.5
    c.rect(x0, y0, x0 + 4 * side, y0 + 3 * side, fill=WHITE, outline=INK, width=W)
    for row in range(3):
        for col in range(4):
            if (row + col) % 2 == 0:
                c.rect(x0 + col * side, y0 + row * side, x0 + (col + 1) * side,
                       y0 + (row + 1) * side, fill=INK)
    save(c.finish(), "ui/icon_race.png")


def speaker(c):
    c.polygon([(16, 29), (24, 29), (34, 19), (34, 53), (24, 43), (16, 43)], fill=WHITE,
              outline=INK, width=W)


def mini_die(c, cx, cy, s, face):
    c.rect(cx - s, cy - s, cx + s, cy + s, fill=WHITE, outline=INK, width=W * s / 28,
           radius=s * 0.4)
    spots = {5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0),
             (1, 0), (-1, 1), (1, 1)]}[face]
    for dx, dy in spots:
        c.circle(cx + dx * s * 0.5, cy + dy * s * 0.5, s * 0.15, fill=INK)


def draw_app_icon():
    """The app icon on its supersampled canvas (256 x 256 when finished); the desktop's icons
    (tools/assets/make_icons.py) are cut from the same drawing."""
    c = Canvas(256, 256)
    c.rect(8, 8, 248, 248, fill=SEAT["red"], radius=56)
    quads = [("red", 8, 8), ("yellow", 128, 8), ("green", 8, 128), ("blue", 128, 128)]
    for colour, x, y in quads:
        c.rect(x, y, x + 120, y + 120, fill=SEAT[colour])
    for colour, x, y in quads:
        emblem(c, SEAT_EMBLEM[colour], x + 60, y + 60, 44, fill=with_alpha(WHITE, 150))
    c.rect(8, 8, 248, 248, outline=INK, width=10, radius=56)
    mask = Canvas(256, 256)
    mask.rect(8, 8, 248, 248, fill=WHITE, radius=56)
    c.img.putalpha(mask.img.getchannel("A"))
    c.rect(8, 8, 248, 248, outline=INK, width=8, radius=56)
    c.rect(82, 90, 182, 190, fill=SHADOW, radius=26)
    mini_die(c, 128, 128, 50, 6)
    return c


def app_icon():
    save(draw_app_icon().finish(), "ui/app_icon.png")


def confetti(c, w, h, n, seed):
    rnd = random.Random(seed)
    for _ in range(n):
        colour = SEAT[rnd.choice(SEAT_NAMES)]
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if rnd.random() < 0.5:
            c.circle(x, y, rnd.uniform(4, 9), fill=with_alpha(colour, 200))
        else:
            c.polygon(star_points(x, y, rnd.uniform(7, 13), 4), fill=with_alpha(colour, 200))


def pawn_token(c, cx, cy, s, colour):
    c.ellipse(cx - s, cy + s * 0.9, cx + s, cy + s * 1.3, fill=SHADOW)
    c.polygon([(cx - s * 0.9, cy + s * 1.1), (cx - s * 0.3, cy - s * 0.1),
               (cx + s * 0.3, cy - s * 0.1), (cx + s * 0.9, cy + s * 1.1)],
              fill=SEAT[colour], outline=INK, width=W * 1.5)
    c.circle(cx, cy - s * 0.4, s * 0.55, fill=SEAT[colour], outline=INK, width=W * 1.5)
    emblem(c, SEAT_EMBLEM[colour], cx, cy + s * 0.55, s * 0.6, fill=WHITE, outline=INK,
           width=W)


def ad_fullscreen():
    c = Canvas(540, 960, (64, 72, 140, 255))
    for i in range(12):
        r = 520 - i * 40
        c.circle(270, 420, r, fill=with_alpha(mix((64, 72, 140, 255), WHITE, i * 0.03), 255))
    confetti(c, 540, 960, 70, 3)
    c.fit_text(270, 150, "Ludo Night", 460, 96, fill=GOLD, stroke=INK, stroke_w=7)
    c.fit_text(270, 230, "Race home with your friends!", 480, 40, fill=WHITE, stroke=INK,
               stroke_w=4)
    mini_die(c, 270, 410, 70, 5)
    for i, colour in enumerate(SEAT_NAMES):
        pawn_token(c, 120 + i * 100, 590, 40, colour)
    # A line of text, not a drawn button: nothing on the picture can be tapped.
    c.fit_text(270, 770, "Two to four players, one phone", 460, 40, fill=GOLD, stroke=INK,
               stroke_w=4)
    c.fit_text(270, 880, "A house advert: thanks for playing!", 460, 26,
               fill=with_alpha(WHITE, 220), stroke=INK, stroke_w=0)
    save(c.finish(), "ads/fullscreen.png")


def ad_banner():
    c = Canvas(540, 90, (64, 72, 140, 255))
    confetti(c, 540, 90, 16, 5)
    c.rect(2, 2, 538, 88, outline=INK, width=W * 1.5)
    for i, colour in enumerate(SEAT_NAMES):
        pawn_token(c, 40 + i * 34, 40, 15, colour)
    c.fit_text(330, 34, "Ludo Night", 300, 40, fill=GOLD, stroke=INK, stroke_w=4)
    c.fit_text(330, 68, "Four seats, one phone, endless fun", 330, 20, fill=WHITE,
               stroke=INK, stroke_w=2)
    save(c.finish(), "ads/banner.png")


HELP_SIZE = (200, 140)


def help_square(c, x, y, s, fill=WHITE):
    c.rect(x, y, x + s, y + s, fill=fill, outline=INK, width=W)


def help_arrow(c, a, b, colour=INK):
    c.line([a, b], colour, W * 2)
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = max((dx * dx + dy * dy) ** 0.5, 1)
    ux, uy = dx / n, dy / n
    c.polygon([b, (b[0] - 12 * ux + 7 * uy, b[1] - 12 * uy - 7 * ux),
               (b[0] - 12 * ux - 7 * uy, b[1] - 12 * uy + 7 * ux)], fill=colour)


def help_pictures():
    """The pictures of "How to play", one a rule."""
    w, h = HELP_SIZE
    # A six brings a pawn out of its base.
    c = Canvas(w, h)
    c.rect(6, 20, 86, 120, fill=SEAT["red"], outline=INK, width=W, radius=12)
    c.rect(16, 30, 76, 110, fill=WHITE, outline=INK, width=W, radius=8)
    pawn_token(c, 46, 64, 20, "red")
    help_arrow(c, (90, 70), (130, 70))
    mini_die(c, 166, 70, 26, 6)
    save(c.finish(), "ui/help_six.png")
    # Stars are safe squares.
    c = Canvas(w, h)
    for i in range(3):
        help_square(c, 10 + i * 60, 40, 60, fill=WHITE if i != 1 else mix(GOLD, WHITE, 0.5))
    c.polygon(star_points(100, 70, 26, 11), fill=GOLD, outline=INK, width=W)
    pawn_token(c, 100, 52, 16, "blue")
    pawn_token(c, 40, 52, 16, "green")
    save(c.finish(), "ui/help_star.png")
    # Landing on a pawn sends it home.
    c = Canvas(w, h)
    for i in range(3):
        help_square(c, 10 + i * 60, 62, 60)
    pawn_token(c, 160, 82, 16, "yellow")
    pawn_token(c, 40, 82, 16, "red")
    c.arc(100, 70, 60, 200, 340, INK, W * 2)
    help_arrow(c, (150, 40), (158, 58))
    c.polygon(star_points(160, 30, 16, 6, n=8), fill=with_alpha(GOLD, 220))
    save(c.finish(), "ui/help_capture.png")
    # Two pawns of one colour block the square.
    c = Canvas(w, h)
    for i in range(3):
        help_square(c, 10 + i * 60, 50, 60)
    pawn_token(c, 122, 68, 14, "green")
    pawn_token(c, 140, 76, 14, "green")
    pawn_token(c, 40, 70, 16, "blue")
    help_arrow(c, (58, 60), (98, 60))
    c.circle(100, 30, 18, fill=WHITE, outline=SEAT["red"], width=W * 2.2)
    c.line([(88, 42), (112, 18)], SEAT["red"], W * 2.2)
    save(c.finish(), "ui/help_block.png")
    # Each colour turns into its own home column.
    c = Canvas(w, h)
    for i in range(5):
        help_square(c, 8 + i * 38, 52, 38, fill=SEAT["blue"] if i > 0 else WHITE)
    pawn_token(c, 27, 64, 12, "blue")
    help_arrow(c, (50, 36), (180, 36))
    save(c.finish(), "ui/help_home.png")
    # A pawn at the centre has finished; the first seat home with all four wins.
    c = Canvas(w, h)
    c.polygon([(40, 20), (160, 20), (100, 80)], fill=SEAT["red"], outline=INK, width=W)
    c.polygon([(40, 120), (160, 120), (100, 80)], fill=SEAT["blue"], outline=INK, width=W)
    c.polygon([(40, 20), (40, 120), (100, 80)], fill=SEAT["green"], outline=INK, width=W)
    c.polygon([(160, 20), (160, 120), (100, 80)], fill=SEAT["yellow"], outline=INK, width=W)
    pawn_token(c, 100, 62, 16, "red")
    c.polygon(star_points(100, 24, 14, 6), fill=GOLD, outline=INK, width=W)
    save(c.finish(), "ui/help_finish.png")


if __name__ == "__main__":
    button()
    button_round()
    panel()
    slider()
    switch(True)
    switch(False)
    arrow("left")
    arrow("right")
    icons()
    icon_race()
    app_icon()
    ad_fullscreen()
    ad_banner()
    help_pictures()
