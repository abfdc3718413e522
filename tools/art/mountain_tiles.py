"""The mountain's map tiles 5400-5437: 24 x 24, opaque, doubled by the game to one map cell.

Painted with the village tiles' rules (tiles.py): details keep off the outer pixel ring unless
the texture repeats every 24 pixels, so any two tiles meet on plain ground or on a pattern that
runs on across the seam; light from the top-left, shadows to the lower right. The ground
textures are gravel, scree, snow, ice, the mine's earth floor and the hold's flagstones; walls
(cliff faces, gallery walls, masonry) repeat sideways so that a row of them reads as one wall.
"""

import math

from canvas import Canvas
from common_drawing import conifer, coursed_blocks
from common_sheets import save_tiles, tile
from mountain_catalogue import TILES
from tiles import noise, outline_blob, shadow, spots

S = 24


# ---------------------------------------------------------------------------------------
# ground textures

def gravel(c, seed=201, stones=8):
    c.rect(0, 0, S, S, "m")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.10:
                c.set(x, y, "k")
            elif v > 0.90:
                c.set(x, y, "M")
    for (x, y) in spots(seed + 1, stones, margin=2):
        # a pebble: lit top-left pixel, body, shadow under it
        c.set(x, y, "w")
        c.set(x + 1, y, "M")
        c.set(x, y + 1, "M")
        c.set(x + 1, y + 1, "k")


def gravel_stones(c):
    gravel(c, seed=203, stones=5)
    for (cx, cy, r) in ((7.5, 8.5, 2.6), (16.5, 15.5, 3.2)):
        pts = outline_blob(c, lambda x, y, cx=cx, cy=cy, r=r: math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.25) < r,
                           "M", "w", "m")
        shadow(c, pts, 1, 1, "k", over=("m", "M"))
    # a tuft of hardy grass
    for (x, y) in ((15, 6), (17, 6), (16, 5), (5, 17), (7, 17), (6, 16)):
        c.set(x, y, "h" if y % 2 else "G")


def scree(c):
    c.rect(0, 0, S, S, "m")
    # many small angular stones in rows that slip downhill (repeats every 24)
    for k in range(34):
        x = int(noise(k, 1, 211) * S)
        y = int(noise(k, 2, 211) * S)
        w = 2 + int(noise(k, 3, 211) * 2)
        for i in range(w):
            c.set((x + i) % S, y % S, "M" if i < w - 1 else "k")
            c.set((x + i) % S, (y + 1) % S, "k" if i else "M")
        c.set(x % S, y % S, "w")
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == "m" and noise(x, y, 212) < 0.12:
                c.set(x, y, "k")


def mountain_path(c):
    c.rect(0, 0, S, S, "o")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, 221)
            if v < 0.12:
                c.set(x, y, "R")
            elif v > 0.93:
                c.set(x, y, "O")
    for (x, y) in spots(222, 5, margin=3):
        c.set(x, y, "w")
        c.set(x + 1, y, "M")
        c.set(x, y + 1, "m")
        c.set(x + 1, y + 1, "k")


def snow(c, seed=231, sparkle=5):
    c.rect(0, 0, S, S, "W")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.16:
                c.set(x, y, "w")
            elif v < 0.19:
                c.set(x, y, "C")
    for (x, y) in spots(seed + 1, sparkle, margin=2):
        c.set(x, y, "C")
        c.set(x + 1, y + 1, "c")


def snow_drift(c):
    snow(c, seed=241, sparkle=2)
    # wind ridges: long soft curves, lit on top, shaded below (repeat every 24)
    for k, y0 in enumerate((4, 12, 20)):
        for x in range(S):
            y = y0 + int(round(1.6 * math.sin(2 * math.pi * (x + k * 7) / S)))
            c.set(x, y % S, "C")
            c.set(x, (y + 1) % S, "c")
            c.set(x, (y - 1) % S, "W")


def snow_path(c):
    snow(c, seed=251, sparkle=1)
    for y in range(S):
        for x in range(S):
            if 3 <= x <= 20 and noise(x, y, 252) < 0.45:
                c.set(x, y, "w")
    # footprints, two by two along the path
    for k, y in enumerate(range(2, S, 6)):
        x = 8 if k % 2 else 13
        c.set(x, y, "M")
        c.set(x + 1, y, "M")
        c.set(x, y + 1, "c")
        c.set(x + 1, y + 1, "c")


