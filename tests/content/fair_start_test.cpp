// A fair start: each class's level-1 hero, with the weapon that lies beside it and no draughts,
// wins most fights against each of the village's monsters of levels 1 and 2. The fights are played
// by the game's own world update on the village as it is built from resources/, one monster on
// open ground, from many seeds of the world's random generator.
#include "content_support.h"

#include "model/game_world.h"
#include "rules/acquire.h"
#include "rules/combat.h"
#include "rules/movement.h"
#include "rules/world_update.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace contenttest;

namespace {

constexpr int kSeeds = 40;
// A fight nobody wins in this many updates (about two minutes) counts against the hero.
constexpr int kMaxUpdates = 2000;
const char* const kClassNames[] = {"warrior", "rogue", "huntress", "enchantress"};

struct Outcome {
    bool won = false;
    int hpLeft = 0;
};

class FairStart : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        built = new BuiltPack;
        buildResources(fs::path(QM_SOURCE_DIR) / "resources", *built);
    }
    static void TearDownTestSuite() {
        delete built;
        built = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(built && built->ok) << joined(built->errors); }

    // The village of one class, as a new game finds it.
    std::unique_ptr<Variant> village(int heroClass) {
        auto v = std::make_unique<Variant>();
        loadVariant(built->pack, heroClass, 1, *v);
        return v;
    }

    // The monster kinds of levels 1 to 3 that stand on the map: one row of each, by name.
    static std::map<std::string, int> youngMonsters(const LevelData& l) {
        std::map<std::string, int> out;
        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x) {
                const int o = occupantAt(l, x, y);
                if (categoryOf(l, o) != category::Monster) continue;
                const int level = l.entities[o][col::Level];
                if (level >= 1 && level <= 3) out.emplace(textOf(l, l.entities[o][col::Name]), o);
            }
        return out;
    }

    // One fight: the hero picks up the weapon beside him, every monster but this one is taken off
    // the map, and the two meet on open ground `apart` tiles from each other, the monster already
    // after him.
    Outcome fight(int heroClass, int monster, int apart, int seed) {
        auto v = village(heroClass);
        LevelData& l = v->level;
        qmtest::FakeBackend fake;
        GameWorld world;
        initWorld(world, qmtest::testModule());
        configureWorld(world, {.seed = seed});
        std::string error;
        EXPECT_TRUE(bindLevel(world, l, &error)) << error;
        world.textBox = nullptr; // the introduction has been read
        const std::int16_t hero = world.playerRow;

        const int hx = l.entities[hero][col::X] / 240, hy = l.entities[hero][col::Y] / 240;
        int weapon = -1;
        for (int y = hy - 1; y <= hy + 1; ++y)
            for (int x = hx - 1; x <= hx + 1; ++x)
                if (categoryOf(l, occupantAt(l, x, y)) == category::Weapon) weapon = occupantAt(l, x, y);
        EXPECT_GT(weapon, 0) << "the class weapon lies beside the hero";
        takeItem(world, static_cast<std::int16_t>(weapon), true);
        EXPECT_GT(l.entities[hero][col::Weapon], 0) << "picked up, it is worn";

        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x) {
                const int o = occupantAt(l, x, y);
                if (o > 0 && categoryOf(l, o) == category::Monster)
                    leaveCell(world, static_cast<std::int16_t>(o));
            }
        const int cell = openGround(world, hx, hy);
        placeOnTile(world, hero, cellX(cell), cellY(cell));
        placeOnTile(world, static_cast<std::int16_t>(monster), cellX(cell) + apart, cellY(cell));
        world.entities[monster][col::Target] = hero;
        const bool ranged = l.entities[l.entities[hero][col::Weapon]][col::ShotTemplateCount] > 0;

        std::uint32_t now = 0;
        for (int i = 0; i < kMaxUpdates; ++i) {
            play(world, static_cast<std::int16_t>(monster), ranged);
            now += 66; // a headless tick
            updateWorld(world, static_cast<std::int16_t>(now / 100));
            if (world.deathCountdown > 0 || statValue(world, hero, col::Hp) <= 0) return {false, 0};
            if (statValue(world, static_cast<std::int16_t>(monster), col::Hp) <= 0)
                return {true, statValue(world, hero, col::Hp)};
        }
        return {false, statValue(world, hero, col::Hp)};
    }

    // What a player does: a blade walks up to the monster; within reach, or with a weapon that
    // shoots, the hero makes it the target and holds the action key (the strikes follow by
    // themselves while it is the target).
    static void play(GameWorld& world, std::int16_t monster, bool ranged) {
        const std::int16_t* h = world.entities[world.playerRow];
        const std::int16_t* m = world.entities[monster];
        const int dx = m[col::X] - h[col::X], dy = m[col::Y] - h[col::Y];
        if (!ranged && (std::abs(dx) > kMeleeRange || std::abs(dy) > kMeleeRange)) {
            const int sx = dx > 24 ? 1 : dx < -24 ? -1 : 0, sy = dy > 24 ? 1 : dy < -24 ? -1 : 0;
            const std::int32_t toward[3][3] = {
                {world.upLeftCommand, world.leftCommand, world.downLeftCommand},
                {world.upCommand, -1, world.downCommand},
                {world.upRightCommand, world.rightCommand, world.downRightCommand}};
            world.pendingCommand = toward[sx + 1][sy + 1];
            return;
        }
        if (h[col::Target] != monster || !world.autoAttack) {
            world.entities[world.playerRow][col::Target] = monster;
            world.pendingCommand = world.actionCommand;
        }
    }

    // Open ground for the fight: the block of 7 x 3 cells from the one left of the hero's start,
    // laid with the village's plain grass (passable, neither quicker nor slower) and cleared of
    // whatever stood there. Returns the hero's cell.
    static int openGround(GameWorld& world, int hx, int hy) {
        int grass = -1;
        for (int t = 0; t < world.tileTypeCount && grass < 0; ++t)
            if (world.tileTypes[t][tileCol::Passable] == 1 && world.tileTypes[t][tileCol::SpeedBonus] == 0)
                grass = t;
        EXPECT_GE(grass, 0) << "a plain passable tile";
        for (int y = hy - 1; y <= hy + 1; ++y)
            for (int x = hx - 1; x <= hx + 5; ++x) {
                world.mapCells[y][2 * x] = static_cast<std::int16_t>(grass);
                const std::int16_t o = cellOccupant(world, x, y);
                if (o >= 0) leaveCell(world, o);
            }
        return packCell(hx, hy);
    }

    static BuiltPack* built;
};
BuiltPack* FairStart::built = nullptr;

