"""The one-facing sheets: items, projectiles, animated scenery, portals, the waystone and the
frame sheet of window and HUD pieces. All keyed (magenta is transparent).

Items (24 x 24, one frame) lie on the map (doubled to one cell), show in the HUD's quick-use
slot and as the portrait of the inventory. They are drawn inside about 18 x 18 with the ink
outline, lit from the top-left like the status icons.

Projectiles have eight facings (east, then counter-clockwise) of one 16 x 16 frame.

The frame sheet (six 24 x 24 frames, doubled by the game to 48 x 48) holds: 0 up arrow and
1 down arrow (the game shows only their top-left 12 x 12 screen pixels: it draws them 12
pixels from the screen's right edge), 2 the vertical edge and 3 the horizontal edge of a
window (the game draws each also 2 pixels from the far border, so only the first stored
column / row is painted), 4 the background panel that tiles the window head and the HUD band,
5 the gauge frame: a panel with a round window through which the health or magic gauge shows.
"""

import math
import os

from canvas import Canvas
from catalogue import entries, file_name
from palette import DARKER, LIGHTER


# ---------------------------------------------------------------------------------------
# pixel sets and lighting

def ellipse(cx, cy, rx, ry):
    return {(x, y) for y in range(int(cy - ry) - 1, int(cy + ry) + 2)
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 < 1.0}


def rect(x, y, w, h):
    return {(i, j) for j in range(y, y + h) for i in range(x, x + w)}


def stroke(x0, y0, x1, y1, width=1.0):
    """Pixels within width/2 of the segment (pixel centres)."""
    pts = set()
    r = width / 2.0
    for y in range(int(min(y0, y1) - r) - 1, int(max(y0, y1) + r) + 2):
        for x in range(int(min(x0, x1) - r) - 1, int(max(x0, x1) + r) + 2):
            px, py = x + 0.5, y + 0.5
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
            if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= r:
                pts.add((x, y))
    return pts


