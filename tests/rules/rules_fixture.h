#pragma once
// A small level for the movement and world-update rules: a map of plain tiles the test can wall
// in, kinds of every category the rules tell apart, and rows put on the map one call at a time.
// The world is configured for a 240 x 320 screen (a view of 5 x 6 tiles, 240 units a tile).

#include "model/entity.h"
#include "model/game_world.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "rules/world_update.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rulestest {

// Kinds of the fixture level, one per category the rules tell apart.
enum Kind : std::int16_t {
    Scenery = 0,
    HeroKind = 1,
    Monster = 2,
    Villager = 3,
    Portal = 4,
    Coins = 5,
    Potion = 6,
    Sword = 7,
};
// Tile types.
enum Tile : std::int16_t { Plain = 0, Wall = 1, Road = 2, Mud = 3 };
constexpr std::int16_t kRoadBonus = 5;
constexpr std::int16_t kMudBonus = -4;
// Frames of the idle, moving and attack sheets every kind uses.
constexpr std::int16_t kIdleFrames = 4, kMovingFrames = 6, kAttackFrames = 4;

constexpr std::int16_t kHero = 1;
constexpr std::int16_t kSpawnMarker = 2;
constexpr std::int16_t kFirstFreeRow = 3;
constexpr std::int16_t kPoolFirst = 900, kPoolCount = 6;

// Key codes of the handheld's default keys, as the shell configures the world.
constexpr std::int32_t kUp = 38, kDown = 40, kRight = 39, kLeft = 37, kStart = 13, kA = 90, kB = 88;

inline std::int16_t packedStat(std::int32_t base, std::int32_t modifier = 0) {
    std::uint32_t high = static_cast<std::uint32_t>(modifier >= 0 ? modifier : 50 - modifier) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | (base & 0xFF)));
}

class RulesFixture : public ::testing::Test {
  protected:
    // The level: width x height cells of plain tiles, 1000 entity rows, the hero on tile (hx, hy).
    void build(std::int16_t width, std::int16_t height, std::int32_t hx = 1, std::int32_t hy = 1) {
        qmtest::LevelRecipe shape;
        shape.texts = {u"Welcome.", u"Hero", u"Rat", u"Potion", u"Arrow", u"Coins"};
        shape.tileTypes = 4;
        shape.animations = 3;
        shape.kinds = 8;
        shape.entities = 1000;
        shape.mapWidth = width;
        shape.mapHeight = height;
        shape.trailer = {kHero, 0, kSpawnMarker, kPoolFirst, kPoolCount, 950, 0, 0, 0, 960, 20, 3, 1};
        level = qmtest::makeLevel(shape);
        level->tileTypes[Plain][2] = 1;
        level->tileTypes[Wall][2] = 0;
        level->tileTypes[Road][2] = 1;
        level->tileTypes[Road][3] = kRoadBonus;
        level->tileTypes[Mud][2] = 1;
        level->tileTypes[Mud][3] = kMudBonus;
        level->animations[0][1] = kIdleFrames;
        level->animations[1][1] = kMovingFrames;
        level->animations[2][1] = kAttackFrames;
        const std::int16_t categories[] = {0, 7, 6, 5, 8, 12, 1, 2};
        for (std::int16_t k = 0; k < 8; ++k) {
            level->kinds[k][0] = categories[k];
            level->kinds[k][2] = 0;
            level->kinds[k][3] = 1;
            level->kinds[k][4] = 2;
        }

        initWorld(world, qmtest::testModule());
        configureWorld(world, {.upKey = kUp,
                               .downKey = kDown,
                               .rightKey = kRight,
                               .leftKey = kLeft,
                               .startKey = kStart,
                               .aKey = kA,
                               .bKey = kB});
        ASSERT_TRUE(bindLevel(world, *level));
        world.textBox = nullptr; // the introduction has been read
        nextRow = kFirstFreeRow;

        std::int16_t* h = row(kHero);
        h[col::Kind] = HeroKind;
        h[col::Hp] = packedStat(30);
        h[col::Speed] = packedStat(10);
        h[col::Target] = -1;
        h[col::QuickItem] = -1;
        h[col::Action] = action::Idle;
        placeOnTile(world, kHero, hx, hy);
    }

    // A row of kind k on the centre of tile (tx, ty), registered there; creatures get HP 20,
    // speed 10, no target and stand idle.
    std::int16_t put(std::int16_t k, std::int32_t tx, std::int32_t ty, std::int32_t speed = 10) {
        std::int16_t r = nextRow++;
        std::int16_t* v = row(r);
        v[col::Kind] = k;
        v[col::Hp] = packedStat(20);
        v[col::Speed] = packedStat(speed);
        v[col::Target] = -1;
        v[col::Weapon] = -1;
        v[col::Action] = action::Idle;
        EXPECT_TRUE(placeOnTile(world, r, tx, ty));
        return r;
    }
    // The same at an exact position.
    std::int16_t putAt(std::int16_t k, std::int32_t x, std::int32_t y, std::int32_t speed = 10) {
        std::int16_t r = put(k, 0, 0, speed);
        placeAt(world, r, x, y);
        return r;
    }
    // An unregistered row (an inventory slot, a weapon, a template).
    std::int16_t spare(std::int16_t k) {
        std::int16_t r = nextRow++;
        row(r)[col::Kind] = k;
        return r;
    }

    std::int16_t* row(std::int16_t r) { return world.entities[r]; }
    std::int16_t& x(std::int16_t r) { return world.entities[r][col::X]; }
    std::int16_t& y(std::int16_t r) { return world.entities[r][col::Y]; }
    void setTile(std::int32_t tx, std::int32_t ty, std::int16_t type) { world.mapCells[ty][2 * tx] = type; }
    std::int16_t& occupant(std::int32_t tx, std::int32_t ty) { return world.mapCells[ty][2 * tx + 1]; }

    // Runs one update at the given clock, with the sound cue cleared first as the shell does.
    void tick(std::int16_t clock) {
        world.soundCue = cue::None;
        updateWorld(world, clock);
    }

    // A seed after which the next randomBelow(n) gives value.
    std::int32_t seedFor(std::int32_t n, std::int32_t value) {
        std::int32_t saved = world.randomSeed;
        for (std::int32_t s = 1; s < 1000000; ++s) {
            world.randomSeed = s;
            if (randomBelow(world, n) == value) {
                world.randomSeed = saved;
                return s;
            }
        }
        ADD_FAILURE() << "no seed gives " << value;
        world.randomSeed = saved;
        return 1;
    }

    qmtest::FakeBackend fake;
    std::unique_ptr<LevelData> level;
    GameWorld world;
    std::int16_t nextRow = kFirstFreeRow;
};

} // namespace rulestest
