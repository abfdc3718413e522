// The driver inside the game, in this process: it plays through the headless backend, and once
// the hero is out in the village its decisions allocate nothing.
#include "driver.h"

#include "alloc_counter.h"
#include "data/embedded_pack.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/game_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the whole game through gameMain on a headless backend, steered by a feeder callback that
// passes control to feed(). From tick 400 on, whenever the queue is empty, the callback first
// calls decide() itself and counts what it allocates. At tick 4000 it returns false, and gameMain
// is expected to end with 0.
TEST(Driver, PlaysTheVillageWithoutAllocatingOnceUnderWay) {
    qmtest::TempDir saves;
    platform::ResourcePack pack;
    std::string error;
    ASSERT_TRUE(pack.open(embeddedPack(), &error)) << error;
    platform::HeadlessBackend backend;
    backend.setResourcePack(&pack);
    backend.setDocumentsFolder(saves.path.string());
    platform::setBackend(&backend);

    auto driver = std::make_unique<pt::Driver>();
    pt::DriverOptions options;
    options.heroClass = 0;
    pt::startDriver(*driver, options, backend, pack, nullptr);
    long allocations = 0, decisions = 0;
    constexpr std::int64_t kFrom = 400, kUntil = 4000; // walking, fighting, reading, trading, menus
    backend.setFeeder([&]() {
        pt::Driver& d = *driver;
        if (d.ticks >= kUntil) return false;
        // The queue must be empty so that the decision is made here, inside the counter, and what
        // feed() does afterwards stays out of the count.
        if (d.queueSize == 0 && d.app && d.ticks >= kFrom && d.outcome == pt::Outcome::Running) {
            AllocationCounter counter;
            pt::decide(d);
            allocations += counter.count();
            ++decisions;
        }
        return pt::feed(d);
    });
    EXPECT_EQ(gameMain(0, 1), 0);
    // The backend is a local of this test, so the global pointer to it is cleared before it goes
    // out of scope.
    platform::setBackend(nullptr);

    EXPECT_EQ(driver->outcome, pt::Outcome::Running) << driver->ending;
    EXPECT_GT(decisions, 500);
    EXPECT_EQ(allocations, 0) << "over " << decisions << " decisions";
    const pt::PlaceFigures& village = driver->report.places[0];
    EXPECT_TRUE(village.visited);
    EXPECT_GE(village.quests, 1) << "Wren's rats are done by then";
}

} // namespace
