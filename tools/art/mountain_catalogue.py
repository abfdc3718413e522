"""The mountain's level pictures: tiles 5400-5439, sprite sheets 5440-5599.

catalogue.py appends these lists to its own (one call of `extend`), so the level compiler finds
them in resources/art/sheets.json like every other picture. The numbers of the mountain stay in
their own range so that the places made side by side never collide.
"""

import common_catalogue

TILE_RANGE = (5400, 5439)
SHEET_RANGE = (5440, 5599)
OVERLAY_RANGE = (6200, 6299)

# (number, name, passable, what)
TILES = [
    (5400, "gravel", True, "grey mountain gravel"),
    (5401, "gravel-stones", True, "gravel with scattered stones and a tuft of hardy grass"),
    (5402, "scree", True, "loose scree slope, slow going"),
    (5403, "mountain-path", True, "packed earth path over stone"),
    (5404, "snow", True, "snow cover"),
    (5405, "snow-drift", True, "deep drifted snow, very slow going"),
    (5406, "snow-path", True, "trodden snow path"),
    (5407, "ice", True, "frozen pool, slippery and quick"),
    (5408, "cliff", False, "rock face of a cliff, seen from the front"),
    (5409, "high-crag", False, "broken crag top, seen from above"),
    (5410, "high-crag-snow", False, "crag top under snow"),
    (5411, "snow-pine", False, "pine laden with snow"),
    (5412, "mountain-pine", False, "wind-bent pine over gravel"),
    (5413, "snow-boulder", False, "boulder with a cap of snow, in the snow"),
    (5414, "torrent", False, "icy mountain torrent"),
    (5415, "rope-bridge-ns", True, "rope bridge planks crossing north to south"),
    (5416, "rope-bridge-ew", True, "rope bridge planks crossing west to east"),
    (5417, "chasm", False, "a dark drop between rock walls"),
    (5418, "mine-floor", True, "trodden mine floor"),
    (5419, "rails-ns", True, "mine rails on sleepers, north to south"),
    (5420, "rails-ew", True, "mine rails on sleepers, west to east"),
    (5421, "mine-wall", False, "rough rock wall of a gallery"),
    (5422, "timber-prop", False, "gallery wall shored up with timber props and a lintel"),
    (5423, "ore-vein", False, "rock wall with a glinting vein of ore"),
    (5424, "crystal-wall", False, "rock wall grown with pale glowing crystals"),
    (5425, "mine-mouth", False, "timbered mine mouth in a cliff face"),
    (5426, "hold-wall", False, "dressed stone wall of the hold"),
    (5427, "hold-window", False, "stone wall with a shuttered window"),
    (5428, "hold-door", False, "heavy door in a stone wall"),
    (5429, "slate-ridge", False, "upper roof row, grey slates with snow along the ridge"),
    (5430, "slate-eave", False, "lower roof row, grey slates with icicles at the eave"),
    (5431, "flagstones", True, "flagstones of the hold's yard"),
    (5432, "log-palisade", False, "palisade of sharpened logs"),
    (5433, "forge", False, "smith's forge of stone with glowing coals"),
    (5434, "stone-steps", True, "steps cut in the rock"),
    (5435, "beacon", False, "the hold's beacon: a round stone plinth"),
    (5436, "icefall", False, "frozen waterfall hanging from a cliff"),
    (5437, "mine-rubble", True, "mine floor strewn with rubble"),
]