def ice(c):
    c.rect(0, 0, S, S, "c")
    for y in range(S):
        for x in range(S):
            if noise(x, y, 261) < 0.18:
                c.set(x, y, "C")
    # cracks, and glints where the light catches the surface
    for k in range(3):
        x, y = 4 + k * 7, 3 + k * 5
        for s_ in range(7):
            c.set(x + s_, y + (s_ * (k + 1)) % 3, "B")
    for (x, y) in spots(262, 4, margin=3):
        c.set(x, y, "W")


def mine_floor(c, seed=271, rubble=False):
    c.rect(0, 0, S, S, "r")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.14:
                c.set(x, y, "K")
            elif v > 0.88:
                c.set(x, y, "R")
    for (x, y) in spots(seed + 1, 4 if not rubble else 9, margin=2):
        c.set(x, y, "m")
        c.set(x + 1, y, "k")
        c.set(x, y + 1, "k")
        if rubble:
            c.set(x - 1, y, "M")
            c.set(x, y - 1, "m")


def flagstones(c):
    """Big slabs in two offset rows of 12 x 12 with dark joints (repeats every 24)."""
    c.rect(0, 0, S, S, "k")
    for row in range(2):
        y0 = row * 12
        off = 6 if row else 0
        for k in range(3):
            x0 = k * 12 - off
            v = noise(k + row * 5, row, 281)
            body = "M" if v < 0.55 else "m"
            for yy in range(y0, y0 + 11):
                for xx in range(x0, x0 + 11):
                    key = body
                    if yy == y0 or xx == x0:
                        key = "w" if body == "M" else "M"
                    elif yy == y0 + 10 or xx == x0 + 10:
                        key = "m" if body == "M" else "k"
                    elif noise(xx, yy, 282) < 0.07:
                        key = "m" if body == "M" else "k"
                    c.set(xx % S, yy, key)


# ---------------------------------------------------------------------------------------
# rock: faces and tops

def rock_face(c, seed=301, top=True):
    """A cliff seen from the front: strata of stone, vertical cracks, lit at the top (repeats
    sideways)."""
    bands = [("M", 0, 6), ("m", 6, 13), ("M", 13, 18), ("m", 18, 24)]
    for key, y0, y1 in bands:
        for y in range(y0, y1):
            for x in range(S):
                k = key
                if y == y0:
                    k = "w" if key == "M" else "M"
                elif y == y1 - 1:
                    k = "k"
                elif noise(x, y, seed) < 0.10:
                    k = "k" if key == "m" else "m"
                c.set(x, y, k)
    # cracks: dark on the right, lit on the left
    for k in range(4):
        x = int(noise(k, 1, seed + 1) * S)
        y0 = int(noise(k, 2, seed + 1) * 12)
        for y in range(y0, min(S, y0 + 6 + k * 2)):
            xx = (x + (y - y0) // 4) % S
            c.set(xx, y, "K")
            c.set((xx - 1) % S, y, "M" if c.get((xx - 1) % S, y) == "m" else c.get((xx - 1) % S, y))
    if top:
        c.hline(0, S - 1, 0, "w")


def crag(c, seed=311, snowy=False):
    """Broken rock seen from above: lit facets and dark clefts (repeats every 24)."""
    c.rect(0, 0, S, S, "m")
    cells = []
    for k in range(7):
        cells.append((noise(k, 1, seed) * S, noise(k, 2, seed) * S))
    for y in range(S):
        for x in range(S):
            best, second, who = 1e9, 1e9, 0
            for i, (px, py) in enumerate(cells):
                for wx in (-S, 0, S):
                    for wy in (-S, 0, S):
                        d = math.hypot(x + 0.5 - px - wx, y + 0.5 - py - wy)
                        if d < best:
                            best, second, who = d, best, i
                        elif d < second:
                            second = d
            edge = second - best
            px, py = cells[who]
            # each facet tilts towards the top-left by its own amount
            tilt = noise(who, 3, seed)
            if edge < 1.0:
                k = "K"
            elif edge < 2.0:
                k = "k"
            elif tilt > 0.5:
                k = "M" if (x + y) % 7 else "w"
            else:
                k = "m"
            if snowy and edge > 2.0 and (tilt > 0.35 or noise(x, y, seed + 5) < 0.3):
                k = "W" if tilt > 0.6 else ("w" if tilt > 0.45 else "C")
            c.set(x, y, k)


def pine_over(c, ground, snowy):
    ground(c)
    layers = [(1, 5, 3.0), (5, 11, 6.0), (9, 17, 9.0), (13, 21, 10.5)]

    def boughs(x, y):
        lx = x + 0.5 - 12
        n = noise(x, y, 321)
        if snowy:
            # snow lies on the upper edge of each layer of boughs
            for top, bottom, half in layers:
                if top <= y <= top + 2 and abs(lx) < 1.0 + half * (y - top + 1) / (bottom - top):
                    return "W" if lx < 1 else "w"
        if lx < -1 and n < 0.6:
            return "h" if n < 0.25 else "G"
        return "g" if lx > 2 else "G"

    conifer(c, layers, 1.0, boughs, "w" if snowy else "h", "g", "c" if snowy else "k",
            ("W", "w", "C") if snowy else ("m", "M"))


def boulder(c):
    snow(c, seed=331, sparkle=2)
    cx, cy = 11.5, 12.5

    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15)
        return d < 8.8 + 0.8 * math.sin(math.atan2(y - cy, x - cx) * 3 + 2)

    def fill(x, y):
        u, v = (x + 0.5 - cx) / 8.8, (y + 0.5 - cy) / 8.8
        lit = -(u * 0.7 + v * 0.7) + noise(x, y, 332) * 0.3
        if v < -0.35 + noise(x, 1, 333) * 0.2:
            return "W" if lit > 0.2 else "C"   # the snow cap
        if lit > 0.5:
            return "M"
        if lit > -0.2:
            return "m"
        return "k"

    pts = outline_blob(c, inside, fill, "w", "k")
    shadow(c, pts, 2, 2, "c", over=("W", "w", "C"))


