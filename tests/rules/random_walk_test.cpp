// A long random walk through a crowded level: after every update the cell registry must still
// describe where everything stands, no living creature may be lost, and no update may allocate.
#include "alloc_counter.h"
#include "rules/world_update.h"
#include "rules_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace rulestest;

class RandomWalkTest : public RulesFixture {
  protected:
    // Fills a 30 x 30 level: scattered walls, a road and mud, and 60 things of every category.
    void populate() {
        build(30, 30, 15, 15);
        std::uint32_t state = 7;
        auto next = [&](std::uint32_t n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        for (int i = 0; i < 90; ++i) {
            std::int32_t tx = static_cast<std::int32_t>(next(30)), ty = static_cast<std::int32_t>(next(30));
            if (occupant(tx, ty) == -1) setTile(tx, ty, i % 3 == 0 ? Road : i % 3 == 1 ? Mud : Wall);
        }
        const std::int16_t kinds[] = {Monster, Monster, Monster, Villager, Scenery, Coins, Potion, Portal};
        for (int placed = 0; placed < 60;) {
            std::int32_t tx = static_cast<std::int32_t>(next(30)), ty = static_cast<std::int32_t>(next(30));
            if (occupant(tx, ty) != -1) continue;
            std::int16_t k = kinds[placed % 8];
            std::int16_t r = put(k, tx, ty, 5 + static_cast<std::int32_t>(next(40)));
            if (k == Monster) {
                // Some hurt, some armed; every third one already after the hero.
                if (next(2)) addStatModifier(world, r, col::Hp, -1);
                if (next(3) == 0) {
                    std::int16_t w = spare(Sword);
                    row(w)[col::FirstShotTemplate] = next(2) ? 950 : 0;
                    row(r)[col::Weapon] = w;
                }
                if (next(3) == 0) row(r)[col::Target] = kHero;
                row(r)[col::Level] = static_cast<std::int16_t>(next(6));
                creatures.push_back(r);
            } else if (k == Villager) {
                creatures.push_back(r);
            } else if (k == Coins) {
                row(r)[col::Coins] = 10;
            }
            ++placed;
        }
        row(kHero)[col::Stealth] = packedStat(5);
        row(kHero)[col::Speed] = packedStat(30);
        creatures.push_back(kHero);
        walkSeed = state;
    }

    // The registry and the positions agree: each cell's occupant stands inside that cell, no row
    // is the occupant of two cells, and every living creature is registered.
    std::string registryFault() {
        std::vector<int> cellsOf(static_cast<std::size_t>(world.entityCount), 0);
        for (std::int32_t ty = 0; ty < world.mapHeight; ++ty)
            for (std::int32_t tx = 0; tx < world.mapWidth; ++tx) {
                std::int16_t o = occupant(tx, ty);
                if (o == -1) continue;
                if (!isEntityRow(world, o)) return "cell holds row " + std::to_string(o);
                if (++cellsOf[static_cast<std::size_t>(o)] > 1)
                    return "row " + std::to_string(o) + " in two cells";
                if (x(o) / 240 != tx || y(o) / 240 != ty || x(o) < 0 || y(o) < 0)
                    return "row " + std::to_string(o) + " at " + std::to_string(x(o)) + "," +
                           std::to_string(y(o)) + " registered in " + std::to_string(tx) + "," +
                           std::to_string(ty);
            }
        // A creature that died, or that the rules took off the map or turned into its loot, has
        // left legitimately; every other one must still be registered exactly once.
        for (std::int16_t c : creatures) {
            if (!isEntityRow(world, c) || row(c)[col::Kind] == -1 ||
                !isCreatureCategory(rowCategory(world, c)) || statValue(world, c, col::Hp) <= 0)
                continue;
            if (cellsOf[static_cast<std::size_t>(c)] != 1)
                return "creature " + std::to_string(c) + " is lost";
        }
        return {};
    }

    std::vector<std::int16_t> creatures;
    std::uint32_t walkSeed = 1;
};

TEST_F(RandomWalkTest, TheRegistryStaysTrueAndNothingIsAllocatedThroughALongWalk) {
    populate();
    ASSERT_EQ(registryFault(), "");
    const std::int32_t commands[] = {kUp, kDown, kLeft, kRight, 57, 55, 51, 49, kStart, kA, kB, -1, -1, -1};
    std::uint32_t state = walkSeed;
    auto next = [&](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    std::uint32_t now = 0;
    long allocations = 0;
    int moves = 0;
    for (int tick = 0; tick < 6000; ++tick) {
        if (tick % 8 == 0) world.pendingCommand = commands[next(std::size(commands))];
        now += 66;
        std::int32_t before = x(kHero) + y(kHero);
        {
            AllocationCounter counter;
            updateWorld(world, static_cast<std::int16_t>(now / 100));
            allocations += counter.count();
        }
        if (x(kHero) + y(kHero) != before) ++moves;
        std::string fault = registryFault();
        ASSERT_EQ(fault, "") << "after update " << tick;
        world.textBox = nullptr; // the player reads whatever a bump opened
        world.currentMenu = nullptr;
        world.soundCue = cue::None;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(moves, 500) << "the walk went somewhere";
}

} // namespace
