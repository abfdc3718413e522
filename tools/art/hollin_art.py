"""The pictures of Hollin Ford's south end (hollin_catalogue.py): the fen, the stubble fields,
the mill, Hollin Wood and the lea; their people, beasts, scenery and the things found there.

    python3 tools/art/hollin_art.py     # rewrite these pictures and sheets.json

Drawn like the rest of the village: tiles from tiles.py's ground textures (seamless at the
edges, lit from the top-left), items and scenery with props.py's lit shapes, actors as posed
solids (figures.py, solid.py) turned to the eight facings by actors.py. make_all.py calls
`build_all` with the rest; run on its own it leaves every other picture as it is.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import actors  # noqa: E402
import catalogue  # noqa: E402
from actors import ATTACKING, IDLE, MOVING, FRAMES, _gait, _quad_legs, strip  # noqa: E402
from canvas import Canvas  # noqa: E402
from figures import (BOOT, DARK_LEATHER, GREY, HAIR_BROWN, LEATHER, SKIN, STRAW, Body, build_body,  # noqa: E402
                     head_point, stand, walk)
from hollin_catalogue import OVERLAYS, SHEETS, TILES  # noqa: E402
from props import ellipse, fill, paint, poly, rect, stroke  # noqa: E402
from solid import Cone, Ellipsoid, Line, Mark, Paint, add, mul, norm, rot_y, scaled  # noqa: E402
import tiles  # noqa: E402
from tiles import S, grass, laid, noise, outline_blob, shadow, spots, timber_frame  # noqa: E402

# ---------------------------------------------------------------------------------------
# tiles


def marsh(c, seed=301):
    """Fen grass, darker and wetter than the meadow, with pools that never touch the edges."""
    grass(c, seed=seed, tufts=11, light=3, dense=True)
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == "h" and noise(x, y, seed + 1) < 0.25:
                c.set(x, y, "G")
    for k, (x, y) in enumerate(spots(seed + 2, 2, margin=5)):
        rx, ry = 2.6 + noise(k, 1, seed) * 1.6, 1.4 + noise(k, 2, seed) * 0.7
        for yy in range(y - 3, y + 4):
            for xx in range(x - 5, x + 6):
                if ((xx + 0.5 - x) / rx) ** 2 + ((yy + 0.5 - y) / ry) ** 2 < 1.0 and 1 <= xx < S - 1 and 1 <= yy < S - 1:
                    c.set(xx, yy, "N" if yy > y - 1 else "g")
        c.set(x, y, "b")
        c.hline(max(1, x - 2), min(S - 2, x + 2), y + 2, "g")


def marsh_reeds(c):
    marsh(c, seed=305)
    for k, (x, y) in enumerate(spots(306, 9, margin=3)):
        top = y - 6 - int(noise(k, 3, 306) * 3)
        for yy in range(max(1, top), y + 1):
            c.set(x, yy, "H" if yy < top + 3 else "h")
            if c.inside(x + 1, yy) and c.get(x + 1, yy) not in "hH":
                c.set(x + 1, yy, "g")
        if k % 3 == 0 and top > 2:
            c.vline(x, top - 1, top + 2, "R")
            c.set(x, top - 1, "o")


def bog(c):
    """A peat pool: black-brown water with a green scum, its lighter ripples repeating."""
    c.rect(0, 0, S, S, "n")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, 311)
            if v < 0.10:
                c.set(x, y, "r")
            elif v > 0.94:
                c.set(x, y, "N")
    for k in range(5):
        wx, wy = int(noise(k, 1, 312) * S), int(noise(k, 2, 312) * S)
        for d in range(4):
            c.set((wx + d) % S, wy, "b")
    for (x, y) in spots(313, 5, margin=2):
        c.set(x, y, "G")
        c.set(x + 1, y, "g")


def boardwalk(c, ew):
    marsh(c, seed=321)
    t = Canvas(S, S)
    t.px = [row[:] for row in c.px]
    for x in range(S):
        for y in range(6, 18):
            k = "o" if x % 5 else "r"
            if y in (6, 17):
                k = "K"
            elif y == 7:
                k = "O" if x % 5 else "R"
            elif noise(x // 5, y, 322) < 0.1:
                k = "R"
            t.set(x, y, k)
    for x in (2, 12, 22):
        t.rect(x, 18, 2, 2, "r")
        t.set(x, 20, "b")
    laid(c, t, ew)


def stubble(c):
    """A reaped field: pale straw rows on brown earth, the rows repeating every 4 pixels."""
    for y in range(S):
        c.hline(0, S - 1, y, "O" if y % 4 == 1 else ("o" if y % 4 in (0, 2) else "R"))
    for x in range(S):
        for y in range(S):
            if y % 4 == 1 and noise(x, y, 331) < 0.35:
                c.set(x, y, "Y")
            elif y % 4 == 0 and noise(x, y, 332) < 0.2:
                c.set(x, y, "L")
            elif noise(x, y, 333) < 0.04:
                c.set(x, y, "r")


def thatch(c, ridge):
    """Straw thatch in overlapping bundles; the ridge tile has its bound ridge along the top, the
    eave tile a ragged hem and its shadow along the bottom."""
    c.rect(0, 0, S, S, "Y")
    for y in range(S):
        for x in range(S):
            v = noise(x, y // 2, 341)
            if v < 0.25:
                c.set(x, y, "y")
            elif v > 0.85:
                c.set(x, y, "L")
        if y % 6 == 5:
            for x in range(S):
                if noise(x, y, 342) < 0.7:
                    c.set(x, y, "y")
    if ridge:
        c.rect(0, 0, S, 4, "R")
        c.hline(0, S - 1, 0, "K")
        c.hline(0, S - 1, 1, "o")
        for x in range(0, S, 4):
            c.set(x + 1, 2, "r")
            c.set(x + 2, 3, "K")
        c.hline(0, S - 1, 4, "y")
    else:
        for x in range(S):
            hem = 19 + int(noise(x, 1, 343) * 2)
            for y in range(hem, S):
                c.set(x, y, "r" if y < 22 else "K")
            c.set(x, hem - 1, "y")


def mill_wall(c):
    timber_frame(c, top_beam=2)
    # fieldstone up to the middle, lit on top
    for y in range(11, S):
        for x in range(S):
            c.set(x, y, "m")
    rows = [(11, 4), (15, 4), (19, 5)]
    for r, (y0, h) in enumerate(rows):
        x = -int(noise(r, 1, 351) * 5)
        k = 0
        while x < S:
            w = 5 + int(noise(k, r, 352) * 4)
            if x + w > S - 2:
                w = S - x
            for yy in range(y0, y0 + h - 1):
                for xx in range(max(0, x), min(S, x + w - 1)):
                    key = "M" if yy == y0 or xx == x else ("k" if yy == y0 + h - 2 else "m")
                    c.set(xx, yy, key)
            x += w
            k += 1
    c.hline(0, S - 1, 10, "K")
    c.hline(0, S - 1, 23, "K")
    # a small square window high up
    c.rect(9, 4, 6, 5, "K")
    c.rect(10, 5, 4, 3, "N")
    c.set(10, 5, "c")


def mill_door(c):
    mill_wall(c)
    c.rect(5, 5, 14, 19, "K")
    for x in range(6, 18):
        for y in range(6, 23):
            c.set(x, y, "o" if (x - 6) % 3 == 1 else ("R" if (x - 6) % 3 == 2 else "O"))
    c.vline(11, 6, 22, "K")
    c.vline(12, 6, 22, "K")
    for y in (9, 18):
        c.hline(6, 17, y, "k")
    c.set(10, 14, "Y")
    c.set(13, 14, "Y")
    c.hline(4, 19, 23, "k")


def willow(c):
    marsh(c, seed=361)
    for y in range(14, 22):
        for x in range(10, 14):
            c.set(x, y, "R" if x < 12 else "r")
    cx, cy = 12.0, 9.0

    def inside(x, y):
        # a dome that hangs down in long strands
        if y < 1 or y > 21 or x < 1 or x > 22:
            return False
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2)
        if d < 8.5:
            return True
        return y > cy and abs(x + 0.5 - cx) < 10.5 and (x % 3 != 0) and y < 20 - abs(x - cx) * 0.5

    def leaf(x, y):
        lit = -((x - cx) + (y - cy)) / 10.0 + noise(x, y, 362) * 0.5
        if x % 3 == 1 and y > cy:
            return "G"
        return "H" if lit > 0.6 else ("h" if lit > 0.0 else "G")

    pts = outline_blob(c, inside, leaf, "H", "G", ink="g")
    shadow(c, pts, 2, 1, "g", over=("G", "h"))


def standing_stone(c):
    lea(c, seed=371)
    pts = poly([(8, 22), (7.5, 8), (9.5, 2.5), (13, 1.5), (15.5, 4), (16.5, 21), (13, 22.5)])

    def fill_(x, y):
        u = (x - 12) / 5.0
        lit = -u * 0.9 + noise(x, y, 372) * 0.4 - (y / 24.0) * 0.3
        return "w" if lit > 0.7 else ("M" if lit > 0.0 else ("m" if lit > -0.6 else "k"))

    for (x, y) in pts:
        c.set(x, y, fill_(x, y))
    for (x, y) in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in pts and c.inside(x + dx, y + dy):
                c.set(x + dx, y + dy, "K")
    for (x, y) in ((10, 8), (11, 8), (10, 9), (14, 15), (13, 16), (9, 18)):
        c.set(x, y, "Y")
    c.hline(16, 19, 22, "G")


def haystack(c):
    stubble(c)
    cx, cy = 12.0, 12.5

    def inside(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.05) < 9.5 and y < 21

    def straw(x, y):
        lit = -((x - cx) * 0.7 + (y - cy) * 0.7) / 9.5 + noise(x, y, 381) * 0.4
        return "L" if lit > 0.6 else ("Y" if lit > -0.1 else "y")

    pts = outline_blob(c, inside, straw, "L", "y", ink="r")
    for x in range(5, 20):
        c.set(x, 15, "R" if x % 2 else "y")
    shadow(c, pts, 2, 1, "r", over=("o", "O", "R", "Y", "L"))


def lea(c, seed=391):
    grass(c, seed=seed, tufts=14, light=7, dense=True)
    for i, (x, y) in enumerate(spots(seed + 1, 6, margin=2)):
        c.set(x, y, "e" if i % 2 else "W")
        c.set(x, y + 1, "G")


def barrow(c):
    lea(c, seed=395)
    # the mound's flank: grass rising to the top, darker where it turns from the light
    for y in range(S):
        for x in range(S):
            if y < 17:
                v = noise(x, y, 396)
                c.set(x, y, "H" if v < 0.12 else ("h" if y < 9 else "G"))
    # kerb stones along its foot, each lit on its upper left
    for k, x0 in enumerate(range(0, S, 6)):
        top = 15 + int(noise(k, 1, 397) * 2)
        for y in range(top, 21):
            for x in range(x0, x0 + 5):
                key = "M" if (y == top or x == x0) else ("k" if y == 20 or x == x0 + 4 else "m")
                c.set(x, y, key)
    c.hline(0, S - 1, 21, "G")


def barrow_top(c):
    """The mound's top: its grass lit more the higher it rises, a few old stones showing."""
    lea(c, seed=398)
    for y in range(S):
        for x in range(S):
            v = noise(x, y, 399)
            c.set(x, y, "H" if v < 0.18 else "h")
    for (x, y) in spots(400, 3, margin=4):
        c.set(x, y, "M")
        c.set(x + 1, y, "m")


