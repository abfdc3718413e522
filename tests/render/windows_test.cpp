// The menu window, its info panel, the window frame and the text box.
#include "model/entity.h"
#include "render/windows.h"
#include "render_test.h"

#include <string>

using namespace qmtest;
using namespace render_test;

namespace {

// The colour of the row the cursor is on; the other rows are white.
constexpr Rgba kCursor{0, 15, 255, 255};

// Opens menus and probes the drawn window. The window takes the upper 272 rows of the 240 x 320
// screen, with a title area 48 high, and the band below belongs to the HUD. Most tests draw more
// than once, because the down arrow is decided from the row count that the previous draw left in
// the cursor state.
class MenuWindowTest : public RenderTest {
  protected:
    // Leaves a reset pending in menuReset, so the next draw puts the cursor state back to its
    // start. The menus are passed by address, so a test keeps them alive until its last draw.
    void open(Menu& menu, Menu* values = nullptr) { openMenu(f.world(), &menu, values); }
    // Characters are 10 pixels wide: "One" starts at (240 - 30) / 2 = 105.
    std::int32_t centred(const char16_t* text) { return (240 - textLength(text) * 10) / 2; }
    // The frame sheet's pieces are told apart by colour: 0 is the up arrow, 1 the down arrow, 2 a
    // vertical edge, 3 a horizontal edge and 4 the background.
    Rgba piece(std::int32_t i) { return sheetColour(kFrameSheet, i); }
    // The arrows are probed at one point each, near the right edge and clear of the rows. The down
    // arrow's corner is at (228, 260).
    bool downArrow() { return f.pixel(235, 262) == piece(1); }
    bool upArrow() { return f.pixel(235, 60) == piece(0); }
};

TEST_F(MenuWindowTest, FiveEntriesAreCentredTenPixelsApartFromY50) {
    const char16_t* texts[] = {u"Title", u"One", u"Two", u"Three", u"Four", u"Five"};
    Menu menu = makeMenu({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]});
    open(menu);
    // Two frames, because the first one after opening works from a row count of 0. The rows must
    // be the same in both, but the down arrow is right only from the second.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
        f.fill(kGrey);
        drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
        EXPECT_EQ(f.app.cursor.visibleRows, 5);
        EXPECT_EQ(f.app.cursor.listTop, 48);
        for (std::int32_t i = 1; i <= 5; ++i)
            EXPECT_EQ(f.text(centred(texts[i]), 40 + 10 * i, i == 1 ? kCursor : kWhite), texts[i])
                << "entry " << i;
        // The fifth entry ends at y 99, and 100 + 172 reaches the end of the window at 272.
        EXPECT_FALSE(f.any(0, 100, 240, 172, kWhite)) << "nothing below the last entry";
        EXPECT_FALSE(f.any(0, 40, 240, 10, kWhite)) << "the title is not a row";
        EXPECT_FALSE(upArrow());
    }
    EXPECT_FALSE(downArrow()) << "all five entries were shown by the previous frame";

    // The reset was used up by the first draw, so a cursor row set from outside now stays.
    f.app.cursor.cursorRow = 3;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.text(centred(u"Three"), 70, kCursor), u"Three");
    EXPECT_EQ(f.text(centred(u"One"), 50, kWhite), u"One");
}

TEST_F(MenuWindowTest, TwentyEntriesShowTwelveWithArrowsForWhatIsHidden) {
    Menu menu;
    menu.allocate(std::vector<std::int32_t>(21, 35));
    setMenuText(menu, 0, u"List");
    // Names the entries EntryA to EntryT, so entry 12 is EntryL and entry 20 is EntryT.
    for (std::int32_t i = 1; i <= 20; ++i)
        setMenuText(menu, i, (u"Entry" + std::u16string(1, static_cast<char16_t>(u'A' + i - 1))).c_str());
    open(menu);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.app.cursor.visibleRows, 12);
    // The second draw knows of 12 shown rows: 1 + 12 is less than the 21 texts, title included, so
    // there is more below.
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(downArrow());
    EXPECT_FALSE(upArrow());
    EXPECT_EQ(f.text(centred(u"EntryL"), 160, kWhite), u"EntryL") << "entry 12, the last shown";
    EXPECT_FALSE(f.any(0, 170, 220, 102, kWhite));

    // 9 + 12 = 21 is no longer less than 21, so the down arrow goes. The first visible row is past
    // 1, so the up arrow comes.
    f.app.cursor.firstVisibleRow = 9;
    f.app.cursor.cursorRow = 20;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_FALSE(downArrow()) << "entries 9 to 20 reach the end";
    EXPECT_TRUE(upArrow());
    EXPECT_EQ(f.text(centred(u"EntryI"), 50, kWhite), u"EntryI");
    EXPECT_EQ(f.text(centred(u"EntryT"), 160, kCursor), u"EntryT");
}

