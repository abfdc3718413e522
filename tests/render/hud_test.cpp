// The HUD: gauges, experience and money, the quick item, the charge bar, the corner buttons, the
// direction pad and the target bar.
#include "model/entity.h"
#include "render/hud.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};

class HudTest : public RenderTest {
  protected:
    std::int16_t heroRow() const { return f.app.world->playerRow; }
    // The first and one past the last row of column x, from y on, that have the colour.
    std::pair<std::int32_t, std::int32_t> rowsOf(std::int32_t x, Rgba colour, std::int32_t from = 272) {
        std::int32_t first = -1, last = -1;
        for (std::int32_t y = from; y < 320; ++y)
            if (f.pixel(x, y) == colour) {
                if (first < 0) first = y;
                last = y + 1;
            }
        return {first, last};
    }
};

TEST_F(HudTest, GaugesRiseFromTheBottomHeldAtTheirBase) {
    struct Case {
        std::int32_t base, modifier;
        std::pair<std::int32_t, std::int32_t> black, colour;
    } cases[] = {
        {60, -30, {276, 298}, {298, 320}}, // 30 of 60: 22 rows each
        {60, 0, {-1, -1}, {276, 320}},     // full: 44 coloured rows
        {60, 20, {-1, -1}, {276, 320}},    // boosted above the base: still full
        {0, 0, {276, 320}, {-1, -1}},      // base 0: empty
        {60, -60, {276, 320}, {-1, -1}},   // nothing left
        {10, -20, {276, 320}, {-1, -1}},   // below 0: empty, not more
        {45, -1, {276, 277}, {277, 320}},  // 44 x 44 / 45 = 43 rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << ", modifier " << c.modifier);
        f.setStat(heroRow(), col::Hp, c.base, c.modifier);
        f.setStat(heroRow(), col::Mp, c.base, c.modifier);
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        // x 20 lies under both the black rectangle (x 0..43) and the red one (x 4..47).
        EXPECT_EQ(rowsOf(20, kBlack, 276), c.black);
        EXPECT_EQ(rowsOf(20, kRed), c.colour);
        EXPECT_EQ(rowsOf(220, kBlack, 276), c.black);
        EXPECT_EQ(rowsOf(220, kBlue), c.colour);
    }
    // The red fill is four pixels right of the black one, the blue one flush with it.
    f.setStat(heroRow(), col::Hp, 60, -30);
    f.setStat(heroRow(), col::Mp, 60, -30);
    drawHudBand(f.world(), f.scene(), f.sheet());
    EXPECT_EQ(f.pixel(2, 300), kBlack);
    EXPECT_EQ(f.pixel(4, 300), kRed);
    EXPECT_EQ(f.pixel(47, 300), kRed);
    EXPECT_EQ(f.pixel(195, 300), kBlack);
    EXPECT_EQ(f.pixel(196, 300), kBlue);
    EXPECT_EQ(f.pixel(239, 300), kBlue);
}

TEST_F(HudTest, TheBandIsTiledAndTheGaugeFramesGoOverTheGauges) {
    // Make one pixel of the gauge frame opaque where the health gauge is.
    setPixel(*f.app.pictures.sheetImages[kFrameSheet], 5 * 48 + 10, 20, sheetColour(kFrameSheet, 5));
    drawHudBand(f.world(), f.scene(), f.sheet());
    EXPECT_EQ(f.pixel(150, 310), sheetColour(kFrameSheet, 4)) << "background pieces at x 48, 96 and 144";
    EXPECT_EQ(f.pixel(193, 300), kBlack) << "no piece at x 192: it would not end before the MP gauge";
    EXPECT_EQ(f.pixel(10, 272), sheetColour(kFrameSheet, 5));
    EXPECT_EQ(f.pixel(200, 273), sheetColour(kFrameSheet, 5));
    EXPECT_EQ(f.pixel(10, 292), sheetColour(kFrameSheet, 5)) << "drawn over the gauge";
    EXPECT_EQ(f.pixel(11, 292), kRed);
    EXPECT_TRUE(f.all(0, 0, 240, 272, kGrey)) << "the playfield is not touched";

    // Without the frame sheet the band is plain black behind the gauges.
    f.app.levelLoaded = 0;
    f.fill(kGrey);
    drawHudBand(f.world(), f.scene(), f.sheet());
    EXPECT_EQ(f.pixel(150, 310), kBlack);
    EXPECT_EQ(f.pixel(10, 272), kBlack);
}