def poly(points):
    """Pixels whose centres lie inside a polygon."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = set()
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
            px, py = x + 0.5, y + 0.5
            inside = False
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
                    inside = not inside
            if inside:
                out.add((x, y))
    return out


def paint(c, pts, base, outline="K", bevel=True, glint=None):
    """Fill pts in the ramp of `base`, lit on its upper-left edges and shaded on its
    lower-right edges, with an ink outline drawn over whatever lies around it."""
    pts = {p for p in pts if c.inside(*p)}
    if outline:
        for (x, y) in pts:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q not in pts and c.inside(*q) and (abs(dx) + abs(dy) == 1 or c.get(*q) == "."):
                        c.set(q[0], q[1], outline)
    for (x, y) in pts:
        k = base
        if bevel:
            if (x - 1, y) not in pts or (x, y - 1) not in pts:
                k = LIGHTER[base]
            elif (x + 1, y) not in pts or (x, y + 1) not in pts:
                k = DARKER[base]
        c.set(x, y, k)
    if glint:
        c.set(glint[0], glint[1], "W")
    return pts


def fill(c, pts, key):
    for (x, y) in pts:
        c.set(x, y, key)


# ---------------------------------------------------------------------------------------
# items

def coins():
    c = Canvas(24, 24)
    # a stack of coins seen from the side, a loose coin lying flat and one standing
    paint(c, ellipse(16.5, 9.5, 3.3, 4.8), "Y")
    fill(c, ellipse(16.5, 9.5, 1.7, 3.0), "y")
    fill(c, ellipse(16.0, 9.0, 1.0, 2.2), "Y")
    c.set(15, 6, "W")
    stack = rect(4, 10, 9, 9)
    paint(c, stack, "Y", bevel=False)
    for y in range(10, 19):
        for x in range(4, 13):
            if y % 3 == 0:
                c.set(x, y, "y")
            elif x == 4:
                c.set(x, y, "L")
            elif x >= 11:
                c.set(x, y, "y")
    top = ellipse(8.5, 9.5, 4.6, 2.0)
    paint(c, top, "Y")
    fill(c, ellipse(8.5, 9.5, 2.4, 1.0), "L")
    flat = ellipse(16.5, 18.5, 4.6, 2.2)
    paint(c, flat, "Y")
    fill(c, ellipse(16.5, 18.5, 2.4, 1.0), "y")
    c.set(14, 17, "L")
    return c


def potion(liquid, tall=False):
    c = Canvas(24, 24)
    if tall:
        body = rect(8, 9, 8, 11) - {(8, 9), (15, 9), (8, 19), (15, 19)}
        neck = rect(10, 5, 4, 4)
    else:
        body = ellipse(12, 15, 6.4, 6.0)
        neck = rect(10, 5, 4, 5)
    paint(c, neck | body, "c")
    fill(c, {p for p in body if p[1] >= (12 if tall else 12)}, liquid)
    for p in body:
        if p[1] >= (12 if tall else 12):
            if (p[0] + 1, p[1]) not in body or (p[0], p[1] + 1) not in body:
                c.set(p[0], p[1], DARKER[liquid])
    # the liquid's surface line, a glint on the glass, the cork
    for p in body:
        if p[1] == (12 if tall else 12):
            c.set(p[0], p[1], LIGHTER[liquid])
    c.set(9 if tall else 9, 13 if tall else 13, "W")
    c.set(9, 14 if tall else 15, "C")
    paint(c, rect(9, 2, 6, 3), "o")
    return c


def sword_item():
    c = Canvas(24, 24)
    paint(c, stroke(7.5, 16.5, 19.5, 4.5, 2.2), "w", bevel=False)
    fill(c, stroke(8.0, 16.0, 19.0, 5.0, 0.9), "W")
    fill(c, {(19, 4), (20, 3)}, "W")
    paint(c, stroke(4.5, 14.5, 9.5, 19.5, 2.2), "Y")
    paint(c, stroke(3.5, 20.5, 6.5, 17.5, 2.0), "R")
    paint(c, ellipse(3.0, 21.0, 1.6, 1.6), "Y")
    return c


def dagger_item():
    c = Canvas(24, 24)
    paint(c, poly([(9, 14), (17, 5), (18.5, 4.5), (18, 6), (10, 15)]), "w", bevel=False)
    fill(c, stroke(10.0, 13.5, 17.0, 5.8, 0.8), "W")
    paint(c, stroke(6.5, 12.5, 11.5, 17.5, 2.0), "M")
    paint(c, stroke(5.5, 18.5, 8.0, 16.0, 2.2), "r")
    paint(c, ellipse(5.0, 19.0, 1.5, 1.5), "M")
    c.set(9, 15, "e")
    return c


def bow_item():
    c = Canvas(24, 24)
    a, b = (5.0, 20.0), (20.0, 5.0)
    # the string first, so the wooden limbs' outline sits over its ends
    fill(c, stroke(a[0] + 1, a[1] - 1, b[0] - 1, b[1] + 1, 0.9), "C")
    arc = set()
    prev = None
    for k in range(25):
        t = k / 24.0
        bulge = 5.2 * math.sin(math.pi * t)
        x = a[0] + (b[0] - a[0]) * t - bulge * 0.707
        y = a[1] + (b[1] - a[1]) * t - bulge * 0.707
        if prev:
            arc |= stroke(prev[0], prev[1], x, y, 2.0 if 0.35 < t < 0.65 else 1.6)
        prev = (x, y)
    paint(c, arc, "o")
    # the leather grip in the middle of the stave
    mid = (a[0] + b[0]) / 2 - 5.2 * 0.707, (a[1] + b[1]) / 2 - 5.2 * 0.707
    fill(c, stroke(mid[0] - 1.2, mid[1] + 1.2, mid[0] + 1.2, mid[1] - 1.2, 1.8), "R")
    # an arrow nocked across it
    paint(c, stroke(11.5, 14.5, 4.5, 7.5, 1.0), "O", bevel=False)
    return c


def staff_item():
    c = Canvas(24, 24)
    paint(c, stroke(4.5, 20.5, 15.5, 9.5, 2.0), "o")
    fill(c, stroke(5.0, 20.0, 15.0, 10.0, 0.7), "O")
    paint(c, stroke(14.5, 10.5, 16.5, 8.5, 2.6), "Y")
    paint(c, ellipse(18.0, 6.0, 3.6, 3.6), "T")
    fill(c, ellipse(18.0, 6.0, 1.6, 1.6), "W")
    c.set(17, 4, "W")
    return c


def leather_armour():
    c = Canvas(24, 24)
    shape = poly([(5, 5), (9, 3), (10, 5), (14, 5), (15, 3), (19, 5), (21, 10), (18, 11), (18, 20),
                  (6, 20), (6, 11), (3, 10)])
    paint(c, shape, "R")
    # collar, laces, a belt with a buckle, stitched seams
    fill(c, poly([(10, 5), (14, 5), (12, 9)]), "r")
    for y in (9, 11, 13):
        c.set(11, y, "O")
        c.set(13, y, "O")
        c.set(12, y + 1, "O")
    fill(c, rect(7, 16, 11, 2), "r")
    fill(c, rect(11, 16, 3, 2), "Y")
    c.set(12, 16, "y")
    for y in range(7, 15, 2):
        c.set(7, y, "o")
        c.set(17, y, "r")
    return c


def helmet():
    c = Canvas(24, 24)
    dome = ellipse(12, 11, 7.5, 7.5) | rect(5, 11, 14, 9)
    dome -= {(5, 19), (18, 19)}
    paint(c, dome, "M")
    # a crest ridge, the brow band with rivets, a T-shaped face opening
    fill(c, rect(11, 4, 2, 7), "w")
    c.set(13, 5, "m")
    fill(c, rect(5, 11, 14, 2), "m")
    fill(c, rect(5, 11, 14, 1), "w")
    for x in (7, 12, 16):
        c.set(x, 12, "W")
    fill(c, rect(7, 14, 4, 2), "K")
    fill(c, rect(13, 14, 4, 2), "K")
    fill(c, rect(11, 16, 2, 4), "K")
    fill(c, rect(9, 16, 2, 1), "K")
    fill(c, rect(13, 16, 2, 1), "K")
    c.set(8, 6, "W")
    c.set(7, 7, "W")
    return c


def shield_item():
    c = Canvas(24, 24)
    outline = poly([(3.5, 3.5), (20.5, 3.5), (20.5, 11), (12, 21.5), (3.5, 11)])
    paint(c, outline, "Y")
    face = poly([(5.5, 5.5), (18.5, 5.5), (18.5, 10.5), (12, 18.5), (5.5, 10.5)])
    fill(c, face, "B")
    for (x, y) in face:
        if (x + 1, y) not in face or (x, y + 1) not in face:
            c.set(x, y, "b")
        elif (x - 1, y) not in face or (x, y - 1) not in face:
            c.set(x, y, "c")
    # the gold chevron of the Warrior's shield, pointing up
    chev = stroke(6.5, 14.5, 12.0, 9.0, 2.2) | stroke(12.0, 9.0, 17.5, 14.5, 2.2)
    fill(c, chev, "Y")
    fill(c, stroke(6.5, 14.0, 12.0, 8.5, 0.8), "L")
    return c


def key_item():
    c = Canvas(24, 24)
    ring = ellipse(7.5, 8.5, 4.6, 4.6) - ellipse(7.5, 8.5, 2.2, 2.2)
    shaft = stroke(10.5, 11.5, 19.0, 20.0, 2.4)
    bits = stroke(14.5, 18.0, 16.5, 16.0, 2.0) | stroke(16.8, 20.3, 18.8, 18.3, 2.0)
    paint(c, ring | shaft | bits, "M")
    for (x, y) in ellipse(7.5, 8.5, 2.2, 2.2):
        c.set(x, y, ".")
    # ink round the hole too
    for (x, y) in ellipse(7.5, 8.5, 2.2, 2.2):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) in ring:
                c.set(x + dx, y + dy, "K")
    c.set(5, 5, "W")
    return c


def wolf_pelt():
    """A grey hide laid flat: the head with its ears at the top, broad flaps where the legs
    were, the tail below; pale fur down the middle."""
    c = Canvas(24, 24)
    hide = poly([(12, 2.5), (10.5, 1.5), (9.5, 4.5), (4, 4), (2.5, 7), (6.5, 9.5), (6.5, 13.5), (2.5, 17.5),
                 (4.5, 20), (8.5, 17.5), (10.5, 19.5), (11, 23), (13, 23), (13.5, 19.5), (15.5, 17.5),
                 (19.5, 20), (21.5, 17.5), (17.5, 13.5), (17.5, 9.5), (21.5, 7), (20, 4), (14.5, 4.5),
                 (13.5, 1.5)])
    paint(c, hide, "M")
    for (x, y) in sorted(hide):
        if (x * 5 + y * 3) % 8 == 0 and c.get(x, y) == "M":
            c.set(x, y, "m")
    fill(c, ellipse(12, 12, 2.6, 5.0), "w")
    c.set(11, 13, "M")
    c.set(12, 10, "W")
    c.set(11, 4, "K")
    c.set(13, 4, "K")
    return c


def rat_tail():
    c = Canvas(24, 24)
    pts = set()
    prev = None
    for k in range(41):
        t = k / 40.0
        a = 0.3 + t * 4.2
        r = 8.0 - 5.5 * t
        x, y = 12 + r * math.cos(a), 12 + r * math.sin(a)
        w = 2.6 - 1.7 * t
        if prev:
            pts |= stroke(prev[0], prev[1], x, y, w)
        prev = (x, y)
    paint(c, pts, "O")
    # rings along the tail, the furry stump in brown
    for k, (x, y) in enumerate(sorted(pts)):
        if k % 4 == 0 and c.get(x, y) == "O":
            c.set(x, y, "o")
    paint(c, ellipse(19.5, 14.5, 2.4, 2.4), "R")
    return c


def arrows_bundle():
    c = Canvas(24, 24)
    for k, off in enumerate((-2.5, 0.0, 2.5)):
        x0, y0 = 5 + off, 19 - off * 0.2
        x1, y1 = 18 + off * 0.2, 5 + off
        paint(c, stroke(x0, y0, x1, y1, 1.2), "o", bevel=False)
        paint(c, stroke(x1 - 1, y1 + 1, x1 + 1.2, y1 - 1.2, 2.2), "M")
        paint(c, stroke(x0 - 1.0, y0 + 1.0, x0 + 2.4, y0 - 2.4, 2.4), "e")
    paint(c, stroke(10.0, 11.5, 14.0, 15.5, 2.0), "R")
    return c


ITEMS = {
    "coins": coins,
    "health-potion": lambda: potion("e"),
    "mana-potion": lambda: potion("b", tall=True),
    "sword": sword_item,
    "dagger": dagger_item,
    "bow": bow_item,
    "staff": staff_item,
    "leather-armour": leather_armour,
    "helmet": helmet,
    "shield": shield_item,
    "key": key_item,
    "wolf-pelt": wolf_pelt,
    "rat-tail": rat_tail,
    "arrows": arrows_bundle,
}


# ---------------------------------------------------------------------------------------
# projectiles: painted along their flight direction, one 16 x 16 frame per facing

def along(angle_deg, size=16):
    """For each pixel: (u, v) in the projectile's own frame (u forward, v to its left)."""
    a = math.radians(angle_deg)
    fx, fy = math.cos(a), -math.sin(a)     # screen y grows downwards
    c = (size - 1) / 2.0 + 0.5
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5 - c, y + 0.5 - c
            yield x, y, px * fx + py * fy, -px * fy + py * fx


