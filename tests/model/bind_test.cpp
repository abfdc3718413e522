// configureWorld and bindLevel: the key codes and view size, and the binding to a level's tables.
#include "model/game_world.h"
#include "model/level_data.h"
#include "model/text.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a world takes its settings from configureWorld and its tables from bindLevel, and how
// unbindLevel lets the tables go. The fixture initialises and configures the world, and a test
// then binds levels built from a recipe. The world points into the level's tables and does not own
// them, so several tests free a level at a chosen moment and look at what the world still holds.
// Progress, menus and random state belong to the world and outlive a change of level. str turns a
// null pointer into a marker text, since a string must not be constructed from null.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Settings not named here take the defaults of the settings type, so this is a complete
// configuration and not just a change of size.
void configureFor(GameWorld& world, std::int32_t width, std::int32_t playfield, std::int32_t seed = 1234) {
    configureWorld(world, {.seed = seed, .screenWidth = width, .playfieldHeight = playfield});
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initWorld(world, qmtest::testModule());
        configureFor(world, 240, 272);
    }
    // Declared before the world, so it is constructed first and destroyed last.
    qmtest::FakeBackend fake;
    GameWorld world;
};

TEST_F(WorldTest, ConfigureStoresEachValueInItsOwnField) {
    // Distinct values, so that a setting stored in another's field shows.
    configureWorld(world, {.upKey = 1,
                           .downKey = 2,
                           .rightKey = 3,
                           .leftKey = 4,
                           .startKey = 5,
                           .menuCode = 6,
                           .aKey = 7,
                           .bKey = 8,
                           .upRightCode = 9,
                           .upLeftCode = 10,
                           .downRightCode = 11,
                           .downLeftCode = 12,
                           .seed = 13,
                           .tilePixels = 48,
                           .unitsPerPixel = 14,
                           .unitsPerTile = 15});
    EXPECT_EQ(world.upCommand, 1);
    EXPECT_EQ(world.downCommand, 2);
    EXPECT_EQ(world.rightCommand, 3);
    EXPECT_EQ(world.leftCommand, 4);
    // From here some settings feed fields of another name: startKey goes to the action command,
    // aKey to the next quick item and bKey to using it.
    EXPECT_EQ(world.actionCommand, 5);
    EXPECT_EQ(world.menuCommand, 6);
    EXPECT_EQ(world.nextQuickItemCommand, 7);
    EXPECT_EQ(world.useQuickItemCommand, 8);
    EXPECT_EQ(world.upRightCommand, 9);
    EXPECT_EQ(world.upLeftCommand, 10);
    EXPECT_EQ(world.downRightCommand, 11);
    EXPECT_EQ(world.downLeftCommand, 12);
    EXPECT_EQ(world.randomSeed, 13);
    EXPECT_EQ(world.tilePixels, 48);
    EXPECT_EQ(world.unitsPerPixel, 14);
    EXPECT_EQ(world.unitsPerTile, 15);
}

TEST_F(WorldTest, ViewSizeIsTheScreenInTilesRoundedUpAndAtMostSix) {
    struct Case {
        std::int32_t width, playfield;
        std::int16_t columns, rows;
    } cases[] = {
        {240, 272, 5, 6}, // the handheld: 240 / 48 exactly, 272 / 48 = 5.67 up to 6
        {480, 592, 6, 6}, // twice the screen still shows 6 tiles, not 10
        {240, 288, 5, 6}, // a 336-pixel screen: exactly 6 rows
        {240, 289, 5, 6}, // 337 pixels would round up to 7, cut to 6
        {241, 240, 6, 5}, {48, 47, 1, 1}, {0, 0, 0, 0},
    };
    // The results match (pixels + 47) / 48 in whole numbers, limited to 6. A width of 241 gives
    // 288 / 48 = 6, a playfield of 47 gives 94 / 48 = 1, and 0 stays 0. The world is the same
    // throughout, so each configuration must also replace the view size of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.playfield);
        configureFor(world, c.width, c.playfield);
        EXPECT_EQ(world.viewColumns, c.columns);
        EXPECT_EQ(world.viewRows, c.rows);
    }
}

