"""The arena city's overlay pictures 6400-6407: 24 x 24, keyed, drawn over a map tile.

Group 86 lays sand blown over the edge of a cobble tile where the arena's sand meets the city's
stones, the mountain's snow edges (mountain_overlays.py) in the sand's colours. Group 87 is small
things: a dark stain and a broken spear on the sand, rose petals thrown by the crowd, a puddle on
the undercroft floor.
"""

import math
import os

from canvas import Canvas
from catalogue import file_name
from arena_catalogue import OVERLAYS
from common_drawing import recoloured, scattered
from mountain_overlays import snow_edge
from props import ellipse, fill, paint, stroke

S = 24


def sand_edge(side):
    return recoloured(snow_edge(side), {"W": "O", "w": "o", "C": "s"})


def bloodstain():
    c = Canvas(S, S)
    for (cx, cy, r) in ((11, 13, 3.4), (14, 15, 2.2), (8, 11, 1.4), (16, 10, 1.0)):
        fill(c, ellipse(cx, cy, r, r * 0.8), "d")
    fill(c, ellipse(11, 12.5, 1.6, 1.0), "r")
    return c


def broken_spear():
    c = Canvas(S, S)
    paint(c, stroke(4.5, 16.5, 13.5, 12.5, 1.2), "o", bevel=False)
    paint(c, stroke(15.5, 12.5, 19.5, 10.5, 1.2), "o", bevel=False)
    paint(c, stroke(19.5, 10.5, 22.0, 9.0, 2.0), "M")
    return c


def petals():
    c = Canvas(S, S)
    for k, (x, y) in enumerate(scattered(9, 4, 16, 951)):
        c.set(x, y, "E" if k % 3 else "e")
        c.set(x + 1, y, "e")
    return c


def puddle():
    c = Canvas(S, S)
    pts = {(x, y) for y in range(S) for x in range(S)
           if math.hypot((x + 0.5 - 12) / 7.0, (y + 0.5 - 13) / 3.6) + 0.15 * math.sin(x) < 1.0}
    fill(c, pts, "N")
    for x in range(8, 14):
        c.set(x, 12, "b")
    c.set(15, 13, "c")
    return c


PAINTERS = {
    "sand-edge-n": lambda: sand_edge("n"),
    "sand-edge-e": lambda: sand_edge("e"),
    "sand-edge-s": lambda: sand_edge("s"),
    "sand-edge-w": lambda: sand_edge("w"),
    "bloodstain": bloodstain,
    "broken-spear": broken_spear,
    "petals": petals,
    "undercroft-puddle": puddle,
}


def build_all(art_dir):
    for _number, name, _g, _i, _what in OVERLAYS:
        PAINTERS[name]().save(os.path.join(art_dir, file_name(name)))