def arrow_frame(angle):
    c = Canvas(16, 16)
    for x, y, u, v in along(angle):
        k = None
        if -6.0 < u < 4.0 and abs(v) < 0.55:
            k = "o"
        if 3.2 < u < 7.0 and abs(v) < (7.0 - u) * 0.45:
            k = "w"
        if -6.8 < u < -3.2 and 0.4 < abs(v) < 1.9 - (u + 6.8) * 0.25:
            k = "e"
        if k:
            c.set(x, y, k)
    _thin_outline(c)
    return c


def bolt_frame(angle, core="W", glow="q", outer="P", trail="p"):
    c = Canvas(16, 16)
    for x, y, u, v in along(angle):
        d = math.hypot(u - 2.0, v)
        k = None
        if -6.0 < u < 1.5 and abs(v) < 0.9 + (u + 6.0) * 0.12 and (int(u * 2) + int(v * 2)) % 2 == 0:
            k = trail
        if d < 3.6:
            k = outer
        if d < 2.5:
            k = glow
        if d < 1.3:
            k = core
        if k:
            c.set(x, y, k)
    _thin_outline(c)
    return c


def _thin_outline(c):
    pts = {(x, y) for y in range(c.height) for x in range(c.width) if c.get(x, y) != "."}
    for (x, y) in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in pts and c.inside(*q):
                c.set(q[0], q[1], "K")


