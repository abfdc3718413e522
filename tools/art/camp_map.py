"""Lay out the camp's map: writes resources/levels/camp/camp.tmj and its tilesets.

    python3 tools/art/camp_map.py [--print]

The map is planned here in code, one legend character per cell, and written in Tiled's JSON
format so that it can be opened and edited in Tiled afterwards like the other places' maps
(docs/content.md). Running this again overwrites camp.tmj with the plan below; --print shows the
terrain as letters.

40 x 40 cells. The Blackstair comes down the mountain's foot at the north-west; the valley
grass runs east and west under it to the river, crossed at two fords. South of the river the
Ashen's camp stands behind its ditch and palisade: the north gate between two watchtowers, the
raiders' tents (north-west), the hound pens (north-east), the shamans' circle round the great
watch fire in the middle, the archers' lines and the prisoners' stockade (west and south-west),
the stores and the jailer's tent (east), and the warchief's red pavilion before the south gate,
where the road leaves the valley for the arena city. The smuggler's tunnel runs from her hide on
the north bank under the palisade to the stores of the west side.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "levels", "camp")

W = H = 40

LEGEND = {
    ".": "trampled-mud", "_": "mud-ruts", ";": "churned-mud", "a": "ash-ground", ",": "valley-grass",
    '"': "grass-tussock", "|": "duckboards", "-": "duckboards-ew", "P": "camp-palisade", "T": "watchtower",
    "#": "stockade-bars", "s": "stockade-straw", "n": "tent-ridge", "e": "tent-front", "N": "pavilion-ridge",
    "E": "pavilion-front", "h": "hide-rugs", "F": "watch-fire", "f": "cold-fire-pit", "B": "banner-palisade",
    "~": "valley-river", "=": "river-ford", "r": "bank-reeds", "^": "valley-crag", "M": "mountain-foot",
    "x": "stair-foot", "D": "dead-tree", "u": "burnt-stump", "X": "stake-barricade", "S": "supply-stack",
    "W": "supply-wagon", "K": "kennel-fence", "k": "kennel-floor", "I": "ash-totem", "v": "ditch",
}
PASSABLE = set('._;a,"|-sh=xk')

# Tents: (x, y, width); the ridge row on y, the laced front row under it.
TENTS = [(5, 15, 3), (10, 15, 3), (5, 19, 3), (10, 19, 3), (14, 16, 2), (24, 15, 2), (6, 23, 3), (11, 23, 2),
         (29, 29, 4), (13, 31, 2)]
DEAD_TREES = [(13, 4), (25, 6), (31, 3), (2, 11), (38, 11), (16, 7), (37, 3)]
CRAGS = [(0, 3), (1, 3), (0, 4), (11, 3), (12, 3), (27, 3), (28, 3), (28, 4), (39, 3), (39, 4), (38, 3), (33, 7),
         (34, 7), (22, 4)]


def plan():
    """The map as rows of legend characters."""
    from tiles import noise
    g = [["," for _ in range(W)] for _ in range(H)]
    for y in range(3, 12):
        for x in range(W):
            if noise(x, y, 1201) < 0.12:
                g[y][x] = '"'
    # the mountain's foot and the last steps of the Blackstair
    for y in range(0, 3):
        g[y] = list("M" * W)
    for y in range(0, 4):
        g[y][5] = g[y][6] = "x"
    for (x, y) in CRAGS:
        g[y][x] = "^"
    for (x, y) in DEAD_TREES:
        g[y][x] = "D"
    # the river and its two fords; reeds along the north bank
    for y in (8, 9):
        for x in range(W):
            g[y][x] = "~"
    for x in (8, 9, 30, 31):
        g[8][x] = g[9][x] = "="
    for x in range(4, W):
        if g[7][x] == "," and noise(x, 7, 1202) < 0.22 and x not in (7, 8, 9, 10, 29, 30, 31, 32):
            g[7][x] = "r"
    # the trodden way from the stair to the fords and the gate
    for y in range(4, 8):
        g[y][7] = "."
    for x in range(7, 10):
        g[7][x] = "."
    for x in range(9, 21):
        g[10][x] = g[11][x] = "."
    for x in range(20, 32):
        g[11][x] = "." if x != 25 else '"'
    for y in range(4, 8):
        g[y][31] = "." if g[y][31] not in "D^" else g[y][31]
    # the valley sides beyond the palisade, the ditch before it
    for y in range(12, H):
        for x in (0, 1, 2, 37, 38, 39):
            g[y][x] = "^" if noise(x, y, 1203) < 0.7 else "D"
    for x in range(3, 37):
        g[12][x] = "v"
    g[12][19] = g[12][20] = "."
    # the palisade: the north wall with its gate and towers, the west, east and south walls
    for x in range(3, 37):
        g[13][x] = "P"
        g[38][x] = "P"
    for y in range(13, 39):
        g[y][3] = "P"
        g[y][36] = "P"
    for x in (8, 14, 26, 31):
        g[13][x] = "B"
    g[13][17] = g[13][22] = "T"
    g[13][19] = g[13][20] = "."
    g[38][20] = "."
    g[39] = list("^" * W)
    for x in range(17, 24):
        g[39][x] = "_"
    # the camp's ground: trampled mud, ash round the fires, churned mud by the pens
    for y in range(14, 38):
        for x in range(4, 36):
            v = noise(x, y, 1204)
            g[y][x] = ";" if v < 0.08 else "."
    # the duckboard streets: north gate to the pavilion, and west to east across the camp
    for y in range(14, 30):
        if not 20 <= y <= 25:
            g[y][19] = g[y][20] = "|"
    for x in range(4, 36):
        if not 15 <= x <= 24:
            g[27][x] = "-"
    # the shamans' circle round the great watch fire
    for y in range(19, 27):
        for x in range(15, 25):
            if abs(x - 19.5) + abs(y - 22.5) < 6.5:
                g[y][x] = "a"
    g[22][19] = g[22][20] = g[23][19] = g[23][20] = "a"
    g[22][19] = "F"
    g[23][20] = "F"
    for (x, y) in ((16, 20), (23, 20), (16, 25), (23, 25)):
        g[y][x] = "I"
    # the hound pens: a fence of wattle and bones, the way in on the west side
    for y in range(15, 22):
        for x in range(27, 35):
            edge = y in (15, 21) or x in (27, 34)
            g[y][x] = "K" if edge else "k"
    g[18][27] = "k"
    g[19][27] = "k"
    # the prisoners' stockade (south-west), its gate in the north side
    for y in range(30, 38):
        for x in range(4, 13):
            edge = y == 30 or x == 12
            g[y][x] = "#" if edge else "s"
    g[30][8] = "s"
    # the stores: wagons and stacks (east and west), barricades of stakes
    for (x, y, ch) in ((33, 23, "W"), (33, 25, "W"), (30, 23, "S"), (34, 33, "S"), (35, 33, "S"), (4, 22, "S"),
                       (4, 26, "S"), (9, 26, "W"), (26, 34, "W"), (28, 36, "S"), (14, 35, "S"),
                       (25, 24, "X"), (14, 24, "X")):
        g[y][x] = ch
    # cold fire pits and watch fires about the camp
    for (x, y, ch) in ((8, 17, "f"), (31, 26, "F"), (8, 28, "f"), (13, 28, "F"), (26, 29, "f"), (34, 29, "F")):
        g[y][x] = ch
    for (x, y, w) in TENTS:
        for k in range(w):
            g[y][x + k] = "n"
            g[y + 1][x + k] = "e"
    # the warchief's pavilion and the rugs before it
    for y in (31, 32):
        for x in range(16, 25):
            g[y][x] = "N"
    for x in range(16, 25):
        g[33][x] = "E"
    for y in (34, 35):
        for x in range(17, 24):
            g[y][x] = "h"
    for y in range(36, 38):
        for x in range(18, 23):
            g[y][x] = "."
    for x in range(30, 34):
        g[32][x] = "."
    return ["".join(r) for r in g]


# Objects: (name shown in Tiled, def, x, y, extra properties). A property "to" names another
# object by its name here.
OBJECTS = [
    # ---- the foot of the Blackstair and the valley
    ("hero start", "hero", 6, 4, {}),
    ("spawn marker", "signal-stake", 8, 6, {}),
    ("Tove the scout", "tove", 5, 6, {}),
    ("Mags the smuggler", "smuggler", 2, 6, {}),
    ("smugglers' tunnel, hide end", "tunnel", 1, 7, {"to": "smugglers' tunnel, camp end", "name": "Mags's Tunnel"}),
    ("smuggler's barrels", "camp-barrels", 3, 5, {}),
    ("smuggler's fire", "cookpot", 3, 7, {}),
    ("the salve bundle", "salve-bundle", 4, 6, {}),
    ("Varn the deserter", "deserter", 35, 5, {}),
    ("deserter's firewood", "split-firewood", 36, 4, {}),
    ("war hound", "war-hound", 14, 6, {}),
    ("war hound", "war-hound", 22, 7, {}),
    ("war hound", "war-hound", 27, 5, {}),
    ("war hound", "war-hound", 37, 6, {}),
    ("ashen raider", "raider", 19, 6, {}),
    ("ashen raider", "raider", 10, 11, {}),
    ("ashen archer", "ash-archer", 29, 11, {}),
    ("coins", "coins-purse", 38, 7, {}),
    ("healing", "superior-healing-draught", 24, 4, {}),
    ("valley find", "valley-find", 1, 4, {}),
    ("gnawed bones", "gnawed-bones", 16, 5, {}),
    ("skull pole", "skull-pole", 16, 12, {}),
    ("skull pole", "skull-pole", 23, 12, {}),

    # ---- the north gate and the raiders' tents
    ("gate raider", "raider", 19, 14, {}),
    ("gate raider", "raider", 20, 15, {}),
    ("torch", "torch-post", 18, 12, {}),
    ("torch", "torch-post", 21, 12, {}),
    ("tower archer", "ash-archer", 13, 17, {}),
    ("tower archer", "ash-archer", 22, 18, {}),
    ("ashen raider", "raider", 9, 17, {}),
    ("ashen raider", "raider", 6, 18, {}),
    ("ashen raider", "raider", 12, 18, {}),
    ("ashen raider", "raider", 13, 21, {}),
    ("ashen raider", "raider", 5, 21, {}),
    ("ashen raider", "raider", 15, 14, {}),
    ("smoke", "smoke-plume", 6, 15, {}),
    ("smoke", "smoke-plume", 11, 19, {}),
    ("cookpot", "cookpot", 9, 14, {}),
    ("weapon rack", "weapon-rack", 4, 14, {}),
    ("weapon rack", "weapon-rack", 13, 14, {}),
    ("ash banner", "ash-banner", 8, 21, {}),
    ("coins", "coins-stack", 4, 17, {}),
    ("camp barrels", "camp-barrels", 15, 18, {}),

    # ---- the hound pens
    ("war hound", "war-hound", 29, 17, {}),
    ("war hound", "war-hound", 31, 16, {}),
    ("war hound", "war-hound", 33, 18, {}),
    ("war hound", "war-hound", 30, 20, {}),
    ("war hound", "war-hound", 32, 20, {}),
    ("war hound", "war-hound", 28, 19, {}),
    ("hound master", "reaver", 25, 18, {"name": "Grell, Hound Master"}),
    ("gnawed bones", "gnawed-bones", 33, 16, {}),
    ("gnawed bones", "gnawed-bones", 29, 20, {}),
    ("pens' find", "pens-find", 33, 20, {}),
    ("smoke", "smoke-plume", 24, 15, {}),
    ("torch", "torch-post", 26, 17, {}),
    ("ashen raider", "raider", 25, 21, {}),

    # ---- the shamans' circle and the great watch fire
    ("great fire", "camp-fire", 19, 22, {}),
    ("great fire", "camp-fire", 20, 23, {}),
    ("ashen shaman", "shaman", 17, 22, {}),
    ("ashen shaman", "shaman", 22, 21, {}),
    ("ashen shaman", "shaman", 21, 25, {}),
        ("totem glow", "totem-glow", 16, 19, {}),
    ("totem glow", "totem-glow", 23, 19, {}),
    ("war drum", "war-drum", 15, 22, {}),
    ("war drum", "war-drum", 24, 23, {}),
    ("ash banner", "ash-banner", 19, 19, {}),
    ("ash banner", "ash-banner", 20, 26, {}),

    # ---- the archers' lines, the west stores, the stockade
    ("smugglers' tunnel, camp end", "tunnel", 5, 25, {"to": "smugglers' tunnel, hide end", "name": "Tunnel to the River"}),
    ("ashen archer", "ash-archer", 8, 25, {}),
    ("ashen archer", "ash-archer", 12, 26, {}),
    ("ashen archer", "ash-archer", 7, 28, {}),
    ("ashen archer", "ash-archer", 15, 29, {}),
    ("ashen raider", "raider", 10, 29, {}),
    ("ashen shaman", "shaman", 13, 25, {}),
    ("cold fire", "cookpot", 11, 27, {}),
    ("camp fire", "camp-fire", 13, 28, {}),
    ("smoke", "smoke-plume", 6, 23, {}),
    ("weapon rack", "weapon-rack", 4, 28, {}),
    ("the watch badge", "watch-badge", 6, 26, {}),
    ("coins", "coins-stack", 5, 27, {}),
    ("healing", "superior-healing-draught", 10, 28, {}),
    ("hanging cage", "hanging-cage", 13, 30, {}),
    ("stockade gate", "pen-gate", 8, 30, {}),
    ("Edda the scout", "edda", 8, 33, {}),
    ("Hobb the thatcher", "hobb", 5, 34, {}),
    ("Wenna of the Ford", "wenna", 10, 32, {}),
    ("Pell the carter", "pell", 6, 36, {}),
    ("Bryn of Stonewatch", "bryn", 11, 36, {}),
    ("stockade straw find", "stockade-find", 9, 36, {}),
    ("stockade guard", "raider", 8, 29, {}),
    ("stockade guard", "reaver", 14, 34, {}),

    # ---- the east stores and the jailer's tent
    ("torch", "torch-post", 30, 27, {}),
    ("ashen raider", "raider", 30, 24, {}),
    ("ashen raider", "raider", 34, 24, {}),
    ("ashen raider", "raider", 28, 26, {}),
    ("ashen archer", "ash-archer", 34, 27, {}),
    ("ashen shaman", "shaman", 27, 23, {}),
    ("stockade key", "stockade-key", 31, 32, {}),
    ("the jailer", "reaver", 30, 33, {"name": "Drost the Jailer"}),
    ("jailer's watch", "raider", 32, 31, {}),
    ("camp fire", "camp-fire", 31, 26, {}),
    ("camp fire", "camp-fire", 34, 29, {}),
    ("coins", "coins-stack", 35, 31, {}),
    ("mana", "superior-mana-draught", 35, 26, {}),
    ("stores' find", "stores-find", 33, 35, {}),
    ("camp barrels", "camp-barrels", 32, 36, {}),
    ("split firewood", "split-firewood", 35, 36, {}),
    ("weapon rack", "weapon-rack", 35, 22, {}),
    ("war hound", "war-hound", 27, 30, {}),
    ("war hound", "war-hound", 34, 35, {}),

    # ---- the warchief's pavilion and the south gate
    ("pavilion banner", "ash-banner", 16, 34, {}),
    ("pavilion banner", "ash-banner", 24, 34, {}),
    ("pavilion guard", "reaver", 17, 36, {}),
    ("pavilion guard", "reaver", 23, 36, {}),
        ("ashen archer", "ash-archer", 25, 36, {}),
    ("ashen raider", "raider", 15, 36, {}),
    ("the warchief", "warchief", 20, 36, {}),
    ("warchief's hoard", "coins-hoard", 19, 35, {}),
    ("torch", "torch-post", 18, 37, {}),
    ("torch", "torch-post", 22, 37, {}),
    ("south gate", "camp-gate", 20, 38, {}),
    ("camp fire", "camp-fire", 13, 33, {}),
    ("smoke", "smoke-plume", 25, 31, {}),
    ("smoke", "smoke-plume", 14, 31, {}),
    ("war drum", "war-drum", 27, 32, {}),
    ("skull pole", "skull-pole", 26, 37, {}),
    ("skull pole", "skull-pole", 14, 37, {}),

    # ---- more of the camp's strength: hounds and outriders in the valley, raiders between the
    # tents, archers in their lines, the stores' watch (what the camp's tasks are gathered from)
    ("war hound", "war-hound", 9, 4, {}),
    ("war hound", "war-hound", 4, 10, {}),
    ("war hound", "war-hound", 15, 10, {}),
    ("war hound", "war-hound", 35, 10, {}),
    ("ashen raider", "raider", 12, 6, {}),
    ("ashen raider", "raider", 26, 11, {}),
    ("ashen archer", "ash-archer", 20, 11, {}),
    ("ashen archer", "ash-archer", 6, 11, {}),
    ("ashen raider", "raider", 7, 14, {}),
    ("ashen raider", "raider", 10, 17, {}),
    ("ashen raider", "raider", 16, 16, {}),
    ("ashen raider", "raider", 4, 19, {}),
    ("ashen raider", "raider", 9, 22, {}),
    ("ashen raider", "raider", 14, 21, {}),
    ("war hound", "war-hound", 29, 16, {}),
    ("war hound", "war-hound", 32, 17, {}),
    ("war hound", "war-hound", 30, 18, {}),
    ("war hound", "war-hound", 33, 19, {}),
    ("ashen shaman", "shaman", 18, 20, {}),
    ("ashen shaman", "shaman", 23, 24, {}),
    ("ashen archer", "ash-archer", 26, 4, {}),
    ("ashen archer", "ash-archer", 36, 11, {}),
    ("ashen archer", "ash-archer", 16, 28, {}),
    ("ashen raider", "raider", 29, 22, {}),
    ("ashen raider", "raider", 32, 25, {}),
    ("ashen raider", "raider", 29, 34, {}),
    ("ashen raider", "raider", 32, 33, {}),
    ("stores guard", "reaver", 27, 35, {}),
    ("ashen raider", "raider", 16, 37, {}),
]


def check_plan(rows):
    """The shared checks, then the camp's own: what the hero must touch stands on open ground and
    can be walked to from the start."""
    from common_map import check_plan as check_cells
    check_cells(rows, W, H, LEGEND, OBJECTS)
    scenery = {"cookpot", "camp-barrels", "split-firewood", "gnawed-bones", "skull-pole", "torch-post", "smoke-plume",
               "weapon-rack", "ash-banner", "camp-fire", "totem-glow", "war-drum", "hanging-cage"}
    for name, d, x, y, _p in OBJECTS:
        if d not in scenery and rows[y][x] not in PASSABLE:
            raise ValueError(f"{name} at ({x}, {y}) stands on '{rows[y][x]}', which blocks")
    # everything the hero must touch can be walked to from the start (the stockade gate opens;
    # scenery blocks like a wall)
    blocked = {(x, y) for name, d, x, y, _p in OBJECTS if d in scenery}
    start = next((x, y) for _n, d, x, y, _p in OBJECTS if d == "hero")
    seen_cells, todo = {start}, [start]
    while todo:
        x, y = todo.pop()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if 0 <= q[0] < W and 0 <= q[1] < H and q not in seen_cells and q not in blocked and \
                    rows[q[1]][q[0]] in PASSABLE:
                seen_cells.add(q)
                todo.append(q)
    for name, d, x, y, _p in OBJECTS:
        if d not in scenery and (x, y) not in seen_cells:
            raise ValueError(f"{name} at ({x}, {y}) cannot be reached from the start")


def overlay_plan(rows):
    """The overlay layer: the name of the overlay of each cell, or None."""
    from tiles import noise
    grassy, muddy = ',"', "._;"
    out = [[None] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            ch = rows[y][x]
            if ch in grassy:
                for side, (dx, dy) in (("n", (0, -1)), ("w", (-1, 0)), ("e", (1, 0)), ("s", (0, 1))):
                    if 0 <= x + dx < W and 0 <= y + dy < H and rows[y + dy][x + dx] in muddy:
                        out[y][x] = "mud-edge-" + side
                        break
            elif ch == "." and noise(x, y, 1221) < 0.09:
                v = noise(x, y, 1222)
                out[y][x] = "bootprints" if v < 0.45 else ("mud-puddle" if v < 0.7 else "spent-arrows")
            elif ch == "a" and noise(x, y, 1223) < 0.4:
                out[y][x] = "cinders"
    return out


def main(argv):
    sys.path.insert(0, HERE)
    from camp_catalogue import OVERLAYS, TILES
    from common_map import write_map
    rows = plan()
    if "--print" in argv:
        print("\n".join(rows))
    check_plan(rows)
    write_map(OUT, "camp", rows, LEGEND, overlay_plan(rows), OBJECTS, TILES, OVERLAYS)
    print(f"camp map written to {OUT}")


if __name__ == "__main__":
    main(sys.argv[1:])