TEST_F(MenuWindowTest, ArrowsFollowTheListAsThePreviousFrameShowedIt) {
    Menu menu = makeMenu({u"T", u"a", u"b", u"c", u"d", u"e"});
    open(menu);
    // Without this the draw would overwrite the row count that the next line sets.
    f.world().menuReset = 0; // as it stands, without a reset
    f.app.cursor.visibleRows = 0;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(downArrow()) << "0 + 1 < 6 although this frame shows all five";
    EXPECT_EQ(f.app.cursor.visibleRows, 5);
    // Now 5 rows are known from the frame before, and 1 + 5 is not less than 6.
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_FALSE(downArrow());

    // Without a frame sheet there are no arrows.
    f.app.pictures.sheetImages[kFrameSheet].reset();
    f.app.cursor.visibleRows = 0;
    // This state asks for both arrows: 2 + 0 is less than 6, and the first row is past 1. Black at
    // both points therefore means that the missing sheet suppressed them.
    f.app.cursor.firstVisibleRow = 2;
    f.fill(kGrey);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.pixel(235, 262), kBlack);
    EXPECT_EQ(f.pixel(235, 60), kBlack);
}

// The empty third entry ends the list although a fourth one has text, so the row count is 2 and
// not 4.
TEST_F(MenuWindowTest, AMenuEndsAtItsFirstEmptyEntry) {
    Menu menu = makeMenu({u"T", u"First", u"Second", u"", u"Fourth"});
    open(menu);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.app.cursor.visibleRows, 2);
    EXPECT_EQ(f.text(centred(u"Second"), 60, kWhite), u"Second");
    EXPECT_FALSE(f.any(0, 70, 240, 30, kWhite)) << "nothing after the empty entry";

    // Row 0 is the title and never a list row, so a menu with nothing else shows 0 rows.
    Menu titleOnly = makeMenu({u"T"});
    open(titleOnly);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.app.cursor.visibleRows, 0);
}

TEST_F(MenuWindowTest, EntriesAreCentredOrLeftAlignedBesideTheirValues) {
    Menu menu = makeMenu({u"T", u"Abcdefgh", u"Twentyfourcharacterslong"});
    open(menu);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.text(80, 50, kCursor), u"Abcdefgh") << "(240 - 80) / 2";
    // 24 characters take 24 * 10 = 240 pixels, the whole width, which is the longest entry that
    // still fits.
    EXPECT_EQ(f.text(0, 60, kWhite, 3), u"Twe") << "24 characters start at x = 0";

    Menu names = makeMenu({u"Stats", u"STR", u"DEX", u"DEF"});
    // The values run parallel to the names by index, so entry 0 stands beside the title and stays
    // empty. The list is one shorter than the names: row 3 has no partner and must be drawn
    // without reading past the end.
    Menu values = makeMenu({u"", u"12", u"7"}); // no value for the third entry
    open(names, &values);
    f.fill(kGrey);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    // With a values menu the names move from the centre to x = 2.
    EXPECT_EQ(f.text(2, 50, kCursor), u"STR");
    EXPECT_EQ(f.text(144, 50, kCursor), u"12") << "values at W / 2 + 24, in the row's colour";
    EXPECT_EQ(f.text(2, 60, kWhite), u"DEX");
    EXPECT_EQ(f.text(144, 60, kWhite), u"7");
    EXPECT_EQ(f.text(2, 70, kWhite), u"DEF");
    EXPECT_FALSE(f.any(100, 70, 140, 10, kWhite));
}