def impact_frame(f):
    """Sparks bursting from the point of impact; the second frame spreads and fades."""
    c = Canvas(16, 16)
    r0, r1 = (1.5, 4.5) if f == 0 else (3.5, 7.0)
    for k in range(8):
        a = math.radians(k * 45 + (22 if f else 0))
        for s_ in range(6):
            r = r0 + (r1 - r0) * s_ / 5.0
            x, y = int(7.5 + math.cos(a) * r + 0.5), int(7.5 - math.sin(a) * r + 0.5)
            key = "W" if s_ < 2 else ("L" if s_ < 4 else "Y")
            if f == 1 and s_ < 2:
                continue
            c.set(x, y, key)
    if f == 0:
        fill(c, ellipse(8.0, 8.0, 1.8, 1.8), "W")
    _thin_outline(c)
    return c


PROJECTILES = {
    "arrow": arrow_frame,
    "magic-bolt": bolt_frame,
    "imp-spit": lambda a: bolt_frame(a, core="H", glow="h", outer="G", trail="g"),
}


# ---------------------------------------------------------------------------------------
# animated scenery (one facing; frames in order)

def fountain_frame(f):
    """The jet over the basin tile's pedestal (its top at row 9, columns 10-13): a column of
    water, a crown at its top and two arcs falling into the pool; bright glints run down the
    arcs from frame to frame."""
    c = Canvas(24, 24)
    top = 2 + (f % 2)
    arcs = []
    for side in (-1, 1):
        pts = []
        for k in range(13):
            t = k / 12.0
            x = 11.5 + side * (1.0 + t * 7.5)
            y = top + 1 - 3.0 * t + 12.0 * t * t
            pts.append((x, y))
        arcs.append(pts)
    # the arcs: a steady pale line, a glint moving down it
    for pts in arcs:
        for k in range(len(pts) - 1):
            (x0, y0), (x1, y1) = pts[k], pts[k + 1]
            fill(c, stroke(x0, y0, x1, y1, 1.0), "c")
        for k in range(len(pts)):
            if (k + f * 3) % 6 == 0:
                x, y = pts[k]
                c.set(int(x), int(y), "W")
    # the column and its crown
    fill(c, rect(11, top, 2, 9 - top), "C")
    for y in range(top, 9):
        if (y + f) % 3 == 0:
            c.set(12, y, "W")
    fill(c, rect(10, top - 1, 4, 2), "C")
    c.set(11, top - 1, "W")
    # splashes where the arcs land
    for x in ((3 + f % 2), (20 - f % 2)):
        c.set(x, 17, "C")
        c.set(x - 1, 16 + f % 2, "c")
        c.set(x + 1, 16 + (f + 1) % 2, "c")
    _thin_outline_keys(c, "b")
    return c


