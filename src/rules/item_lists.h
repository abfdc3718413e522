#pragma once
// The texts of the inventory list (the hero's own inventory, or a trader's stock while buying),
// of the info panel over the list for the slot under the cursor, and of an item's detail list.
// Everything is composed in place in the world's buffers; nothing is allocated, so the menu window
// may rebuild the panel on every frame.
//
// Prices: buying costs the value x 3, selling pays the value / 2; a price of 0 is shown as 1.

#include "model/game_world.h"

#include <cstdint>

// Gathers the item's effect pairs with a stat column above 0 into effectColumns / effectAmounts,
// packed to the front in pair order, and counts them in effectCount.
void collectItemEffects(GameWorld& world, std::int16_t item);

// Fills inventoryList for the owner of the current inventoryMode (the trader while buying, the
// hero otherwise) and opens it without a value list: "<empty>" for an empty slot, else the name
// with "*" when worn and a "<count>x" in front of a stack of more than one.
void buildInventoryList(GameWorld& world);

// selectedItemRow = the owner's slot n (1 for the first); for a slot holding an item, builds the
// info panel for it (prices shown while trading, buying prices while buying). A slot the owner
// does not have selects nothing (-1).
void selectInventoryRow(GameWorld& world, std::int32_t n);

// Fills the four info lines for selectedItemRow and shows its portrait: name, price, required
// level and class; the effects; a weapon's damage and delay.
void buildTradeInfo(GameWorld& world, bool showPrice, bool buying);

// Fills detailNames / detailValues for selectedItemRow (class and level, the effects, a weapon's
// damage and delay, the price when shown) and opens them.
void buildItemDetails(GameWorld& world, bool showPrice, bool buying);
