"""The mountain's overlay pictures 6200-6207: 24 x 24, keyed, drawn over a map tile.

Group 36 lays snow over the edge of a gravel tile where the snowfield meets bare ground, so the
two never meet on a straight seam; its edge follows a profile that repeats every 24 pixels, like
the village's path edges. Group 37 is small things: rubble and crystal shards on the mine floor,
paw tracks and a tuft of dead grass in the snow.
"""

import os

from canvas import Canvas
from catalogue import file_name
from common_drawing import edge_overlay
from mountain_catalogue import OVERLAYS
from props import ellipse, fill, paint, stroke

S = 24


def snow_edge(side):
    """Snow reaching in from one side of the tile, lit on its upper side, a blue shade where it ends."""
    return edge_overlay(side, {"n": 0.4, "s": 2.2, "w": 1.1, "e": 3.7}, 611, 0.18, "W", "w", "C")


def rubble():
    c = Canvas(S, S)
    for (cx, cy, r) in ((8, 14, 3.2), (14, 16, 2.6), (11, 10, 2.2), (17, 11, 1.8)):
        paint(c, ellipse(cx, cy, r, r * 0.8), "m")
    return c


def crystal_shards():
    c = Canvas(S, S)
    for (x0, y0, x1, y1) in ((8, 17, 10, 10), (11, 17, 14, 11), (15, 18, 17, 14)):
        paint(c, stroke(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, 2.0), "t")
        c.set(x1, y1, "W")
    return c


def tracks():
    c = Canvas(S, S)
    for k in range(4):
        x, y = 6 + k * 4, 18 - k * 4 + (k % 2) * 2
        fill(c, ellipse(x + 0.5, y + 0.5, 1.2, 1.0), "c")
        for dx in (-1, 0, 1):
            c.set(x + dx, y - 2, "c")
    return c


def dead_grass():
    c = Canvas(S, S)
    for k, (x0, lean) in enumerate(((10, -3), (12, -1), (13, 1), (15, 3), (11, 2))):
        fill(c, stroke(x0 + 0.5, 17.5, x0 + lean + 0.5, 9.5 + (k % 2) * 2, 0.9), "O" if k % 2 else "o")
    fill(c, ellipse(12.5, 18.0, 4.0, 1.2), "w")
    return c


PAINTERS = {
    "snow-edge-n": lambda: snow_edge("n"),
    "snow-edge-e": lambda: snow_edge("e"),
    "snow-edge-s": lambda: snow_edge("s"),
    "snow-edge-w": lambda: snow_edge("w"),
    "fallen-rocks": rubble,
    "crystal-shards": crystal_shards,
    "tracks": tracks,
    "dead-grass": dead_grass,
}


def build_all(art_dir):
    for _number, name, _group, _index, _what in OVERLAYS:
        PAINTERS[name]().save(os.path.join(art_dir, file_name(name)))