def _thin_outline_keys(c, key):
    pts = {(x, y) for y in range(c.height) for x in range(c.width) if c.get(x, y) != "."}
    for (x, y) in pts:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in pts and c.inside(*q):
                c.set(q[0], q[1], key)


def chimney_frame(f):
    """A brick chimney on the roof with smoke puffs rising and drifting east."""
    c = Canvas(24, 24)
    # the stack: bricks lit on the left
    stack = rect(7, 11, 6, 9)
    paint(c, stack, "e")
    for y in (13, 16):
        for x in range(7, 13):
            c.set(x, y, "d")
    c.set(10, 14, "d")
    c.set(8, 17, "d")
    c.set(11, 18, "d")
    paint(c, rect(6, 9, 8, 2), "m")
    fill(c, rect(7, 10, 6, 1), "K")
    # puffs: each rises and grows over the four frames
    for k in range(3):
        t = ((k * 4 + f) % 12) / 12.0
        x = 10.0 + t * 9.0
        y = 8.0 - t * 8.5
        r = 1.4 + t * 2.0
        puff = ellipse(x, y, r, r * 0.85)
        key = "w" if t < 0.5 else "M"
        paint(c, puff, key, outline="m" if t > 0.4 else "M")
    return c


def torch_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(11, 10, 2, 12), "o")
    paint(c, rect(9, 8, 6, 3), "m")
    fill(c, rect(9, 21, 6, 1), "K")
    # flame: a teardrop that sways and flickers
    sway = [0, 1, 0, -1][f]
    tall = [6.0, 6.8, 5.8, 7.2][f]
    from common_drawing import flame  # it draws with this module's helpers
    flame(c, 12, 8, tall, sway)
    # sparks
    c.set(12 + sway * 2 + (f % 2), int(8 - tall) - 2 + f % 2, "L")
    return c


