"""The mountain's one-facing sheets: items, projectiles, animated scenery and portals, drawn
flat and lit like the village's (props.py): pixel sets painted in one ramp, lit on their upper
left, outlined in ink; items inside about 18 x 18 and raised two pixels in their frame.
"""

import math

from canvas import Canvas
from common_drawing import curved_stroke, flame, pelt
from common_sheets import prop_sheets, save_sheets
from mountain_catalogue import SHEETS
from props import _thin_outline, bolt_frame, ellipse, fill, paint, poly, rect, stroke


# ---------------------------------------------------------------------------------------
# items

def bat_wing():
    c = Canvas(24, 24)
    # the membrane between finger bones, scalloped along its trailing edge
    pts = poly([(3, 8), (8, 4), (20, 3), (21, 6), (18, 9), (19, 13), (15, 14), (15, 18), (11, 17), (9, 20), (6, 15)])
    paint(c, pts, "P")
    for (x0, y0, x1, y1) in ((4, 8, 19, 4), (5, 9, 17, 11), (6, 10, 13, 16), (6, 11, 9, 19)):
        fill(c, stroke(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, 0.8), "p")
    paint(c, ellipse(4.0, 8.5, 1.6, 1.6), "k")
    return c


def glowstone():
    c = Canvas(24, 24)
    body = poly([(12, 2), (17, 7), (18, 14), (12, 21), (6, 14), (7, 7)])
    paint(c, body, "t")
    fill(c, poly([(12, 3), (12, 20), (7, 14), (8, 7)]), "T")
    fill(c, poly([(12, 3), (16, 7), (12, 9)]), "W")
    for (x, y) in ((10, 12), (14, 15), (11, 17)):
        c.set(x, y, "W")
    return c


def frost_pelt():
    c = Canvas(24, 24)
    pelt(c, "w", "c", lambda x, y: (x * 3 + y * 5) % 9 == 0, "W")
    c.set(11, 4, "t")
    c.set(13, 4, "t")
    return c


def troll_tusk():
    c = Canvas(24, 24)
    pts = curved_stroke(20, lambda t: (5 + t * 14, 19 - 13 * math.sin(t * 1.4)), lambda t: 4.2 - 3.4 * t)
    paint(c, pts, "s")
    for (x, y) in pts:
        if (x + y) % 7 == 0 and c.get(x, y) == "s":
            c.set(x, y, "O")
    paint(c, ellipse(5.0, 19.0, 2.4, 2.4), "o")
    return c


def war_horn():
    c = Canvas(24, 24)
    pts = curved_stroke(24, lambda t: (3 + t * 17, 8 + 8 * math.sin(t * 2.6)), lambda t: 1.6 + 5.0 * t)
    paint(c, pts, "O")
    for band in (0.35, 0.6, 0.85):
        x = 3 + band * 17
        y = 8 + 8 * math.sin(band * 2.6)
        fill(c, {p for p in stroke(x - 0.6, y - 4, x + 0.6, y + 4, 1.6) if p in pts}, "y")
    fill(c, ellipse(19.0, 15.0, 1.8, 2.6), "r")
    return c


def brass_key():
    c = Canvas(24, 24)
    ring = ellipse(7.5, 8.5, 5.0, 5.0) - ellipse(7.5, 8.5, 2.4, 2.4)
    shaft = stroke(11.0, 12.0, 19.5, 20.5, 2.6)
    bits = stroke(15.0, 18.5, 17.0, 16.5, 2.0) | stroke(17.3, 20.8, 19.3, 18.8, 2.0)
    paint(c, ring | shaft | bits, "Y")
    for (x, y) in ellipse(7.5, 8.5, 2.4, 2.4):
        c.set(x, y, ".")
    for (x, y) in ellipse(7.5, 8.5, 2.4, 2.4):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) in ring:
                c.set(x + dx, y + dy, "K")
    c.set(5, 5, "W")
    return c


def greatsword():
    c = Canvas(24, 24)
    paint(c, stroke(6.0, 18.0, 21.0, 3.0, 2.8), "w", bevel=False)
    fill(c, stroke(6.5, 17.5, 20.5, 3.5, 1.0), "W")
    paint(c, stroke(3.5, 13.5, 10.5, 20.5, 2.4), "M")
    paint(c, stroke(1.5, 22.5, 5.5, 18.5, 2.2), "r")
    paint(c, ellipse(1.8, 22.2, 1.4, 1.4), "M")
    return c


