"""Overlay pictures 6056-6083: 24 x 24, keyed (magenta is transparent), drawn over a map tile.

A map cell's overlay code is 16 x group + index (index 1 to 4); groups of four:
  0  inner shore corners (grass reaching into a water tile's corner): nw, ne, sw, se
  1  water dressing: lily pads, reeds, a rock, ripples
  2  grass fringe over a path tile's edge: n, e, s, w (the side where the grass is)
  3  meadow dressing: red poppies, daisies, a tall tuft, a small bush
  4  wall dressing: ivy, a window flower box, the trader's sign, barrels
  5  ground dressing: pebbles, mushrooms, fallen leaves, a stump
  6  roof gable ends: ridge west, ridge east, eave west, eave east
The catalogue (catalogue.py, resources/art/sheets.json) names each picture.
"""

import math
import os

import tiles
from canvas import Canvas
from catalogue import OVERLAYS, file_name
from tiles import S, noise, spots

# ---------------------------------------------------------------------------------------


def lit_blob(c, inside, base, light, shade, ink="K"):
    return tiles.outline_blob(c, inside, base, light, shade, ink)


def lily_pads(c):
    for (cx, cy, r) in ((7, 8, 3.6), (16, 14, 4.2), (8, 18, 2.8)):
        def inside(x, y, cx=cx, cy=cy, r=r):
            a = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
            notch = abs(a - 0.6) < 0.35
            return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.25) < r and not notch
        lit_blob(c, inside, "h", "H", "G", ink="g")
    # a white flower on the big pad
    c.set(15, 12, "W")
    c.set(16, 12, "W")
    c.set(15, 13, "W")
    c.set(16, 13, "L")
    c.set(14, 12, "K")
    c.set(17, 13, "K")


def reeds(c):
    for k, x in enumerate((4, 7, 9, 12, 15, 18)):
        top = 3 + int(noise(k, 1, 201) * 6)
        for y in range(top, 20):
            c.set(x, y, "h" if y < 12 else "G")
            c.set(x + 1, y, "K")
        c.set(x, top - 1, "K")
        if k % 2 == 0:
            # a bulrush head
            c.rect(x - 1, top + 1, 2, 4, "R")
            c.set(x - 1, top + 1, "o")
            c.vline(x - 2, top + 1, top + 4, "K")
    for x in range(2, 22):
        if noise(x, 3, 202) < 0.6:
            c.set(x, 20, "c")


def water_rock(c):
    cx, cy = 12, 12

    def inside(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.4) < 6.5

    def fill(x, y):
        lit = -((x - cx) + (y - cy)) / 6.0 + noise(x, y, 211) * 0.4
        return "w" if lit > 0.7 else ("M" if lit > 0.0 else "m")

    pts = lit_blob(c, inside, fill, "w", "m")
    for x in range(5, 20):
        y = int(cy + math.sqrt(max(0, 6.5 ** 2 - (x + 0.5 - cx) ** 2)) / 1.4) + 1
        if (x, y) not in pts:
            c.set(x, y, "c")
            if 7 < x < 17:
                c.set(x, y + 1, "C" if x % 3 == 0 else "c")


def ripples(c):
    for (cx, cy, r) in ((9, 9, 5.0), (16, 16, 3.5)):
        for y in range(S):
            for x in range(S):
                d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.6)
                if abs(d - r) < 0.5:
                    c.set(x, y, "c" if y < cy else "b")
                elif abs(d - r * 0.45) < 0.45 and y < cy:
                    c.set(x, y, "C")


def path_edge(c, side):
    """Grass tufts spilling over the path from side n, e, s or w; drawn for n and turned."""
    t = Canvas(S, S)
    for x in range(S):
        reach = 1 + int(2.4 + 1.8 * math.sin(x * 0.9) + 1.4 * noise(x, 1, 221 + len(side)))
        for y in range(reach):
            t.set(x, y, tiles.GRASS)
        # the ragged end: dark blades, a lit tip now and then
        t.set(x, reach, "G")
        if noise(x, 2, 222) < 0.35:
            t.set(x, reach + 1, "G")
        if noise(x, 3, 223) < 0.2:
            t.set(x, max(0, reach - 1), "H")
    for x in range(S):
        # a soft shadow on the dirt under the fringe
        for y in range(S):
            if t.get(x, y) == "." and t.get(x, y - 1) in ("G",):
                t.set(x, y, "R")
                break
    for y in range(S):
        for x in range(S):
            k = t.get(x, y)
            if side == "n":
                c.set(x, y, k)
            elif side == "s":
                c.set(x, S - 1 - y, k if k != "R" else ".")
            elif side == "w":
                c.set(y, x, k)
            elif side == "e":
                c.set(S - 1 - y, x, k if k != "R" else ".")
    if side == "s":
        # the shadow falls away from the light, onto the grass side: nothing to draw here
        pass