def torrent(c):
    """Icy water rushing north to south: dark troughs, pale streaks and foam (repeats)."""
    for y in range(S):
        for x in range(S):
            v = noise(x, 0, 341)
            k = "b" if v < 0.35 else "B"
            c.set(x, y, k)
    for k in range(9):
        x = int(noise(k, 1, 342) * S)
        y0 = int(noise(k, 2, 342) * S)
        ln = 4 + int(noise(k, 3, 342) * 6)
        for s_ in range(ln):
            c.set(x, (y0 + s_) % S, "c" if s_ < ln - 2 else "C")
    for (x, y) in spots(343, 6, margin=0):
        c.set(x, y, "W")
        c.set((x + 1) % S, y, "C")


def chasm(c):
    c.rect(0, 0, S, S, "K")
    for y in range(S):
        for x in range(S):
            if noise(x, y, 351) < 0.08:
                c.set(x, y, "n")
            elif noise(x, y, 352) < 0.04:
                c.set(x, y, "k")
    # a faint mist far below
    for x in range(S):
        if noise(x, 3, 353) < 0.5:
            c.set(x, 15, "N")


def rope_bridge(c, ns):
    """Planks across a chasm with a rope along each side; painted north to south, turned for
    west to east."""
    t = Canvas(S, S)
    chasm(t)
    for y in range(S):
        plank = y // 4
        for x in range(4, 20):
            k = "o"
            if y % 4 == 0:
                k = "O"
            elif y % 4 == 3:
                k = "K"
            elif noise(plank, x, 361) < 0.12:
                k = "R"
            t.set(x, y, k)
    for x0 in (2, 20):
        t.vline(x0, 0, S - 1, "K")
        t.vline(x0 + 1, 0, S - 1, "O")
        for y in range(0, S, 4):
            t.set(x0 + 1, y + 2, "o")
    for y in range(1, S, 4):
        t.set(3, y, "y")
        t.set(20, y, "y")
    if ns:
        c.px = t.px
    else:
        for y in range(S):
            for x in range(S):
                c.set(x, y, t.get(y, x))


# ---------------------------------------------------------------------------------------
# the mine

