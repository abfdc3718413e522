"""The camp's overlay pictures 6300-6307: 24 x 24, keyed, drawn over a map tile.

Group 61 lays trampled mud over the edge of a grass tile where the camp's ground meets the
valley's grass, its edge following a profile that repeats every 24 pixels like the mountain's
snow edges (whose profile it shares). Group 62 is small things: cinders blown from the fires,
bootprints, spent arrows stuck in the ground, a puddle.
"""

import os

from camp_catalogue import OVERLAYS
from canvas import Canvas
from catalogue import file_name
from common_drawing import edge_overlay, scattered
from props import ellipse, fill, paint, stroke

S = 24


def mud_edge(side):
    return edge_overlay(side, {"n": 1.4, "s": 0.2, "w": 2.9, "e": 4.1}, 631, 0.2, "R", "r", "o")


def cinders():
    c = Canvas(S, S)
    for k, (x, y) in enumerate(scattered(9, 5, 14, 641)):
        c.set(x, y, "k" if k % 3 else "e")
        if k % 2:
            c.set(x + 1, y, "m")
    return c


def bootprints():
    c = Canvas(S, S)
    for k in range(3):
        x, y = 7 + k * 4 + (k % 2) * 2, 17 - k * 5
        fill(c, ellipse(x + 0.5, y + 0.5, 1.1, 1.9), "r")
        c.set(x, y + 3, "r")
    return c


def spent_arrows():
    c = Canvas(S, S)
    for (x0, y0, dx) in ((8, 17, -3), (14, 15, 2), (11, 19, 1)):
        fill(c, stroke(x0 + 0.5, y0 + 0.5, x0 + dx + 0.5, y0 - 8.5, 1.0), "o")
        c.set(x0 + dx, y0 - 9, "w")
        c.set(x0 + dx - 1, y0 - 9, "w")
        c.set(x0, y0 + 1, "r")
    return c


def puddle():
    c = Canvas(S, S)
    paint(c, ellipse(12, 13, 6.0, 3.4), "b", outline="r")
    fill(c, ellipse(10, 12, 2.0, 0.8), "B")
    return c


PAINTERS = {
    "mud-edge-n": lambda: mud_edge("n"),
    "mud-edge-e": lambda: mud_edge("e"),
    "mud-edge-s": lambda: mud_edge("s"),
    "mud-edge-w": lambda: mud_edge("w"),
    "cinders": cinders,
    "bootprints": bootprints,
    "spent-arrows": spent_arrows,
    "mud-puddle": puddle,
}


def build_all(art_dir):
    for _number, name, _group, _index, _what in OVERLAYS:
        PAINTERS[name]().save(os.path.join(art_dir, file_name(name)))
