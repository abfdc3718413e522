#pragma once
// The hero's step and what he bumps into. Above movement, the inventory, quests and portals,
// since touching something reaches all of them.

#include "model/game_world.h"

#include <cstdint>

// One step of the hero (see step); when someone stands in the way he bumps into them. Returns
// whether he moved.
bool heroStep(GameWorld& world, std::int32_t dx, std::int32_t dy);

// The hero touched row: pick an item up, talk to a villager, aim at a monster, use a portal.
void bump(GameWorld& world, std::int16_t row);
