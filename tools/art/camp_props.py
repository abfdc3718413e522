"""The camp's one-facing sheets: items, projectiles, animated scenery and portals, drawn flat and
lit like the village's (props.py): pixel sets painted in one ramp, lit on their upper left,
outlined in ink; items inside about 18 x 18 and raised two pixels in their frame.

Some of the camp's gear is the mountain's drawing in the colours of the valley (a bow of grey
ash, a blackened helm, an iron-faced pavise): `recoloured` swaps palette keys of a finished
picture.
"""

import math

import mountain_props as mp
from camp_catalogue import SHEETS
from canvas import Canvas
from common_drawing import recoloured
from common_sheets import prop_sheets, save_sheets
from props import bolt_frame, ellipse, fill, paint, poly, rect, stroke


# ---------------------------------------------------------------------------------------
# items

def bastard_sword():
    c = Canvas(24, 24)
    paint(c, stroke(8.0, 16.0, 21.5, 2.5, 2.6), "M", bevel=False)
    fill(c, stroke(8.5, 15.5, 21.0, 3.0, 0.9), "w")
    paint(c, stroke(4.5, 12.5, 11.5, 19.5, 2.2), "k")
    paint(c, stroke(2.0, 22.0, 7.5, 16.5, 2.0), "d")
    for k in (0.3, 0.6):
        c.set(int(2 + 5.5 * k), int(22 - 5.5 * k), "Y")
    paint(c, ellipse(2.0, 22.0, 1.3, 1.3), "Y")
    return c


def fighting_knife():
    c = Canvas(24, 24)
    blade = poly([(9, 14), (18, 4), (21, 3), (20, 6), (12, 16)])
    paint(c, blade, "w", bevel=False)
    fill(c, stroke(11.0, 14.0, 19.5, 4.5, 0.8), "M")
    paint(c, stroke(7.0, 12.0, 13.5, 18.5, 2.0), "k")
    paint(c, stroke(4.0, 20.0, 9.0, 15.0, 2.6), "r")
    # the knuckle guard
    fill(c, stroke(7.0, 12.0, 3.5, 17.5, 1.0) | stroke(3.5, 17.5, 3.5, 20.5, 1.0), "M")
    return c
















def ember_stone():
    c = Canvas(24, 24)
    stone = poly([(12, 3), (18, 7), (19, 14), (13, 21), (6, 17), (5, 9)])
    paint(c, stone, "e")
    fill(c, poly([(12, 5), (17, 8), (17, 13), (12, 17), (8, 13)]), "E")
    fill(c, ellipse(12.5, 11.0, 2.6, 3.0), "Y")
    fill(c, ellipse(12.0, 10.0, 1.2, 1.4), "L")
    c.set(11, 9, "W")
    for (x, y) in ((3, 4), (21, 5), (20, 19), (4, 20)):
        c.set(x, y, "Y")
    return c


# The deep draughts: a squat, round-bellied bottle sealed with wax, darker and fuller than the
# mountain's flask, so the stage of a draught shows in the inventory at a glance.
def deep_bottle(liquid):
    c = Canvas(24, 24)
    belly = ellipse(12, 15, 8.4, 6.0)
    neck = rect(10, 5, 4, 5)
    paint(c, neck | belly, "w")
    inner = {(x, y) for (x, y) in belly if abs(x - 12) <= 7 and 11 <= y <= 19}
    fill(c, inner, {"e": "d", "b": "N"}[liquid])
    fill(c, {(x, y) for (x, y) in inner if y == 11 or (x + y) % 5 == 0 and y > 13}, liquid)
    fill(c, {(7, 13), (7, 14), (8, 12)}, "W")
    paint(c, rect(9, 2, 6, 3), "d")
    fill(c, rect(10, 8, 4, 1), "o")
    return c


ITEMS = {
    "deep-healing": lambda: deep_bottle("e"),
    "deep-mana": lambda: deep_bottle("b"),
    "bastard-sword": bastard_sword,
    "fighting-knife": fighting_knife,
    "ashwood-bow": lambda: recoloured(mp.horn_bow(), {"s": "M", "o": "m", "d": "e", "C": "w"}),
    "ember-staff": lambda: recoloured(mp.rune_staff(), {"c": "e", "C": "E", "W": "L", "T": "E", "R": "K", "o": "k"}),
    "ember-stone": ember_stone,
}

PROJECTILES = {
    "hex-bolt": lambda a: bolt_frame(a, core="Y", glow="E", outer="e", trail="k"),
}


# ---------------------------------------------------------------------------------------
# animated scenery

def camp_fire_frame(f):
    c = Canvas(24, 24)
    for k, (cx, tall) in enumerate(((7.5, 8.0), (12.0, 12.0), (16.5, 9.0))):
        t = [tall, tall + 1.5, tall - 1.0, tall + 0.8][(f + k) % 4]
        mp.flame(c, cx, 19.0, t, [0, 1, 0, -1][(f + k * 2) % 4], width=3.0)
    for k in range(4):
        x = 5 + (k * 5 + f * 3) % 14
        c.set(x, 4 - (f + k) % 4, "L" if k % 2 else "Y")
    return c


