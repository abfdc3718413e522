// Opening and closing menus, and the entry helpers.
#include "model/game_world.h"
#include "model/menu.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Null turns into the visible text <null>, because building a std::u16string from a null pointer
// is undefined; a missing text then fails a comparison with a readable message.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override { initWorld(world, qmtest::testModule()); }
    qmtest::FakeBackend fake;
    GameWorld world;
};

TEST_F(MenuTest, OpeningAMenuClearsThePendingChoiceAndAsksForACursorReset) {
    // A stale choice is planted first, so the 0 expected below can only come from openMenu.
    world.menuChoice = 3;
    GameWorld& result = openMenu(world, &world.statsList, &world.statsValues);
    EXPECT_EQ(&result, &world);
    EXPECT_EQ(world.currentMenu, &world.statsList);
    EXPECT_EQ(world.currentMenuValues, &world.statsValues);
    EXPECT_EQ(world.menuChoice, 0);
    EXPECT_EQ(world.menuReset, 1);

    // Another menu without values drops the old value list.
    world.menuReset = 0;
    // The choice is now negative and menuReset was put back to 0 by hand, so the second call has
    // to write both again.
    world.menuChoice = -1;
    openMenu(world, &world.gameMenu);
    EXPECT_EQ(world.currentMenu, &world.gameMenu);
    EXPECT_EQ(world.currentMenuValues, nullptr);
    EXPECT_EQ(world.menuChoice, 0);
    EXPECT_EQ(world.menuReset, 1);

    // Opening none closes it.
    world.menuChoice = 2;
    openMenu(world, nullptr, nullptr);
    EXPECT_EQ(world.currentMenu, nullptr);
    EXPECT_EQ(world.currentMenuValues, nullptr);
    EXPECT_EQ(world.menuChoice, 0);
}

TEST_F(MenuTest, EntryTextsAreCutToTheirBuffersAndEndTheMenuWhenEmpty) {
    EXPECT_TRUE(setMenuText(world.inventoryList, 1, u"Potion"));
    // This text has 36 characters and loses its last two; the call still returns true, so a cut
    // does not count as a failure.
    EXPECT_TRUE(setMenuText(world.inventoryList, 2, u"A sword with a very long name indeed"));
    EXPECT_EQ(str(menuText(world.inventoryList, 2)), u"A sword with a very long name inde"); // 34 characters
    // Entry 0 already holds text from the world's setup, which makes three with entries 1 and 2.
    EXPECT_EQ(menuEntryCount(&world.inventoryList), 3);

    // Entry 2 keeps its text, but the count stops at the emptied entry 1 and leaves only entry 0.
    EXPECT_TRUE(setMenuText(world.inventoryList, 1, u""));
    EXPECT_EQ(menuEntryCount(&world.inventoryList), 1); // the list ends at the first empty entry

    EXPECT_FALSE(setMenuText(world.inventoryList, 25, u"x")); // the null end entry
    EXPECT_FALSE(setMenuText(world.inventoryList, 40, u"x"));
    EXPECT_EQ(menuText(world.inventoryList, 25), nullptr);
    EXPECT_EQ(menuText(world.inventoryList, -1), nullptr);
    EXPECT_EQ(menuEntryCount(nullptr), 0);
}

} // namespace
