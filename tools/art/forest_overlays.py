"""The forest's overlay pictures 6100-6123 (groups 11 to 16 of the overlay set): 24 x 24, keyed,
drawn over a map tile. Small things of the forest floor, of the stream, of the bandits' camp
and of the ruined shrine, and the loam fringe that breaks a trail's straight edge.
"""

import math
import os

from canvas import Canvas
from forest_catalogue import OVERLAYS
from forest_tiles import frond, loam, root_line
from props import ellipse, fill, paint, poly, rect, stroke
from tiles import noise, spots

S = 24


def fern_sprig():
    c = Canvas(S, S)
    for (x, y), (dx, dy), ln in (((11, 16), (-1, -1.2), 7), ((12, 16), (1, -1.2), 7), ((12, 17), (0.1, -1), 8)):
        frond(c, x, y, dx, dy, ln)
    return c


def toadstools():
    c = Canvas(S, S)
    for (x, y, r) in ((8, 14, 2.6), (14, 10, 2.2), (16, 16, 3.0), (10, 19, 1.8)):
        paint(c, rect(x - 1, y, 2, 3), "w", bevel=False)
        cap = {(px, py) for (px, py) in ellipse(x, y, r, r * 0.7) if py <= y}
        paint(c, cap, "e")
        c.set(x - 1, y - 1, "W")
        c.set(x + 1, y - 2, "W")
    return c


def twigs():
    c = Canvas(S, S)
    for (x0, y0, x1, y1) in ((5, 8, 14, 12), (9, 17, 19, 14), (13, 5, 17, 9)):
        fill(c, stroke(x0, y0, x1, y1, 1.0), "R")
        fill(c, stroke(x0, y0 + 1, x1, y1 + 1, 0.6), "r")
    cone = ellipse(17.0, 18.0, 2.0, 2.8)
    paint(c, cone, "o")
    for (x, y) in cone:
        if (x + y) % 2 == 0:
            c.set(x, y, "R")
    return c


def moss_patch():
    c = Canvas(S, S)
    for y in range(S):
        for x in range(S):
            d = math.hypot(x + 0.5 - 12, (y + 0.5 - 13) * 1.3)
            if d < 7.5 + 1.5 * math.sin(math.atan2(y - 13, x - 12) * 5) and noise(x, y, 601) < 0.8:
                c.set(x, y, "H" if noise(x, y, 602) < 0.3 else "h")
    return c


def root_ne():
    c = Canvas(S, S)
    root_line(c, [(3, 19), (8, 15), (13, 13), (17, 9), (20, 4)])
    root_line(c, [(10, 14), (13, 18), (18, 19)], width=1)
    return c


def bluebells():
    c = Canvas(S, S)
    for i, (x, y) in enumerate(spots(611, 9, margin=5)):
        c.vline(x, y, y + 3, "h")
        c.set(x, y, "B")
        c.set(x + 1, y + 1, "b")
        c.set(x - 1, y + 1, "c" if i % 2 else "B")
    return c


def red_leaves():
    c = Canvas(S, S)
    keys = ["e", "E", "Y", "O", "d", "y"]
    for i, (x, y) in enumerate(spots(621, 14, margin=3)):
        k = keys[i % len(keys)]
        c.set(x, y, k)
        c.set(x + 1, y, k)
        c.set(x, y + 1, "r" if i % 2 else k)
    return c


def bones():
    c = Canvas(S, S)
    paint(c, stroke(5.0, 15.0, 15.0, 11.0, 1.4), "w", bevel=False)
    for (x, y) in ((5, 15), (15, 11)):
        paint(c, ellipse(x, y - 0.5, 1.4, 1.2), "W", bevel=False)
        paint(c, ellipse(x, y + 1.0, 1.4, 1.2), "w", bevel=False)
    skull = ellipse(16.0, 17.0, 3.2, 2.8)
    paint(c, skull, "w")
    fill(c, {(15, 17), (17, 17)}, "K")
    c.set(16, 19, "k")
    return c


def stream_rocks():
    c = Canvas(S, S)
    for (x, y, rx, ry) in ((9.0, 9.0, 2.6, 1.9), (14.5, 14.0, 2.2, 1.6), (10.0, 17.5, 1.6, 1.2)):
        paint(c, ellipse(x, y, rx, ry), "m")
        c.set(int(x - rx * 0.4), int(y - ry * 0.5), "M")
        for k in (-1, 0, 1):
            c.set(int(x) + k + 2, int(y + ry) + 1, "c")
    return c


def stream_weed():
    c = Canvas(S, S)
    for k in range(4):
        x = 8 + k * 3
        for t in range(8):
            c.set(x + int(1.5 * math.sin(t * 0.8 + k)), 9 + t, "h" if t % 2 else "G")
    fill(c, stroke(15.0, 20.0, 16.0, 5.0, 1.0), "o")
    paint(c, rect(15, 4, 2, 4), "R")
    return c


def riffle():
    c = Canvas(S, S)
    for k in range(5):
        y = 6 + k * 3
        x0 = 7 + (k % 2) * 3
        for x in range(x0, x0 + 6 + (k % 3)):
            c.set(x, y + (1 if (x - x0) in (0, 5) else 0), "C" if k % 2 else "W")
    return c


def water_lily():
    c = Canvas(S, S)
    pad = ellipse(11.0, 13.0, 4.6, 3.2) - {(x, 13) for x in range(11, 17)}
    paint(c, pad, "h")
    paint(c, ellipse(14.0, 10.0, 1.9, 1.5), "W")
    c.set(14, 10, "L")
    paint(c, ellipse(17.5, 17.0, 2.2, 1.5), "G")
    return c