TEST_F(MenuWindowTest, AResetRestoresTheListStateAndClearsAPendingChoice) {
    Menu menu = makeMenu({u"T", u"a", u"b", u"c"});
    open(menu);
    // These values lie outside a list of three entries, so whatever survives the reset would show
    // in the checks.
    f.app.cursor.firstVisibleRow = 5;
    f.app.cursor.cursorRow = 7;
    f.app.cursor.visibleRows = 9;
    f.world().menuChoice = 2;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    // Rows count from 1 because 0 is the title.
    EXPECT_EQ(f.app.cursor.firstVisibleRow, 1);
    EXPECT_EQ(f.app.cursor.cursorRow, 1);
    EXPECT_EQ(f.app.cursor.visibleRows, 3);
    EXPECT_EQ(f.world().menuChoice, 0);
    EXPECT_EQ(f.world().menuReset, 0);
    EXPECT_TRUE(downArrow()) << "the reset leaves no rows shown, so its first frame has the down arrow";

    // Without a reset the state is kept.
    f.app.cursor.cursorRow = 2;
    f.world().menuChoice = 2;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_EQ(f.app.cursor.cursorRow, 2);
    EXPECT_EQ(f.world().menuChoice, 2);
}

TEST_F(MenuWindowTest, TheLevelsMenusAreFramedAndTheMainMenuClearsTheWholeScreen) {
    open(f.world().gameMenu);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    // The title area is 48 pixels high with edges 2 pixels wide: x 1 and 238 lie on the vertical
    // edges, y 1 and 46 on the horizontal ones.
    EXPECT_EQ(f.pixel(20, 20), piece(4)) << "the title area is tiled";
    EXPECT_EQ(f.pixel(1, 20), piece(2));
    EXPECT_EQ(f.pixel(238, 20), piece(2));
    EXPECT_EQ(f.pixel(20, 1), piece(3));
    EXPECT_EQ(f.pixel(20, 46), piece(3));
    EXPECT_TRUE(f.all(40, 10, 160, 28, kLogoColour));
    EXPECT_EQ(f.pixel(120, 48), kBlack) << "the list area";
    EXPECT_EQ(f.pixel(5, 200), kBlack);
    // The band is the HUD's; only the down arrow reaches into it.
    EXPECT_TRUE(f.all(0, 272, 228, 48, kGrey));
    // The arrow piece is 48 pixels high, so from y 260 it reaches down to 307. That is also why
    // the band is checked only up to x 228.
    EXPECT_EQ(f.pixel(230, 300), piece(1));

    f.fill(kGrey);
    open(f.world().mainMenu);
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    // A level is still loaded here, so it is the menu itself that decides between clearing 272
    // rows and clearing all 320.
    EXPECT_TRUE(f.all(0, 272, 228, 48, kBlack)) << "the main menu clears everything, also over a level";
    EXPECT_EQ(f.text(centred(u"Continue"), 50, kCursor), u"Continue");
}

TEST_F(MenuWindowTest, TheShellsMenusHaveNoFrameButABlackTitleAreaWithTheLogo) {
    // With no level loaded there is no frame sheet to draw pieces from.
    f.app.levelLoaded = 0;
    Menu* menus[] = {&f.world().mainMenu, &f.world().newGameMenu, &f.app.levelList};
    setMenuText(f.app.levelList, 1, u"village");
    for (Menu* menu : menus) {
        f.fill(kGrey);
        open(*menu);
        drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
        EXPECT_TRUE(f.all(40, 10, 160, 28, kLogoColour));
        EXPECT_TRUE(f.all(0, 0, 240, 10, kBlack));
        EXPECT_TRUE(f.all(0, 272, 240, 48, kBlack));
        // This covers the arrows too: the first frame after opening would ask for the down arrow,
        // but there is no piece for it.
        for (std::int32_t i = 0; i < 6; ++i)
            EXPECT_FALSE(f.any(0, 0, 240, 320, piece(i))) << "piece " << i;
    }
    // The buffer still holds the last menu of the loop, the level list, so it must stay last in
    // the array.
    EXPECT_EQ(f.text(centred(u"village"), 50, kCursor), u"village");
}

TEST_F(MenuWindowTest, NothingIsDrawnWithoutAMenuOrUnderATextBox) {
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
    open(f.world().gameMenu);
    f.world().textBox = u"Hello";
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
    // -1 means that no list is on the screen; a drawn list leaves 48 here.
    EXPECT_EQ(f.app.cursor.listTop, -1);
    EXPECT_EQ(f.world().menuReset, 1) << "the reset waits for the window to show";
}

