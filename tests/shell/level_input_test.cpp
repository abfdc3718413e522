// Keys and the stylus in a running level: the held command, the text box, the pad, the corner
// buttons, the quick item, menu rows and the map. The fixture level puts the hero in the middle of
// cell (2, 2), a monster in cell (4, 2) and a potion in cell (1, 1).
#include "render/frame.h"
#include "rules/acquire.h"
#include "rules/notify.h"
#include "shell/flow.h"
#include "shell_harness.h"

namespace shelltest {
namespace {

class InLevel : public Shell {
  public:
    void SetUp() override {
        Shell::SetUp();
        start();
        newGame(0);
        key(13); // the introduction closes
        ASSERT_EQ(world().textBox, nullptr);
        ASSERT_EQ(world().currentMenu, nullptr);
    }
};

TEST_F(InLevel, KeysHoldTheirCommandsUntilAnyKeyIsReleased) {
    GameWorld& w = world();
    ASSERT_EQ(w.upCommand, 38);
    struct Case {
        int key, command;
    } cases[] = {
        {37, 37},  {38, 38},  {39, 39},  {40, 40},  // the arrows
        {'4', 37}, {'8', 40}, {'2', 38}, {'6', 39}, // the digit pad
        {100, 37}, {104, 40}, {98, 38},  {102, 39}, // the numeric keypad
        {'1', 55}, {'3', 57}, {'7', 49}, {'9', 51}, // diagonals: up-left, up-right, down-left, down-right
        {97, 55},  {99, 57},  {103, 49}, {105, 51}, {13, 13}, {'5', 13}, {101, 13}, // attack
        {'Z', 90}, {'X', 88},                                                       // next quick item, use it
    };
    for (const auto& c : cases) {
        keyDown(c.key);
        EXPECT_EQ(w.pendingCommand, c.command) << "key " << c.key;
        send(platform::WM_KEYUP, 'K'); // another key's release drops it all the same
        EXPECT_EQ(w.pendingCommand, -1);
    }
    keyDown(38);
    keyDown('K');
    EXPECT_EQ(w.pendingCommand, 38) << "a key without a meaning leaves the held one";
    EXPECT_EQ(w.currentMenu, nullptr);
}

TEST_F(InLevel, TheSoundKeyWorksInTheLevelButNotInAMenuOrATextBox) {
    GameApp& a = *app;
    keyDown('C');
    EXPECT_EQ(a.soundOn, 0);
    EXPECT_EQ(text(menuText(a.optionsMenu, 1)), u" sound ");
    EXPECT_EQ(world().pendingCommand, -1) << "no command";
    keyDown('C');
    EXPECT_EQ(a.soundOn, 1);
    EXPECT_EQ(text(menuText(a.optionsMenu, 1)), u" sound*");

    openMenu(world(), &world().gameMenu, nullptr);
    keyDown('C');
    EXPECT_EQ(a.soundOn, 1);
    openMenu(world(), nullptr, nullptr);
    world().textBox = world().introText;
    keyDown('C');
    EXPECT_EQ(a.soundOn, 1);
}

TEST_F(InLevel, TheMenuKeysOpenTheGameMenuAndTheClosingKeysCloseTheWorldsMenus) {
    for (int open : {77, int('0'), 96}) {
        keyDown(open);
        ASSERT_EQ(world().currentMenu, &world().gameMenu) << "key " << open;
        for (int other : {int('K'), int('Z')}) {
            keyDown(other);
            EXPECT_EQ(world().currentMenu, &world().gameMenu) << "key " << other << " keeps it";
        }
        keyDown(77);
        EXPECT_EQ(world().currentMenu, nullptr) << "M closes it again";
    }
    for (int closing : {27, int('I'), int('M'), int('Q'), int('T'), int('0'), 96}) {
        openMenu(world(), &world().inventoryList, nullptr);
        keyDown(closing);
        EXPECT_EQ(world().currentMenu, nullptr) << "key " << closing << " closes the inventory";
    }
}

TEST_F(InLevel, TheTextBoxScrollsAndClosesAndAnyTapOnlyClosesIt) {
    GameApp& a = *app;
    world().textBox = world().introText;
    a.cursor.textHasMore = 0;
    keyDown(40);
    EXPECT_EQ(a.cursor.textScroll, 0) << "nothing more below";
    a.cursor.textHasMore = 1;
    keyDown(40);
    keyDown('8');
    EXPECT_EQ(a.cursor.textScroll, 2);
    keyDown(38);
    EXPECT_EQ(a.cursor.textScroll, 1);
    keyDown(38);
    keyDown(38);
    EXPECT_EQ(a.cursor.textScroll, 0) << "not above the top";
    EXPECT_EQ(world().pendingCommand, -1) << "the keys do not reach the level";
    a.cursor.textScroll = 3;
    keyDown(27);
    EXPECT_EQ(world().textBox, nullptr);
    EXPECT_EQ(a.cursor.textScroll, 0);

    world().textBox = world().introText;
    keyDown(13);
    EXPECT_EQ(world().textBox, nullptr);

    world().textBox = world().introText;
    a.cursor.textScroll = 2;
    stylusMove(120, 60);
    EXPECT_NE(world().textBox, nullptr) << "a drag does not close it";
    stylusDown(24, 248); // on the menu button: it only closes the box
    EXPECT_EQ(world().textBox, nullptr);
    EXPECT_EQ(a.cursor.textScroll, 0);
    EXPECT_EQ(world().currentMenu, nullptr);
}

TEST_F(InLevel, PadCells) {
    // The pad: x 96 to 143, y 273 to 319 (the HUD band below the 272-pixel playfield), 16-pixel cells.
    struct Case {
        int x, y, command;
    } cases[] = {
        {96, 273, 55},
        {111, 287, 55},
        {112, 273, 38},
        {127, 287, 38},
        {128, 273, 57},
        {143, 287, 57},
        {96, 288, 37},
        {111, 303, 37},
        {112, 288, 13},
        {127, 303, 13},
        {128, 288, 39},
        {143, 303, 39},
        {96, 304, 49},
        {111, 319, 49},
        {112, 304, 40},
        {127, 319, 40},
        {128, 304, 51},
        {143, 319, 51},
        // just outside: the map's directions instead (the band lies below the hero's row)
        {95, 300, 49},
        {144, 300, 40},
        {120, 272, 40},
    };
    for (const auto& c : cases) {
        stylusDown(c.x, c.y);
        EXPECT_EQ(world().pendingCommand, c.command) << c.x << "," << c.y;
        stylusUp(c.x, c.y);
        EXPECT_EQ(world().pendingCommand, -1);
    }
    stylusDown(100, 280);
    stylusMove(140, 315);
    EXPECT_EQ(world().pendingCommand, 51) << "dragging over the pad changes the direction";
}

TEST_F(InLevel, APadTapActsOnceOnAnOpenMenu) {
    GameApp& a = *app;
    openMenu(world(), &world().gameMenu, nullptr);
    a.cursor.cursorRow = 1, a.cursor.firstVisibleRow = 1, a.cursor.visibleRows = 6;
    stylusDown(120, 310); // down
    EXPECT_EQ(a.cursor.cursorRow, 2);
    EXPECT_EQ(world().pendingCommand, -1);
    stylusMove(120, 310);
    EXPECT_EQ(a.cursor.cursorRow, 2) << "a drag holds the code without moving the cursor again";
    stylusDown(120, 295); // the centre: choose
    EXPECT_EQ(world().menuChoice, 2);
    EXPECT_EQ(world().pendingCommand, -1);
}

TEST_F(InLevel, MapThirdsAroundTheHero) {
    // Thirds around the hero's tile (x 96 to 144, y 112 to 160); cells without a monster.
    struct Case {
        int x, y, command;
    } cases[] = {
        {95, 100, 55},  {96, 100, 38},  {144, 100, 38}, {145, 100, 57}, {120, 111, 38},
        {120, 112, 13}, {120, 160, 13}, {120, 161, 40}, {10, 130, 37},  {200, 130, 39},
        {10, 200, 49},  {200, 200, 51}, {120, 100, 38}, // straight up, in the middle column
        {200, 300, 51},                                 // in the band, outside the pad and the quick item
        {60, 80, 55},                                   // the potion's cell: not a monster
        {-30, -30, 55},                                 // off the map altogether
    };
    for (const auto& c : cases) {
        stylusDown(c.x, c.y);
        EXPECT_EQ(world().pendingCommand, c.command) << c.x << "," << c.y;
    }
    stylusMove(10, 130);
    EXPECT_EQ(world().pendingCommand, 37) << "dragging changes the held direction";
    stylusUp(10, 130);
    EXPECT_EQ(world().pendingCommand, -1);
    keyDown(39);
    send(platform::WM_MOUSEMOVE, 0, point(10, 130)); // a mouse pointing, no button pressed
    EXPECT_EQ(world().pendingCommand, 39) << "pointing leaves the key's command";
}

TEST_F(InLevel, TappingAMonsterAttacksIt) {
    GameWorld& w = world();
    stylusDown(220, 140); // cell (4, 2)
    EXPECT_EQ(w.pendingCommand, w.actionCommand);
    stylusDown(263, 159); // the same cell's far corner
    EXPECT_EQ(w.pendingCommand, w.actionCommand);
    stylusDown(215, 140); // cell (3, 2)
    EXPECT_EQ(w.pendingCommand, 39);

    w.entities[qmtest::kFixtureMonsterRow][col::Kind] = -1; // gone
    stylusDown(220, 140);
    EXPECT_EQ(w.pendingCommand, 39);
    w.entities[qmtest::kFixtureMonsterRow][col::Kind] = 1;
    w.mapCells[2][2 * 4 + 1] = -1; // moved away
    stylusDown(220, 140);
    EXPECT_EQ(w.pendingCommand, 39);
    w.mapCells[2][2 * 4 + 1] = 5000; // no such row: taken as no one
    stylusDown(220, 140);
    EXPECT_EQ(w.pendingCommand, 39);
}

TEST_F(InLevel, CornerButtonsAndTheQuickItem) {
    GameWorld& w = world();
    // Menu button: 239 < y < 257, 15 < x < 33 (18 x 18 picture centred in the corner of the map
    // just above the band).
    stylusDown(16, 240);
    EXPECT_EQ(w.currentMenu, &w.gameMenu);
    stylusDown(32, 256);
    EXPECT_EQ(w.currentMenu, nullptr) << "a second tap closes whatever is open";
    openMenu(w, &w.inventoryList, nullptr);
    stylusDown(24, 248);
    EXPECT_EQ(w.currentMenu, nullptr);
    for (auto [x, y] : {std::pair{15, 248}, {33, 248}, {24, 239}, {24, 257}}) {
        stylusDown(x, y);
        EXPECT_EQ(w.currentMenu, nullptr) << x << "," << y << " is outside";
    }
    // Bag button: 239 < y < 257, 209 < x < 223 (13 x 18).
    for (auto [x, y, inside] : {std::tuple{210, 240, true},
                                {222, 256, true},
                                {209, 248, false},
                                {223, 248, false},
                                {216, 239, false},
                                {216, 257, false}}) {
        w.pendingCommand = -1;
        stylusDown(x, y);
        EXPECT_EQ(w.pendingCommand == w.nextQuickItemCommand, inside) << x << "," << y;
    }
    // Quick item: 144 < x < 192, 280 < y < 328.
    for (auto [x, y, inside] : {std::tuple{145, 281, true},
                                {191, 319, true},
                                {144, 300, false},
                                {192, 300, false},
                                {170, 280, false}}) {
        w.pendingCommand = -1;
        stylusDown(x, y);
        EXPECT_EQ(w.pendingCommand == w.useQuickItemCommand, inside) << x << "," << y;
    }
    w.pendingCommand = 38;
    send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, point(170, 300));
    EXPECT_NE(w.pendingCommand, w.useQuickItemCommand) << "the buttons answer a stylus-down only";
}

TEST_F(InLevel, TapsChooseTheMenuRowTheyTouch) {
    GameApp& a = *app;
    GameWorld& w = world();
    openMenu(w, &w.statsList, &w.statsValues); // seven entries, STL the last
    tick();                                    // drawn: rows 10 pixels apart from y 50
    ASSERT_EQ(a.cursor.visibleRows, 7);
    struct Case {
        int y, entry; // -1: nothing chosen
    } cases[] = {
        {48, -1},  {49, -1},                                       // between the title and the first row
        {50, 1},   {59, 1},   {60, 2}, {69, 2}, {70, 3},  {79, 3}, // each row from its top to its bottom
        {80, 4},   {89, 4},   {90, 5}, {99, 5}, {100, 6}, {109, 6},
        {110, 7},  {119, 7},  // STL's row, SPD's above it
        {120, -1}, {200, -1}, // below the last entry
    };
    for (const auto& c : cases) {
        a.cursor.cursorRow = 1;
        w.menuChoice = 0;
        stylusDown(120, c.y);
        stylusUp(120, c.y);
        EXPECT_EQ(w.menuChoice, c.entry == -1 ? 0 : c.entry) << "y " << c.y;
        EXPECT_EQ(a.cursor.cursorRow, c.entry == -1 ? 1 : c.entry) << "y " << c.y;
        EXPECT_EQ(w.pendingCommand, -1);
        EXPECT_EQ(w.currentMenu, &w.statsList);
    }
    w.menuChoice = 0;
    a.cursor.firstVisibleRow = 3; // scrolled: the first shown row is entry 3
    a.cursor.visibleRows = 6;
    stylusDown(120, 50);
    EXPECT_EQ(w.menuChoice, 3);
    w.menuChoice = 0;
    stylusDown(120, 115); // the seventh row is not shown
    EXPECT_EQ(w.menuChoice, 0);
    stylusDown(220, 140); // on the monster: with a menu open the map does not answer
    EXPECT_EQ(w.pendingCommand, -1);
}

TEST_F(InLevel, APressShorterThanATickActsOnceOnTheNextTick) {
    GameWorld& w = world();
    std::int16_t* hero = w.entities[w.playerRow];
    takeItem(w, qmtest::kFixturePotionRow, true); // it adds 10 to HP
    hero[col::QuickItem] = -1;
    hero[col::Hp] = 2;
    const std::int16_t x = hero[col::X];

    key('Z'); // pressed and released before the tick
    EXPECT_EQ(w.pendingCommand, -1) << "released";
    tick();
    EXPECT_GT(hero[col::QuickItem], 0) << "the potion became the quick item";
    backend.takeSounds();

    key('X');
    EXPECT_EQ(w.pendingCommand, -1) << "released";
    tick();
    EXPECT_EQ(statValue(w, w.playerRow, col::Hp), 12) << "the potion was drunk";
    EXPECT_EQ(hero[col::QuickItem], -1) << "and is gone";

    key(39);
    tick();
    const std::int16_t moved = hero[col::X];
    EXPECT_GT(moved, x) << "one step east";
    EXPECT_EQ(w.pendingCommand, -1) << "and let go";
    tick(3);
    EXPECT_EQ(hero[col::X], moved);

    hero[col::Target] = qmtest::kFixtureMonsterRow;
    key(13);
    tick();
    EXPECT_EQ(w.autoAttack, 1) << "the attack engaged";

    hero[col::Target] = qmtest::kFixtureMonsterRow;
    w.autoAttack = 0;
    stylusDown(220, 140); // a tap on the monster
    stylusUp(220, 140);
    tick();
    EXPECT_EQ(w.autoAttack, 1);

    // A key held over a tick is let go at its release, as before.
    keyDown(40);
    tick();
    send(platform::WM_KEYUP, 40);
    EXPECT_EQ(w.pendingCommand, -1);

    // Menu keys act as they are pressed.
    keyDown(77);
    send(platform::WM_KEYUP, 77);
    ASSERT_EQ(w.currentMenu, &w.gameMenu);
    tick();
    key(40);
    EXPECT_EQ(app->cursor.cursorRow, 2);
    key(13);
    tick();
    EXPECT_NE(w.currentMenu, &w.gameMenu) << "the second entry opened";
}

TEST_F(InLevel, TabShowsTheMapOverThePausedGameAndAnyKeyClosesIt) {
    GameApp& a = *app;
    GameWorld& w = world();
    auto rows = [&] {
        std::vector<std::int16_t> all;
        for (std::int32_t r = 0; r < w.entityCount; ++r)
            all.insert(all.end(), w.entities[r], w.entities[r] + 31);
        return all;
    };
    w.autoAttack = 1; // engaged, with the monster as its target
    w.entities[w.playerRow][col::Target] = qmtest::kFixtureMonsterRow;
    tick(2);
    struct Case {
        int key;
        const char* what;
    } closers[] = {
        {'X', "the quick item"}, {13, "attack"}, {39, "a direction"}, {77, "the menu key"},
        {'C', "the sound key"},  {27, "escape"}, {9, "tab itself"},   {'K', "a key of no meaning"},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.what);
        notify(w, u"ambush!", 7, 0);
        const std::int16_t clock = w.clock;
        const auto before = rows();
        key(9);
        ASSERT_EQ(a.mapShown, 1);
        tick(&c == closers ? 40 : 3); // longer than the notification's time
        EXPECT_EQ(rows(), before) << "nothing in the world moved";
        EXPECT_EQ(w.clock, clock) << "its clock stood still";
        EXPECT_NE(w.message, nullptr) << "the notification waits";
        EXPECT_EQ(w.currentMenu, nullptr);

        keyDown(c.key);
        EXPECT_EQ(a.mapShown, 0);
        EXPECT_EQ(w.pendingCommand, -1) << "the key only closed the map";
        EXPECT_EQ(w.currentMenu, nullptr);
        EXPECT_EQ(a.soundOn, 1);
        send(platform::WM_KEYUP, static_cast<std::uintptr_t>(c.key));
        tick();
        EXPECT_LE(w.clock - clock, 1) << "the clock goes on from where it stopped";
    }

