"""The catalogue of the level pictures: tiles, sprite sheets and overlays.

One entry per picture: its resource number, its kind and its geometry. The level compiler
reads the same facts from resources/art/sheets.json, which `write_json` derives from this
list, so the two can never disagree. The art scripts look their numbers up here by name.

Geometry, as the game reads it:
- tile: 24 x 24, opaque; the game doubles it to one 48 x 48 map cell.
- sheet: one horizontal strip of frames x facings frames of equal width; all facings of
  animation frame 0 first, then all facings of frame 1, ... Facing 0 is east, then
  anticlockwise (1 north-east, 2 north, ... 6 south, 7 south-east). Magenta is transparent;
  the game doubles the sheet, so a 24 x 24 frame covers one map cell.
- overlay: 24 x 24, keyed, drawn over a tile; code = 16 x group + index (index 1..4).
"""

import json

TILE, SHEET, OVERLAY = "tile", "sheet", "overlay"

# (number, name, passable, what)
TILES = [
    (5001, "grass", True, "meadow grass"),
    (5002, "grass-tufts", True, "grass with darker tufts"),
    (5003, "grass-clover", True, "grass with clover and tiny daisies"),
    (5004, "path", True, "packed dirt path"),
    (5005, "path-pebbles", True, "dirt path with pebbles and ruts"),
    (5006, "cobbles", True, "cobbled square"),
    (5007, "cobbles-mossy", True, "cobbles with moss in the joints"),
    (5008, "water", False, "deep water"),
    (5009, "shore-n", False, "water with a grass bank along its north edge"),
    (5010, "shore-e", False, "water with a grass bank along its east edge"),
    (5011, "shore-s", False, "water with a grass bank along its south edge"),
    (5012, "shore-w", False, "water with a grass bank along its west edge"),
    (5013, "shore-nw", False, "water, banks on the north and west edges (outer corner)"),
    (5014, "shore-ne", False, "water, banks on the north and east edges (outer corner)"),
    (5015, "shore-sw", False, "water, banks on the south and west edges (outer corner)"),
    (5016, "shore-se", False, "water, banks on the south and east edges (outer corner)"),
    (5017, "bridge-ew", True, "bridge planks, crossing west to east (rails north and south)"),
    (5018, "bridge-ns", True, "bridge planks, crossing north to south (rails west and east)"),
    (5019, "tree", False, "broadleaf tree, canopy over grass"),
    (5020, "pine", False, "dark pine over forest floor"),
    (5021, "forest-floor", True, "dark forest floor with needles"),
    (5022, "wall-window", False, "house front: timber and plaster with a window"),
    (5023, "wall", False, "house wall: timber and plaster, no window"),
    (5024, "door", False, "closed house door in the wall"),
    (5025, "roof-ridge", False, "upper roof row, red tiles with the ridge along the top"),
    (5026, "roof-eave", False, "lower roof row, red tiles with the eave along the bottom"),
    (5027, "fence-ew", False, "wooden fence running west to east, over grass"),
    (5028, "fence-ns", False, "wooden fence running north to south, over grass"),
    (5029, "field", True, "ploughed field, furrows west to east"),
    (5030, "crops", True, "cabbages and wheat on furrows"),
    (5031, "flowers", True, "flower bed"),
    (5032, "well", False, "stone well with a wooden roof, on grass"),
    (5033, "fountain-basin", False, "round stone basin of water on cobbles (fountain sprite on top)"),
    (5034, "stone-wall", False, "dry stone wall"),
    (5035, "rock", False, "boulder on grass"),
    (5036, "hedge", False, "thick hedge"),
]

