"""Drawing that the places beyond the village share: shapes first drawn for the forest or the
mountain and wanted again elsewhere. The village's own helpers stay in tiles.py, props.py and
actors.py; import those directly.

Everything here paints on a Canvas (canvas.py) in palette keys and is deterministic.

Tiles (24 x 24, opaque, seams as the village's: a pattern crossing an edge repeats every 24):
- `coursed_blocks`: stone blocks laid in courses with every other course offset.
- `conifer`: a tiered evergreen over its trunk, outlined and shadowed.
- `leaf_clumps`: overlapping round clumps lit from the upper left, wrapping round the edges.
- `stamp`: one small mark of a few pixels at each of a list of points (boot marks, pebbles).
Props (keyed sheets):
- `flame`: a tongue of fire, red outside, gold and light gold inside.
- `pelt`: a hide laid flat, head up, legs spread, tail below.
- `curved_stroke`: a tapering stroke along a curve (tails, tusks, horns, blades).
- `recoloured`: a copy of a finished picture with some palette keys swapped.
Overlays (24 x 24, keyed):
- `edge_overlay`: ground reaching in from one side of a tile along a wavy edge.
- `scattered`: spots strewn over a tile (cinders, petals).
"""

import math

from props import ellipse, fill, paint, poly, stroke
from tiles import noise, outline_blob, shadow

S = 24


# ---------------------------------------------------------------------------------------
# tiles

