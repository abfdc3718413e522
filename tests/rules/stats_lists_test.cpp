// The stats screen, spending stat points, the quest list, and the menu choices that lead there.
#include "model/entity.h"
#include "model/game_world.h"
#include "model/menu.h"
#include "rules/menu_dispatch.h"
#include "rules/stats_lists.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the stats, point-spending and quest-list rules against a small hand-made level and checks
// the resulting menu text and entity columns. The fixture's SetUp builds the level, binds it to a
// fresh world and fills in a hero, a weapon and a four-slot quest log. Tests then write columns
// straight into those entity rows and either call a rule function or send a choice through the
// menu dispatcher. Table-driven tests call SetUp again for each row, so no row sees what an
// earlier one spent or wrote.
constexpr std::int16_t kHero = 1;
constexpr std::int16_t kWeapon = 5;
constexpr std::int16_t kLog = 20;
// Values are indexes into want.texts in SetUp, so both lists must keep the same order: SwordName
// is 3, and entry 3 there is "Short sword".
enum Text : std::int16_t { Welcome, Warrior, RingTitle, SwordName, OtherTitle };

// Packs a stat as the rules store it: base in the low byte, modifier in the high byte. Modifiers
// from 0 to 50 are stored as they are, negative ones as 50 plus their size. So packed(40, 3) has
// high byte 3 and packed(40, -5) has 55. The lowest modifier that fits is -205, stored as 255;
// -206 would wrap to 0 and read as no modifier.
std::int16_t packed(std::int32_t base, std::int32_t modifier = 0) {
    std::uint32_t high = static_cast<std::uint32_t>(modifier >= 0 ? modifier : 50 - modifier) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | (base & 0xFF)));
}

// Building a u16string from a null pointer is undefined, so a missing menu line becomes visible
// text and shows up as an ordinary mismatch. It also keeps a missing line distinct from an empty
// one.
std::u16string str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

class StatsListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qmtest::LevelRecipe want;
        want.texts = {u"Welcome.", u"Warrior", u"Find the ring", u"Short sword", u"Other quest"};
        want.kinds = 2;
        want.entities = 40;
        want.trailer = {kHero, 0, 2, 30, 2, 35, 0, 0, 0, 36, 2, 3, 1};
        level = qmtest::makeLevel(want);
        // Row 0 is the one the hero uses, because its Kind column is set to 0 below; the class
        // name in the info panel comes from here.
        level->kinds[0][0] = 7; // the hero's class
        level->kinds[0][1] = Warrior;
        initWorld(world, qmtest::testModule());
        ASSERT_TRUE(bindLevel(world, *level));
        world.textBox = nullptr;

        std::int16_t* h = hero();
        h[col::Kind] = 0;
        h[col::Level] = 1;
        // -1 means no weapon is held, which the info panel prints as "NONE".
        h[col::Weapon] = -1;
        // The log is a run of consecutive entities: with size 4, quests 0 to 3 are entities 20 to
        // 23, which is what quest(i) relies on.
        h[col::FirstQuestLog] = kLog;
        h[col::QuestLogSize] = 4;
        world.entities[kWeapon][col::Kind] = 1;
        world.entities[kWeapon][col::Name] = SwordName;
    }
    std::int16_t* hero() { return world.entities[kHero]; }
    std::int16_t* quest(std::int16_t i) { return world.entities[kLog + i]; }
    std::u16string info(std::int32_t line) { return str(menuText(world.infoLines, line)); }
    std::u16string entry(const Menu& menu, std::int32_t i) { return str(menuText(menu, i)); }
    // Plays one menu pick: stores the choice, then dispatches it. A handled choice leaves
    // menuChoice at 0, while one the menu does not know stays in place.
    void choose(std::int32_t choice) {
        world.menuChoice = choice;
        dispatchMenuChoice(world);
    }

    // Members are destroyed in reverse order, so the world goes before the level it was bound to.
    qmtest::FakeBackend fake;
    std::unique_ptr<LevelData> level;
    GameWorld world;
};