# (number, name, frames, facings, frame width, frame height, what)
SHEETS = [
    (5066, "warrior-idle", 2, 8, 24, 24, "Warrior standing: sword and shield"),
    (5067, "warrior-moving", 4, 8, 24, 24, "Warrior walking"),
    (5068, "warrior-attacking", 3, 8, 24, 24, "Warrior swinging the sword"),
    (5069, "rogue-idle", 2, 8, 24, 24, "Rogue standing: hood, a dagger in each hand"),
    (5070, "rogue-moving", 4, 8, 24, 24, "Rogue walking"),
    (5071, "rogue-attacking", 3, 8, 24, 24, "Rogue stabbing"),
    (5072, "huntress-idle", 2, 8, 24, 24, "Huntress standing with her bow"),
    (5073, "huntress-moving", 4, 8, 24, 24, "Huntress walking"),
    (5074, "huntress-attacking", 3, 8, 24, 24, "Huntress drawing and loosing"),
    (5075, "enchantress-idle", 2, 8, 24, 24, "Enchantress standing with her staff"),
    (5076, "enchantress-moving", 4, 8, 24, 24, "Enchantress walking"),
    (5077, "enchantress-attacking", 3, 8, 24, 24, "Enchantress casting"),
    (5078, "elder-idle", 2, 8, 24, 24, "village elder: white beard, brown robe, walking stick"),
    (5079, "elder-moving", 4, 8, 24, 24, "village elder walking"),
    (5080, "trader-idle", 2, 8, 24, 24, "trader: apron, cap, satchel"),
    (5081, "trader-moving", 4, 8, 24, 24, "trader walking"),
    (5082, "guard-idle", 2, 8, 24, 24, "gate guard: iron cap, blue tabard, spear"),
    (5083, "guard-moving", 4, 8, 24, 24, "gate guard walking"),
    (5084, "farmer-idle", 2, 8, 24, 24, "farmer's child: straw hat, green smock"),
    (5085, "farmer-moving", 4, 8, 24, 24, "farmer's child walking"),
    (5086, "rat-idle", 2, 8, 24, 24, "giant rat (level 1)"),
    (5087, "rat-moving", 4, 8, 24, 24, "giant rat scurrying"),
    (5088, "rat-attacking", 3, 8, 24, 24, "giant rat biting"),
    (5089, "wolf-idle", 2, 8, 24, 24, "grey wolf (level 2)"),
    (5090, "wolf-moving", 4, 8, 24, 24, "grey wolf running"),
    (5091, "wolf-attacking", 3, 8, 24, 24, "grey wolf lunging"),
    (5092, "imp-idle", 2, 8, 24, 24, "bog imp (level 3): green, big ears, club"),
    (5093, "imp-moving", 4, 8, 24, 24, "bog imp hopping"),
    (5094, "imp-attacking", 3, 8, 24, 24, "bog imp swinging its club"),
    (5095, "coins", 1, 1, 24, 24, "a pile of gold coins"),
    (5096, "health-potion", 1, 1, 24, 24, "red health potion"),
    (5097, "mana-potion", 1, 1, 24, 24, "blue mana potion"),
    (5098, "sword", 1, 1, 24, 24, "sword"),
    (5099, "dagger", 1, 1, 24, 24, "dagger"),
    (5100, "bow", 1, 1, 24, 24, "bow"),
    (5101, "staff", 1, 1, 24, 24, "staff with an orb"),
    (5102, "leather-armour", 1, 1, 24, 24, "leather jerkin"),
    (5103, "helmet", 1, 1, 24, 24, "iron helmet"),
    (5104, "shield", 1, 1, 24, 24, "round shield"),
    (5105, "key", 1, 1, 24, 24, "iron key"),
    (5106, "wolf-pelt", 1, 1, 24, 24, "wolf pelt (quest item)"),
    (5107, "rat-tail", 1, 1, 24, 24, "rat tail (quest item)"),
    (5108, "arrows", 1, 1, 24, 24, "bundle of arrows"),
    (5109, "arrow", 1, 8, 16, 16, "arrow in flight"),
    (5110, "magic-bolt", 1, 8, 16, 16, "violet magic bolt in flight"),
    (5111, "imp-spit", 1, 8, 16, 16, "green bog spit in flight"),
    (5112, "fountain", 4, 1, 24, 24, "fountain jet (stands on the fountain basin)"),
    (5113, "chimney-smoke", 4, 1, 24, 24, "chimney with rising smoke (stands on a roof tile)"),
    (5114, "torch", 4, 1, 24, 24, "torch on a post, flickering"),
    (5115, "flag", 4, 1, 24, 24, "banner on a pole, waving"),
    (5116, "cellar-hatch", 1, 1, 24, 24, "cellar hatch, closed"),
    (5117, "cellar-hatch-open", 1, 1, 24, 24, "cellar hatch, open"),
    (5118, "ferry-sign", 1, 1, 24, 24, "ferry sign post at the dock"),
    (5119, "ferry-boat", 2, 1, 24, 24, "ferry boat bobbing at the dock"),
    (5120, "gate-locked", 1, 1, 24, 24, "iron gate with a padlock, closed"),
    (5121, "gate-open", 1, 1, 24, 24, "iron gate, open"),
    (5122, "waystone", 2, 1, 24, 24, "spawn marker: a small waystone with a glowing rune"),
    (5123, "frame", 6, 1, 24, 24, "window and HUD pieces: up arrow, down arrow, vertical "
     "edge, horizontal edge, background, gauge frame"),
    (5124, "impact", 2, 1, 16, 16, "a projectile hitting: a burst of sparks (the hitting sheet of arrow, "
     "bolt and spit)"),
]