def long_knife():
    c = Canvas(24, 24)
    blade = set()
    prev = None
    for k in range(13):
        t = k / 12.0
        x = 9 + t * 11
        y = 15 - t * 11 + 2.2 * math.sin(t * math.pi)
        if prev:
            blade |= stroke(prev[0], prev[1], x, y, 2.4 - 1.4 * t)
        prev = (x, y)
    paint(c, blade, "w", bevel=False)
    paint(c, stroke(6.0, 13.0, 11.0, 18.0, 2.0), "M")
    paint(c, stroke(4.0, 20.0, 8.0, 16.0, 2.4), "K")
    paint(c, ellipse(4.0, 20.0, 1.4, 1.4), "M")
    return c


def horn_bow():
    c = Canvas(24, 24)
    a, b = (4.0, 20.0), (20.0, 4.0)
    fill(c, stroke(a[0] + 1, a[1] - 1, b[0] - 1, b[1] + 1, 0.9), "C")
    arc = set()
    prev = None
    for k in range(29):
        t = k / 28.0
        bulge = 4.6 * math.sin(math.pi * t) - 1.6 * math.sin(2 * math.pi * t) * (1 if t < 0.5 else -1)
        x = a[0] + (b[0] - a[0]) * t - bulge * 0.707
        y = a[1] + (b[1] - a[1]) * t - bulge * 0.707
        if prev:
            arc |= stroke(prev[0], prev[1], x, y, 2.0 if 0.35 < t < 0.65 else 1.6)
        prev = (x, y)
    paint(c, arc, "s")
    for (x, y) in arc:
        if (x + y) % 4 == 0 and c.get(x, y) == "s":
            c.set(x, y, "o")
    mid = (a[0] + b[0]) / 2 - 4.6 * 0.707, (a[1] + b[1]) / 2 - 4.6 * 0.707
    fill(c, stroke(mid[0] - 1.2, mid[1] + 1.2, mid[0] + 1.2, mid[1] - 1.2, 1.8), "d")
    return c


def rune_staff():
    c = Canvas(24, 24)
    paint(c, stroke(4.5, 20.5, 15.5, 9.5, 2.0), "R")
    fill(c, stroke(5.0, 20.0, 15.0, 10.0, 0.7), "o")
    for k in (0.3, 0.55):
        x, y = 4.5 + k * 11, 20.5 - k * 11
        c.set(int(x), int(y), "T")
    gem = poly([(18, 1.5), (21.5, 5.5), (18, 10.5), (14.5, 5.5)])
    paint(c, gem, "c")
    fill(c, poly([(18, 2.5), (18, 9.5), (15.5, 5.5)]), "C")
    c.set(17, 4, "W")
    paint(c, stroke(14.0, 10.5, 16.5, 8.0, 2.4), "M")
    return c


def chain_mail():
    c = Canvas(24, 24)
    shape = poly([(5, 5), (9, 3), (10, 5), (14, 5), (15, 3), (19, 5), (21, 11), (18, 12), (18, 21),
                  (6, 21), (6, 12), (3, 11)])
    paint(c, shape, "M")
    for (x, y) in shape:
        if c.get(x, y) == "M" and (x + (y % 2)) % 2 == 0:
            c.set(x, y, "m")
    fill(c, poly([(10, 5), (14, 5), (12, 8)]), "k")
    fill(c, rect(7, 17, 11, 2), "r")
    c.set(12, 17, "Y")
    return c


def fur_cloak():
    c = Canvas(24, 24)
    body = poly([(8, 4), (16, 4), (20, 21), (4, 21)])
    paint(c, body, "R")
    for (x, y) in body:
        if (x * 5 + y) % 9 == 0 and c.get(x, y) == "R":
            c.set(x, y, "r")
    paint(c, ellipse(12.0, 5.5, 6.0, 3.4), "w")
    fill(c, ellipse(12.0, 5.0, 3.0, 1.6), "W")
    fill(c, rect(5, 20, 15, 1), "w")
    return c


