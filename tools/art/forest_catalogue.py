"""The forest's pictures (the Thornwood, level 2): tiles and sheets 5200-5399, overlays 6100-6199.

catalogue.py takes these in with one line (`entries = forest_catalogue.extended(entries)`), so the
level compiler finds them in resources/art/sheets.json like every other picture. The forest's
overlays are groups 11 to 16 of the overlay set: the game loads overlay m from picture 6056 + m,
so a level that uses them sets its overlay set to 36 groups of 4 (6084-6099 stay empty slots).
"""

# (number, name, passable, what)
TILES = [
    (5200, "loam", True, "dark forest loam with moss and needles"),
    (5201, "loam-moss", True, "forest loam under a carpet of moss"),
    (5202, "leaf-litter", True, "forest floor deep in fallen leaves"),
    (5203, "ferns", True, "a bed of ferns on the forest floor"),
    (5204, "roots", True, "forest floor crossed by knotted roots"),
    (5205, "glade", True, "the short grass of a clearing"),
    (5206, "glade-flowers", True, "clearing grass with bluebells and campion"),
    (5207, "trail", True, "a trodden earth trail through the woods"),
    (5208, "trail-roots", True, "an earth trail with roots across it"),
    (5209, "mud", True, "wet mud with puddles"),
    (5210, "oak", False, "a broad old oak over forest loam"),
    (5211, "birch", False, "a white birch over forest loam"),
    (5212, "fir", False, "a dark fir over forest loam"),
    (5213, "thicket", False, "a tangle of brambles and thorns"),
    (5214, "fallen-log", False, "a fallen, mossy trunk lying west to east"),
    (5215, "boulder", False, "a mossy boulder on the forest floor"),
    (5216, "stream-ns", False, "a stream running north to south between mossy banks"),
    (5217, "stream-ew", False, "a stream running west to east between mossy banks"),
    (5218, "stream-ne", False, "a stream bend joining the north and east edges"),
    (5219, "stream-nw", False, "a stream bend joining the north and west edges"),
    (5220, "stream-se", False, "a stream bend joining the south and east edges"),
    (5221, "stream-sw", False, "a stream bend joining the south and west edges"),
    (5222, "ford-ns", True, "stepping stones across a north-south stream"),
    (5223, "ford-ew", True, "a shallow gravel ford across a west-east stream"),
    (5224, "log-bridge-ns", True, "a log bridge crossing a west-east stream from north to south"),
    (5225, "log-bridge-ew", True, "a log bridge crossing a north-south stream from west to east"),
    (5226, "log-wall", False, "cabin wall of round logs"),
    (5227, "log-wall-window", False, "cabin wall of round logs with a shuttered window"),
    (5228, "log-door", False, "cabin door of split planks in a log wall"),
    (5229, "shingle-ridge", False, "upper roof row: wooden shingles with the ridge pole"),
    (5230, "shingle-eave", False, "lower roof row: wooden shingles with the eave"),
    (5231, "palisade", False, "a stockade of sharpened stakes"),
    (5232, "woodpile", False, "split logs stacked under a little roof"),
    (5233, "ruin-floor", True, "cracked flagstones of the old shrine, moss in the joints"),
    (5234, "ruin-wall", False, "a broken wall of the old shrine, ivy on its stones"),
    (5235, "ruin-pillar", False, "a broken pillar on the shrine's flagstones"),
    (5236, "heath", True, "heather and bare stone on Cairn Hill"),
    (5237, "crag", False, "a grey crag of Cairn Hill"),
    (5238, "ash", True, "burnt ground, ash and cinders"),
    (5239, "steps", True, "worn stone steps up the hill"),
]