def rails(c, ns):
    t = Canvas(S, S)
    mine_floor(t, seed=371)
    for y in (2, 8, 14, 20):
        for x in range(3, 21):
            t.set(x, y, "o" if x < 20 else "r")
            t.set(x, y + 1, "R")
        t.set(2, y, "K")
        t.set(21, y + 1, "K")
    for x in (7, 16):
        t.vline(x - 1, 0, S - 1, "k")
        t.vline(x, 0, S - 1, "w")
        t.vline(x + 1, 0, S - 1, "M")
    if ns:
        c.px = t.px
    else:
        for y in range(S):
            for x in range(S):
                c.set(x, y, t.get(y, x))


def mine_wall(c, seed=381):
    """Rough gallery rock: dark facets lit a little on the top-left (repeats every 24)."""
    crag(c, seed=seed)
    for y in range(S):
        for x in range(S):
            k = c.get(x, y)
            c.set(x, y, {"w": "m", "M": "m", "m": "k", "k": "K", "K": "X"}.get(k, k))
    # the wall's foot, where it meets the floor
    c.hline(0, S - 1, 23, "X")


def timber_prop(c):
    mine_wall(c, seed=391)
    for x0 in (3, 18):
        c.rect(x0, 4, 3, 20, "K")
        c.vline(x0, 5, 23, "o")
        c.vline(x0 + 1, 5, 23, "R")
    c.rect(0, 2, S, 4, "K")
    c.hline(0, S - 1, 3, "o")
    c.hline(0, S - 1, 4, "R")
    for x in range(0, S, 6):
        c.set(x + 2, 4, "r")


def ore_vein(c):
    mine_wall(c, seed=401)
    for k in range(18):
        t = k / 17.0
        x = int(2 + t * 19)
        y = int(18 - t * 13 + 2 * math.sin(t * 6))
        c.set(x, y, "Y" if k % 3 else "L")
        c.set(x + 1, y, "y")
        if k % 4 == 0:
            c.set(x, y - 1, "L")


