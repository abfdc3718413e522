// What the world's menus do with a choice, in a running fixture level.
#include "model/text.h"
#include "rules/menu_dispatch.h"
#include "shell_harness.h"

namespace shelltest {
namespace {

// Each test begins in level one of class 2 with the introduction closed, so no text box is left
// over to disturb the checks. Most tests call the dispatcher directly through choose(), without a
// tick, so the request flags it raises can be read before the shell takes them.
class Dispatch : public Shell {
  public:
    void SetUp() override {
        Shell::SetUp();
        start();
        newGame(2);
        key(13); // the introduction closes
    }
    // Opens the menu, makes the choice and lets the world act on it once.
    void choose(Menu& menu, std::int32_t choice) {
        openMenu(world(), &menu, nullptr);
        // Written straight into the world, so neither the cursor nor a key takes part, and choices
        // that no entry offers, such as 7 in the game menu, can be tried as well.
        world().menuChoice = choice;
        dispatchMenuChoice(world());
    }
};

// The rows share one world and run in order, so state carries over. "own inventory back" has to
// come before "trade Buy", which leaves inventoryMode at 1, and in that mode going back closes the
// menus instead of returning to the game menu.
TEST_F(Dispatch, MenusAndTheirChoices) {
    GameWorld& w = world();
    struct Case {
        const char* what;
        Menu GameWorld::*menu;
        std::int32_t choice;
        Menu GameWorld::*after; // null: closed
        bool pending;           // the choice stays for the next update
    } cases[] = {
        {"game menu back", &GameWorld::gameMenu, -1, nullptr, false},
        {"Inventory lists the own inventory", &GameWorld::gameMenu, 1, &GameWorld::inventoryList, false},
        {"Stats lists the stats", &GameWorld::gameMenu, 2, &GameWorld::statsList, false},
        {"Quests list the quest log", &GameWorld::gameMenu, 3, &GameWorld::questList, false},
        {"no seventh entry", &GameWorld::gameMenu, 7, &GameWorld::gameMenu, true},
        {"quest list back", &GameWorld::questList, -1, &GameWorld::gameMenu, false},
        {"stats back", &GameWorld::statsList, -1, &GameWorld::gameMenu, false},
        {"a stat past the list", &GameWorld::statsList, 9, &GameWorld::statsList, true},
        {"own inventory back", &GameWorld::inventoryList, -1, &GameWorld::gameMenu, false},
        {"item menu use ends on the list", &GameWorld::itemMenu, 1, &GameWorld::inventoryList, false},
        {"trade back", &GameWorld::tradeMenu, -1, nullptr, false},
        {"trade Buy lists the stock", &GameWorld::tradeMenu, 1, &GameWorld::inventoryList, false},
        {"travel No", &GameWorld::travelMenu, 2, nullptr, false},
        {"travel back", &GameWorld::travelMenu, -1, nullptr, false},
        {"the shell's main menu is not the world's", &GameWorld::mainMenu, 3, &GameWorld::mainMenu, true},
    };
    for (const auto& c : cases) {
        choose(w.*c.menu, c.choice);
        EXPECT_EQ(w.currentMenu, c.after ? &(w.*c.after) : nullptr) << c.what;
        // A handled choice is reset to 0, while one the dispatcher does not know stays: 7 in the
        // game menu leaves both the 7 and the open menu in place.
        EXPECT_EQ(w.menuChoice, c.pending ? c.choice : 0) << c.what;
    }
    EXPECT_EQ(w.inventoryMode, 1) << "the last list built was the trader's stock";
    // No row picks Save, Quit Game or a confirmed travel, so these flags must still be 0.
    EXPECT_EQ(w.saveRequested, 0);
    EXPECT_EQ(w.quitRequested, 0);
    EXPECT_EQ(w.travelRequest, 0);
    EXPECT_EQ(w.textBox, nullptr);
}

TEST_F(Dispatch, GameMenuRequestsAndTheIntroduction) {
    GameWorld& w = world();
    choose(w.gameMenu, 4); // "Save"
    EXPECT_EQ(w.saveRequested, 1);
    EXPECT_EQ(w.currentMenu, nullptr);
    choose(w.gameMenu, 5); // "Intro"
    EXPECT_EQ(w.currentMenu, nullptr);
    EXPECT_EQ(text(w.textBox), intro(2, 1));
    w.textBox = nullptr;
    choose(w.gameMenu, 6); // "Quit Game"
    EXPECT_EQ(w.quitRequested, 1);
    EXPECT_EQ(w.currentMenu, nullptr);
}

TEST_F(Dispatch, TradeListsBackOutOfTheMenus) {
    GameWorld& w = world();
    for (std::uint8_t mode : {1, 2}) {
        // Set by hand in place of a visit to the trade menu; the mode decides where going back
        // from the shared inventory list leads.
        w.inventoryMode = mode;
        choose(w.inventoryList, -1);
        EXPECT_EQ(w.currentMenu, nullptr) << "mode " << int(mode);
    }
}

TEST_F(Dispatch, TravelIsConfirmedForTheShell) {
    GameWorld& w = world();
    w.travelDestination = 3;
    choose(w.travelMenu, 1);
    // The request carries the destination's level number itself, here 3, and not a plain yes.
    EXPECT_EQ(w.travelRequest, 3);
    EXPECT_EQ(w.currentMenu, nullptr);
}

TEST_F(Dispatch, AStatOpensItsUpgradeQuestion) {
    GameWorld& w = world();
    choose(w.statsList, 1);
    EXPECT_EQ(w.currentMenu, &w.upgradeMenu);
    EXPECT_EQ(w.upgradeChoice, 1);
    EXPECT_EQ(text(menuText(w.upgradeMenu, 1)), u"Upgrade HP/MAX");
    // The same menu is opened for a second stat, so the label has to be rewritten each time and
    // not kept from HP/MAX.
    choose(w.statsList, 3);
    EXPECT_EQ(text(menuText(w.upgradeMenu, 1)), u"Upgrade STR");
    // Entry 0 is the title, which is why the upgrade line is read at index 1.
    EXPECT_EQ(entries(&w.upgradeMenu), (std::vector<std::u16string>{u"Upgrade", u"Upgrade STR", u"No"}));
}

TEST_F(Dispatch, AQuestOfThisLevelShowsItsTextOthersLeadBack) {
    GameWorld& w = world();
    // Points into the live entity table, so each write below changes what the next dispatch sees.
    // The steps restore the previous field before breaking another, so that one condition at a
    // time turns the quest away.
    std::int16_t* quest = w.entities[6]; // the hero's one quest-log row
    quest[col::Kind] = 1;
    quest[col::QuestLevel] = w.currentLevel;
    quest[col::QuestTakeText] = 3; // "Potion"
    choose(w.questList, 1);
    EXPECT_EQ(w.currentMenu, nullptr);
    EXPECT_EQ(text(w.textBox), u"Potion");

    w.textBox = nullptr;
    quest[col::QuestLevel] = static_cast<std::int16_t>(w.currentLevel + 1);
    choose(w.questList, 1);
    EXPECT_EQ(w.currentMenu, &w.gameMenu) << "a quest of another level";
    quest[col::QuestLevel] = w.currentLevel;
    quest[col::Kind] = -1;
    choose(w.questList, 1);
    EXPECT_EQ(w.currentMenu, &w.gameMenu) << "an empty log row";
    quest[col::Kind] = 1;
    choose(w.questList, 2);
    EXPECT_EQ(w.currentMenu, &w.gameMenu) << "the log has one row";
    // The hero's own row says where the log starts; 5000 lies past the table, so the dispatcher
    // has to check the row number before it reads the quest.
    w.entities[w.playerRow][col::FirstQuestLog] = 5000;
    choose(w.questList, 1);
    EXPECT_EQ(w.currentMenu, &w.gameMenu) << "a log outside the table";
    // Still null after all four refusals, so none of them showed a text on the way back.
    EXPECT_EQ(w.textBox, nullptr);
}

TEST_F(Dispatch, TheWorldUpdateActsOnTheGameMenuAndTheShellReturnsToTheMainMenu) {
    GameApp& a = *app;
    keyDown('M');
    ASSERT_EQ(world().currentMenu, &world().gameMenu);
    a.cursor.cursorRow = 6; // "Quit Game"
    keyDown(13);
    // The key only records the cursor's row as the choice; the menu is acted on in the tick that
    // follows.
    EXPECT_EQ(world().menuChoice, 6);
    tick();
    // Raised by the world update and taken by the shell within the same tick, so only its effects
    // remain to be seen.
    EXPECT_EQ(world().quitRequested, 0);
    EXPECT_EQ(a.levelActive, 0);
    EXPECT_EQ(a.levelLoaded, 0);
    EXPECT_EQ(world().currentMenu, &world().mainMenu);
}

} // namespace
} // namespace shelltest
