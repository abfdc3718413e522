"""The forest's map tiles 5200-5239: 24 x 24, opaque, in the village tiles' manner (tiles.py).

The Thornwood's ground is dark loam; trails, glades, heath and ruin floors lie on it, and the
things that block (trees, thickets, logs, cabins, stakes, crags) stand on it. The seam rules
are the village's: details keep off the outer pixel ring unless their pattern repeats every
24 pixels, and the one-cell stream keeps its banks on profiles that meet at the tile edges
(the band of water crosses an edge at x or y 6 to 17 in every stream piece), so straight
pieces, bends, fords and bridges join in any order.
"""

import math

from common_drawing import conifer, coursed_blocks, leaf_clumps
from common_sheets import save_tiles, tile
from forest_catalogue import TILES
from tiles import noise, outline_blob, shadow, spots

S = 24
TAU = 2 * math.pi


# ---------------------------------------------------------------------------------------
# grounds

def loam(c, seed=201, specks=7):
    c.rect(0, 0, S, S, "G")
    for y in range(S):
        for x in range(S):
            # darker hollows on a lattice that repeats every 24 pixels
            b = math.sin(TAU * x / S + 0.7) * math.sin(TAU * 2 * y / S + seed) + 0.5 * math.sin(TAU * (x + y) / S)
            v = noise(x, y, seed)
            if b > 0.95 or v < 0.07:
                c.set(x, y, "g")
            elif v > 0.97:
                c.set(x, y, "h")
    for (x, y) in spots(seed + 1, specks, margin=2):
        c.set(x, y, "R")
        c.set(x + 1, y + 1, "r")
    for (x, y) in spots(seed + 2, 3, margin=3):
        c.set(x, y, "o")


def loam_moss(c):
    loam(c, seed=203, specks=3)
    for y in range(S):
        for x in range(S):
            m = math.sin(TAU * x / S) + math.sin(TAU * y / S + 1.3) + 0.8 * math.sin(TAU * (x - y) / S + 0.4)
            # moss creeping over the loam in soft-edged patches
            if m > 1.35 and noise(x, y, 204) < 0.75:
                c.set(x, y, "h")
                if m > 2.0 and noise(x, y, 205) < 0.4:
                    c.set(x, y, "H")
            elif m > 0.8 and noise(x, y, 206) < 0.5:
                c.set(x, y, "h" if noise(x, y, 207) < 0.3 else "G")


LEAF_KEYS = ["o", "O", "R", "y", "e", "Y", "o", "R"]


def leaf_litter(c):
    loam(c, seed=207, specks=2)
    for i, (x, y) in enumerate(spots(208, 22, margin=1)):
        k = LEAF_KEYS[i % len(LEAF_KEYS)]
        c.set(x, y, k)
        c.set(x + 1, y, k)
        if i % 2:
            c.set(x, y + 1, "r")
        else:
            c.set(x + 1, y - 1, k)


