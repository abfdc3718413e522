"""The camp's map tiles 5600-5634: 24 x 24, opaque, doubled by the game to one map cell.

Painted with the village tiles' rules (tiles.py): details keep off the outer pixel ring unless
the texture repeats every 24 pixels, so two tiles meet on plain ground or on a pattern that runs
on across the seam; light from the top-left, shadows to the lower right. The ground is the
valley's mud, ash and rough grass; the palisade, the stockade's bars and the tents repeat sideways
so that a row of them reads as one wall or one length of canvas.
"""

import math

from camp_catalogue import TILES
from common_drawing import stamp
from common_sheets import save_tiles, tile
from mountain_tiles import crag, rock_face, stone_steps
from tiles import grass, noise, outline_blob, shadow, spots

S = 24


# ---------------------------------------------------------------------------------------
# ground

def mud(c, seed=701, dark=0.12, light=0.9):
    c.rect(0, 0, S, S, "R")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < dark:
                c.set(x, y, "r")
            elif v > light:
                c.set(x, y, "o")


def trampled_mud(c):
    mud(c)
    # boot marks pressed in, lit on their lower lip
    stamp(c, spots(702, 5, margin=3), ((0, 0, "r"), (1, 0, "r"), (0, 1, "o")))


def mud_ruts(c):
    mud(c, seed=711)
    for y0 in (7, 15):
        for x in range(S):
            y = y0 + (1 if noise(x, y0, 712) < 0.2 else 0)
            c.set(x, y, "K")
            c.set(x, y + 1, "r")
            c.set(x, y - 1, "o")


def churned_mud(c):
    mud(c, seed=721, dark=0.25, light=0.85)
    for (cx, cy, rx) in ((7.5, 8.5, 3.4), (16.5, 16.5, 2.8)):
        pts = {(x, y) for y in range(S) for x in range(S) if math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.6) < rx}
        for (x, y) in pts:
            c.set(x, y, "b" if (x + y) % 5 else "B")
        shadow(c, pts, 0, -1, "r", over=("R", "o"))


def ash_ground(c, seed=731):
    c.rect(0, 0, S, S, "m")
    for y in range(S):
        for x in range(S):
            v = noise(x, y, seed)
            if v < 0.18:
                c.set(x, y, "k")
            elif v > 0.9:
                c.set(x, y, "M")
            elif v > 0.86:
                c.set(x, y, "R")
    # a few cinders still glowing
    stamp(c, spots(seed + 1, 3, margin=3), ((0, 0, "e"), (1, 0, "K")))


def valley_grass(c):
    grass(c, seed=741, tufts=7, light=4)
    for y in range(S):
        for x in range(S):
            if noise(x, y, 742) < 0.06:
                c.set(x, y, "o")


def grass_tussock(c):
    valley_grass(c)
    for (cx, cy) in ((7.5, 8.5), (16.5, 17.0)):
        for k in range(7):
            a = math.radians(60 + k * 10)
            for t in range(4):
                c.set(int(cx + math.cos(a) * t - 1.5), int(cy - math.sin(a) * t), "H" if k < 3 else "h")
        c.set(int(cx), int(cy) + 1, "g")
    pts = outline_blob(c, lambda x, y: math.hypot(x + 0.5 - 16.5, (y + 0.5 - 6.5) * 1.3) < 2.4, "m", "M", "k")
    shadow(c, pts, 1, 1, "g", over=("G", "h", "H"))


def duckboards(c, ns=True):
    mud(c, seed=751)
    # three planks with nail heads and dark gaps (the planks run on across the seam)
    for k in range(3):
        x0 = 3 + k * 6
        for y in range(S):
            for x in range(x0, x0 + 5):
                key = "O" if x == x0 else ("R" if x == x0 + 4 else "o")
                if noise(x, y, 752 + k) < 0.07:
                    key = "R"
                c.set(x, y, key)
        for y in (5, 17):
            c.set(x0 + 2, y, "k")
    # a cross board under them
    c.hline(2, 21, 11, "r")
    c.hline(2, 21, 12, "R")
    if not ns:
        c.px = [list(r) for r in zip(*c.px)]


