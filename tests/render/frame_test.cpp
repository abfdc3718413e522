// Composition of whole frames: which parts each state of the application shows, in which order,
// the presentation, and that drawing allocates nothing and survives hostile level data.
#include "alloc_counter.h"
#include "model/entity.h"
#include "render/frame.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

// What the message bar's background reads back as; the tests probe it in rows 0 to 9 of the
// screen.
constexpr Rgba kBar{32, 32, 21, 255};

class FrameTest : public RenderTest {
  protected:
    // One pixel of tile 0's colour in the upper 272 rows is enough, so a true result does not
    // prove the map complete. The 48 rows below are left out because the HUD has them.
    bool mapShown() { return f.any(0, 0, 240, 272, tileColour(0)); }
};

// The expected picture is number heroClass + 1, so class -1, no class picked out, has picture 0
// and class 3 has picture 4.
TEST_F(FrameTest, TheTitleShowsThePictureOfTheHighlightedClass) {
    f.app.onTitle = 1;
    for (std::int32_t heroClass = -1; heroClass <= 3; ++heroClass) {
        f.app.heroClass = heroClass;
        // Laying grey first keeps the previous class's picture from passing for this one if the
        // draw leaves pixels alone.
        f.fill(kGrey);
        EXPECT_TRUE(drawFrame(f.frame()));
        EXPECT_TRUE(f.all(0, 0, 240, 320, titleColour(heroClass + 1))) << "class " << heroClass;
    }
    // A class with no picture, or no pictures at all: black.
    f.app.heroClass = 4;
    // Class 4 would need picture 5. No grey is laid here, so the black has to replace the picture
    // of class 3 left by the loop.
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kBlack));
    // Class 2 had a picture in the loop, so black now can only come from the emptied list.
    f.app.heroClass = 2;
    f.app.pictures.titleImages.clear();
    f.fill(kGrey);
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kBlack));
}

TEST_F(FrameTest, APlayingLevelShowsTheMapTheActorsAndTheHud) {
    f.placeActor(3, kMonsterKind, 2760, 2400);
    f.hero()[col::Target] = 3;
    f.row(3)[col::Name] = 2;
    f.setStat(3, col::Hp, 20);
    EXPECT_TRUE(drawFrame(f.frame()));
    EXPECT_TRUE(mapShown());
    // The hero stands at the middle of the 240 x 272 playfield, (240 / 2, 272 / 2), and the
    // monster is drawn 48 pixels to his right.
    EXPECT_EQ(f.pixel(120, 136), sheetColour(kHeroSheet, 0));
    EXPECT_EQ(f.pixel(168, 136), sheetColour(kMonsterSheet, 0));
    EXPECT_EQ(f.text(105, 4, kWhite), u"Rat") << "the target bar";
    EXPECT_EQ(f.pixel(20, 300), (Rgba{255, 0, 0, 255})) << "the HP gauge";
    EXPECT_EQ(f.pixel(112, 288), padColour(4));
    EXPECT_EQ(f.pixel(20, 245), menuButtonColour(0));
    EXPECT_EQ(f.pixel(212, 245), kBagColour);
    EXPECT_FALSE(f.any(0, 0, 240, 320, kGrey)) << "the frame covers the whole screen";
    EXPECT_EQ(f.backend.beginDrawCount, 1);
    // The display got the frame, in 565: the hero's (100, 20, 160) is (12, 2 << 1, 19).
    EXPECT_EQ(f.backend.pixel16(120, 136), (100 * 31 / 255) << 11 | (20 * 31 / 255) << 6 | (160 * 31 / 255));
}

TEST_F(FrameTest, AMenuOrATextBoxCoversThePlayfieldInsteadOfTheMap) {
    f.hero()[col::Target] = 3;
    f.placeActor(3, kMonsterKind, 2760, 2400);
    f.row(3)[col::Name] = 2;
    openMenu(f.world(), &f.world().gameMenu);
    drawFrame(f.frame());
    EXPECT_FALSE(mapShown());
    EXPECT_FALSE(f.any(0, 0, 240, 272, sheetColour(kHeroSheet, 0)));
    // Titles are centred at 10 pixels a letter: nine letters take 90, which leaves x = (240 - 90)
    // / 2 = 75.
    EXPECT_EQ(f.text((240 - 9 * 10) / 2, 50, {0, 15, 255, 255}), u"Inventory");
    EXPECT_EQ(f.pixel(20, 245), menuButtonColour(1)) << "the buttons stay over a menu";
    EXPECT_EQ(f.pixel(112, 288), padColour(4));

    // The menu is closed first so that the text box is up alone; with both up the message bar
    // would come into play.
    openMenu(f.world(), nullptr);
    f.world().textBox = u"Welcome to the village.";
    f.fill(kGrey);
    drawFrame(f.frame());
    EXPECT_FALSE(mapShown());
    EXPECT_EQ(f.text(4, 52, kWhite), u"Welcome to the village.");
    EXPECT_EQ(f.pixel(20, 245), kBlack) << "no buttons over a text box";
    EXPECT_EQ(f.pixel(112, 288), padColour(4));
    EXPECT_FALSE(f.any(0, 0, 240, 10, kBar));
}

