#pragma once
// Items and the hero's inventory. The movement and world-update rules call in here when the hero
// bumps into an item on the map and when the quick-use command is given.

#include "world/game_world.h"

#include <cstdint>

// Puts item into the hero's inventory. fromMap: picked up from the map (it leaves its cell), as
// opposed to a quest reward. Coins become money at once.
void takeItem(GameWorld& world, std::int16_t item, bool fromMap);

// Equips or uses an inventory item. silent: no messages and no taking off of other worn items (the
// save file re-marks worn items that way); apply: the item's effects are applied.
void useItem(GameWorld& world, std::int16_t item, bool silent, bool apply);
