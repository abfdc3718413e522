"""The arena city's level pictures: tiles 5800-5839, sprite sheets 5840-5999, overlays 6400-6407.

catalogue.py appends these lists to its own (one call of `extend`), so the level compiler finds
them in resources/art/sheets.json like every other picture. The arena's numbers stay in their
own range so that the places made side by side never collide.
"""

import common_catalogue

TILE_RANGE = (5800, 5839)
SHEET_RANGE = (5840, 5999)
OVERLAY_RANGE = (6400, 6407)

# (number, name, passable, what)
TILES = [
    (5800, "arena-sand", True, "the arena's raked yellow sand"),
    (5801, "arena-sand-raked", True, "sand raked into long furrows"),
    (5802, "arena-sand-dark", True, "sand trampled dark round a pit gate"),
    (5803, "city-cobbles", True, "the city's grey cobbles, quick going"),
    (5804, "city-cobbles-worn", True, "worn cobbles with a weed in the joints"),
    (5805, "marble-paving", True, "big squares of pale marble paving"),
    (5806, "temple-mosaic", True, "a mosaic floor of red and gold tesserae"),
    (5807, "undercroft-floor", True, "damp flagstones of the undercroft"),
    (5808, "drain-grate", True, "an iron drain grate set in the floor"),
    (5809, "tier-stairs", True, "stone stairs climbing the tiers"),
    (5810, "dust-road", True, "the dusty road outside the gate"),
    (5811, "city-lawn", True, "clipped grass of the city garden"),
    (5812, "red-carpet", True, "a red carpet with a gold border"),
    (5813, "arena-barrier", False, "the arena's inner wall, painted with a red band"),
    (5814, "stone-tier", False, "rows of stone seats of the arena"),
    (5815, "crowd-tier", False, "stone seats packed with a cheering crowd"),
    (5816, "city-wall", False, "the city's great wall of honey-coloured blocks"),
    (5817, "wall-battlement", False, "the top of the city wall, with merlons"),
    (5818, "plaster-wall", False, "a whitewashed house wall"),
    (5819, "plaster-window", False, "a house wall with an arched, shuttered window"),
    (5820, "plaster-door", False, "a house wall with a green door"),
    (5821, "terracotta-ridge", False, "upper roof row, red clay tiles along the ridge"),
    (5822, "terracotta-eave", False, "lower roof row, red clay tiles at the eave"),
    (5823, "awning-red", False, "a market stall under a red and white striped awning"),
    (5824, "awning-blue", False, "a market stall under a blue and white striped awning"),
    (5825, "fountain-pool", False, "the round basin of a marble fountain"),
    (5826, "marble-column", False, "a fluted marble column on the paving"),
    (5827, "sewer-water", False, "dark water running in the undercroft's channel"),
    (5828, "undercroft-wall", False, "brick vaulting of the undercroft"),
    (5829, "cypress", False, "a tall dark cypress on the lawn"),
    (5830, "statue-plinth", False, "a bronze hero on a marble plinth"),
    (5831, "pit-wall", False, "the rough stone wall of a holding pit"),
    (5832, "temple-wall", False, "white marble wall of the temple of healing"),
]

# (number, name, frames, facings, frame width, frame height, what)
_ACTORS = [
    ("games-master", False, "games-master: purple-bordered toga, laurel, a staff of office"),
    ("healer", False, "healer: white robe, green sash"),
    ("merchant", False, "market merchant: striped apron, round cap"),
    ("master-trader", False, "master trader: violet robe, gold chain"),
    ("city-guard", False, "city guard: bronze helm with a red crest, spear"),
    ("citizen", False, "citizen: ochre tunic"),
    ("cutpurse", True, "cutpurse (level 12): grey hood, knife in each hand"),
    ("guildmaster", True, "guildmaster of thieves (level 14): violet hood and gold"),
    ("scorpion", True, "giant scorpion (level 13): red-brown shell, tail raised"),
    ("hyena", True, "pit hyena (level 14): tawny, dark-spotted"),
    ("gladiator", True, "gladiator (level 13-15): bronze helm and shield"),
    ("pit-brute", True, "Brakka the Pit-Brute (level 13): hulking, iron-banded"),
    ("champion-archer", True, "Sable the Archer (level 14): black and silver, longbow"),
    ("flame-mage", True, "Vesna of the Flame (level 15): red and gold robe, staff"),
    ("undefeated", True, "Kastor the Undefeated (level 16): gold armour, violet cape"),
]
SHEETS = []
_n = 5840
for _name, _monster, _what in _ACTORS:
    # villagers stand where they are (they only turn to face the hero): they need no walking sheet
    for _action, _frames in (("idle", 2),) + ((("moving", 4), ("attacking", 3)) if _monster else ()):
        SHEETS.append((_n, f"{_name}-{_action}", _frames, 8, 24, 24,
                       _what if _action == "idle" else f"{_name} {_action}"))
        _n += 1
