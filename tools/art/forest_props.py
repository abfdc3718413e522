"""The forest's one-facing sheets: things to carry, what flies, scenery and portals.

Drawn flat like the village's (props.py): pixel sets lit from the top-left with an ink outline.
Items sit two pixels high in their frame for the HUD's quick-use slot.
"""

import math

from canvas import Canvas
from common_drawing import flame
from common_sheets import prop_sheets, save_sheets
from props import _thin_outline, along, bolt_frame, ellipse, fill, paint, poly, rect, stroke


# ---------------------------------------------------------------------------------------
# things to carry

def axe_item():
    c = Canvas(24, 24)
    paint(c, stroke(5.5, 20.5, 16.5, 6.5, 2.2), "o")
    fill(c, stroke(6.0, 20.0, 16.0, 7.0, 0.8), "O")
    blade = poly([(13, 3), (20, 5), (21, 12), (17, 11), (15, 8)])
    paint(c, blade, "M")
    fill(c, stroke(20.0, 5.5, 20.5, 11.5, 1.0), "W")
    paint(c, rect(13, 6, 3, 3), "k")
    return c


def kris_item():
    c = Canvas(24, 24)
    pts = set()
    for k in range(12):
        t = k / 11.0
        x = 9.5 + t * 8.5 + 1.0 * math.sin(t * 9.0)
        y = 14.5 - t * 10.0 + 1.0 * math.sin(t * 9.0)
        pts |= stroke(x, y, x + 0.8, y - 0.8, 2.0 - t)
    paint(c, pts, "w", bevel=False)
    fill(c, {(x, y) for (x, y) in pts if (x + y) % 3 == 0}, "W")
    paint(c, stroke(6.5, 12.5, 12.0, 17.5, 2.0), "Y")
    paint(c, stroke(5.0, 19.0, 8.5, 15.5, 2.2), "d")
    paint(c, ellipse(4.5, 19.5, 1.5, 1.5), "Y")
    return c


def yew_bow_item():
    c = Canvas(24, 24)
    a, b = (4.0, 21.0), (21.0, 4.0)
    fill(c, stroke(a[0] + 1, a[1] - 1, b[0] - 1, b[1] + 1, 0.9), "W")
    arc, prev = set(), None
    for k in range(25):
        t = k / 24.0
        bulge = 6.0 * math.sin(math.pi * t)
        x = a[0] + (b[0] - a[0]) * t - bulge * 0.707
        y = a[1] + (b[1] - a[1]) * t - bulge * 0.707
        if prev:
            arc |= stroke(prev[0], prev[1], x, y, 2.2 if 0.3 < t < 0.7 else 1.6)
        prev = (x, y)
    paint(c, arc, "R")
    mid = (a[0] + b[0]) / 2 - 6.0 * 0.707, (a[1] + b[1]) / 2 - 6.0 * 0.707
    fill(c, stroke(mid[0] - 1.2, mid[1] + 1.2, mid[0] + 1.2, mid[1] - 1.2, 1.8), "h")
    for t in (0.05, 0.95):
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t
        c.set(int(x), int(y), "Y")
    return c


def rowan_staff_item():
    c = Canvas(24, 24)
    paint(c, stroke(4.5, 20.5, 15.5, 9.5, 2.0), "R")
    fill(c, stroke(5.0, 20.0, 15.0, 10.0, 0.7), "o")
    for (x, y) in ((8, 16), (11, 13)):
        c.set(x, y, "h")
        c.set(x + 1, y - 1, "H")
    # the stone held in a fork of the wood, and two red rowan berries
    paint(c, stroke(14.5, 10.5, 17.0, 5.0, 1.4), "R")
    paint(c, stroke(15.5, 10.5, 20.5, 8.0, 1.4), "R")
    paint(c, ellipse(18.0, 7.0, 2.8, 2.8), "h")
    fill(c, ellipse(17.4, 6.4, 1.2, 1.2), "H")
    c.set(17, 6, "W")
    paint(c, ellipse(13.0, 12.0, 1.1, 1.1), "E", bevel=False)
    paint(c, ellipse(14.5, 13.5, 1.1, 1.1), "E", bevel=False)
    return c