# ---------------------------------------------------------------------------------------
# walls: the palisade, the tower, the stockade

def stakes(c, ground, dark=True):
    ground(c)
    for k in range(4):
        x0 = k * 6
        for y in range(2, 22):
            for x in range(x0, x0 + 6):
                lx = x - x0
                if y < 5 and abs(lx + 0.5 - 3) > (y - 1) * 1.1:
                    continue
                body = ("k" if lx == 1 else ("R" if lx in (2, 3) else "r")) if dark else ("O" if lx == 1 else "o")
                c.set(x, y, "K" if lx in (0, 5) else body)
        # the fire-hardened points
        c.set(x0 + 2, 2, "K")
        c.set(x0 + 3, 2, "m")
    # two iron bands with rivets
    for yb in (9, 17):
        c.hline(0, S - 1, yb, "m")
        c.hline(0, S - 1, yb + 1, "k")
        for x in range(3, S, 6):
            c.set(x, yb, "w")
    c.hline(0, S - 1, 22, "K")


def camp_palisade(c):
    stakes(c, lambda cc: mud(cc, seed=761))


def banner_palisade(c):
    camp_palisade(c)
    # a black banner hung from the top band, a red flame on it
    for y in range(8, 21):
        for x in range(7, 17):
            if y > 17 and abs(x - 11.5) < (y - 17) * 1.6:
                continue
            c.set(x, y, "K" if x in (7, 16) else "n")
    for y in range(11, 17):
        half = (17 - y) * 0.45
        for x in range(9, 15):
            if abs(x + 0.5 - 12) < 0.6 + half * (1 if y > 12 else 0.5):
                c.set(x, y, "e" if abs(x + 0.5 - 12) > 0.8 else "E")
    c.hline(6, 17, 8, "Y")


def watchtower(c):
    mud(c, seed=771)
    for x0 in (3, 18):
        c.rect(x0, 1, 3, 22, "o")
        c.vline(x0, 1, 22, "O")
        c.vline(x0 + 2, 1, 22, "R")
    # braces crossing, the ladder up the middle
    for t in range(13):
        c.set(6 + t, 3 + t, "R")
        c.set(17 - t, 3 + t, "r")
    for y in range(4, 22, 3):
        c.hline(10, 13, y, "O")
    c.vline(9, 2, 22, "R")
    c.vline(14, 2, 22, "R")
    c.hline(2, 21, 1, "K")
    c.hline(2, 21, 0, "k")
    for x in range(S):
        c.set(x, 23, "r")


