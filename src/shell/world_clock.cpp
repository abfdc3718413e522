/*
 * Turns platform ticks into a restarting clock whose base lives in the application, then drives
 * the world update.
 */
#include "shell/world_clock.h"

#include "model/game_world.h"
#include "platform/platform.h"
#include "rules/world_update.h"
#include "shell/game_app.h"

std::int16_t worldClock(std::uint32_t& clockBase, std::uint32_t now) {
    std::uint32_t tenths = (now - clockBase) / 100u;
    // A difference of 3,276,799 still gives 32767; one more gives 32768, which would turn negative
    // as int16_t.
    if (tenths & 0x8000u) {
        clockBase = now;
        return 0;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(tenths));
}

void advanceWorld(GameApp& app) {
    if (!app.world) return;
    std::int16_t clock = worldClock(app.clockBase, platform::tickCount());
    updateWorld(*app.world, clock);
}