// ---- the stats screen -----------------------------------------------------------------------------

TEST_F(StatsListsTest, EachStatShowsItsValueOverItsBaseInTheListsOrder) {
    std::int16_t* h = hero();
    h[col::Hp] = packed(40, -5);
    h[col::Mp] = packed(12, 3);
    h[col::Str] = packed(9);
    h[col::Dex] = packed(7, -7);
    h[col::Def] = packed(150, 50); // 200: shown in full
    h[col::Speed] = packed(5, -9); // below zero: shown as 0
    h[col::Stealth] = packed(3);

    buildStatsValues(world);
    const char16_t* expected[] = {u"35/40", u"15/12", u"9/9", u"0/7", u"200/150", u"0/5", u"3/3"};
    for (std::int32_t n = 1; n <= 7; ++n)
        EXPECT_EQ(entry(world.statsValues, n), expected[n - 1]) << "choice " << n;
    EXPECT_EQ(world.currentMenu, &world.statsList);
    EXPECT_EQ(world.currentMenuValues, &world.statsValues);
    EXPECT_EQ(world.menuReset, 1);
}

TEST_F(StatsListsTest, TheInfoPanelReadsClassLevelPointsExperienceAndWeaponWithoutSpaces) {
    std::int16_t* h = hero();
    h[col::Level] = 3;
    h[col::StatPoints] = 2;
    h[col::Xp] = 150;
    setMenuText(world.infoLines, 3, u"left over");

    buildStatsInfo(world);
    EXPECT_EQ(info(0), u"CLS:WarriorLVL:3");
    // The experience goal is 100 times the level: 300 at level 3, and 1200 at level 12 below.
    EXPECT_EQ(info(1), u"PTS:2XP:150/300");
    EXPECT_EQ(info(2), u"WPN: NONE");
    EXPECT_EQ(info(3), u"");
    EXPECT_EQ(world.infoPortraitRow, kHero);

    // Built afresh every frame: nothing piles up, and experience shows all its digits.
    h[col::Level] = 12;
    h[col::Xp] = 1234;
    h[col::Weapon] = kWeapon;
    buildStatsInfo(world);
    buildStatsInfo(world);
    EXPECT_EQ(info(0), u"CLS:WarriorLVL:12");
    EXPECT_EQ(info(1), u"PTS:2XP:1234/1200");
    EXPECT_EQ(info(2), u"WPN:Short sword");
}

// ---- spending points ------------------------------------------------------------------------------

