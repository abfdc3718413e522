"""The arena city's one-facing sheets: items, projectiles, animated scenery and portals, drawn
flat and lit like the village's (props.py): pixel sets painted in one ramp, lit on their upper
left, outlined in ink; items inside about 18 x 18 and raised two pixels in their frame.

The champions' weapons are the mountain's shapes made anew in gold, silver and black; the laurel
is the prize of every round of the games. (The rest of what the hero carries from here wears the
pictures of things already carried: every level loads them all, and a level holds 128 sheets.)
"""

import math

from canvas import Canvas
from arena_catalogue import SHEETS
from common_drawing import flame, recoloured
from common_sheets import prop_sheets, save_sheets
from mountain_props import brazier_frame, greatsword, horn_bow, long_knife, rune_staff
from props import bolt_frame, ellipse, fill, paint, poly, rect, stroke


# ---------------------------------------------------------------------------------------
# items

def laurel(leaf):
    dark, light = {"y": ("r", "Y"), "m": ("k", "w"), "Y": ("y", "L")}[leaf]
    c = Canvas(24, 24)
    for side in (-1, 1):
        for k in range(7):
            a = math.radians(200 - k * 26) if side < 0 else math.radians(-20 + k * 26)
            cx, cy = 12 + math.cos(a) * 7.0 * side * side, 13 + math.sin(a) * 6.0
            if side < 0:
                cx = 12 - math.cos(math.radians(-20 + k * 26)) * 7.0
            paint(c, ellipse(cx, cy, 2.2, 1.4), leaf, outline="K")
            c.set(int(cx), int(cy) - 1, light)
    fill(c, ellipse(12, 20, 1.6, 1.2), "e")
    c.set(11, 21, "d")
    c.set(13, 21, "d")
    return c














def sunblade():
    c = recoloured(greatsword(), {"w": "Y", "W": "L", "M": "y", "C": "L"})
    c.set(16, 7, "W")
    return c








def moon_dagger():
    return recoloured(long_knife(), {"K": "K", "k": "P", "r": "p", "R": "P", "m": "w", "M": "W"})






def champion_bow():
    return recoloured(horn_bow(), {"o": "K", "O": "k", "s": "Y", "S": "L", "r": "K", "R": "y"})




def sun_staff():
    c = recoloured(rune_staff(), {"r": "M", "R": "w", "o": "W", "t": "y", "T": "L", "c": "Y", "C": "L", "b": "y",
                                  "B": "Y"})
    return c






# The grand draughts: a tall decanter banded and stoppered in gold, the brightest of the draughts.
def grand_decanter(liquid):
    c = Canvas(24, 24)
    body = poly([(8, 10), (16, 10), (18, 15), (16, 21), (8, 21), (6, 15)])
    neck = rect(10, 5, 4, 5)
    paint(c, neck | body, "w")
    inner = {(x, y) for (x, y) in body if 7 <= x <= 16 and 11 <= y <= 20}
    fill(c, inner, liquid)
    fill(c, {(x, y) for (x, y) in inner if y <= 12}, {"e": "E", "b": "c"}[liquid])
    fill(c, rect(7, 16, 10, 1), "Y")
    fill(c, rect(10, 9, 4, 1), "Y")
    fill(c, {(8, 13), (8, 14)}, "W")
    paint(c, ellipse(12, 3.5, 2.2, 1.8), "L")
    return c


ITEMS = {
    "grand-healing": lambda: grand_decanter("e"),
    "grand-mana": lambda: grand_decanter("b"),
    "laurel": lambda: laurel("Y"),
    "sunblade": sunblade,
    "moon-dagger": moon_dagger,
    "champion-bow": champion_bow,
    "sun-staff": sun_staff,
}


# ---------------------------------------------------------------------------------------
# scenery and portals that do not move

def fruit_stall():
    c = Canvas(24, 24)
    paint(c, rect(3, 12, 18, 6), "R")
    for x in (5, 18):
        paint(c, ellipse(x + 0.5, 19.5, 2.2, 2.2), "r")
    for k, (x, y, key) in enumerate(((6, 10, "O"), (9, 9, "O"), (12, 10, "h"), (15, 9, "P"), (18, 10, "P"),
                                    (8, 7, "O"), (14, 7, "E"))):
        paint(c, ellipse(x + 0.5, y + 0.5, 2.0, 1.8), key)
    return c