def flag_frame(f):
    c = Canvas(24, 24)
    paint(c, rect(5, 2, 2, 20), "o")
    paint(c, ellipse(6.0, 1.5, 1.3, 1.3), "Y")
    cloth = set()
    for x in range(7, 21):
        t = (x - 7) / 13.0
        off = 1.6 * math.sin(t * 5.0 - f * math.pi / 2) * t
        top = 3 + off
        bottom = 12 + off - t * 1.5
        for y in range(24):
            if top <= y + 0.5 < bottom:
                cloth.add((x, y))
    paint(c, cloth, "e")
    # shading of the folds and a gold sun on the banner
    for (x, y) in cloth:
        t = (x - 7) / 13.0
        if math.cos(t * 5.0 - f * math.pi / 2) < -0.5 and c.get(x, y) == "e":
            c.set(x, y, "d")
    sun = ellipse(12.5, 7.5 + 1.6 * math.sin(5.5 / 13 * 5.0 - f * math.pi / 2) * 0.42, 2.2, 2.2)
    fill(c, {p for p in sun if p in cloth}, "Y")
    return c


def boat_frame(f):
    c = Canvas(24, 24)
    dy = f
    # ripples first, then the hull over them
    for x in range(2, 22):
        if (x + f * 2) % 5 < 3:
            c.set(x, 20, "c")
    hull = poly([(2, 11 + dy), (21, 11 + dy), (18, 18 + dy), (5, 18 + dy)])
    paint(c, hull, "R")
    fill(c, rect(4, 12 + dy, 16, 3), "r")
    for x in range(4, 20):
        c.set(x, 12 + dy, "o")
        c.set(x, 15 + dy, "o")
    fill(c, rect(7, 13 + dy, 2, 2), "O")
    fill(c, rect(15, 13 + dy, 2, 2), "O")
    # a mast stump and a lantern at the prow
    paint(c, rect(11, 5 + dy, 2, 7), "o")
    paint(c, rect(19, 7 + dy, 3, 3), "Y")
    c.set(20, 8 + dy, "L")
    return c


