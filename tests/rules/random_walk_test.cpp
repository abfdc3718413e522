// A long random walk through a crowded level: after every update the cell registry must still
// describe where everything stands, no living creature may be lost, and no update may allocate.
// The same walk also shows that a world plays the same whatever its record held before initWorld.
#include "alloc_counter.h"
#include "rules/save_file.h"
#include "rules/world_update.h"
#include "rules_fixture.h"

#include <cstdint>
#include <cstring>
#include <new>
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

    // The record's storage filled with `fill` and a record made in it without clearing it:
    // a field that had no initialiser would keep the fill.
    void rebornOver(unsigned char fill) {
        world.~GameWorld();
        std::memset(static_cast<void*>(&world), fill, sizeof world);
        new (&world) GameWorld;
        creatures.clear();
    }

    // What a game in progress holds that a new one must not inherit: requests, countdowns,
    // choices, the dice and the notices, each set to a value no new world starts with.
    void leaveGameInProgress() {
        world.levelsUnlocked = 4;
        world.clock = 77;
        world.pendingCommand = 38;
        world.messageStyle = 3;
        world.menuChoice = 2;
        world.selectedItemRow = 9;
        world.traderRow = 9;
        world.inventoryMode = 2;
        world.upgradeChoice = 4;
        world.menuReset = 1;
        world.projectileActive = 2;
        world.saveRequested = 1;
        world.quitRequested = 1;
        world.nextItemId = world.itemIdsLeft = world.nextNameSlot = world.nameSlotsLeft = 5;
        world.autoAttack = world.attackJitter = 2;
        world.travelRequest = world.travelDestination = 3;
        world.deathCountdown = world.teleportCountdown = 6;
        world.teleportX = world.teleportY = world.alertedRow = world.infoPortraitRow = 4;
        world.soundCue = cue::ItemUsed;
        world.message = world.textBox = world.introText = u"stale";
        world.currentMenu = world.currentMenuValues = &world.gameMenu;
        world.effectCount = 2;
        world.saveVersion = 1;
        world.saveBigEndian = 0;
        world.facingAngles[1][1] = 5;
        world.octantStepX[0] = 0;
        world.xpByLevelDifference[0] = 0;
    }

    // What the rules leave after an update: every row, every cell, the notice, the cue, the dice.
    std::uint64_t fingerprint() const {
        std::uint64_t h = 1469598103934665603u;
        auto mix = [&h](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211u; };
        for (std::int16_t r = 0; r < world.entityCount; ++r)
            for (std::int16_t c = 0; c < world.columnCount; ++c)
                mix(world.entities[r][c]);
        for (std::int32_t ty = 0; ty < world.mapHeight; ++ty)
            for (std::int32_t tx = 0; tx < 2 * world.mapWidth; ++tx)
                mix(world.mapCells[ty][tx]);
        for (const char16_t* m = world.message; m && *m; ++m)
            mix(*m);
        mix(world.messageStyle);
        mix(world.soundCue);
        mix(world.randomSeed);
        mix(world.pendingCommand);
        mix(world.textBox != nullptr);
        mix(world.currentMenu != nullptr);
        return h;
    }

    // Updates with a command every eighth tick drawn from commandSeed; a fingerprint after each.
    std::vector<std::uint64_t> play(std::uint32_t commandSeed, int ticks) {
        const std::int32_t commands[] = {kUp, kDown,  kLeft, kRight, 57, 55, 51,
                                         49,  kStart, kA,    kB,     -1, -1, -1};
        std::uint32_t state = commandSeed;
        std::vector<std::uint64_t> trace;
        for (int tick = 0; tick < ticks; ++tick) {
            state = state * 1103515245u + 12345u;
            if (tick % 8 == 0) world.pendingCommand = commands[(state >> 16) % std::size(commands)];
            world.soundCue = cue::None;
            updateWorld(world, static_cast<std::int16_t>(tick * 66 / 100));
            trace.push_back(fingerprint());
            world.textBox = nullptr;
            world.currentMenu = nullptr;
        }
        return trace;
    }

    std::vector<std::uint8_t> saveImage() {
        std::vector<std::uint8_t> image;
        std::string error;
        EXPECT_TRUE(buildSaveImage(world, image, &error)) << error;
        return image;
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

// initWorld, configureWorld and the level set every field the rules read: a record born over
// other bytes, then used for another game, plays tick for tick as one born over zeros.
TEST_F(RandomWalkTest, AWorldPlaysTheSameWhateverItsRecordHeldBefore) {
    rebornOver(0x00);
    populate();
    const std::uint32_t seed = walkSeed;
    const std::vector<std::uint64_t> fresh = play(seed, 600);
    const std::vector<std::uint8_t> freshSave = saveImage();

    for (unsigned char fill : {0xA5, 0xFF}) {
        SCOPED_TRACE(fill);
        rebornOver(fill);
        populate();
        play(seed ^ 0x5EED, 300); // an earlier game, which leaves its state behind
        leaveGameInProgress();
        populate();
        ASSERT_EQ(walkSeed, seed);
        const std::vector<std::uint64_t> again = play(seed, 600);
        for (std::size_t t = 0; t < fresh.size(); ++t)
            ASSERT_EQ(again[t], fresh[t]) << "the worlds part after update " << t;
        EXPECT_EQ(saveImage(), freshSave);
    }
}

} // namespace
