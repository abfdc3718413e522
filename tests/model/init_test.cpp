// initWorld: every menu and list with its texts and capacities, the column names, what a record in
// use lets go of, texts cut to their buffers, and release.
#include "model/game_world.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks what initWorld builds, what it resets in a world already used, and what releaseWorld
// frees. One table describes each menu's texts and capacities, and the tests for contents, cutting
// and release all walk it. The texts come from the fake backend's strings, so a test that wants
// other texts changes them before it calls initWorld. str turns a null pointer into a marker text,
// so a null entry fails a comparison instead of crashing it.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// The menu is named by a pointer to member and looked up as world.*c.menu, so the table is tied to
// no particular world. entries and capacities run in parallel, and a capacity includes the
// terminating zero.
struct MenuCase {
    const char* name;
    Menu GameWorld::*menu;
    std::vector<std::u16string> entries; // title first; "" for an empty buffer
    std::vector<std::int32_t> capacities;
};

// Takes the capacity first and the number of entries second, the reverse of the vector constructor
// it calls.
std::vector<std::int32_t> same(std::int32_t capacity, std::size_t n) {
    return std::vector<std::int32_t>(n, capacity);
}
// Gives the title followed by empty strings: 24 blanks make 25 entries, which is the count the
// capacities beside it must have.
std::vector<std::u16string> titled(std::u16string title, std::size_t blanks) {
    std::vector<std::u16string> v{std::move(title)};
    v.resize(blanks + 1);
    return v;
}

const std::vector<MenuCase>& menuCases() {
    // Built on the first call and kept, so the returned reference stays valid. The travel menu is
    // the one with mixed capacities; its first entry has room for one character and the
    // terminator.
    static const std::vector<MenuCase> cases = {
        {"mainMenu",
         &GameWorld::mainMenu,
         {u"Main Menu", u"Continue", u"New", u"Quit Game", u"Options"},
         same(15, 5)},
        {"newGameMenu", &GameWorld::newGameMenu, {u"New Game", u"Delete Old?", u"No"}, same(15, 3)},
        {"gameMenu",
         &GameWorld::gameMenu,
         {u"Menu", u"Inventory", u"Stats", u"Quests", u"Save", u"Intro", u"Quit Game"},
         same(15, 7)},
        {"itemMenu", &GameWorld::itemMenu, {u"<Item>", u"Equip/Use", u"Unequip", u"Drop"}, same(35, 4)},
        {"detailNames", &GameWorld::detailNames, std::vector<std::u16string>(9), same(35, 9)},
        {"detailValues", &GameWorld::detailValues, std::vector<std::u16string>(9), same(35, 9)},
        {"inventoryList", &GameWorld::inventoryList, titled(u"ItemList", 24), same(35, 25)},
        {"tradeMenu", &GameWorld::tradeMenu, {u"Trade", u"Buy", u"Sell"}, same(15, 3)},
        {"buyMenu", &GameWorld::buyMenu, {u"<Item>", u"Buy One", u"Buy Five", u"Details"}, same(35, 4)},
        {"sellMenu", &GameWorld::sellMenu, {u"<Item>", u"Sell One", u"Sell All", u"Details"}, same(35, 4)},
        {"statsList",
         &GameWorld::statsList,
         {u"Stats", u"HP/MAX", u"MP/MAX", u"STR", u"DEX", u"DEF", u"SPD", u"STL"},
         same(15, 8)},
        {"statsValues", &GameWorld::statsValues, std::vector<std::u16string>(8), same(35, 8)},
        {"questList", &GameWorld::questList, titled(u"Quests", 8), same(35, 9)},
        {"travelMenu", &GameWorld::travelMenu, {u"a", u"Save And Travel?", u"No"}, {2, 35, 7}},
        {"upgradeMenu", &GameWorld::upgradeMenu, {u"Upgrade", u"Upgrade", u"No"}, same(35, 3)},
        {"infoLines", &GameWorld::infoLines, std::vector<std::u16string>(4), same(100, 4)},
    };
    return cases;
}

// The fixture leaves initWorld to the tests, because some first change the strings or pass no
// module.
class InitWorldTest : public ::testing::Test {
  protected:
    qmtest::FakeBackend fake;
    GameWorld world;
};

TEST_F(InitWorldTest, EveryMenuHasItsTextsCapacitiesAndNullEnd) {
    initWorld(world, qmtest::testModule());
    for (const auto& c : menuCases()) {
        SCOPED_TRACE(c.name);
        const Menu& menu = world.*c.menu;
        // One more than the texts, for the null pointer that ends the list.
        ASSERT_EQ(menu.entries.size(), c.entries.size() + 1);
        EXPECT_EQ(menu.entries.back(), nullptr);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // A blank entry is a real buffer with an empty text; null only marks the end. ASSERT
            // protects the reads that follow.
            ASSERT_NE(menu.entries[i], nullptr) << "entry " << i;
            EXPECT_EQ(str(menu.entries[i]), c.entries[i]) << "entry " << i;
            EXPECT_EQ(menu.capacity(i), c.capacities[i]) << "entry " << i;
        }
    }
}