TILE_PAINTERS = {
    "barrow-top": barrow_top,
    "marsh": marsh,
    "marsh-reeds": marsh_reeds,
    "bog": bog,
    "boardwalk-ew": lambda c: boardwalk(c, True),
    "boardwalk-ns": lambda c: boardwalk(c, False),
    "stubble": stubble,
    "thatch-ridge": lambda c: thatch(c, True),
    "thatch-eave": lambda c: thatch(c, False),
    "mill-wall": mill_wall,
    "mill-door": mill_door,
    "willow": willow,
    "standing-stone": standing_stone,
    "haystack": haystack,
    "lea": lea,
    "barrow": barrow,
}

# ---------------------------------------------------------------------------------------
# overlays (keyed: '.' shows the tile underneath)


def cotton_grass(c):
    for k, (x, y) in enumerate(spots(401, 5, margin=4)):
        c.vline(x, y - 4, y, "h")
        c.set(x + 1, y, "G")
        paint(c, ellipse(x + 0.5, y - 5, 1.4, 1.2), "W", outline="M", bevel=False)


def marigolds(c):
    for k, (x, y) in enumerate(spots(403, 6, margin=4)):
        c.set(x, y + 1, "G")
        c.set(x - 1, y + 1, "h")
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            c.set(x + dx, y + dy, "Y")
        c.set(x, y, "y")


