// The title screen: choosing the hero with the keys and with the stylus.
#include "shell_harness.h"

namespace shelltest {
namespace {

using Title = Shell;

constexpr int kLeft = 37, kRight = 39, kStart = 13;

TEST_F(Title, LeftAndRightWalkTheHeroesInPictureOrderAndStopAtTheEnds) {
    GameApp& a = start();
    tick();
    ASSERT_EQ(a.heroClass, -1);
    // Left to right on the picture: Rogue 1, Enchantress 3, Warrior 0, Huntress 2.
    struct Step {
        int key, from, to;
    } steps[] = {
        {kRight, -1, 1}, // nothing highlighted: right starts at the leftmost hero
        {kRight, 1, 3},  {kRight, 3, 0}, {kRight, 0, 2}, {kRight, 2, 2}, // the rightmost stays
        {kLeft, 2, 0},   {kLeft, 0, 3},  {kLeft, 3, 1},  {kLeft, 1, 1},  // the leftmost stays
    };
    for (const auto& s : steps) {
        ASSERT_EQ(a.heroClass, s.from);
        key(s.key);
        EXPECT_EQ(a.heroClass, s.to) << "key " << s.key << " from " << s.from;
    }
    a.heroClass = -1;
    key(kLeft);
    EXPECT_EQ(a.heroClass, 2) << "nothing highlighted: left starts at the rightmost hero";
    EXPECT_EQ(a.onTitle, 1) << "moving the highlight starts nothing";
}

TEST_F(Title, DigitAndKeypadKeysActAsThePad) {
    GameApp& a = start();
    key('6'); // right
    EXPECT_EQ(a.heroClass, 1);
    key(102); // keypad 6
    EXPECT_EQ(a.heroClass, 3);
    key(100); // keypad 4: left
    EXPECT_EQ(a.heroClass, 1);
    key('8'); // down does nothing on the title
    key('2');
    EXPECT_EQ(a.heroClass, 1);
    EXPECT_EQ(a.onTitle, 1);
    key(101); // keypad 5: start
    EXPECT_EQ(a.onTitle, 0);
}

TEST_F(Title, StartWithAHeroSwapsTheTitlePicturesForTheHudPictures) {
    GameApp& a = start();
    key(kStart);
    EXPECT_EQ(a.onTitle, 1) << "start with nothing highlighted does nothing";
    EXPECT_EQ(a.pictures.titleImages.size(), 5u);
    key(kRight);
    key(kStart);
    EXPECT_EQ(a.onTitle, 0);
    EXPECT_EQ(a.heroClass, 1);
    EXPECT_TRUE(a.pictures.titleImages.empty());
    ASSERT_EQ(a.pictures.padImages.size(), 18u);
    ASSERT_EQ(a.pictures.menuButtonImages.size(), 2u);
    ASSERT_TRUE(a.pictures.bagButtonImage);
    EXPECT_EQ(a.pictures.padImages[0]->width, 16);
    EXPECT_EQ(a.pictures.menuButtonImages[0]->width, 18);
    EXPECT_EQ(a.pictures.bagButtonImage->width, 13);
    EXPECT_EQ(world().currentMenu, &world().mainMenu) << "the main menu shows now";
    EXPECT_EQ(world().textBox, nullptr);
}

// Each hero's box on a 240 x 320 screen, all bounds exclusive in the 288 x 288 picture frame:
// the first and last screen pixel inside, and the pixels just outside on every side.
TEST_F(Title, EveryHitBoxEdge) {
    GameApp& a = start();
    struct Box {
        int heroClass, left, right, top, bottom; // screen pixels inside, inclusive
    } boxes[] = {
        {1, 16, 44, 118, 223},
        {3, 60, 96, 94, 187},
        {0, 105, 169, 85, 185},
        {2, 185, 234, 104, 214},
    };
    for (const auto& b : boxes) {
        const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        struct Probe {
            int x, y, want;
        } probes[] = {
            {b.left, cy, b.heroClass},   {b.right, cy, b.heroClass}, {cx, b.top, b.heroClass},
            {cx, b.bottom, b.heroClass}, {b.left - 1, cy, -1},       {b.right + 1, cy, -1},
            {cx, b.top - 1, -1},         {cx, b.bottom + 1, -1},
        };
        for (const auto& p : probes) {
            a.heroClass = 5 - p.want; // anything else
            stylusMove(p.x, p.y);
            EXPECT_EQ(a.heroClass, p.want) << "class " << b.heroClass << " at " << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(a.onTitle, 1) << "dragging only moves the highlight";
}

TEST_F(Title, DraggingHighlightsLiftingStartsNothingATapOnAHeroStarts) {
    GameApp& a = start();
    stylusDown(5, 5); // outside every box
    EXPECT_EQ(a.heroClass, -1);
    stylusMove(30, 150);
    EXPECT_EQ(a.heroClass, 1);
    stylusMove(130, 120);
    EXPECT_EQ(a.heroClass, 0);
    stylusUp(130, 120);
    EXPECT_EQ(a.onTitle, 1) << "lifting the stylus starts nothing";
    stylusDown(200, 300); // off the heroes: the highlight goes
    EXPECT_EQ(a.heroClass, -1);
    EXPECT_EQ(a.onTitle, 1);
    key(kStart);
    EXPECT_EQ(a.onTitle, 1) << "with nothing highlighted start does nothing";
    stylusDown(-20, -20); // above and left of the screen
    EXPECT_EQ(a.heroClass, -1);
    stylusDown(200, 150);
    EXPECT_EQ(a.heroClass, 2);
    EXPECT_EQ(a.onTitle, 0) << "a stylus-down on a hero chooses it";
}

TEST_F(Title, PointingWithTheMouseHighlightsTheHeroUnderIt) {
    GameApp& a = start();
    auto point = [&](int x, int y) { send(platform::WM_MOUSEMOVE, 0, Shell::point(x, y)); };
    struct Case {
        int x, y, heroClass; // what is highlighted after pointing there
    } cases[] = {
        {30, 150, 1},  {80, 140, 3},  {130, 120, 0},
        {200, 150, 2}, {200, 300, 2}, // pointing at no one leaves the highlight
        {5, 5, 2},     {30, 150, 1},
    };
    for (const auto& c : cases) {
        point(c.x, c.y);
        EXPECT_EQ(a.heroClass, c.heroClass) << c.x << "," << c.y;
        EXPECT_EQ(a.onTitle, 1) << "pointing starts nothing";
    }
    key(kStart);
    EXPECT_EQ(a.onTitle, 0) << "start goes with the hero pointed at";
}

} // namespace
} // namespace shelltest
