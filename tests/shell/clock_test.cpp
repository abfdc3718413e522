// The world clock: tenths of a second since the reference tick, restarting after 32768 of them.
#include "model/game_world.h"
#include "rules/world_update.h"
#include "shell/world_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldClock, TenthsSinceTheBaseRestartingAtBit15) {
    struct Case {
        std::uint32_t base, now;
        std::int16_t clock;
        std::uint32_t baseAfter;
    } cases[] = {
        {1000, 1000, 0, 1000},
        {1000, 1099, 0, 1000},
        {1000, 1100, 1, 1000},
        {1000, 1000 + 3276799, 32767, 1000},       // the last tenth before the restart
        {1000, 1000 + 3276800, 0, 1000 + 3276800}, // 32768 tenths: back to 0 from now
        {1000, 1000 + 3276800 + 99, 0, 1000 + 3276899},
        {0xFFFFFF00u, 0x00000100u, 5, 0xFFFFFF00u}, // the tick count wrapped: 512 ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " -> " << c.now);
        std::uint32_t base = c.base;
        EXPECT_EQ(worldClock(base, c.now), c.clock);
        EXPECT_EQ(base, c.baseAfter);
    }
}

TEST(WorldClock, CountsOnFromTheRestart) {
    std::uint32_t base = 500;
    std::uint32_t restart = 500 + 3276800 + 40;
    EXPECT_EQ(worldClock(base, restart), 0);
    EXPECT_EQ(worldClock(base, restart + 250), 2);
}

TEST(WorldUpdate, StoresTheClock) {
    GameWorld world;
    updateWorld(world, 321);
    EXPECT_EQ(world.clock, 321);
}

} // namespace