def duckweed(c):
    for k, (x, y) in enumerate(spots(405, 22, margin=1)):
        c.set(x, y, "h" if k % 3 else "H")
        if k % 2:
            c.set(x + 1, y, "G")


def bulrushes(c):
    for x, top in ((8, 4), (14, 6)):
        c.vline(x, top, 21, "h")
        c.vline(x + 1, top + 5, 21, "G")
        paint(c, rect(x - 1, top + 1, 3, 5), "R", outline="K")
        c.set(x, top - 1, "h")
    for x in (5, 11, 17, 19):
        c.vline(x, 14, 21, "G")


def puddle(c):
    pts = ellipse(12, 13, 6.5, 3.4)
    fill(c, pts, "b")
    for (x, y) in pts:
        if (x, y - 1) not in pts:
            c.set(x, y, "N")
    c.set(10, 13, "c")
    c.set(11, 13, "C")
    c.set(14, 14, "B")


def stepping_stones(c):
    for (x, y, r) in ((6, 7, 2.6), (13, 12, 3.0), (18, 18, 2.5)):
        paint(c, ellipse(x, y, r, r * 0.7), "M")


def peat_stack(c):
    for row in range(3):
        for k in range(4 - row):
            x0 = 4 + k * 4 + row * 2
            y0 = 16 - row * 4
            paint(c, rect(x0, y0, 4, 4), "r", outline="K")
            c.set(x0, y0, "R")


def thistles(c):
    for k, (x, y) in enumerate(spots(411, 4, margin=5)):
        c.vline(x, y - 4, y + 2, "G")
        c.set(x - 1, y - 1, "h")
        c.set(x + 1, y, "h")
        paint(c, ellipse(x + 0.5, y - 5, 1.6, 1.4), "P", outline="g", bevel=False)
        c.set(x, y - 6, "q")