TEST_F(StatsListsTest, AnUpgradeCostsTwoPointsAndRewritesTheWholeColumn) {
    // Each row gives the packed column before and after one purchase. A rise writes base plus step
    // with no modifier, so HP 196 with -40 becomes a plain 200. A stat already at its cap keeps
    // its column untouched, modifier included.
    struct Case {
        const char* what;
        std::int32_t choice;
        int column;
        std::int16_t before;
        std::int16_t after;
    };
    const Case cases[] = {
        {"HP", 1, col::Hp, packed(40), packed(44)},
        {"HP damage healed", 1, col::Hp, packed(196, -40), packed(200)},
        {"HP at its cap", 1, col::Hp, packed(200, -10), packed(200, -10)},
        {"MP", 2, col::Mp, packed(20), packed(24)},
        {"STR modifier dropped", 3, col::Str, packed(10, 3), packed(11)},
        {"STR at its cap", 3, col::Str, packed(100), packed(100)},
        {"DEX", 4, col::Dex, packed(99, -2), packed(100)},
        {"SPD", 6, col::Speed, packed(10), packed(12)},
        {"STL", 7, col::Stealth, packed(4), packed(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        hero()[col::StatPoints] = 4;
        hero()[c.column] = c.before;
        // HP is read before spending because only defence may change it as a side effect; the
        // other stats must leave it alone.
        const std::int16_t hp = c.column == col::Hp ? c.before : hero()[col::Hp];
        spendStatPoints(world, c.choice);
        EXPECT_EQ(hero()[c.column], c.after);
        EXPECT_EQ(hero()[col::StatPoints], 2) << "paid even when nothing rose";
        if (c.column != col::Hp) {
            EXPECT_EQ(hero()[col::Hp], hp);
        }
        EXPECT_EQ(world.message, nullptr);
    }
}

// Defence rises by 2 and base HP by 1 plus level % 2: from 40 to 42 at level 3, but to 41 at level
// 4. HP stops at 205, since the largest negative modifier that fits in a byte is -205; 204 at
// level 3 would otherwise reach 206.
TEST_F(StatsListsTest, DefenceAlsoToughensByOneAndTheLevelsOddness) {
    struct Case {
        std::int16_t level, def, hp, defAfter, hpAfter;
    };
    for (const Case& c : {Case{3, 10, 40, 12, 42}, Case{4, 10, 40, 12, 41}, Case{3, 100, 40, 100, 40},
                          Case{3, 10, 204, 12, 205} /* held where HP can still reach 0 */}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " HP " << c.hp);
        SetUp();
        hero()[col::Level] = c.level;
        hero()[col::StatPoints] = 2;
        hero()[col::Def] = packed(c.def);
        hero()[col::Hp] = packed(c.hp, -6);
        spendStatPoints(world, 5);
        EXPECT_EQ(hero()[col::Def], packed(c.defAfter));
        // At the defence cap of 100 HP is not rewritten either, so its -6 survives although the
        // points are still taken. Below the cap the rewrite clears the modifier.
        EXPECT_EQ(hero()[col::Hp], c.def < 100 ? packed(c.hpAfter) : packed(c.hp, -6));
        EXPECT_EQ(hero()[col::StatPoints], 0);
    }
}

// One point is tested as well as none because the price is two; a refusal must leave both the
// points and the stat's modifier as they were.
TEST_F(StatsListsTest, WithoutTwoPointsOnlyNoPointsIsShown) {
    for (std::int16_t points : {std::int16_t(0), std::int16_t(1)}) {
        SCOPED_TRACE(points);
        SetUp();
        hero()[col::StatPoints] = points;
        hero()[col::Str] = packed(10, 2);
        spendStatPoints(world, 3);
        EXPECT_EQ(hero()[col::StatPoints], points);
        EXPECT_EQ(hero()[col::Str], packed(10, 2));
        EXPECT_EQ(str(world.message), u"No points");
        // Compares addresses, not text: the message has to point at the world's own buffer.
        EXPECT_EQ(world.message, world.messageBuffer);
        EXPECT_EQ(world.messageDuration, 20);
        EXPECT_EQ(world.messageStyle, 1);
    }
}

// ---- the quest list -------------------------------------------------------------------------------

TEST_F(StatsListsTest, TheQuestListShowsTitlesOfThisLevelAndMarksTheRest) {
    // Four slots cover the four outcomes: state 2 adds "(done)", kind -1 gives "<empty>" even
    // though a title is set, another level's quest gives "<N/A>", and state 1 shows the bare
    // title.
    auto set = [&](std::int16_t i, std::int16_t kind, std::int16_t title, std::int16_t levelNumber,
                   std::int16_t state) {
        quest(i)[col::Kind] = kind;
        quest(i)[col::Name] = title;
        quest(i)[col::QuestLevel] = levelNumber;
        quest(i)[col::QuestState] = state;
    };
    set(0, 1, RingTitle, world.currentLevel, 2);
    set(1, -1, RingTitle, world.currentLevel, 0);
    set(2, 1, OtherTitle, static_cast<std::int16_t>(world.currentLevel + 1), 1);
    set(3, 1, OtherTitle, world.currentLevel, 1);
    // A longer list shown before must not show through.
    for (std::int32_t i = 1; i <= 8; ++i)
        setMenuText(world.questList, i, u"stale");

    buildQuestList(world);
    EXPECT_EQ(entry(world.questList, 0), u"Quests");
    EXPECT_EQ(entry(world.questList, 1), u"Find the ring(done)");
    EXPECT_EQ(entry(world.questList, 2), u"<empty>");
    EXPECT_EQ(entry(world.questList, 3), u"<N/A>");
    EXPECT_EQ(entry(world.questList, 4), u"Other quest");
    EXPECT_EQ(menuEntryCount(&world.questList), 5);
    EXPECT_EQ(world.currentMenu, &world.questList);
    EXPECT_EQ(world.currentMenuValues, nullptr);

    // The other level's quest leads back to the game menu.
    choose(3);
    EXPECT_EQ(world.currentMenu, &world.gameMenu);
}

TEST_F(StatsListsTest, AQuestListOfAFullLogHoldsEightQuests) {
    hero()[col::QuestLogSize] = 12; // more than the list has lines for
    for (std::int16_t i = 0; i < 12; ++i) {
        quest(i)[col::Kind] = 1;
        quest(i)[col::Name] = RingTitle;
        quest(i)[col::QuestLevel] = world.currentLevel;
    }
    buildQuestList(world);
    // Eight quests plus the heading; the remaining four of the twelve are left out.
    EXPECT_EQ(menuEntryCount(&world.questList), 9);
}

// ---- menu choices ---------------------------------------------------------------------------------

TEST_F(StatsListsTest, TheGameMenuLeadsToTheStatsAndTheQuests) {
    openMenu(world, &world.gameMenu);
    hero()[col::Hp] = packed(40, -5);
    choose(2);
    EXPECT_EQ(world.currentMenu, &world.statsList);
    EXPECT_EQ(world.currentMenuValues, &world.statsValues);
    EXPECT_EQ(world.menuChoice, 0);
    EXPECT_EQ(entry(world.statsValues, 1), u"35/40");

    openMenu(world, &world.gameMenu);
    quest(0)[col::Kind] = 1;
    quest(0)[col::Name] = RingTitle;
    quest(0)[col::QuestLevel] = world.currentLevel;
    choose(3);
    EXPECT_EQ(world.currentMenu, &world.questList);
    EXPECT_EQ(world.menuChoice, 0);
    EXPECT_EQ(entry(world.questList, 1), u"Find the ring");
}

// Takes two dispatches per row: the first picks the stat, the second answers. The picked stat must
// be remembered between them, since the answer 1 would on its own mean HP in the stats list.
TEST_F(StatsListsTest, EveryUpgradeAnswerReturnsToTheStatsButOnlyYesSpends) {
    struct Case {
        std::int32_t choice;
        bool spends;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.choice);
        SetUp();
        hero()[col::StatPoints] = 3;
        hero()[col::Str] = packed(10);
        openMenu(world, &world.statsList, &world.statsValues);
        choose(3); // "STR"
        ASSERT_EQ(world.currentMenu, &world.upgradeMenu);
        EXPECT_EQ(entry(world.upgradeMenu, 1), u"Upgrade STR");

        choose(c.choice);
        EXPECT_EQ(world.currentMenu, &world.statsList);
        EXPECT_EQ(world.currentMenuValues, &world.statsValues);
        EXPECT_EQ(world.menuChoice, 0);
        EXPECT_EQ(hero()[col::StatPoints], c.spends ? 1 : 3);
        // The values column must be rebuilt on return, so the new "11/11" is visible at once after
        // a purchase.
        EXPECT_EQ(entry(world.statsValues, 3), c.spends ? u"11/11" : u"10/10");
    }

    // A choice the upgrade menu does not have stays pending.
    openMenu(world, &world.upgradeMenu);
    choose(3);
    EXPECT_EQ(world.currentMenu, &world.upgradeMenu);
    EXPECT_EQ(world.menuChoice, 3);
}

} // namespace
