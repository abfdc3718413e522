"""The camp's level pictures: tiles 5600-5639, sprite sheets 5640-5799, overlays 6300-6307.

catalogue.py appends these lists to its own (one call of `extend`), so the level compiler finds
them in resources/art/sheets.json like every other picture. The camp's numbers stay in their
own range so that the places made side by side never collide.
"""

import common_catalogue

TILE_RANGE = (5600, 5639)
SHEET_RANGE = (5640, 5799)
OVERLAY_RANGE = (6300, 6307)

# (number, name, passable, what)
TILES = [
    (5600, "trampled-mud", True, "valley earth trampled to mud by boots and hooves"),
    (5601, "mud-ruts", True, "mud with two deep cart ruts, west to east"),
    (5602, "churned-mud", True, "churned mud with puddles, slow going"),
    (5603, "ash-ground", True, "burnt ground grey with ash and cinders"),
    (5604, "valley-grass", True, "rough valley grass"),
    (5605, "grass-tussock", True, "valley grass with tussocks and a stone"),
    (5606, "duckboards", True, "plank walkway laid over the mud, north to south"),
    (5607, "duckboards-ew", True, "plank walkway laid over the mud, west to east"),
    (5608, "camp-palisade", False, "palisade of charred stakes bound with iron, on mud"),
    (5609, "watchtower", False, "foot of a timber watchtower: four legs and a ladder"),
    (5610, "stockade-bars", False, "the stockade's iron-bound bars, straw behind them"),
    (5611, "stockade-straw", True, "straw strewn over the mud of the stockade"),
    (5612, "tent-ridge", False, "grey tent canvas seen from above, the ridge pole along it"),
    (5613, "tent-front", False, "grey tent canvas, the laced front flap"),
    (5614, "pavilion-ridge", False, "the chief's pavilion: red canvas, a gilt ridge"),
    (5615, "pavilion-front", False, "the chief's pavilion: red canvas with a black flame"),
    (5616, "hide-rugs", True, "hides and rugs laid on the ground before the pavilion"),
    (5617, "watch-fire", False, "a great ring of stones round a bonfire's bed of coals"),
    (5618, "cold-fire-pit", False, "a cold fire pit of blackened stones"),
    (5619, "banner-palisade", False, "palisade stakes hung with a black banner"),
    (5620, "valley-river", False, "the grey valley river"),
    (5621, "river-ford", True, "a shallow stony ford, slow going"),
    (5622, "bank-reeds", False, "reeds on the river bank"),
    (5623, "valley-crag", False, "dark rock of the valley side, seen from above"),
    (5624, "mountain-foot", False, "the mountain's foot: a rock face with the stair cut in beside it"),
    (5625, "stair-foot", True, "the last steps of the Blackstair, cut in dark rock"),
    (5626, "dead-tree", False, "a dead tree, stripped for firewood"),
    (5627, "burnt-stump", False, "a burnt stump in the ash"),
    (5628, "stake-barricade", False, "a barricade of crossed sharpened stakes"),
    (5629, "supply-stack", False, "crates and sacks stacked under a tarpaulin"),
    (5630, "supply-wagon", False, "a covered supply wagon"),
    (5631, "kennel-fence", False, "the hound pens' fence of wattle and bones"),
    (5632, "kennel-floor", True, "the hound pens' floor, gnawed bones in the mud"),
    (5633, "ash-totem", False, "a carved totem post smeared with ash"),
    (5634, "ditch", False, "a ditch of black water in front of the palisade"),
]