def straw_wisps(c):
    for k in range(9):
        x, y = 3 + int(noise(k, 1, 413) * 17), 3 + int(noise(k, 2, 413) * 17)
        d = 1 if noise(k, 3, 413) < 0.5 else -1
        for t in range(4):
            c.set(x + t, y + d * (t // 2), "Y" if t % 2 else "L")


def sacks(c):
    for (x, y) in ((7, 15), (15, 16), (11, 10)):
        paint(c, ellipse(x, y, 4.2, 4.6), "w")
        paint(c, rect(x - 1, y - 6, 3, 2), "M")
        c.set(x, y + 1, "M")


def sheaf(c):
    for k in range(-3, 4):
        fill(c, stroke(12, 20, 12 + k * 1.3, 5, 1.0), "Y" if k % 2 else "y")
    paint(c, ellipse(12, 5, 4.0, 2.2), "L", outline="y")
    paint(c, rect(9, 13, 7, 2), "R", outline="K")


def cartwheel(c):
    ring = ellipse(12, 12, 8.5, 8.5) - ellipse(12, 12, 6.5, 6.5)
    paint(c, ring, "R")
    for a in range(0, 180, 45):
        dx, dy = 7 * math.cos(math.radians(a)), 7 * math.sin(math.radians(a))
        fill(c, stroke(12 - dx, 12 - dy, 12 + dx, 12 + dy, 1.2), "o")
    paint(c, ellipse(12, 12, 1.8, 1.8), "k")


def fishing_net(c):
    paint(c, rect(3, 4, 2, 18), "R")
    paint(c, rect(19, 4, 2, 18), "R")
    paint(c, rect(3, 3, 18, 2), "o")
    for y in range(6, 18):
        for x in range(5, 19):
            if (x + y) % 4 == 0 or (x - y) % 4 == 0:
                c.set(x, y + (1 if 8 < x < 15 else 0), "M")
    c.set(9, 10, "Y")
    c.set(14, 13, "Y")


def lichen(c):
    for k, (x, y) in enumerate(spots(421, 8, margin=3)):
        c.set(x, y, "Y")
        c.set(x + 1, y, "y")
        if k % 2:
            c.set(x, y + 1, "L")


def molehills(c):
    for (x, y) in ((7, 9), (16, 15), (9, 18)):
        paint(c, ellipse(x, y, 3.2, 2.0), "R")
        c.set(x - 1, y - 1, "o")


def fallen_stone(c):
    pts = poly([(3, 17), (6, 12), (19, 11), (21, 15), (18, 19), (5, 20)])
    paint(c, pts, "m")
    for (x, y) in ((7, 14), (8, 14), (15, 13)):
        c.set(x, y, "Y")
    for x in range(4, 21, 3):
        c.set(x, 20, "h")


OVERLAY_PAINTERS = {
    "cotton-grass": cotton_grass, "marigolds": marigolds, "duckweed": duckweed, "bulrushes": bulrushes,
    "puddle": puddle, "stepping-stones": stepping_stones, "peat-stack": peat_stack, "thistles": thistles,
    "straw-wisps": straw_wisps, "sacks": sacks, "sheaf": sheaf, "cartwheel": cartwheel,
    "fishing-net": fishing_net, "lichen": lichen, "molehills": molehills, "fallen-stone": fallen_stone,
}

# ---------------------------------------------------------------------------------------
# items (single pictures, raised like props.py's)


def crow_feather():
    c = Canvas(24, 24)
    vane = poly([(5, 20), (8, 13), (13, 7), (19, 3), (18, 7), (14, 13), (9, 18)])
    paint(c, vane, "k")
    fill(c, stroke(4, 21, 19, 3.5, 1.0), "M")
    for k in range(4):
        c.set(9 + k * 2, 15 - k * 3, "K")
    c.set(16, 6, "b")
    return c


def adder_skin():
    c = Canvas(24, 24)
    pts = set()
    prev = None
    for k in range(31):
        t = k / 30.0
        x, y = 4 + t * 16, 12 + 5 * math.sin(t * 7.0)
        if prev:
            pts |= stroke(prev[0], prev[1], x, y, 3.2 - t * 1.6)
        prev = (x, y)
    paint(c, pts, "O")
    for (x, y) in sorted(pts):
        if (x * 2 + y) % 5 == 0:
            c.set(x, y, "r")
    return c


def boar_tusk():
    c = Canvas(24, 24)
    pts = set()
    n = 20
    prev = None
    for k in range(n + 1):
        t = k / n
        a = math.pi * (0.9 - t * 0.6)
        r = 7.0
        x, y = 12 + r * math.cos(a) + 3, 17 - r * math.sin(a)
        w = 2.8 * (1 - t * 0.75)
        if prev:
            pts |= stroke(prev[0], prev[1], x, y, w)
        prev = (x, y)
    paint(c, pts, "w")
    first = min(pts)
    paint(c, ellipse(first[0] + 1, first[1], 2.0, 2.0), "R")
    return c


def flour_sack():
    c = Canvas(24, 24)
    paint(c, poly([(5, 21), (4, 13), (7, 8), (10, 7), (14, 7), (17, 8), (20, 13), (19, 21)]), "w")
    paint(c, rect(10, 3, 5, 4), "M")
    paint(c, rect(9, 6, 7, 2), "o", outline="r")
    fill(c, stroke(8, 14, 16, 14, 1.0), "M")
    c.set(12, 17, "Y")
    return c


ITEM_PAINTERS = {
    "crow-feather": crow_feather, "adder-skin": adder_skin, "boar-tusk": boar_tusk, "flour-sack": flour_sack,
}

# ---------------------------------------------------------------------------------------
# animated scenery


def waterwheel_frame(f):
    c = Canvas(24, 24)
    cx, cy, r = 12.0, 12.0, 9.5
    # the rim and paddles, turned a little each frame
    rim = ellipse(cx, cy, r, r) - ellipse(cx, cy, r - 2, r - 2)
    paint(c, rim, "R")
    for k in range(8):
        a = math.radians(k * 45 + f * 11.25)
        x0, y0 = cx + 2 * math.cos(a), cy + 2 * math.sin(a)
        x1, y1 = cx + (r + 1) * math.cos(a), cy + (r + 1) * math.sin(a)
        fill(c, stroke(x0, y0, x1, y1, 1.4), "o")
        paint(c, stroke(x1 - 1.5 * math.sin(a), y1 + 1.5 * math.cos(a), x1 + 1.5 * math.sin(a),
                        y1 - 1.5 * math.cos(a), 1.6), "O", outline="r", bevel=False)
    paint(c, ellipse(cx, cy, 2.2, 2.2), "k")
    # water spilling from the lowest paddles
    for x in range(4, 20):
        if (x + f) % 3 == 0:
            c.set(x, 22, "C")
            c.set(x, 23, "c")
    return c


def scarecrow_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(11, 8, 2, 15), "o")
    sway = 1 if f else 0
    paint(c, rect(4, 9 + sway, 16, 2), "R")
    coat = poly([(8, 9), (16, 9), (17, 17), (7, 17)])
    paint(c, coat, "e")
    for x in (5 - sway, 19 + sway):
        fill(c, stroke(x, 10 + sway, x, 13 + sway, 1.0), "Y")
    paint(c, ellipse(12, 5, 3.0, 3.0), "O")
    paint(c, poly([(6, 4), (18, 4), (15, 1), (9, 1)]), "y")
    c.set(11, 5, "K")
    c.set(13, 5, "K")
    return c


def fen_lights_frame(f):
    c = Canvas(24, 24)
    for k in range(3):
        t = (f + k * 1.3) / 4.0
        x = 5 + k * 7 + 2 * math.sin(t * 2 * math.pi)
        y = 8 + k * 4 + 2 * math.cos(t * 2 * math.pi + k)
        paint(c, ellipse(x, y, 1.6, 1.6), "T", outline="t", bevel=False)
        c.set(int(x), int(y), "W")
    return c


ANIMATED = {"waterwheel": waterwheel_frame, "scarecrow": scarecrow_frame, "fen-lights": fen_lights_frame}

# ---------------------------------------------------------------------------------------
# monsters

CROW = Paint(["K", "k", "N"])
BEAK = Paint(["K", "k", "m"])


def crow(action, frame):
    """A carrion crow on the ground: a glossy black body, wings that open as it hops."""
    hop, flap, stab = 0.0, 0.0, 0.0
    if action == IDLE:
        stab = 0.5 * frame
    elif action == MOVING:
        hop = [0.0, 1.4, 2.0, 0.8][frame]
        flap = [0.2, 1.0, 0.6, 0.2][frame]
    else:
        stab = [-0.6, 2.2, 1.0][frame]
        flap = [0.8, 0.3, 0.5][frame]
    out = []
    z = 3.2 + hop
    out.append(Ellipsoid((0.0, 0, z), (2.8, 1.9, 1.8), CROW, part=1, axes=rot_y(-12)))
    head = (2.6 + stab * 0.6, 0, z + 1.8 - max(0.0, stab) * 0.9)
    out.append(Ellipsoid(head, (1.3, 1.2, 1.2), CROW, part=2))
    out.append(Cone(add(head, (0.9, 0, -0.1)), add(head, (2.6 + stab * 0.3, 0, -0.6 - stab * 0.2)), 0.55, BEAK,
                    part=2, rb=0.1))
    for sgn in (1, -1):
        out.append(Mark(add(head, (0.7, sgn * 0.8, 0.4)), "w", normal=norm((0.6, sgn * 0.8, 0.2)), part=2))
        wing = (-0.6, sgn * (1.6 + flap * 2.2), z + 0.5 + flap * 1.4)
        out.append(Ellipsoid(wing, (2.6, 0.7 + flap * 0.6, 0.9), CROW, part=3,
                             axes=rot_y(-10)))
        out.append(Line((0.4, sgn * 0.6, z - 1.4), (0.7, sgn * 0.7, max(0.3, hop * 0.4)), ["k", "m"], part=4))
    out.append(Cone((-2.2, 0, z + 0.2), (-4.6, 0, z + 0.9), 1.0, CROW, part=5, rb=0.4))
    return scaled(out, 1.45)


ADDER = Paint(["r", "R", "o", "O"])
ADDER_BELLY = Paint(["R", "o", "O"])


def adder(action, frame):
    """A fen adder: a thick brown body in curves, a dark zigzag down its back."""
    out = []
    n = 9
    rear, strike = 0.0, 0.0
    if action == ATTACKING:
        rear, strike = [(2.6, -0.6), (1.4, 2.6), (0.8, 1.2)][frame]
    elif action == IDLE:
        rear = 1.2 + 0.3 * frame
    phase = frame * math.pi / 2 if action == MOVING else 0.3 * frame
    pts = []
    for k in range(n):
        t = k / (n - 1)
        x = 3.5 - t * 9.0
        y = 2.0 * math.sin(t * 5.5 + phase)
        z = 0.9 + (rear * (1 - t * 3) if t < 0.34 else 0.0)
        pts.append((x, y, max(0.8, z)))
    for k in range(n - 1):
        r = 1.2 - k * 0.1
        out.append(Cone(pts[k], pts[k + 1], r, ADDER, part=1 + k % 3, rb=r - 0.1))
        mid = mul(add(pts[k], pts[k + 1]), 0.5)
        out.append(Mark(add(mid, (0, 0, r * 0.95)), "K", normal=(0, 0, 1), part=1 + k % 3))
    head = add(pts[0], (1.3 + strike, 0, 0.3))
    out.append(Ellipsoid(head, (1.5, 1.15, 0.85), ADDER, part=6))
    for sgn in (1, -1):
        out.append(Mark(add(head, (0.7, sgn * 0.7, 0.45)), "E", normal=norm((0.6, sgn * 0.8, 0.3)), part=6))
    if action != MOVING:
        tip = add(head, (1.9 + strike * 0.2, 0, -0.2))
        out.append(Line(add(head, (1.2, 0, -0.2)), tip, ["e"], part=7))
    return scaled(out, 1.35)


BOAR = Paint(["K", "r", "R", "o"])
BOAR_SNOUT = Paint(["R", "o", "O"])
TUSKER = Paint(["K", "k", "m", "M"])
TUSKER_SNOUT = Paint(["r", "R", "o"])


def _boar(action, frame, hide, snout_paint, tusk_len, size):
    sw, lift, bob = _gait(action, frame, 1.8)
    lunge, dip = 0.0, 0.0
    breath = 0.25 * frame if action == IDLE else 0.0
    if action == ATTACKING:
        lunge, dip = [(-0.8, 0.4), (2.4, 1.2), (1.0, 0.6)][frame]
        sw = [lunge * 0.7, lunge * 0.7, -0.3, -0.3]
    out = []
    z = 4.6 + bob
    out.append(Ellipsoid((-0.6 + lunge * 0.4, 0, z + breath), (4.4, 2.9, 2.6), hide, part=1))
    out.append(Ellipsoid((1.8 + lunge * 0.5, 0, z + 0.6 + breath), (2.4, 3.0, 2.9), hide, part=1))
    # a bristly crest along the spine
    for k in range(5):
        out.append(Mark((2.2 - k * 1.4 + lunge * 0.4, 0, z + 3.2 - abs(k - 1) * 0.3), "K", normal=(0, 0, 1),
                        part=1))
    head = (4.2 + lunge, 0, z + 0.2 - dip)
    out.append(Ellipsoid(head, (2.0, 1.9, 1.8), hide, part=2, axes=rot_y(20)))
    snout = add(head, (2.2, 0, -0.7))
    out.append(Cone(add(head, (0.9, 0, -0.3)), snout, 1.2, snout_paint, part=2, rb=0.95))
    out.append(Ellipsoid(add(snout, (0.25, 0, 0)), (0.3, 0.9, 0.8), Paint(["r", "R"]), part=2))
    for sgn in (1, -1):
        out.append(Cone(add(head, (-0.4, sgn * 1.2, 1.2)), add(head, (-1.0, sgn * 1.7, 2.6)), 0.7, hide, part=3,
                        rb=0.2))
        out.append(Mark(add(head, (1.0, sgn * 0.9, 0.5)), "E" if tusk_len > 1.5 else "K",
                        normal=norm((0.8, sgn * 0.5, 0.3)), part=2))
        base = add(snout, (-0.5, sgn * 0.8, -0.3))
        out.append(Cone(base, add(base, (0.5 + tusk_len * 0.4, sgn * 0.3, tusk_len)), 0.3, Paint(["M", "w", "W"]),
                        part=4, rb=0.1))
    _quad_legs([(2.2 + lunge * 0.6, 1.5, z - 0.8), (2.2 + lunge * 0.6, -1.5, z - 0.8),
                (-3.0 + lunge * 0.3, 1.6, z - 0.6), (-3.0 + lunge * 0.3, -1.6, z - 0.6)],
               z - 0.8, 0.75, hide, Paint(["K", "r"]), sw, lift, out)
    out.append(Line((-4.9, 0, z + 0.6), (-5.8, 0.3 * (frame % 2), z - 0.8), ["K", "r"], part=5))
    return scaled(out, size)


def boar(action, frame):
    return _boar(action, frame, BOAR, BOAR_SNOUT, 1.2, 1.15)


def tusker(action, frame):
    return _boar(action, frame, TUSKER, TUSKER_SNOUT, 2.4, 1.38)


TOAD = Paint(["g", "G", "h", "H"])
TOAD_BELLY = Paint(["o", "O", "s"])


def toad(action, frame):
    """A fen toad: a squat warty body, a pale throat that swells, big gold eyes."""
    hop, gape, swell = 0.0, 0.0, 0.0
    if action == IDLE:
        swell = 0.4 * frame
    elif action == MOVING:
        hop = [0.0, 1.6, 2.2, 0.6][frame]
    else:
        hop, gape = [(0.4, 0.4), (1.2, 1.6), (0.4, 0.8)][frame]
    out = []
    z = 2.2 + hop
    out.append(Ellipsoid((0.0, 0, z), (3.4, 3.0, 2.0), TOAD, part=1))
    out.append(Ellipsoid((1.9, 0, z - 0.4 - gape * 0.2), (1.6 + swell * 0.3, 1.8 + swell * 0.4, 1.1 + swell * 0.4),
                         TOAD_BELLY, part=2))
    for (dx, dy) in ((-1.0, 1.2), (0.6, -1.4), (-1.8, -0.6), (0.2, 0.4)):
        out.append(Mark((dx, dy, z + 1.95), "y", normal=(0, 0, 1), part=1))
    for sgn in (1, -1):
        eye = (2.0, sgn * 1.5, z + 1.3)
        out.append(Ellipsoid(eye, (0.8, 0.8, 0.8), Paint(["y", "Y", "L"]), part=3))
        out.append(Mark(add(eye, (0.75, 0, 0.1)), "K", normal=(1, 0, 0), part=3))
        leg = 0.6 + hop * 0.5
        out.append(Ellipsoid((-2.0 - leg * 0.6, sgn * 2.6, 1.0 + hop * 0.3), (2.0, 1.0, 0.9), TOAD, part=4))
        out.append(Cone((1.6, sgn * 1.8, z - 0.6), (2.4 + hop * 0.3, sgn * 2.2, 0.4), 0.45, TOAD, part=5, rb=0.4))
    if gape > 0.5:
        out.append(Mark((3.3, 0, z - 0.3), "e", normal=(1, 0, 0), part=2))
    return scaled(out, 1.4)


# ---------------------------------------------------------------------------------------
# villagers (idle and moving)

MILLER_BODY = Body(scale=1.04, girth=1.24)
FLOUR = Paint(["M", "w", "W"])


def miller(action, frame):
    b = MILLER_BODY
    look = {"torso": FLOUR, "arms": FLOUR, "sleeves": SKIN, "legs": Paint(["r", "R"]), "boots": BOOT,
            "belt": LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.0, arm_swing=1.4)
    if action == IDLE:
        p.hands = [(1.2, 3.6, 9.0), (1.2, -3.6, 9.0 + 0.3 * frame)]
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, r * 0.55), (r * 0.98, r * 1.02, r * 0.6), FLOUR, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, r * 0.6, 0, -r * 0.7), (r * 0.5, r * 0.75, r * 0.45),
                           HAIR_BROWN, part=7, axes=hm))
    return parts