TEST_F(HudTest, ExperienceIsShownAsTheShareOfTheNextLevelAndMoneyWithItsMark) {
    struct Case {
        std::int16_t xp, level, money;
        const char16_t* experience;
        const char16_t* coins;
    } cases[] = {
        {150, 3, 0, u"50%", u"0g"},
        {250, 2, 999, u"125%", u"999g"},
        {99, 1, -5, u"99%", u"-5g"},
        {7, 0, 1, u"7%", u"1g"}, // level 0 counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "XP " << c.xp << " at LVL " << c.level);
        f.hero()[col::Xp] = c.xp;
        f.hero()[col::Level] = c.level;
        f.hero()[col::Money] = c.money;
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_EQ(f.text(50, 276, kWhite, 6), c.experience);
        EXPECT_EQ(f.text(50, 290, kWhite, 6), c.coins);
    }
}

// Money goes up to 30000, and at the band's pitch five characters already run under the direction
// pad. A longer number is set closer, cells abutting; one still too long leaves its mark out. What
// fits is set as it always was.
TEST_F(HudTest, LongNumbersEndBeforeTheDirectionPadWithEveryDigit) {
    struct Case {
        std::int16_t xp, level, money;
        const char16_t* experience;
        std::int32_t experiencePitch;
        const char16_t* coins;
        std::int32_t coinsPitch;
    } cases[] = {
        {0, 1, 0, u"0%", 10, u"0g", 10},
        {99, 1, 999, u"99%", 10, u"999g", 10},
        {0, 3, 1136, u"0%", 10, u"1136g", 9},
        {1092, 1, 30000, u"1092%", 9, u"30000", 9},
        {32000, 1, 10000, u"32000", 9, u"10000", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " coins, " << c.xp << " XP at LVL " << c.level);
        f.hero()[col::Xp] = c.xp;
        f.hero()[col::Level] = c.level;
        f.hero()[col::Money] = c.money;
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_EQ(f.text(50, 276, kWhite, 6, c.experiencePitch), c.experience);
        EXPECT_EQ(f.text(50, 290, kWhite, 6, c.coinsPitch), c.coins);
        EXPECT_FALSE(f.any(96, 272, 48, 48, kWhite)) << "text under the pad";
    }
    // A number that fits in no other way (a purse a quest took below zero) has its letters
    // overlap, the last still whole and before the pad.
    f.hero()[col::Money] = -32768;
    drawHudBand(f.world(), f.scene(), f.sheet());
    EXPECT_TRUE(f.all(85, 291, 9, 9, kWhite)) << "the last digit's glyph, seven pixels on";
    EXPECT_FALSE(f.any(96, 272, 48, 48, kWhite)) << "text under the pad";
}

