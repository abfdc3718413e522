// Sprite sheets and actors: frames, facings, what is drawn above an actor, the stealth blink and the
// message bar.
#include "model/entity.h"
#include "render/sprites.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

// Puts the hero and one monster at fixed points of the 240 x 320 buffer, so the tests can name
// exact pixels. SetUp has filled the buffer with grey, and a pixel that is still grey was not
// drawn on.
class SpriteTest : public RenderTest {
  protected:
    // Read from the world on each call, because the tables are addressed by row number and the
    // hero's row is data, not a constant.
    std::int16_t heroRow() const { return f.app.world->playerRow; }
    // Draws the hero centred in the playfield.
    void drawHero() { drawActor(f.scene(), heroRow(), 120, 136, true); }
    // The monster in row 3, at (120, 200): its frame covers x 104..135 and y 180..219.
    std::int16_t* monster() { return f.placeActor(3, kMonsterKind, 100, 100); }
    // Draws whatever row 3 holds, so monster() or placeActor(3, ...) must have filled it first.
    // With label false it stands for an actor that is not on the map grid.
    void drawMonster(bool label = true) { drawActor(f.scene(), 3, 120, 200, label); }
};

// The expected frame is animationFrame * directions + angle * directions / 360, rounded down. With
// 8 facings, 359 degrees gives 7, 44 gives 0 and 45 gives 1; animation frame 1 then adds 8, so 359
// becomes frame 15. With a single facing the angle has no effect.
TEST_F(SpriteTest, TheFacingAngleAndTheAnimationFrameChooseTheFrame) {
    // Eight facings of two animation frames: frame f is the sheet's colour f.
    std::vector<Rgba> frames;
    // Sixteen colours are enough for the largest sheet, 2 animation frames of 8 facings. The
    // one-facing cases use the first two.
    for (std::int32_t i = 0; i < 16; ++i)
        frames.push_back(sheetColour(kHeroSheet, i));
    struct Case {
        std::int16_t directions, angle, animationFrame;
        std::int32_t frame;
    } cases[] = {
        {8, 359, 0, 7},  {8, 45, 0, 1},  {8, 44, 0, 0},  {8, 90, 0, 2}, {8, 0, 1, 8},
        {8, 359, 1, 15}, {1, 359, 0, 0}, {1, 180, 1, 1}, {1, 45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.directions << " facings, angle " << c.angle << ", frame " << c.animationFrame);
        // The strip must hold as many frames as columns 1 and 2 multiply to, because the frame
        // width is the sheet's width divided by that count. The sheet is therefore rebuilt for
        // each case together with the two columns.
        f.world().animations[kHeroSheet][1] = 2;
        f.world().animations[kHeroSheet][2] = c.directions;
        f.setSheet(kHeroSheet,
                   stripImage(kActorWidth, kActorHeight,
                              std::vector<Rgba>(frames.begin(), frames.begin() + 2 * c.directions)));
        f.hero()[col::Facing] = c.angle;
        f.hero()[col::Frame] = c.animationFrame;
        drawHero();
        EXPECT_EQ(f.pixel(120, 136), sheetColour(kHeroSheet, c.frame));
    }
}