# (number, name, frames, facings, frame width, frame height, what)
SHEETS = [
    # monsters, levels 3 to 6
    (5260, "spider-idle", 2, 8, 24, 24, "thicket spider (level 3): black and ochre, eight legs"),
    (5261, "spider-moving", 4, 8, 24, 24, "thicket spider scuttling"),
    (5262, "spider-attacking", 3, 8, 24, 24, "thicket spider rearing and biting"),
    (5263, "timber-wolf-idle", 2, 8, 24, 24, "timber wolf (level 4): brown, dark saddle"),
    (5264, "timber-wolf-moving", 4, 8, 24, 24, "timber wolf running"),
    (5265, "timber-wolf-attacking", 3, 8, 24, 24, "timber wolf lunging"),
    (5266, "bandit-idle", 2, 8, 24, 24, "road bandit (level 4): red hood, leather, cleaver"),
    (5267, "bandit-moving", 4, 8, 24, 24, "road bandit walking"),
    (5268, "bandit-attacking", 3, 8, 24, 24, "road bandit hacking"),
    (5269, "archer-idle", 2, 8, 24, 24, "bandit archer (level 5): brown hood, short bow"),
    (5270, "archer-moving", 4, 8, 24, 24, "bandit archer walking"),
    (5271, "archer-attacking", 3, 8, 24, 24, "bandit archer loosing"),
    (5272, "shade-idle", 2, 8, 24, 24, "shrine shade (level 5): a hooded grey wraith, teal eyes"),
    (5273, "shade-moving", 4, 8, 24, 24, "shrine shade drifting"),
    (5274, "shade-attacking", 3, 8, 24, 24, "shrine shade clawing"),
    (5275, "broodmother-idle", 2, 8, 24, 24, "the broodmother (level 6): a huge violet spider"),
    (5276, "broodmother-moving", 4, 8, 24, 24, "the broodmother scuttling"),
    (5277, "broodmother-attacking", 3, 8, 24, 24, "the broodmother striking"),
    (5278, "ashen-idle", 2, 8, 24, 24, "ashen captain (level 6): grey plate, ash cloak, great blade"),
    (5279, "ashen-moving", 4, 8, 24, 24, "ashen captain striding"),
    (5280, "ashen-attacking", 3, 8, 24, 24, "ashen captain cleaving"),
    # villagers of the clearing
    (5281, "reeve-idle", 2, 8, 24, 24, "Reeve of the clearing: grey braid, green shawl, staff"),
    (5282, "reeve-moving", 4, 8, 24, 24, "Reeve walking"),
    (5283, "hunter-idle", 2, 8, 24, 24, "hunter: leaf-green hood, bow on the back"),
    (5284, "hunter-moving", 4, 8, 24, 24, "hunter walking"),
    (5285, "woodcutter-idle", 2, 8, 24, 24, "woodcutter: red beard, checked shirt, axe"),
    (5286, "woodcutter-moving", 4, 8, 24, 24, "woodcutter walking"),
    (5287, "hermit-idle", 2, 8, 24, 24, "shrine keeper: pale robe, hood, lantern"),
    (5288, "hermit-moving", 4, 8, 24, 24, "shrine keeper walking"),
    (5289, "pedlar-idle", 2, 8, 24, 24, "pedlar: wide hat, pack on the back"),
    (5290, "pedlar-moving", 4, 8, 24, 24, "pedlar walking"),
    (5291, "warden-idle", 2, 8, 24, 24, "road warden: grey cloak, leather cap, spear"),
    (5292, "warden-moving", 4, 8, 24, 24, "road warden walking"),
    (5293, "charcoal-idle", 2, 8, 24, 24, "charcoal burner's boy: sooty smock, cap"),
    (5294, "charcoal-moving", 4, 8, 24, 24, "charcoal burner's boy walking"),
    # things to carry
    (5300, "axe", 1, 1, 24, 24, "woodsman's axe"),
    (5301, "kris", 1, 1, 24, 24, "wavy-bladed dagger"),
    (5302, "yew-bow", 1, 1, 24, 24, "dark yew longbow"),
    (5303, "rowan-staff", 1, 1, 24, 24, "rowan staff with a green stone"),
    (5304, "mail-shirt", 1, 1, 24, 24, "shirt of iron rings"),
    (5305, "hood", 1, 1, 24, 24, "dark hood"),
    (5306, "spider-silk", 1, 1, 24, 24, "a skein of spider silk (quest item)"),
    (5307, "toll-token", 1, 1, 24, 24, "a bandit's toll token (quest item)"),
    (5308, "fang", 1, 1, 24, 24, "a great venom fang (quest item)"),
    (5309, "lamp", 1, 1, 24, 24, "the shrine's warding lamp (quest item)"),
    (5310, "bronze-key", 1, 1, 24, 24, "old bronze key"),
    (5311, "orders", 1, 1, 24, 24, "sealed orders with a grey seal"),
    (5312, "great-health-potion", 1, 1, 24, 24, "large red draught"),
    (5313, "great-mana-potion", 1, 1, 24, 24, "large blue draught"),
    (5314, "broadheads", 1, 1, 24, 24, "bundle of broad-headed arrows"),
    (5315, "green-jerkin", 1, 1, 24, 24, "green ranger's jerkin"),
    (5316, "oak-shield", 1, 1, 24, 24, "banded oak shield"),
    (5317, "moon-circlet", 1, 1, 24, 24, "circlet with a moonstone"),
    (5318, "pelt-cap", 1, 1, 24, 24, "cap of wolf fur"),
    (5319, "robe", 1, 1, 24, 24, "violet robe stitched with silver wards"),
    # what flies
    (5330, "web-shot", 1, 8, 16, 16, "a gob of web in flight"),
    (5331, "shade-bolt", 1, 8, 16, 16, "a cold teal bolt in flight"),
    (5332, "thorn-bolt", 1, 8, 16, 16, "a green thorn-bolt in flight"),
    # scenery
    (5340, "campfire", 4, 1, 24, 24, "campfire in a ring of stones, burning"),
    (5341, "wayfire-cold", 4, 1, 24, 24, "the wayfire of Cairn Hill: a cold stone bowl, grey wisps rising"),
    (5342, "lantern", 4, 1, 24, 24, "lantern on a post, its flame flickering"),
    (5343, "tent", 1, 1, 24, 24, "a patched bandit tent"),
    (5344, "web", 1, 1, 24, 24, "a great cobweb between branches"),
    (5345, "fireflies", 4, 1, 24, 24, "fireflies drifting over the grass"),
    (5346, "stovepipe", 4, 1, 24, 24, "a cabin's stovepipe with smoke (stands on a roof tile)"),
    # portals
    (5350, "hollow-oak", 2, 1, 24, 24, "a hollow oak: a passage through the roots, faintly glowing"),
    (5351, "crypt-gate", 1, 1, 24, 24, "the shrine's crypt door, bronze, locked"),
    (5352, "crypt-gate-open", 1, 1, 24, 24, "the shrine's crypt door, open"),
    (5353, "stockade-gate", 1, 1, 24, 24, "a barred stockade gate"),
    (5354, "stockade-gate-open", 1, 1, 24, 24, "a stockade gate, open"),
    (5355, "mossy-waystone", 2, 1, 24, 24, "spawn marker of the forest: a mossy waystone with a green rune"),
    (5356, "signpost", 1, 1, 24, 24, "a wooden signpost"),
]