def amphorae():
    c = Canvas(24, 24)
    for (cx, h) in ((8, 14), (15, 12)):
        body = ellipse(cx, 21 - h * 0.45, 4.0, h * 0.45)
        neck = rect(int(cx) - 1, int(21 - h) - 1, 3, 4)
        paint(c, body | neck, "o")
        fill(c, stroke(cx - 3.0, 16.5, cx + 3.0, 16.5, 1.0), "r")
    return c


def weapon_rack():
    c = Canvas(24, 24)
    paint(c, rect(3, 18, 18, 3), "R")
    paint(c, rect(3, 8, 18, 2), "R")
    for x in (5, 9, 13, 17):
        paint(c, stroke(x + 0.5, 3.5, x + 0.5, 18.5, 1.2), "o" if x % 2 else "M", bevel=False)
    c.set(5, 2, "w")
    c.set(13, 2, "w")
    return c


def arena_crates():
    c = Canvas(24, 24)
    paint(c, rect(3, 10, 10, 10), "o")
    fill(c, stroke(3.5, 10.5, 12.5, 19.5, 0.9), "R")
    paint(c, rect(11, 13, 10, 8), "O")
    fill(c, rect(11, 16, 10, 1), "o")
    paint(c, ellipse(17, 9, 4, 4), "s")
    return c


def coach():
    c = Canvas(24, 24)
    paint(c, rect(7, 6, 14, 11), "e")
    fill(c, rect(9, 8, 4, 4), "c")
    fill(c, rect(15, 8, 4, 4), "c")
    fill(c, rect(7, 6, 14, 1), "Y")
    for x in (9, 18):
        paint(c, ellipse(x + 0.5, 18.5, 2.8, 2.8), "R")
        c.set(x, 18, "Y")
    # the horse's head and the shafts
    fill(c, stroke(1.5, 14.5, 7.5, 14.5, 0.9), "r")
    paint(c, ellipse(3, 10, 2.0, 3.0), "r")
    return c


def portcullis(open_):
    c = Canvas(24, 24)
    paint(c, rect(1, 2, 22, 21), "O")
    fill(c, rect(4, 5, 16, 18), "K")
    bottom = 9 if open_ else 22
    for x in range(5, 20, 3):
        fill(c, rect(x, 5, 1, bottom - 4), "m")
    for y in range(7, bottom, 4):
        fill(c, rect(4, y, 16, 1), "k")
    if open_:
        fill(c, rect(4, 12, 16, 11), "o")
        fill(c, rect(4, 12, 16, 1), "O")
    return c


def grate(open_):
    c = Canvas(24, 24)
    fill(c, rect(3, 4, 18, 18), "K")
    for k, y in enumerate((9, 13, 17)):
        c.hline(6 + k, 17 - k, y, "k")
    if open_:
        paint(c, poly([(2, 4), (6, 4), (6, 22), (2, 22)]), "m")
    else:
        for x in range(4, 21, 3):
            paint(c, rect(x, 4, 1, 18), "m", bevel=False)
        paint(c, rect(3, 12, 18, 2), "m")
        paint(c, rect(10, 11, 4, 4), "y")
        c.set(12, 13, "K")
    return c


SINGLE = {
    "fruit-stall": fruit_stall,
    "amphorae": amphorae,
    "practice-rack": weapon_rack,
    "arena-crates": arena_crates,
    "coach": coach,
    "arena-gate": lambda: portcullis(False),
    "arena-gate-open": lambda: portcullis(True),
    "undercroft-grate": lambda: grate(False),
    "undercroft-grate-open": lambda: grate(True),
}


# ---------------------------------------------------------------------------------------
# projectiles



PROJECTILES = {
    "fire-bolt": lambda a: bolt_frame(a, core="L", glow="Y", outer="E", trail="e"),
}


# ---------------------------------------------------------------------------------------
# animated scenery

def arena_brazier(f):
    return recoloured(brazier_frame(f), {"k": "y", "m": "Y"})


