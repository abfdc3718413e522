#pragma once
// Melee blows and projectiles. The world update calls attack for the hero and the monsters that
// are after someone, and updateProjectile for every live row of the projectile pool. Every roll
// comes from the world's random generator, in a fixed order, so a seeded fight plays out the same
// way every time. Projectiles are rows of the fixed pool: nothing is allocated.

#include "model/game_world.h"

#include <cstdint>

// Reach of a melee blow along each axis, in world units (one and a quarter tiles).
constexpr std::int32_t kMeleeRange = 300;
// Reach of a shot along each axis, in world units: how far off the hero's target may stand for a
// weapon with projectile templates to fire at it.
constexpr std::int32_t kRangedReach = 600;
// The distance callers pass for both axes to force a shot.
constexpr std::int32_t kForceRanged = 5000;

// Fists: what a creature without a weapon fights with.
constexpr std::int16_t kUnarmedDelay = 20;
constexpr std::int16_t kUnarmedMinDamage = 1;
constexpr std::int16_t kUnarmedMaxDamage = 2;

// How far above its target a projectile that sticks to it sits, in world units (8 pixels).
constexpr std::int16_t kStuckRaise = 40;

// The attack gate: strikes or fires when the weapon's delay (shortened by speed) has passed.
// weaponRow of 0 or less fights unarmed. distX and distY are the absolute distances to the target
// in world units; kForceRanged for both forces a ranged attack. A weapon with projectile templates
// fires them in order, paying each one's MP cost; too little MP ends the volley (and a shot item
// is then not used up). A shot item loses one of its stack per attack made.
void attack(GameWorld& world, std::int16_t attacker, std::int16_t weaponRow, std::int32_t distX,
            std::int32_t distY);

// One melee blow of attacker at target with the weapon (0 or less: unarmed): ambush, critical hit,
// hit or miss, the damage, its notification and sound cue, and the hero's double strike.
void meleeStrike(GameWorld& world, std::int16_t attacker, std::int16_t weaponRow, std::int16_t target);

// Copies the projectile template into the first free pool row, aimed along the shooter's facing
// turned by the template's offset, after the shooter's target (or the shooter itself when the
// template says so). Returns the pool row, or -1 when the pool is full.
std::int16_t spawnProjectile(GameWorld& world, std::int16_t templateRow, std::int16_t shooter);

// Gives the pool row back.
void freeProjectile(GameWorld& world, std::int16_t row);

// One update of a live projectile: flight, hit, repeat and expiry.
void updateProjectile(GameWorld& world, std::int16_t row);
