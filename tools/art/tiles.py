"""Map tiles 5001-5036: 24 x 24, opaque; the game doubles each to one 48 x 48 map cell.

Every tile is painted from a few shared ground textures (grass, dirt, cobbles, water, forest
floor) plus the thing standing on it. Two rules keep the map seamless:
- texture details never touch the outer pixel ring of a tile unless the texture repeats
  every 24 pixels (water, furrows, cobbles), so any two tiles meet on their plain ground colour
  or on a pattern that continues across the seam;
- shore banks follow edge profiles that repeat every 24 pixels, shared by the straight,
  corner and inner-corner pieces, so a bank runs on unbroken from tile to tile.
Light comes from the top-left: raised things are lit on their upper left and cast their
shadow to the lower right.
"""

import math
import os

from canvas import Canvas
from catalogue import TILES, file_name

S = 24


def noise(x, y, seed=0):
    """A repeatable value in [0, 1) for a pixel (wrapped to the tile) and a seed."""
    x, y = x % S, y % S
    n = (x * 374761393 + y * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def spots(seed, count, margin=2, size=S):
    """count repeatable positions inside the tile, kept margin pixels off the edges."""
    out = []
    k = 0
    while len(out) < count and k < count * 20:
        x = margin + int(noise(k, 7, seed) * (size - 2 * margin))
        y = margin + int(noise(k, 13, seed) * (size - 2 * margin))
        k += 1
        if all(abs(x - a) + abs(y - b) > 3 for a, b in out):
            out.append((x, y))
    return out


# ---------------------------------------------------------------------------------------
# ground textures

GRASS = "h"


def grass(c, seed=1, tufts=9, light=5, dense=False):
    c.rect(0, 0, S, S, GRASS)
    for (x, y) in spots(seed, tufts):
        # a tuft: two dark blades with a lit tip between them
        c.set(x, y, "G")
        c.set(x + 2, y, "G")
        c.set(x + 1, y - 1, "G")
        if dense:
            c.set(x + 1, y, "G")
    for (x, y) in spots(seed + 50, light):
        c.set(x, y, "H")


def grass_at(x, y, seed=1):
    """The grass of `grass` at one pixel (for banks and corners)."""
    c = Canvas(S, S)
    grass(c, seed)
    return c.get(x % S, y % S)


def dirt(c, seed=3, pebbles=False):
    c.rect(0, 0, S, S, "o")
    for (x, y) in spots(seed, 10, margin=1):
        c.set(x, y, "R")
    for (x, y) in spots(seed + 9, 6, margin=1):
        c.set(x, y, "O")
    if pebbles:
        for (x, y) in spots(seed + 21, 4, margin=3):
            c.set(x, y, "M")
            c.set(x + 1, y, "m")
            c.set(x, y + 1, "m")
            c.set(x - 1, y, "w")
        # two cart ruts, faint, west to east
        for x in range(S):
            if noise(x, 5, seed) > 0.25:
                c.set(x, 8, "R")
            if noise(x, 9, seed) > 0.25:
                c.set(x, 16, "R")


def cobbles(c, seed=5, moss=False):
    """Rows of stones 6 x 6 with dark joints; alternate rows offset by 3 (repeats every 24)."""
    c.rect(0, 0, S, S, "k")
    for row in range(4):
        y0 = row * 6
        off = 3 if row % 2 else 0
        for k in range(5):
            x0 = k * 6 - off
            v = noise(k + row * 7, row, seed)
            body = "m"
            for yy in range(y0, y0 + 5):
                for xx in range(x0, x0 + 5):
                    edge_x = xx == x0 or xx == x0 + 4
                    edge_y = yy == y0 or yy == y0 + 4
                    if edge_x and edge_y:
                        continue   # round the corners
                    key = body
                    if yy == y0 or xx == x0:
                        # worn stones catch more light than the rest
                        key = "w" if v > 0.8 and yy == y0 and xx < x0 + 3 else "M"
                    elif yy == y0 + 4 or xx == x0 + 4:
                        key = "k"
                    c.set(xx % S, yy, key)
            # joints: darkest under each stone, where the light does not reach
            for xx in range(x0, x0 + 6):
                c.set(xx % S, y0 + 5, "K" if (xx - x0) in (1, 2, 3) else "k")
    if moss:
        for (x, y) in spots(seed + 3, 14, margin=0):
            if c.get(x, y) == "k":
                c.set(x, y, "G")
        for y in range(S):
            for x in range(S):
                if c.get(x, y) == "k" and noise(x, y, seed + 8) < 0.35:
                    c.set(x, y, "G")


def water_at(x, y, seed=11):
    """Deep water: slate blue with darker wave troughs and pale glints (repeats every 24)."""
    v = "B"
    # wave dashes on a staggered lattice so the surface reads as moving water
    for k in range(6):
        wx = int(noise(k, 1, seed) * S)
        wy = int(noise(k, 2, seed) * S)
        ln = 3 + int(noise(k, 3, seed) * 3)
        if (y - wy) % S == 0 and 0 <= (x - wx) % S < ln:
            v = "b"
        if (y - wy) % S == 1 and 1 <= (x - wx) % S < ln - 1:
            v = "c" if k % 2 == 0 else v
    return v


def water(c, seed=11):
    for y in range(S):
        for x in range(S):
            c.set(x, y, water_at(x, y, seed))


def forest_floor(c, seed=13):
    c.rect(0, 0, S, S, "G")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.12:
                c.set(x, y, "g")
    for (x, y) in spots(seed + 2, 7, margin=2):
        c.set(x, y, "R")
        c.set(x + 1, y + 1, "r")
    for (x, y) in spots(seed + 4, 4, margin=2):
        c.set(x, y, "h")


# ---------------------------------------------------------------------------------------
# shores: land masks from repeating edge profiles

def _profile(t, phase, depth=5.0, amp=1.2):
    """How far a bank reaches into the tile at position t along its edge (repeats every 24)."""
    a = 2 * math.pi * t / S
    return depth + amp * math.sin(a + phase) + 0.6 * math.sin(2 * a + phase * 1.7)


def bank_n(x, y):
    return y + 0.5 < _profile(x + 0.5, 0.3)


def bank_s(x, y):
    return (S - 1 - y) + 0.5 < _profile(x + 0.5, 2.1, depth=4.0)


def bank_w(x, y):
    return x + 0.5 < _profile(y + 0.5, 1.2)


def bank_e(x, y):
    return (S - 1 - x) + 0.5 < _profile(y + 0.5, 4.0)


def shore(c, land, grass_seed=1):
    """Water with land where land(x, y): grass on top, a dark lip along the land's edge, the
    earth face of the bank where it faces the viewer (south), and a line of foam."""
    for y in range(S):
        for x in range(S):
            c.set(x, y, water_at(x, y))
    is_land = [[land(x, y) for x in range(S)] for y in range(S)]

    def L(x, y):
        # outside the tile, follow the same masks (the neighbour continues the bank)
        return land(x, y)

    for y in range(S):
        for x in range(S):
            if is_land[y][x]:
                k = grass_at(x, y, grass_seed)
                if not L(x, y + 1) or not L(x + 1, y) or not L(x - 1, y):
                    k = "G"
                c.set(x, y, k)
    for y in range(S):
        for x in range(S):
            if is_land[y][x]:
                continue
            if L(x, y - 1):
                c.set(x, y, "R")          # the bank's earth face, lit at the top
            elif L(x, y - 2) and not L(x, y - 1):
                c.set(x, y, "r")
            elif L(x - 1, y) or L(x + 1, y) or L(x, y + 1):
                c.set(x, y, "c")          # foam at the waterline
            elif L(x, y - 3):
                c.set(x, y, "c")


SHORES = {
    "shore-n": bank_n,
    "shore-e": bank_e,
    "shore-s": bank_s,
    "shore-w": bank_w,
    "shore-nw": lambda x, y: bank_n(x, y) or bank_w(x, y),
    "shore-ne": lambda x, y: bank_n(x, y) or bank_e(x, y),
    "shore-sw": lambda x, y: bank_s(x, y) or bank_w(x, y),
    "shore-se": lambda x, y: bank_s(x, y) or bank_e(x, y),
}

# inner corners, drawn as overlays over water: land only where both banks meet
INNER = {
    "nw": lambda x, y: bank_n(x, y) and bank_w(x, y) or (x + y < 7.5 and x >= 0 and y >= 0),
    "ne": lambda x, y: bank_n(x, y) and bank_e(x, y) or ((S - 1 - x) + y < 7.5 and x < S and y >= 0),
    "sw": lambda x, y: bank_s(x, y) and bank_w(x, y) or (x + (S - 1 - y) < 6.5 and x >= 0 and y < S),
    "se": lambda x, y: bank_s(x, y) and bank_e(x, y) or ((S - 1 - x) + (S - 1 - y) < 6.5 and x < S and y < S),
}


# ---------------------------------------------------------------------------------------
# things on the ground

def outline_blob(c, inside, fill, light, shade, ink="K", extra_shade=None):
    """Paint a lit blob: fill where inside(x, y), lit on its upper-left edge, shaded on the
    lower-right, with an ink outline."""
    pts = {(x, y) for y in range(S) for x in range(S) if inside(x, y)}
    for (x, y) in pts:
        k = fill(x, y) if callable(fill) else fill
        if (x - 1, y) not in pts or (x, y - 1) not in pts:
            k = light
        elif (x + 1, y) not in pts or (x, y + 1) not in pts:
            k = shade
        c.set(x, y, k)
    for (x, y) in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in pts and 0 <= q[0] < S and 0 <= q[1] < S:
                c.set(q[0], q[1], ink)
    return pts


def shadow(c, pts, dx=2, dy=2, key="G", over=("h", "H")):
    """Cast shadow to the lower right of a set of points, only over the listed ground keys."""
    for (x, y) in list(pts):
        q = (x + dx, y + dy)
        if 0 <= q[0] < S and 0 <= q[1] < S and q not in pts and c.get(*q) in over:
            c.set(q[0], q[1], key)


def tree(c):
    grass(c, seed=21, tufts=6)
    # trunk foot and its shadow
    for y in range(16, 22):
        for x in range(10, 14):
            c.set(x, y, "R" if x < 12 else "r")
    for x in range(12, 18):
        for y in range(20, 23):
            if c.get(x, y) in "hH" and (x - 12) + (y - 20) < 6:
                c.set(x, y, "G")
    cx, cy, r = 11.5, 9.5, 9.6

    def canopy(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.08)
        wob = 0.9 * math.sin(math.atan2(y - cy, x - cx) * 7)
        return d < r + wob

    def leaf(x, y):
        # clumps: lit where the local clump faces the top-left
        u = (x - cx) / r
        v = (y - cy) / r
        lit = -(u * 0.7 + v * 0.7)
        n = noise(x, y, 23)
        if lit + n * 0.5 > 0.55:
            return "H"
        if lit + n * 0.5 > 0.05:
            return "h"
        if lit + n * 0.4 > -0.45:
            return "G"
        return "g"

    outline_blob(c, canopy, leaf, "h", "g")
    # a few darker leaf clusters for texture
    for (x, y) in spots(24, 7, margin=5):
        if canopy(x, y) and canopy(x + 1, y + 1):
            c.set(x, y, "G")
            c.set(x + 1, y, "g" if c.get(x + 1, y) in "Gg" else "G")


def pine(c):
    forest_floor(c)
    for y in range(19, 23):
        for x in range(10, 14):
            c.set(x, y, "r" if x > 11 else "R")
    layers = [(2, 5, 3.0), (6, 11, 6.0), (10, 17, 9.0), (14, 21, 11.0)]

    def inside(x, y):
        for top, bottom, half in layers:
            if top <= y <= bottom:
                t = (y - top) / (bottom - top)
                if abs(x + 0.5 - 12) <= 1.0 + half * t:
                    return True
        return False

    def fill(x, y):
        lx = x + 0.5 - 12
        n = noise(x, y, 31)
        if lx < -1 and n < 0.6:
            return "h" if n < 0.25 else "G"
        return "g" if lx > 2 else "G"

    pts = outline_blob(c, inside, fill, "h", "g")
    shadow(c, pts, 2, 1, "g", over=("G",))


def timber_frame(c, top_beam=2):
    """Plaster between dark beams: the base of the house walls."""
    c.rect(0, 0, S, S, "S")
    for y in range(S):
        for x in range(S):
            if noise(x, y, 41) < 0.08:
                c.set(x, y, "s")
    # eave shadow under the roof, beams, posts at both edges, stone footing
    c.rect(0, 0, S, top_beam, "r")
    c.rect(0, top_beam, S, 1, "R")
    c.rect(0, top_beam + 1, S, 1, "s")
    for x in (0, 1, 22, 23):
        c.vline(x, top_beam, 19, "R" if x in (0, 22) else "r")
    c.rect(0, 17, S, 2, "R")
    c.hline(0, S - 1, 18, "r")
    c.rect(0, 19, S, 5, "m")
    for x in range(S):
        c.set(x, 19, "M")
        c.set(x, 23, "k")
    for x0 in range(0, S, 6):
        c.vline(x0 + (3 if (x0 // 6) % 2 else 0), 20, 22, "k")
    c.hline(0, S - 1, 21, "k")
    for x0 in range(0, S, 6):
        c.set((x0 + (0 if (x0 // 6) % 2 else 3)) % S, 22, "k")


def wall_window(c):
    timber_frame(c)
    # window: frame, dark glass with a glint, cross bars, a sill
    x0, y0, w, h = 6, 5, 12, 10
    c.rect(x0, y0, w, h, "R")
    c.rect(x0 + 1, y0 + 1, w - 2, h - 2, "N")
    c.rect(x0 + 1, y0 + 1, w - 2, 1, "b")
    c.rect(x0 + 1, y0 + 1, 1, h - 2, "b")
    c.set(x0 + 2, y0 + 2, "c")
    c.set(x0 + 3, y0 + 2, "c")
    c.set(x0 + 2, y0 + 3, "c")
    c.set(x0 + 8, y0 + 6, "B")
    c.vline(x0 + w // 2, y0 + 1, y0 + h - 2, "R")
    c.hline(x0 + 1, x0 + w - 2, y0 + h // 2, "R")
    c.hline(x0 - 1, x0 + w, y0 + h, "o")
    c.hline(x0 - 1, x0 + w, y0 + h + 1, "r")
    c.hline(x0, x0 + w - 1, y0 - 1, "r")
    for y in range(y0, y0 + h):
        c.set(x0 - 1, y, "K")
        c.set(x0 + w, y, "K")
    c.hline(x0, x0 + w - 1, y0 - 1, "K")


def wall(c):
    timber_frame(c)
    # a diagonal brace between the beams
    for k in range(14):
        x, y = 4 + k, 16 - k
        c.set(x, y, "R")
        c.set(x + 1, y, "r")
    c.vline(11, 4, 16, "R")
    c.vline(12, 4, 16, "r")


def door(c):
    timber_frame(c)
    x0, x1, y0 = 6, 17, 5
    # arched dark frame, planks, iron bands, a ring handle, the step
    for y in range(y0, 20):
        for x in range(x0, x1 + 1):
            ax = abs(x + 0.5 - 12)
            if y < y0 + 3 and ax > 6 - (y0 + 3 - y) * 1.6:
                continue
            edge = x in (x0, x1) or (y < y0 + 3 and ax > 6 - (y0 + 4 - y) * 1.6)
            if edge:
                c.set(x, y, "K")
                continue
            plank = (x - x0) % 3
            c.set(x, y, "o" if plank == 1 else ("R" if plank == 2 else "O"))
    c.hline(x0 + 1, x1 - 1, 8, "k")
    c.hline(x0 + 1, x1 - 1, 15, "k")
    c.set(14, 11, "Y")
    c.set(14, 12, "y")
    c.set(15, 11, "L")
    c.rect(5, 20, 14, 2, "M")
    c.hline(5, 18, 20, "w")
    c.hline(5, 18, 22, "k")


def roof(c, ridge):
    """Red clay tiles in staggered rows; the ridge tile has the ridge cap along its top, the
    eave tile the overhang and its shadow along its bottom."""
    c.rect(0, 0, S, S, "e")
    for row in range(S // 4):
        y0 = row * 4
        off = 2 if row % 2 else 0
        for x in range(S):
            k = (x + off) % 4
            # each tile: lit left column, dark right column, a dark lower lip
            if k == 0:
                c.set(x, y0, "E")
                c.set(x, y0 + 1, "E")
            if k == 3:
                c.set(x, y0 + 1, "d")
                c.set(x, y0 + 2, "d")
            c.set(x, y0 + 3, "d")
        for x in range(S):
            if (x + off) % 4 in (1, 2):
                c.set(x, y0 + 3, "K" if (x + off) % 4 == 2 else "d")
    if ridge:
        c.rect(0, 0, S, 4, "d")
        c.hline(0, S - 1, 0, "K")
        c.hline(0, S - 1, 1, "E")
        for x in range(0, S, 4):
            c.set(x, 2, "e")
            c.set(x + 3, 2, "K")
        c.hline(0, S - 1, 4, "K")
    else:
        c.rect(0, 19, S, 5, "r")
        c.hline(0, S - 1, 19, "K")
        c.hline(0, S - 1, 20, "R")
        c.hline(0, S - 1, 23, "K")
        for x in range(0, S, 6):
            c.set(x + 2, 21, "r")
            c.set(x + 2, 22, "K")


def fence_ew(c):
    grass(c, seed=51, tufts=6)
    for y, light in ((9, True), (14, False)):
        c.hline(0, S - 1, y - 1, "K")
        c.hline(0, S - 1, y, "O" if light else "o")
        c.hline(0, S - 1, y + 1, "R")
        c.hline(0, S - 1, y + 2, "K")
    for x in (5, 17):
        c.rect(x - 1, 4, 4, 15, "K")
        c.vline(x, 5, 17, "O")
        c.vline(x + 1, 5, 17, "R")
        c.set(x, 4, "o")
        c.set(x + 1, 4, "o")
        c.hline(x + 2, x + 3, 18, "G")
        c.hline(x + 2, x + 3, 17, "G")


def fence_ns(c):
    grass(c, seed=52, tufts=6)
    for x in (9, 14):
        c.vline(x - 1, 0, S - 1, "K")
        c.vline(x, 0, S - 1, "O" if x == 9 else "o")
        c.vline(x + 1, 0, S - 1, "R")
        c.vline(x + 2, 0, S - 1, "K")
    for y in (4, 16):
        c.rect(9, y - 3, 6, 7, "K")
        c.rect(10, y - 2, 4, 2, "o")
        c.hline(10, 11, y - 2, "O")
        c.rect(10, y, 4, 3, "R")
        c.vline(10, y, y + 2, "o")
        c.hline(15, 16, y + 2, "G")


def field(c, crops=False):
    for y in range(S):
        k = "O o R r".split()[y % 4]
        c.hline(0, S - 1, y, k)
    for x in range(S):
        for y in range(S):
            if noise(x, y, 61) < 0.07:
                c.set(x, y, "R" if y % 4 < 2 else "o")
    if crops:
        # cabbages in rows on the ridges, leaves lit from the top-left
        for row in range(3):
            y = 4 + row * 8
            for k in range(3):
                x = 4 + k * 8 + (4 if row % 2 else 0)
                x %= S

                def inside(px, py, x=x, y=y):
                    return math.hypot(px + 0.5 - x, (py + 0.5 - y) * 1.2) < 3.1

                pts = outline_blob(c, inside, "h", "H", "G", ink="g")
                c.set(x, y, "G")
                c.set(x - 1, y - 1, "H")


def flowers(c):
    grass(c, seed=71, tufts=5)
    keys = ["E", "L", "W", "q", "E", "L"]
    for i, (x, y) in enumerate(spots(72, 16, margin=2)):
        k = keys[i % len(keys)]
        c.set(x, y + 1, "G")
        c.set(x, y, k)
        if i % 3 == 0:
            c.set(x + 1, y, k)
            c.set(x, y - 1, k)
            c.set(x + 1, y - 1, "Y" if k != "L" else "y")


def well(c):
    grass(c, seed=81, tufts=5)
    cx, cy = 11.5, 14.5

    def ring(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.25) < 8.5

    def hole(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.25) < 5.0

    def stone(x, y):
        a = math.atan2(y - cy, x - cx)
        seam = int((a + math.pi) / (2 * math.pi) * 12) != int((a + math.pi + 0.2) / (2 * math.pi) * 12)
        return "m" if seam else "M"

    pts = outline_blob(c, ring, stone, "w", "m")
    shadow(c, pts, 2, 1)
    inner = [(x, y) for y in range(S) for x in range(S) if hole(x, y)]
    for (x, y) in inner:
        c.set(x, y, "n" if y > cy - 2 else "K")
    for (x, y) in inner:
        if not hole(x - 1, y) or not hole(x, y - 1):
            c.set(x, y, "K")
    c.set(12, 16, "b")
    c.set(13, 16, "N")
    # two posts and the little roof beam
    for x in (3, 19):
        c.rect(x, 5, 2, 10, "K")
        c.vline(x, 5, 13, "o")
        c.vline(x + 1, 5, 13, "R")
    c.rect(2, 2, 20, 4, "K")
    c.hline(3, 20, 3, "O")
    c.hline(3, 20, 4, "R")
    c.vline(11, 6, 10, "w")
    c.rect(10, 10, 3, 3, "K")
    c.set(11, 11, "o")


def fountain_basin(c):
    cobbles(c, seed=91)
    cx, cy = 11.5, 12.5

    def rim(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15) < 10.8

    def pool(x, y):
        return math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15) < 8.2

    outline_blob(c, rim, "M", "w", "m")
    for y in range(S):
        for x in range(S):
            if pool(x, y):
                c.set(x, y, water_at(x + 3, y + 5, seed=12))
                if not pool(x - 1, y) or not pool(x, y - 1):
                    c.set(x, y, "k")
                elif not pool(x, y - 2):
                    c.set(x, y, "b")
    # the central pillar and its small upper bowl, on which the animated jet stands
    for y in range(11, 16):
        c.set(11, y, "w")
        c.set(12, y, "m")
        c.set(10, y, "K")
        c.set(13, y, "K")
    c.hline(10, 13, 16, "k")

    def bowl(x, y):
        return math.hypot(x + 0.5 - 12, (y + 0.5 - 10) * 1.9) < 4.0

    outline_blob(c, bowl, "M", "w", "m")
    c.hline(10, 13, 9, "c")
    c.hline(11, 12, 9, "C")


def stone_wall(c):
    c.rect(0, 0, S, S, "k")
    rows = [(0, 5), (5, 6), (11, 6), (17, 7)]
    for r, (y0, hgt) in enumerate(rows):
        x = -int(noise(r, 3, 101) * 6)
        k = 0
        while x < S:
            w = 5 + int(noise(k, r, 102) * 5)
            if x + w > S - 2 and x + w < S + 3:
                w = S - x   # end the row on the tile's edge so the pattern repeats
            body = "M" if noise(k, r, 103) < 0.6 else "m"
            for yy in range(y0, y0 + hgt - 1):
                for xx in range(x, x + w - 1):
                    cx = xx % S
                    key = body
                    if yy == y0 or xx == x:
                        key = "w" if body == "M" else "M"
                    elif yy == y0 + hgt - 2 or xx == x + w - 2:
                        key = "m" if body == "M" else "k"
                    c.set(cx, yy, key)
            x += w
            k += 1
    c.hline(0, S - 1, 23, "K")


def rock(c):
    grass(c, seed=111, tufts=6)
    cx, cy = 11.0, 12.5

    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.2)
        return d < 8.6 + 0.9 * math.sin(math.atan2(y - cy, x - cx) * 3 + 1)

    def fill(x, y):
        u = (x + 0.5 - cx) / 8.6
        v = (y + 0.5 - cy) / 8.6
        lit = -(u * 0.7 + v * 0.7) + noise(x, y, 112) * 0.3
        if lit > 0.55:
            return "w"
        if lit > 0.0:
            return "M"
        if lit > -0.55:
            return "m"
        return "k"

    pts = outline_blob(c, inside, fill, "w", "k")
    shadow(c, pts, 2, 2)
    # a crack and some lichen
    for k in range(5):
        c.set(12 + k // 2, 9 + k, "k")
    for (x, y) in ((8, 15), (9, 15), (15, 8)):
        if (x, y) in pts:
            c.set(x, y, "H")


def hedge(c):
    """Leafy clumps of different sizes, each lit on its upper left (repeats every 24)."""
    c.rect(0, 0, S, S, "g")
    clumps = []
    for k in range(16):
        clumps.append((noise(k, 1, 121) * S, noise(k, 2, 121) * 20, 3.0 + noise(k, 3, 121) * 2.5))
    from common_drawing import leaf_clumps  # it draws with this module's helpers
    leaf_clumps(c, clumps, 122, lambda lit: "H" if lit > 1.0 else ("h" if lit > 0.25 else "G"), "g")
    for x in range(S):
        c.set(x, 21, "g" if noise(x, 4, 123) < 0.5 else c.get(x, 21))
        c.set(x, 22, "g")
        c.set(x, 23, "K")


PAINTERS = {
    "grass": lambda c: grass(c, seed=1),
    "grass-tufts": lambda c: grass(c, seed=2, tufts=16, light=6, dense=True),
    "grass-clover": lambda c: _clover(c),
    "path": lambda c: dirt(c, seed=3),
    "path-pebbles": lambda c: dirt(c, seed=4, pebbles=True),
    "cobbles": lambda c: cobbles(c, seed=5),
    "cobbles-mossy": lambda c: cobbles(c, seed=5, moss=True),
    "water": water,
    "bridge-ew": lambda c: _bridge(c, ew=True),
    "bridge-ns": lambda c: _bridge(c, ew=False),
    "tree": tree,
    "pine": pine,
    "forest-floor": forest_floor,
    "wall-window": wall_window,
    "wall": wall,
    "door": door,
    "roof-ridge": lambda c: roof(c, True),
    "roof-eave": lambda c: roof(c, False),
    "fence-ew": fence_ew,
    "fence-ns": fence_ns,
    "field": field,
    "crops": lambda c: field(c, crops=True),
    "flowers": flowers,
    "well": well,
    "fountain-basin": fountain_basin,
    "stone-wall": stone_wall,
    "rock": rock,
    "hedge": hedge,
}
for _name, _land in SHORES.items():
    PAINTERS[_name] = (lambda land: lambda c: shore(c, land))(_land)


def _clover(c):
    grass(c, seed=6, tufts=5)
    for i, (x, y) in enumerate(spots(8, 9, margin=2)):
        if i % 3 == 0:
            c.set(x, y, "W")
            c.set(x + 1, y, "L")
        else:
            c.set(x, y, "H")
            c.set(x + 1, y, "H")
            c.set(x, y + 1, "H")
            c.set(x + 1, y + 1, "G")


def _bridge(c, ew):
    """Planks laid across the way, two log rails along its sides. Painted for the west-east
    crossing and turned for north-south."""
    t = Canvas(S, S)
    for x in range(S):
        plank = x // 4
        for y in range(S):
            k = "o"
            if x % 4 == 0:
                k = "O"
            elif x % 4 == 3:
                k = "r"
            elif noise(plank, y, 131) < 0.12:
                k = "R"
            t.set(x, y, k)
    for x in range(1, S, 4):
        t.set(x, 6, "k")
        t.set(x, 17, "k")
    for y0 in (0, 20):
        t.hline(0, S - 1, y0, "K")
        t.hline(0, S - 1, y0 + 1, "O")
        t.hline(0, S - 1, y0 + 2, "R")
        t.hline(0, S - 1, y0 + 3, "K")
    t.hline(0, S - 1, 4, "r")   # the north rail's shadow on the planks
    for x in (2, 14):
        for y0 in (0, 20):
            t.rect(x, y0, 3, 4, "K")
            t.set(x + 1, y0 + 1, "o")
            t.set(x + 1, y0 + 2, "R")
    # turned a quarter unless west to east: rails west and east, planks running west to east
    laid(c, t, ew)


def laid(c, t, ew):
    """The drawing t on c as drawn (ew), or turned a quarter (its rows become c's columns)."""
    if ew:
        c.px = t.px
    else:
        for y in range(S):
            for x in range(S):
                c.set(x, y, t.get(y, x))


def painted(name, painter):
    """The tile `name` drawn by painter(canvas); a tile is opaque, so no pixel may be left keyed."""
    c = Canvas(S, S)
    painter(c)
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == ".":
                raise ValueError(f"tile {name}: pixel {x},{y} left transparent")
    return c


def build(name):
    return painted(name, PAINTERS[name])


def inner_corner(which):
    """The inner shore corner `which` as a keyed overlay (land and its edges only)."""
    land = INNER[which]
    full = Canvas(S, S)
    shore(full, land)
    out = Canvas(S, S)
    water_only = Canvas(S, S)
    water(water_only)
    for y in range(S):
        for x in range(S):
            k = full.get(x, y)
            if k != water_only.get(x, y) or land(x, y):
                out.set(x, y, k)
    return out


def build_all(art_dir):
    for number, name, _passable, _what in TILES:
        build(name).save(os.path.join(art_dir, file_name(name)))