TEST_F(FairStart, EachClassWinsMostFightsAgainstTheVillagesYoungMonsters) {
    // Met at close quarters (it comes round a corner) and seen coming two tiles off (in view, out
    // of a blade's reach).
    const struct {
        const char* name;
        int apart;
    } meetings[] = {{"beside", 1}, {"two tiles off", 2}};
    for (int c = 0; c < 4; ++c) {
        const auto v = village(c);
        const auto monsters = youngMonsters(v->level);
        const int heroHp = v->level.entities[v->level.trailer[0]][col::Hp] & 0xFF;
        ASSERT_GE(monsters.size(), 2u) << "monsters of levels 1 to 3 on the map";
        for (const auto& [name, row] : monsters)
            for (const auto& meeting : meetings) {
                SCOPED_TRACE(std::string(kClassNames[c]) + " against " + name + ", " + meeting.name);
                int wins = 0, hpLeft = 0;
                for (int s = 1; s <= kSeeds; ++s) {
                    const Outcome o = fight(c, row, meeting.apart, 1000 + 7919 * s);
                    wins += o.won;
                    hpLeft += o.hpLeft;
                }
                const int level = v->level.entities[row][col::Level];
                std::printf("%-12s %-18s L%d %-16s wins %2d of %d, HP left %4.1f on average\n",
                            kClassNames[c], name.c_str(), level, meeting.name, wins, kSeeds,
                            static_cast<double>(hpLeft) / kSeeds);
                // Level 3 is the hero's next step: shown, not held to a rate. Against its own level
                // the hero wins most fights, and with a third of its HP to spare on average, so
                // that one fight does not leave it at the next one's mercy.
                if (level <= 2) {
                    EXPECT_GT(wins * 2, kSeeds) << "wins " << wins << " of " << kSeeds;
                    EXPECT_GE(hpLeft * 3, kSeeds * heroHp)
                        << "HP left " << hpLeft / kSeeds << " of " << heroHp;
                }
            }
    }
}

} // namespace