HERBWIFE_BODY = Body(scale=0.94, girth=0.98)
SHAWL = Paint(["g", "G", "h"])


def herbwife(action, frame):
    b = HERBWIFE_BODY
    look = {"torso": SHAWL, "arms": SHAWL, "legs": Paint(["r", "R", "o"]), "boots": DARK_LEATHER,
            "belt": LEATHER, "skirt": Paint(["r", "R", "o"]), "hem_z": 0.4, "hem_r": 2.9, "long_robe": True}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=1.6, arm_swing=0.9)
    p.lean += 6
    p.hands[0] = (1.8, 3.2, 8.0)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.6, 0, 0.2), (r * 1.0, r * 1.02, r * 0.95), GREY, part=4,
                           axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -r * 0.9, 0, -0.2), (r * 0.6, r * 0.6, r * 0.6), GREY, part=4,
                           axes=hm))
    # the basket on her arm, herbs showing over its rim
    h = p.hands[0]
    parts.append(Ellipsoid(add(h, (0.2, 0.4, -1.0)), (1.4, 1.2, 1.0), STRAW, part=9))
    parts.append(Mark(add(h, (0.2, 0.4, 0.1)), "h", normal=(0, 0, 1), part=9))
    return parts


FARMHAND_BODY = Body(scale=1.02, girth=1.05)
SMOCK_BROWN = Paint(["r", "R", "o"])