def frond(c, x0, y0, dx, dy, length, light="H", mid="h", dark="g"):
    """A fern frond from (x0, y0) along (dx, dy): a stem with leaflets either side."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    for k in range(length):
        x, y = x0 + ux * k, y0 + uy * k
        c.set(int(x + 0.5), int(y + 0.5), mid)
        leaf = max(1, int((length - k) * 0.45))
        if k % 2 == 0:
            for s in range(1, leaf + 1):
                c.set(int(x + px * s + ux * s * 0.4 + 0.5), int(y + py * s + uy * s * 0.4 + 0.5), light)
                c.set(int(x - px * s + ux * s * 0.4 + 0.5), int(y - py * s + uy * s * 0.4 + 0.5), mid)
                c.set(int(x - px * s + ux * s * 0.4 + 0.5) + 1, int(y - py * s + uy * s * 0.4 + 0.5) + 1, dark)


def ferns(c):
    loam(c, seed=211, specks=3)
    for (x, y), (dx, dy), ln in (((11, 14), (-1, -1), 8), ((12, 14), (1, -1.2), 8), ((12, 15), (0.2, -1), 9),
                                 ((11, 15), (-1.3, 0.2), 6), ((13, 15), (1.3, 0.4), 6)):
        frond(c, x, y, dx, dy, ln)
    for (x, y), (dx, dy), ln in (((4, 21), (0.4, -1), 5), ((19, 6), (-0.3, -1), 4), ((20, 21), (-0.6, -1), 5)):
        frond(c, x, y, dx, dy, ln)


def root_line(c, pts, width=2):
    """A root through the given points: lit on top, dark underneath."""
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        steps = int(max(abs(bx - ax), abs(by - ay)) * 2) + 1
        for k in range(steps + 1):
            t = k / steps
            x, y = int(ax + (bx - ax) * t), int(ay + (by - ay) * t)
            c.set(x, y - 1, "o")
            for w in range(width):
                c.set(x, y + w, "R")
            c.set(x, y + width, "r")


def roots(c):
    loam(c, seed=215, specks=3)
    root_line(c, [(2, 6), (7, 8), (12, 7), (17, 10), (21, 9)])
    root_line(c, [(3, 17), (8, 15), (12, 16), (15, 19), (20, 18)])
    root_line(c, [(11, 8), (10, 12), (12, 15)], width=1)
    for (x, y) in ((7, 11), (16, 14)):
        c.set(x, y, "h")


def glade(c, seed=221, tufts=8):
    c.rect(0, 0, S, S, "h")
    for (x, y) in spots(seed, tufts):
        c.set(x, y, "G")
        c.set(x + 2, y, "G")
        c.set(x + 1, y - 1, "G")
    for (x, y) in spots(seed + 50, 6):
        c.set(x, y, "H")
    for y in range(S):
        for x in range(S):
            if noise(x, y, seed + 3) < 0.04:
                c.set(x, y, "G")


def glade_flowers(c):
    glade(c, seed=223, tufts=5)
    for i, (x, y) in enumerate(spots(224, 13, margin=2)):
        if i % 3 == 2:
            c.set(x, y, "E")
            c.set(x, y + 1, "G")
        else:
            c.set(x, y, "B")
            c.set(x, y - 1, "c" if i % 2 else "b")
            c.set(x + 1, y, "b")
            c.set(x, y + 1, "G")


def trail(c, seed=227, stones=3):
    c.rect(0, 0, S, S, "R")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.09:
                c.set(x, y, "r")
            elif v > 0.93:
                c.set(x, y, "o")
    for (x, y) in spots(seed + 5, stones, margin=3):
        c.set(x, y, "M")
        c.set(x + 1, y, "m")
        c.set(x, y + 1, "k")
        c.set(x - 1, y, "w")


def trail_roots(c):
    trail(c, seed=229, stones=1)
    root_line(c, [(1, 9), (6, 10), (12, 8), (17, 10), (22, 9)])
    root_line(c, [(4, 17), (9, 18), (13, 16)], width=1)


def mud(c):
    trail(c, seed=231, stones=0)
    for (cx, cy, rx, ry) in ((8.0, 8.0, 4.5, 2.5), (15.5, 16.0, 5.0, 2.8), (17.0, 6.5, 2.5, 1.6)):
        for y in range(S):
            for x in range(S):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d < 1.0:
                    c.set(x, y, "N" if d > 0.45 else "b")
                elif d < 1.5 and y < cy:
                    c.set(x, y, "r")
        c.set(int(cx - rx * 0.4), int(cy - 0.5), "c")
        c.set(int(cx - rx * 0.4) + 1, int(cy - 0.5), "B")


# ---------------------------------------------------------------------------------------
# trees and other things that block

def canopy_tree(c, cx, cy, r, lobes, keys, trunk=None, seed=241, wobble=1.0):
    """A broad canopy lit from the top-left over whatever ground c holds."""
    light, mid, dark, deep = keys
    if trunk:
        tx0, tx1, ty0, ty1 = trunk
        for y in range(ty0, ty1):
            for x in range(tx0, tx1):
                c.set(x, y, "R" if x < (tx0 + tx1) // 2 else "r")
        for x in range(tx1, tx1 + 5):
            for y in range(ty1 - 3, ty1):
                if (x - tx1) + (ty1 - 1 - y) < 5:
                    c.set(x, y, "g")

    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.06)
        return d < r + wobble * math.sin(math.atan2(y - cy, x - cx) * lobes + seed)

    def leaf(x, y):
        u, v = (x - cx) / r, (y - cy) / r
        lit = -(u * 0.7 + v * 0.7) + noise(x, y, seed) * 0.5
        # clumps: each lobe lit on its own upper left
        a = math.atan2(y - cy, x - cx) * lobes + seed
        lit += 0.25 * math.cos(a + 2.2)
        if lit > 0.75:
            return light
        if lit > 0.15:
            return mid
        if lit > -0.45:
            return dark
        return deep

    pts = outline_blob(c, inside, leaf, mid, deep)
    shadow(c, pts, 2, 2, "g", over=("G", "h", "H", "R", "o"))
    return pts


def oak(c):
    loam(c, seed=243, specks=3)
    pts = canopy_tree(c, 11.5, 10.0, 10.6, 9, ("H", "h", "G", "g"), trunk=(9, 15, 16, 22), seed=244)
    for (x, y) in spots(245, 9, margin=4):
        if (x, y) in pts and (x + 1, y) in pts:
            c.set(x, y, "g")
            c.set(x + 1, y, "G")
    for (x, y) in spots(246, 3, margin=6):
        if (x, y) in pts:
            c.set(x, y, "Y")   # a few acorns and sunlit leaves


def birch(c):
    loam(c, seed=251, specks=3)
    # the white trunk with its black marks, then a light, airy crown
    for y in range(9, 22):
        for x in range(10, 14):
            c.set(x, y, "W" if x == 10 else ("w" if x < 13 else "M"))
        if y % 3 == 0:
            c.set(11 + (y % 2), y, "K")
            c.set(12, y, "k")
    c.rect(9, 9, 1, 13, "K")
    c.rect(14, 9, 1, 13, "K")
    c.hline(14, 17, 21, "g")
    c.hline(15, 17, 20, "g")
    canopy_tree(c, 12.0, 7.5, 8.0, 6, ("L", "H", "h", "G"), seed=252, wobble=1.4)
    for (x, y) in spots(253, 6, margin=5):
        if c.get(x, y) in "Hh":
            c.set(x, y, "L")


def fir(c):
    loam(c, seed=261, specks=2)
    tiers = [(1, 5, 2.5), (4, 10, 5.0), (8, 15, 7.5), (12, 20, 10.0)]

    def boughs(x, y):
        lx = x + 0.5 - 12
        n = noise(x, y, 262)
        for top, bottom, half in tiers:
            if bottom - 1 <= y <= bottom and abs(lx) > half * 0.5:
                return "n"   # the dark underside of each tier
        if lx < -1 and n < 0.5:
            return "G" if n < 0.2 else "g"
        return "n" if lx > 3 else "g"

    conifer(c, tiers, 0.8, boughs, "G", "n", "g", ("G", "h"))


def thicket(c):
    """Brambles: leafy clumps lit on their upper left with thorny stems arching over them and a
    few berries; the clumps wrap round the tile's edges, so a thicket of them grows together."""
    loam(c, seed=271, specks=2)
    clumps = [(noise(k, 1, 271) * S, 2 + noise(k, 2, 271) * 18, 3.6 + noise(k, 3, 271) * 2.4) for k in range(14)]
    leaf_clumps(c, clumps, 274, lambda lit: "h" if lit > 0.9 else ("G" if lit > -0.2 else "g"), "n")
    # the stems: arcs of dark red cane with pale thorns
    for k in range(5):
        x0 = noise(k, 5, 275) * S
        y0 = 4 + noise(k, 6, 275) * 14
        for t in range(-7, 8):
            x = int(x0 + t) % S
            y = int(y0 - 3.0 * math.cos(t / 7.0 * 1.4) + 2)
            if 0 <= y < 21:
                c.set(x, y, "R" if t % 3 else "d")
                if t % 3 == 0:
                    c.set(x, y - 1, "O")
    for (x, y) in spots(276, 6, margin=2):
        if c.get(x, y) in "Ggh" and y < 20:
            c.set(x, y, "E")
            c.set(x + 1, y, "d")
    for x in range(S):
        c.set(x, 22, "g" if noise(x, 7, 277) < 0.5 else c.get(x, 22))
        c.set(x, 23, "n")