# (number, name, group, index, what); code = 16 x group + index
OVERLAYS = [
    (6100, "fern-sprig", 11, 1, "a sprig of fern (over any ground)"),
    (6101, "toadstools", 11, 2, "a ring of white-spotted toadstools"),
    (6102, "twigs", 11, 3, "fallen twigs and a pine cone"),
    (6103, "moss-patch", 11, 4, "a bright patch of moss"),
    (6104, "root-ne", 12, 1, "a root curling over the ground"),
    (6105, "bluebells", 12, 2, "a clump of bluebells"),
    (6106, "red-leaves", 12, 3, "red and gold fallen leaves"),
    (6107, "bones", 12, 4, "old bones"),
    (6108, "stream-rocks", 13, 1, "rocks breaking a stream (over stream tiles)"),
    (6109, "stream-weed", 13, 2, "water weed and a reed (over stream tiles)"),
    (6110, "riffle", 13, 3, "white riffles (over stream tiles)"),
    (6111, "water-lily", 13, 4, "a water lily (over stream tiles)"),
    (6112, "cobweb", 14, 1, "a cobweb in a corner"),
    (6113, "crates", 14, 2, "bandit crates and a sack"),
    (6114, "firewood", 14, 3, "a few split logs"),
    (6115, "barrel-forest", 14, 4, "a tarred barrel"),
    (6116, "rubble", 15, 1, "fallen masonry"),
    (6117, "ruin-ivy", 15, 2, "ivy over old stones (over ruin walls)"),
    (6118, "rune-stone", 15, 3, "a carved stone with a worn rune"),
    (6119, "candles", 15, 4, "stubs of candles left as offerings"),
    (6120, "trail-edge-n", 16, 1, "loam fringe over the north edge of a trail"),
    (6121, "trail-edge-e", 16, 2, "loam fringe over the east edge of a trail"),
    (6122, "trail-edge-s", 16, 3, "loam fringe over the south edge of a trail"),
    (6123, "trail-edge-w", 16, 4, "loam fringe over the west edge of a trail"),
]


def _entries():
    out = {}
    for number, name, passable, what in TILES:
        out[name] = {"number": number, "kind": "tile", "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "passable": passable, "what": what}
    for number, name, frames, facings, fw, fh, what in SHEETS:
        out[name] = {"number": number, "kind": "sheet", "frames": frames, "facings": facings,
                     "frame_width": fw, "frame_height": fh, "what": what}
    for number, name, group, index, what in OVERLAYS:
        out[name] = {"number": number, "kind": "overlay", "frames": 1, "facings": 1,
                     "frame_width": 24, "frame_height": 24, "group": group, "index": index,
                     "code": 16 * group + index, "what": what}
    return out


def _check(base):
    ours = _entries()
    numbers = {}
    for name, e in ours.items():
        n = e["number"]
        lo, hi = (6100, 6199) if e["kind"] == "overlay" else (5200, 5399)
        if not lo <= n <= hi:
            raise ValueError(f"{name}: {n} outside the forest's {lo}..{hi}")
        if n in numbers:
            raise ValueError(f"picture {n} is both {numbers[n]} and {name}")
        numbers[n] = name
        if e["kind"] == "overlay" and n != 6056 + 4 * e["group"] + e["index"] - 1:
            raise ValueError(f"{name}: group {e['group']} index {e['index']} is not picture {n}")
    for name, e in base.items():
        if name in ours:
            raise ValueError(f"{name} is named twice")
        if e["number"] in numbers:
            raise ValueError(f"picture {e['number']} is both {name} and {numbers[e['number']]}")


def extended(entries):
    """catalogue.entries with the forest's pictures added."""
    def with_forest():
        out = entries()
        forest = _entries()
        _check(out)
        out.update(forest)
        return out
    return with_forest