// The same message goes through three states in turn: menu with text box, menu alone, then the
// bare map. Each step undoes one part of the state before it, so their order matters.
TEST_F(FrameTest, TheMessageBarShowsOnlyWhenAMenuAndATextBoxAreBothUp) {
    f.world().message = u"Saved";
    f.world().textBox = u"A quest!";
    openMenu(f.world(), &f.world().gameMenu);
    drawFrame(f.frame());
    EXPECT_EQ(f.pixel(0, 0), kBar);
    // The x fits centring at 12 pixels a letter, wider than the titles' 10: (240 - 5 * 12) / 2 =
    // 90.
    EXPECT_EQ(f.text(90, 0, kWhite), u"Saved");
    EXPECT_EQ(f.text(4, 52, kWhite), u"A quest!") << "the text box, not the menu";

    // A menu alone hides the hero, and so his message.
    f.world().textBox = nullptr;
    drawFrame(f.frame());
    EXPECT_FALSE(f.any(0, 0, 240, 10, kBar));
    // On the map the message floats over the hero.
    openMenu(f.world(), nullptr);
    drawFrame(f.frame());
    EXPECT_FALSE(f.any(0, 0, 240, 10, kBar));
    EXPECT_EQ(f.text(90, 106, {238, 221, 0, 255}), u"Saved");
}

// Each menu is drawn without and with a message and the two pictures are compared pixel by pixel,
// which catches a message that disturbs the menu under the bar as well as a bar that is missing.
TEST_F(FrameTest, WhatATradeDidShowsOverItsMenusAndNothingElseChanges) {
    GameWorld& w = f.world();
    struct Case {
        Menu* menu;
        bool bar;
    } cases[] = {
        {&w.tradeMenu, true},      {&w.buyMenu, true},   {&w.sellMenu, true}, {&w.gameMenu, false},
        {&w.inventoryList, false}, {&w.statsList, true}, // the hero's portrait always brought his message
                                                         // with it
    };
    for (const auto& c : cases) {
        openMenu(w, c.menu);
        w.message = nullptr;
        drawFrame(f.frame()); // the list's arrows follow the frame before
        // Both compared frames start from the same grey, so a pixel that neither draws cannot
        // count as a change.
        f.fill(kGrey);
        drawFrame(f.frame());
        // The picture without the message, row by row: pixel (x, y) is at y * 240 + x, so (3, 10)
        // is element 2403.
        std::vector<Rgba> without;
        for (std::int32_t y = 0; y < 320; ++y)
            for (std::int32_t x = 0; x < 240; ++x)
                without.push_back(f.pixel(x, y));

        w.message = u"No coins";
        f.fill(kGrey);
        drawFrame(f.frame());
        EXPECT_EQ(f.text(72, 0, kWhite) == u"No coins", c.bar) << "case " << (&c - cases);
        EXPECT_EQ(f.pixel(0, 0) == kBar, c.bar);
        std::int32_t changed = 0, changedBelowBar = 0;
        // The bar takes rows 0 to 9. The comparison y >= 10 adds 1 for a changed pixel below them
        // and 0 for one inside.
        for (std::int32_t y = 0; y < 320; ++y)
            for (std::int32_t x = 0; x < 240; ++x)
                if (f.pixel(x, y) != without[std::size_t(y) * 240 + x]) ++changed, changedBelowBar += y >= 10;
        EXPECT_EQ(changedBelowBar, 0) << "only the bar changes";
        // Where no bar is due, the message must leave the whole picture as it was.
        EXPECT_EQ(changed > 0, c.bar);
    }
    // A text box over a trade keeps the bar it always had.
    openMenu(w, &w.buyMenu);
    // The message is still "No coins", set in the last pass of the loop.
    w.textBox = u"A quest!";
    drawFrame(f.frame());
    EXPECT_EQ(f.text(72, 0, kWhite), u"No coins");
    EXPECT_EQ(f.text(4, 52, kWhite), u"A quest!");
}