def farmhand(action, frame):
    b = FARMHAND_BODY
    look = {"torso": SMOCK_BROWN, "arms": SMOCK_BROWN, "sleeves": SKIN, "legs": Paint(["N", "b"]), "boots": BOOT,
            "belt": DARK_LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.4, arm_swing=1.2)
    p.hands[1] = (1.6 + ([0, 0.5, 0, -0.5][frame] if action == MOVING else 0), -3.9, 9.6 + p.bob * 0.5)
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, r * 0.78), (r * 1.4, r * 1.4, r * 0.14), STRAW,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.5, 0, r * 0.98), (r * 0.74, r * 0.78, r * 0.42), STRAW,
                           part=4, axes=hm))
    # the pitchfork: a long haft, three tines at the top
    h = p.hands[1]
    top = add(h, (0.3, -0.1, 8.0))
    parts.append(Line(add(h, (-0.2, 0, -7.5)), top, ["R", "o"], part=45))
    for dy in (-0.7, 0.0, 0.7):
        parts.append(Line(add(top, (0, dy, 0)), add(top, (0, dy, 1.8)), ["m", "M"], part=46))
    return parts


FISHER_BODY = Body(scale=1.0, girth=1.02)
OILSKIN = Paint(["y", "Y", "L"])
JACKET = Paint(["n", "N", "b", "B"])


