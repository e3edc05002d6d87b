"""Draws the race track picture and writes assets/data/race.json from the same geometry."""

import json
import os

from common import (ASSETS, CREAM, GOLD, INK, SEAT, SEAT_LIGHT, WHITE, Canvas, line_for, save,
                    star_points, with_alpha)

PX = 100             # pixels per world unit
COLUMNS, ROWS = 4, 5
STEP = 1.6           # world units between neighbouring waypoints
MARGIN = 0.4
CENTRE = (0.0, -0.4)  # where the track lies in the race scene
CELL = 1.3
# Each player's token walks its own lane of the track, so the two never hide each other.
LANES = {"Player1": (-0.3, 0.3), "Player2": (0.3, -0.3)}
TOKENS = {"Player1": "red", "Player2": "blue"}
MOVE_SPEED = 5.0

WIDTH = int(round((COLUMNS * STEP + 2 * MARGIN) * PX))
HEIGHT = int(round((ROWS * STEP + 2 * MARGIN) * PX))
LINE = line_for(WIDTH * 0.6, WIDTH)
TILES = [WHITE, (255, 236, 214, 255)]


def path():
    """Centres of the track's waypoints in the picture's own units (its centre at 0,0)."""
    points = []
    for r in range(ROWS):
        cols = range(COLUMNS) if r % 2 == 0 else reversed(range(COLUMNS))
        for c in cols:
            points.append(((c - (COLUMNS - 1) / 2) * STEP, (r - (ROWS - 1) / 2) * STEP))
    return points


def to_px(x, y):
    return WIDTH / 2 + x * PX, HEIGHT / 2 - y * PX


def draw():
    c = Canvas(WIDTH, HEIGHT)
    c.rect(0, 0, WIDTH, HEIGHT, fill=CREAM, outline=INK, width=LINE, radius=40)
    points = path()
    band = [to_px(x, y) for x, y in points]
    c.line(band, fill=INK, width=CELL * PX * 0.45 + 2 * LINE)
    c.line(band, fill=(236, 214, 178, 255), width=CELL * PX * 0.45)
    half = CELL * PX / 2
    last = len(points) - 1
    for k, (x, y) in enumerate(points):
        px, py = to_px(x, y)
        fill = TILES[k % 2]
        if k == 0:
            fill = SEAT_LIGHT["green"]
        elif k == last:
            fill = GOLD
        c.rect(px - half, py - half, px + half, py + half, fill=fill, outline=INK, width=LINE,
               radius=22)
        for name, (dx, dy) in LANES.items():
            lx, ly = to_px(x + dx, y + dy)
            c.circle(lx, ly, 0.22 * PX, fill=with_alpha(SEAT_LIGHT[TOKENS[name]], 255),
                     outline=with_alpha(SEAT[TOKENS[name]], 255), width=LINE * 0.7)
        # The number sits in the corner that neither lane uses.
        c.text(px + half * 0.52, py - half * 0.52, str(k), 24, fill=INK, bold=True)
        if k == 0:
            c.text(px - half * 0.45, py + half * 0.62, "GO", 20, fill=INK, bold=True)
        if k == last:
            c.polygon(star_points(px - half * 0.55, py + half * 0.55, 17, 8), fill=WHITE,
                      outline=INK, width=LINE * 0.6)
    return c.finish()


def data():
    tokens = []
    for name, (dx, dy) in LANES.items():
        tokens.append({
            "name": name,
            "picture": "pictures/pawns/%s.png" % TOKENS[name],
            "waypoints": [{"x": round(CENTRE[0] + x + dx, 4), "y": round(CENTRE[1] + y + dy, 4)}
                          for x, y in path()],
        })
    return {
        "track": {"picture": "pictures/race/track.png", "pixelsPerUnit": PX,
                  "x": CENTRE[0], "y": CENTRE[1]},
        "moveSpeed": MOVE_SPEED,
        "tokens": tokens,
    }


def main():
    save(draw(), "race/track.png")
    folder = os.path.join(ASSETS, "data")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "race.json"), "w", encoding="utf-8") as f:
        json.dump(data(), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