# (number, name, frames, facings, frame width, frame height, what)
SHEETS = [
    (5440, "hold-warden-idle", 2, 8, 24, 24, "hold warden: grey braids, fur mantle, iron chain of office"),
    (5441, "hold-warden-moving", 4, 8, 24, 24, "hold warden walking"),
    (5442, "miner-idle", 2, 8, 24, 24, "miner: leather cap with a candle, pick over the shoulder"),
    (5443, "miner-moving", 4, 8, 24, 24, "miner walking"),
    (5444, "smith-idle", 2, 8, 24, 24, "smith: bald, leather apron, hammer"),
    (5445, "smith-moving", 4, 8, 24, 24, "smith walking"),
    (5446, "herder-idle", 2, 8, 24, 24, "herder: fur hood, red shawl, crook"),
    (5447, "herder-moving", 4, 8, 24, 24, "herder walking"),
    (5448, "watch-idle", 2, 8, 24, 24, "hold watch: fur-trimmed mail, white cloak, spear"),
    (5449, "watch-moving", 4, 8, 24, 24, "hold watch walking"),
    (5450, "frost-wolf-idle", 2, 8, 24, 24, "frost wolf (level 6): white fur, blue eyes"),
    (5451, "frost-wolf-moving", 4, 8, 24, 24, "frost wolf running"),
    (5452, "frost-wolf-attacking", 3, 8, 24, 24, "frost wolf lunging"),
    (5453, "bat-idle", 2, 8, 24, 24, "cave bat (level 6), flapping"),
    (5454, "bat-moving", 4, 8, 24, 24, "cave bat flying"),
    (5455, "bat-attacking", 3, 8, 24, 24, "cave bat swooping to bite"),
    (5456, "knocker-idle", 2, 8, 24, 24, "knocker (level 7): grey mine goblin with a lantern"),
    (5457, "knocker-moving", 4, 8, 24, 24, "knocker scuttling"),
    (5458, "knocker-attacking", 3, 8, 24, 24, "knocker hurling a rock"),
    (5459, "crawler-idle", 2, 8, 24, 24, "deep crawler (level 8): armoured rock beetle with glowing spots"),
    (5460, "crawler-moving", 4, 8, 24, 24, "deep crawler crawling"),
    (5461, "crawler-attacking", 3, 8, 24, 24, "deep crawler snapping its mandibles"),
    (5462, "troll-idle", 2, 8, 24, 24, "mountain troll (level 8): hulking, mossy grey hide, log club"),
    (5463, "troll-moving", 4, 8, 24, 24, "mountain troll lumbering"),
    (5464, "troll-attacking", 3, 8, 24, 24, "mountain troll swinging its club"),
    (5465, "troll-chief-idle", 2, 8, 24, 24, "troll chieftain (level 9): horned iron helm, war horn, maul"),
    (5466, "troll-chief-moving", 4, 8, 24, 24, "troll chieftain striding"),
    (5467, "troll-chief-attacking", 3, 8, 24, 24, "troll chieftain bringing down the maul"),
    (5468, "thrown-rock", 1, 8, 16, 16, "a rock in flight"),
    (5469, "frost-bolt", 1, 8, 16, 16, "icy blue bolt in flight"),
    (5470, "bat-wing", 1, 1, 24, 24, "a leathery bat wing (quest item)"),
    (5471, "glowstone", 1, 1, 24, 24, "a glowing teal crystal (quest item)"),
    (5472, "frost-pelt", 1, 1, 24, 24, "a white wolf pelt (quest item)"),
    (5473, "troll-tusk", 1, 1, 24, 24, "a yellowed troll tusk (quest item)"),
    (5474, "war-horn", 1, 1, 24, 24, "the troll chieftain's banded war horn"),
    (5475, "brass-key", 1, 1, 24, 24, "a big brass key"),
    (5476, "greatsword", 1, 1, 24, 24, "a long two-handed blade"),
    (5477, "long-knife", 1, 1, 24, 24, "a long curved knife with a black grip"),
    (5478, "horn-bow", 1, 1, 24, 24, "a recurved bow of horn and sinew"),
    (5479, "rune-staff", 1, 1, 24, 24, "a staff of dark wood with an icy crystal"),
    (5480, "chain-mail", 1, 1, 24, 24, "a shirt of steel rings"),
    (5481, "fur-cloak", 1, 1, 24, 24, "a hooded cloak lined with white fur"),
    (5482, "steel-helm", 1, 1, 24, 24, "a steel helm with cheek guards"),
    (5483, "tower-shield", 1, 1, 24, 24, "a tall steel-rimmed shield"),
    (5484, "great-healing", 1, 1, 24, 24, "a big flask of red draught"),
    (5485, "great-mana", 1, 1, 24, 24, "a big flask of blue draught"),
    (5486, "steel-arrows", 1, 1, 24, 24, "a sheaf of steel-headed arrows"),
    (5487, "steel-knives", 1, 1, 24, 24, "three steel throwing knives"),
    (5488, "starfrost-circlet", 1, 1, 24, 24, "a silver circlet with a pale stone"),
    (5489, "brazier", 4, 1, 24, 24, "iron brazier with leaping flames"),
    (5490, "mine-lamp", 4, 1, 24, 24, "a lamp hanging from a timber post, flickering"),
    (5491, "lift-wheel", 4, 1, 24, 24, "the winding wheel of the mine lift, turning"),
    (5492, "forge-fire", 4, 1, 24, 24, "coals and flames of the forge, with sparks (stands on the forge tile)"),
    (5493, "hold-banner", 4, 1, 24, 24, "the hold's blue banner with a white peak, waving"),
    (5494, "snow-flurry", 4, 1, 24, 24, "snow blowing off a crag"),
    (5495, "ore-cart", 1, 1, 24, 24, "an ore cart heaped with rock"),
    (5496, "icicles", 1, 1, 24, 24, "icicles hanging from a ledge"),
    (5497, "troll-bones", 1, 1, 24, 24, "gnawed bones and a broken shield (a troll's leavings)"),
    (5498, "hold-crates", 1, 1, 24, 24, "stacked crates and a sack"),
    (5499, "mine-adit", 2, 1, 24, 24, "a gallery opening: dark, with a lamp glimmer"),
    (5500, "lift-cage", 2, 1, 24, 24, "the lift cage on its ropes, swaying"),
    (5501, "timber-gate-locked", 1, 1, 24, 24, "a gallery gate of timber and iron, padlocked"),
    (5502, "timber-gate-open", 1, 1, 24, 24, "the gallery gate, open"),
    (5503, "stair-gate", 1, 1, 24, 24, "the iron gate at the head of the stair down the mountain"),
    (5504, "cairn", 2, 1, 24, 24, "spawn marker: a cairn with a glowing rune stone"),
    (5505, "whetstone", 4, 1, 24, 24, "a grinding wheel turning, throwing sparks"),
]


# (number, name, group, index, what): overlay m is picture 6056 + m and the map's code is
# 16 x group + index, so the mountain's overlays are groups 36 and 37 of a set of 38 groups of 4.
OVERLAYS = [
    (6200, "snow-edge-n", 36, 1, "snow lying over the north edge of a gravel tile"),
    (6201, "snow-edge-e", 36, 2, "snow lying over the east edge of a gravel tile"),
    (6202, "snow-edge-s", 36, 3, "snow lying over the south edge of a gravel tile"),
    (6203, "snow-edge-w", 36, 4, "snow lying over the west edge of a gravel tile"),
    (6204, "fallen-rocks", 37, 1, "fallen rocks (over the mine floor)"),
    (6205, "crystal-shards", 37, 2, "pale crystal shards (over the mine floor)"),
    (6206, "tracks", 37, 3, "paw tracks (over snow)"),
    (6207, "dead-grass", 37, 4, "a tuft of dead grass poking through (over snow)"),
]


extended = common_catalogue.extension("the mountain", TILES, SHEETS, OVERLAYS,
                                      {"tile": TILE_RANGE, "sheet": SHEET_RANGE, "overlay": OVERLAY_RANGE})