def hatch(open_):
    c = Canvas(24, 24)
    frame_ = rect(3, 5, 18, 15)
    paint(c, frame_, "m")
    if not open_:
        for x0 in (5, 12):
            door = rect(x0, 7, 7, 11)
            paint(c, door, "o", outline="K")
            for x in range(x0, x0 + 7, 2):
                for y in range(7, 18):
                    if c.get(x, y) == "o":
                        c.set(x, y, "R")
            fill(c, rect(x0, 9, 7, 1), "k")
            fill(c, rect(x0, 15, 7, 1), "k")
        c.set(11, 12, "Y")
        c.set(12, 12, "Y")
        c.set(11, 13, "y")
    else:
        fill(c, rect(5, 7, 14, 11), "K")
        for k, y in enumerate(range(8, 17, 3)):
            fill(c, rect(6, y, 12, 1), "k" if k == 0 else "n")
            fill(c, rect(6, y + 1, 12, 1), "m" if k == 0 else "k")
        # the doors thrown open on both sides
        paint(c, rect(0, 7, 3, 11), "o")
        paint(c, rect(21, 7, 3, 11), "R")
    return c


def ferry_sign():
    c = Canvas(24, 24)
    paint(c, rect(11, 10, 3, 12), "o")
    board = rect(3, 3, 18, 9)
    paint(c, board, "o")
    fill(c, rect(4, 4, 16, 1), "O")
    # a little boat and waves painted on the board
    fill(c, poly([(6, 7), (17, 7), (15, 9.5), (8, 9.5)]), "r")
    fill(c, rect(11, 5, 1, 2), "r")
    for x in range(5, 19, 3):
        c.set(x, 10, "b")
        c.set(x + 1, 10, "B")
    fill(c, rect(9, 21, 7, 1), "K")
    return c


def gate(open_):
    c = Canvas(24, 24)
    for x0 in (0, 19):
        paint(c, rect(x0 + 1, 3, 4, 19), "m")
        paint(c, rect(x0, 1, 6, 3), "M")
    if not open_:
        for x in range(7, 18, 3):
            paint(c, rect(x, 5, 1, 16), "M", bevel=False)
            c.set(x, 4, "w")
        paint(c, rect(6, 8, 13, 1), "k", bevel=False)
        paint(c, rect(6, 17, 13, 1), "k", bevel=False)
        # the padlock
        paint(c, ellipse(12.5, 12.0, 1.8, 1.8) - ellipse(12.5, 12.0, 0.8, 0.8), "M")
        paint(c, rect(10, 12, 6, 5), "Y")
        c.set(12, 14, "K")
        c.set(12, 15, "K")
    else:
        # the two leaves swung back against the posts
        for x0 in (5, 16):
            for k in range(3):
                paint(c, rect(x0 + k, 6 + k, 1, 14 - k), "M", bevel=False)
    return c


def waystone(f):
    c = Canvas(24, 24)
    stone = poly([(8, 20), (8, 8), (10, 4), (14, 4), (16, 8), (16, 20)])
    paint(c, stone, "m")
    for (x, y) in stone:
        if x < 10 and c.get(x, y) == "m":
            c.set(x, y, "M")
    fill(c, rect(6, 20, 12, 2), "k")
    c.hline(6, 17, 22, "K")
    c.set(5, 20, "K")
    c.set(18, 20, "K")
    glow = "T" if f == 0 else "W"
    rune = [(12, 8), (12, 9), (12, 10), (12, 11), (12, 12), (12, 13), (11, 9), (13, 11), (11, 12), (13, 13)]
    for p in rune:
        c.set(p[0], p[1], glow if p[1] % 2 else "t")
    if f == 1:
        for p in ((10, 6), (14, 15), (9, 12)):
            c.set(p[0], p[1], "T")
    return c


# ---------------------------------------------------------------------------------------
# the frame sheet