def poppies(c):
    for i, (x, y) in enumerate(spots(231, 9, margin=3)):
        c.set(x, y + 1, "G")
        c.set(x, y + 2, "G")
        c.set(x - 1, y, "E")
        c.set(x, y, "E")
        c.set(x, y - 1, "E")
        c.set(x - 1, y - 1, "E" if i % 2 else "e")
        c.set(x, y, "K" if i % 3 == 0 else "d")


def daisies(c):
    for i, (x, y) in enumerate(spots(241, 10, margin=3)):
        c.set(x, y + 1, "G")
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            c.set(x + dx, y + dy, "W")
        c.set(x, y, "L" if i % 2 == 0 else "Y")
        c.set(x + 1, y + 1, "G")


def tall_grass(c):
    """A clump of long blades fanning out from one root, lit on the left."""
    blades = []
    for k in range(7):
        spread = (k - 3) / 3.0
        height = 13 - abs(k - 3) * 2 + int(noise(k, 1, 251) * 3)
        blades.append((12 + spread * 2.0, 20, 12 + spread * 8.5, 20 - height))
    pts = {}
    for k, (x0, y0, x1, y1) in enumerate(blades):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s_ in range(n + 1):
            t = s_ / n
            # blades bend outwards towards their tips
            x = x0 + (x1 - x0) * t * t
            y = y0 + (y1 - y0) * t
            key = "H" if t > 0.75 else ("h" if t > 0.3 else "G")
            if k > 3 and key == "H":
                key = "h"
            pts[(int(x), int(y))] = key
    for (x, y), key in pts.items():
        c.set(x, y, key)
    for (x, y) in list(pts):
        for dx, dy in ((1, 0), (-1, 0), (0, -1)):
            q = (x + dx, y + dy)
            if q not in pts and c.get(*q) == ".":
                c.set(q[0], q[1], "g")
    for x in range(8, 17):
        c.set(x, 21, "G")


def bush(c):
    cx, cy = 12, 12

    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15)
        return d < 8.0 + 0.8 * math.sin(math.atan2(y - cy, x - cx) * 6)

    def fill(x, y):
        lit = -((x - cx) + (y - cy)) / 8.0 + noise(x, y, 261) * 0.6
        return "H" if lit > 0.9 else ("h" if lit > 0.2 else ("G" if lit > -0.6 else "g"))

    pts = lit_blob(c, inside, fill, "h", "g")
    # berries
    for (x, y) in ((9, 9), (14, 11), (11, 15), (16, 16)):
        if (x, y) in pts:
            c.set(x, y, "E")
    for (x, y) in list(pts):
        q = (x + 2, y + 2)
        if q not in pts and 0 <= q[0] < S and 0 <= q[1] < S and c.get(*q) == ".":
            c.set(q[0], q[1], "G")


def ivy(c):
    # a climbing stem from the foot of the wall with leaves along it
    stem = []
    x = 6.0
    for y in range(22, 2, -1):
        x += math.sin(y * 0.6) * 0.6
        stem.append((int(round(x)), y))
    for (x, y) in stem:
        c.set(x, y, "G")
    for k, (x, y) in enumerate(stem):
        if k % 2 == 0:
            side = 1 if k % 4 == 0 else -1
            lx = x + side * 2
            c.set(lx, y, "h")
            c.set(lx + side, y, "H" if side < 0 else "G")
            c.set(lx, y - 1, "H")
            c.set(lx, y + 1, "g")
    for k, (x, y) in enumerate(stem[4:14]):
        if k % 3 == 0:
            c.set(x + 5, y, "h")
            c.set(x + 6, y, "G")
            c.set(x + 5, y - 1, "H")