def stockade_straw(c, seed=781):
    mud(c, seed=seed)
    for k in range(30):
        x = int(noise(k, 1, seed + 1) * S)
        y = int(noise(k, 2, seed + 1) * S)
        ln = 2 + int(noise(k, 3, seed + 1) * 3)
        d = 1 if k % 2 else -1
        for t in range(ln):
            c.set((x + t) % S, (y + (t * d) // 2) % S, "Y" if t == 0 else "y")


def stockade_bars(c):
    stockade_straw(c, seed=791)
    for x0 in range(1, S, 4):
        c.vline(x0, 0, 22, "K")
        c.vline(x0 + 1, 0, 22, "m")
        c.vline(x0 + 2, 0, 22, "k")
    for yb in (3, 19):
        c.hline(0, S - 1, yb, "k")
        c.hline(0, S - 1, yb - 1, "M")
    c.hline(0, S - 1, 23, "K")


# ---------------------------------------------------------------------------------------
# tents

GREY_CANVAS = ("k", "m", "M", "w")
RED_CANVAS = ("d", "e", "E", "E")


def canvas_roof(c, ramp, ridge_key, front=False):
    dark, mid, light, top = ramp
    for y in range(S):
        for x in range(S):
            # two slopes falling away from a ridge along row 6; folds every 8 pixels
            key = light if y < 6 else mid
            if y >= 6 and (x % 8 == 7):
                key = dark
            elif y < 6 and x % 8 == 0:
                key = top
            c.set(x, y, key)
    c.hline(0, S - 1, 5, ridge_key)
    c.hline(0, S - 1, 6, dark)
    c.hline(0, S - 1, 23, dark)
    if front:
        # the laced flap: a dark opening with lacing across it
        for y in range(9, 23):
            half = (y - 8) * 0.45
            for x in range(S):
                if abs(x + 0.5 - 12) < half:
                    c.set(x, y, "K" if abs(x + 0.5 - 12) < half - 1 else dark)
        for y in range(11, 22, 3):
            c.set(11, y, "O")
            c.set(12, y + 1, "O")
        c.hline(0, S - 1, 22, dark)


def pavilion_front(c):
    canvas_roof(c, RED_CANVAS, "Y")
    # the Ashen's black flame on the red canvas
    for y in range(9, 21):
        half = (21 - y) * 0.28
        for x in range(S):
            if abs(x + 0.5 - 12 - math.sin(y * 0.7) * 0.8) < 0.8 + half:
                c.set(x, y, "K" if y > 12 else "n")


def hide_rugs(c):
    mud(c, seed=801)
    for (x0, y0, w, h, key, edge) in ((1, 2, 13, 9, "o", "R"), (9, 12, 14, 10, "d", "e")):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                k = edge if x in (x0, x0 + w - 1) or y in (y0, y0 + h - 1) else key
                if k == key and (x + y) % 6 == 0:
                    k = edge
                c.set(x, y, k)
        c.set(x0, y0, "K")


# ---------------------------------------------------------------------------------------
# fires, water, rock, wood

def fire_ring(c, hot):
    ash_ground(c, seed=811)
    cx, cy = 11.5, 12.5
    stones = outline_blob(c, lambda x, y: 6.5 < math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.1) < 10.0,
                          lambda x, y: "M" if (x * 3 + y) % 7 else "m", "w", "k")
    for y in range(S):
        for x in range(S):
            d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.1)
            if d <= 6.5:
                v = noise(x, y, 812)
                if hot:
                    c.set(x, y, "E" if v < 0.25 else ("e" if v < 0.6 else ("Y" if v < 0.75 else "d")))
                else:
                    c.set(x, y, "K" if v < 0.5 else ("k" if v < 0.85 else "m"))
    shadow(c, stones, 1, 1, "K", over=("m", "k", "M"))