def frame_sheet():
    frames = [Canvas(24, 24) for _ in range(6)]
    up = frames[0]
    arrow = ["..KK..",
             ".KLYK.",
             "KLYYyK",
             "KKYyKK",
             ".KYyK.",
             ".KKKK."]
    up.stamp("\n".join(arrow), 0, 0)
    down = frames[1]
    flipped = list(reversed(arrow))
    down.stamp("\n".join(flipped), 0, 0)
    # edges: one gold stored pixel wide, with darker studs every 8
    for k in range(24):
        frames[2].set(0, k, "y" if k % 8 == 7 else ("L" if k % 8 == 0 else "Y"))
        frames[3].set(k, 0, "y" if k % 8 == 7 else ("L" if k % 8 == 0 else "Y"))
    frames[4] = panel()
    frames[5] = gauge_frame()
    return frames


def panel():
    """Dark iron plate: a bevel, rivets in the corners and a faint band, tiling sideways."""
    c = Canvas(24, 24)
    c.rect(0, 0, 24, 24, "k")
    for y in range(24):
        for x in range(24):
            if (x * 7 + y * 3) % 11 == 0:
                c.set(x, y, "n")
    c.hline(0, 23, 0, "m")
    c.hline(0, 23, 1, "k")
    c.hline(0, 23, 23, "K")
    c.hline(0, 23, 22, "n")
    c.vline(0, 1, 22, "m")
    c.vline(23, 1, 22, "K")
    for (x, y) in ((3, 3), (20, 3), (3, 20), (20, 20)):
        c.set(x, y, "M")
        c.set(x + 1, y + 1, "K")
        c.set(x + 1, y, "m")
    return c


def gauge_frame():
    c = panel()
    cx, cy, r = 12.0, 12.8, 8.9
    for y in range(24):
        for x in range(24):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d < r - 0.4:
                c.set(x, y, ".")
            elif d < r + 0.7:
                c.set(x, y, "K")
            elif d < r + 2.1:
                lit = (cx - x - 0.5) + (cy - y - 0.5)
                c.set(x, y, "L" if lit > 4 else ("Y" if lit > -4 else "y"))
            elif d < r + 2.9:
                c.set(x, y, "K")
    return c


# ---------------------------------------------------------------------------------------

def _raised(c, by=2):
    """Items sit two pixels high in their frame: the HUD's quick-use slot is centred 16
    screen pixels above the screen's bottom edge, which would cut off their lowest rows."""
    top = next(y for y in range(c.height) if any(k != "." for k in c.px[y]))
    by = min(by, top)
    out = Canvas(c.width, c.height)
    out.px = [row[:] for row in c.px[by:]] + [["."] * c.width for _ in range(by)]
    return out


def _strip(frames):
    w, h = frames[0].width, frames[0].height
    out = Canvas(w * len(frames), h)
    for k, f in enumerate(frames):
        out.blit(f, k * w, 0)
    return out


ANIMATED = {
    "fountain": fountain_frame,
    "chimney-smoke": chimney_frame,
    "torch": torch_frame,
    "flag": flag_frame,
    "ferry-boat": boat_frame,
    "waystone": waystone,
    "impact": impact_frame,
}

SINGLE = {
    "cellar-hatch": lambda: hatch(False),
    "cellar-hatch-open": lambda: hatch(True),
    "ferry-sign": ferry_sign,
    "gate-locked": lambda: gate(False),
    "gate-open": lambda: gate(True),
}


def sheets():
    """name -> Canvas of every sheet drawn here."""
    cat = entries()
    out = {}
    for name, fn in ITEMS.items():
        out[name] = _raised(fn())
    for name, fn in SINGLE.items():
        out[name] = fn()
    for name, fn in PROJECTILES.items():
        out[name] = _strip([fn(d * 45) for d in range(cat[name]["facings"])])
    for name, fn in ANIMATED.items():
        out[name] = _strip([fn(f) for f in range(cat[name]["frames"])])
    out["frame"] = _strip(frame_sheet())
    for name, c in out.items():
        e = cat[name]
        want = (e["frames"] * e["facings"] * e["frame_width"], e["frame_height"])
        if (c.width, c.height) != want:
            raise ValueError(f"{name}: drawn {c.width} x {c.height}, the catalogue says {want}")
    return out


def build_all(art_dir):
    for name, c in sheets().items():
        c.save(os.path.join(art_dir, file_name(name)))
