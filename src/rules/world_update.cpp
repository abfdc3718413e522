#include "rules/world_update.h"

void updateWorld(GameWorld& world, std::int16_t clock) {
    world.clock = clock;
    // The pauses, menu choices, commands, creatures and notification expiry follow here.
}
