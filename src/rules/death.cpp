#include "rules/death.h"

// Experience, loot and respawn are still to come; the callers are in place.
void killMonster(GameWorld&, std::int16_t) {}

void startHeroDeath(GameWorld&) {}

void respawnHero(GameWorld&) {}
