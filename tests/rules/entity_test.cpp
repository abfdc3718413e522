// The entity table: packed stats, the stat drift, the random generator and the small helpers.
#include "model/entity.h"
#include "model/game_world.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Builds a column from its two bytes: (55, 30) gives 0x371E, and high bytes from 128 up come out
// as a negative column. The base has to fit in 8 bits, or it would spill into the modifier's byte.
std::int16_t packed(std::uint32_t highByte, std::uint32_t base) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((highByte << 8) | base));
}
std::uint32_t highByte(std::int16_t column) {
    return (static_cast<std::uint16_t>(column) >> 8) & 0xFF;
}

// These tests work on the entity table directly, without running updates. initWorld has to come
// before bindLevel, which attaches the level to the world, and the ASSERT keeps a test body from
// running on a level that failed to bind.
class EntityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initWorld(world, qmtest::testModule());
        level = qmtest::makeLevel();
        ASSERT_TRUE(bindLevel(world, *level));
    }
    std::int16_t& cell(std::int16_t column) { return world.entities[kRow][column]; }

    static constexpr std::int16_t kRow = 3;
    qmtest::FakeBackend fake;
    GameWorld world;
    std::unique_ptr<LevelData> level;
};

TEST_F(EntityTest, PackedStatsDecodeBaseAndModifier) {
    struct Case {
        std::uint32_t high, base;
        // High bytes 0 to 50 are the modifier itself, and 51 to 255 stand for 50 minus the byte,
        // so 55 is -5 and 30 - 5 gives 25. The sum is not held to a byte: 255 + 1 is 256.
        std::int16_t modifier, value;
    } cases[] = {
        {0, 40, 0, 40},      {50, 0, 50, 50},      // the largest bonus
        {51, 0, -1, -1},     {255, 0, -205, -205}, // the first and the last penalty
        {55, 30, -5, 25},    {1, 255, 1, 256},     // value may exceed a byte
        {100, 10, -50, -40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "high " << c.high << " base " << c.base);
        cell(col::Str) = packed(c.high, c.base);
        EXPECT_EQ(statBase(world, kRow, col::Str), static_cast<std::int16_t>(c.base));
        EXPECT_EQ(statModifier(world, kRow, col::Str), c.modifier);
        EXPECT_EQ(statValue(world, kRow, col::Str), c.value);
    }
}

TEST_F(EntityTest, AddingToTheModifierStoresItsByteAndKeepsTheBase) {
    struct Case {
        std::uint32_t highBefore;
        std::int32_t delta;
        std::uint32_t highAfter;
        // The sum is made on the decoded modifier and encoded again: 30 - 40 = -10 is stored as
        // 60. Adding to the raw byte would go wrong across the border between 50 and 51.
        std::int16_t modifierAfter;
    } cases[] = {
        {0, -1, 51, -1},
        {51, 1, 0, 0},
        {0, 50, 50, 50},
        {60, 15, 5, 5}, // -10 + 15
        {30, -40, 60, -10},
        {254, -1, 255, -205},
        // Held at the ends of the range: a potion drunk at +50 must not turn into a penalty, and a
        // heavy blow must not wrap a dying creature's HP back to life.
        {50, 1, 50, 50},
        {40, 30, 50, 50},
        {255, -1, 255, -205},
        {0, -300, 255, -205},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "high " << c.highBefore << " delta " << c.delta);
        cell(col::Hp) = packed(c.highBefore, 77);
        addStatModifier(world, kRow, col::Hp, c.delta);
        EXPECT_EQ(highByte(cell(col::Hp)), c.highAfter);
        EXPECT_EQ(statModifier(world, kRow, col::Hp), c.modifierAfter);
        EXPECT_EQ(statBase(world, kRow, col::Hp), 77);
    }
}