TEST_F(MenuWindowTest, TheInfoPanelShowsItsLinesThePortraitAndTheItemTag) {
    GameWorld& w = f.world();
    setMenuText(w.infoLines, 0, u"Potion");
    setMenuText(w.infoLines, 1, u"HP+5");
    setMenuText(w.infoLines, 2, u"");
    // The portrait row also decides whether the panel shows: -1 hides it, as the end of this test
    // checks.
    w.infoPortraitRow = w.playerRow;
    drawInfoPanel(f.scene());
    EXPECT_EQ(f.text(4, 4, kWhite), u"Potion");
    EXPECT_EQ(f.text(4, 17, kWhite), u"HP+5");
    EXPECT_FALSE(f.any(0, 30, 190, 10, kWhite)) << "an empty third line";
    EXPECT_EQ(f.pixel(216, 24), sheetColour(kHeroSheet, 0)) << "the portrait centred at (W - 24, 24)";
    EXPECT_FALSE(f.any(180, 24, 60, 10, kWhite)) << "the tag is the inventory's";

    // In the inventory: the selected item's level and the first letter of its class.
    std::int16_t* item = f.placeActor(4, kPotionKind, 0, 0);
    item[col::RequiredLevel] = 3;
    item[col::RequiredClass] = kHeroKind;
    w.selectedItemRow = 4;
    // The tag depends on which menu is current, compared by address, and not just on a selected
    // item.
    w.currentMenu = &w.inventoryList;
    setMenuText(w.infoLines, 2, u"DEF+1");
    drawInfoPanel(f.scene());
    // The third line, at y 30, shares pixel rows with the tag at y 24, so reading stops after 6
    // characters, well before the tag at x 192.
    EXPECT_EQ(f.text(4, 30, kWhite, 6), u"DEF+1");
    // The tag overlaps the portrait, which covers x 200 to 231, so it has to be drawn after it to
    // be readable.
    EXPECT_EQ(f.text(192, 24, kWhite, 2), u"3H");
    // Class -1 means that every class may use the item and shows as a star.
    item[col::RequiredClass] = -1;
    item[col::RequiredLevel] = 12;
    f.fill(kGrey);
    drawInfoPanel(f.scene());
    EXPECT_EQ(f.text(192, 24, kWhite, 3), u"12*");
    item[col::RequiredClass] = 7; // not a kind: its name is "<N/A>"
    item[col::RequiredLevel] = 0;
    f.fill(kGrey);
    drawInfoPanel(f.scene());
    // The tag takes the first letter of the class name whatever it is, so "<N/A>" gives "<".
    EXPECT_EQ(f.text(192, 24, kWhite, 2), u"0<");
    w.selectedItemRow = 40;
    drawInfoPanel(f.scene()); // a row outside the table: no tag, no fault

    // The menu window hides the panel until the lists fill it.
    w.infoPortraitRow = w.playerRow;
    drawMenuWindow(f.world(), f.scene(), f.sheet(), f.app.cursor);
    // Drawing the window resets the portrait row and puts the logo where the panel was. Whoever
    // wants the panel must set the row again after that.
    EXPECT_EQ(w.infoPortraitRow, -1);
    EXPECT_TRUE(f.all(40, 10, 160, 28, kLogoColour));
}