def fallen_log(c):
    loam(c, seed=281, specks=2)
    y0, y1 = 8, 17
    for y in range(y0, y1):
        for x in range(2, 21):
            t = (y - y0) / (y1 - y0 - 1)
            k = "o" if t < 0.2 else ("R" if t < 0.7 else "r")
            if noise(x, y, 282) < 0.12 and 0.2 < t < 0.7:
                k = "r"
            c.set(x, y, k)
    # moss along the top, the sawn end with its rings at the east, a broken end at the west
    for x in range(3, 20):
        if noise(x, 1, 283) < 0.7:
            c.set(x, y0, "h")
            if noise(x, 2, 283) < 0.4:
                c.set(x, y0 + 1, "G")
    for y in range(y0, y1):
        for x in range(18, 23):
            d = math.hypot((x + 0.5 - 20.5) * 1.6, y + 0.5 - 12.5)
            if d < 4.6:
                c.set(x, y, "O" if int(d) % 2 == 0 else "o")
    c.set(20, 12, "R")
    for y in range(y0, y1):
        c.set(1 + (y % 2), y, "K")
    c.hline(2, 20, y0 - 1, "K")
    c.hline(2, 21, y1, "K")
    for x in range(4, 22):
        c.set(x, y1 + 1, "g")
        if x > 6:
            c.set(x, y1 + 2, "g")
    for y in range(y0, y1):
        c.set(23 if 9 < y < 16 else 22, y, "K")