// Frame 19 is animation frame 2 of 8 facings plus facing 3 (135 * 8 / 360), and 19 * 84 = 1596 is
// its first column.
TEST_F(SpriteTest, AFortyFrameSheetDrawsFrameNineteenFromColumn1596) {
    // 3,360 x 84 pixels, 5 animation frames of 8 facings: every pixel tells its source column.
    auto sheet = solidImage(3360, 84, kClear);
    // Red holds the low byte of the column and green the high byte: column 1596 = 6 * 256 + 60 is
    // stored as {60, 6, 7}. A single byte could not tell 3,360 columns apart.
    for (std::int32_t x = 0; x < 3360; ++x)
        for (std::int32_t y = 0; y < 84; ++y)
            setPixel(*sheet, x, y,
                     {static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(x >> 8), 7, 255});
    f.setSheet(kMonsterSheet, std::move(sheet));
    f.world().animations[kMonsterSheet][1] = 5;
    f.world().animations[kMonsterSheet][2] = 8;
    // 3,360 pixels over 5 * 8 = 40 frames.
    EXPECT_EQ(sheetFrameWidth(f.world(), f.app.pictures.sheetImages[kMonsterSheet].get(), kMonsterSheet), 84);

    std::int16_t* m = monster();
    m[col::Frame] = 2;
    m[col::Facing] = 135; // facing 3
    drawActor(f.scene(), 3, 120, 100, true);
    // Gives the sheet column a screen pixel came from, or -1 where the sheet was not drawn. Blue 7
    // marks a sheet pixel; the grey background has 77 there.
    auto column = [&](std::int32_t x) {
        // Row 60 lies inside the actor, whose frame covers y 58 to 141 here.
        const Rgba p = f.pixel(x, 60);
        return p[2] == 7 ? p[0] | p[1] << 8 : -1;
    };
    EXPECT_EQ(column(77), -1) << "left = 120 - 84 / 2 = 78";
    EXPECT_EQ(column(78), 1596);
    // The last of the 84 columns: 78 + 83 = 161 on the screen and 1596 + 83 = 1679 in the sheet.
    // One pixel further right must not show the next frame.
    EXPECT_EQ(column(161), 1679);
    EXPECT_EQ(column(162), -1);
    EXPECT_EQ(f.pixel(100, 57), kGrey) << "top = 100 - 84 / 2 = 58";
    // 22 pixels from the left edge on both sides (100 - 78 and 1618 - 1596), so the columns are
    // copied one to one.
    EXPECT_EQ(column(100), 1618);
}

// The count is frames * directions / divisor, and any result below 1 becomes 1. So 4 * 2 / 2 gives
// 4, while 1 / 3 rounds down to 0 and -2 * 4 is negative, and both end as 1. The width can then be
// divided by the count without a check.
TEST_F(SpriteTest, FrameCountsNeverDivideByZero) {
    const Image* sheet = f.app.pictures.sheetImages[kMonsterSheet].get(); // 32 pixels wide
    struct Case {
        std::int16_t frames, directions, divisor;
        std::int32_t count;
    } cases[] = {
        {1, 1, 1, 1},  {4, 2, 1, 8}, {4, 2, 2, 4}, {4, 2, 0, 8}, // column 3 of 0 counts as 1
        {0, 8, 1, 1},  {1, 1, 3, 1},                             // a count of 0 is 1
        {-2, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " x " << c.directions << " / " << c.divisor);
        f.world().animations[kMonsterSheet][1] = c.frames;
        f.world().animations[kMonsterSheet][2] = c.directions;
        f.world().animations[kMonsterSheet][3] = c.divisor;
        EXPECT_EQ(sheetFrameCount(f.world(), kMonsterSheet), c.count);
        EXPECT_EQ(sheetFrameWidth(f.world(), sheet, kMonsterSheet), 32 / c.count);
    }
    // A row outside the animations table also counts as one frame, and a missing image has width 0
    // instead of being read.
    EXPECT_EQ(sheetFrameCount(f.world(), 99), 1);
    EXPECT_EQ(sheetFrameWidth(f.world(), nullptr, kMonsterSheet), 0);
}

