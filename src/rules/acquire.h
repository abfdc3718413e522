#pragma once
// Items coming into the inventory: picked up from the map, given as a quest reward, bought from a
// trader. What the hero lacks (a weapon, a piece of a wearable category) is put on at once.

#include "model/game_world.h"

#include <cstdint>

// Puts item into the hero's inventory. fromMap: picked up from the map (it leaves its cell), as
// opposed to a quest reward, which lands beside the hero when the inventory is full. Coins become
// money at once. A weapon is put on by itself when the hero has none.
void takeItem(GameWorld& world, std::int16_t item, bool fromMap);

// Buys one of a trader's stock row for three times its price; the stock row never changes.
void buyOne(GameWorld& world, std::int16_t stockRow);