def boulder(c):
    loam(c, seed=291, specks=2)
    cx, cy = 11.5, 12.5

    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.15)
        return d < 9.0 + 1.0 * math.sin(math.atan2(y - cy, x - cx) * 3 + 2)

    def fill(x, y):
        u, v = (x + 0.5 - cx) / 9.0, (y + 0.5 - cy) / 9.0
        lit = -(u * 0.7 + v * 0.7) + noise(x, y, 292) * 0.3
        if v < -0.35 and noise(x, y, 293) < 0.8:
            return "H" if lit > 0.6 else "h"     # moss cap
        if lit > 0.5:
            return "M"
        if lit > -0.1:
            return "m"
        return "k"

    pts = outline_blob(c, inside, fill, "M", "k")
    shadow(c, pts, 2, 2, "g", over=("G",))


# ---------------------------------------------------------------------------------------
# the stream: one cell wide, its band crossing every edge at 6 to 17

W0, W1 = 6.0, 18.0   # band edges where it meets a tile edge
AMP = 1.1


def _band(t):
    """Left and right bank of a straight piece at position t along its flow (repeats every 24)."""
    s = math.sin(TAU * t / S)
    return W0 + AMP * s, W1 + 0.8 * AMP * math.sin(TAU * t / S + math.pi)


def stream_water(x, y, along_y, seed=301):
    """Flowing water: dusk blue with dashes drawn out along the flow and pale glints."""
    u, v = (y, x) if along_y else (x, y)
    k = "b"
    for i in range(5):
        wu = int(noise(i, 1, seed) * S)
        wv = int(noise(i, 2, seed) * S)
        ln = 4 + int(noise(i, 3, seed) * 4)
        if (v - wv) % S == 0 and 0 <= (u - wu) % S < ln:
            k = "B"
        if (v - wv) % S == 1 and 1 <= (u - wu) % S < ln - 2 and i % 2 == 0:
            k = "c"
    if noise(x, y, seed + 7) < 0.05:
        k = "N"
    return k


def _paint_stream(c, water, along_y, ground=None):
    """Loam (or the given ground) everywhere, water where water(x, y), a bank between."""
    if ground:
        ground(c)
    else:
        loam(c, seed=305, specks=3)
    wet = [[water(x, y) for x in range(S)] for y in range(S)]

    def W(x, y):
        return water(x, y)

    for y in range(S):
        for x in range(S):
            if wet[y][x]:
                k = stream_water(x, y, along_y)
                # a dark edge under the banks, foam where the light side meets the water
                if not W(x, y - 1) or not W(x - 1, y):
                    k = "N"
                elif not W(x, y - 2) or not W(x - 2, y):
                    k = "c" if (x + y) % 3 else k
                c.set(x, y, k)
            else:
                near = W(x + 1, y) or W(x - 1, y) or W(x, y + 1) or W(x, y - 1)
                near2 = W(x + 2, y) or W(x - 2, y) or W(x, y + 2)
                if near:
                    c.set(x, y, "r" if W(x, y + 1) or W(x + 1, y) else "K")
                elif near2:
                    c.set(x, y, "h" if noise(x, y, 306) < 0.55 else "G")


def stream_ns_water(x, y):
    lo, hi = _band(y + 0.5)
    return lo <= x + 0.5 < hi


def stream_ew_water(x, y):
    lo, hi = _band(x + 0.5)
    return lo <= y + 0.5 < hi