TEST_F(FrameTest, WithoutALevelTheShellsMenusAndTextsAreShown) {
    f.app.levelLoaded = 0;
    openMenu(f.world(), &f.world().mainMenu);
    drawFrame(f.frame());
    EXPECT_EQ(f.text((240 - 8 * 10) / 2, 50, {0, 15, 255, 255}), u"Continue");
    EXPECT_TRUE(f.all(0, 272, 240, 48, kBlack)) << "no HUD without a level";
    EXPECT_FALSE(mapShown());

    openMenu(f.world(), nullptr);
    f.fill(kGrey);
    drawFrame(f.frame());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey)) << "nothing to show: the picture stays";
}

// The states below share one fixture and run in order, each building on what the one before left
// behind. Moving or removing one can change what the later ones draw.
TEST_F(FrameTest, DrawingAFrameAllocatesNothing) {
    // A busy level: actors, a labelled villager with a quest, a projectile, a message, a target,
    // the quick item, the charge bar and the overlay layer.
    f.addOverlayLayer();
    f.level().overlayCells[9][9] = 0x23;
    f.placeActor(3, kMonsterKind, 2760, 2400)[col::Status] = 0x2400;
    std::int16_t* villager = f.placeActor(4, kVillagerKind, 2280, 2400);
    villager[col::Flags] = flag::NameShown;
    villager[col::Name] = 2;
    std::int16_t* potion = f.placeActor(5, kPotionKind, 0, 0);
    potion[col::Count] = 2;
    potion[col::EffectStat1] = col::Hp;
    f.hero()[col::QuickItem] = 5;
    f.hero()[col::Target] = 3;
    f.hero()[col::Xp] = 40;
    f.row(8)[col::Kind] = kPotionKind;
    f.row(8)[col::X] = 2600;
    f.row(8)[col::Y] = 2500;
    f.world().projectileActive = 1;
    f.world().autoAttack = 1;
    f.world().message = u"ambush!";
    // Passed to openMenu by pointer, so it is declared outside the loop and outlives the frames
    // that show it.
    Menu values = makeMenu({u"", u"1", u"2"});

    // Buffers that grow on the first frame do so here, outside the count. The later states get no
    // such warm-up: their first frame is counted too.
    drawFrame(f.frame()); // warm-up
    // The lambdas capture nothing, which lets them convert to plain function pointers; what they
    // change comes in as arguments.
    struct State {
        const char* what;
        void (*enter)(AppFixture&, Menu&);
    } states[] = {
        {"the map", [](AppFixture&, Menu&) {}},
        {"the map of the whole place", [](AppFixture& a, Menu&) { a.app.mapShown = 1; }},
        {"the map of the whole place, kept", [](AppFixture& a, Menu&) { a.app.mapPicture.reset(240, 320); }},
        {"a menu with values",
         [](AppFixture& a, Menu& v) {
             // Turns off the whole-place map that the two states before left on.
             a.app.mapShown = 0;
             openMenu(a.world(), &a.world().statsList, &v);
         }},
        {"the inventory", [](AppFixture& a, Menu&) { openMenu(a.world(), &a.world().inventoryList); }},
        {"a text box over a menu",
         [](AppFixture& a, Menu&) {
             a.world().textBox = u"A long text that wraps over more than one line.";
         }},
        {"the shell's main menu",
         [](AppFixture& a, Menu&) {
             // The text box has to go, since it would be shown instead of the menu.
             a.world().textBox = nullptr;
             a.app.levelLoaded = 0;
             openMenu(a.world(), &a.world().mainMenu);
         }},
        {"the loading screen", [](AppFixture& a, Menu&) { a.app.loadProgress = 37; }},
        {"the title", [](AppFixture& a, Menu&) { a.app.onTitle = 1; }},
    };
    for (const auto& s : states) {
        s.enter(f, values);
        // Created after enter, so that what setting up the state allocates, such as the kept map
        // picture, is not charged to drawing.
        AllocationCounter counter;
        for (int i = 0; i < 3; ++i)
            drawFrame(f.frame());
        EXPECT_EQ(counter.count(), 0) << s.what;
    }
}

