#pragma once
// Melee blows and projectiles. The world update calls attack for the hero and the monsters that
// are after someone, and updateProjectile for every live row of the projectile pool.

#include "world/game_world.h"

#include <cstdint>

// The attack gate: strikes or fires when the weapon's delay (shortened by speed) has passed.
// weaponRow of 0 or less fights unarmed. distX and distY are the absolute distances to the target
// in world units; 5000 for both forces a ranged attack.
void attack(GameWorld& world, std::int16_t attacker, std::int16_t weaponRow, std::int32_t distX,
            std::int32_t distY);

// One update of a live projectile: flight, hit, repeat and expiry.
void updateProjectile(GameWorld& world, std::int16_t row);
