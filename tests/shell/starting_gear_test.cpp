// The weapon a new hero finds beside him in the village, for every class of the real game: saved
// before it was taken up, a continued game still finds it there; once carried, it is not laid out
// again. The throwing knives and arrows of the starting pack are weapons too, and stand in for
// nothing.
#include "model/entity.h"
#include "rules/acquire.h"
#include "rules/movement.h"
#include "shell_harness.h"

namespace shelltest {
namespace {

constexpr int kStart = 13;

class StartingGear : public Shell, public ::testing::WithParamInterface<int> {
  public:
    // The row of the starting gear lying on the map, or -1.
    std::int16_t gearOnTheMap() {
        GameWorld& w = world();
        for (std::int16_t row = 0; row < w.entityCount; ++row) {
            const std::int16_t* item = w.entities[row];
            if (!(item[col::Flags] & flag::StartingGear) || item[col::Kind] < 0 || item[col::Owner] != -1)
                continue;
            if (cellOccupant(w, tileOf(w, item[col::X]), tileOf(w, item[col::Y])) == row) return row;
        }
        return -1;
    }
    bool carries(std::int16_t kind) {
        GameWorld& w = world();
        const std::int16_t* hero = w.entities[w.playerRow];
        for (std::int16_t s = 0; s < hero[col::InventorySize]; ++s)
            if (w.entities[hero[col::FirstInventory] + s][col::Kind] == kind) return true;
        return false;
    }
    void saveQuitAndContinue() {
        world().saveRequested = 1;
        tick();
        world().quitRequested = 1; // "Quit Game"
        tick();
        chooseEntry(1); // "Continue"
        ASSERT_EQ(world().currentMenu, &app->levelList);
        chooseEntry(1); // "village"
        tick();
        ASSERT_EQ(app->levelLoaded, 1);
        key(kStart); // the introduction closes
    }
};

TEST_P(StartingGear, SavedBeforeTakingItUpTheHeroStillFindsIt) {
    const std::vector<std::uint8_t> gamePack(embeddedPack().begin(), embeddedPack().end());
    start(&gamePack);
    newGame(GetParam());
    key(kStart);
    const std::int16_t gear = gearOnTheMap();
    ASSERT_NE(gear, -1) << "a new game lays out the class's weapon";
    const std::int16_t kind = world().entities[gear][col::Kind];
    ASSERT_FALSE(carries(kind));

    saveQuitAndContinue();
    ASSERT_EQ(gearOnTheMap(), gear) << "not taken up yet: still there";
    takeItem(world(), gear, true);
    ASSERT_TRUE(carries(kind));
    const std::int16_t* hero = world().entities[world().playerRow];
    ASSERT_NE(hero[col::Weapon], -1);
    EXPECT_EQ(world().entities[hero[col::Weapon]][col::Kind], kind) << "taken up, it is held";

    saveQuitAndContinue();
    EXPECT_EQ(gearOnTheMap(), -1) << "carried: not laid out a second time";
    EXPECT_TRUE(carries(kind));
}
INSTANTIATE_TEST_SUITE_P(EveryClass, StartingGear, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(qmtest::heroClassName(info.param)); });

} // namespace
} // namespace shelltest