# (number, name, group, index, what); code = 16 x group + index
OVERLAYS = [
    (6056, "shore-inner-nw", 0, 1, "grass corner at the north-west (inner shore corner, over water)"),
    (6057, "shore-inner-ne", 0, 2, "grass corner at the north-east (inner shore corner, over water)"),
    (6058, "shore-inner-sw", 0, 3, "grass corner at the south-west (inner shore corner, over water)"),
    (6059, "shore-inner-se", 0, 4, "grass corner at the south-east (inner shore corner, over water)"),
    (6060, "lily-pads", 1, 1, "lily pads with a flower (over water)"),
    (6061, "reeds", 1, 2, "reeds and rushes (over water or shore)"),
    (6062, "water-rock", 1, 3, "a rock in the water"),
    (6063, "ripples", 1, 4, "ripples and glints (over water)"),
    (6064, "path-edge-n", 2, 1, "grass fringe over the north edge of a path tile"),
    (6065, "path-edge-e", 2, 2, "grass fringe over the east edge of a path tile"),
    (6066, "path-edge-s", 2, 3, "grass fringe over the south edge of a path tile"),
    (6067, "path-edge-w", 2, 4, "grass fringe over the west edge of a path tile"),
    (6068, "flowers-red", 3, 1, "red poppies (over grass)"),
    (6069, "flowers-white", 3, 2, "white and yellow daisies (over grass)"),
    (6070, "tall-grass", 3, 3, "tall grass tuft (over grass)"),
    (6071, "bush", 3, 4, "small round bush (over grass)"),
    (6072, "ivy", 4, 1, "ivy climbing a wall"),
    (6073, "window-box", 4, 2, "flower box under a window (over wall-window)"),
    (6074, "shop-sign", 4, 3, "hanging trader's sign with a coin (over a wall)"),
    (6075, "barrels", 4, 4, "two barrels against a wall (over ground)"),
    (6076, "pebbles", 5, 1, "scattered pebbles"),
    (6077, "mushrooms", 5, 2, "red-capped mushrooms"),
    (6078, "leaves", 5, 3, "fallen leaves and twigs"),
    (6079, "stump", 5, 4, "tree stump"),
    (6080, "roof-ridge-w", 6, 1, "west gable end of a roof-ridge tile"),
    (6081, "roof-ridge-e", 6, 2, "east gable end of a roof-ridge tile"),
    (6082, "roof-eave-w", 6, 3, "west gable end of a roof-eave tile"),
    (6083, "roof-eave-e", 6, 4, "east gable end of a roof-eave tile"),
]