def fisher(action, frame):
    b = FISHER_BODY
    look = {"torso": JACKET, "arms": JACKET, "legs": Paint(["r", "R"]), "boots": Paint(["K", "k"]),
            "high_boots": True, "belt": DARK_LEATHER}
    p = stand(b, frame) if action == IDLE else walk(b, frame, stride=2.0, arm_swing=1.2)
    p.hands[1] = (2.2, -3.4, 10.0 + (0.4 * frame if action == IDLE else 0))
    parts, head_c, hm = build_body(b, p, look)
    r = b.head_r
    parts.append(Ellipsoid(head_point(head_c, hm, -0.4, 0, r * 0.35), (r * 1.05, r * 1.08, r * 0.85), OILSKIN,
                           part=4, axes=hm))
    parts.append(Ellipsoid(head_point(head_c, hm, -0.9, 0, r * 0.1), (r * 1.2, r * 1.15, r * 0.2), OILSKIN,
                           part=4, axes=hm))
    h = p.hands[1]
    tip = add(h, (4.5, -0.6, 6.5))
    parts.append(Line(add(h, (-1.0, 0, -1.5)), tip, ["R", "o"], part=45))
    parts.append(Line(tip, add(tip, (0.6, 0, -6.0)), ["w"], part=46))
    return parts