def mail_shirt():
    c = Canvas(24, 24)
    body = poly([(6, 5), (9, 4), (12, 6), (15, 4), (18, 5), (21, 11), (18, 12), (18, 20), (6, 20), (6, 12), (3, 11)])
    paint(c, body, "M")
    for (x, y) in body:
        if c.get(x, y) == "M" and (x + y * 2) % 4 == 0:
            c.set(x, y, "m")
        elif c.get(x, y) == "M" and (x + y) % 4 == 1:
            c.set(x, y, "w")
    fill(c, rect(7, 19, 11, 1), "k")
    paint(c, rect(10, 5, 5, 2), "k")
    return c


def hood_item():
    c = Canvas(24, 24)
    shape = poly([(12, 3), (18, 8), (19, 15), (21, 20), (3, 20), (5, 15), (6, 8)])
    paint(c, shape, "N")
    face = ellipse(12.0, 13.0, 3.6, 4.4)
    fill(c, face, "K")
    fill(c, {(10, 12), (14, 12)}, "k")
    fill(c, stroke(7.5, 9.0, 11.5, 4.5, 1.0), "B")
    return c


def spider_silk():
    c = Canvas(24, 24)
    skein = ellipse(12.0, 13.0, 7.0, 5.0)
    paint(c, skein, "w")
    for k in range(5):
        fill(c, stroke(6.0 + k * 2.6, 9.0, 8.5 + k * 2.2, 17.5, 0.7), "M" if k % 2 else "W")
    paint(c, stroke(15.0, 8.0, 20.0, 3.0, 0.9), "w", bevel=False)
    return c


def toll_token():
    c = Canvas(24, 24)
    paint(c, ellipse(12.0, 12.0, 7.0, 7.0), "o")
    fill(c, ellipse(12.0, 12.0, 4.6, 4.6), "R")
    # a crude mark stamped in it: a crossed road
    fill(c, stroke(9.0, 9.0, 15.0, 15.0, 1.2), "O")
    fill(c, stroke(15.0, 9.0, 9.0, 15.0, 1.2), "O")
    paint(c, rect(11, 2, 2, 3), "r")
    c.set(9, 7, "O")
    return c


def fang_item():
    c = Canvas(24, 24)
    fang = poly([(9, 4), (16, 4), (15, 10), (13, 17), (11.5, 21), (11, 15), (9, 9)])
    paint(c, fang, "w")
    fill(c, stroke(10.5, 6.0, 11.5, 15.0, 0.8), "W")
    paint(c, rect(8, 3, 9, 2), "p")
    c.set(12, 19, "T")
    c.set(12, 20, "h")
    return c


def lamp_item():
    c = Canvas(24, 24)
    paint(c, rect(8, 8, 8, 11), "y")
    fill(c, rect(9, 9, 6, 9), "L")
    fill(c, rect(10, 11, 4, 5), "W")
    for x in (8, 12, 15):
        c.vline(x, 8, 18, "y")
    paint(c, poly([(7, 8), (12, 3), (17, 8)]), "Y")
    paint(c, rect(7, 19, 10, 2), "y")
    paint(c, ellipse(12.0, 2.5, 1.5, 1.3), "Y")
    return c


def bronze_key():
    c = Canvas(24, 24)
    paint(c, ellipse(7.0, 8.0, 4.4, 4.4), "Y")
    fill(c, ellipse(7.0, 8.0, 1.8, 1.8), ".")
    c.set(6, 7, "K")
    paint(c, stroke(10.0, 11.0, 19.0, 20.0, 2.0), "Y")
    paint(c, rect(16, 16, 3, 3), "y")
    paint(c, rect(13, 18, 2, 3), "y")
    fill(c, stroke(10.5, 10.5, 18.5, 18.5, 0.6), "L")
    return c


def orders_item():
    c = Canvas(24, 24)
    paint(c, rect(4, 7, 16, 11), "S")
    for y in (10, 12, 14):
        fill(c, stroke(7.0, y + 0.5, 17.0, y + 0.5, 0.6), "M")
    paint(c, ellipse(5.0, 12.5, 2.0, 5.5), "s")
    paint(c, ellipse(19.0, 12.5, 2.0, 5.5), "s")
    paint(c, ellipse(14.0, 16.0, 2.6, 2.6), "m")
    fill(c, ellipse(14.0, 16.0, 1.2, 1.2), "k")
    paint(c, stroke(13.0, 18.0, 12.0, 21.0, 1.2), "k", bevel=False)
    return c