_SINGLES = [
    ("laurel", "a laurel wreath of the games: the prize of each round"),
    ("sunblade", "a broad golden greatblade"),
    ("moon-dagger", "a slender silver dagger"),
    ("champion-bow", "a long bow of black wood and gold"),
    ("sun-staff", "a white staff crowned with a sun-stone"),
    ("fruit-stall", "a barrow of fruit: oranges, grapes, melons"),
    ("amphorae", "tall clay jars leaning together"),
    ("practice-rack", "a rack of practice swords and spears"),
    ("arena-crates", "crates and a sack from the market"),
    ("coach", "a coach with a team, ready to leave by the gate"),
    ("arena-gate", "an iron portcullis of the arena, shut"),
    ("arena-gate-open", "the portcullis raised"),
    ("undercroft-grate", "a locked iron grate over the undercroft stair"),
    ("undercroft-grate-open", "the grate swung open"),
]
for _name, _what in _SINGLES:
    SHEETS.append((_n, _name, 1, 1, 24, 24, _what))
    _n += 1
for _name, _what in (("fire-bolt", "a bolt of fire in flight"),):
    SHEETS.append((_n, _name, 1, 8, 16, 16, _what))
    _n += 1
for _name, _frames, _what in (("arena-brazier", 4, "a bronze brazier on a tripod, burning"),
                              ("arena-pennant", 4, "a red and gold pennant on a pole, waving"),
                              ("fountain-jet", 4, "the fountain's jet of water (stands on the basin)"),
                              ("doves", 4, "doves pecking and fluttering"),
                              ("cheering-crowd", 4, "a knot of the crowd waving (stands on the tiers)"),
                              ("pit-door", 2, "a low iron door into a holding pit, a torch flickering by it"),
                              ("city-waystone", 2, "spawn marker: a milestone with a glowing sun")):
    SHEETS.append((_n, _name, _frames, 1, 24, 24, _what))
    _n += 1
# the grand draughts of the temple, numbered after the rest so that no picture moves
for _name, _what in (("grand-healing", "a tall gold-banded decanter of bright red draught"),
                     ("grand-mana", "a tall gold-banded decanter of bright blue draught")):
    SHEETS.append((_n, _name, 1, 1, 24, 24, _what))
    _n += 1

# (number, name, group, index, what): overlay m is picture 6056 + m and the map's code is
# 16 x group + index, so the arena's overlays are groups 86 and 87 of a set of 88 groups of 4.
OVERLAYS = [
    (6400, "sand-edge-n", 86, 1, "sand blown over the north edge of a cobble tile"),
    (6401, "sand-edge-e", 86, 2, "sand blown over the east edge of a cobble tile"),
    (6402, "sand-edge-s", 86, 3, "sand blown over the south edge of a cobble tile"),
    (6403, "sand-edge-w", 86, 4, "sand blown over the west edge of a cobble tile"),
    (6404, "bloodstain", 87, 1, "a dark stain on the sand"),
    (6405, "broken-spear", 87, 2, "a broken spear lying on the sand"),
    (6406, "petals", 87, 3, "rose petals thrown by the crowd"),
    (6407, "undercroft-puddle", 87, 4, "a puddle on the undercroft floor"),
]



extended = common_catalogue.extension("the arena", TILES, SHEETS, OVERLAYS,
                                      {"tile": TILE_RANGE, "sheet": SHEET_RANGE, "overlay": OVERLAY_RANGE})