def steel_helm():
    c = Canvas(24, 24)
    dome = ellipse(12, 10, 7.5, 7.0) | rect(5, 10, 14, 5)
    cheeks = rect(5, 14, 4, 6) | rect(15, 14, 4, 6)
    paint(c, dome | cheeks, "w")
    fill(c, rect(9, 14, 6, 6), ".")
    for (x, y) in rect(9, 14, 6, 6):
        for dx, dy in ((1, 0), (-1, 0), (0, -1)):
            if (x + dx, y + dy) in dome | cheeks:
                c.set(x + dx, y + dy, "K")
    fill(c, rect(5, 11, 14, 2), "M")
    fill(c, rect(11, 3, 2, 8), "W")
    c.set(8, 6, "W")
    return c


def tower_shield():
    c = Canvas(24, 24)
    outline = poly([(5, 2.5), (19, 2.5), (19, 15), (12, 22.5), (5, 15)])
    paint(c, outline, "M")
    face = poly([(7, 4.5), (17, 4.5), (17, 14.5), (12, 20.5), (7, 14.5)])
    fill(c, face, "b")
    fill(c, poly([(12, 6), (15.5, 12), (8.5, 12)]), "W")
    fill(c, rect(11, 12, 2, 6), "w")
    return c


def flask(liquid):
    c = Canvas(24, 24)
    body = ellipse(12, 15, 7.4, 6.6)
    neck = rect(10, 4, 4, 6)
    paint(c, neck | body, "c")
    low = {p for p in body if p[1] >= 11}
    fill(c, low, liquid)
    from palette import DARKER, LIGHTER
    for p in low:
        if (p[0] + 1, p[1]) not in body or (p[0], p[1] + 1) not in body:
            c.set(p[0], p[1], DARKER[liquid])
        if p[1] == 11:
            c.set(p[0], p[1], LIGHTER[liquid])
    c.set(8, 13, "W")
    c.set(8, 14, "C")
    paint(c, rect(9, 1, 6, 3), "o")
    fill(c, rect(9, 8, 6, 1), "Y")
    return c


def steel_arrows():
    c = Canvas(24, 24)
    for k, off in enumerate((-3.0, -1.0, 1.0, 3.0)):
        x0, y0 = 5 + off, 20 - off * 0.2
        x1, y1 = 18 + off * 0.2, 5 + off
        paint(c, stroke(x0, y0, x1, y1, 1.2), "O", bevel=False)
        paint(c, stroke(x1 - 1.2, y1 + 1.2, x1 + 1.4, y1 - 1.4, 2.4), "w")
        paint(c, stroke(x0 - 1.0, y0 + 1.0, x0 + 2.4, y0 - 2.4, 2.4), "C")
    paint(c, stroke(9.0, 12.5, 14.0, 17.5, 2.0), "k")
    return c


def steel_knives():
    c = Canvas(24, 24)
    for k, dx in enumerate((-5, 0, 5)):
        paint(c, poly([(10 + dx, 15), (14 + dx, 4), (15 + dx, 4), (12 + dx, 15)]), "w", bevel=False)
        paint(c, rect(10 + dx, 15, 3, 5), "K")
    return c


def moon_circlet():
    c = Canvas(24, 24)
    ring = ellipse(12, 13, 9.0, 5.0) - ellipse(12, 13.5, 6.6, 3.0)
    paint(c, ring, "w")
    paint(c, ellipse(12, 8.5, 2.6, 2.6), "C")
    fill(c, ellipse(11.5, 8.0, 1.0, 1.0), "W")
    return c


ITEMS = {
    "bat-wing": bat_wing,
    "glowstone": glowstone,
    "frost-pelt": frost_pelt,
    "troll-tusk": troll_tusk,
    "war-horn": war_horn,
    "brass-key": brass_key,
    "greatsword": greatsword,
    "long-knife": long_knife,
    "horn-bow": horn_bow,
    "rune-staff": rune_staff,
    "chain-mail": chain_mail,
    "fur-cloak": fur_cloak,
    "steel-helm": steel_helm,
    "tower-shield": tower_shield,
    "great-healing": lambda: flask("e"),
    "great-mana": lambda: flask("b"),
    "steel-arrows": steel_arrows,
    "steel-knives": steel_knives,
    "starfrost-circlet": moon_circlet,
}


# ---------------------------------------------------------------------------------------
# projectiles