def big_potion(liquid):
    c = Canvas(24, 24)
    body = rect(6, 9, 12, 11) - {(6, 9), (17, 9), (6, 19), (17, 19)}
    neck = rect(10, 5, 4, 4)
    paint(c, body | neck, "w")
    inner = {(x, y) for (x, y) in body if 7 <= x <= 16 and 11 <= y <= 18}
    fill(c, inner, liquid)
    fill(c, {(x, y) for (x, y) in inner if y == 11}, {"e": "E", "b": "B"}[liquid])
    fill(c, {(8, 12), (8, 13), (8, 14)}, "W")
    paint(c, rect(9, 3, 6, 2), "R")
    fill(c, rect(7, 15, 10, 1), "Y")
    return c


def broadheads():
    c = Canvas(24, 24)
    for k, off in enumerate((-2.5, 0.0, 2.5)):
        x0, y0 = 5 + off, 19 - off * 0.2
        x1, y1 = 18 + off * 0.2, 5 + off
        paint(c, stroke(x0, y0, x1, y1, 1.2), "R", bevel=False)
        paint(c, poly([(x1 - 2.2, y1 + 0.2), (x1 + 1.8, y1 - 1.8), (x1 - 0.2, y1 + 2.2)]), "w")
        paint(c, stroke(x0 - 1.0, y0 + 1.0, x0 + 2.4, y0 - 2.4, 2.4), "W")
    paint(c, stroke(10.0, 11.5, 14.0, 15.5, 2.0), "h")
    return c


def green_jerkin():
    c = Canvas(24, 24)
    body = poly([(6, 5), (10, 4), (12, 7), (14, 4), (18, 5), (21, 11), (18, 12), (18, 20), (6, 20), (6, 12), (3, 11)])
    paint(c, body, "G")
    fill(c, stroke(12.0, 7.0, 12.0, 19.0, 0.8), "g")
    for y in (10, 14):
        fill(c, {(11, y), (13, y)}, "o")
    fill(c, rect(6, 15, 12, 2), "R")
    c.set(12, 15, "Y")
    return c


def oak_shield():
    c = Canvas(24, 24)
    disc = ellipse(12.0, 12.0, 8.2, 8.8)
    paint(c, disc, "o")
    for x in range(4, 21, 3):
        fill(c, {(x, y) for y in range(3, 22) if (x, y) in disc}, "R")
    fill(c, {(x, y) for (x, y) in disc if y in (7, 16)}, "m")
    paint(c, ellipse(12.0, 12.0, 2.6, 2.6), "M")
    c.set(11, 11, "W")
    return c


def moon_circlet():
    c = Canvas(24, 24)
    ring = ellipse(12.0, 13.0, 8.5, 4.5) - ellipse(12.0, 13.5, 6.6, 2.9)
    paint(c, ring, "w")
    paint(c, ellipse(12.0, 9.5, 2.4, 2.6), "C")
    fill(c, ellipse(11.5, 9.0, 1.0, 1.0), "W")
    c.set(13, 10, "c")
    return c


def pelt_cap():
    c = Canvas(24, 24)
    cap = ellipse(12.0, 13.0, 8.0, 6.5)
    cap = {(x, y) for (x, y) in cap if y <= 16}
    paint(c, cap, "o")
    for (x, y) in cap:
        if (x * 3 + y) % 5 == 0 and c.get(x, y) == "o":
            c.set(x, y, "R")
    paint(c, rect(4, 16, 16, 3), "O")
    paint(c, poly([(16, 10), (21, 15), (20, 21), (17, 17)]), "R")   # the tail hanging at the side
    return c


def robe_item():
    c = Canvas(24, 24)
    body = poly([(8, 4), (12, 6), (16, 4), (19, 9), (17, 11), (19, 21), (5, 21), (7, 11), (5, 9)])
    paint(c, body, "P")
    fill(c, stroke(12.0, 6.0, 12.0, 20.0, 0.8), "p")
    for (x, y) in ((9, 13), (15, 13), (10, 17), (14, 17)):
        c.set(x, y, "w")
    fill(c, rect(6, 20, 13, 1), "w")
    c.set(12, 10, "T")
    return c