def window_box(c):
    # a planter under the window of the wall-window tile (the sill is at rows 15-16)
    c.rect(5, 17, 14, 3, "R")
    c.hline(5, 18, 17, "o")
    c.hline(4, 19, 20, "K")
    c.vline(4, 17, 19, "K")
    c.vline(19, 17, 19, "K")
    for i, x in enumerate(range(6, 18, 2)):
        c.set(x, 16, "G")
        c.set(x + 1, 16, "h")
        c.set(x, 15, "E" if i % 2 == 0 else "L")
        c.set(x + 1, 15, "e" if i % 2 == 0 else "Y")


def shop_sign(c):
    # an iron bracket from the post, a hanging board with a gold coin
    c.hline(1, 14, 3, "K")
    c.hline(1, 13, 4, "k")
    c.set(14, 4, "K")
    c.set(6, 5, "k")
    c.set(11, 5, "k")
    c.rect(3, 6, 12, 10, "K")
    c.rect(4, 7, 10, 8, "o")
    c.hline(4, 13, 7, "O")
    c.vline(4, 7, 14, "O")
    c.hline(4, 13, 14, "R")
    c.vline(13, 7, 14, "R")
    for y in range(8, 14):
        for x in range(6, 12):
            d = math.hypot(x + 0.5 - 9, y + 0.5 - 11)
            if d < 2.6:
                c.set(x, y, "L" if (x + y) < 19 else "Y")
            elif d < 3.3:
                c.set(x, y, "y")
    c.set(9, 11, "y")


def barrels(c):
    for (cx, top) in ((7, 7), (16, 9)):
        x0, x1 = cx - 4, cx + 4
        for y in range(top, top + 12):
            for x in range(x0, x1 + 1):
                bulge = 1 if top + 2 < y < top + 9 else 0
                if x0 - bulge <= x <= x1 + bulge:
                    pass
                if x == x0 or x == x1:
                    k = "K"
                elif x == x0 + 1:
                    k = "O"
                elif x >= x1 - 2:
                    k = "R"
                else:
                    k = "o"
                c.set(x, y, k)
        for y in (top + 2, top + 8):
            c.hline(x0 + 1, x1 - 1, y, "k")
            c.set(x0 + 1, y, "m")
        # the lid seen from above
        c.hline(x0, x1, top - 2, "K")
        c.hline(x0 + 1, x1 - 1, top - 1, "R")
        c.set(x0, top - 1, "K")
        c.set(x1, top - 1, "K")
        c.hline(x0 + 1, x1 - 1, top, "r")
        c.hline(x0, x1, top + 12, "K")


def pebbles(c):
    for i, (x, y) in enumerate(spots(271, 8, margin=3)):
        big = i % 3 == 0
        c.set(x, y, "w")
        c.set(x + 1, y, "M")
        c.set(x, y + 1, "M")
        c.set(x + 1, y + 1, "m")
        if big:
            c.set(x + 2, y, "m")
            c.set(x + 2, y + 1, "k")
            c.set(x, y + 2, "k")
            c.set(x + 1, y + 2, "k")
        for dx, dy in ((-1, 0), (0, -1), (-1, 1), (1, -1)):
            if c.get(x + dx, y + dy) == ".":
                c.set(x + dx, y + dy, "K")


def mushrooms(c):
    for (x, y, big) in ((7, 10, True), (14, 14, False), (10, 17, False), (17, 8, False)):
        w = 3 if big else 2
        # stem
        c.vline(x, y, y + (4 if big else 3), "W")
        c.vline(x + 1, y, y + (4 if big else 3), "w")
        c.set(x - 1, y + (4 if big else 3), "K")
        c.set(x + 2, y + (4 if big else 3), "K")
        # cap: red with white dots, lit on the left
        for yy in range(y - 3, y + 1):
            half = w + (0 if yy > y - 3 else -1)
            for xx in range(x - half + 1, x + half + 1):
                c.set(xx, yy, "e")
            c.set(x - half, yy, "K")
            c.set(x + half + 1, yy, "K")
        c.hline(x - w + 1, x + w, y - 4, "K")
        c.set(x - w + 1, y - 2, "E")
        c.set(x, y - 3, "W")
        c.set(x + 1, y - 1, "W")
        c.hline(x - w + 1, x + w, y + 1, "K") if False else None
        c.hline(x - w + 1, x + w, y, "d")