// Drawing follows a chain from the row to its kind, from kind and action to a sheet row, and from
// there to an image. Each case breaks one link, and nothing may be drawn then, not even the name
// label.
TEST_F(SpriteTest, RowsThatNameNothingDrawableDrawNothing) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture the fixture and get it as a
        // parameter.
        void (*setUp)(AppFixture&);
        std::int32_t row;
    } cases[] = {
        {"an empty row with a label", [](AppFixture& a) { a.row(3)[col::Kind] = -1; }, 3},
        {"a kind outside the table", [](AppFixture& a) { a.row(3)[col::Kind] = 4; }, 3},
        {"an action outside the kinds' columns", [](AppFixture& a) { a.row(3)[col::Action] = 5; }, 3},
        {"a negative action", [](AppFixture& a) { a.row(3)[col::Action] = -1; }, 3},
        {"a sheet row outside the table", [](AppFixture& a) { a.world().kinds[kMonsterKind][2] = 5; }, 3},
        {"a negative sheet row", [](AppFixture& a) { a.world().kinds[kMonsterKind][2] = -1; }, 3},
        {"an empty sheet slot", [](AppFixture& a) { a.app.pictures.sheetImages[kMonsterSheet].reset(); }, 3},
        {"a row outside the table", [](AppFixture&) {}, 12},
        {"a negative row", [](AppFixture&) {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 3 is placed anew for every case, so a kind or action broken by the case before does
        // not carry over and hide what this case tests.
        std::int16_t* m = monster();
        m[col::Flags] = flag::NameShown; // a label would show if anything were drawn
        m[col::Name] = 2;
        c.setUp(f);
        f.fill(kGrey);
        drawActor(f.scene(), c.row, 120, 200, true);
        EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
        // Put back what the case changed.
        f.world().kinds[kMonsterKind][2] = kMonsterSheet;
        // The kinds entry and the sheet are restored after every case, whichever link was broken.
        // placeActor works on the row, while these two belong to tables shared by all monsters.
        f.setSheet(kMonsterSheet, stripImage(kActorWidth, kActorHeight, {sheetColour(kMonsterSheet, 0)}));
    }

    // A frame number past either end of the strip has no pixels; what goes above the actor stays.
    for (std::int16_t frame : {std::int16_t(1), std::int16_t(-1), std::int16_t(32767)}) {
        // The strip has one frame of 32 pixels. Frame 1 starts just past its end, frame -1 ends
        // just before its start, and frame 32767 starts at 1,048,544, an offset that does not fit
        // in 16 bits.
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // The NameShown flag and the name 2 written to row 3 by the cases above must still hold
        // here: this loop does not set them, yet it expects the label.
        monster()[col::Frame] = frame;
        f.fill(kGrey);
        drawMonster();
        EXPECT_FALSE(f.any(0, 0, 240, 320, sheetColour(kMonsterSheet, 0)));
        EXPECT_EQ(f.text(104, 170, kCyan), u"Rat");
    }
}

// All icons share one corner, so a later opaque icon covers the earlier ones. That makes the
// drawing order visible: with all of bits 8 to 15 set, the pixel shows the icon that came last.
TEST_F(SpriteTest, StatusIconsStackAtOneCornerInTheirFixedOrder) {
    // The gold shield (icon 2) is transparent in its left half, so the red arm below it shows there.
    for (std::int32_t y = 0; y < 18; ++y)
        for (std::int32_t x = 0; x < 9; ++x)
            setPixel(*f.app.pictures.statusIcons[2], x, y, kClear);
    struct Case {
        std::uint16_t bits;
        Rgba left, right; // at the corner's left and right half
    } cases[] = {
        {0x2400, iconColour(7), iconColour(2)}, // red arm, then gold shield over it
        {0x0001, iconColour(0), iconColour(0)}, // points to spend: the arrow
        {0x0002, iconColour(1), iconColour(1)}, // a quest waiting: the question mark
        {0x0100, iconColour(5), iconColour(5)},
        {0x0200, iconColour(4), iconColour(4)},
        {0x0800, iconColour(6), iconColour(6)},
        {0x1000, iconColour(3), iconColour(3)},
        {0x4000, iconColour(9), iconColour(9)},
        {0x8000, iconColour(8), iconColour(8)},
        {0xFF00, iconColour(8), iconColour(8)}, // the gold sword comes last
        {0x0003, kGrey, kGrey},                 // 1 and 2 are whole values, not bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << std::hex << c.bits);
        f.fill(kGrey);
        // The status column is a signed 16-bit value. The table lists the bits unsigned, and the
        // cast keeps the pattern: 0x8000 arrives as -32768, and its icon must still be found.
        drawStatusIcons(f.app.pictures.statusIcons, static_cast<std::int16_t>(c.bits), 120, 200);
        // Top-left corner at (x - 8, y - 48).
        EXPECT_EQ(f.pixel(113, 153), c.left);
        // The 18 x 18 icon covers x 112 to 129 and y 152 to 169. This probe is in its last row and
        // right half; the two grey probes lie just outside the left edge and the lower right
        // corner.
        EXPECT_EQ(f.pixel(125, 169), c.right);
        EXPECT_EQ(f.pixel(111, 152), kGrey);
        EXPECT_EQ(f.pixel(130, 170), kGrey);
    }
    f.app.pictures.statusIcons.clear();
    f.fill(kGrey);
    drawStatusIcons(f.app.pictures.statusIcons, 0x2400, 120, 200);
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey)) << "no icons loaded";
}

