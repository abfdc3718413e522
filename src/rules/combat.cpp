#include "rules/combat.h"

// Blows, shots and their rolls are still to come; the callers are in place.
void attack(GameWorld&, std::int16_t, std::int16_t, std::int32_t, std::int32_t) {}

void updateProjectile(GameWorld&, std::int16_t) {}
