"""Lay out the south end of Hollin Ford below the village's first 30 rows.

    python3 tools/art/village_map.py

The village's map, resources/levels/village/village.tmj, was drawn in Tiled: its first 30 rows
(the square, the houses, the farm fields, the river and the orchard) are kept as they are, with
their objects. This script writes the rows below them from the plan here, with their overlays and
objects, and the two tilesets (the village's own pictures first, in the catalogue's order, then
the south end's), so running it again gives the same map. Tiled opens the result as before.

Rows 30 to 65, 30 cells across: Odo's farm and his stubble fields below the crop fields; the fen
to the west of the south road, with Gilla's cottage and its boardwalks; Dunstan's mill on the
Wend, with the mill bridge to Hollin Wood on the far bank, where Old Tusker roots in the
clearing at its southern end; the lea with the old barrow, and below it the far lea with its ring of standing stones at the
foot of the map.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import OVERLAYS as VILLAGE_OVERLAYS  # noqa: E402
from catalogue import TILES as VILLAGE_TILES  # noqa: E402
from hollin_catalogue import OVERLAYS as SOUTH_OVERLAYS  # noqa: E402
from hollin_catalogue import TILES as SOUTH_TILES  # noqa: E402
from tiles import noise  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "levels", "village")
W = 30
KEEP = 30  # rows of the hand-drawn village kept as they are
HAND_DRAWN = 50  # its objects are numbered 1 to 50

LEGEND = {
    ".": "grass", ",": "grass-tufts", ";": "grass-clover", "=": "path", ":": "path-pebbles",
    "~": "water", "W": "shore-w", "E": "shore-e", "b": "bridge-ew", "T": "tree", "f": "forest-floor",
    "o": "rock", "H": "hedge", "-": "fence-ew", "|": "fence-ns", "*": "flowers", "Q": "roof-ridge",
    "q": "roof-eave", "Y": "wall-window", "Z": "wall", "d": "door",
    "m": "marsh", "r": "marsh-reeds", "x": "bog", "B": "boardwalk-ew", "v": "boardwalk-ns", "s": "stubble",
    "R": "thatch-ridge", "e": "thatch-eave", "M": "mill-wall", "D": "mill-door", "w": "willow",
    "I": "standing-stone", "h": "haystack", "l": "lea", "a": "barrow-top", "A": "barrow",
}

# x 0-11 west | 12 | 13 the south road | 14-17 | 18-24 the Wend | 25-29 Hollin Wood. No fence or
# hedge stands between a monster's ground and the road: a beast after the hero must be able to
# come at him.
SOUTH = [
    # farm fields and Odo's farm
    "ssssssssssss|=..,.W~~~~~E.T.TT",  # 30 the crop fields give onto the stubble
    "RRR.ssssssss.=.T..W~~~~~E,,T,T",  # 31 Odo's farmhouse; the stubble open to the road
    "eee.ssshssss.=....W~~~~~E,,T,,",  # 32
    "YdY.ssssssss,=..T.W~~~~~ET,,.T",  # 33
    "...;sshsssss.=....W~~~~~E.,,,.",  # 34
    "ssssssssshss.=.T..W~~~~~ET,,,T",  # 35
    "sshsssssssss,=..,.W~~~~~E,,T,,",  # 36
    ",,.,;,,.,,;,.=....W~~~~~ET,.,T",  # 37 rough grass between farm and fen
    # the fen, Gilla's cottage and the mill
    "mrmmxxmRRRmr.=..T.W~~~~~E,,,,T",  # 38
    "mmmxxmmeeemm.=QQQQW~~~~~ET,,,,",  # 39 the mill's roof
    "rmmmmrmYdYmr.=qqqqW~~~~~E,,T,,",  # 40
    "mmrmmmmmmBBBB=MMDMW~~~~~E,,,,T",  # 41 the boardwalk to Gilla's door; the mill door
    "mxxmmvmmrmmm.=:...W~~~~~ET,,,,",  # 42
    "mxxmmvmmmxxm.=:::.W~~~~~E,,T,,",  # 43
    "rmmmmvmrmxxmr=====bbbbbbb=,,,T",  # 44 the mill bridge
    "mmrBBBBBmmmr.=....W~~~~~E,T,,,",  # 45
    "mwmmmmrmmwmm.=.T..W~~~~~ET,,,T",  # 46
    "mmmmrmmmmmmm;=.,..W~~~~~E,,T,,",  # 47
    # the lea and the barrow; the clearing in Hollin Wood
    "llIllllllll;l=l,l.W~~~~~ET,,,T",  # 48
    "lllaaaaalllIllllllW~~~~~E,,,,T",  # 49
    "lIlaaaaallllllIlllW~~~~~ET,,,,",  # 50
    "lllAAAAAlllllll,llW~~~~~E,,,,T",  # 51
    "llllIlllllIlllllllW~~~~~ET,,TT",  # 52
    "lllllllllllllll,llW~~~~~ET,,,T",  # 53
    # the far lea: the ring of stones, and the south end of Hollin Wood
    "lllllllTllllllll,lW~~~~~E,,,T,",  # 54
    "l,lllllllllllllollW~~~~~ET,,,T",  # 55
    "lllllllllllTllllllW~~~~~E,,T,,",  # 56
    "llTlllllllllllllllW~~~~~E,,,,T",  # 57
    "llllllllIlllIllllwW~~~~~ET,,,,",  # 58 the ring of stones
    "lllllllllllllllll;W~~~~~E,,,T,",  # 59
    "llllolIlllllllIlllW~~~~~ET,,,,",  # 60
    "lllllllllllllllTllW~~~~~E,,T,T",  # 61
    "l;llllllIlllIlllllW~~~~~E,,,,,",  # 62
    "lllTllllllllllllllW~~~~~ET,,,T",  # 63
    "llllllllllll;llllwW~~~~~ETT,TT",  # 64
    "lwllllTllllllllllllW~~~~ETTTTT".replace("lllllllW~~~~E", "llllllW~~~~~E"),  # 65
]
H = KEEP + len(SOUTH)

# (name, def, x, y, properties)
OBJECTS = [
    ("Farmer Odo", "odo", 4, 34, {}),
    ("scarecrow", "scarecrow", 8, 35, {}),
    ("chimney", "chimney", 1, 31, {}),
    ("Nell", "nell", 17, 34, {}),
    ("Gilla", "gilla", 8, 41, {}),
    ("chimney", "chimney", 9, 38, {}),
    ("Dunstan the miller", "dunstan", 15, 42, {}),
    ("waterwheel", "waterwheel", 18, 41, {}),
    ("Marta", "marta", 15, 19, {}),
    ("fen lights", "fen-lights", 2, 43, {}),
    ("fen lights", "fen-lights", 10, 46, {}),
    ("flour-sack", "flour-sack", 16, 43, {}),
    ("healing-draught", "healing-draught", 6, 39, {}),
    ("healing-draught", "healing-draught", 26, 36, {}),
    ("mana-draught", "mana-draught", 4, 47, {}),
]
for _x, _y in ((6, 31), (10, 33), (5, 35), (9, 34), (11, 36), (3, 36), (7, 33), (9, 48), (12, 52), (16, 49),
               (1, 52)):
    OBJECTS.append(("crow", "crow", _x, _y, {}))
for _x, _y in ((1, 39), (4, 41), (3, 43), (7, 44), (10, 42), (2, 46), (8, 47)):
    OBJECTS.append(("adder", "adder", _x, _y, {}))
for _x, _y in ((6, 42), (11, 45), (1, 48), (13, 50), (8, 52), (8, 46), (3, 38)):
    OBJECTS.append(("toad", "toad", _x, _y, {}))
for _x, _y in ((26, 32), (28, 38), (26, 42), (28, 46), (26, 49)):
    OBJECTS.append(("boar", "boar", _x, _y, {}))
OBJECTS.append(("Old Tusker", "old-tusker", 28, 51, {}))
OBJECTS += [("Pip's lucky stone", "lucky-stone", 10, 60, {}), ("healing-draught", "healing-draught", 3, 64, {}),
            ("coins-few", "coins-few", 16, 55, {})]
for _x, _y in ((3, 56), (15, 57), (5, 63), (13, 65)):
    OBJECTS.append(("crow", "crow", _x, _y, {}))
for _x, _y in ((2, 60), (16, 62), (9, 64)):
    OBJECTS.append(("toad", "toad", _x, _y, {}))
for _x, _y in ((6, 58), (14, 61)):
    OBJECTS.append(("adder", "adder", _x, _y, {}))
for _x, _y in ((26, 56), (26, 61), (27, 64)):
    OBJECTS.append(("boar", "boar", _x, _y, {}))
# more boars in Hollin Wood and adders in the fen than the first layout held
for _x, _y in ((27, 35), (28, 41), (27, 53), (28, 58), (28, 62)):
    OBJECTS.append(("boar", "boar", _x, _y, {}))
for _x, _y in ((5, 39), (9, 45), (11, 40)):
    OBJECTS.append(("adder", "adder", _x, _y, {}))
# and more imps in the orchard across the river
for _x, _y in ((26, 6), (23, 8), (28, 10)):
    OBJECTS.append(("imp", "imp", _x, _y, {}))
# the imps of the far lea, round the standing stones
for _x, _y in ((5, 55), (12, 56), (3, 58), (10, 58), (16, 59), (7, 61), (11, 63), (3, 65)):
    OBJECTS.append(("lea imp", "lea-imp", _x, _y, {}))
# more rats in the crop fields and wolves on the outskirts than the hand-drawn map holds
for _x, _y in ((8, 27), (3, 26)):
    OBJECTS.append(("rat", "rat", _x, _y, {}))
for _x, _y in ((3, 6), (5, 10), (26, 12)):
    OBJECTS.append(("wolf", "wolf", _x, _y, {}))


def overlay_at(x, y, ch, row_above, row_below):
    """The overlay of a cell of the plan, or None: flowers of the fen, straw on the stubble,
    thistles and molehills on the lea, the mill's gable ends."""
    n = noise(x, y, 701)
    if ch == "Q":
        return {14: "roof-ridge-w", 17: "roof-ridge-e"}.get(x)
    if ch == "q":
        return {14: "roof-eave-w", 17: "roof-eave-e"}.get(x)
    if ch == "m":
        return "cotton-grass" if n < 0.08 else ("marigolds" if n < 0.14 else ("bulrushes" if n < 0.18 else None))
    if ch == "x":
        return "duckweed" if n < 0.5 else None
    if ch == "s":
        return "straw-wisps" if n < 0.12 else ("sheaf" if n < 0.17 else None)
    if ch == "l":
        return "thistles" if n < 0.07 else ("molehills" if n < 0.12 else ("fallen-stone" if n < 0.14 else None))
    if ch == ":" and (x, y) == (17, 43):
        return None
    if ch in ".," and n < 0.05:
        return "puddle" if y > 40 else "stepping-stones"
    return None