// Pieces are 48 x 48. The background is laid in whole pieces until the 100 x 50 window is covered,
// which takes 3 across and 2 down, so it ends at x 154 and y 156. The edges do keep to the
// window's size: the right one starts at 10 + 100 - 2 = 108.
TEST_F(MenuWindowTest, TheWindowFrameTilesWholePiecesAndEdgesItsSides) {
    drawWindowFrame(f.sheet(), 10, 60, 100, 50, true);
    // Background pieces at x 10, 58, 106 and y 60, 108: whole pieces, past the window's size.
    EXPECT_EQ(f.pixel(150, 150), piece(4));
    EXPECT_EQ(f.pixel(154, 150), kGrey);
    EXPECT_EQ(f.pixel(150, 156), kGrey);
    // Vertical edges at x 10 and 108, horizontal ones at y 60 and 108.
    EXPECT_EQ(f.pixel(10, 100), piece(2));
    EXPECT_EQ(f.pixel(109, 100), piece(2));
    // Just right of the edge the background goes on, so the surplus of the last piece is not cut
    // at the window's border.
    EXPECT_EQ(f.pixel(110, 100), piece(4));
    EXPECT_EQ(f.pixel(60, 61), piece(3));
    EXPECT_EQ(f.pixel(60, 109), piece(3));
    EXPECT_EQ(f.pixel(60, 110), piece(4));

    f.fill(kGrey);
    drawWindowFrame(f.sheet(), 10, 60, 100, 50, false);
    EXPECT_EQ(f.pixel(60, 100), kGrey) << "no background without fill";
    EXPECT_EQ(f.pixel(10, 100), piece(2));

    f.fill(kGrey);
    f.app.levelLoaded = 0;
    drawWindowFrame(f.sheet(), 0, 0, 240, 48, true);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey)) << "no level, no frame sheet";
}

// ---- the text box ----------------------------------------------------------------------------------

class TextBoxTest : public MenuWindowTest {
  protected:
    // textBox is a bare pointer and callers pass temporaries, so the text is kept in a member for
    // draws after this one. textHasMore is left alone on purpose of the arrow checks: it carries
    // over from the draw before.
    void show(const std::u16string& text, std::int32_t scroll = 0) {
        shown = text;
        f.world().textBox = shown.c_str();
        f.app.cursor.textScroll = scroll;
        f.fill(kGrey);
        drawTextBox(f.scene(), f.sheet(), f.app.cursor);
    }
    std::u16string line(std::int32_t n, std::int32_t x = 4) { return f.text(x, 52 + 10 * n, kWhite); }
    std::u16string shown;
};

TEST_F(TextBoxTest, OneLineOfShortWords) {
    show(u"Hello brave hero");
    EXPECT_EQ(line(0), u"Hello brave hero");
    EXPECT_FALSE(f.any(0, 62, 240, 210, kWhite));
    EXPECT_EQ(f.app.cursor.textHasMore, 0);
    EXPECT_TRUE(f.all(40, 10, 160, 28, kLogoColour));
    EXPECT_EQ(f.pixel(20, 20), piece(4));
    EXPECT_TRUE(f.all(0, 272, 240, 48, kGrey)) << "the band is the HUD's";
}

TEST_F(TextBoxTest, WordsWrapWhenTheyWouldReachTheRightLimit) {
    // 10 + 10 characters fit (x 4 to 214); four more would end at 264.
    show(u"aaaaaaaaaa bbbbbbbbbb cccc");
    EXPECT_EQ(line(0), u"aaaaaaaaaa bbbbbbbbbb");
    EXPECT_EQ(line(1), u"cccc");

    // 23 characters end at 234, left of 236: they fit; 24 do not, even as the first word.
    show(std::u16string(23, u'x'));
    EXPECT_EQ(line(0), std::u16string(23, u'x'));
    // 4 + 240 = 244 passes the limit of 236, so the word wraps although nothing stands before it.
    // A word is not split, and it is drawn on the next line even if it does not fit there either.
    show(std::u16string(24, u'y') + u" z");
    EXPECT_FALSE(f.any(0, 52, 240, 10, kWhite)) << "the first line stays empty";
    EXPECT_EQ(line(1), std::u16string(23, u'y')) << "runs off the right edge";
    EXPECT_EQ(line(2), u"z");
}

TEST_F(TextBoxTest, ADoubleSpaceIsAnEmptyWord) {
    // The two spaces enclose a word of length 0 that still takes its space, so "cd" starts at 4 +
    // 4 * 10 = 44.
    show(u"ab  cd");
    EXPECT_EQ(line(0), u"ab  cd");
    EXPECT_EQ(f.text(44, 52, kWhite), u"cd");
}