def rock_frame(angle):
    c = Canvas(16, 16)
    a = math.radians(angle)
    # the rock tumbles: its lit face turns with the flight direction; dust trails behind
    cx, cy = 8.0 + math.cos(a) * 1.5, 8.0 - math.sin(a) * 1.5
    paint(c, ellipse(cx, cy, 3.0, 2.6), "m")
    c.set(int(cx) - 1, int(cy) - 1, "w")
    for k in (1, 2, 3):
        x, y = cx - math.cos(a) * (3 + k * 1.5), cy + math.sin(a) * (3 + k * 1.5)
        if c.get(int(x), int(y)) == ".":
            c.set(int(x), int(y), "M" if k < 3 else "m")
    return c


PROJECTILES = {
    "thrown-rock": rock_frame,
    "frost-bolt": lambda a: bolt_frame(a, core="W", glow="C", outer="c", trail="B"),
}


# ---------------------------------------------------------------------------------------
# animated scenery

def brazier_frame(f):
    c = Canvas(24, 24)
    # three iron legs and a bowl
    for x0, x1 in ((8, 6), (16, 18), (12, 12)):
        paint(c, stroke(x0 + 0.5, 14.5, x1 + 0.5, 21.5, 1.2), "k", bevel=False)
    bowl = ellipse(12, 13, 7.0, 3.2)
    flame(c, 12.0, 12.0, [8.0, 9.2, 7.6, 9.6][f], [0, 1, 0, -1][f], width=4.2)
    paint(c, bowl, "m")
    fill(c, ellipse(12, 12.2, 5.2, 1.4), "e")
    c.set(9 + f, 3 - f % 2, "L")
    return c


def mine_lamp_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 3, 2, 19), "o")
    paint(c, rect(5, 3, 9, 2), "o")
    fill(c, rect(12, 5, 1, 3), "k")
    glow = ["Y", "L", "Y", "L"][f]
    lamp = rect(10, 8, 5, 6)
    paint(c, lamp, "k")
    fill(c, rect(11, 9, 3, 4), glow)
    c.set(12, 10, "W" if f % 2 else "L")
    # the light it throws on the ground flickers
    for x in range(8, 18):
        if (x + f) % 3:
            c.set(x, 20 + (x + f) % 2, "y")
    fill(c, rect(4, 21, 4, 1), "K")
    return c


def lift_wheel_frame(f):
    c = Canvas(24, 24)
    # a timber frame with the wheel, its spokes turning
    paint(c, stroke(4.5, 21.5, 9.5, 4.5, 2.0), "R")
    paint(c, stroke(19.5, 21.5, 14.5, 4.5, 2.0), "R")
    rim = ellipse(12, 11, 7.0, 7.0) - ellipse(12, 11, 5.4, 5.4)
    paint(c, rim, "o")
    for k in range(4):
        a = math.radians(f * 22.5 + k * 45)
        fill(c, stroke(12 - math.cos(a) * 5.4, 11 + math.sin(a) * 5.4, 12 + math.cos(a) * 5.4,
                       11 - math.sin(a) * 5.4, 1.0), "R")
    paint(c, ellipse(12, 11, 1.6, 1.6), "M")
    # the rope running down into the shaft
    c.vline(18, 11, 23, "O")
    return c


def forge_fire_frame(f):
    c = Canvas(24, 24)
    for k, (cx, tall) in enumerate(((8.5, 5.0), (12.5, 7.0), (16.0, 5.5))):
        t = [tall, tall + 1.2, tall - 0.6, tall + 0.8][(f + k) % 4]
        flame(c, cx, 16.0, t, [0, 1, 0, -1][(f + k) % 4], width=2.2)
    for k in range(3):
        x = 6 + (k * 7 + f * 3) % 12
        y = 6 - (f + k) % 4
        c.set(x, y, "L" if k % 2 else "Y")
    return c


def hold_banner_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 2, 2, 20), "o")
    paint(c, ellipse(6.0, 1.5, 1.3, 1.3), "w")
    cloth = set()
    for x in range(7, 20):
        t = (x - 7) / 12.0
        off = 1.4 * math.sin(t * 5.0 - f * math.pi / 2) * t
        for y in range(24):
            if 3 + off <= y + 0.5 < 15 + off - t * 1.2:
                cloth.add((x, y))
    paint(c, cloth, "b")
    # the white peak of Stonewatch on the blue
    for (x, y) in cloth:
        t = (x - 7) / 12.0
        off = 1.4 * math.sin(t * 5.0 - f * math.pi / 2) * t
        ly = y - off
        if 7 <= ly <= 12 and abs(x - 13) <= (ly - 6) * 0.9:
            c.set(x, y, "W" if x <= 13 else "w")
    return c