def ash_banner_frame(f):
    return recoloured(mp.hold_banner_frame(f), {"b": "n", "B": "N", "N": "K", "W": "E", "w": "e", "o": "k",
                                                "O": "m", "R": "K"})


def cookpot_frame(f):
    c = Canvas(24, 24)
    for x0, x1 in ((5, 8), (19, 16)):
        paint(c, stroke(x0 + 0.5, 21.5, x1 + 0.5, 6.5, 1.2), "R", bevel=False)
    c.hline(6, 18, 6, "r")
    mp.flame(c, 12.0, 22.0, [4.0, 5.0, 3.6, 4.6][f], [0, 1, 0, -1][f], width=4.0)
    paint(c, ellipse(12, 15, 5.6, 4.2), "k")
    fill(c, ellipse(12, 12.6, 4.2, 1.2), "o")
    c.vline(12, 7, 11, "m")
    for k in range(3):
        x = 9 + k * 3 + (f + k) % 2
        y = 9 - (f + k) % 4
        c.set(x, y, "w" if k % 2 else "M")
    return c


def torch_post_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(11, 9, 3, 13), "R")
    paint(c, rect(10, 8, 5, 2), "k")
    mp.flame(c, 12.5, 8.0, [6.0, 7.2, 5.4, 6.8][f], [0, 1, 0, -1][f], width=2.6)
    fill(c, rect(8, 22, 9, 1), "K")
    return c


def war_drum_frame(f):
    c = Canvas(24, 24)
    body = rect(5, 10, 14, 10) | ellipse(12, 20, 7.0, 2.2)
    paint(c, body, "R")
    for x in range(6, 19, 3):
        fill(c, stroke(x, 11.0, x + 1.5, 19.5, 0.8), "O")
    paint(c, ellipse(12, 10, 7.0, 2.6 - 0.4 * f), "s")
    fill(c, ellipse(12, 10, 2.0, 0.8), "O" if f else "s")
    # the two sticks resting on the skin
    fill(c, stroke(3.0, 3.0 + f, 10.0, 9.0, 1.0) | stroke(21.0, 4.0 - f, 14.0, 9.0, 1.0), "r")
    return c


def smoke_plume_frame(f):
    c = Canvas(24, 24)
    for k in range(5):
        y = 20 - k * 4 - f
        x = 12 + math.sin((k + f) * 0.9) * 2.0
        r = 1.6 + k * 0.6
        pts = ellipse(x, y, r, r * 0.8)
        for (px, py) in pts:
            if 0 <= py < 24:
                c.set(px, py, "M" if k < 2 else ("m" if (px + py) % 2 else "M"))
    return c


def totem_glow_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(11, 8, 2, 14), "R")
    fetish = poly([(12, 3), (16, 7), (14, 12), (10, 12), (8, 7)])
    paint(c, fetish, "w")
    glow = ["e", "E", "Y", "E"][f]
    c.set(10, 7, glow)
    c.set(13, 7, glow)
    for k in range(2):
        x, y = 7 + (f * 3 + k * 9) % 11, 4 + (f + k * 2) % 6
        c.set(x, y, "E" if k else "Y")
    fill(c, stroke(10.0, 12.0, 8.0, 17.0, 1.0) | stroke(14.0, 12.0, 16.0, 16.0, 1.0), "o")
    return c


ANIMATED = {
    "camp-fire": camp_fire_frame,
    "ash-banner": ash_banner_frame,
    "cookpot": cookpot_frame,
    "torch-post": torch_post_frame,
    "war-drum": war_drum_frame,
    "smoke-plume": smoke_plume_frame,
    "totem-glow": totem_glow_frame,
}


# ---------------------------------------------------------------------------------------
# still scenery and portals

def weapon_rack():
    c = Canvas(24, 24)
    paint(c, rect(3, 8, 18, 2), "R")
    paint(c, rect(3, 17, 18, 2), "R")
    for x in (4, 19):
        paint(c, rect(x, 5, 2, 17), "r")
    for k, x in enumerate((7, 11, 15)):
        fill(c, stroke(x, 2.0, x + 1, 21.0, 1.0), "o")
        if k == 1:
            paint(c, poly([(x - 1, 2), (x + 2, 2), (x + 3, 7), (x, 7)]), "M")
        else:
            paint(c, poly([(x, 0), (x + 2, 0), (x + 1.5, 3)]), "w")
    return c