ITEMS = {
    "robe": robe_item,
    "axe": axe_item,
    "kris": kris_item,
    "yew-bow": yew_bow_item,
    "rowan-staff": rowan_staff_item,
    "mail-shirt": mail_shirt,
    "hood": hood_item,
    "spider-silk": spider_silk,
    "toll-token": toll_token,
    "fang": fang_item,
    "lamp": lamp_item,
    "bronze-key": bronze_key,
    "orders": orders_item,
    "great-health-potion": lambda: big_potion("e"),
    "great-mana-potion": lambda: big_potion("b"),
    "broadheads": broadheads,
    "green-jerkin": green_jerkin,
    "oak-shield": oak_shield,
    "moon-circlet": moon_circlet,
    "pelt-cap": pelt_cap,
}


# ---------------------------------------------------------------------------------------
# what flies

def web_frame(angle):
    c = Canvas(16, 16)
    for x, y, u, v in along(angle):
        d = math.hypot(u - 1.5, v)
        k = None
        if -5.5 < u < 0.0 and abs(v) < 0.4 + (u + 5.5) * 0.1 and (x + y) % 2 == 0:
            k = "M"
        if d < 3.0:
            k = "w"
        if d < 1.6:
            k = "W"
        if k:
            c.set(x, y, k)
    _thin_outline(c)
    return c


def thorn_frame(angle):
    c = Canvas(16, 16)
    for x, y, u, v in along(angle):
        k = None
        if -5.0 < u < 5.5 and abs(v) < (5.5 - u) * 0.22:
            k = "h" if v < 0 else "G"
        if u > 3.0 and abs(v) < (5.5 - u) * 0.2:
            k = "H"
        if -6.5 < u < -3.5 and abs(v) < 1.8 and (int(u) + int(v * 2)) % 2 == 0:
            k = "T"
        if k:
            c.set(x, y, k)
    _thin_outline(c)
    return c


PROJECTILES = {
    "web-shot": web_frame,
    "shade-bolt": lambda a: bolt_frame(a, core="W", glow="T", outer="t", trail="b"),
    "thorn-bolt": thorn_frame,
}


# ---------------------------------------------------------------------------------------
# scenery

def campfire_frame(f):
    c = Canvas(24, 24)
    # a ring of stones, crossed logs, the fire
    for k in range(8):
        a = math.radians(k * 45 + 10)
        paint(c, ellipse(12 + math.cos(a) * 7.0, 17 + math.sin(a) * 3.6, 1.9, 1.4), "m")
    paint(c, stroke(7.0, 19.0, 17.0, 15.0, 2.0), "R")
    paint(c, stroke(7.0, 15.5, 17.0, 19.0, 2.0), "r")
    sway = [0, 1, 0, -1][f]
    flame(c, 12, 17, [8.0, 9.0, 7.6, 9.4][f], sway, width=3.6)
    c.set(12 + sway * 2, 6 - f % 2, "L")
    c.set(10 - sway, 8 + f % 2, "Y")
    return c


def wayfire_frame(f):
    c = Canvas(24, 24)
    # a stone bowl on a plinth, choked with grey ash; thin wisps rise from it and fade
    paint(c, rect(9, 16, 6, 6), "m")
    fill(c, rect(9, 16, 1, 6), "M")
    paint(c, rect(7, 21, 10, 2), "k")
    bowl = {(x, y) for (x, y) in ellipse(12.0, 14.0, 8.0, 4.0) if y >= 12}
    paint(c, bowl, "M")
    paint(c, ellipse(12.0, 12.5, 7.0, 2.2), "m")
    fill(c, ellipse(12.0, 12.4, 5.4, 1.4), "k")
    c.set(10, 12, "K")
    c.set(14, 12, "e" if f == 2 else "K")   # one last ember, now and then
    for k in range(3):
        t = ((f + k * 1.4) % 4) / 4.0
        x = 9 + k * 3 + int(1.5 * math.sin(t * 6 + k))
        y = int(10 - t * 9)
        key = "w" if t < 0.4 else "M"
        paint(c, ellipse(x + 0.5, y + 0.5, 1.2 + t, 0.9 + t * 0.5), key, outline="m" if t > 0.4 else "M")
    return c