def leaves(c):
    cols = ["Y", "o", "O", "y", "e"]
    for i, (x, y) in enumerate(spots(281, 12, margin=2)):
        k = cols[i % len(cols)]
        c.set(x, y, k)
        c.set(x + 1, y, k)
        c.set(x + 1, y - 1, "L" if k == "Y" else k)
        c.set(x, y + 1, "r")
    for (x0, y0, x1, y1) in ((4, 18, 11, 15), (14, 6, 20, 9)):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for s in range(n + 1):
            c.set(x0 + (x1 - x0) * s // n, y0 + (y1 - y0) * s // n, "R")


def stump(c):
    cx, cy = 12, 11

    def top(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.5) < 6.0

    # bark sides below the cut face
    for y in range(int(cy), int(cy) + 7):
        for x in range(cx - 6, cx + 6):
            k = "R" if (x - cx) % 3 else "r"
            if x < cx - 4:
                k = "o"
            c.set(x, y, k)
        c.set(cx - 7, y, "K")
        c.set(cx + 6, y, "K")
    c.hline(cx - 6, cx + 5, int(cy) + 7, "K")
    for (x, y) in ((cx - 8, int(cy) + 6), (cx + 7, int(cy) + 6), (cx - 8, int(cy) + 7), (cx + 7, int(cy) + 7)):
        c.set(x, y, "R")
    for y in range(S):
        for x in range(S):
            if top(x, y):
                d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.5)
                c.set(x, y, "O" if int(d) % 2 == 0 else "o")
    for y in range(S):
        for x in range(S):
            if top(x, y) and any(not top(x + dx, y + dy) and c.get(x + dx, y + dy) == "."
                                 for dx, dy in ((1, 0), (-1, 0), (0, -1))):
                c.set(x, y, "K")
    c.set(cx, int(cy), "R")


def gable(c, west, ridge):
    """The end of a roof: a dark barge board down the roof's edge, lit on the west end."""
    xs = (0, 1, 2) if west else (23, 22, 21)
    keys = ("K", "O", "R") if west else ("K", "r", "R")
    top = 0
    bottom = 23 if ridge else 19
    for x, k in zip(xs, keys):
        c.vline(x, top, bottom, k)
    if ridge:
        # the ridge cap ends in a little finial
        c.set(xs[1], 0, "K")
        c.set(xs[2], 1, "Y" if west else "y")
        c.set(xs[1], 1, "L" if west else "Y")
    else:
        # the eave's corner, with the wall's shadow under it
        c.hline(min(xs), max(xs), 20, "K")
        c.hline(min(xs), max(xs), 21, "r")
        c.hline(min(xs), max(xs), 22, "r")
        c.hline(min(xs), max(xs), 23, "K")
        c.set(xs[0], 21, "K")
        c.set(xs[0], 22, "K")


PAINTERS = {
    "shore-inner-nw": lambda c: _copy(c, tiles.inner_corner("nw")),
    "shore-inner-ne": lambda c: _copy(c, tiles.inner_corner("ne")),
    "shore-inner-sw": lambda c: _copy(c, tiles.inner_corner("sw")),
    "shore-inner-se": lambda c: _copy(c, tiles.inner_corner("se")),
    "lily-pads": lily_pads,
    "reeds": reeds,
    "water-rock": water_rock,
    "ripples": ripples,
    "path-edge-n": lambda c: path_edge(c, "n"),
    "path-edge-e": lambda c: path_edge(c, "e"),
    "path-edge-s": lambda c: path_edge(c, "s"),
    "path-edge-w": lambda c: path_edge(c, "w"),
    "flowers-red": poppies,
    "flowers-white": daisies,
    "tall-grass": tall_grass,
    "bush": bush,
    "ivy": ivy,
    "window-box": window_box,
    "shop-sign": shop_sign,
    "barrels": barrels,
    "pebbles": pebbles,
    "mushrooms": mushrooms,
    "leaves": leaves,
    "stump": stump,
    "roof-ridge-w": lambda c: gable(c, True, True),
    "roof-ridge-e": lambda c: gable(c, False, True),
    "roof-eave-w": lambda c: gable(c, True, False),
    "roof-eave-e": lambda c: gable(c, False, False),
}


def _copy(c, other):
    c.px = [row[:] for row in other.px]


def build(name):
    c = Canvas(S, S)
    PAINTERS[name](c)
    return c


def build_all(art_dir):
    for number, name, _group, _index, _what in OVERLAYS:
        build(name).save(os.path.join(art_dir, file_name(name)))