def records(tiles, sheets, overlays):
    """name -> catalogue record (what the JSON holds) of lists laid out like the ones here."""
    out = {}
    for number, name, passable, what in tiles:
        out[name] = {"number": number, "kind": TILE, "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "passable": passable, "what": what}
    for number, name, frames, facings, fw, fh, what in sheets:
        out[name] = {"number": number, "kind": SHEET, "frames": frames, "facings": facings,
                     "frame_width": fw, "frame_height": fh, "what": what}
    for number, name, group, index, what in overlays:
        out[name] = {"number": number, "kind": OVERLAY, "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "group": group, "index": index,
                     "code": 16 * group + index, "what": what}
    return out


def entries():
    """name -> catalogue record (what the JSON holds)."""
    return records(TILES, SHEETS, OVERLAYS)


def number(name):
    return entries()[name]["number"]


def file_name(name):
    return f"{number(name)}-{name}.png"


def size(name):
    """(width, height) of the stored PNG."""
    e = entries()[name]
    return e["frames"] * e["facings"] * e["frame_width"], e["frame_height"]


def write_json(path):
    data = dict(sorted(entries().items(), key=lambda kv: kv[1]["number"]))
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def _check():
    seen = {}
    for name, e in entries().items():
        n = e["number"]
        if n in seen:
            raise ValueError(f"picture {n} is both {seen[n]} and {name}")
        seen[n] = name
        if 5056 <= n <= 5065:
            raise ValueError(f"{name}: {n} is a status icon number")
        lo, hi = {TILE: (5001, 5055), SHEET: (5066, 5149), OVERLAY: (6056, 6083)}[e["kind"]]
        if not lo <= n <= hi:
            raise ValueError(f"{name}: {n} outside {lo}..{hi} for a {e['kind']}")
    for number_, name, group, index, _ in OVERLAYS:
        if number_ != 6056 + 4 * group + index - 1:
            raise ValueError(f"{name}: group {group} index {index} is not picture {number_}")


_check()
import hollin_catalogue; entries = hollin_catalogue.extended(entries)  # noqa: E402,E702 the south end's pictures
import forest_catalogue; entries = forest_catalogue.extended(entries)  # noqa: E402,E702 the forest's pictures


def markdown_table():
    """The catalogue as the table in docs/art.md."""
    lines = ["| Number | Name | Kind | Frames x facings | Frame | What |", "|---|---|---|---|---|---|"]
    for n, name, passable, what in TILES:
        kind = "tile" if passable else "tile (blocks)"
        lines.append(f"| {n} | `{name}` | {kind} | 1 x 1 | 24 x 24 | {what} |")
    for n, name, f, d, w, h, what in SHEETS:
        lines.append(f"| {n} | `{name}` | sheet | {f} x {d} | {w} x {h} | {what} |")
    for n, name, g, i, what in OVERLAYS:
        lines.append(f"| {n} | `{name}` | overlay, code 0x{16 * g + i:02X} (group {g}, {i}) | 1 x 1 | 24 x 24 "
                     f"| {what} |")
    return "\n".join(lines)


import mountain_catalogue; entries = mountain_catalogue.extended(entries)  # noqa: E402,E702 the mountain's pictures
import camp_catalogue; entries = camp_catalogue.extended(entries)  # noqa: E402,E702 the camp's pictures
import arena_catalogue; entries = arena_catalogue.extended(entries)  # noqa: E402,E702 the arena's pictures

if __name__ == "__main__":
    import os
    import sys
    here = os.path.dirname(os.path.abspath(__file__))
    write_json(sys.argv[1] if len(sys.argv) > 1 else
               os.path.join(here, "..", "..", "resources", "art", "sheets.json"))