def cobweb():
    c = Canvas(S, S)
    for a in (0, 22, 45, 68, 90):
        r = math.radians(a)
        fill(c, stroke(1.0, 1.0, 1.0 + math.cos(r) * 18, 1.0 + math.sin(r) * 18, 0.5), "w")
    for ring in (5.0, 10.0, 15.0):
        pts = [(1.0 + math.cos(math.radians(a)) * ring, 1.0 + math.sin(math.radians(a)) * ring)
               for a in (0, 22, 45, 68, 90)]
        for p, q in zip(pts, pts[1:]):
            fill(c, stroke(p[0], p[1], q[0], q[1], 0.5), "M")
    return c


def crates():
    c = Canvas(S, S)
    box = rect(3, 10, 10, 10)
    paint(c, box, "o")
    for y in (10, 19):
        c.hline(3, 12, y, "R")
    fill(c, stroke(3.5, 10.5, 12.5, 19.5, 1.0), "R")
    sack = ellipse(17.0, 16.0, 4.4, 5.0)
    paint(c, sack, "O")
    paint(c, rect(16, 10, 2, 2), "R")
    return c


def firewood():
    c = Canvas(S, S)
    for k, (x0, y0) in enumerate(((4, 16), (6, 12), (10, 17))):
        paint(c, stroke(x0, y0, x0 + 11, y0 - 2, 2.4), "R")
        paint(c, ellipse(x0 + 11.0, y0 - 2.0, 1.6, 1.6), "O")
        c.set(x0 + 11, y0 - 2, "o")
    return c


def barrel():
    c = Canvas(S, S)
    body = ellipse(12.0, 14.0, 5.5, 7.0)
    paint(c, body, "R")
    for (x, y) in body:
        if x < 10 and c.get(x, y) == "R":
            c.set(x, y, "o")
    for y in (10, 18):
        fill(c, {(x, y) for x in range(6, 19) if (x, y) in body}, "k")
    top = ellipse(12.0, 7.6, 4.6, 1.4)
    paint(c, top, "r")
    return c


def rubble():
    c = Canvas(S, S)
    for (x, y, w, h) in ((4, 14, 6, 4), (11, 16, 5, 4), (15, 11, 5, 4), (8, 9, 4, 3)):
        blk = rect(x, y, w, h)
        paint(c, blk, "M")
        fill(c, {(x + w - 1, yy) for yy in range(y, y + h)}, "m")
    return c


def ruin_ivy():
    c = Canvas(S, S)
    for k in range(3):
        x = 5 + k * 6
        for y in range(2, 18 - k * 3):
            xx = x + int(1.5 * math.sin(y * 0.7 + k))
            c.set(xx, y, "G")
            if y % 3 == 0:
                c.set(xx + 1, y, "h")
                c.set(xx - 1, y + 1, "H" if k % 2 else "h")
    return c


def rune_stone():
    c = Canvas(S, S)
    stone = poly([(7, 20), (7, 9), (10, 5), (15, 6), (17, 10), (17, 20)])
    paint(c, stone, "m")
    for (x, y) in ((12, 9), (12, 10), (12, 11), (12, 12), (11, 10), (13, 11), (12, 14), (11, 15), (13, 15)):
        c.set(x, y, "T")
    c.set(9, 8, "M")
    return c


def candles():
    c = Canvas(S, S)
    for (x, y, h) in ((8, 16, 4), (12, 14, 6), (15, 17, 3)):
        paint(c, rect(x, y, 2, h), "S", bevel=False)
        c.set(x, y - 1, "Y")
        c.set(x, y - 2, "L")
    return c


def trail_edge(side):
    """Loam creeping over a trail's edge on `side` (the side the loam is on)."""
    ground = Canvas(S, S)
    loam(ground, seed=305, specks=3)
    c = Canvas(S, S)
    for y in range(S):
        for x in range(S):
            t = {"n": y, "s": S - 1 - y, "w": x, "e": S - 1 - x}[side]
            u = x if side in "ns" else y
            reach = 2.5 + 1.5 * math.sin(2 * math.pi * u / S * 2 + 0.5) + 0.8 * math.sin(2 * math.pi * u / S * 3)
            if t < reach:
                c.set(x, y, ground.get(x, y))
            elif t < reach + 1:
                c.set(x, y, "r")
    return c


PAINTERS = {
    "fern-sprig": fern_sprig,
    "toadstools": toadstools,
    "twigs": twigs,
    "moss-patch": moss_patch,
    "root-ne": root_ne,
    "bluebells": bluebells,
    "red-leaves": red_leaves,
    "bones": bones,
    "stream-rocks": stream_rocks,
    "stream-weed": stream_weed,
    "riffle": riffle,
    "water-lily": water_lily,
    "cobweb": cobweb,
    "crates": crates,
    "firewood": firewood,
    "barrel-forest": barrel,
    "rubble": rubble,
    "ruin-ivy": ruin_ivy,
    "rune-stone": rune_stone,
    "candles": candles,
    "trail-edge-n": lambda: trail_edge("n"),
    "trail-edge-e": lambda: trail_edge("e"),
    "trail-edge-s": lambda: trail_edge("s"),
    "trail-edge-w": lambda: trail_edge("w"),
}


def build(name):
    return PAINTERS[name]()


def build_all(art_dir):
    from catalogue import file_name
    for _number, name, _group, _index, _what in OVERLAYS:
        build(name).save(os.path.join(art_dir, file_name(name)))