// drawMonster asks for a label in every case and the name is set, so a missing label means that an
// icon replaced it. Status -1 has every bit set when read as bits, but it counts as no status. A
// potion is no creature, so its status is ignored.
TEST_F(SpriteTest, IconsTakeThePlaceOfTheLabelOnlyForCreaturesWithStatus) {
    struct Case {
        const char* what;
        std::int16_t kind, bits;
        bool icon, label;
    } cases[] = {
        {"a villager with a quest, asking for a label", kVillagerKind, 2, true, false},
        {"a monster with a falling stat", kMonsterKind, 0x2000, true, false},
        {"a monster without status", kMonsterKind, 0, false, true},
        {"a monster whose status reads -1", kMonsterKind, -1, false, true},
        {"a potion with status bits", kPotionKind, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::int16_t* m = f.placeActor(3, c.kind, 100, 100);
        m[col::Status] = c.bits;
        m[col::Flags] = flag::NameShown;
        m[col::Name] = 2;
        f.fill(kGrey);
        drawMonster();
        // Column 2 of the kinds table names the sheet, so the expected colour follows the kind
        // placed in this case.
        EXPECT_EQ(f.pixel(120, 200), sheetColour(f.world().kinds[c.kind][2], 0)) << "the actor itself";
        EXPECT_EQ(f.pixel(113, 153) != kGrey, c.icon);
        // The label: at (left, top - 10) = (104, 170), in cyan.
        EXPECT_EQ(f.text(104, 170, kCyan), c.label ? u"Rat" : u"");
    }
}

TEST_F(SpriteTest, TheNameLabelNeedsItsFlagTheMapAndAText) {
    std::int16_t* m = monster();
    m[col::Name] = 2;
    drawMonster();
    EXPECT_FALSE(f.any(0, 0, 240, 320, kCyan)) << "flags without bit 2";
    // NotUsable is set as well to show that the flag is tested as a bit: other flags beside it do
    // not hide the label.
    m[col::Flags] = flag::NameShown | flag::NotUsable;
    drawMonster(false);
    EXPECT_FALSE(f.any(0, 0, 240, 320, kCyan)) << "an actor off the map grid";
    drawMonster(true);
    EXPECT_EQ(f.text(104, 170, kCyan), u"Rat");
    // A bad text number drops the label alone; the actor below it must still be drawn, as the last
    // check shows.
    m[col::Name] = 500;
    f.fill(kGrey);
    drawMonster(true);
    EXPECT_FALSE(f.any(0, 0, 240, 320, kCyan)) << "a text number outside the table";
    EXPECT_EQ(f.pixel(120, 200), sheetColour(kMonsterSheet, 0));
}

// The hero is hidden while the time in tenths of a second is a multiple of 24. 2400 to 2499 ms is
// tenth 24 and hides him, 2500 is tenth 25 and shows him, and 4800 hides him again. Stealth 0 or
// auto attack switches the blink off.
TEST_F(SpriteTest, AStealthyHeroVanishesOneTenthInTwentyFour) {
    struct Case {
        std::uint32_t now;
        std::int32_t stealth;
        std::int16_t autoAttack;
        bool drawn;
    } cases[] = {
        {2400, 5, 0, false}, {2499, 5, 0, false}, {2500, 5, 0, true}, {0, 5, 0, false},
        {4800, 5, 0, false}, {2300, 5, 0, true},  {2400, 0, 0, true}, {2400, 5, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "at " << c.now << " ms, STL " << c.stealth << ", auto " << c.autoAttack);
        f.backend.now = c.now;
        f.setStat(heroRow(), col::Stealth, c.stealth);
        f.world().autoAttack = c.autoAttack;
        f.fill(kGrey);
        drawHero();
        EXPECT_EQ(f.pixel(120, 136) == sheetColour(kHeroSheet, 0), c.drawn);
    }

    // Only the hero blinks.
    f.backend.now = 2400;
    // The last case left autoAttack at 1, which would keep the hero visible in the clock check
    // below.
    f.world().autoAttack = 0;
    f.setStat(3, col::Stealth, 5);
    monster();
    drawMonster();
    EXPECT_EQ(f.pixel(120, 200), sheetColour(kMonsterSheet, 0));

    // The clock counts from clockBase.
    f.app.clockBase = 1000;
    // 3400 - 1000 = 2400 ms, a hidden tenth. Without the base, 3400 ms would be tenth 34, and the
    // hero would show.
    f.backend.now = 3400;
    f.fill(kGrey);
    drawHero();
    EXPECT_EQ(f.pixel(120, 136), kGrey);
}

TEST_F(SpriteTest, TheHerosMessageFloatsAboveHimInTheColourOfItsStyle) {
    f.hero()[col::Status] = status::StatPoints; // icons would show without the message
    f.world().message = u"Hit 12";
    struct Case {
        std::int16_t style;
        Rgba colour;
    } cases[] = {
        {-1, {0, 255, 0, 255}},  {-2, {255, 48, 48, 255}}, {kNoMessageStyle, {238, 221, 0, 255}},
        {0, {238, 221, 0, 255}}, {5, {238, 221, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        f.world().messageStyle = c.style;
        f.fill(kGrey);
        drawHero();
        // x = (240 - 6 x 12) / 2 = 84; y = top - 10 = 116 - 10.
        EXPECT_EQ(f.text(84, 106, c.colour), u"Hit 12");
        EXPECT_EQ(f.pixel(120, 136), sheetColour(kHeroSheet, 0));
        EXPECT_FALSE(f.any(0, 0, 240, 320, iconColour(0))) << "the message is drawn in place of the icons";
    }

    // A message too wide for the screen starts left of it.
    f.world().message = u"Twenty-one characters";
    // The width is counted as 12 pixels a character, so 21 characters start at (240 - 252) / 2 =
    // -6. The characters stand 10 pixels apart, so the T is cut off by the left edge and the w
    // begins at x = 4.
    f.fill(kGrey);
    drawHero();
    EXPECT_EQ(f.text(-6 + 10, 106, {238, 221, 0, 255}, 3), u"wen");
}

TEST_F(SpriteTest, WithAMenuOpenTheMessageGoesToTheBarAtTheTop) {
    const Rgba kBar{32, 32, 21, 255};
    f.world().message = u"Saved";
    // A current menu is all it takes to move the message; the menu window itself is not drawn in
    // this test.
    f.world().currentMenu = &f.world().gameMenu;
    drawHero();
    EXPECT_EQ(f.pixel(120, 136), sheetColour(kHeroSheet, 0));
    EXPECT_EQ(f.pixel(0, 0), kBar);
    EXPECT_EQ(f.pixel(239, 9), kBar);
    EXPECT_EQ(f.pixel(0, 10), kGrey);
    EXPECT_EQ(f.text((240 - 5 * 12) / 2, 0, kWhite), u"Saved");
    EXPECT_FALSE(f.any(0, 100, 240, 20, kWhite)) << "nothing floats above the hero";

    f.fill(kGrey);
    f.world().message = nullptr;
    // Called directly, because drawActor would also draw the hero and the buffer could not stay
    // grey.
    drawMessageBar(f.scene());
    EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey)) << "no message, no bar";
}

TEST_F(SpriteTest, ADeadOrTeleportingHeroIsNotDrawnButHisMessageIs) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "dying" : "teleporting");
        // Exactly one countdown runs in each pass, so each is shown to hide the hero by itself.
        f.world().deathCountdown = which == 0 ? 3 : 0;
        f.world().teleportCountdown = which == 1 ? 3 : 0;
        f.world().message = nullptr;
        f.fill(kGrey);
        drawHero();
        EXPECT_TRUE(f.all(0, 0, 240, 320, kGrey));
        f.world().message = u"Death, lost XP:";
        // No menu is open here, yet the message goes to the bar at the top, as there is no hero
        // for it to float above.
        drawHero();
        EXPECT_EQ(f.pixel(0, 0), (Rgba{32, 32, 21, 255}));
        EXPECT_EQ(f.pixel(120, 136), kGrey);
    }
    // Other rows are drawn all the same.
    monster();
    // The teleport countdown is still 3 from the last pass, so this shows that it concerns the
    // hero's row and not actors in general.
    drawMonster();
    EXPECT_EQ(f.pixel(120, 200), sheetColour(kMonsterSheet, 0));
}

} // namespace