# (number, name, frames, facings, frame width, frame height, what)
SHEETS = [
    (5640, "scout-prisoner-idle", 2, 8, 24, 24, "Edda, Sigrun's scout, a prisoner: torn white cloak, bound hands"),
    (5641, "scout-prisoner-moving", 4, 8, 24, 24, "Edda walking"),
    (5642, "captive-idle", 2, 8, 24, 24, "a captive from the Ford: ragged smock, bare head"),
    (5643, "captive-moving", 4, 8, 24, 24, "a captive walking"),
    (5644, "deserter-idle", 2, 8, 24, 24, "an Ashen deserter: grey cloak torn off at the shoulder, no weapon"),
    (5645, "deserter-moving", 4, 8, 24, 24, "the deserter walking"),
    (5646, "smuggler-idle", 2, 8, 24, 24, "a smuggler: dark green hood, a pack of goods"),
    (5647, "smuggler-moving", 4, 8, 24, 24, "the smuggler walking"),
    (5648, "war-hound-idle", 2, 8, 24, 24, "Ashen war hound (level 9): black, ember eyes, spiked collar"),
    (5649, "war-hound-moving", 4, 8, 24, 24, "war hound running"),
    (5650, "war-hound-attacking", 3, 8, 24, 24, "war hound lunging"),
    (5651, "raider-idle", 2, 8, 24, 24, "Ashen raider (level 10): ash-grey hood and mask, cleaver"),
    (5652, "raider-moving", 4, 8, 24, 24, "Ashen raider walking"),
    (5653, "raider-attacking", 3, 8, 24, 24, "Ashen raider hacking"),
    (5654, "ash-archer-idle", 2, 8, 24, 24, "Ashen archer (level 10): grey leathers, red mask, bow"),
    (5655, "ash-archer-moving", 4, 8, 24, 24, "Ashen archer walking"),
    (5656, "ash-archer-attacking", 3, 8, 24, 24, "Ashen archer drawing and loosing"),
    (5657, "shaman-idle", 2, 8, 24, 24, "Ashen shaman (level 11): ash-white robe, bone mask, ember staff"),
    (5658, "shaman-moving", 4, 8, 24, 24, "Ashen shaman walking"),
    (5659, "shaman-attacking", 3, 8, 24, 24, "Ashen shaman casting a hex"),
    (5660, "reaver-idle", 2, 8, 24, 24, "Ashen reaver (level 11): black plate, great blade"),
    (5661, "reaver-moving", 4, 8, 24, 24, "Ashen reaver striding"),
    (5662, "reaver-attacking", 3, 8, 24, 24, "Ashen reaver swinging the great blade"),
    (5663, "warchief-idle", 2, 8, 24, 24, "the warchief (level 12): red-lacquered plate, horned helm"),
    (5664, "warchief-moving", 4, 8, 24, 24, "the warchief striding"),
    (5665, "warchief-attacking", 3, 8, 24, 24, "the warchief bringing the great blade down"),
    (5666, "hex-bolt", 1, 8, 16, 16, "a shaman's hex: a smouldering ember trailing ash"),
    (5668, "bastard-sword", 1, 1, 24, 24, "a long sword with a hand-and-a-half grip"),
    (5669, "fighting-knife", 1, 1, 24, 24, "a broad fighting knife with a knuckle guard"),
    (5670, "ashwood-bow", 1, 1, 24, 24, "a long bow of grey ash wood bound in red"),
    (5671, "ember-staff", 1, 1, 24, 24, "a blackened staff holding a glowing ember"),
    (5687, "ember-stone", 1, 1, 24, 24, "the wayfire's ember-stone, glowing"),
    (5689, "camp-fire", 4, 1, 24, 24, "the flames of a watch fire (stands on the watch-fire tile)"),
    (5690, "ash-banner", 4, 1, 24, 24, "the Ashen's black banner with a red flame, waving"),
    (5691, "cookpot", 4, 1, 24, 24, "a cookpot over a small fire, steaming"),
    (5692, "torch-post", 4, 1, 24, 24, "a torch on a post, flickering"),
    (5693, "war-drum", 2, 1, 24, 24, "a war drum, its skin trembling"),
    (5694, "smoke-plume", 4, 1, 24, 24, "smoke drifting up from a tent's smoke hole"),
    (5695, "totem-glow", 4, 1, 24, 24, "a small bone fetish on a stake, glowing"),
    (5696, "weapon-rack", 1, 1, 24, 24, "a rack of spears and cleavers"),
    (5697, "camp-barrels", 1, 1, 24, 24, "two barrels and a sack"),
    (5698, "hanging-cage", 1, 1, 24, 24, "an empty iron cage on a gibbet"),
    (5699, "skull-pole", 1, 1, 24, 24, "a pole hung with skulls and rags"),
    (5700, "split-firewood", 1, 1, 24, 24, "a pile of split firewood"),
    (5701, "gnawed-bones", 1, 1, 24, 24, "gnawed bones in the mud"),
    (5702, "pen-gate-locked", 1, 1, 24, 24, "the stockade's barred gate, chained and padlocked"),
    (5703, "pen-gate-open", 1, 1, 24, 24, "the stockade's gate, open"),
    (5704, "smugglers-tunnel", 2, 1, 24, 24, "a hole under a tarpaulin, a lantern inside"),
    (5705, "camp-gate", 1, 1, 24, 24, "the camp's south gate of stakes, the road beyond"),
    (5706, "signal-stake", 2, 1, 24, 24, "spawn marker: a scout's stake with a white rag"),
    (5707, "deep-healing", 1, 1, 24, 24, "a squat wax-sealed bottle of dark red draught"),
    (5708, "deep-mana", 1, 1, 24, 24, "a squat wax-sealed bottle of dark blue draught"),
]

# (number, name, group, index, what): overlay m is picture 6056 + m and the map's code is
# 16 x group + index, so the camp's overlays are groups 61 and 62 of a set of 63 groups of 4.
OVERLAYS = [
    (6300, "mud-edge-n", 61, 1, "trampled mud over the north edge of a grass tile"),
    (6301, "mud-edge-e", 61, 2, "trampled mud over the east edge of a grass tile"),
    (6302, "mud-edge-s", 61, 3, "trampled mud over the south edge of a grass tile"),
    (6303, "mud-edge-w", 61, 4, "trampled mud over the west edge of a grass tile"),
    (6304, "cinders", 62, 1, "cinders and ash blown over the mud"),
    (6305, "bootprints", 62, 2, "bootprints in the mud"),
    (6306, "spent-arrows", 62, 3, "spent arrows stuck in the ground"),
    (6307, "mud-puddle", 62, 4, "a muddy puddle"),
]


extended = common_catalogue.extension("the camp", TILES, SHEETS, OVERLAYS,
                                      {"tile": TILE_RANGE, "sheet": SHEET_RANGE, "overlay": OVERLAY_RANGE})