def lantern_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(11, 8, 2, 14), "R")
    paint(c, rect(11, 5, 7, 1), "R")
    fill(c, rect(9, 21, 6, 1), "K")
    c.set(16, 6, "k")
    glow = ["L", "Y", "L", "W"][f]
    paint(c, rect(14, 7, 5, 6), "k")
    fill(c, rect(15, 8, 3, 4), glow)
    c.set(16, 9, "W" if f % 2 else "L")
    paint(c, rect(14, 13, 5, 1), "k")
    return c


def tent():
    c = Canvas(24, 24)
    body = poly([(12, 2), (22, 20), (2, 20)])
    paint(c, body, "o")
    for (x, y) in body:
        if x > 12 and c.get(x, y) == "o":
            c.set(x, y, "R")
    patch = rect(15, 12, 3, 3)
    fill(c, patch, "e")
    door = poly([(12, 8), (16, 20), (8, 20)])
    fill(c, door, "r")
    fill(c, poly([(12, 10), (14, 20), (10, 20)]), "K")
    paint(c, stroke(12.0, 1.0, 12.0, 3.0, 1.0), "R")
    fill(c, rect(1, 20, 22, 1), "K")
    return c


def web():
    c = Canvas(24, 24)
    cx, cy = 12.0, 11.0
    spokes = [math.radians(a) for a in range(0, 360, 40)]
    for a in spokes:
        fill(c, stroke(cx, cy, cx + math.cos(a) * 11.0, cy - math.sin(a) * 10.0, 0.6), "w")
    for ring in (3.0, 5.5, 8.0, 10.0):
        pts = [(cx + math.cos(a) * ring, cy - math.sin(a) * ring * 0.9) for a in spokes]
        for p, q in zip(pts, pts[1:] + pts[:1]):
            fill(c, stroke(p[0], p[1], q[0], q[1], 0.5), "M" if ring > 7 else "w")
    c.set(int(cx) + 2, int(cy) + 3, "K")
    c.set(int(cx) + 3, int(cy) + 3, "k")
    return c


def fireflies_frame(f):
    c = Canvas(24, 24)
    for k in range(6):
        a = k * 1.7 + f * 0.8
        x = int(12 + 8 * math.sin(a * 1.3 + k))
        y = int(11 + 7 * math.cos(a + k * 0.7))
        lit = (f + k) % 3 != 0
        c.set(x, y, "L" if lit else "y")
        if lit and k % 2:
            c.set(x + 1, y, "Y")
    return c


def stovepipe_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(9, 12, 5, 9), "k")
    fill(c, rect(10, 12, 1, 9), "m")
    paint(c, rect(8, 11, 7, 2), "m")
    for k in range(3):
        t = ((f + k * 1.3) % 4) / 4.0
        x = 11 + int(t * 4 + math.sin(t * 5 + k))
        y = int(10 - t * 9)
        key = "w" if t < 0.5 else "M"
        paint(c, ellipse(x + 0.5, y + 0.5, 1.3 + t * 1.2, 1.0 + t * 0.6), key, outline="m" if t > 0.4 else "M")
    return c


# ---------------------------------------------------------------------------------------
# portals

def hollow_oak(f):
    c = Canvas(24, 24)
    trunk = poly([(3, 22), (5, 10), (4, 2), (9, 5), (12, 1), (15, 5), (20, 2), (19, 10), (21, 22)])
    paint(c, trunk, "R")
    for (x, y) in trunk:
        if x < 8 and c.get(x, y) == "R":
            c.set(x, y, "o")
        elif x > 16 and c.get(x, y) == "R":
            c.set(x, y, "r")
    hole = ellipse(12.0, 16.0, 4.2, 6.0)
    fill(c, hole, "K")
    glow = "t" if f == 0 else "T"
    fill(c, {(x, y) for (x, y) in ellipse(12.0, 18.0, 2.4, 3.2)}, "n")
    for (x, y) in ((11, 17), (13, 19), (12, 15)):
        c.set(x, y, glow)
    for (x, y) in ((6, 8), (17, 12), (7, 14)):
        c.set(x, y, "h")
        c.set(x + 1, y, "G")
    for x in (2, 21):
        paint(c, stroke(x, 20, x + (3 if x < 10 else -3), 23, 1.6), "R")
    return c


