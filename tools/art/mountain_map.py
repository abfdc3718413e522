"""Lay out the mountain's map: writes resources/levels/mountain/mountain.tmj and its tilesets.

    python3 tools/art/mountain_map.py

The map was planned here as ASCII, one character per cell, and is written in Tiled's JSON format
so that it can be opened and edited in Tiled afterwards like the village's (docs/content.md).
Running this again overwrites mountain.tmj with the plan below.

40 x 40 cells. The trail from the Thornwood comes up from the south; Stonewatch Hold stands to
the west behind its palisade; the mine mouth of the Deepvein opens in the cliffs to the east.
Inside (the north-east block, reached only through the mine mouth) the upper gallery runs to a
locked gate and the lift; the lift goes down to the deep gallery, whose old north adit comes out
on the snowfield below the pass. The troll chieftain holds the head of the stair, at the gate
that leads down to the valley.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "levels", "mountain")

W = H = 40

LEGEND = {
    ".": "gravel", ",": "gravel-stones", ":": "scree", "=": "mountain-path", "s": "snow", "d": "snow-drift",
    "-": "snow-path", "i": "ice", "#": "cliff", "^": "high-crag", "A": "high-crag-snow", "T": "snow-pine",
    "t": "mountain-pine", "o": "snow-boulder", "~": "torrent", "b": "rope-bridge-ns", "B": "rope-bridge-ew",
    "v": "chasm", "m": "mine-floor", "u": "mine-rubble", "r": "rails-ns", "R": "rails-ew", "W": "mine-wall",
    "|": "timber-prop", "*": "ore-vein", "c": "crystal-wall", "D": "mine-mouth", "H": "hold-wall",
    "w": "hold-window", "h": "hold-door", "n": "slate-ridge", "e": "slate-eave", "f": "flagstones",
    "p": "log-palisade", "F": "forge", "x": "stone-steps", "k": "beacon", "I": "icefall",
}

# The plan, row 0 at the top (north), in blocks; the slopes between them are painted by `plan`.
# The snowfield and the pass: x 0-22, rows 0-12.
SNOWFIELD = [
    "AAAAAAAAAAAAAAAAAAAAAAA",  # 0
    "AAAA-AAAAAAAAAAAAAAAAAA",  # 1  the stair gate at the head of the steps
    "AAA^x^AAsssTssssAAssTsA",  # 2
    "AAA^x^AsssssssdsssssssA",  # 3
    "AA^^x^^sssdssssssTsssAA",  # 4
    "A^o-----sssssiiissssAAA",  # 5
    "As-ssssssssiiiiisssssDA",  # 6  the old north adit
    "AsssssdsssssiiisssssssA",  # 7
    "ATssssssssssssssssdss-s",  # 8
    "AssTsssdssssTssssss---s",  # 9
    "AsssssssssssssssssssssT",  # 10
    "ATsssTssssssdsssssTsssA",  # 11
    "AAAAAAAAAAAAAAAAAAAAAAA",  # 12
]
# The Deepvein: x 23-39, rows 0-12. The upper gallery (rows 1-4) runs east to the lift gate and
# the lift chamber; the deep gallery (rows 7-11) lies under it.
MINE = [
    "WWWWWWWWWWWWWWWWW",  # 0
    "Wmm*mmm|mmmWWWWWW",  # 1
    "WmmmmmmmmmmmWmmmW",  # 2
    "WmRRRRRRRRRRmmmmW",  # 3  the lift gate at x 35, the lift at x 37
    "WmmmmmmmummW*mmmW",  # 4
    "WW|WWmm|WmmWWWWWW",  # 5
    "WWWWWWWWWWWWWWWWW",  # 6
    "WmmmcmmmmmWmmmmmW",  # 7
    "Wmcmmmmmmummmmm|W",  # 8
    "Wmmmmm*mmmmmmmmmW",  # 9
    "Wcmmmmmcmmmmummm W".replace(" ", ""),  # 10
    "WWWmmmmWmmmccWWWW",  # 11
    "WWWWWWWWWWWWWWWWW",  # 12
]
# Stonewatch Hold behind its palisade: x 0-18, rows 15-28; the gate in the south wall.
HOLD = [
    "ppppppppppppppppppp",  # 15
    "pfffffnnnnnfffffffp",  # 16 the warden's hall
    "pfffffeeeeefffffffp",  # 17
    "pfnnnfHwhwHfnnnfffp",  # 18 the herder's house, the hall's door, the smithy
    "pfeeefffffffeeefffp",  # 19
    "pfwhwfffffffwhwFffp",  # 20 the forge
    "pfffffffffffffffffp",  # 21
    "pfffffffkfffffffffp",  # 22 the beacon
    "pfnnnfffffffffffffp",  # 23
    "pfeeefffffffffffffp",  # 24
    "pfwhwfffffffffffffp",  # 25
    "pfffffffffffffffffp",  # 26
    "pfffffffffffffffffp",  # 27
    "ppppppppffppppppppp",  # 28
]

# The way up: from the trail's foot (18, 39) north, west to the hold's gate and north-east to
# the mine mouth.
PATH = [(18, 39), (18, 30), (9, 30), (9, 29), (18, 30), (24, 30), (24, 24), (28, 24), (28, 19), (32, 19),
        (32, 15)]
# Standing things on the slopes: pines, boulders.
PINES = [(3, 29), (29, 29), (9, 33), (28, 31), (4, 35), (23, 34), (9, 37), (31, 38), (24, 22), (20, 25),
         (33, 26), (5, 38), (35, 33), (15, 36), (21, 38), (16, 32), (22, 31), (12, 38), (26, 36), (20, 36)]
BOULDERS = [(5, 32), (31, 32), (28, 36), (23, 20), (20, 18), (37, 19), (14, 34), (16, 38)]


def plan():
    """The map as rows of legend characters."""
    from tiles import noise
    g = [["." for _ in range(W)] for _ in range(H)]
    for y in range(15, H):
        for x in range(W):
            v = noise(x, y, 901)
            if y <= 28 and x > 18 and noise(x, y, 903) < 0.35:
                g[y][x] = ":"
            elif v < 0.14:
                g[y][x] = ","
    # the snow still lies on the lower slopes, up to a ragged line
    for y in range(29, H):
        for x in range(W):
            if y + 3 * noise(x, 0, 905) > 31.5:
                g[y][x] = "d" if noise(x, y, 906) < 0.12 else "s"
    # the corners of the trail's foot are still wooded and snowed in
    for y in range(33, H):
        for x in range(W):
            if x + (H - 1 - y) * 1.6 < 6 or (W - 3 - x) + (H - 1 - y) * 1.6 < 6:
                g[y][x] = "T"
    for y in range(15, H):
        g[y][38] = g[y][39] = "~"
    for y, row in enumerate(SNOWFIELD):
        g[y][0:23] = list(row)
    for y, row in enumerate(MINE):
        g[y][23:40] = list(row)
    g[13] = list("^" * W)
    g[14] = list("#" * W)
    g[14][26] = g[14][27] = "I"
    g[14][32] = "D"
    for y, row in enumerate(HOLD):
        g[15 + y][0:19] = list(row)
    for (a, b) in zip(PATH, PATH[1:]):
        (x0, y0), (x1, y1) = a, b
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                if g[y][x] not in "pf":
                    g[y][x] = "-" if y > 30 else "="
    # a cleft in the snowfield, bridged; a ravine on the slopes, bridged; the rails out of the mine
    for y in range(8, 12):
        g[y][13] = "v"
    g[10][13] = "B"
    for x in range(30, 38):
        g[22][x] = "v"
    g[22][34] = "b"
    for y in range(16, 19):
        g[y][32] = "r"
    for (x, y) in PINES:
        g[y][x] = "T" if g[y][x] in "sd" else "t"
    for (x, y) in BOULDERS:
        g[y][x] = "o" if g[y][x] in "sd" else "t"   # a boulder is drawn on snow
    return ["".join(r) for r in g]


# Objects: (name shown in Tiled, def, x, y, extra properties). A property ("to", "name") of
# type object names another object by its name here.
OBJECTS = [
    # ---- the trail from the Thornwood
    ("hero start", "hero", 18, 37, {}),
    ("spawn marker", "cairn", 20, 29, {}),
    ("Ilse of the watch", "trail-watch", 19, 34, {}),
    ("frost wolf", "frost-wolf", 5, 33, {}),
    ("frost wolf", "frost-wolf", 9, 36, {}),
    ("frost wolf", "frost-wolf", 12, 31, {}),
    ("frost wolf", "frost-wolf", 29, 33, {}),
    ("frost wolf", "frost-wolf", 33, 36, {}),
    ("frost wolf", "frost-wolf", 27, 30, {}),
    ("frost wolf", "frost-wolf", 6, 29, {}),
    ("coins", "coins-pouch", 24, 38, {}),
    ("healing", "strong-healing", 2, 31, {}),
    ("snow flurry", "snow-flurry", 2, 38, {}),
    ("snow flurry", "snow-flurry", 36, 38, {}),
    ("bones", "bones", 34, 31, {}),

    # ---- Stonewatch Hold
    ("Warden Hrodna", "warden", 8, 19, {}),
    ("hold banner", "hold-banner", 6, 19, {}),
    ("hold banner", "hold-banner", 10, 19, {}),
    ("beacon fire", "brazier", 8, 22, {}),
    ("Orm the smith", "smith", 14, 21, {}),
    ("forge fire", "forge-fire", 15, 20, {}),
    ("whetstone", "whetstone", 16, 21, {}),
    ("Isla the herder", "herder", 3, 21, {}),
    ("Tobin", "tobin", 6, 25, {}),
    ("Gaffer Dunn", "gaffer", 12, 25, {}),
    ("gate watch", "gate-watch", 10, 27, {}),
    ("Sella the beacon keeper", "sella", 10, 22, {}),
    ("crates", "crates", 16, 26, {}),
    ("crates", "crates", 2, 16, {}),
    ("icicles", "icicles", 6, 17, {}),
    ("icicles", "icicles", 10, 17, {}),
    ("icicles", "icicles", 12, 19, {}),

    # ---- the slopes under the cliffs, the mine mouth
    ("mine mouth", "adit", 32, 15, {"to": "upper gallery, mouth end"}),
    ("Foreman Brannoc", "foreman", 30, 16, {}),
    ("Kell the miner", "kell", 34, 17, {}),
    ("mine lamp", "mine-lamp", 33, 15, {}),
    ("ore cart", "ore-cart", 35, 15, {}),
    ("cave bat", "bat", 23, 17, {}),
    ("cave bat", "bat", 26, 20, {}),
    ("cave bat", "bat", 36, 20, {}),
    ("cave bat", "bat", 21, 23, {}),
    ("coins", "coins-stack", 37, 24, {}),
    ("mana", "great-mana", 20, 16, {}),
    ("snow flurry", "snow-flurry", 10, 13, {}),
    ("snow flurry", "snow-flurry", 30, 13, {}),

    # ---- the upper gallery
    ("upper gallery, mouth end", "adit-inside", 24, 3, {"to": "mine mouth"}),
    ("mine lamp", "mine-lamp", 26, 2, {}),
    ("mine lamp", "mine-lamp", 31, 5, {}),
    ("ore cart", "ore-cart", 28, 5, {}),
    ("crates", "crates", 24, 1, {}),
    ("cave bat", "bat", 27, 1, {}),
    ("cave bat", "bat", 31, 2, {}),
    ("cave bat", "bat", 34, 3, {}),
    ("knocker", "knocker", 29, 2, {}),
    ("knocker", "knocker", 30, 4, {}),
    ("knocker", "knocker", 33, 4, {}),
    ("lift key", "lift-key", 29, 5, {}),
    ("lift gate", "lift-gate", 35, 3, {}),
    ("lift, top", "lift", 37, 3, {"to": "lift, bottom"}),
    ("lift wheel", "lift-wheel", 36, 1, {}),
    ("coins", "coins-stack", 38, 4, {}),

    # ---- the deep gallery
    ("lift, bottom", "lift", 37, 8, {"to": "lift, top"}),
    ("mine lamp", "mine-lamp", 38, 8, {}),
    ("mine lamp", "mine-lamp", 28, 9, {}),
    ("deep crawler", "crawler", 34, 10, {}),
    ("deep crawler", "crawler", 30, 8, {}),
    ("deep crawler", "crawler", 27, 10, {}),
    ("deep crawler", "crawler", 25, 9, {}),
    ("knocker", "knocker", 32, 11, {}),
    ("what the deep holds", "deep-find", 36, 7, {}),
    ("Tobin's survey", "tobins-survey", 33, 8, {}),
    ("healing", "strong-healing", 25, 10, {}),
    ("old north adit, inside", "adit-inside", 24, 7, {"to": "old north adit"}),

    # ---- the snowfield and the pass
    ("old north adit", "adit", 21, 7, {"to": "old north adit, inside"}),
    ("Captain Sigrun", "sigrun", 19, 9, {}),
    ("camp fire", "brazier", 18, 10, {}),
    ("Rolf the scout", "rolf", 20, 8, {}),
    ("crates", "crates", 20, 10, {}),
    ("mountain troll", "troll", 15, 9, {}),
    ("mountain troll", "troll", 10, 11, {}),
    ("mountain troll", "troll", 16, 3, {}),
    ("mountain troll", "troll", 3, 10, {}),
    ("troll brute", "troll-brute", 10, 2, {}),
    ("Gorrak", "gorrak", 4, 4, {}),
    ("bones", "bones", 6, 5, {}),
    ("bones", "bones", 3, 6, {}),
    ("stair gate", "stair-gate", 4, 1, {}),
    ("coins", "coins-hoard", 3, 5, {}),
    ("snow flurry", "snow-flurry", 12, 0, {}),
    ("snow flurry", "snow-flurry", 1, 11, {}),
    ("icicles", "icicles", 2, 3, {}),
]

# More of the mountain's monsters, each where it is asked for or on the nearest open, free cell.
MORE_MONSTERS = [
    ("frost wolf", "frost-wolf", [(3, 36), (14, 30), (26, 33), (35, 30), (31, 35), (11, 34), (22, 37), (37, 37),
                                  (6, 33), (18, 35), (29, 31), (33, 36), (9, 37), (24, 34)]),
    ("cave bat", "bat", [(25, 16), (35, 22), (30, 22), (22, 20), (27, 2), (25, 4),
                         (24, 23), (33, 18), (28, 26), (21, 25), (34, 26)]),
    ("knocker", "knocker", [(26, 1), (32, 1), (27, 4), (33, 2), (29, 8), (35, 9), (26, 11), (31, 10),
                            (30, 2), (25, 2), (28, 4), (33, 4)]),
    ("deep crawler", "crawler", [(33, 8), (28, 11), (36, 10), (26, 8), (30, 9), (34, 11), (25, 10), (31, 7)]),
    ("mountain troll", "troll", [(6, 8), (13, 6), (18, 4), (8, 3), (14, 11), (10, 9), (16, 9), (4, 7), (19, 6)]),
    ("troll brute", "troll-brute", [(7, 10), (12, 3), (17, 7), (9, 5), (15, 3)]),
]


def place_more(rows):
    """OBJECTS with MORE_MONSTERS added on open, free cells of the plan."""
    from common_map import scatter_free
    from mountain_catalogue import TILES
    open_tiles = {name for _n, name, passable, _w in TILES if passable}
    walkable = {ch for ch, name in LEGEND.items() if name in open_tiles}
    taken = {(x, y) for _n, _d, x, y, _p in OBJECTS}
    # keep the cells next to portals and the spawn marker clear for landing
    for _n, d, x, y, _p in OBJECTS:
        if d in ("adit", "adit-inside", "lift", "cairn", "hero"):
            taken |= {(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}

    def open_at(x, y):
        return 0 <= x < W and 0 <= y < H and rows[y][x] in walkable

    for label, d, points in MORE_MONSTERS:
        for (x, y) in scatter_free(points, open_at, taken):
            OBJECTS.append((label, d, x, y, {}))


def overlay_plan(rows):
    """The overlay layer: the name of the overlay of each cell, or None."""
    from tiles import noise
    bare, snowy = ".,:=", "sd-"
    out = [[None] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            ch = rows[y][x]
            if ch in bare:
                for side, (dx, dy) in (("n", (0, -1)), ("w", (-1, 0)), ("e", (1, 0)), ("s", (0, 1))):
                    if 0 <= x + dx < W and 0 <= y + dy < H and rows[y + dy][x + dx] in snowy:
                        out[y][x] = "snow-edge-" + side
                        break
            elif ch == "m" and noise(x, y, 621) < 0.10:
                near_crystal = any(rows[y + dy][x + dx] == "c" for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                out[y][x] = "crystal-shards" if near_crystal else "fallen-rocks"
            elif ch == "s" and noise(x, y, 622) < 0.05:
                out[y][x] = "tracks" if noise(x, y, 623) < 0.5 else "dead-grass"
    return out


def main():
    import sys
    sys.path.insert(0, HERE)
    from common_map import write_map
    from mountain_catalogue import OVERLAYS, TILES
    rows = plan()
    place_more(rows)
    write_map(OUT, "mountain", rows, LEGEND, overlay_plan(rows), OBJECTS, TILES, OVERLAYS)
    print(f"mountain map written to {OUT}")


if __name__ == "__main__":
    main()