def camp_barrels():
    c = Canvas(24, 24)
    for (x0, y0) in ((2, 6), (11, 8)):
        body = rect(x0, y0 + 2, 9, 12) | ellipse(x0 + 4.5, y0 + 2, 4.5, 1.8)
        paint(c, body, "o")
        for yb in (y0 + 5, y0 + 11):
            fill(c, rect(x0, yb, 9, 1), "k")
        fill(c, ellipse(x0 + 4.5, y0 + 2, 3.0, 1.0), "R")
    paint(c, ellipse(19, 19, 3.6, 3.0), "O")
    fill(c, rect(18, 15, 2, 2), "R")
    return c


def hanging_cage():
    c = Canvas(24, 24)
    paint(c, rect(3, 2, 2, 20), "R")
    paint(c, rect(3, 2, 15, 2), "R")
    c.vline(14, 4, 7, "k")
    cage = rect(9, 8, 11, 11) | ellipse(14.5, 8, 5.5, 2.0)
    for (x, y) in cage:
        if x in (9, 19) or y in (8, 18) or (x - 9) % 3 == 0:
            c.set(x, y, "k" if x > 14 else "m")
    fill(c, rect(9, 19, 11, 1), "K")
    return c


def skull_pole():
    c = Canvas(24, 24)
    paint(c, rect(11, 4, 2, 18), "R")
    for (cx, cy) in ((12, 4.5), (8, 10.5), (16, 12.5)):
        paint(c, ellipse(cx, cy, 2.4, 2.2), "w")
        c.set(int(cx) - 1, int(cy), "K")
        c.set(int(cx) + 1, int(cy), "K")
    fill(c, stroke(13.0, 14.0, 18.0, 19.0, 1.2), "e")
    fill(c, stroke(11.0, 13.0, 7.0, 18.0, 1.2), "m")
    return c


def split_firewood():
    c = Canvas(24, 24)
    for k, (y, x0) in enumerate(((17, 3), (17, 11), (12, 6), (12, 14), (7, 9))):
        log = rect(x0, y, 8, 4)
        paint(c, log, "R")
        paint(c, ellipse(x0 + 7.5, y + 2, 1.8, 2.0), "O")
        c.set(x0 + 7, y + 2, "o")
    return c


def gnawed_bones():
    return recoloured(mp.bones(), {"b": "k", "B": "m", "N": "K"})


def pen_gate(open_):
    return recoloured(mp.timber_gate(open_), {"o": "m", "O": "M", "R": "k", "Y": "M"})


def tunnel_frame(f):
    c = Canvas(24, 24)
    paint(c, ellipse(12, 15, 9.0, 6.0), "r")
    fill(c, ellipse(12, 16, 6.6, 4.4), "K")
    fill(c, ellipse(12, 17.5, 5.0, 2.0), "X")
    lamp = "Y" if f == 0 else "L"
    fill(c, rect(14, 15, 2, 2), lamp)
    c.set(14, 14, "k")
    # the tarpaulin pegged over it
    tarp = poly([(2, 10), (12, 4), (22, 10), (20, 12), (4, 12)])
    paint(c, tarp, "G")
    for x in (3, 21):
        c.set(x, 13, "o")
    return c


def camp_gate():
    c = Canvas(24, 24)
    for x0 in (1, 18):
        for k in range(2):
            paint(c, poly([(x0 + k * 3, 4), (x0 + k * 3 + 1, 1), (x0 + k * 3 + 2, 4), (x0 + k * 3 + 2, 22),
                           (x0 + k * 3, 22)]), "R")
    paint(c, rect(1, 5, 22, 2), "k")
    fill(c, rect(7, 7, 11, 15), "o")
    for y in range(8, 22, 3):
        fill(c, rect(9, y, 7, 1), "O")
    fill(c, poly([(10, 22), (14, 22), (13, 8), (11, 8)]), "R")
    return c


def signal_stake_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(10, 4, 2, 18), "o")
    cloth = set()
    for x in range(12, 21):
        t = (x - 12) / 8.0
        off = 1.2 * math.sin(t * 4.0 - f * math.pi) * t
        for y in range(24):
            if 4 + off <= y + 0.5 < 9 + off:
                cloth.add((x, y))
    paint(c, cloth, "w")
    paint(c, ellipse(11, 21, 4.0, 1.4), "m")
    return c


SINGLE = {
    "weapon-rack": weapon_rack,
    "camp-barrels": camp_barrels,
    "hanging-cage": hanging_cage,
    "skull-pole": skull_pole,
    "split-firewood": split_firewood,
    "gnawed-bones": gnawed_bones,
    "pen-gate-locked": lambda: pen_gate(False),
    "pen-gate-open": lambda: pen_gate(True),
    "camp-gate": camp_gate,
}

ANIMATED.update({
    "smugglers-tunnel": tunnel_frame,
    "signal-stake": signal_stake_frame,
})


def sheets():
    return prop_sheets(ITEMS, SINGLE, PROJECTILES, ANIMATED, own={s[1] for s in SHEETS})


def build_all(art_dir):
    save_sheets(sheets(), art_dir)