def valley_river(c):
    for y in range(S):
        for x in range(S):
            v = noise(x // 4, y, 821)
            c.set(x, y, "N" if v < 0.5 else "b")
    for k in range(8):
        y = int(noise(k, 1, 823) * S)
        x0 = int(noise(k, 2, 823) * S)
        ln = 3 + int(noise(k, 3, 823) * 5)
        for t in range(ln):
            c.set((x0 + t) % S, y, "B" if t < ln - 1 else "c")


def river_ford(c):
    valley_river(c)
    stamp(c, spots(831, 11, margin=1), ((0, 0, "M"), (1, 0, "m"), (0, 1, "k"), (-1, 0, "w")))


def bank_reeds(c):
    mud(c, seed=841)
    for k in range(11):
        x = 2 + (k * 7) % 20
        h = 8 + int(noise(k, 1, 842) * 9)
        lean = (noise(k, 2, 842) - 0.5) * 4
        for t in range(h):
            c.set(int(x + lean * t / h), 21 - t, "h" if t < h - 3 else "H")
        c.set(int(x + lean), 21 - h, "o")
        c.set(int(x + lean), 22 - h, "R")
    c.hline(0, S - 1, 22, "r")


def valley_crag(c):
    crag(c, seed=851)
    # moss in the clefts: the valley is wetter than the heights
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == "k" and noise(x, y, 852) < 0.3:
                c.set(x, y, "g")


def mountain_foot(c):
    rock_face(c, seed=861)
    for y in range(S):
        for x in range(S):
            if c.get(x, y) in ("m", "M") and noise(x, y, 862) < 0.25:
                c.set(x, y, "k")


def stair_foot(c):
    stone_steps(c)
    for y in range(S):
        for x in range(S):
            if c.get(x, y) == "M" and noise(x, y, 871) < 0.3:
                c.set(x, y, "m")
            elif c.get(x, y) == "w" and noise(x, y, 872) < 0.5:
                c.set(x, y, "M")


def dead_tree(c):
    ash_ground(c, seed=881)
    trunk = {(x, y) for y in range(6, 22) for x in range(10, 14)}
    limbs = set()
    for (x0, y0, dx, dy, n) in ((11, 10, -1, -1, 7), (12, 8, 1, -1, 8), (12, 13, 1, -0.5, 7), (11, 14, -1, -0.6, 6),
                               (6, 5, -0.4, -1, 3), (18, 2, 0.6, -1, 3)):
        for t in range(n):
            limbs.add((int(x0 + dx * t), int(y0 + dy * t)))
    pts = outline_blob(c, lambda x, y: (x, y) in trunk or (x, y) in limbs,
                       lambda x, y: "m" if x > 11 else "M", "w", "k")
    shadow(c, pts, 2, 1, "K", over=("m", "k", "M", "R"))


def burnt_stump(c):
    ash_ground(c, seed=891)
    cx, cy = 11.5, 13.5
    pts = outline_blob(c, lambda x, y: math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.3) < 6.0,
                       lambda x, y: "k" if (x + y) % 4 else "K", "m", "K")
    for y in range(S):
        for x in range(S):
            if math.hypot(x + 0.5 - cx, (y + 0.5 - cy + 1.5) * 1.3) < 3.2:
                c.set(x, y, "r" if (x + y) % 3 else "e")
    shadow(c, pts, 2, 1, "K", over=("m", "k", "M", "R"))


def stake_barricade(c):
    mud(c, seed=901)
    for (x0, y0, x1, y1) in ((2, 20, 21, 5), (2, 5, 21, 20), (12, 2, 12, 21)):
        n = 40
        for t in range(n + 1):
            x = x0 + (x1 - x0) * t / n
            y = y0 + (y1 - y0) * t / n
            c.set(int(x), int(y), "o")
            c.set(int(x) + 1, int(y), "R")
            c.set(int(x), int(y) + 1, "r")
        c.set(x1, y1, "w")
        c.set(x0, y0, "w")
    c.hline(3, 20, 12, "k")