def coursed_blocks(c, course, pitch, per_row, block, stagger, seed, pick, lit, dark, after=None):
    """Blocks `block` = (width, height) laid `pitch` apart in courses `course` high; odd courses
    shift left by `stagger`. `pick(v)` chooses a block's body key from noise v; its top and left
    edges take lit[body], its bottom and right edges dark[body]. Blocks wrap round the tile's
    sides, so a row of these tiles reads as one wall or floor. `after(x0, y0)`, when given, runs
    after each block (the mortar round it)."""
    w, h = block
    for row in range(S // course):
        y0 = row * course
        off = stagger if row % 2 else 0
        for k in range(per_row):
            x0 = k * pitch - off
            body = pick(noise(k, row, seed))
            for yy in range(y0, y0 + h):
                for xx in range(x0, x0 + w):
                    key = body
                    if yy == y0 or xx == x0:
                        key = lit[body]
                    elif yy == y0 + h - 1 or xx == x0 + w - 1:
                        key = dark[body]
                    c.set(xx % S, yy, key)
            if after:
                after(x0, y0)


def conifer(c, tiers, waist, fill_key, light, dark, shadow_key, shadow_over):
    """An evergreen: a trunk at the foot of the tile and tiers (top, bottom, half width at the
    bottom) of boughs widening from `waist`; `fill_key(x, y)` colours the boughs inside the
    outline (lit `light`, shaded `dark`), and the tree's shadow falls to the lower right."""
    for y in range(19, 23):
        for x in range(10, 14):
            c.set(x, y, "r" if x > 11 else "R")

    def inside(x, y):
        for top, bottom, half in tiers:
            if top <= y <= bottom:
                t = (y - top) / (bottom - top)
                if abs(x + 0.5 - 12) <= waist + half * t:
                    return True
        return False

    pts = outline_blob(c, inside, fill_key, light, dark)
    shadow(c, pts, 2, 1, shadow_key, over=shadow_over)
    return pts


def leaf_clumps(c, clumps, seed, shade, rim):
    """Round clumps (cx, cy, r), drawn from the top down and wrapping round the tile's sides;
    `shade(lit)` keys a pixel by how much it faces the upper left, and the lower rim takes `rim`."""
    for (cx, cy, r) in sorted(clumps, key=lambda cl: cl[1]):
        for y in range(S):
            for x in range(S):
                for wx in (-S, 0, S):
                    dx, dy = x + 0.5 - (cx + wx), y + 0.5 - cy
                    d = math.hypot(dx, dy * 1.15)
                    if d < r:
                        lit = -(dx + dy) / r + noise(x, y, seed) * 0.5
                        key = shade(lit)
                        if d > r - 1.0 and lit < -0.2:
                            key = rim
                        c.set(x, y, key)


def stamp(c, points, marks):
    """At each point (x, y), every mark (dx, dy, key) in order."""
    for (x, y) in points:
        for dx, dy, key in marks:
            c.set(x + dx, y + dy, key)


# ---------------------------------------------------------------------------------------
# props

def flame(c, cx, base, tall, sway, width=2.6):
    """A flame rising `tall` pixels from row `base` round column cx, leaning by `sway`; returns
    its pixels."""
    pts = set()
    for y in range(int(base - tall), int(base) + 1):
        t = (base - y) / tall
        half = width * math.sin(math.pi * min(1.0, 0.3 + t * 0.8)) * (1 - t * 0.5)
        x0 = cx + sway * t * 1.5
        for x in range(24):
            if abs(x + 0.5 - x0) < half:
                pts.add((x, y))
    paint(c, pts, "E", outline="e", bevel=False)
    core = {(x, y) for (x, y) in pts if (x + 1, y) in pts and (x - 1, y) in pts and (x, y - 1) in pts}
    fill(c, core, "Y")
    inner = {(x, y) for (x, y) in core if (x, y - 1) in core and (x + 1, y) in core and (x - 1, y) in core}
    fill(c, inner, "L")
    return pts


PELT = [(12, 2.5), (10.5, 1.5), (9.5, 4.5), (4, 4), (2.5, 7), (6.5, 9.5), (6.5, 13.5), (2.5, 17.5),
        (4.5, 20), (8.5, 17.5), (10.5, 19.5), (11, 23), (13, 23), (13.5, 19.5), (15.5, 17.5),
        (19.5, 20), (21.5, 17.5), (17.5, 13.5), (17.5, 9.5), (21.5, 7), (20, 4), (14.5, 4.5),
        (13.5, 1.5)]


def pelt(c, fur, fleck, is_fleck, belly):
    """A hide laid flat in `fur`, flecked with `fleck` where is_fleck(x, y), the pale `belly`
    down its middle; returns its pixels."""
    hide = poly(PELT)
    paint(c, hide, fur)
    for (x, y) in sorted(hide):
        if is_fleck(x, y) and c.get(x, y) == fur:
            c.set(x, y, fleck)
    fill(c, ellipse(12, 12, 2.6, 5.0), belly)
    return hide


def curved_stroke(steps, point, width):
    """The pixels of a stroke through point(t) for t = 0, 1/steps, ... 1, width(t) wide."""
    pts = set()
    prev = None
    for k in range(steps + 1):
        t = k / steps
        x, y = point(t)
        if prev:
            pts |= stroke(prev[0], prev[1], x, y, width(t))
        prev = (x, y)
    return pts


def recoloured(c, keys):
    """A copy of a picture with some palette keys swapped."""
    out = c.copy()
    out.px = [[keys.get(k, k) for k in row] for row in out.px]
    return out


# ---------------------------------------------------------------------------------------
# overlays

def edge_depth(t, phase):
    """How far an edge overlay reaches in at `t` along its side: a wave that repeats every tile."""
    a = 2 * math.pi * t / S
    return 5.0 + 1.6 * math.sin(a + phase) + 0.8 * math.sin(2 * a + phase * 1.3)


def edge_overlay(side, phases, seed, threshold, body, fleck, rim):
    """Ground reaching in from `side` ("n", "e", "s", "w") of the tile, its wave shifted by
    phases[side]: `body` flecked with `fleck` where noise falls below `threshold`, `rim` along
    the edge where it ends."""
    from canvas import Canvas
    c = Canvas(S, S)
    for y in range(S):
        for x in range(S):
            along, into = {"n": (x, y), "s": (x, S - 1 - y), "w": (y, x), "e": (y, S - 1 - x)}[side]
            d = edge_depth(along + 0.5, phases[side])
            if into + 0.5 < d:
                k = body if noise(x, y, seed) > threshold else fleck
                if into + 1.5 >= d:
                    k = rim
                c.set(x, y, k)
    return c


def scattered(count, low, spread, seed):
    """`count` spots strewn over a tile from `low` to `low + spread` on both axes, fixed by seed."""
    return [(low + int(noise(k, 1, seed) * spread), low + int(noise(k, 2, seed) * spread)) for k in range(count)]
