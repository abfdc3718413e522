"""The Thornwood's map: writes resources/levels/forest/forest.tmj and its two tilesets.

    python3 tools/art/forest_map.py [--print]

The map is laid out here in code (regions painted in order, then the trails and the stream on
top, then the things that stand on it) so that it can be changed and regenerated in one step;
Tiled opens the result like the village's map. --print shows the terrain as letters.

The Thornwood, 36 x 36 cells: the road from Hollin Ford comes in at the south edge and runs
north over the stream to Cairn Hill, whose cold wayfire looks over the woods, and on through the
pass to the Greyfell road at the north edge. West of the road, beyond the stream, the spider
thickets; east, across the stepping stones, the ruined shrine and its crypt. South of the
stream lie the woodcutters' clearing (west), the bandits' stockade (east) and the wolves' wood.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from common_map import scatter_free  # noqa: E402
from forest_catalogue import OVERLAYS, TILES  # noqa: E402
from tiles import noise  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "levels", "forest")
W, H = 36, 36

# the letters of the layout and the tile each stands for
LETTERS = {
    ".": "loam", ",": "loam-moss", ";": "leaf-litter", "f": "ferns", "r": "roots",
    "g": "glade", "G": "glade-flowers", "t": "trail", "T": "trail-roots", "m": "mud",
    "O": "oak", "B": "birch", "F": "fir", "#": "thicket", "L": "fallen-log", "o": "boulder",
    "|": "stream-ns", "-": "stream-ew", "1": "stream-ne", "2": "stream-nw", "3": "stream-se", "4": "stream-sw",
    "=": "ford-ns", "~": "ford-ew", "H": "log-bridge-ns", "I": "log-bridge-ew",
    "w": "log-wall", "W": "log-wall-window", "D": "log-door", "R": "shingle-ridge", "E": "shingle-eave",
    "P": "palisade", "X": "woodpile", "_": "ruin-floor", "%": "ruin-wall", "i": "ruin-pillar",
    "h": "heath", "C": "crag", "a": "ash", "s": "steps",
}
PASSABLE = {name: passable for _n, name, passable, _w in TILES}

grid = [["." for _ in range(W)] for _ in range(H)]
over = [[None for _ in range(W)] for _ in range(H)]


def put(x, y, ch):
    if 0 <= x < W and 0 <= y < H:
        grid[y][x] = ch


def fill(x0, y0, x1, y1, ch):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(x, y, ch)


def hline(x0, x1, y, ch):
    fill(min(x0, x1), y, max(x0, x1), y, ch)


def vline(x, y0, y1, ch):
    fill(x, min(y0, y1), x, max(y0, y1), ch)


def scatter(x0, y0, x1, y1, choices, density, seed):
    """Put one of `choices` on about `density` of the cells of the box (repeatable)."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            v = noise(x, y, seed) if False else _hash(x, y, seed)
            if v < density:
                put(x, y, choices[int(_hash(x, y, seed + 1) * len(choices)) % len(choices)])