    key(9);
    stylusMove(120, 100);
    EXPECT_EQ(a.mapShown, 1) << "moving the pointer leaves it";
    stylusDown(120, 100);
    EXPECT_EQ(a.mapShown, 0) << "a tap closes it";
    EXPECT_EQ(w.pendingCommand, -1);
    stylusUp(120, 100);

    openMenu(w, &w.gameMenu, nullptr);
    key(9);
    EXPECT_EQ(a.mapShown, 0) << "not from a menu";
    openMenu(w, nullptr, nullptr);
    w.textBox = w.introText;
    key(9);
    EXPECT_EQ(a.mapShown, 0) << "nor from a text box";
}

// The map's picture is kept while it is open; the place can change while it is closed (a door
// opens, the hero moves to another place), and opening it again shows the place as it is now.
TEST_F(InLevel, TheMapOpenedAgainShowsThePlaceAsItIsNow) {
    GameApp& a = *app;
    GameWorld& w = world();
    BackBuffer& buffer = *BackBuffer::instance();
    auto screen = [&] { return std::vector<std::uint8_t>(buffer.pixels, buffer.pixels + 240 * 320 * 4); };
    key(9);
    tick();
    const auto first = screen();
    tick();
    EXPECT_TRUE(screen() == first) << "the same while it stays open";
    key(9);
    tick();

    for (std::int32_t x = 0; x < w.mapWidth; ++x)
        for (std::int32_t y = 0; y < 2; ++y)
            w.mapCells[y][2 * x] = static_cast<std::int16_t>(w.mapCells[y][2 * x] == 1 ? 2 : 1);
    key(9);
    ASSERT_EQ(a.mapShown, 1);
    tick();
    const auto again = screen();
    FrameState fresh = frameState(a);
    fresh.mapPicture = nullptr;
    drawFrame(fresh);
    EXPECT_TRUE(screen() == again) << "as drawn afresh";
    EXPECT_FALSE(again == first) << "the changed tiles show";
}

} // namespace
} // namespace shelltest
