#pragma once
// Wearing and using items: one worn item per category, a weapon in the hand, consumables used up
// and shot items fired at once. Stands above combat, which fires the shots.
//
// Every refusal is a notification that leaves the rows as they were, with the refusal sound.

#include "model/game_world.h"

#include <cstdint>

// Equips or uses an inventory item. silent: no taking off of other worn items, and a worn item is
// marked again (the save file re-marks worn items that way); apply: the item's effects are applied.
void useItem(GameWorld& world, std::int16_t item, bool silent, bool apply);

// Takes a worn item off, taking its effects off the hero's base values.
void unequipItem(GameWorld& world, std::int16_t item);
