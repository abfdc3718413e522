"""The arena city's map tiles 5800-5832: 24 x 24, opaque, doubled by the game to one map cell.

Painted with the village tiles' rules (tiles.py): details keep off the outer pixel ring unless
the texture repeats every 24 pixels, light from the top-left, shadows to the lower right. The
ground is the arena's sand, the city's cobbles and marble, the undercroft's wet flags; the walls
(the arena's barrier and tiers, the honey-coloured city wall, whitewashed houses under red clay
roofs) repeat sideways so that a row of them reads as one wall.
"""

import math

from arena_catalogue import TILES
from common_sheets import save_tiles
from mountain_tiles import flagstones, masonry
from tiles import cobbles, fountain_basin, noise, outline_blob, roof, shadow, spots

S = 24


# ---------------------------------------------------------------------------------------
# ground

def sand(c, seed=701, dark=False):
    base, low, high = ("o", "R", "O") if dark else ("O", "o", "s")
    c.rect(0, 0, S, S, base)
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.13:
                c.set(x, y, low)
            elif v > 0.90:
                c.set(x, y, high)
    for (x, y) in spots(seed + 1, 4, margin=2):
        c.set(x, y, "S" if not dark else "O")
        c.set(x + 1, y + 1, low)


def sand_raked(c):
    sand(c, seed=703)
    # furrows run east to west and repeat every 24
    for y0 in (3, 9, 15, 21):
        for x in range(S):
            y = y0 + (1 if math.sin(2 * math.pi * x / S) > 0.6 else 0)
            c.set(x, y, "o")
            c.set(x, y - 1, "s")


def worn_cobbles(c):
    cobbles(c, seed=711, moss=True)
    for (x, y) in ((7, 11), (8, 10), (8, 12), (9, 11), (16, 17), (17, 16)):
        c.set(x, y, "h")