def crypt_gate(open_):
    c = Canvas(24, 24)
    arch = {(x, y) for y in range(2, 23) for x in range(3, 21)
            if y > 8 or math.hypot(x + 0.5 - 12, y + 0.5 - 9) < 9}
    paint(c, arch, "m")
    inner = {(x, y) for (x, y) in arch if 6 <= x <= 17 and (y > 9 or math.hypot(x + 0.5 - 12, y + 0.5 - 9.5) < 6)}
    fill(c, inner, "K")
    if not open_:
        fill(c, inner, "y")
        for (x, y) in inner:
            if x in (6, 11, 12, 17) or y in (14, 19):
                c.set(x, y, "r")
            elif (x + y) % 5 == 0:
                c.set(x, y, "Y")
        paint(c, rect(10, 15, 4, 4), "k")
        c.set(11, 16, "Y")
        c.set(12, 17, "K")
    else:
        fill(c, {(x, y) for (x, y) in inner if y > 17}, "n")
        for (x, y) in ((8, 18), (9, 19), (15, 20)):
            c.set(x, y, "k")
    for (x, y) in arch:
        if (x == 3 or x == 20) and y % 4 == 0:
            c.set(x, y, "k")
    return c


def stockade_gate(open_):
    c = Canvas(24, 24)
    if not open_:
        for k in range(5):
            x0 = 2 + k * 4
            for y in range(3 + k % 2, 21):
                for w in range(4):
                    c.set(x0 + w, y, ("O", "o", "R", "r")[w])
            c.vline(x0 + 3, 3, 20, "K")
        for y in (7, 15):
            paint(c, rect(2, y, 20, 2), "r")
        paint(c, stroke(3.0, 18.0, 20.0, 6.0, 1.6), "R")
        paint(c, rect(10, 10, 4, 4), "k")
        c.set(11, 11, "M")
    else:
        for x0 in (0, 20):
            for y in range(3, 21):
                for w in range(4):
                    c.set(x0 + w, y, ("O", "o", "R", "r")[w])
        c.vline(3, 3, 20, "K")
        c.vline(20, 3, 20, "K")
    fill(c, rect(0, 21, 24, 1), "K")
    return c


def mossy_waystone(f):
    c = Canvas(24, 24)
    stone = poly([(8, 20), (7, 9), (10, 4), (14, 4), (17, 9), (16, 20)])
    paint(c, stone, "m")
    for (x, y) in stone:
        if x < 10 and c.get(x, y) == "m":
            c.set(x, y, "M")
        if y < 8 and c.get(x, y) in "mM" and (x + y) % 3:
            c.set(x, y, "h")
    fill(c, rect(6, 20, 12, 2), "g")
    c.hline(6, 17, 22, "K")
    glow = "H" if f == 0 else "L"
    rune = [(12, 9), (12, 10), (12, 11), (12, 12), (12, 13), (12, 14), (11, 10), (13, 10), (11, 13), (13, 13)]
    for p in rune:
        c.set(p[0], p[1], glow if p[1] % 2 else "h")
    if f == 1:
        for p in ((9, 7), (15, 15), (10, 17)):
            c.set(p[0], p[1], "H")
    return c


def signpost():
    c = Canvas(24, 24)
    paint(c, rect(11, 6, 2, 16), "R")
    paint(c, poly([(4, 6), (17, 6), (20, 8), (17, 10), (4, 10)]), "o")
    paint(c, poly([(20, 12), (7, 12), (4, 14), (7, 16), (20, 16)]), "o")
    for y in (8, 14):
        fill(c, stroke(7.0, y + 0.5, 15.0, y + 0.5, 0.5), "r")
    fill(c, rect(9, 21, 6, 1), "K")
    return c


ANIMATED = {
    "campfire": campfire_frame,
    "wayfire-cold": wayfire_frame,
    "lantern": lantern_frame,
    "fireflies": fireflies_frame,
    "stovepipe": stovepipe_frame,
    "hollow-oak": hollow_oak,
    "mossy-waystone": mossy_waystone,
}

SINGLE = {
    "tent": tent,
    "web": web,
    "crypt-gate": lambda: crypt_gate(False),
    "crypt-gate-open": lambda: crypt_gate(True),
    "stockade-gate": lambda: stockade_gate(False),
    "stockade-gate-open": lambda: stockade_gate(True),
    "signpost": signpost,
}


def sheets():
    return prop_sheets(ITEMS, SINGLE, PROJECTILES, ANIMATED)


def build_all(art_dir):
    save_sheets(sheets(), art_dir)