def _hash(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


def overlay(x, y, name):
    over[y][x] = name


# ---------------------------------------------------------------------------------------
# the ground: loam, moss and leaves, ferns and roots here and there

for y in range(H):
    for x in range(W):
        v = _hash(x, y, 1)
        grid[y][x] = "." if v < 0.55 else ("," if v < 0.72 else (";" if v < 0.86 else ("f" if v < 0.94 else "r")))

# the edge of the wood: trees all round, two deep
for y in range(H):
    for x in range(W):
        if x < 2 or y < 2 or x >= W - 2 or y >= H - 2:
            grid[y][x] = "OFBF"[int(_hash(x, y, 2) * 4)]

# trees everywhere off the clearings, thinner near the trails (trails are drawn over them)
scatter(2, 2, W - 3, H - 3, "OOFFB#o", 0.30, 3)

# ---------------------------------------------------------------------------------------
# Cairn Hill, north of the middle: heath ringed with crags, steps up from the south

fill(11, 1, 24, 10, "h")
for x in range(11, 25):
    for y in range(1, 11):
        edge = x in (11, 24) or y == 10 or (y == 1 and x not in (16, 17, 18))
        if edge and _hash(x, y, 4) < 0.85:
            put(x, y, "C")
fill(12, 2, 14, 3, "C")
fill(20, 2, 23, 3, "C")
put(15, 2, "C")
put(19, 2, "C")
# the pass north: the road between the crags to the Greyfell road at the edge
vline(17, 0, 4, "t")
put(16, 0, "C")
put(18, 0, "C")
put(16, 1, "C")
put(18, 1, "C")
fill(15, 2, 16, 3, "C")
fill(18, 2, 19, 3, "C")
# the wayfire's ring of burnt ground on the top
fill(15, 5, 19, 7, "a")
put(15, 5, "h")
put(19, 7, "h")
fill(13, 4, 14, 4, "h")
# steps down the south face, and a few crags on the heath
vline(17, 8, 10, "s")
for (x, y) in ((13, 7), (22, 5), (21, 8), (12, 6)):
    put(x, y, "o")

# ---------------------------------------------------------------------------------------
# the stream: down from the north-east, west along the middle, south at the west

vline(29, 0, 21, "|")
put(29, 22, "2")
hline(5, 28, 22, "-")
put(4, 22, "3")
vline(4, 23, H - 1, "|")
# banks clear of trees where the crossings are
for x in range(5, 29):
    for y in (21, 23):
        if grid[y][x] in "OFB#o" and _hash(x, y, 5) < 0.5:
            grid[y][x] = ","

# ---------------------------------------------------------------------------------------
# trails

vline(17, 11, 35, "t")                # the road from Hollin Ford to the hill
put(17, 22, "H")                      # its bridge over the stream
for y in (15, 26, 31):
    put(17, y, "T")
hline(5, 16, 28, "t")                 # west to the clearing
put(10, 28, "T")
hline(18, 28, 30, "t")                # east to the bandits' stockade
hline(18, 28, 13, "t")                # north of the stream, east to the stepping stones
put(29, 13, "=")
hline(6, 16, 17, "t")                 # west into the spider thickets
vline(6, 9, 16, "t")
put(6, 12, "T")
put(10, 22, "~")                      # a ford on the west side of the stream
vline(10, 18, 21, "t")
vline(10, 23, 27, "t")
put(4, 33, "I")                       # a bridge to the corner beyond the west stream

# ---------------------------------------------------------------------------------------
# the woodcutters' clearing, south-west

fill(5, 23, 16, 33, "g")
hline(5, 16, 23, ",")
for (x, y) in ((16, 24), (15, 33), (5, 33), (10, 32), (16, 29), (12, 29)):
    put(x, y, "G")
hline(5, 16, 28, "t")                 # the clearing's lane, from the road
vline(10, 23, 27, "t")                # north to the ford
put(8, 29, "t")
# the Reeve's cabin (west) and the woodcutter's (east), three cells wide
for x0 in (6, 12):
    hline(x0, x0 + 2, 24, "R")
    hline(x0, x0 + 2, 25, "E")
    hline(x0, x0 + 2, 26, "W")
    put(x0 + 1, 26, "D")
# the pedlar's cabin, the woodpiles, mud by the stream
hline(6, 8, 30, "R")
hline(6, 8, 31, "E")
hline(6, 8, 32, "W")
put(7, 32, "D")
put(13, 32, "X")
put(14, 32, "X")
put(5, 27, "X")
put(5, 26, "m")
put(11, 33, "m")

# ---------------------------------------------------------------------------------------
# the bandits' stockade, south-east of the road

fill(19, 25, 28, 34, ".")
scatter(19, 25, 28, 34, "a;,.", 0.5, 6)
hline(20, 27, 26, "P")
hline(20, 27, 33, "P")
vline(20, 26, 33, "P")
vline(27, 26, 33, "P")
put(20, 30, "t")                      # the way in, on the trail from the road
hline(18, 28, 30, "t")
put(27, 30, "t")                      # and out again, east to the wolves' wood
fill(21, 27, 26, 32, "a")
fill(22, 28, 25, 31, ".")
put(23, 29, ";")
put(24, 29, ",")

# the wolves' wood, east of the stockade
fill(29, 24, 33, 33, ",")
scatter(29, 24, 33, 33, "OFB#", 0.28, 7)
hline(28, 32, 30, "t")
vline(32, 25, 33, "t")
put(32, 28, "T")

# ---------------------------------------------------------------------------------------
# the spider thickets, north-west

fill(2, 2, 10, 15, ";")
scatter(2, 2, 10, 15, "##F#OB", 0.42, 8)
vline(6, 9, 16, "t")
hline(3, 6, 9, "t")
vline(3, 3, 9, "t")
hline(3, 8, 3, "t")
fill(3, 3, 4, 4, ";")                 # the broodmother's den
put(8, 4, "T")
put(9, 6, ".")
put(9, 5, ".")
put(8, 5, ".")
hline(7, 9, 12, ";")
put(8, 13, ";")

# the wood between the thickets and the hill
fill(11, 11, 16, 21, ".")
scatter(11, 11, 16, 21, "OFB.,f;", 0.45, 9)
hline(6, 16, 17, "t")
vline(12, 17, 21, "t")

# ---------------------------------------------------------------------------------------
# the ruined shrine, north-east across the stepping stones

fill(30, 2, 34, 11, "_")
hline(30, 34, 2, "%")
vline(30, 2, 11, "%")
vline(34, 2, 11, "%")
hline(30, 34, 11, "%")
put(32, 11, "_")                      # the way in from the south
# the crypt: a walled room in the north of the shrine, its gate in the middle of its south wall
hline(30, 34, 6, "%")
put(32, 6, "_")                       # the gate stands here
put(31, 4, "i")
put(33, 4, "i")
put(31, 9, "i")
put(33, 9, "i")

# the wood between the hill and the shrine, and east of the stream
fill(25, 1, 28, 12, ".")
scatter(25, 1, 28, 12, "OFBF#.,", 0.45, 10)
fill(30, 12, 33, 21, ",")
scatter(30, 12, 33, 21, "OFB#.;", 0.4, 11)
hline(30, 32, 13, "t")
put(32, 12, "t")
put(33, 12, ",")
vline(31, 14, 18, "t")
hline(31, 32, 18, "t")
hline(18, 28, 13, "t")
put(23, 13, "T")

# the south: the road's last stretch, a clearing at the wood's edge where the hero arrives
fill(15, 32, 19, 34, "g")
put(16, 34, "G")
vline(17, 31, 35, "t")
# the corner beyond the west stream
fill(1, 29, 3, 33, ";")
put(2, 29, "o")

# ---------------------------------------------------------------------------------------
# overlays

for y in range(H):
    for x in range(W):
        ch = grid[y][x]
        v = _hash(x, y, 20)
        if ch in ".,;" and v < 0.10:
            overlay(x, y, ["fern-sprig", "toadstools", "twigs", "moss-patch", "red-leaves", "root-ne"][int(v * 60) % 6])
        elif ch in "gG" and v < 0.12:
            overlay(x, y, "bluebells")
        elif ch in "|-" and v < 0.22:
            overlay(x, y, ["stream-rocks", "stream-weed", "riffle", "water-lily"][int(v * 40) % 4])
        elif ch == "_" and v < 0.18:
            overlay(x, y, ["rubble", "rune-stone", "candles"][int(v * 30) % 3])
        elif ch == "%" and v < 0.3:
            overlay(x, y, "ruin-ivy")
        elif ch == "t":
            # loam fringe where a trail runs beside the forest floor
            for side, (dx, dy) in (("n", (0, -1)), ("s", (0, 1)), ("w", (-1, 0)), ("e", (1, 0))):
                nx, ny = x + dx, y + dy
                if 0 <= nx < W and 0 <= ny < H and grid[ny][nx] in ".,;fr" and _hash(x, y, 21 + len(side)) < 0.5:
                    overlay(x, y, "trail-edge-" + side)
                    break
for (x, y) in ((3, 3), (4, 4), (9, 5), (7, 12), (4, 8)):
    overlay(x, y, "cobweb")
for (x, y, name) in ((22, 28, "crates"), (25, 28, "barrel-forest"), (22, 31, "crates"), (25, 31, "firewood"),
                     (9, 30, "firewood"), (15, 29, "barrel-forest"), (5, 25, "crates"), (2, 31, "bones"),
                     (4, 3, "bones"), (32, 7, "candles"), (31, 3, "bones")):
    overlay(x, y, name)

# ---------------------------------------------------------------------------------------
# the things that stand on the map: (def, x, y, name for Tiled, extra properties)

OBJECTS = [
    # the start on the road from Hollin Ford, and the waystone the hero comes back to
    ("hero", 17, 33, "hero start"),
    ("waystone", 16, 33, "spawn marker"),
    ("signpost", 18, 32, "signpost at the wood's edge"),
    ("fireflies", 15, 34, "fireflies"),
    ("tess", 16, 23, "Tess of the Ford, by the bridge"),
    ("stockade-sign", 18, 29, "signpost by the stockade"),
    ("thicket-sign", 7, 18, "signpost by the thickets"),
    ("shrine-sign", 30, 14, "signpost by the stepping stones"),
    ("hill-sign", 16, 11, "signpost at the foot of the hill"),
    ("corner-sign", 3, 32, "signpost in Fenn's corner"),
    ("bess", 12, 30, "Bess by the fire"),
    # the woodcutters' clearing
    ("reeve", 7, 27, "Reeve Maud"),
    ("woodcutter", 13, 27, "Garth the woodcutter"),
    ("hunter", 9, 29, "Fenn the hunter"),
    ("pedlar", 7, 33, "Wick the pedlar"),
    ("charcoal", 15, 30, "Nim"),
    ("lantern", 9, 27, "lantern"),
    ("lantern", 15, 27, "lantern"),
    ("campfire", 11, 30, "campfire"),
    ("stovepipe", 7, 24, "stovepipe"),
    ("stovepipe", 13, 24, "stovepipe"),
    ("stovepipe", 8, 30, "stovepipe"),
    ("hollow-oak", 5, 29, "hollow oak, clearing end", {"to": "hollow oak, shrine end"}),
    ("hollow-oak", 32, 15, "hollow oak, shrine end", {"to": "hollow oak, clearing end"}),
    ("bone-whistle", 33, 15, "Nim's whistle, by the shrine's oak"),
    ("great-healing-draught", 11, 31, "draught by the fire"),
    # the corner beyond the west stream
    ("coins-purse", 2, 32, "purse"),
    ("mana-draught", 1, 30, "mana draught"),
    ("healing-draught", 3, 30, "healing draught"),
    # the bandits' stockade
    ("tent", 22, 27, "tent"),
    ("tent", 25, 27, "tent"),
    ("tent", 22, 32, "tent"),
    ("campfire", 23, 30, "bandit fire"),
    ("bronze-key", 25, 32, "bronze key"),
    ("coins-some", 21, 28, "coins"),
    ("class-cache", 26, 28, "class cache"),
    ("bandit", 19, 29, "bandit"),
    ("bandit", 21, 30, "bandit"),
    ("bandit", 24, 28, "bandit"),
    ("bandit", 26, 31, "bandit"),
    ("bandit", 18, 27, "bandit on the road"),
    ("archer", 24, 31, "archer"),
    ("archer", 26, 29, "archer"),
    ("archer", 21, 32, "archer"),
    # the wolves' wood
    ("timber-wolf", 30, 25, "wolf"),
    ("timber-wolf", 32, 27, "wolf"),
    ("timber-wolf", 31, 30, "wolf"),
    ("timber-wolf", 33, 32, "wolf"),
    ("timber-wolf", 29, 28, "wolf"),
    ("timber-wolf", 30, 33, "wolf"),
    ("coins-some", 33, 29, "coins"),
    ("healing-draught", 32, 26, "draught"),
    # north of the stream: the road to the hill
    ("timber-wolf", 16, 19, "wolf"),
    ("timber-wolf", 13, 14, "wolf"),
    ("coins-few", 14, 19, "coins"),
    # the spider thickets
    ("spider", 6, 15, "spider"),
    ("spider", 8, 17, "spider"),
    ("spider", 6, 11, "spider"),
    ("spider", 8, 12, "spider"),
    ("spider", 4, 9, "spider"),
    ("spider", 3, 6, "spider"),
    ("spider", 5, 3, "spider"),
    ("spider", 8, 3, "spider"),
    ("spider", 9, 6, "spider"),
    ("spider", 11, 17, "spider"),
    ("spider", 10, 19, "spider"),
    ("broodmother", 3, 4, "the broodmother"),
    ("web", 4, 5, "web"),
    ("web", 9, 4, "web"),
    ("coins-some", 3, 3, "coins in the den"),
    ("healing-draught", 8, 5, "draught"),
    ("mana-draught", 7, 12, "mana draught"),
    # the shrine, across the stepping stones
    ("hermit", 33, 12, "Sister Elowen"),
    ("lantern", 31, 12, "lantern"),
    ("shade", 31, 8, "shade"),
    ("shade", 33, 10, "shade"),
    ("shade", 31, 5, "shade in the crypt"),
    ("shade", 33, 3, "shade in the crypt"),
    ("crypt-gate", 32, 6, "crypt gate"),
    ("warding-lamp", 32, 3, "the warding lamp"),
    ("coins-purse", 31, 3, "coins in the crypt"),
    ("timber-wolf", 31, 17, "wolf"),
    ("timber-wolf", 26, 13, "wolf"),
    ("great-healing-draught", 32, 18, "draught"),
    # Cairn Hill and the pass
    ("wayfire", 17, 6, "the wayfire"),
    ("ashen-captain", 17, 3, "the ashen captain"),
    ("warden", 17, 1, "Warden Hale"),
    ("shade", 14, 5, "shade on the hill"),
    ("shade", 21, 6, "shade on the hill"),
    ("coins-some", 20, 4, "coins"),
    ("great-mana-draught", 13, 5, "mana"),
]


# More of the wood's monsters, each where it is asked for or on the nearest open, free cell, so
# that the trees and thickets scattered above may grow where they like.
MORE_MONSTERS = [
    ("spider", [(4, 12), (9, 9), (3, 14), (7, 7), (5, 6), (10, 14), (2, 10), (9, 2)]),
    ("timber-wolf", [(31, 24), (33, 25), (29, 32), (12, 12), (15, 15), (14, 20), (33, 20), (30, 16), (11, 20),
                     (28, 6)]),
    ("bandit", [(20, 13), (25, 13), (18, 24), (28, 30)]),
    ("archer", [(22, 13), (19, 34)]),
    ("shade", [(33, 8), (31, 10), (13, 8), (22, 9), (26, 6), (27, 10), (20, 3), (14, 3)]),
    ("bandit-chief", [(32, 31)]),
]
_taken = {(e[1], e[2]) for e in OBJECTS} | {(17, 34), (16, 32)}


def _open(x, y):
    return 2 <= x < W - 1 and 1 <= y < H - 1 and PASSABLE[LETTERS[grid[y][x]]]


for _d, _points in MORE_MONSTERS:
    for (_x, _y) in scatter_free(_points, _open, _taken):
        OBJECTS.append((_d, _x, _y, _d.replace("-", " ")))

SCENERY = {"stovepipe", "fireflies", "tent", "web", "lantern", "campfire", "signpost"}
for _e in OBJECTS:
    # what the hero must reach stands on open ground, whatever the scatter put there
    if _e[0] not in SCENERY and not PASSABLE[LETTERS[grid[_e[2]][_e[1]]]]:
        grid[_e[2]][_e[1]] = "."


def tile_at(x, y):
    return LETTERS[grid[y][x]]


def check():
    """Every object on a passable cell (scenery aside), one per cell, all reachable from the start."""
    seen = {}
    scenery = {"stovepipe", "fireflies", "tent", "web", "lantern", "campfire", "signpost"}
    for entry in OBJECTS:
        d, x, y = entry[0], entry[1], entry[2]
        if (x, y) in seen:
            raise ValueError(f"{d} at ({x}, {y}) shares the cell with {seen[(x, y)]}")
        seen[(x, y)] = d
        if d not in scenery and d != "stovepipe" and not PASSABLE[tile_at(x, y)]:
            raise ValueError(f"{d} at ({x}, {y}) stands on {tile_at(x, y)}")
    # walk from the start over passable cells; portals link their ends, the gate is a door
    ends = {e[3]: (e[1], e[2]) for e in OBJECTS}
    links = {}
    for e in OBJECTS:
        if len(e) > 4 and "to" in e[4]:
            links[(e[1], e[2])] = ends[e[4]["to"]]
    start = ends["hero start"]
    todo, reach = [start], {start}
    while todo:
        x, y = todo.pop()
        nexts = [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
        if (x, y) in links:
            nexts.append(links[(x, y)])
        for (nx, ny) in nexts:
            if 0 <= nx < W and 0 <= ny < H and (nx, ny) not in reach and PASSABLE[tile_at(nx, ny)]:
                if seen.get((nx, ny)) in scenery:
                    continue
                reach.add((nx, ny))
                todo.append((nx, ny))
    for e in OBJECTS:
        if e[0] not in scenery and (e[1], e[2]) not in reach:
            raise ValueError(f"{e[0]} at ({e[1]}, {e[2]}) cannot be reached from the start")
    # the spawn marker needs a free passable cell above it
    sx, sy = ends["spawn marker"]
    if not PASSABLE[tile_at(sx, sy - 1)] or (sx, sy - 1) in seen:
        raise ValueError("the cell above the spawn marker must be free")


# ---------------------------------------------------------------------------------------
# writing the Tiled files

def tileset(name, pictures, transparent):
    tiles = [{"id": k, "image": f"../../art/{num}-{nm}.png", "imageheight": 24, "imagewidth": 24}
             for k, (num, nm) in enumerate(pictures)]
    out = {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
           "name": name, "spacing": 0, "tilecount": len(tiles), "tiledversion": "1.8.2", "tileheight": 24,
           "tiles": tiles, "tilewidth": 24, "type": "tileset", "version": "1.8"}
    if transparent:
        out["transparentcolor"] = "#ff00ff"
    return out


def write():
    check()
    terrain = [(n, name) for n, name, _p, _w in TILES]
    overlays = [(n, name) for n, name, _g, _i, _w in OVERLAYS]
    tid = {name: k + 1 for k, (_n, name) in enumerate(terrain)}
    oid = {name: k + 101 for k, (_n, name) in enumerate(overlays)}
    data = [tid[tile_at(x, y)] for y in range(H) for x in range(W)]
    odata = [oid[over[y][x]] if over[y][x] else 0 for y in range(H) for x in range(W)]
    objects = []
    by_name = {e[3]: k + 1 for k, e in enumerate(OBJECTS)}
    for k, e in enumerate(OBJECTS):
        d, x, y, label = e[:4]
        props = [{"name": "def", "type": "string", "value": d}]
        for key, value in (e[4].items() if len(e) > 4 else []):
            if key == "to":
                props.append({"name": "to", "type": "object", "value": by_name[value]})
            else:
                props.append({"name": key, "type": "string", "value": value})
        objects.append({"height": 0, "id": k + 1, "name": label, "point": True, "properties": props, "rotation": 0,
                        "type": "", "visible": True, "width": 0, "x": x * 24 + 12, "y": y * 24 + 12})

    def layer_text(values):
        rows = [", ".join(str(v) for v in values[y * W:(y + 1) * W]) for y in range(H)]
        return ",\n".join(rows)

    layers = [
        {"data": "@TERRAIN@", "height": H, "id": 1, "name": "terrain", "opacity": 1, "type": "tilelayer",
         "visible": True, "width": W, "x": 0, "y": 0},
        {"data": "@OVERLAY@", "height": H, "id": 2, "name": "overlay", "opacity": 1, "type": "tilelayer",
         "visible": True, "width": W, "x": 0, "y": 0},
        {"draworder": "topdown", "id": 3, "name": "objects", "objects": objects, "opacity": 1,
         "type": "objectgroup", "visible": True, "x": 0, "y": 0},
    ]
    tmj = {"compressionlevel": -1, "height": H, "infinite": False, "layers": layers, "nextlayerid": 4,
           "nextobjectid": len(objects) + 1, "orientation": "orthogonal", "renderorder": "right-down",
           "tiledversion": "1.8.2", "tileheight": 24,
           "tilesets": [{"firstgid": 1, "source": "terrain.tsj"}, {"firstgid": 101, "source": "overlay.tsj"}],
           "tilewidth": 24, "type": "map", "version": "1.8", "width": W}
    text = json.dumps(tmj, indent=1)
    text = text.replace('"@TERRAIN@"', "[\n" + layer_text(data) + "]")
    text = text.replace('"@OVERLAY@"', "[\n" + layer_text(odata) + "]")
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "forest.tmj"), "w") as f:
        f.write(text + "\n")
    with open(os.path.join(OUT, "terrain.tsj"), "w") as f:
        json.dump(tileset("terrain", terrain, False), f, indent=1)
        f.write("\n")
    with open(os.path.join(OUT, "overlay.tsj"), "w") as f:
        json.dump(tileset("overlay", overlays, True), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    if "--print" in sys.argv:
        marks = {(e[1], e[2]): "@" for e in OBJECTS}
        for y in range(H):
            print("".join(marks.get((x, y), grid[y][x]) for x in range(W)), y)
        print("tiles used:", len({grid[y][x] for y in range(H) for x in range(W)}))
    write()