TEST_F(InitWorldTest, EntryCountsEndAtTheFirstEmptyEntry) {
    initWorld(world, qmtest::testModule());
    // The title counts as an entry, so the main menu's four choices give 5.
    EXPECT_EQ(menuEntryCount(&world.mainMenu), 5);
    EXPECT_EQ(menuEntryCount(&world.gameMenu), 7);
    EXPECT_EQ(menuEntryCount(&world.inventoryList), 1); // the title only, until the list is built
    EXPECT_EQ(menuEntryCount(&world.questList), 1);
    // All nine buffers exist, but the first is empty, so counting stops at once.
    EXPECT_EQ(menuEntryCount(&world.detailNames), 0);
    EXPECT_EQ(menuEntryCount(&world.travelMenu), 3);
}

TEST_F(InitWorldTest, ColumnNamesByColumnNumber) {
    initWorld(world, qmtest::testModule());
    // Columns not listed here, 0 to 9 and 17, must have a null name rather than an empty one.
    const std::map<int, std::u16string> named = {{10, u"HP"},  {11, u"STL"}, {12, u"MP"},  {13, u"STR"},
                                                 {14, u"DEX"}, {15, u"DEF"}, {16, u"WPN"}, {18, u"PTS"},
                                                 {19, u"SPD"}, {20, u"LVL"}, {21, u"XP"},  {22, u"MNY"}};
    // ASSERT, because the loop below indexes all 23 columns.
    ASSERT_EQ(world.columnNames.size(), 23u);
    for (int column = 0; column < 23; ++column) {
        SCOPED_TRACE(column);
        auto it = named.find(column);
        if (it == named.end())
            EXPECT_EQ(world.columnNames[column], nullptr);
        else
            EXPECT_EQ(str(world.columnNames[column].get()), it->second);
    }
    EXPECT_EQ(str(world.notAvailableText.get()), u"<N/A>");
}

TEST_F(InitWorldTest, LongTextsAreCutToTheirBuffers) {
    // Every string becomes 200 characters, longer than any buffer in the table. This has to happen
    // before initWorld, which does the loading.
    for (auto& [number, text] : fake.strings)
        text = std::u16string(200, u'W');
    initWorld(world, qmtest::testModule());
    for (const auto& c : menuCases()) {
        SCOPED_TRACE(c.name);
        const Menu& menu = world.*c.menu;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            if (c.entries[i].empty()) continue; // blank buffers load nothing
            // One unit goes to the terminating zero: a capacity of 15 keeps 14 characters, and 100
            // keeps 99.
            std::int32_t expected = c.capacities[i] - 1;
            if (c.menu == &GameWorld::travelMenu && i == 0) expected = 1; // written directly, not loaded
            EXPECT_EQ(textLength(menu.entries[i]), expected) << "entry " << i;
        }
    }
    // Six characters are kept here and for the column name below, so these buffers hold seven
    // units with the terminator.
    EXPECT_EQ(textLength(world.notAvailableText.get()), 6);
    EXPECT_EQ(textLength(world.columnNames[10].get()), 6);
    // A cut string of W's would also have length 1, so the text itself is compared.
    EXPECT_EQ(str(world.travelMenu.entries[0]), u"a");
}

// Every field's initial value is held to by the rules' tests, which play a record used before
// against a new one (random_walk_test.cpp); here, what a record that was in use lets go of.
TEST_F(InitWorldTest, ARecordInUseLetsGoOfItsLevelAndItsWindows) {
    auto level = qmtest::makeLevel({});
    ASSERT_TRUE(bindLevel(world, *level));
    // All three point at a string literal, which is not heap memory: initWorld may drop these
    // pointers but must not free them.
    world.message = world.textBox = world.introText = u"stale";
    world.currentMenu = world.currentMenuValues = &world.gameMenu;

    // Called on a bound world without unbinding or releasing it first, so initWorld has to clear
    // the old pointers itself.
    initWorld(world, qmtest::testModule());

    EXPECT_EQ(world.module, qmtest::testModule());
    EXPECT_FALSE(world.texts) << "no level's texts";
    EXPECT_EQ(world.entities, nullptr);
    EXPECT_EQ(world.kinds, nullptr);
    EXPECT_EQ(world.animations, nullptr);
    EXPECT_EQ(world.tileTypes, nullptr);
    EXPECT_EQ(world.mapCells, nullptr);
    EXPECT_EQ(world.message, nullptr);
    EXPECT_EQ(world.textBox, nullptr);
    EXPECT_EQ(world.introText, nullptr);
    EXPECT_EQ(world.currentMenu, nullptr);
    EXPECT_EQ(world.currentMenuValues, nullptr);
}

