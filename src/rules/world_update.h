#pragma once
// The world update, run once per timer tick while a level runs.

#include "world/game_world.h"

#include <cstdint>

// One step of the world at the given clock (tenths of a second since the shell's reference tick).
void updateWorld(GameWorld& world, std::int16_t clock);