ACTORS = {
    "crow": (crow, (IDLE, MOVING, ATTACKING)),
    "adder": (adder, (IDLE, MOVING, ATTACKING)),
    "boar": (boar, (IDLE, MOVING, ATTACKING)),
    "tusker": (tusker, (IDLE, MOVING, ATTACKING)),
    "toad": (toad, (IDLE, MOVING, ATTACKING)),
    "miller": (miller, (IDLE, MOVING)),
    "herbwife": (herbwife, (IDLE, MOVING)),
    "farmhand": (farmhand, (IDLE, MOVING)),
    "fisher": (fisher, (IDLE, MOVING)),
}
# The beasts are seen from higher up, like the village's rat and wolf (actors.CAMERA).
CAMERA = {"crow": (44.0, 20.4, 1.15, 0.3), "adder": (52.0, 19.6, 1.1, 0.2), "boar": (46.0, 20.8, 1.2, 0.5),
          "tusker": (46.0, 21.2, 1.2, 0.5), "toad": (50.0, 20.0, 1.1, 0.3)}


# ---------------------------------------------------------------------------------------


def _raised(c):
    import props
    return props._raised(c)


def _strip(frames):
    out = Canvas(frames[0].width * len(frames), frames[0].height)
    for k, f in enumerate(frames):
        out.blit(f, k * f.width, 0)
    return out


def build_all(art_dir):
    cat = catalogue.entries()
    for _n, name, _p, _w in TILES:
        tiles.painted(name, TILE_PAINTERS[name]).save(os.path.join(art_dir, catalogue.file_name(name)))
    for _n, name, _g, _i, _w in OVERLAYS:
        c = Canvas(S, S)
        OVERLAY_PAINTERS[name](c)
        c.save(os.path.join(art_dir, catalogue.file_name(name)))
    sheets = {}
    for name, fn in ITEM_PAINTERS.items():
        sheets[name] = _raised(fn())
    for name, fn in ANIMATED.items():
        sheets[name] = _strip([fn(f) for f in range(cat[name]["frames"])])
    for actor, (model, acts) in ACTORS.items():
        for action in acts:
            frames = [actors.frame_rows(model, action, f, d, camera=CAMERA.get(actor)) for f in range(FRAMES[action])
                      for d in range(8)]
            sheets[f"{actor}-{action}"] = strip(frames)
    for _n, name, frames, facings, fw, fh, _w in SHEETS:
        c = sheets[name]
        if (c.width, c.height) != (frames * facings * fw, fh):
            raise ValueError(f"{name}: drawn {c.width} x {c.height}, the catalogue says {frames * facings * fw} x {fh}")
        c.save(os.path.join(art_dir, catalogue.file_name(name)))


if __name__ == "__main__":
    art = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "art"))
    build_all(art)
    catalogue.write_json(os.path.join(art, "sheets.json"))
    print(f"the south end's pictures written to {art}")