def _bend(corner):
    """Water of a quarter-annulus round a tile corner: 'ne' joins the north and east edges."""
    cx = S if "e" in corner else 0
    cy = 0 if "n" in corner else S

    def water(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        a = math.atan2(abs(y + 0.5 - cy), abs(x + 0.5 - cx))   # 0 .. pi/2 across the bend
        wob = AMP * 0.8 * math.sin(2 * a)
        return (S - W1) + wob <= d < (S - W0) + wob * 0.6
    return water


def stream_ns(c):
    _paint_stream(c, stream_ns_water, True)


def stream_ew(c):
    _paint_stream(c, stream_ew_water, False)


def stream_bend(c, corner):
    _paint_stream(c, _bend(corner), corner in ("ne", "nw"))


def stone_disc(c, cx, cy, rx, ry, top="M", light="w", dark="k"):
    pts = set()
    for y in range(S):
        for x in range(S):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 < 1.0:
                pts.add((x, y))
    for (x, y) in pts:
        k = top
        if (x - 1, y) not in pts or (x, y - 1) not in pts:
            k = light
        elif (x + 1, y) not in pts or (x, y + 1) not in pts:
            k = dark
        c.set(x, y, k)
    for (x, y) in pts:
        if (x, y + 1) not in pts:
            c.set(x, y + 1, "K")
        if (x + 1, y) not in pts and c.get(x + 1, y) not in "MwkK":
            c.set(x + 1, y, "n")
    return pts


def ford_ns(c):
    stream_ns(c)
    for cy, cx in ((3.5, 11.0), (11.5, 13.0), (19.5, 11.0)):
        stone_disc(c, cx, cy, 4.2, 2.6)


def ford_ew(c):
    stream_ew(c)
    # shallows: the band turns to pale water over gravel
    for y in range(S):
        for x in range(S):
            if stream_ew_water(x, y) and c.get(x, y) not in "N":
                v = noise(x, y, 311)
                c.set(x, y, "c" if v < 0.18 else ("B" if v < 0.75 else ("M" if v < 0.9 else "o")))
    for (x, y) in spots(312, 6, margin=2):
        if stream_ew_water(x, y):
            c.set(x, y, "w")
            c.set(x + 1, y, "m")


def logs(c, along_y, x0=5, x1=19):
    """Three round logs laid along the crossing, lashed at both ends."""
    width = (x1 - x0) // 3
    for k in range(3):
        a = x0 + k * width
        for u in range(S):
            for w in range(width):
                t = w / (width - 1)
                key = "O" if t < 0.25 else ("o" if t < 0.6 else ("R" if t < 0.85 else "r"))
                if noise(u, w + k * 5, 321) < 0.08:
                    key = "R"
                if w == width - 1:
                    key = "K"
                if along_y:
                    c.set(a + w, u, key)
                else:
                    c.set(u, a + w, key)
    for u in (2, 3, 20, 21):
        for w in range(x0, x0 + 3 * width):
            key = "y" if u in (2, 20) else "r"
            if along_y:
                c.set(w, u, key)
            else:
                c.set(u, w, key)
    for u in range(S):
        if along_y:
            c.set(x0 - 1, u, "K")
            c.set(x0 + 3 * width, u, "g")
        else:
            c.set(u, x0 - 1, "K")
            c.set(u, x0 + 3 * width, "n")


def log_bridge_ns(c):
    stream_ew(c)
    logs(c, True)


def log_bridge_ew(c):
    stream_ns(c)
    logs(c, False)


# ---------------------------------------------------------------------------------------
# cabins, stakes and woodpiles

def log_courses(c, top=3):
    """Round logs stacked in courses four pixels high, the eave's shadow along the top."""
    c.rect(0, 0, S, S, "R")
    for y in range(top, 20):
        k = (y - top) % 4
        key = ("O", "o", "R", "r")[k]
        for x in range(S):
            kk = key
            if k == 1 and noise(x, y, 331) < 0.15:
                kk = "R"
            c.set(x, y, kk)
    for y in range(top + 3, 20, 4):
        c.hline(0, S - 1, y, "K")
    c.rect(0, 0, S, top, "r")
    c.hline(0, S - 1, top - 1, "K")
    # stone footing
    c.rect(0, 20, S, 4, "m")
    c.hline(0, S - 1, 20, "M")
    c.hline(0, S - 1, 23, "k")
    for x0 in range(0, S, 6):
        c.vline(x0 + (3 if (x0 // 6) % 2 else 0), 21, 22, "k")


def log_wall(c):
    log_courses(c)
    # a corner post's notched log ends at both edges would break the run: keep them inside
    for y in range(5, 19, 4):
        c.set(11, y, "r")
        c.set(12, y, "R")


def log_wall_window(c):
    log_courses(c)
    x0, y0, w, h = 6, 6, 12, 10
    c.rect(x0 - 1, y0 - 1, w + 2, h + 2, "K")
    c.rect(x0, y0, w, h, "y")
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            # warm light from inside, brighter at the top-left pane
            c.set(x, y, "L" if (x - x0) + (y - y0) < 6 else "Y")
    c.vline(x0 + w // 2, y0, y0 + h - 1, "r")
    c.hline(x0, x0 + w - 1, y0 + h // 2, "r")
    # shutters folded back on both sides
    for sx in (x0 - 4, x0 + w + 1):
        c.rect(sx, y0 - 1, 3, h + 2, "R")
        c.vline(sx, y0 - 1, y0 + h, "o")
        c.vline(sx + 2, y0 - 1, y0 + h, "K")
    c.hline(x0 - 1, x0 + w, y0 + h + 1, "o")


def log_door(c):
    log_courses(c)
    x0, x1, y0 = 6, 17, 5
    for y in range(y0, 21):
        for x in range(x0, x1 + 1):
            if x in (x0, x1):
                key = "K"
            else:
                key = "o" if (x - x0) % 4 == 1 else ("R" if (x - x0) % 4 != 0 else "r")
            c.set(x, y, key)
    c.hline(x0, x1, y0, "K")
    c.hline(x0 + 1, x1 - 1, y0 + 1, "r")
    for y in (9, 16):
        c.hline(x0 + 1, x1 - 1, y, "k")
    c.set(x1 - 3, 12, "M")
    c.set(x1 - 3, 13, "k")
    c.hline(x0 - 1, x1 + 1, 21, "M")
    c.hline(x0 - 1, x1 + 1, 22, "m")


def shingles(c, ridge):
    c.rect(0, 0, S, S, "o")
    for row in range(S // 4):
        y0 = row * 4
        off = 3 if row % 2 else 0
        for x in range(S):
            k = (x + off) % 6
            if k == 0:
                c.set(x, y0, "O")
                c.set(x, y0 + 1, "O")
            if k == 5:
                c.set(x, y0 + 1, "R")
                c.set(x, y0 + 2, "R")
            c.set(x, y0 + 3, "r" if k not in (2, 3) else "K")
            if noise(x, row, 341) < 0.1:
                c.set(x, y0 + 2, "h")   # moss on old shingles
    if ridge:
        c.rect(0, 0, S, 4, "R")
        c.hline(0, S - 1, 0, "K")
        c.hline(0, S - 1, 1, "o")
        c.hline(0, S - 1, 3, "K")
        for x in range(0, S, 6):
            c.set(x + 2, 2, "r")
    else:
        c.rect(0, 19, S, 5, "r")
        c.hline(0, S - 1, 19, "K")
        c.hline(0, S - 1, 20, "o")
        c.hline(0, S - 1, 23, "K")


def palisade(c):
    loam(c, seed=351, specks=2)
    for k in range(6):
        x0 = k * 4
        tip = 2 + (k % 2)
        for y in range(tip, 21):
            for w in range(4):
                if y < tip + 2 and w in (0, 3):
                    continue
                key = ("O", "o", "R", "r")[w]
                if noise(x0 + w, y, 352) < 0.1:
                    key = "R"
                c.set(x0 + w, y, key)
        c.set(x0 + 1, tip - 1, "K")
        c.set(x0 + 2, tip - 1, "K")
        c.vline(x0 + 3, tip + 2, 20, "K")
    # the binding rope and the stakes' foot in the earth
    c.hline(0, S - 1, 8, "y")
    c.hline(0, S - 1, 9, "r")
    c.hline(0, S - 1, 15, "y")
    c.hline(0, S - 1, 16, "r")
    c.hline(0, S - 1, 21, "K")
    c.hline(0, S - 1, 22, "g")


def woodpile(c):
    loam(c, seed=361, specks=2)
    c.rect(2, 9, 20, 12, "K")
    for row in range(3):
        for k in range(5 - (row % 2)):
            cx = 4.5 + k * 4 + (2 if row % 2 else 0)
            cy = 18.5 - row * 3.6
            for y in range(S):
                for x in range(S):
                    d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.1)
                    if d < 1.9:
                        c.set(x, y, "O" if d < 0.9 else "o")
                    elif d < 2.3:
                        c.set(x, y, "R")
    # a little shingle roof over it
    for y in range(4, 9):
        for x in range(1 + (8 - y), 23 - (8 - y)):
            c.set(x, y, "o" if (x + y) % 3 else "R")
    c.hline(1, 22, 8, "r")
    c.hline(4, 19, 3, "K")
    c.hline(1, 22, 9, "K")
    c.hline(3, 22, 21, "g")


# ---------------------------------------------------------------------------------------
# the shrine's ruins and Cairn Hill

def ruin_floor(c, seed=371):
    """Flagstones in two rows of 12, offset by 6 (repeats every 24), moss in the joints."""
    c.rect(0, 0, S, S, "k")
    coursed_blocks(c, 12, 12, 3, (11, 11), 6, seed, lambda v: "k" if v < 0.5 else "m",
                   lit={"k": "m", "m": "M"}, dark={"k": "K", "m": "k"})
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == "K" and noise(x, y, seed + 1) < 0.6:
                c.set(x, y, "G")
            elif c.get(x, y) == "k" and noise(x, y, seed + 2) < 0.06:
                c.set(x, y, "g")
    # cracks
    for k in range(5):
        c.set(15 + k // 2, 3 + k, "k")
        c.set(4 + k, 16 + k // 2, "k")


def ruin_wall(c):
    ruin_floor(c, seed=373)
    top = [5 + int(3 * (0.5 + 0.5 * math.sin(TAU * x / S * 2 + 1)) + noise(x, 0, 374) * 2) for x in range(S)]
    rows = [(0, 6), (6, 6), (12, 6), (18, 6)]
    for r, (y0, hgt) in enumerate(rows):
        x = -int(noise(r, 3, 375) * 6)
        k = 0
        while x < S:
            w = 6 if (k + r) % 2 else 8
            if x + w > S - 2 and x + w < S + 3:
                w = S - x
            body = "w" if noise(k, r, 376) < 0.45 else "M"
            for yy in range(y0, y0 + hgt - 1):
                for xx in range(x, x + w - 1):
                    cx = xx % S
                    if yy < top[cx]:
                        continue
                    key = body
                    if yy == y0 or xx == x or yy == top[cx]:
                        key = "W" if body == "w" else "w"
                    elif yy == y0 + hgt - 2 or xx == x + w - 2:
                        key = "M" if body == "w" else "m"
                    c.set(cx, yy, key)
            for xx in range(x, x + w):
                if y0 + hgt - 1 >= top[xx % S]:
                    c.set(xx % S, y0 + hgt - 1, "k")
            x += w
            k += 1
    for x in range(S):
        c.set(x, top[x] - 1, "K")
        c.set(x, 22, "k")
        c.set(x, 23, "K")
    # ivy hanging from the broken top
    for k in range(4):
        x = 3 + k * 6
        for y in range(top[x], top[x] + 4 + k % 3 * 2):
            c.set(x + (y % 2), y, "h" if y % 3 else "G")
    c.hline(0, S - 1, 23, "K")


def ruin_pillar(c):
    ruin_floor(c, seed=377)
    c.rect(5, 19, 14, 3, "k")
    c.rect(6, 18, 12, 2, "M")
    c.hline(6, 17, 18, "w")
    for y in range(5, 18):
        for x in range(8, 16):
            t = (x - 8) / 7
            key = "w" if t < 0.2 else ("M" if t < 0.55 else ("m" if t < 0.85 else "k"))
            if (x - 8) % 3 == 2 and key in "Mm":
                key = "m" if key == "M" else "k"   # flutes
            c.set(x, y, key)
    # broken, jagged top
    for x in range(8, 16):
        y = 5 - int(2 * abs(math.sin(x * 1.7)))
        c.vline(x, y, 5, "w" if x < 11 else "M")
        c.set(x, y - 1, "K")
    c.vline(7, 4, 18, "K")
    c.vline(16, 4, 18, "K")
    c.hline(17, 20, 20, "k")
    c.hline(9, 12, 9, "h")
    c.set(10, 10, "G")


def heath(c, seed=381):
    c.rect(0, 0, S, S, "G")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.07:
                c.set(x, y, "g")
            elif v > 0.94:
                c.set(x, y, "h")
    # heather: low purple clumps, lit on top
    for i, (x, y) in enumerate(spots(seed + 3, 9, margin=2)):
        c.set(x, y, "P")
        c.set(x + 1, y, "P" if i % 2 else "p")
        c.set(x, y - 1, "q" if i % 3 == 0 else "P")
        c.set(x - 1, y, "p")
        c.set(x, y + 1, "g")
        c.set(x + 1, y + 1, "g")
    for (x, y) in spots(seed + 2, 2, margin=4):
        c.set(x, y, "M")
        c.set(x + 1, y, "m")
        c.set(x, y + 1, "k")


def crag(c):
    """A grey crag: rock blocks that wrap round the tile's edges, so a ridge of crags is one
    rock face; each block lit on its upper-left edges; heath shows in notches at the corners."""
    heath(c, seed=383)
    seeds = [(noise(k, 1, 384) * S, noise(k, 2, 384) * S) for k in range(5)]

    def block(x, y):
        best, second, which = 1e9, 1e9, 0
        for k, (sx, sy) in enumerate(seeds):
            for wx in (-S, 0, S):
                for wy in (-S, 0, S):
                    d = math.hypot(x + 0.5 - sx - wx, (y + 0.5 - sy - wy) * 1.3)
                    if d < best:
                        best, second, which = d, best, k
                    elif d < second:
                        second = d
        return which, second - best

    def notch(x, y):
        return False

    for y in range(S):
        for x in range(S):
            if notch(x, y):
                continue
            k, edge = block(x, y)
            body = ("m", "M", "m", "M", "k")[k]
            key = body
            if edge < 1.2:
                k2, _ = block(x - 1, y - 1)
                key = "K" if k2 == k else "w"
            elif noise(x, y, 386) < 0.05:
                key = "H"
            c.set(x, y, key)
    for y in range(S):
        for x in range(S):
            if c.get(x, y) in "Ghpg" and not notch(x, y):
                continue
            if notch(x, y) and any(not notch(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                                   if 0 <= x + dx < S and 0 <= y + dy < S):
                c.set(x, y, "K")


def ash(c):
    c.rect(0, 0, S, S, "m")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, 391)
            if v < 0.2:
                c.set(x, y, "k")
            elif v < 0.26:
                c.set(x, y, "K")
            elif v > 0.93:
                c.set(x, y, "M")
    for (x, y) in spots(392, 5, margin=3):
        c.set(x, y, "r")
        c.set(x + 1, y, "R")
        c.set(x + 2, y, "K")
    for (x, y) in spots(393, 2, margin=5):
        c.set(x, y, "e")


def steps(c):
    heath(c, seed=395)
    for k in range(4):
        y0 = k * 6
        for y in range(y0, y0 + 6):
            for x in range(3, 21):
                t = y - y0
                key = "w" if t == 0 else ("M" if t < 3 else ("m" if t < 5 else "k"))
                if noise(x, y, 396) < 0.06 and t in (1, 2):
                    key = "m"
                c.set(x, y, key)
        c.set(3, y0 + 1, "G")
        c.set(20, y0 + 4, "G")
    for y in range(S):
        c.set(2, y, "K")
        c.set(21, y, "K")
        c.set(22, y, "g")


PAINTERS = {
    "loam": loam,
    "loam-moss": loam_moss,
    "leaf-litter": leaf_litter,
    "ferns": ferns,
    "roots": roots,
    "glade": glade,
    "glade-flowers": glade_flowers,
    "trail": trail,
    "trail-roots": trail_roots,
    "mud": mud,
    "oak": oak,
    "birch": birch,
    "fir": fir,
    "thicket": thicket,
    "fallen-log": fallen_log,
    "boulder": boulder,
    "stream-ns": stream_ns,
    "stream-ew": stream_ew,
    "stream-ne": lambda c: stream_bend(c, "ne"),
    "stream-nw": lambda c: stream_bend(c, "nw"),
    "stream-se": lambda c: stream_bend(c, "se"),
    "stream-sw": lambda c: stream_bend(c, "sw"),
    "ford-ns": ford_ns,
    "ford-ew": ford_ew,
    "log-bridge-ns": log_bridge_ns,
    "log-bridge-ew": log_bridge_ew,
    "log-wall": log_wall,
    "log-wall-window": log_wall_window,
    "log-door": log_door,
    "shingle-ridge": lambda c: shingles(c, True),
    "shingle-eave": lambda c: shingles(c, False),
    "palisade": palisade,
    "woodpile": woodpile,
    "ruin-floor": ruin_floor,
    "ruin-wall": ruin_wall,
    "ruin-pillar": ruin_pillar,
    "heath": heath,
    "crag": crag,
    "ash": ash,
    "steps": steps,
}


def build(name):
    return tile(PAINTERS[name], name)


def build_all(art_dir):
    save_tiles(PAINTERS, TILES, art_dir)