TEST_F(WorldTest, BindPointsIntoTheLevelAndDistributesTheTrailer) {
    qmtest::LevelRecipe want;
    want.levelNumber = 3;
    want.mapWidth = 7;
    want.mapHeight = 5;
    // By position: 0 is the player row, 2 the spawn marker row, 3 and 4 the first projectile row
    // and their count, 5 the template block, 8 the introduction's text index, 9 and 10 the next
    // item id and how many are left, 11 and 12 the same for name slots. 99, 98 and 97 sit in
    // positions 1, 6 and 7, which no field checked below reads, so a shifted index shows.
    want.trailer = {1, 99, 2, 8, 3, 11, 98, 97, 2, 6, 4, 3, 1};
    auto level = qmtest::makeLevel(want);
    level->entities[1][16] = 5; // the weapon the hero had in the level data

    ASSERT_TRUE(bindLevel(world, *level));

    EXPECT_EQ(world.currentLevel, 3);
    EXPECT_EQ(world.textCount, 4);
    EXPECT_EQ(world.entityCount, 12);
    EXPECT_EQ(world.kindCount, 4);
    EXPECT_EQ(world.animationCount, 5);
    EXPECT_EQ(world.tileTypeCount, 2);
    EXPECT_EQ(world.playerRow, 1);
    EXPECT_EQ(world.spawnMarkerRow, 2);
    EXPECT_EQ(world.projectileFirstRow, 8);
    EXPECT_EQ(world.projectileRowCount, 3);
    EXPECT_EQ(world.templateBlockFirstRow, 11);
    EXPECT_EQ(world.nextItemId, 6);
    EXPECT_EQ(world.itemIdsLeft, 4);
    EXPECT_EQ(world.nextNameSlot, 3);
    EXPECT_EQ(world.nameSlotsLeft, 1);
    EXPECT_EQ(world.mapWidth, 7);
    EXPECT_EQ(world.mapHeight, 5);
    // Sizes in units are tiles times 240, so 7 x 5 tiles become 1680 x 1200.
    EXPECT_EQ(world.mapWidthUnits, 7 * 240);
    EXPECT_EQ(world.mapHeightUnits, 5 * 240);
    // Binding put -1 over the 5 set above, in the row that trailer position 0 names. The table is
    // shared, so the level's own data has changed too.
    EXPECT_EQ(world.entities[1][16], -1);

    // The world shares the level's tables: a change on either side shows on the other.
    world.entities[4][1] = 777;
    EXPECT_EQ(level->entities[4][1], 777);
    level->kinds[2][0] = 6;
    EXPECT_EQ(world.kinds[2][0], 6);
    EXPECT_EQ(world.tileTypes[0][2], 1);
    // Each map cell takes two values in its row, so 2 * 6 + 1 is the second value of column 6, and
    // row 4 makes it the last cell of the 7 x 5 map.
    EXPECT_EQ(world.mapCells[4][2 * 6 + 1], -1);
    // Compares addresses: the world refers to the level's string and makes no copy.
    EXPECT_EQ(world.texts[1], level->texts[1].get());
    EXPECT_EQ(world.animations, level->animations.rows.data());
}

TEST_F(WorldTest, TheTextBoxShowsTheIntroductionRightAfterBinding) {
    qmtest::LevelRecipe want;
    // Position 8 picks the introduction by its index in the level's texts; index 3 of the default
    // recipe is "Potion".
    want.trailer[8] = 3;
    auto level = qmtest::makeLevel(want);
    ASSERT_TRUE(bindLevel(world, *level));
    EXPECT_EQ(str(world.introText), u"Potion");
    EXPECT_EQ(world.textBox, world.introText);
    EXPECT_EQ(world.textBox, level->texts[3].get()); // shown, not copied
}

TEST_F(WorldTest, ASecondLevelKeepsProgressMenusAndRandomStateButResetsTheStyle) {
    auto first = qmtest::makeLevel();
    ASSERT_TRUE(bindLevel(world, *first));
    world.levelsUnlocked = 3;
    world.messageStyle = -2;
    textCopy(world.messageBuffer, u"XP15");
    // The message points into the world's own buffer, not into a level's text, so it can outlive
    // the first level.
    world.message = world.messageBuffer;
    setMenuText(world.upgradeMenu, 1, u"Upgrade STR");
    Menu* gameMenuEntries = &world.gameMenu;
    // The address is kept as well as the text, because a menu built afresh would read the same.
    char16_t* quitEntry = world.gameMenu.entries[6];
    world.randomSeed = 4242;
    world.textBox = nullptr; // the player read the first introduction

    qmtest::LevelRecipe want;
    want.levelNumber = 2;
    want.texts = {u"The forest is dark.", u"Hero"};
    auto second = qmtest::makeLevel(want);
    // Until the next bind the world's table pointers dangle, so bindLevel must replace them
    // without reading through them.
    first.reset(); // the shell frees the old level before the next one binds
    ASSERT_TRUE(bindLevel(world, *second));

    EXPECT_EQ(world.currentLevel, 2);
    EXPECT_EQ(world.levelsUnlocked, 3);
    // The style is the one value set above that binding puts back; the -2 must not carry over.
    EXPECT_EQ(world.messageStyle, -999);
    EXPECT_EQ(str(world.message), u"XP15");
    EXPECT_EQ(world.randomSeed, 4242);
    EXPECT_EQ(&world.gameMenu, gameMenuEntries);
    EXPECT_EQ(world.gameMenu.entries[6], quitEntry);
    EXPECT_EQ(str(world.gameMenu.entries[6]), u"Quit Game");
    EXPECT_EQ(str(world.upgradeMenu.entries[1]), u"Upgrade STR");
    EXPECT_EQ(str(world.textBox), u"The forest is dark.");
}