def pennant(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 2, 2, 21), "R", bevel=False)
    c.set(5, 1, "Y")
    pts = set()
    for x in range(7, 21):
        t = (x - 7) / 13
        wave = math.sin(t * 5 + f * math.pi / 2) * 1.6 * t
        half = 4.5 * (1 - t) + 0.6
        for y in range(24):
            if abs(y + 0.5 - (7 + wave)) < half:
                pts.add((x, y))
    paint(c, pts, "e")
    fill(c, {(x, y) for (x, y) in pts if abs(y + 0.5 - 7 - math.sin((x - 7) / 13 * 5 + f * math.pi / 2) * 1.6 *
                                                ((x - 7) / 13)) < 1.0}, "Y")
    return c


def fountain_jet(f):
    c = Canvas(24, 24)
    h = [9, 10, 9, 8][f]
    for k, (dx, lean) in enumerate(((0, 0), (-1, -3), (1, 3))):
        top = 9 - h + (2 if k else 0)
        pts = stroke(12 + dx, 9, 12 + lean, top, 1.4)
        fill(c, pts, "C" if k else "W")
        for j in range(3):
            x, y = 12 + lean * 1.6 + (j - 1) * 2, top + 4 + (j + f) % 3
            if c.inside(int(x), int(y)):
                c.set(int(x), int(y), "c")
    return c


def doves(f):
    c = Canvas(24, 24)
    for k, (x, y) in enumerate(((7, 17), (15, 19), (11, 13))):
        up = (f + k) % 4 == 0
        paint(c, ellipse(x + 0.5, y + 0.5 - (3 if up else 0), 2.2, 1.4), "w")
        c.set(x + 2, y - 1 - (3 if up else 0), "w")
        c.set(x + 3, y - 1 - (3 if up else 0), "O")
        if up:
            fill(c, stroke(x - 2.0, y - 5.0, x + 0.5, y - 3.0, 1.0), "W")
            fill(c, stroke(x + 3.0, y - 5.0, x + 0.5, y - 3.0, 1.0), "W")
    return c


def crowd(f):
    c = Canvas(24, 24)
    cols = ("e", "B", "Y", "h", "P")
    for k in range(5):
        x = 3 + k * 4.5
        y = 14 + (k % 2) * 2
        paint(c, rect(int(x) - 1, y, 3, 7), cols[k])
        paint(c, ellipse(x + 0.5, y - 1.5, 1.6, 1.6), "s")
        if (f + k) % 2 == 0:
            fill(c, stroke(x + 1.5, y, x + 2.5, y - 6, 0.9), "s")
            c.set(int(x + 2.5), y - 7, "W" if k % 2 else "e")
    return c




def pit_door(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 6, 14, 17), "m")
    fill(c, rect(7, 8, 10, 15), "K")
    for x in range(8, 17, 3):
        fill(c, rect(x, 8, 1, 15), "k")
    paint(c, rect(20, 9, 1, 6), "R", bevel=False)
    flame(c, 20.5, 9.0, [4.0, 5.0][f], [1, -1][f], width=1.8)
    return c


def waystone(f):
    c = Canvas(24, 24)
    paint(c, poly([(7, 22), (8, 6), (12, 3), (16, 6), (17, 22)]), "w")
    paint(c, ellipse(12, 10, 3.0, 3.0), "Y" if f == 0 else "L")
    for k in range(8):
        a = math.radians(k * 45)
        c.set(int(12 + math.cos(a) * 4.4), int(10 + math.sin(a) * 4.4), "L" if (k + f) % 2 else "Y")
    fill(c, rect(9, 16, 6, 1), "M")
    fill(c, rect(9, 18, 6, 1), "M")
    return c


ANIMATED = {
    "arena-brazier": arena_brazier,
    "arena-pennant": pennant,
    "fountain-jet": fountain_jet,
    "doves": doves,
    "cheering-crowd": crowd,
    "pit-door": pit_door,
    "city-waystone": waystone,
}


def build_all(art_dir):
    save_sheets(prop_sheets(ITEMS, SINGLE, PROJECTILES, ANIMATED, own={s[1] for s in SHEETS}), art_dir)