TEST_F(FrameTest, HostileLevelDataDrawsWithoutFault) {
    // Every index the level supplies points outside its table; the frame must simply leave it out.
    GameWorld& w = f.world();
    f.addOverlayLayer();
    for (std::int32_t y = 0; y < w.mapHeight; ++y)
        for (std::int32_t x = 0; x < w.mapWidth; ++x) {
            // Spreads the cells over the full 16-bit range, negatives included: x = 1, y = 0 gives
            // 7919 - 32768 = -24849, and x = 0, y = 1 gives 39193 - 32768 = 6425. The odd entries,
            // which hold occupants, are left alone here.
            w.mapCells[y][2 * x] = static_cast<std::int16_t>((x * 7919 + y * 104729) % 65536 - 32768);
            // Small values come first and then wrap: in row 0, column 8 gives 32792, which is
            // stored as -32744.
            f.level().overlayCells[y][x] = static_cast<std::int16_t>(x * 4099 + y * 31);
        }
    w.mapCells[10][2 * 11 + 1] = 999; // an occupant beyond the table
    w.mapCells[10][2 * 9 + 1] = -7;
    std::int16_t* m = f.placeActor(3, kMonsterKind, 2760, 2160);
    m[col::Action] = 30000;
    m[col::Facing] = -32768;
    m[col::Frame] = 32767;
    m[col::Name] = -5;
    // -1 sets every flag bit, NameShown among them, so the label is asked for with the bad name
    // index above.
    m[col::Flags] = -1;
    f.placeActor(4, kVillagerKind, 2280, 2160)[col::Frame] = -32768;
    w.animations[kItemSheet][1] = 32767;
    w.animations[kItemSheet][2] = 32767;
    w.animations[kItemSheet][3] = 0;
    w.animations[kOverlaySheet][2] = -3;
    w.kinds[kMonsterKind][2] = 32767;
    std::int16_t* weapon = f.placeActor(5, kPotionKind, 0, 0);
    // Zeros are tried as well as wild indices: this delay, the hero's level and the target's HP.
    weapon[col::AttackDelay] = 0;
    f.hero()[col::Weapon] = 5;
    f.hero()[col::Level] = 0;
    f.hero()[col::Target] = 3;
    f.setStat(3, col::Hp, 0);
    f.hero()[col::QuickItem] = 11;
    f.row(11)[col::Kind] = 32000;
    w.projectileActive = 1;
    // With the count below, the projectile rows run from -20 to 32746.
    w.projectileFirstRow = -20;
    w.projectileRowCount = 32767;
    w.autoAttack = 1;
    f.app.pictures.statusIcons.resize(3);
    // The picture lists are spoiled too, so an index that was good before can now miss its
    // picture.
    f.app.pictures.padImages.clear();
    f.app.pictures.tileImages.resize(1);
    f.app.pictures.overlayImages.resize(2);
    f.level().frameSheetRow = 77;

    for (std::int16_t hx :
         {std::int16_t(2520), std::int16_t(-32768), std::int16_t(32767), std::int16_t(-1)}) {
        // The cast matters at the extreme: -(-32768) is 32768 as an int and wraps back to -32768,
        // so the hero is then far off on both axes. For 32767 the y is -32767.
        f.moveHero(hx, static_cast<std::int16_t>(-hx));
        EXPECT_TRUE(drawFrame(f.frame())) << "hero at " << hx;
        f.app.mapShown = 1;
        EXPECT_TRUE(drawFrame(f.frame())) << "the whole map, hero at " << hx;
        // Switched off again so that the next position is drawn as the playfield first.
        f.app.mapShown = 0;
    }
    openMenu(f.world(), &f.world().gameMenu);
    // The cursor is spoiled after openMenu, so that opening the menu cannot put these values right
    // before the draw.
    f.app.cursor.firstVisibleRow = -50;
    f.app.cursor.cursorRow = 1000;
    f.world().menuReset = 0;
    EXPECT_TRUE(drawFrame(f.frame()));
    f.world().textBox = u"";
    f.app.cursor.textScroll = -3;
    EXPECT_TRUE(drawFrame(f.frame()));
}

TEST_F(FrameTest, NothingIsDrawnBeforeTheBackBufferOpens) {
    // Replaces the buffer that the fixture had open; the frame must then be refused before the
    // display is touched, hence the count of 0 below.
    BackBuffer::destroyInstance();
    BackBuffer* closed = BackBuffer::instance(); // a new buffer, never opened
    ASSERT_NE(closed, nullptr);
    EXPECT_FALSE(drawFrame(f.frame()));
    EXPECT_EQ(f.backend.beginDrawCount, 0);
}

} // namespace