def snow_flurry_frame(f):
    c = Canvas(24, 24)
    for k in range(14):
        x = (k * 7 + f * 3 + (k % 3) * 5) % 24
        y = (k * 5 + f * 2 + k // 3) % 22 + 1
        c.set(x, y, "W" if k % 3 else "C")
        if k % 4 == 0:
            c.set((x + 1) % 24, y, "w")
    return c


def whetstone_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 14, 2, 8), "R")
    paint(c, rect(17, 14, 2, 8), "R")
    paint(c, rect(4, 18, 16, 2), "o")
    wheel = ellipse(12, 12, 6.0, 6.0)
    paint(c, wheel, "M")
    for k in range(3):
        a = math.radians(f * 30 + k * 120)
        c.set(int(12 + math.cos(a) * 4), int(12 - math.sin(a) * 4), "k")
    paint(c, ellipse(12, 12, 1.2, 1.2), "k")
    for k in range(3):
        x, y = 18 + k + f % 2, 8 - k + (f + k) % 2
        c.set(x, y, "L" if k % 2 else "Y")
    return c


ANIMATED = {
    "brazier": brazier_frame,
    "mine-lamp": mine_lamp_frame,
    "lift-wheel": lift_wheel_frame,
    "forge-fire": forge_fire_frame,
    "hold-banner": hold_banner_frame,
    "snow-flurry": snow_flurry_frame,
    "whetstone": whetstone_frame,
}


# ---------------------------------------------------------------------------------------
# still scenery and portals

def ore_cart():
    c = Canvas(24, 24)
    body = poly([(3, 9), (21, 9), (19, 18), (5, 18)])
    paint(c, body, "m")
    fill(c, rect(5, 11, 14, 1), "k")
    fill(c, rect(6, 15, 12, 1), "k")
    heap = ellipse(12, 9, 8.0, 4.0)
    paint(c, {p for p in heap if p[1] <= 9}, "k")
    for (x, y) in ((8, 7), (12, 6), (15, 8), (10, 8)):
        c.set(x, y, "M")
    c.set(13, 7, "Y")
    for x in (7, 17):
        paint(c, ellipse(x, 19.5, 2.2, 2.2), "K")
        c.set(x, 19, "m")
    return c


def icicles():
    c = Canvas(24, 24)
    fill(c, rect(0, 0, 24, 3), "C")
    for x in range(0, 24):
        c.set(x, 3, "c")
    for k, x in enumerate(range(1, 24, 3)):
        ln = 4 + (k * 5) % 9
        for y in range(3, 3 + ln):
            c.set(x, y, "C" if y < 3 + ln - 1 else "W")
            if y < 3 + ln // 2:
                c.set(x + 1, y, "c")
    _thin_outline(c)
    return c


def bones():
    c = Canvas(24, 24)
    for (x0, y0, x1, y1) in ((4, 16, 14, 12), (10, 19, 19, 18), (13, 9, 18, 14)):
        paint(c, stroke(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, 1.6), "w")
        paint(c, ellipse(x0 + 0.5, y0 + 0.5, 1.3, 1.3), "W")
        paint(c, ellipse(x1 + 0.5, y1 + 0.5, 1.3, 1.3), "W")
    half = poly([(2, 8), (9, 6), (10, 11), (4, 13)])
    paint(c, half, "e")
    fill(c, stroke(3, 9, 9, 8, 0.8), "y")
    return c


