#pragma once
// The world clock: tenths of a second since the application's clockBase, on 16 bits.

#include <cstdint>

struct GameApp;

// Clock value for tick count now: (now - clockBase) / 100 as an unsigned difference, taken as a
// 16-bit number. Once bit 15 is reached (about 54.6 minutes) the clock restarts: clockBase becomes
// now and the value is 0.
std::int16_t worldClock(std::uint32_t& clockBase, std::uint32_t now);

// Computes the clock from the platform's tick count and runs the world update with it. Does
// nothing when the application has no world.
void advanceWorld(GameApp& app);
