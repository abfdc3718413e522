"""The south end of Hollin Ford (the village, level 1): tiles and sheets 5125-5199, overlays
6084-6099 (groups 7 to 10 of the overlay set).

Odo's stubble fields below the farm, the fen with Gilla's cottage, Dunstan's mill on the Wend,
Hollin Wood across the mill bridge and the lea with the old barrow. catalogue.py takes these in
with one line (`entries = hollin_catalogue.extended(entries)`), so the level compiler finds them
in resources/art/sheets.json like every other picture. hollin_art.py draws them.
"""

import common_catalogue

# (number, name, passable, what)
TILES = [
    (5125, "marsh", True, "wet fen grass with pools of standing water"),
    (5126, "marsh-reeds", True, "reeds and rushes standing in the fen"),
    (5127, "bog", False, "a black peat pool, too deep to wade"),
    (5128, "boardwalk-ew", True, "planks on posts across the fen, west to east"),
    (5129, "boardwalk-ns", True, "planks on posts across the fen, north to south"),
    (5130, "stubble", True, "a reaped field: stubble rows and straw"),
    (5131, "thatch-ridge", False, "upper roof row, straw thatch with its ridge along the top"),
    (5132, "thatch-eave", False, "lower roof row, straw thatch with a ragged eave"),
    (5133, "mill-wall", False, "the mill's wall: fieldstone below, timber above"),
    (5134, "mill-door", False, "the mill's double door in the stone wall"),
    (5135, "willow", False, "a weeping willow over fen grass"),
    (5136, "standing-stone", False, "a tall grey standing stone on the lea, lichen on it"),
    (5137, "haystack", False, "a round haystack on the stubble"),
    (5138, "lea", True, "rough pasture: long grass, sorrel and clover"),
    (5139, "barrow", False, "the green flank of the old barrow, stones along its foot"),
    (5165, "barrow-top", False, "the grassy top of the old barrow"),
]

# (number, name, frames, facings, frame width, frame height, what)
SHEETS = [
    (5140, "crow-idle", 2, 8, 24, 24, "carrion crow (level 1) on the ground, head bobbing"),
    (5141, "crow-moving", 4, 8, 24, 24, "carrion crow hopping and flapping"),
    (5142, "crow-attacking", 3, 8, 24, 24, "carrion crow stabbing with its beak"),
    (5143, "adder-idle", 2, 8, 24, 24, "fen adder (level 2) coiled, tongue flicking"),
    (5144, "adder-moving", 4, 8, 24, 24, "fen adder sliding in curves"),
    (5145, "adder-attacking", 3, 8, 24, 24, "fen adder rearing and striking"),
    (5146, "boar-idle", 2, 8, 24, 24, "wild boar (level 3): bristly brown, short tusks"),
    (5147, "boar-moving", 4, 8, 24, 24, "wild boar trotting"),
    (5148, "boar-attacking", 3, 8, 24, 24, "wild boar charging with its tusks"),
    (5149, "tusker-idle", 2, 8, 24, 24, "Old Tusker: a huge grizzled boar with long white tusks"),
    (5150, "tusker-moving", 4, 8, 24, 24, "Old Tusker trotting"),
    (5151, "tusker-attacking", 3, 8, 24, 24, "Old Tusker goring"),
    (5152, "toad-idle", 2, 8, 24, 24, "fen toad (level 1): warty, olive and ochre, throat pulsing"),
    (5153, "toad-moving", 4, 8, 24, 24, "fen toad hopping"),
    (5154, "toad-attacking", 3, 8, 24, 24, "fen toad lunging with its mouth open"),
    (5155, "miller-idle", 2, 8, 24, 24, "the miller: floury white smock and cap, broad"),
    (5156, "miller-moving", 4, 8, 24, 24, "the miller walking"),
    (5157, "herbwife-idle", 2, 8, 24, 24, "the herbwife: grey hair, green shawl, a basket"),
    (5158, "herbwife-moving", 4, 8, 24, 24, "the herbwife walking"),
    (5159, "farmhand-idle", 2, 8, 24, 24, "the farmer: straw hat, brown smock, a pitchfork"),
    (5160, "farmhand-moving", 4, 8, 24, 24, "the farmer walking"),
    (5161, "fisher-idle", 2, 8, 24, 24, "the fisher: oilskin hood, blue jacket, a rod"),
    (5162, "fisher-moving", 4, 8, 24, 24, "the fisher walking"),
    (5163, "waterwheel", 4, 1, 24, 24, "the mill's waterwheel turning (stands on the bank by the mill)"),
    (5164, "scarecrow", 2, 1, 24, 24, "a scarecrow in a red coat, its sleeves flapping"),
    (5166, "fen-lights", 4, 1, 24, 24, "pale lights drifting over the fen"),
    (5167, "crow-feather", 1, 1, 24, 24, "a black crow feather (quest item)"),
    (5168, "adder-skin", 1, 1, 24, 24, "a shed adder skin with its zigzag (quest item)"),
    (5169, "boar-tusk", 1, 1, 24, 24, "a curved boar tusk (quest item)"),
    (5171, "flour-sack", 1, 1, 24, 24, "a sack of flour, tied at the neck"),
]

# (number, name, group, index, what); code = 16 x group + index
OVERLAYS = [
    (6084, "cotton-grass", 7, 1, "tufts of cotton grass (over marsh)"),
    (6085, "marigolds", 7, 2, "marsh marigolds (over marsh)"),
    (6086, "duckweed", 7, 3, "duckweed on a peat pool (over bog)"),
    (6087, "bulrushes", 7, 4, "two bulrushes (over marsh or a shore)"),
    (6088, "puddle", 8, 1, "a puddle in the ground"),
    (6089, "stepping-stones", 8, 2, "flat stones in the grass"),
    (6090, "peat-stack", 8, 3, "cut peat stacked to dry"),
    (6091, "thistles", 8, 4, "purple thistles (over grass or lea)"),
    (6092, "straw-wisps", 9, 1, "loose straw on the ground"),
    (6093, "sacks", 9, 2, "flour sacks piled against a wall"),
    (6094, "sheaf", 9, 3, "a wheat sheaf standing on stubble"),
    (6095, "cartwheel", 9, 4, "a cartwheel leaning on a wall"),
    (6096, "fishing-net", 10, 1, "a fishing net drying on a frame"),
    (6097, "lichen", 10, 2, "yellow lichen on stone"),
    (6098, "molehills", 10, 3, "molehills in the grass"),
    (6099, "fallen-stone", 10, 4, "a fallen stone half sunk in the grass"),
]


# Tiles and sheets share one range, the overlays have theirs.
extended = common_catalogue.extension("the south end", TILES, SHEETS, OVERLAYS,
                                      {"tile": (5125, 5199), "sheet": (5125, 5199), "overlay": (6084, 6099)})