# Cells of the hand-drawn rows changed here: the fences between the crop fields and the roads
# along them are gone, so that a rat after the hero on a road can reach him.
KEPT_CHANGES = {(12, y): "grass-tufts" for y in range(24, 30)}
KEPT_CHANGES.update({(x, 23): "grass-tufts" for x in range(12) if x != 3})

EXTRA_OVERLAYS = {(16, 33): "fishing-net", (14, 42): "sacks", (17, 42): "cartwheel", (4, 33): "peat-stack",
                  (12, 38): "bulrushes"}


def check():
    from common_map import check_plan
    check_plan(SOUTH, W, len(SOUTH), LEGEND, OBJECTS, first_row=KEEP)


def tileset(name, entries, transparent):
    tiles = [{"id": i, "image": f"../../art/{e[0]}-{e[1]}.png", "imageheight": 24, "imagewidth": 24}
             for i, e in enumerate(entries)]
    data = {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
            "name": name, "spacing": 0, "tilecount": len(tiles), "tiledversion": "1.8.2"}
    if transparent:
        data["transparentcolor"] = "#ff00ff"
    data.update({"tileheight": 24, "tiles": tiles, "tilewidth": 24, "type": "tileset", "version": "1.8"})
    with open(os.path.join(OUT, f"{name}.tsj"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    check()
    path = os.path.join(OUT, "village.tmj")
    with open(path, encoding="utf-8") as f:
        tmj = json.load(f)
    old_w = tmj["width"]
    if old_w != W:
        raise ValueError(f"village.tmj is {old_w} cells across, not {W}")
    terrain_layer, overlay_layer, objects_layer = tmj["layers"]
    tiles = VILLAGE_TILES + SOUTH_TILES
    gid = {t[1]: i + 1 for i, t in enumerate(tiles)}
    overlays = VILLAGE_OVERLAYS + SOUTH_OVERLAYS
    ogid = {o[1]: 101 + i for i, o in enumerate(overlays)}

    terrain = terrain_layer["data"][:KEEP * W]
    for (x, y), name in KEPT_CHANGES.items():
        terrain[y * W + x] = gid[name]
    overlay = overlay_layer["data"][:KEEP * W]
    for k, row in enumerate(SOUTH):
        y = KEEP + k
        above = SOUTH[k - 1] if k else None
        below = SOUTH[k + 1] if k + 1 < len(SOUTH) else None
        for x, ch in enumerate(row):
            terrain.append(gid[LEGEND[ch]])
            name = EXTRA_OVERLAYS.get((x, y)) or overlay_at(x, y, ch, above, below)
            overlay.append(ogid[name] if name else 0)
    for layer, data in ((terrain_layer, terrain), (overlay_layer, overlay)):
        layer["data"] = data
        layer["height"] = H

    kept = [o for o in objects_layer["objects"] if o["id"] <= HAND_DRAWN]
    next_id = max(o["id"] for o in kept) + 1
    objects = list(kept)
    for name, d, x, y, props in OBJECTS:
        properties = [{"name": "def", "type": "string", "value": d}]
        properties += [{"name": k, "type": "string", "value": v} for k, v in props.items()]
        objects.append({"height": 0, "id": next_id, "name": name, "point": True, "properties": properties,
                        "rotation": 0, "type": "", "visible": True, "width": 0, "x": x * 24 + 12, "y": y * 24 + 12})
        next_id += 1
    objects_layer["objects"] = objects
    tmj["height"] = H
    tmj["nextobjectid"] = next_id

    tileset("terrain", tiles, False)
    tileset("overlay", overlays, True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tmj, f, indent=1)
        f.write("\n")
    print(f"village map written: {W} x {H} cells, {len(objects)} objects")


if __name__ == "__main__":
    main()