// The count of shots in flight is the new level's own: a shot still flying when the last level
// was left does not stay counted, which would leave a pool row less to shoot with every time.
TEST_F(WorldTest, TheShotsInFlightAreCountedAfreshForEveryLevel) {
    auto first = qmtest::makeLevel();
    ASSERT_TRUE(bindLevel(world, *first));
    first->entities[8][0] = 2; // a shot flying in the pool (rows 8 and 9)
    // Set by hand because the level is already bound, and only binding counts the pool.
    world.projectileActive = 1;

    auto second = qmtest::makeLevel();
    first.reset();
    ASSERT_TRUE(bindLevel(world, *second));
    EXPECT_EQ(world.projectileActive, 0) << "the new level's pool is empty";

    auto third = qmtest::makeLevel();
    third->entities[9][0] = 3; // a level whose data starts with a shot in its pool
    second.reset();
    ASSERT_TRUE(bindLevel(world, *third));
    // The count comes from the pool rows of the new table. Row 9 holds 3 in column 0 and counts as
    // one shot, not as three.
    EXPECT_EQ(world.projectileActive, 1);
}

TEST_F(WorldTest, ALevelOfTheWrongShapeIsRefusedAndTheWorldStaysAsItWas) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(LevelData&);
        const char* says;
    } cases[] = {
        {"entity columns", [](LevelData& l) { l.entities.resize(l.entityCount, 30); },
         "entity table has 30 columns"},
        {"entity count", [](LevelData& l) { l.entityCount = 20; }, "entity table has 12 rows"},
        {"kind columns", [](LevelData& l) { l.kinds.resize(l.kindCount, 4); }, "kind table has 4 columns"},
        {"text count", [](LevelData& l) { l.textCount = 9; }, "text table holds 4 texts"},
        {"map rows", [](LevelData& l) { l.mapRows = 9; }, "map table has 3 rows"},
        {"player row", [](LevelData& l) { l.trailer[0] = 12; }, "player row 12 is outside"},
        {"negative player row", [](LevelData& l) { l.trailer[0] = -1; }, "player row -1 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, so that only one thing is wrong at a time. Most cases make
        // a count disagree with its table; the player row cases leave the tables intact and name
        // row 12, one past the last of 12 rows, or row -1.
        auto level = qmtest::makeLevel();
        c.spoil(*level);
        std::string error;
        EXPECT_FALSE(bindLevel(world, *level, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // No level has been bound in this test, so an unchanged world has null tables and player
        // row -1. The checks must therefore all come before the first write to the world.
        EXPECT_EQ(world.entities, nullptr);
        EXPECT_EQ(world.textBox, nullptr);
        EXPECT_EQ(world.playerRow, -1);
    }
}

TEST_F(WorldTest, AnIntroductionIndexOutsideTheTextsShowsNothing) {
    qmtest::LevelRecipe want;
    // The default recipe has four texts, 0 to 3. Unlike a bad player row, a bad introduction index
    // does not refuse the level.
    want.trailer[8] = 200;
    auto level = qmtest::makeLevel(want);
    ASSERT_TRUE(bindLevel(world, *level));
    EXPECT_EQ(world.introText, nullptr);
    EXPECT_EQ(world.textBox, nullptr);
    // Looking up a text checks the index at both ends and gives null, so -1 and 4, one past the
    // last, are allowed arguments.
    EXPECT_EQ(world.texts[-1], nullptr);
    EXPECT_EQ(world.texts[4], nullptr);
    EXPECT_EQ(world.texts.slot(4), nullptr);
}

TEST_F(WorldTest, UnbindingDropsEveryPointerIntoTheLevel) {
    auto level = qmtest::makeLevel();
    ASSERT_TRUE(bindLevel(world, *level));
    world.levelsUnlocked = 2;
    // Freed before unbinding, so unbindLevel may only reset the pointers and must not read the
    // tables behind them.
    level.reset();
    unbindLevel(world);
    EXPECT_FALSE(world.texts);
    EXPECT_EQ(world.entities, nullptr);
    EXPECT_EQ(world.kinds, nullptr);
    EXPECT_EQ(world.mapCells, nullptr);
    EXPECT_EQ(world.introText, nullptr);
    EXPECT_EQ(world.textBox, nullptr);
    EXPECT_EQ(world.entityCount, 0);
    // Progress is the world's own and stays when the level goes.
    EXPECT_EQ(world.levelsUnlocked, 2);
}

} // namespace
