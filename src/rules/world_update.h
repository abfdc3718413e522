#pragma once
// The world update, run once per timer tick while a level runs: the death and teleport pauses, the
// world's menu choices, the held commands, and then, unless a menu or the text box is open, the
// hero, every entity registered in the cells around him, and the projectiles. Only what is near
// the hero lives; the rest of the level stands still.

#include "model/game_world.h"

#include <cstdint>

// One step of the world at the given clock (tenths of a second since the shell's reference tick).
// An unbound world only takes the clock.
void updateWorld(GameWorld& world, std::int16_t clock);

// The hero: stat drift, death, the attack command and auto-attack, the held direction, animation.
void updateHero(GameWorld& world);

// Every row registered in the cells around the hero (viewColumns + 1 by viewRows + 1 cells, from
// half a view left of and above the hero), read cell by cell as the scan goes; then the alerted
// monster, if it was not among them.
void updateVisibleArea(GameWorld& world);

// One entity of the scanned block, by its category: scenery animates, villagers and monsters
// behave, portals show whether they are open.
void updateEntity(GameWorld& world, std::int16_t row);

// Faces the hero and refreshes the quest indicator every 5 clock units.
void updateVillager(GameWorld& world, std::int16_t row);

// Notices the hero (stealth against the monster's level, every 40 clock units), chases him, and
// attacks once within its weapon's reach. An unarmed monster only moves once it has been hurt.
void updateMonster(GameWorld& world, std::int16_t row);

// Every live row of the projectile pool, in order; nothing when the pool is empty.
void updateProjectiles(GameWorld& world);

// Chooses the next usable inventory item (a consumable or a shot) as the quick-use item, wrapping
// round, and names it.
void cycleQuickItem(GameWorld& world);