TEST_F(EntityTest, SettingTheBaseKeepsTheLowEightBitsAndTheModifier) {
    struct Case {
        std::int32_t value;
        // The new base is cut to its low byte, not held at an end: 300 is 256 + 44 and leaves 44,
        // and -1 leaves 255. A caller that needs a limit has to apply it before the call.
        std::int16_t base;
    } cases[] = {{0, 0}, {255, 255}, {300, 44}, {256, 0}, {-1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        cell(col::Def) = packed(53, 12); // modifier -3
        setStatBase(world, kRow, col::Def, c.value);
        EXPECT_EQ(statBase(world, kRow, col::Def), c.base);
        EXPECT_EQ(statModifier(world, kRow, col::Def), -3);
    }
}

// The inverse of the decoding, meant for m from -205 to 50: -3 becomes 53. The range is not
// checked.
std::uint32_t modifierByte(std::int32_t m) {
    return static_cast<std::uint32_t>(m >= 0 ? m : 50 - m);
}

TEST_F(EntityTest, OneDriftMovesAStatTowardItsBase) {
    struct Case {
        const char* name;
        std::int16_t column;
        std::uint32_t base;
        std::int32_t modifier;
        // A modifier out of range is first brought to the cap or the floor and then takes its one
        // step: DEX +25 becomes 20 and then 19, SPD -30 becomes -20 and then -19. HP below its
        // base is left alone, while MP recovers.
        std::int32_t modifierAfter;
        std::uint16_t bitsAfter; // high byte of the status column
    } cases[] = {
        {"lost HP stays lost", col::Hp, 40, -10, -10, 0},
        {"HP surplus decays silently", col::Hp, 40, 3, 2, 0},
        {"MP regenerates silently", col::Mp, 20, -5, -4, 0},
        {"weakened STR recovers", col::Str, 10, -3, -2, status::StrRising},
        {"STR boost fades", col::Str, 10, 4, 3, status::StrFalling},
        {"DEX over the cap is cut, then fades", col::Dex, 10, 25, 19, status::DexFalling},
        {"DEF recovers", col::Def, 5, -1, 0, status::DefRising},
        {"SPD below the floor is lifted, then recovers", col::Speed, 0, -30, -19, status::SpeedRising},
        {"SPD at the floor recovers", col::Speed, 0, -20, -19, status::SpeedRising},
        {"SPD boost fades", col::Speed, 8, 2, 1, status::SpeedFalling},
        {"nothing to do at 0", col::Str, 10, 0, 0, 0},
        // The floor lift and the step both use the value read first, so a stat with base 0 below
        // the floor of 0 is lifted to 0 and then stepped once more, to +1.
        {"MP under a zero base ends one above it", col::Mp, 0, -5, 1, 0},
        {"STR under a zero base ends one above it", col::Str, 0, -3, 1, status::StrRising},
        {"stealth does not drift", col::Stealth, 10, -4, -4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other stats are cleared so that a status bit can come only from the column of this
        // case.
        for (int column = col::Hp; column <= col::Speed; ++column)
            cell(column) = 0;
        cell(c.column) = packed(modifierByte(c.modifier), c.base);
        cell(col::Status) = packed(0xFF, 1); // stale drift bits; the hero's points bit
        driftStats(world, kRow);
        EXPECT_EQ(statModifier(world, kRow, c.column), c.modifierAfter);
        EXPECT_EQ(statBase(world, kRow, c.column), static_cast<std::int16_t>(c.base));
        // The old drift bits have to be replaced while the low byte survives, hence the 1 in the
        // expected status.
        EXPECT_EQ(static_cast<std::uint16_t>(cell(col::Status)), static_cast<std::uint16_t>(c.bitsAfter | 1));
    }
}

TEST_F(EntityTest, DriftsRepeatUntilTheModifierIsGone) {
    cell(col::Hp) = packed(3, 40);
    cell(col::Str) = packed(modifierByte(-3), 10);
    cell(col::Status) = 0;
    for (int drift = 1; drift <= 3; ++drift) {
        SCOPED_TRACE(drift);
        driftStats(world, kRow);
        EXPECT_EQ(statModifier(world, kRow, col::Hp), 3 - drift);
        EXPECT_EQ(statModifier(world, kRow, col::Str), -3 + drift);
        // The bit is still set after the third drift, which brings the modifier to 0, because that
        // drift took a step. HP takes steps here too but reports none.
        EXPECT_EQ(cell(col::Status), status::StrRising);
    }
    driftStats(world, kRow); // the modifier reached 0: no step, and the bits are cleared
    EXPECT_EQ(statModifier(world, kRow, col::Str), 0);
    EXPECT_EQ(cell(col::Status), 0);
    EXPECT_EQ(statValue(world, kRow, col::Hp), 40);
}

TEST_F(EntityTest, DriftStatTakesItsRuleFromTheArguments) {
    // A stat that does not regenerate stays below its base, whatever the floor says.
    cell(col::Mp) = packed(modifierByte(-30), 0);
    cell(col::Status) = 0;
    // The arguments after the column say whether a negative modifier recovers, then give the
    // status bits for rising and falling, the floor and the cap. No step follows the lift here, so
    // no bit is set.
    driftStat(world, kRow, col::Mp, false, 4, 8, -10, 50);
    EXPECT_EQ(statModifier(world, kRow, col::Mp), -10); // lifted to the floor, then stopped
    EXPECT_EQ(cell(col::Status), 0);

    cell(col::Mp) = packed(modifierByte(-2), 0);
    driftStat(world, kRow, col::Mp, true, 4, 8, -10, 50);
    EXPECT_EQ(statModifier(world, kRow, col::Mp), -1);
    EXPECT_EQ(cell(col::Status), 4);
}

TEST_F(EntityTest, RandomNumbersFollowTheGeneratorWithWrapAround) {
    // Expected values worked out by hand from seed = (seed * 9301 + 49297) rem 233280 on 32 bits.
    struct Case {
        std::int32_t seed, n;
        // Seed 1 becomes 9301 + 49297 = 58598, and 58598 * 100 / 233280 gives 25: the result is
        // the seed's share of n, not a remainder by n. A negative seed or n counts by its size,
        // and n = 0 gives 0 but still moves the seed on.
        std::int32_t result, seedAfter;
    } cases[] = {
        {1, 100, 25, 58598},       {1, 1, 0, 58598},
        {1, 0, 0, 58598},          {1, -5, 1, 58598},
        {233279, 100, 3, -9220}, // the product passes 2^31: the seed turns negative
        {-1, 100, 17, 39996},      {INT32_MAX, 1000, 434, -101252},
        {INT32_MIN, 7, 2, -91951}, {12345, -5, 2, 96382},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " n " << c.n);
        world.randomSeed = c.seed;
        EXPECT_EQ(randomBelow(world, c.n), c.result);
        EXPECT_EQ(world.randomSeed, c.seedAfter);
    }

    world.randomSeed = 1;
    // The seed runs on from draw to draw: 58598 gives 25, then 127215 gives 54.
    const std::int32_t sequence[] = {25, 54, 34, 95, 76, 12, 90, 70};
    for (auto expected : sequence)
        EXPECT_EQ(randomBelow(world, 100), expected);
}

TEST_F(EntityTest, RandomNumbersStayInRangeForAnySeed) {
    world.randomSeed = static_cast<std::int32_t>(0x9E3779B9u);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(randomBelow(world, 1), 0);
        // One draw is enough to bring an arbitrary seed within the modulus, on either side of
        // zero.
        ASSERT_LT(std::abs(world.randomSeed), 233280);
        std::int32_t r = randomBelow(world, 100);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 100);
        std::int32_t s = randomBelow(world, -5);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 5);
        EXPECT_EQ(randomBelow(world, 0), 0);
    }
}

