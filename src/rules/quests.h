#pragma once
// Villagers and portals as the hero meets them: the bumps of the movement rules and the villagers'
// quest indicator, refreshed by the world update.

#include "world/game_world.h"

#include <cstdint>

// The hero bumped into a villager: a quest completed or given, else trade, travel or idle talk.
void talk(GameWorld& world, std::int16_t villager);

// The hero bumped into a portal. True when a teleport was started or its destination was valid;
// on false the hero is put back on the centre of his tile.
bool usePortal(GameWorld& world, std::int16_t portal);

// With act, completes or gives one quest of the villager; without act, only sets the villager's
// indicator (status 2) when acting would do something.
void questCheck(GameWorld& world, std::int16_t villager, bool act);