TEST_F(TextBoxTest, LineFeedsStartNewLinesAlsoAfterAWrappedWord) {
    show(u"one\ntwo\n\nfour");
    EXPECT_EQ(line(0), u"one");
    EXPECT_EQ(line(1), u"two");
    EXPECT_FALSE(f.any(0, 72, 240, 10, kWhite));
    EXPECT_EQ(line(3), u"four");

    // 20 + 1 + 5 characters would end at 264, so "bbbbb" wraps. The line feed behind it must still
    // count, or "ccc" would follow on the same line.
    show(std::u16string(20, u'a') + u" bbbbb\nccc");
    EXPECT_EQ(line(1), u"bbbbb");
    EXPECT_EQ(line(2), u"ccc");

    // The same at the last line: the line feed after the wrapped word finds no room.
    std::u16string text;
    for (int i = 0; i < 20; ++i)
        text += u"x\n";
    show(text + std::u16string(20, u'a') + u" bbbbb\nccc");
    EXPECT_EQ(line(21), u"bbbbb");
    EXPECT_EQ(f.app.cursor.textHasMore, 1);
}

TEST_F(TextBoxTest, TwentyTwoLinesFitAndMoreSetsTextHasMore) {
    // Builds lines named LA, LB and so on; the 22nd is LV and the 23rd LW.
    auto lines = [](int n) {
        std::u16string t;
        for (int i = 0; i < n; ++i)
            t += (i ? u"\nL" : u"L") + std::u16string(1, u'A' + i);
        return t;
    };
    show(lines(22));
    EXPECT_EQ(line(21), u"LV");
    EXPECT_EQ(f.app.cursor.textHasMore, 0);
    EXPECT_FALSE(downArrow());

    show(lines(23));
    EXPECT_EQ(line(21), u"LV");
    EXPECT_EQ(f.app.cursor.textHasMore, 1);
    EXPECT_EQ(f.pixel(4, 272), kGrey) << "line 22 is not drawn";
    // Drawn again with the same state: the arrow is decided from textHasMore as the first draw
    // left it.
    drawTextBox(f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(downArrow()) << "the next frame shows the arrow at (W - 12, ph - 12)";
    EXPECT_EQ(f.pixel(228, 260), piece(1));
    EXPECT_FALSE(upArrow());

    // Scrolled by one: the first line is gone, the second at y 52, and the end fits again.
    show(lines(23), 1);
    EXPECT_EQ(line(0), u"LB");
    EXPECT_EQ(line(21), u"LW");
    EXPECT_EQ(f.app.cursor.textHasMore, 0);
    EXPECT_TRUE(downArrow()) << "from the previous frame's layout";
    EXPECT_TRUE(upArrow());
    EXPECT_FALSE(f.any(0, 48, 200, 4, kWhite)) << "nothing of line 0 above the text area";
}

TEST_F(TextBoxTest, AWordLongerThanItsBufferIsCut) {
    // The buffer holds 511 characters and the terminator: a word filling it, one a character
    // longer and a much longer one, each drawn as far as the screen shows it.
    for (std::size_t length : {511u, 512u, 600u}) {
        SCOPED_TRACE(length);
        show(std::u16string(length, u'w') + u" end");
        EXPECT_EQ(line(1), std::u16string(23, u'w'));
        // What the buffer cannot hold is dropped and not carried into the next word, so "end"
        // follows directly.
        EXPECT_EQ(line(2), u"end");
        EXPECT_EQ(f.app.cursor.textHasMore, 0);
    }
}

TEST_F(TextBoxTest, NothingWithoutATextBoxAndNoArrowsWithoutAFrameSheet) {
    f.app.cursor.textHasMore = 1;
    drawTextBox(f.scene(), f.sheet(), f.app.cursor);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
    EXPECT_EQ(f.app.cursor.textHasMore, 1) << "left as it was";

    f.app.levelLoaded = 0; // the shell: no frame, the logo on whatever was there
    // textHasMore is still 1 and the scroll is 1, so both arrows are called for, and the missing
    // sheet is the reason that neither shows.
    show(u"Hi", 1);
    EXPECT_FALSE(downArrow());
    EXPECT_FALSE(upArrow());
    // Without a frame nothing fills the title area, so the grey stays around the logo, while the
    // text area from y 48 to 271 is cleared to black.
    EXPECT_EQ(f.pixel(20, 20), kGrey);
    EXPECT_TRUE(f.all(40, 10, 160, 28, kLogoColour));
    EXPECT_TRUE(f.all(0, 48, 240, 224, kBlack)) << "S = 1 hides the only line";
}

} // namespace
