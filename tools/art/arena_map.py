"""Lay out the arena city's map: writes resources/levels/arena/arena.tmj and its tilesets.

    python3 tools/art/arena_map.py [--print]

The map is planned here in code, region by region, one legend character per cell, and written
in Tiled's JSON format so that it can be opened and edited in Tiled afterwards like the others
(docs/content.md). Running this again overwrites arena.tmj with the plan below; --print shows the
terrain as letters.

44 x 40 cells. The road from the camp comes up from the south to the city gate; outside it wait
the coach and the milestone. Inside: the market (west), the plaza with its fountain (centre), the
temple of healing (east) and the Old Quarter's alleys (south-east), whose iron grate (locked)
leads down into the undercroft under the wall. North of the city the marshalling yard runs under
the arena's colonnade: the beast pens at its west end, the master trader's hall at its east end,
and in the middle the games-master with the four gates into the arena: the first pit (west), the
second (east), the third (north) and the grand floor, each gate opened by the round before.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "levels", "arena")

W, H = 44, 40

LEGEND = {
    ".": "arena-sand", ",": "arena-sand-raked", ";": "arena-sand-dark", "c": "city-cobbles", "C": "city-cobbles-worn",
    "m": "marble-paving", "z": "temple-mosaic", "u": "undercroft-floor", "g": "drain-grate", "/": "tier-stairs",
    "d": "dust-road", "l": "city-lawn", "r": "red-carpet", "B": "arena-barrier", "T": "stone-tier",
    "X": "crowd-tier", "W": "city-wall", "V": "wall-battlement", "p": "plaster-wall", "P": "plaster-window",
    "D": "plaster-door", "n": "terracotta-ridge", "e": "terracotta-eave", "A": "awning-red", "a": "awning-blue",
    "F": "fountain-pool", "I": "marble-column", "~": "sewer-water", "U": "undercroft-wall", "Y": "cypress",
    "S": "statue-plinth", "H": "pit-wall", "M": "temple-wall",
}


def plan():
    """The map as rows of legend characters."""
    from tiles import noise
    g = [["c" for _ in range(W)] for _ in range(H)]

    def box(x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                g[y][x] = ch

    # ---- the arena: tiers round a barrier, four fighting floors inside
    box(8, 0, 35, 14, "X")
    for y in range(0, 15):
        for x in range(8, 36):
            if noise(x, y, 961) < 0.3:
                g[y][x] = "T"
    box(10, 2, 33, 14, "B")
    # The floors lie two cells of wall apart (and two from the yard): a champion never scents the
    # hero through a wall he cannot come round.
    box(11, 3, 32, 12, ".")
    for y in range(3, 13):
        g[y][16] = g[y][17] = g[y][26] = g[y][27] = "B"
    box(18, 7, 25, 8, "B")
    for y in range(3, 13):
        for x in range(11, 33):
            if g[y][x] == "." and noise(x, y, 962) < 0.22:
                g[y][x] = ","
    for (x, y) in ((13, 12), (14, 12), (29, 12), (30, 12), (21, 5), (22, 5), (21, 12), (22, 11)):
        g[y][x] = ";"
    # ---- the beast pens (west) and the master trader's hall on its lawn (east)
    box(0, 0, 7, 14, "H")
    box(1, 1, 6, 13, ";")
    for y in range(1, 14):
        for x in range(1, 7):
            if noise(x, y, 963) < 0.3:
                g[y][x] = "."
    g[14][3] = g[14][4] = ";"
    box(36, 0, 43, 14, "l")
    box(37, 4, 42, 4, "n")
    box(37, 5, 42, 5, "e")
    g[6][37:43] = list("pPpDPp")
    box(39, 7, 40, 13, "r")
    for (x, y) in ((36, 1), (38, 0), (41, 1), (43, 3), (36, 9), (43, 11), (37, 13)):
        g[y][x] = "Y"
    g[2][39] = "S"
    # ---- the marshalling yard under the colonnade
    box(0, 15, 43, 18, "m")
    for x in range(0, W, 3):
        if x not in (3, 21, 39, 9, 30):
            g[18][x] = "I"
    # ---- the city: market (west), plaza (centre), temple (east), the Old Quarter (south-east)
    for y in range(19, 33):
        for x in range(0, 16):
            if noise(x, y, 964) < 0.12:
                g[y][x] = "C"
    for (x, y, ch) in ((2, 21, "A"), (3, 21, "a"), (6, 21, "A"), (10, 21, "a"), (11, 21, "A"), (2, 25, "a"),
                       (6, 25, "A"), (7, 25, "a"), (11, 25, "A"), (2, 29, "A"), (3, 29, "a"), (7, 29, "a"),
                       (11, 29, "a"), (12, 29, "A")):
        g[y][x] = ch
    box(0, 31, 5, 31, "n")
    box(0, 32, 5, 32, "e")
    box(16, 19, 27, 32, "m")
    g[25][21] = "F"
    g[21][17] = g[21][26] = "S"
    for (x, y) in ((16, 19), (27, 19), (16, 32), (27, 32)):
        g[y][x] = "Y"
    box(28, 19, 43, 19, "M")
    for x in range(29, 43, 2):
        g[20][x] = "I"
    box(28, 20, 28, 25, "M")
    box(29, 21, 43, 25, "z")
    box(29, 20, 43, 20, "M")
    for x in (30, 33, 38, 41):
        g[20][x] = "I"
    # the Old Quarter: three rows of houses with alleys between
    box(28, 26, 43, 32, "C")
    # (the lower row of houses, against the wall, shows only its ridge over the wall row)
    for (x0, x1, y0, rows_) in ((29, 33, 27, "nep"), (36, 42, 27, "nep"), (29, 34, 31, "np"), (38, 42, 31, "np")):
        for k, ch in enumerate(rows_):
            for x in range(x0, x1 + 1):
                g[y0 + k][x] = ch if ch != "p" else ("P" if (x - x0) % 2 else "p")
        g[y0 + len(rows_) - 1][(x0 + x1) // 2] = "D"
    # ---- the city wall, the gate, and the undercroft under the wall's east end
    box(0, 33, 29, 33, "W")
    g[33][20] = g[33][21] = "c"
    box(30, 33, 43, 39, "U")
    box(31, 34, 42, 38, "u")
    g[33][36] = "g"
    for y in range(34, 39):
        g[y][38] = "~"
    g[37][38] = "g"
    for (x, y) in ((33, 35), (35, 38), (41, 34)):
        g[y][x] = "g"
    # ---- outside the gate: the road and the gardens by the wall
    box(0, 34, 29, 39, "l")
    box(20, 34, 21, 39, "d")
    box(14, 35, 27, 35, "d")
    for (x, y) in ((2, 36), (5, 38), (9, 35), (12, 38), (26, 38), (28, 36), (1, 39), (16, 39)):
        g[y][x] = "Y"
    return ["".join(r) for r in g]


# Objects: (name shown in Tiled, def, x, y, extra properties). A property "to" names another
# object by its name here.
OBJECTS = [
    # ---- the road and the gate
    ("hero start", "hero", 20, 38, {}),
    ("spawn marker", "milestone", 23, 36, {}),
    ("the coach", "coachman", 17, 34, {}),
    ("coach", "coach", 16, 34, {}),
    ("gate guard", "gate-guard", 22, 34, {}),
    ("gate guard", "gate-guard-2", 19, 34, {}),
    ("pennant", "pennant", 18, 33, {}),
    ("pennant", "pennant", 23, 33, {}),
    ("Old Lucan", "pell", 10, 36, {}),
    ("doves", "doves", 6, 35, {}),
    ("coins", "coins-purse", 1, 34, {}),
    ("healing", "red-elixir", 28, 39, {}),

    # ---- the market
    ("Doria the merchant", "doria", 6, 23, {}),
    ("Rufo the stallholder", "tam", 10, 27, {}),
    ("Mira", "mira", 3, 27, {}),
    ("fruit stall", "fruit-stall", 4, 23, {}),
    ("fruit stall", "fruit-stall", 12, 23, {}),
    ("amphorae", "amphorae", 8, 21, {}),
    ("amphorae", "amphorae", 0, 25, {}),
    ("crates", "crates", 13, 25, {}),
    ("crates", "crates", 5, 29, {}),
    ("doves", "doves", 9, 31, {}),
    ("cutpurse", "cutpurse", 1, 20, {}),
    ("cutpurse", "cutpurse", 14, 20, {}),
    ("cutpurse", "cutpurse", 9, 29, {}),
    ("cutpurse", "cutpurse", 14, 31, {}),

    # ---- the plaza
    ("fountain jet", "fountain-jet", 21, 25, {}),
    ("Brother Oswin", "oswin", 19, 27, {}),
    ("Lisbet", "lisbet", 24, 23, {}),
    ("doves", "doves", 23, 28, {}),
    ("brazier", "brazier", 18, 20, {}),
    ("brazier", "brazier", 25, 20, {}),
    ("pennant", "pennant", 17, 30, {}),
    ("pennant", "pennant", 26, 30, {}),
    ("city guard", "plaza-guard", 21, 31, {}),

    # ---- the temple of healing
    ("Sister Anwen", "anwen", 35, 22, {}),
    ("incense", "incense", 33, 21, {}),
    ("incense", "incense", 37, 21, {}),
    ("acolyte", "acolyte", 40, 23, {}),
    ("pilgrim", "pilgrim", 31, 24, {}),
    ("mana", "blue-elixir", 42, 21, {}),

    # ---- the Old Quarter
    ("cutpurse", "cutpurse", 35, 26, {}),
    ("cutpurse", "cutpurse", 29, 30, {}),
    ("cutpurse", "cutpurse", 42, 30, {}),
    ("cutpurse", "cutpurse", 36, 32, {}),
    ("cutpurse", "cutpurse", 28, 31, {}),
    ("grate key", "grate-key", 43, 32, {}),
    ("Widow Hesk", "hesk", 35, 29, {}),
    ("amphorae", "amphorae", 43, 26, {}),
    ("crates", "crates", 28, 32, {}),
    ("coins", "coins-purse", 43, 30, {}),
    ("grate", "undercroft-grate", 36, 33, {}),

    # ---- the undercroft
    ("scorpion", "scorpion", 32, 36, {}),
    ("scorpion", "scorpion", 34, 36, {}),
    ("scorpion", "scorpion", 36, 37, {}),
    ("scorpion", "scorpion", 32, 38, {}),
    ("scorpion", "scorpion", 40, 38, {}),
    ("cutpurse", "cutpurse", 37, 35, {}),
    ("cutpurse", "cutpurse", 39, 35, {}),
    ("the guildmaster", "guildmaster", 41, 36, {}),
    ("the guild's ledger", "guild-ledger", 42, 36, {}),
    ("the guild's hoard", "coins-hoard", 42, 38, {}),
    ("undercroft cache", "undercroft-find", 42, 34, {}),
    ("ladder up", "ladder", 31, 34, {"to": "market drain"}),
    ("market drain", "market-drain", 0, 21, {}),

    # ---- the marshalling yard
    ("Games-master Corvane", "corvane", 21, 16, {}),
    ("herald", "herald", 24, 17, {}),
    ("Beastkeeper Hadrik", "hadrik", 5, 16, {}),
    ("Ulric the master trader", "ulric", 39, 9, {}),
    ("hall guard", "hall-guard", 41, 8, {}),
    ("weapon rack", "weapon-rack", 14, 16, {}),
    ("weapon rack", "weapon-rack", 28, 16, {}),
    ("brazier", "brazier", 10, 15, {}),
    ("brazier", "brazier", 33, 15, {}),
    ("gladiator", "yard-gladiator", 17, 17, {}),
    ("Tib", "squire", 26, 17, {}),
    ("crates", "crates", 0, 15, {}),
    ("crates", "crates", 43, 15, {}),
    ("coins", "coins-purse", 43, 17, {}),
    ("gate of the first pit", "gate-one", 12, 15, {"to": "first pit, door"}),
    ("gate of the second pit", "gate-two", 31, 15, {"to": "second pit, door"}),
    ("gate of the third pit", "gate-three", 19, 15, {"to": "third pit, door"}),
    ("grand gate", "gate-grand", 23, 15, {"to": "grand floor, door"}),

    # ---- the beast pens
    ("hyena", "hyena", 2, 3, {}),
    ("hyena", "hyena", 5, 5, {}),
    ("hyena", "hyena", 2, 9, {}),
    ("hyena", "hyena", 5, 11, {}),
    ("hyena", "hyena", 4, 7, {}),
    ("crates", "crates", 1, 1, {}),
    ("weapon rack", "weapon-rack", 6, 13, {}),
    ("chain key", "chain-key", 6, 1, {}),

    # ---- the first pit (west): Brakka and his seconds
    ("first pit, door", "pit-door", 14, 12, {"to": "gate of the first pit"}),
    ("Brakka", "brakka", 13, 4, {}),
    ("gladiator", "gladiator", 14, 7, {}),
    ("gladiator", "gladiator", 12, 9, {}),
    ("gladiator", "gladiator", 12, 6, {}),
    ("gladiator", "gladiator", 12, 11, {}),
    ("gladiator", "gladiator", 14, 5, {}),
    ("broken spear", "weapon-rack", 11, 3, {}),
    # ---- the second pit (east): Sable
    ("second pit, door", "pit-door", 29, 12, {"to": "gate of the second pit"}),
    ("Sable", "sable", 30, 4, {}),
    ("gladiator", "veteran", 29, 8, {}),
    ("gladiator", "veteran", 31, 9, {}),
    # ---- the third pit (north): Vesna
    ("third pit, door", "pit-door", 22, 6, {"to": "gate of the third pit"}),
    ("Vesna", "vesna", 19, 4, {}),
    ("gladiator", "veteran", 24, 3, {}),
    ("brazier", "brazier", 18, 3, {}),
    ("brazier", "brazier", 25, 6, {}),
    # ---- the grand floor: Kastor, with a veteran and a gladiator of his own at his side
    ("grand floor, door", "pit-door", 22, 12, {"to": "grand gate"}),
    ("Kastor", "kastor", 21, 10, {}),
    ("gladiator", "veteran", 23, 10, {}),
    ("gladiator", "gladiator", 19, 11, {}),
    ("brazier", "brazier", 18, 9, {}),
    ("brazier", "brazier", 25, 9, {}),
    ("champion's purse", "coins-champion", 24, 11, {}),

    # ---- the crowd on the tiers, the hall's lawn
    ("crowd", "crowd", 9, 1, {}),
    ("crowd", "crowd", 15, 0, {}),
    ("crowd", "crowd", 24, 1, {}),
    ("crowd", "crowd", 30, 0, {}),
    ("crowd", "crowd", 34, 2, {}),
    ("crowd", "crowd", 9, 9, {}),
    ("crowd", "crowd", 34, 11, {}),
    ("crowd", "crowd", 20, 1, {}),
    ("pennant", "pennant", 9, 14, {}),
    ("pennant", "pennant", 34, 14, {}),
    ("doves", "doves", 42, 12, {}),
    ("hall find", "hall-find", 43, 0, {}),
    # ---- more for the city's tasks: a hyena in the pens, cutpurses in the streets (the yard
    # itself is left to the games-master's people: the fighters wait on their floors)
    ("hyena", "hyena", 2, 12, {}),
    ("cutpurse", "cutpurse", 6, 22, {}),
    ("cutpurse", "cutpurse", 20, 24, {}),
    ("cutpurse", "cutpurse", 12, 27, {}),
    ("cutpurse", "cutpurse", 24, 29, {}),
    ("cutpurse", "cutpurse", 32, 26, {}),
    ("cutpurse", "cutpurse", 38, 30, {}),
    ("cutpurse", "cutpurse", 40, 26, {}),
    ("cutpurse", "cutpurse", 7, 31, {}),
]


def overlay_plan(rows):
    """The overlay layer: the name of the overlay of each cell, or None."""
    from tiles import noise
    out = [[None] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            ch = rows[y][x]
            if ch in ".,;":
                v = noise(x, y, 971)
                if v < 0.05:
                    out[y][x] = "bloodstain"
                elif v < 0.08:
                    out[y][x] = "broken-spear"
                elif v < 0.14:
                    out[y][x] = "petals"
            elif ch == "m" and 15 <= y <= 18:
                for side, dy in (("n", -1),):
                    if y + dy >= 0 and rows[y + dy][x] in ";":
                        out[y][x] = "sand-edge-" + side
            elif ch == "u" and noise(x, y, 972) < 0.12:
                out[y][x] = "undercroft-puddle"
            elif ch == "m" and 19 <= y and noise(x, y, 973) < 0.04:
                out[y][x] = "petals"
    return out




def main(argv):
    sys.path.insert(0, HERE)
    from arena_catalogue import OVERLAYS, TILES
    from common_map import check_plan, write_map
    rows = plan()
    if "--print" in argv:
        check_plan(rows, W, H, LEGEND, OBJECTS)
        print("\n".join(rows))
        return
    write_map(OUT, "arena", rows, LEGEND, overlay_plan(rows), OBJECTS, TILES, OVERLAYS, data_first=False)
    print(f"arena map written to {OUT}")


if __name__ == "__main__":
    main(sys.argv[1:])
