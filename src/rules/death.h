#pragma once
// Deaths: the monster and hero updates notice a non-positive "HP" and call in here; the world
// update brings the hero back when the death pause is over.

#include "world/game_world.h"

#include <cstdint>

// A monster whose HP is gone: experience for the hero, then loot or nothing left on the map.
void killMonster(GameWorld& world, std::int16_t monster);
// The hero's HP is gone: experience lost and the death pause started.
void startHeroDeath(GameWorld& world);
// The death pause is over: the hero stands at the spawn marker again with full attributes.
void respawnHero(GameWorld& world);