def marble(c, seed=721):
    """Squares of 12 with thin grey joints and faint veins (repeats every 24)."""
    c.rect(0, 0, S, S, "w")
    for y in range(S):
        for x in range(S):
            if noise(x, y, seed) < 0.08:
                c.set(x, y, "C")
            vein = math.sin((x + 2 * y) * 0.45 + (x // 12) * 2.0 + (y // 12))
            if abs(vein) < 0.05:
                c.set(x, y, "M")
    for k in range(S):
        c.set(k, 0, "M")
        c.set(k, 12, "M")
        c.set(0, k, "W")
        c.set(12, k, "W")


def mosaic(c):
    c.rect(0, 0, S, S, "e")
    for y in range(0, S, 2):
        for x in range(0, S, 2):
            d = abs(x - 11) + abs(y - 11)
            k = "Y" if d in (8, 9) else ("L" if d < 3 else ("d" if (x + y) % 4 == 0 else "e"))
            if d > 18:
                k = "y"
            c.rect(x, y, 2, 2, k)
            c.set(x + 1, y + 1, "r" if k != "L" else "Y")


def undercroft_floor(c):
    flagstones(c)
    for y in range(S):
        for x in range(S):
            k = c.get(x, y)
            c.set(x, y, {"w": "M", "M": "m", "m": "k", "W": "M"}.get(k, k))
    for (x, y) in spots(731, 5, margin=2):
        c.set(x, y, "G")


def drain_grate(c):
    undercroft_floor(c)
    c.rect(5, 5, 14, 14, "K")
    for x in range(6, 18, 3):
        c.rect(x, 6, 2, 12, "k")
        c.vline(x, 6, 17, "m")
    c.hline(5, 18, 5, "M")
    c.vline(5, 5, 18, "M")


def tier_stairs(c):
    c.rect(0, 0, S, S, "O")
    for y0 in range(0, S, 4):
        c.hline(0, S - 1, y0, "s")
        c.hline(0, S - 1, y0 + 3, "o")
        for x in range(S):
            if noise(x, y0, 741) < 0.15:
                c.set(x, y0 + 1, "o")
    for y in range(S):
        c.set(1, y, "R")
        c.set(22, y, "R")


def dust_road(c):
    c.rect(0, 0, S, S, "o")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, 751)
            if v < 0.12:
                c.set(x, y, "R")
            elif v > 0.88:
                c.set(x, y, "O")
    for k, x in enumerate((6, 17)):
        for y in range(S):
            if (y + k * 3) % 5 != 0:
                c.set(x, y, "R")


def lawn(c, seed=761):
    c.rect(0, 0, S, S, "h")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.16:
                c.set(x, y, "G")
            elif v > 0.92:
                c.set(x, y, "H")
    for y in range(0, S, 6):
        for x in range(S):
            if noise(x, y, seed + 1) < 0.4:
                c.set(x, y, "H")


def red_carpet(c):
    marble(c, seed=771)
    c.rect(3, 0, 18, S, "e")
    c.vline(3, 0, S - 1, "Y")
    c.vline(20, 0, S - 1, "Y")
    c.vline(4, 0, S - 1, "d")
    c.vline(19, 0, S - 1, "d")
    for y in range(2, S, 8):
        for (dx, dy) in ((0, 0), (-1, 1), (1, 1), (0, 2)):
            c.set(11 + dx, y + dy, "Y")


# ---------------------------------------------------------------------------------------
# walls and seats

def honey_blocks(c, seed=781, rows=(0, 6, 12, 18)):
    """Big dressed blocks, 12 wide, staggered row by row (repeats every 24 sideways)."""
    c.rect(0, 0, S, S, "O")
    for r, y0 in enumerate(rows):
        off = 6 if r % 2 else 0
        c.hline(0, S - 1, y0, "s")
        c.hline(0, S - 1, (y0 + 5) % S, "o")
        for x0 in range(-off, S, 12):
            c.vline(x0 % S, y0, y0 + 5, "S")
            c.vline((x0 + 11) % S, y0, y0 + 5, "o")
    for y in range(S):
        for x in range(S):
            if noise(x, y, seed) < 0.06:
                c.set(x, y, "o")


def arena_barrier(c):
    honey_blocks(c, seed=791, rows=(0, 6, 12))
    c.rect(0, 17, S, 4, "e")
    c.hline(0, S - 1, 17, "E")
    c.hline(0, S - 1, 20, "d")
    c.rect(0, 21, S, 3, "r")
    c.hline(0, S - 1, 21, "K")


def stone_tier(c, crowd=False):
    c.rect(0, 0, S, S, "m")
    for y0 in (0, 8, 16):
        c.rect(0, y0, S, 5, "M")
        c.hline(0, S - 1, y0, "w")
        c.rect(0, y0 + 5, S, 3, "k")
        c.hline(0, S - 1, y0 + 5, "K")
    if crowd:
        cols = "eBYhPdtO"
        for r, y0 in enumerate((0, 8, 16)):
            for k in range(4):
                x = 3 + k * 6 + (3 if r % 2 else 0)
                x %= S
                body = cols[int(noise(k, r, 801) * len(cols))]
                c.rect(x - 1, y0 + 2, 3, 4, body)
                c.set(x, y0 + 1, "s")
                c.set(x, y0, "R" if noise(k, r, 802) < 0.5 else "y")
                c.set(x - 1, y0 + 1, "K")
                c.set(x + 1, y0 + 1, "K")
                if noise(k, r, 803) < 0.5:
                    c.set(x + 2, y0, "s")   # an arm waving


def city_wall(c):
    honey_blocks(c)
    # arrow slit
    c.rect(11, 7, 2, 8, "K")
    c.set(11, 7, "r")


def battlement(c):
    honey_blocks(c, seed=811, rows=(12, 18))
    c.rect(0, 0, S, 12, "c")
    for y in range(12):
        for x in range(S):
            if noise(x, y, 812) < 0.05:
                c.set(x, y, "C")
    for x0 in (1, 13):
        c.rect(x0, 3, 9, 9, "O")
        c.hline(x0, x0 + 8, 3, "s")
        c.vline(x0, 3, 11, "S")
        c.vline(x0 + 8, 3, 11, "o")
    c.hline(0, S - 1, 12, "s")


def plaster(c, seed=821):
    c.rect(0, 0, S, S, "w")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.10:
                c.set(x, y, "M")
            elif v > 0.94:
                c.set(x, y, "W")
    c.rect(0, 21, S, 3, "O")
    c.hline(0, S - 1, 21, "o")


def plaster_window(c):
    plaster(c, seed=823)

    def arch(x, y):
        return 7 <= x <= 16 and (y >= 9 and y <= 18 or math.hypot(x + 0.5 - 12, y + 0.5 - 9.5) < 5)

    outline_blob(c, arch, "t", "T", "b")
    for y in range(6, 19):
        c.set(12, y, "K")
    c.hline(6, 17, 19, "M")
    c.hline(6, 17, 20, "m")


def plaster_door(c):
    plaster(c, seed=825)
    c.rect(6, 5, 12, 16, "K")
    c.rect(7, 6, 10, 15, "G")
    for x in range(8, 17, 3):
        c.vline(x, 6, 20, "g")
    c.vline(7, 6, 20, "h")
    c.set(15, 13, "Y")
    c.hline(5, 18, 4, "O")


def awning(c, stripe):
    c.rect(0, 0, S, S, "W")
    for x in range(S):
        if (x // 4) % 2 == 0:
            c.vline(x, 0, 13, stripe)
    c.hline(0, S - 1, 0, "K")
    # the scalloped edge, then the goods on the counter below
    for x in range(S):
        y = 14 + (1 if (x % 4) in (1, 2) else 0)
        for yy in range(12, y + 1):
            c.set(x, yy, stripe if (x // 4) % 2 == 0 else "w")
        c.set(x, y + 1, "K")
    c.rect(0, 16, S, 8, "r")
    c.hline(0, S - 1, 16, "R")
    for k, (x, col) in enumerate(((3, "E"), (8, "Y"), (13, "h"), (18, "P"))):
        c.rect(x, 18, 3, 3, col)
        c.set(x, 18, "W")
    c.hline(0, S - 1, 23, "K")


def fountain_pool(c):
    fountain_basin(c)
    # the city's fountain stands on marble, not on cobbles
    for y in range(S):
        for x in range(S):
            if c.get(x, y) in ("k", "K", "m", "M") and math.hypot(x + 0.5 - 11.5, (y + 0.5 - 12.5) * 1.15) >= 10.8:
                c.set(x, y, "w" if noise(x, y, 831) > 0.1 else "C")


def column(c):
    marble(c, seed=841)
    c.rect(6, 20, 12, 3, "M")
    c.hline(6, 17, 20, "W")
    c.rect(8, 1, 8, 19, "w")
    for x in range(8, 16):
        k = "W" if x in (9, 12) else ("M" if x in (11, 14) else "w")
        if x == 15:
            k = "m"
        c.vline(x, 3, 19, k)
    c.rect(6, 0, 12, 3, "W")
    c.hline(6, 17, 2, "M")
    c.vline(7, 0, 22, "K")
    c.vline(16, 0, 22, "K")
    shadow_pts = [(x, y) for x in range(17, 20) for y in range(4, 23)]
    for (x, y) in shadow_pts:
        c.set(x, y, "M")


def sewer_water(c):
    c.rect(0, 0, S, S, "N")
    for y in range(S):
        for x in range(S):
            v = math.sin((x * 0.5) + math.sin(y * 0.8) * 1.4)
            if v > 0.85:
                c.set(x, y, "b")
            elif v < -0.9:
                c.set(x, y, "n")
            if noise(x, y, 851) < 0.03:
                c.set(x, y, "G")


def undercroft_wall(c):
    c.rect(0, 0, S, S, "R")
    for r, y0 in enumerate(range(0, S, 4)):
        off = 3 if r % 2 else 0
        c.hline(0, S - 1, y0, "r")
        for x0 in range(-off, S, 6):
            c.set(x0 % S, y0 + 1, "r")
            c.set(x0 % S, y0 + 2, "r")
            c.set((x0 + 1) % S, y0 + 1, "o")
    for y in range(S):
        for x in range(S):
            if noise(x, y, 861) < 0.05:
                c.set(x, y, "G")
    c.rect(0, 20, S, 4, "K")
    c.hline(0, S - 1, 20, "r")


def cypress(c):
    lawn(c, seed=871)

    def body(x, y):
        t = (y + 0.5 - 1.0) / 21.0
        return 0 <= t <= 1 and abs(x + 0.5 - 12) < 1.0 + 4.6 * math.sin(math.pi * min(1.0, t * 1.15)) ** 0.8

    pts = outline_blob(c, body, lambda x, y: "g" if noise(x, y, 872) < 0.3 else "G", "h", "g")
    shadow(c, pts, 2, 1, "G", over=("h", "H"))
    c.rect(11, 21, 2, 2, "r")


def statue(c):
    marble(c, seed=881)
    c.rect(4, 15, 16, 8, "w")
    c.hline(4, 19, 15, "W")
    c.hline(4, 19, 22, "m")
    c.vline(4, 15, 22, "K")
    c.vline(19, 15, 22, "K")
    # a bronze figure with a raised spear
    c.rect(10, 7, 4, 8, "y")
    c.vline(10, 7, 14, "Y")
    c.rect(10, 3, 4, 4, "y")
    c.set(10, 3, "L")
    c.vline(15, 1, 14, "r")
    c.set(15, 0, "M")
    c.rect(8, 8, 2, 5, "y")
    c.hline(9, 14, 15, "K")


def pit_wall(c):
    masonry(c, seed=891)
    for y in range(S):
        for x in range(S):
            k = c.get(x, y)
            c.set(x, y, {"w": "M", "M": "m", "W": "M"}.get(k, k))
    for (x, y) in spots(892, 4, margin=3):
        c.set(x, y, "d")


def temple_wall(c):
    marble(c, seed=895)
    for x in range(0, S, 6):
        c.vline(x, 0, S - 1, "M")
        c.vline(x + 1, 0, S - 1, "W")
    c.rect(0, 0, S, 3, "C")
    c.hline(0, S - 1, 3, "M")
    c.rect(0, 21, S, 3, "M")
    c.hline(0, S - 1, 21, "W")


PAINTERS = {
    "arena-sand": lambda c: sand(c),
    "arena-sand-raked": sand_raked,
    "arena-sand-dark": lambda c: sand(c, seed=705, dark=True),
    "city-cobbles": lambda c: cobbles(c, seed=709),
    "city-cobbles-worn": worn_cobbles,
    "marble-paving": lambda c: marble(c),
    "temple-mosaic": mosaic,
    "undercroft-floor": undercroft_floor,
    "drain-grate": drain_grate,
    "tier-stairs": tier_stairs,
    "dust-road": dust_road,
    "city-lawn": lambda c: lawn(c),
    "red-carpet": red_carpet,
    "arena-barrier": arena_barrier,
    "stone-tier": lambda c: stone_tier(c),
    "crowd-tier": lambda c: stone_tier(c, crowd=True),
    "city-wall": city_wall,
    "wall-battlement": battlement,
    "plaster-wall": lambda c: plaster(c),
    "plaster-window": plaster_window,
    "plaster-door": plaster_door,
    "terracotta-ridge": lambda c: roof(c, True),
    "terracotta-eave": lambda c: roof(c, False),
    "awning-red": lambda c: awning(c, "e"),
    "awning-blue": lambda c: awning(c, "b"),
    "fountain-pool": fountain_pool,
    "marble-column": column,
    "sewer-water": sewer_water,
    "undercroft-wall": undercroft_wall,
    "cypress": cypress,
    "statue-plinth": statue,
    "pit-wall": pit_wall,
    "temple-wall": temple_wall,
}


def build_all(art_dir):
    save_tiles(PAINTERS, TILES, art_dir)