TEST_F(HudTest, TheQuickItemIsDrawnWithItsCountInTheColourOfItsEffect) {
    std::int16_t* item = f.placeActor(4, kPotionKind, 0, 0);
    item[col::Count] = 3;
    f.hero()[col::QuickItem] = 4;
    struct Case {
        std::int16_t stat;
        Rgba colour;
    } cases[] = {
        {col::Hp, kRed},
        {col::Mp, kYellow},
        {col::Str, kYellow},
        {col::Def, kYellow},
        {col::Dex, {255, 0, 255, 255}},
        {col::Stealth, kWhite},
        {0, kWhite},
        {-1, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect on column " << c.stat);
        item[col::EffectStat1] = c.stat;
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_EQ(f.text(168, 274, c.colour, 3), u"3");
        EXPECT_EQ(f.pixel(168, 304), sheetColour(kItemSheet, 0)) << "centred at (W - 72, ph + 32)";
        EXPECT_EQ(f.pixel(152, 300), sheetColour(kItemSheet, 0));
        EXPECT_EQ(f.pixel(151, 300), sheetColour(kFrameSheet, 4));
    }
    for (std::int16_t none : {0, -1, 500}) {
        f.hero()[col::QuickItem] = none;
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_FALSE(f.any(0, 272, 240, 48, sheetColour(kItemSheet, 0))) << "quick item row " << none;
    }
}

TEST_F(HudTest, TheChargeBarGrowsOverOneAttackPeriod) {
    f.world().autoAttack = 1;
    std::int16_t* weapon = f.row(5);
    weapon[col::Kind] = kPotionKind;
    struct Case {
        const char* what;
        std::int16_t weaponRow, delay;
        std::int32_t elapsed;
        std::int32_t width;
    } cases[] = {
        {"just attacked", -1, 0, 0, 0},      // width -4: nothing
        {"one tenth", -1, 0, 1, 0},          // 60 / 20 = 3, width -1
        {"two tenths", -1, 0, 2, 2},         // 6 - 4
        {"half way unarmed", -1, 0, 10, 26}, // 30 - 4
        {"a whole period", -1, 0, 20, 56},
        {"long after", -1, 0, 500, 56},
        {"before the last attack", -1, 0, -10, 0},
        {"a slow weapon", 5, 40, 20, 26},
        {"a weapon without delay", 5, 0, 1, 56},
        {"a weapon row outside the table", 200, 0, 10, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.hero()[col::Weapon] = c.weaponRow;
        weapon[col::AttackDelay] = c.delay;
        f.backend.now = 100 * 1000;
        f.hero()[col::LastAttack] = static_cast<std::int16_t>(1000 - c.elapsed);
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        // At x = (240 - 60) / 2, y = 272 / 2 - 44, four rows high.
        EXPECT_EQ(runLength(f, 90, 92, kWhite), c.width);
        EXPECT_EQ(runLength(f, 90, 95, kWhite), c.width);
        EXPECT_EQ(f.pixel(90, 91), kGrey);
        EXPECT_EQ(f.pixel(90, 96), kGrey);
    }

    f.hero()[col::Weapon] = -1;
    f.hero()[col::LastAttack] = 980;
    struct Colour {
        std::int16_t jitter;
        Rgba colour;
    } colours[] = {{0, kWhite}, {3, {0, 170, 255, 255}}, {-3, kRed}};
    for (const auto& c : colours) {
        f.world().attackJitter = c.jitter;
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_EQ(runLength(f, 90, 93, c.colour), 56) << "jitter " << c.jitter;
    }

    // Not while auto attack is off or a window covers the map.
    f.world().attackJitter = 0;
    for (int which = 0; which < 3; ++which) {
        f.world().autoAttack = which == 0 ? 0 : 1;
        f.world().currentMenu = which == 1 ? &f.world().gameMenu : nullptr;
        f.world().textBox = which == 2 ? u"Hello" : nullptr;
        f.fill(kGrey);
        drawHudBand(f.world(), f.scene(), f.sheet());
        EXPECT_EQ(f.pixel(100, 93), kGrey) << "case " << which;
    }
}

TEST_F(HudTest, ButtonsSitCentredInTheBottomCornersOfThePlayfield) {
    drawButtons(f.scene());
    // The bag (13 x 18) at (192 + 17, 224 + 15), the menu button (18 x 18) at (15, 239).
    EXPECT_TRUE(f.all(209, 239, 13, 18, kBagColour));
    EXPECT_EQ(f.pixel(208, 239), kGrey);
    EXPECT_EQ(f.pixel(222, 256), kGrey);
    EXPECT_TRUE(f.all(15, 239, 18, 18, menuButtonColour(0)));
    EXPECT_EQ(f.pixel(14, 239), kGrey);
    // The pad: picture 3 x row + column at (96 + 16 column, 272 + 16 row).
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column)
            EXPECT_TRUE(f.all(96 + 16 * column, 272 + 16 * row, 16, 16, padColour(3 * row + column)))
                << "pad cell " << row << ", " << column;
    EXPECT_EQ(f.pixel(95, 280), kGrey);
    EXPECT_EQ(f.pixel(144, 280), kGrey);

    f.world().currentMenu = &f.world().gameMenu;
    drawButtons(f.scene());
    EXPECT_TRUE(f.all(15, 239, 18, 18, menuButtonColour(1))) << "the open menu's button";

    f.fill(kGrey);
    f.world().currentMenu = nullptr;
    f.world().textBox = u"Welcome";
    drawButtons(f.scene());
    EXPECT_TRUE(f.all(0, 0, 240, 272, kGrey)) << "no buttons over a text box";
    EXPECT_EQ(f.pixel(112, 288), padColour(4)) << "the pad stays";

    // Missing pictures are left out.
    f.world().textBox = nullptr;
    f.app.pictures.bagButtonImage.reset();
    f.app.pictures.menuButtonImages.resize(1);
    f.app.pictures.padImages.resize(4);
    f.fill(kGrey);
    drawButtons(f.scene());
    EXPECT_TRUE(f.all(15, 239, 18, 18, menuButtonColour(0)));
    EXPECT_EQ(f.pixel(112, 288), kGrey);
    EXPECT_EQ(f.pixel(96, 288), padColour(3));
    f.world().currentMenu = &f.world().gameMenu;
    drawButtons(f.scene());
    EXPECT_TRUE(f.all(15, 239, 18, 18, menuButtonColour(0))) << "no second button picture";
}

TEST_F(HudTest, TheTargetBarIsColouredByTheLevelDifference) {
    std::int16_t* target = f.placeActor(3, kMonsterKind, 0, 0);
    target[col::Name] = 2;
    f.setStat(3, col::Hp, 60, -30);
    f.hero()[col::Target] = 3;
    f.hero()[col::Level] = 10;
    struct Case {
        std::int16_t level;
        Rgba colour;
    } cases[] = {
        {7, {0, 255, 0, 255}},
        {2, {0, 255, 0, 255}},
        {8, {255, 240, 0, 255}},
        {10, {255, 240, 0, 255}},
        {11, kRed},
        {12, kRed},
        {13, {144, 0, 0, 255}},
        {30, {144, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target level " << c.level << " against 10");
        target[col::Level] = c.level;
        f.fill(kGrey);
        drawTargetBar(f.scene());
        // Background (20, 0, 200, 15); bar (22, 2, 30 x 200 / 60 - 4 = 96, 11).
        EXPECT_EQ(f.pixel(20, 0), kBlack);
        EXPECT_EQ(f.pixel(219, 14), kBlack);
        EXPECT_EQ(f.pixel(19, 0), kGrey);
        EXPECT_EQ(f.pixel(220, 14), kGrey);
        EXPECT_EQ(f.pixel(20, 15), kGrey);
        EXPECT_EQ(runLength(f, 22, 2, c.colour), 96);
        EXPECT_EQ(runLength(f, 22, 3, c.colour), 96);
        EXPECT_EQ(f.pixel(22, 13), kBlack);
        // The name, centred as length x 10.
        EXPECT_EQ(f.text(105, 4, kWhite), u"Rat");
    }
}

TEST_F(HudTest, TheTargetBarIsNotCappedAndSurvivesOddTargets) {
    std::int16_t* target = f.placeActor(3, kMonsterKind, 0, 0);
    target[col::Name] = 2;
    target[col::Level] = 1;
    f.hero()[col::Target] = 3;
    f.setStat(3, col::Hp, 60, 30); // 90 of 60: 300 - 4 pixels, cut at the screen's edge
    drawTargetBar(f.scene());
    EXPECT_EQ(runLength(f, 22, 3, {255, 240, 0, 255}), 218);

    // A target with no HP base gets its background and name, no bar.
    f.setStat(3, col::Hp, 0, 0);
    f.fill(kGrey);
    drawTargetBar(f.scene());
    EXPECT_EQ(f.pixel(22, 2), kBlack);
    EXPECT_EQ(f.text(105, 4, kWhite), u"Rat");

    // No target, or one that is not a row: nothing.
    for (std::int16_t none : {0, -1, 12, 500}) {
        f.hero()[col::Target] = none;
        f.fill(kGrey);
        drawTargetBar(f.scene());
        EXPECT_TRUE(f.all(0, 0, 240, 20, kGrey)) << "target " << none;
    }
    // A name text outside the table draws no name.
    f.hero()[col::Target] = 3;
    target[col::Name] = 99;
    f.setStat(3, col::Hp, 60);
    drawTargetBar(f.scene());
    EXPECT_FALSE(f.any(0, 0, 240, 20, kWhite));
}

} // namespace