def supply_stack(c):
    mud(c, seed=911)
    for (x0, y0, w, h, key) in ((2, 8, 10, 12, "o"), (12, 10, 10, 10, "O"), (6, 2, 11, 8, "o")):
        pts = {(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)}
        outline_blob(c, lambda x, y, pts=pts: (x, y) in pts, key, "O" if key == "o" else "s", "R")
        c.hline(x0 + 1, x0 + w - 2, y0 + h // 2, "R")
    # the tarpaulin thrown over the top
    for y in range(1, 6):
        for x in range(4, 20):
            if abs(x - 11.5) < 8 - y * 0.5:
                c.set(x, y, "G" if (x + y) % 4 else "g")
    c.hline(0, S - 1, 22, "r")


def supply_wagon(c):
    mud(c, seed=921)
    # the bed and the hooped cover, a wheel at each end
    for y in range(4, 17):
        for x in range(2, 22):
            arch = 4 + abs(x - 11.5) * 0.25
            if y >= arch:
                c.set(x, y, "w" if x < 12 else "M")
    for x in range(3, 22, 6):
        c.vline(x, 5, 16, "m")
    c.rect(1, 16, 22, 3, "R")
    c.hline(1, 22, 16, "o")
    for wx in (5, 18):
        pts = outline_blob(c, lambda x, y, wx=wx: math.hypot(x + 0.5 - wx, y + 0.5 - 19) < 3.4, "r", "o", "K")
        c.set(wx, 19, "k")
        shadow(c, pts, 1, 1, "r", over=("R", "o"))


def kennel_floor(c):
    mud(c, seed=931, dark=0.2)
    stamp(c, spots(932, 4, margin=3), ((0, 0, "w"), (1, 0, "M"), (2, 0, "w")))


def kennel_fence(c):
    kennel_floor(c)
    # wattle woven between posts, a bone tied to each post
    for y in range(5, 21):
        for x in range(S):
            woven = (x + (y // 3) * 3) % 6 < 3
            c.set(x, y, "o" if woven else "R")
        c.set(0, y, "r")
    for x0 in (3, 15):
        c.rect(x0, 2, 3, 21, "r")
        c.vline(x0, 2, 22, "R")
        c.set(x0 + 1, 4, "W")
        c.set(x0 + 1, 5, "w")
    c.hline(0, S - 1, 5, "O")
    c.hline(0, S - 1, 21, "K")


def ash_totem(c):
    ash_ground(c, seed=941)
    for y in range(1, 22):
        for x in range(8, 16):
            k = "M" if x < 10 else ("m" if x < 14 else "k")
            c.set(x, y, k)
    # carved faces: eyes and a mouth, stacked; a red daub
    for y0 in (3, 11):
        c.set(10, y0 + 1, "K")
        c.set(13, y0 + 1, "K")
        c.hline(10, 13, y0 + 4, "K")
        c.set(11, y0 + 3, "e")
        c.hline(8, 15, y0 + 7, "k")
    c.hline(6, 17, 22, "K")


def ditch(c):
    for y in range(S):
        for x in range(S):
            c.set(x, y, "n" if noise(x, y, 951) < 0.5 else "K")
    stamp(c, spots(952, 4, margin=2), ((0, 0, "N"), (1, 0, "b")))
    c.hline(0, S - 1, 0, "r")
    c.hline(0, S - 1, S - 1, "r")


PAINTERS = {
    "trampled-mud": trampled_mud,
    "mud-ruts": mud_ruts,
    "churned-mud": churned_mud,
    "ash-ground": lambda c: ash_ground(c),
    "valley-grass": valley_grass,
    "grass-tussock": grass_tussock,
    "duckboards": lambda c: duckboards(c, True),
    "duckboards-ew": lambda c: duckboards(c, False),
    "camp-palisade": camp_palisade,
    "watchtower": watchtower,
    "stockade-bars": stockade_bars,
    "stockade-straw": lambda c: stockade_straw(c),
    "tent-ridge": lambda c: canvas_roof(c, GREY_CANVAS, "o"),
    "tent-front": lambda c: canvas_roof(c, GREY_CANVAS, "o", front=True),
    "pavilion-ridge": lambda c: canvas_roof(c, RED_CANVAS, "Y"),
    "pavilion-front": pavilion_front,
    "hide-rugs": hide_rugs,
    "watch-fire": lambda c: fire_ring(c, True),
    "cold-fire-pit": lambda c: fire_ring(c, False),
    "banner-palisade": banner_palisade,
    "valley-river": valley_river,
    "river-ford": river_ford,
    "bank-reeds": bank_reeds,
    "valley-crag": valley_crag,
    "mountain-foot": mountain_foot,
    "stair-foot": stair_foot,
    "dead-tree": dead_tree,
    "burnt-stump": burnt_stump,
    "stake-barricade": stake_barricade,
    "supply-stack": supply_stack,
    "supply-wagon": supply_wagon,
    "kennel-fence": kennel_fence,
    "kennel-floor": kennel_floor,
    "ash-totem": ash_totem,
    "ditch": ditch,
}


def build(name):
    return tile(PAINTERS[name], name)


def build_all(art_dir):
    save_tiles(PAINTERS, TILES, art_dir)