def crates():
    c = Canvas(24, 24)
    for (x, y, w, h) in ((3, 10, 9, 9), (12, 12, 9, 7), (6, 3, 8, 7)):
        box = rect(x, y, w, h)
        paint(c, box, "o")
        fill(c, stroke(x + 0.5, y + 0.5, x + w - 0.5, y + h - 0.5, 0.8), "R")
        fill(c, rect(x, y + h // 2, w, 1), "R")
    sack = ellipse(19, 8, 3.2, 4.0)
    paint(c, sack, "O")
    fill(c, rect(18, 4, 2, 1), "r")
    return c


def adit_frame(f):
    c = Canvas(24, 24)
    opening = rect(5, 5, 14, 18)
    fill(c, opening, "K")
    for y in range(5, 23):
        for x in range(5, 19):
            if (x - 5) + (22 - y) < 3 or (18 - x) + (22 - y) < 3:
                continue
    for x0 in (3, 19):
        paint(c, rect(x0, 3, 2, 20), "o")
    paint(c, rect(2, 1, 20, 3), "O")
    glint = ["y", "Y"][f]
    fill(c, rect(11, 11, 2, 3), glint)
    c.set(11, 11, "L" if f else "Y")
    for x in (8, 15):
        c.vline(x, 16, 23, "m")
    return c


def lift_cage_frame(f):
    c = Canvas(24, 24)
    dy = f
    for x in (7, 16):
        c.vline(x, 0, 5 + dy, "O")
    cage = rect(4, 5 + dy, 16, 16)
    paint(c, cage, "k", bevel=False)
    fill(c, rect(5, 6 + dy, 14, 14), ".")
    for x in range(5, 19, 3):
        c.vline(x, 6 + dy, 19 + dy, "M")
    fill(c, rect(4, 5 + dy, 16, 2), "R")
    fill(c, rect(4, 19 + dy, 16, 2), "R")
    c.hline(5, 18, 5 + dy, "o")
    _thin_outline(c)
    return c


def timber_gate(open_):
    c = Canvas(24, 24)
    for x0 in (1, 19):
        paint(c, rect(x0, 2, 4, 20), "o")
    paint(c, rect(1, 1, 22, 3), "O")
    if not open_:
        for x in range(6, 19, 3):
            paint(c, rect(x, 5, 2, 17), "R", bevel=False)
        paint(c, rect(5, 8, 15, 2), "k", bevel=False)
        paint(c, rect(5, 16, 15, 2), "k", bevel=False)
        paint(c, ellipse(12.5, 12.0, 1.8, 1.8) - ellipse(12.5, 12.0, 0.8, 0.8), "M")
        paint(c, rect(10, 12, 6, 5), "Y")
        c.set(12, 14, "K")
    else:
        for x0 in (5, 16):
            for k in range(3):
                paint(c, rect(x0 + k, 6 + k, 1, 15 - k), "R", bevel=False)
    return c


def stair_gate():
    c = Canvas(24, 24)
    arch = rect(2, 4, 20, 19) | ellipse(12, 6, 10.0, 5.0)
    paint(c, arch, "m")
    inner = rect(5, 7, 14, 16) | ellipse(12, 8, 7.0, 3.5)
    fill(c, inner, "K")
    for x in range(6, 19, 3):
        c.vline(x, 5, 22, "M")
        c.set(x, 5, "w")
    c.hline(5, 18, 12, "M")
    c.hline(5, 18, 18, "M")
    # steps going down beyond the bars
    for k, y in enumerate((14, 17, 20)):
        c.hline(7 + k, 16 - k, y, "k")
    return c


def cairn_frame(f):
    c = Canvas(24, 24)
    for (cx, cy, rx, ry, key) in ((12, 19, 8.0, 3.2, "m"), (12, 15, 6.2, 2.8, "M"), (12, 11.5, 4.6, 2.4, "m"),
                                  (12, 8.5, 3.2, 2.0, "M")):
        paint(c, ellipse(cx, cy, rx, ry), key)
    glow = "T" if f == 0 else "W"
    paint(c, rect(11, 3, 3, 5), "k", bevel=False)
    c.set(12, 4, glow)
    c.set(12, 6, glow)
    c.set(11, 5, "t")
    c.set(13, 5, "t")
    if f == 1:
        for p in ((9, 2), (16, 4), (8, 7)):
            c.set(p[0], p[1], "T")
    return c


SINGLE = {
    "ore-cart": ore_cart,
    "icicles": icicles,
    "troll-bones": bones,
    "hold-crates": crates,
    "timber-gate-locked": lambda: timber_gate(False),
    "timber-gate-open": lambda: timber_gate(True),
    "stair-gate": stair_gate,
}

ANIMATED.update({
    "mine-adit": adit_frame,
    "lift-cage": lift_cage_frame,
    "cairn": cairn_frame,
})


def sheets():
    return prop_sheets(ITEMS, SINGLE, PROJECTILES, ANIMATED, own={s[1] for s in SHEETS})


def build_all(art_dir):
    save_sheets(sheets(), art_dir)