def crystal_wall(c):
    mine_wall(c, seed=411)
    for (x0, y0, h) in ((5, 17, 9), (11, 19, 12), (16, 16, 7), (19, 20, 5)):
        for j in range(h):
            half = max(0, (h - j) // 4)
            for i in range(-half - 1, half + 2):
                x, y = x0 + i, y0 - j
                if 0 < x < S - 1 and 0 < y < S - 1:
                    k = "T" if i <= 0 else "t"
                    if abs(i) == half + 1:
                        k = "b"
                    c.set(x, y, k)
        c.set(x0, y0 - h + 1, "W")


def mine_mouth(c):
    rock_face(c, seed=421)
    # a dark opening framed by timber: posts and a lintel
    for y in range(6, S):
        for x in range(6, 18):
            c.set(x, y, "K" if y > 7 else "n")
    for x in range(7, 17):
        c.set(x, 7, "n")
    for x0 in (4, 18):
        c.rect(x0, 4, 2, 20, "K")
        c.vline(x0, 5, 23, "o")
        c.vline(x0 + 1, 5, 23, "R")
    c.rect(3, 2, 18, 3, "K")
    c.hline(4, 19, 3, "O")
    c.hline(4, 19, 4, "R")
    # rails running in
    for x in (9, 14):
        c.vline(x, 16, 23, "M")


# ---------------------------------------------------------------------------------------
# the hold

def masonry(c, seed=431):
    """Dressed stone in courses of 6, joints offset by half a block (repeats every 24)."""
    c.rect(0, 0, S, S, "m")

    def mortar(x0, y0):
        for xx in range(x0, x0 + 8):
            c.set(xx % S, y0 + 5, "k")
        c.vline((x0 + 7) % S, y0, y0 + 5, "k")

    coursed_blocks(c, 6, 8, 3, (7, 5), 4, seed, lambda v: "M" if v < 0.6 else "m",
                   lit={"M": "w", "m": "M"}, dark={"M": "m", "m": "k"}, after=mortar)


def hold_window(c):
    masonry(c, seed=441)
    x0, y0, w, h = 7, 5, 10, 11
    c.rect(x0 - 1, y0 - 1, w + 2, h + 2, "K")
    c.rect(x0, y0, w, h, "n")
    # shutters thrown open on either side, the warm light inside
    c.rect(x0 + 2, y0 + 2, w - 4, h - 4, "y")
    c.rect(x0 + 3, y0 + 3, w - 6, h - 6, "Y")
    c.set(x0 + 3, y0 + 3, "L")
    c.vline(x0 + w // 2, y0, y0 + h - 1, "r")
    c.hline(x0, x0 + w - 1, y0 + h // 2, "r")
    for xs in (x0 - 4, x0 + w + 1):
        c.rect(xs, y0, 3, h, "R")
        c.vline(xs, y0, y0 + h - 1, "o")
        c.hline(xs, xs + 2, y0 + 3, "r")
        c.hline(xs, xs + 2, y0 + 7, "r")
    c.hline(x0 - 1, x0 + w, y0 + h + 1, "w")


def hold_door(c):
    masonry(c, seed=451)
    x0, x1, y0 = 6, 17, 4
    for y in range(y0, S):
        for x in range(x0, x1 + 1):
            ax = abs(x + 0.5 - 12)
            if y < y0 + 4 and ax > 6 - (y0 + 4 - y) * 1.4:
                continue
            edge = x in (x0, x1) or (y < y0 + 4 and ax > 6 - (y0 + 5 - y) * 1.4)
            if edge:
                c.set(x, y, "K")
                continue
            plank = (x - x0) % 4
            c.set(x, y, "R" if plank == 0 else ("o" if plank == 1 else ("R" if plank == 2 else "r")))
    for y in (9, 16):
        c.hline(x0 + 1, x1 - 1, y, "k")
        c.hline(x0 + 1, x1 - 1, y + 1, "m")
    c.set(14, 12, "M")
    c.set(15, 13, "w")
    c.set(14, 13, "k")


def slate_roof(c, ridge):
    """Grey slates in staggered rows; snow along the ridge, icicles under the eave."""
    c.rect(0, 0, S, S, "m")
    for row in range(S // 4):
        y0 = row * 4
        off = 3 if row % 2 else 0
        for x in range(S):
            k = (x + off) % 6
            if k == 0:
                c.set(x, y0, "M")
                c.set(x, y0 + 1, "M")
            if k == 5:
                c.set(x, y0 + 1, "k")
                c.set(x, y0 + 2, "k")
            c.set(x, y0 + 3, "k" if k != 2 else "K")
    if ridge:
        c.rect(0, 0, S, 6, "W")
        for x in range(S):
            d = 6 + int(round(1.2 * math.sin(2 * math.pi * x / 12)))
            for y in range(5, d + 1):
                c.set(x, y, "W" if y < d else "C")
            c.set(x, 0, "w")
        c.hline(0, S - 1, 0, "C")
    else:
        c.rect(0, 19, S, 3, "k")
        c.hline(0, S - 1, 19, "K")
        c.hline(0, S - 1, 20, "M")
        c.rect(0, 22, S, 2, "K")
        for x in range(1, S, 3):
            ln = 1 + int(noise(x, 9, 461) * 3)
            for y in range(21, 21 + ln + 1):
                if y < S:
                    c.set(x, y, "C" if y < 21 + ln else "c")


def palisade(c):
    snow(c, seed=471, sparkle=1)
    for k in range(4):
        x0 = k * 6
        for y in range(3, 22):
            for x in range(x0, x0 + 6):
                lx = x - x0
                if y < 6 and abs(lx + 0.5 - 3) > (y - 2) * 1.1:
                    continue
                k_ = "O" if lx == 1 else ("o" if lx in (2, 3) else ("R" if lx == 4 else "K"))
                if lx == 0:
                    k_ = "K"
                c.set(x, y, k_)
        c.set(x0 + 3, 3, "W")
    c.hline(0, S - 1, 12, "r")
    c.hline(0, S - 1, 13, "R")
    c.hline(0, S - 1, 22, "k")


def forge(c):
    flagstones(c)
    pts = outline_blob(c, lambda x, y: 2 <= x <= 21 and 5 <= y <= 21, "m", "M", "k")
    for y in range(8, 19):
        for x in range(6, 18):
            c.set(x, y, "K")
    for y in range(11, 18):
        for x in range(7, 17):
            v = noise(x, y, 481)
            c.set(x, y, "E" if v < 0.3 else ("e" if v < 0.65 else ("Y" if v < 0.8 else "d")))
    c.hline(2, 21, 5, "w")
    shadow(c, pts, 1, 1, "K", over=("M", "m", "w", "k"))


def stone_steps(c):
    c.rect(0, 0, S, S, "m")
    for y0 in range(0, S, 6):
        c.hline(0, S - 1, y0, "w")
        c.hline(0, S - 1, y0 + 1, "M")
        c.hline(0, S - 1, y0 + 2, "M")
        c.hline(0, S - 1, y0 + 4, "k")
        c.hline(0, S - 1, y0 + 5, "K")
        for x in range(S):
            if noise(x, y0, 491) < 0.15:
                c.set(x, y0 + 2, "m")
    for y in range(S):
        c.set(0, y, "k")
        c.set(S - 1, y, "k")


def beacon(c):
    flagstones(c)
    cx, cy = 11.5, 12.5
    pts = outline_blob(c, lambda x, y: math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2) < 10.0,
                       lambda x, y: "M" if (x + y) % 5 else "m", "w", "m")
    inner = [(x, y) for y in range(S) for x in range(S) if math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2) < 6.0]
    for (x, y) in inner:
        c.set(x, y, "k" if y > cy - 3 else "K")
    for (x, y) in inner:
        if (x, y) in inner and y > cy + 1 and noise(x, y, 501) < 0.3:
            c.set(x, y, "r")
    shadow(c, pts, 2, 1, "k", over=("M", "m", "w"))


def icefall(c):
    rock_face(c, seed=511)
    for (x0, w) in ((5, 4), (10, 5), (16, 3)):
        for y in range(0, S):
            for x in range(x0, x0 + w):
                wob = int(1.2 * math.sin(y * 0.6 + x0))
                if x + wob < x0 or x + wob >= x0 + w:
                    continue
                k = "C" if x == x0 else ("T" if (x + y) % 5 == 0 else "c")
                if x == x0 + w - 1:
                    k = "B"
                c.set(x, y, k)
    for x in range(3, 21):
        c.set(x, 22, "C")
        c.set(x, 23, "W" if noise(x, 23, 512) < 0.5 else "C")


PAINTERS = {
    "gravel": lambda c: gravel(c),
    "gravel-stones": gravel_stones,
    "scree": scree,
    "mountain-path": mountain_path,
    "snow": lambda c: snow(c),
    "snow-drift": snow_drift,
    "snow-path": snow_path,
    "ice": ice,
    "cliff": lambda c: rock_face(c),
    "high-crag": lambda c: crag(c),
    "high-crag-snow": lambda c: crag(c, seed=313, snowy=True),
    "snow-pine": lambda c: pine_over(c, lambda cc: snow(cc, seed=233, sparkle=2), True),
    "mountain-pine": lambda c: pine_over(c, lambda cc: gravel(cc, seed=205, stones=4), False),
    "snow-boulder": boulder,
    "torrent": torrent,
    "rope-bridge-ns": lambda c: rope_bridge(c, True),
    "rope-bridge-ew": lambda c: rope_bridge(c, False),
    "chasm": chasm,
    "mine-floor": lambda c: mine_floor(c),
    "rails-ns": lambda c: rails(c, True),
    "rails-ew": lambda c: rails(c, False),
    "mine-wall": lambda c: mine_wall(c),
    "timber-prop": timber_prop,
    "ore-vein": ore_vein,
    "crystal-wall": crystal_wall,
    "mine-mouth": mine_mouth,
    "hold-wall": lambda c: masonry(c),
    "hold-window": hold_window,
    "hold-door": hold_door,
    "slate-ridge": lambda c: slate_roof(c, True),
    "slate-eave": lambda c: slate_roof(c, False),
    "flagstones": flagstones,
    "log-palisade": palisade,
    "forge": forge,
    "stone-steps": stone_steps,
    "beacon": beacon,
    "icefall": icefall,
    "mine-rubble": lambda c: mine_floor(c, seed=273, rubble=True),
}


def build(name):
    return tile(PAINTERS[name], name)


def build_all(art_dir):
    save_tiles(PAINTERS, TILES, art_dir)