TEST_F(EntityTest, DivideRoundUp) {
    struct Case {
        // A remainder adds one to the quotient, which C++ cuts toward zero: 272 / 48 is 5 with a
        // rest, so 6, and -5 / 2 is -2 with a rest, so -1. Dividing by 0 gives 0.
        std::int16_t a, b, result;
    } cases[] = {{240, 48, 5}, {272, 48, 6}, {5, 2, 3},   {4, 2, 2}, {0, 48, 0},
                 {6, 2, 3},    {1, 2, 1},    {-5, 2, -1}, {7, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(divideRoundUp(world, c.a, c.b), c.result) << c.a << " / " << c.b;
}

TEST_F(EntityTest, KindNamesAndCategories) {
    world.kinds[1][kindCol::Category] = category::Hero;
    world.kinds[1][kindCol::Name] = 1; // "Hero"
    world.kinds[2][kindCol::Category] = category::Monster;
    world.kinds[2][kindCol::Name] = -1;
    world.kinds[3][kindCol::Name] = 50; // past the texts

    EXPECT_EQ(str(kindName(world, 1)), u"Hero");
    EXPECT_EQ(str(kindName(world, 2)), u"<N/A>");
    EXPECT_EQ(str(kindName(world, 3)), u"<N/A>");
    EXPECT_EQ(str(kindName(world, 9)), u"<N/A>");
    EXPECT_EQ(str(kindName(world, -1)), u"<N/A>");

    world.entities[4][col::Kind] = 2;
    // The lookup goes from row 4 to its kind 2 and on to that kind's category. A row without a
    // kind, or outside the table, gives -1.
    EXPECT_EQ(rowCategory(world, 4), category::Monster);
    EXPECT_EQ(rowCategory(world, 5), -1);  // an empty row
    EXPECT_EQ(rowCategory(world, 12), -1); // past the table
    EXPECT_EQ(kindCategory(world, 4), -1);
    EXPECT_TRUE(isEntityRow(world, 11));
    EXPECT_FALSE(isEntityRow(world, 12));
    EXPECT_FALSE(isEntityRow(world, -1));
}

TEST_F(EntityTest, CopyRowCopiesAllColumnsAndNothingElse) {
    for (int c = 0; c < 31; ++c)
        world.entities[6][c] = static_cast<std::int16_t>(100 + c);
    // A mark in the row after the target, which a copy longer than 31 columns could run into.
    world.entities[8][0] = 5;
    copyRow(world, 7, 6);
    for (int c = 0; c < 31; ++c)
        EXPECT_EQ(world.entities[7][c], 100 + c) << c;
    EXPECT_EQ(world.entities[8][0], 5);
    EXPECT_EQ(world.entities[6][30], 130);
    copyRow(world, 6, 6);
    EXPECT_EQ(world.entities[6][15], 115);
}

} // namespace
