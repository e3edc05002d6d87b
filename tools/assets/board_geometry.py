"""The board's geometry: one source for board.json and for the board pictures.

Grid cells are (col, row) on a 15 x 15 grid, row 0 at the top. World units have the
board centre at (0, 0) and +y up; one cell is CELL units.
"""

CELL = 0.6
GRID = 15
SEATS = ["Red", "Green", "Blue", "Yellow"]
PAWNS_PER_SEAT = 4
RING_LENGTH = 52
HOME_LENGTH = 5
SAFE_INDICES = (0, 8)

# Red's quarter of the ring: from its entry square down the top arm, left along the
# left arm's upper row and round its end. The other seats' quarters are this one
# turned a quarter turn counter-clockwise on screen per seat.
RED_QUARTER = [(6, 1), (6, 2), (6, 3), (6, 4), (6, 5), (5, 6), (4, 6), (3, 6), (2, 6),
               (1, 6), (0, 6), (0, 7), (0, 8)]
RED_HOME = [(7, 1), (7, 2), (7, 3), (7, 4), (7, 5)]
RED_FINISH = (7, 6)
RED_BASE_SPOTS = [(1.5, 1.5), (3.5, 1.5), (1.5, 3.5), (3.5, 3.5)]
# The 6 x 6 base in the corner, as (first col, first row).
RED_BASE_ORIGIN = (0, 0)


def turn(cell, times):
    """Turn a grid position a quarter turn counter-clockwise on screen, `times` times."""
    c, r = cell
    for _ in range(times):
        c, r = r, (GRID - 1) - c
    return c, r


def turn_box(origin, times):
    """Turn the top-left cell of a 6 x 6 corner box."""
    c, r = origin
    corners = [turn((c, r), times), turn((c + 5, r + 5), times)]
    return min(x for x, _ in corners), min(y for _, y in corners)


def world(cell):
    c, r = cell
    return round((c - 7) * CELL, 6), round((7 - r) * CELL, 6)


def seat_key(seat):
    return seat.lower()


def ring_cells():
    cells = []
    for s in range(4):
        cells += [turn(c, s) for c in RED_QUARTER]
    return cells


def build():
    """Returns squares (list of dicts) and seats (list of dicts) in world units."""
    ring = ring_cells()
    safe_ring = {(13 * s + i) % RING_LENGTH for s in range(4) for i in SAFE_INDICES}
    squares = []
    for i, cell in enumerate(ring):
        x, y = world(cell)
        squares.append({"id": "r%d" % i, "x": x, "y": y, "safe": i in safe_ring,
                        "cell": cell, "kind": "ring", "index": i})
    seats = []
    for s, name in enumerate(SEATS):
        key = seat_key(name)
        home_ids = []
        for k, cell in enumerate(RED_HOME):
            cell = turn(cell, s)
            x, y = world(cell)
            sid = "%s_home_%d" % (key, k + 1)
            squares.append({"id": sid, "x": x, "y": y, "safe": False, "cell": cell,
                            "kind": "home", "seat": key})
            home_ids.append(sid)
        fcell = turn(RED_FINISH, s)
        fx, fy = world(fcell)
        finish_id = "%s_finish" % key
        squares.append({"id": finish_id, "x": fx, "y": fy, "safe": False, "cell": fcell,
                        "kind": "finish", "seat": key})
        entry = 13 * s
        ring_ids = ["r%d" % ((entry + k) % RING_LENGTH) for k in range(RING_LENGTH - 1)]
        spots = []
        for (c, r) in RED_BASE_SPOTS:
            # half-cell positions: turn about the grid centre in continuous coordinates
            dc, dr = c - 7, r - 7
            for _ in range(s):
                dc, dr = dr, -dc
            spots.append([round(dc * CELL, 6), round(-dr * CELL, 6)])
        seats.append({
            "color": name,
            "key": key,
            "entry": "r%d" % entry,
            "waypoints": ring_ids + home_ids + [finish_id],
            "baseSpots": spots,
            "pawns": PAWNS_PER_SEAT,
            "baseOrigin": turn_box(RED_BASE_ORIGIN, s),
        })
    return squares, seats


if __name__ == "__main__":
    sq, st = build()
    for seat in st:
        print(seat["color"], seat["entry"], len(seat["waypoints"]), seat["baseSpots"],
              seat["baseOrigin"])
    print(len(sq), "squares;", sum(1 for s in sq if s["safe"]), "safe")