TEST_F(InitWorldTest, WithoutAnApplicationTheMenusExistButTextsStayEmpty) {
    initWorld(world, std::nullopt);
    // Five entries and the null end are there even though no text could be loaded.
    EXPECT_EQ(world.mainMenu.entries.size(), 6u);
    EXPECT_EQ(world.mainMenu.entries[0][0], 0);
    // This title needs no module because it is written directly; the loader is not called at all,
    // as the next check shows.
    EXPECT_EQ(str(world.travelMenu.entries[0]), u"a");
    EXPECT_EQ(fake.loadStringCalls, 0);

    char16_t buffer[8] = u"keep";
    // Without a module the result is -1 and the buffer keeps its text. That differs from an
    // unknown text number, which gives 0 and empties the buffer.
    EXPECT_EQ(loadText(world, kTextMainMenu, buffer), -1);
    EXPECT_EQ(str(buffer), u"keep");
}

TEST_F(InitWorldTest, LoadTextReportsWhatTheStringLoaderCopied) {
    initWorld(world, qmtest::testModule());
    // Six units hold five characters and the terminator. The filling of x's shows whether the
    // buffer was really written.
    char16_t buffer[6] = u"xxxxx";
    EXPECT_EQ(loadText(world, kTextInventory, buffer), 5); // "Inventory" cut to 5 characters
    EXPECT_EQ(str(buffer), u"Inven");
    EXPECT_EQ(loadText(world, 6, buffer), 0); // no text 6: the buffer is emptied
    EXPECT_EQ(buffer[0], 0);

    std::unique_ptr<char16_t[]> slot;
    // This variant allocates the buffer and hands it over in slot; 35 is its capacity, while the
    // result is the number of characters copied.
    EXPECT_EQ(loadNewText(world, kTextSaved, slot, 35), 5);
    EXPECT_EQ(str(slot.get()), u"Saved");
}

TEST_F(InitWorldTest, ReleaseFreesEverythingAndDropsPointersIntoIt) {
    initWorld(world, qmtest::testModule());
    auto level = qmtest::makeLevel();
    ASSERT_TRUE(bindLevel(world, *level));
    textCopy(world.messageBuffer, u"Saved");
    // The message points into the world's own buffer and the current menus at its own menus.
    // Release must reset all of them, or they would refer to contents that are gone.
    world.message = world.messageBuffer;
    world.currentMenu = &world.statsList;
    world.currentMenuValues = &world.statsValues;

    releaseWorld(world);

    for (const auto& c : menuCases()) {
        SCOPED_TRACE(c.name);
        // entries holds plain pointers into the memory that buffers owns, so both have to be
        // emptied together.
        EXPECT_TRUE((world.*c.menu).entries.empty());
        EXPECT_TRUE((world.*c.menu).buffers.empty());
    }
    EXPECT_TRUE(world.columnNames.empty());
    EXPECT_EQ(world.notAvailableText, nullptr);
    EXPECT_EQ(world.message, nullptr);
    EXPECT_EQ(world.currentMenu, nullptr);
    EXPECT_EQ(world.currentMenuValues, nullptr);
    EXPECT_EQ(world.textBox, nullptr);
    EXPECT_EQ(world.entities, nullptr);
    // The level's tables are not the world's to free.
    EXPECT_EQ(level->entities.rowCount, 12);
    EXPECT_NE(level->texts[0], nullptr);

    // A released world can be initialised again.
    initWorld(world, qmtest::testModule());
    // Checks the last entry of a menu, to show that the texts were loaded again and not just the
    // lists rebuilt.
    EXPECT_EQ(str(world.gameMenu.entries[6]), u"Quit Game");
}

TEST(FreeTextArray, FreesTheEntriesThenTheArray) {
    TextArray array(4);
    // Entries 0 and 2 stay null, so freeing has to cope with gaps.
    array[1] = std::make_unique<char16_t[]>(3);
    array[3] = std::make_unique<char16_t[]>(3);
    freeTextArray(array, 4);
    EXPECT_TRUE(array.empty());
    // The count is still 4 although the array is now empty, so the function must not index by the
    // count alone.
    freeTextArray(array, 4); // nothing left: nothing happens
    EXPECT_TRUE(array.empty());
}

} // namespace
