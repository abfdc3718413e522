// The world update: pauses, held commands, the hero, the scanned block around him and the
// behaviour of the creatures in it.
#include "rules/death.h"
#include "rules/notify.h"
#include "rules/quests.h"
#include "rules/world_update.h"
#include "rules_fixture.h"

#include <set>
#include <utility>

namespace {

using namespace rulestest;

// Drives the world update one tick at a time and checks what it leaves in the world's rows and
// fields. A test builds a small map with the hero on a known cell, writes columns or a pending
// command directly, then calls tick with a clock value that the timed rules compare against. Cells
// are 240 units wide, so dividing a coordinate by 240 gives its cell, and y grows downward. Tests
// that loop over cases call build again for each one, so nothing carries over from the case
// before. Random outcomes are fixed by choosing a seed that gives the wanted roll.
class WorldUpdateTest : public RulesFixture {
  protected:
    // A 12 by 12 map with the hero on cell (5, 5), the cell whose centre kHeroX and kHeroY give.
    void SetUp() override { build(12, 12, 5, 5); }

    // A monster that has noticed the hero, or has been hurt (and so comes after him unarmed).
    std::int16_t hunter(std::int32_t px, std::int32_t py, bool wounded = false, std::int32_t speed = 10) {
        std::int16_t m = putAt(Monster, px, py, speed);
        row(m)[col::Target] = kHero;
        // The one-point loss matters: an unarmed monster with a target but full HP only watches
        // the hero, so tests that need movement ask for a wounded one.
        if (wounded) addStatModifier(world, m, col::Hp, -1);
        return m;
    }
    std::int16_t weapon(bool ranged) {
        std::int16_t w = spare(Sword);
        // The first-shot column alone makes the weapon ranged here: non-zero gives a reach of 600
        // units, zero leaves a melee weapon with a reach of 300.
        row(w)[col::FirstShotTemplate] = ranged ? 950 : 0;
        return w;
    }
    // The centre of cell (5, 5), 1320 on both axes. Distances in the tests are written as offsets
    // from it.
    static constexpr std::int32_t kHeroX = 5 * 240 + 120, kHeroY = 5 * 240 + 120;
};

// ---- pauses ---------------------------------------------------------------------------------------

TEST_F(WorldUpdateTest, AMenuOrTheTextBoxHoldsTheWorldButNotTheClockwork) {
    // Both kinds of pause must behave alike, so the same script runs once under a menu and once
    // under a text box.
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "text box");
        build(12, 12, 5, 5);
        // Wounded and in cell 3, inside the scanned block, this rat would move 10 units an update
        // if the world ran. Its unchanged x is the proof that the world is held.
        std::int16_t rat = hunter(kHeroX - 600, kHeroY, true);
        // The spawn marker stands on (6, 6); his own cell (5, 5) is taken, so the end of the
        // death pause brings him back on (6, 5), the next free cell around it.
        row(kSpawnMarker)[col::X] = 6 * 240 + 120;
        row(kSpawnMarker)[col::Y] = 6 * 240 + 120;
        if (menu)
            openMenu(world, &world.statsList);
        else
            showText(world, u"A sign.");
        world.pendingCommand = kRight;
        world.clock = 0;
        // Posted at clock 0 for 3 units, so it is due to go at tick 3, which comes after the death
        // pause has ended at tick 2.
        notify(world, u"7", 3, style::ByHero);
        world.deathCountdown = 2;

        tick(1);
        tick(2);
        EXPECT_EQ(world.deathCountdown, 0) << "the death pause runs down under a menu";
        EXPECT_EQ(occupant(6, 5), kHero) << "and he rises beside the marker";
        tick(3);
        EXPECT_EQ(world.message, nullptr) << "notifications expire";
        EXPECT_EQ(x(kHero), kHeroX + 240);
        EXPECT_EQ(x(rat), kHeroX - 600);
        EXPECT_EQ(world.pendingCommand, kRight) << "the held direction waits";

        // A teleport that ends under the menu still moves the hero.
        world.teleportCountdown = 2;
        // A countdown of 2 leaves him in place on tick 4 and moves him on tick 5. The target is
        // given in cells, not units.
        world.teleportX = 9;
        world.teleportY = 2;
        tick(4);
        EXPECT_EQ(x(kHero), kHeroX + 240);
        tick(5);
        EXPECT_EQ(occupant(9, 2), kHero);
        EXPECT_EQ(x(rat), kHeroX - 600);

        if (menu)
            openMenu(world, nullptr);
        else
            showText(world, nullptr);
        tick(6);
        // The teleport left him at the centre of cell 9, x = 2280. The kRight held since the start
        // now gives one step of 10, so 2290.
        EXPECT_EQ(x(kHero), 9 * 240 + 130) << "closed, the world goes on";
    }
}

// Unlike a menu, the death pause also stops notifications from expiring. The message, the hero and
// the rat must all stay as they were until the countdown reaches zero.
TEST_F(WorldUpdateTest, TheDeathPauseHoldsEverythingForItsTicksThenTheWorldGoesOn) {
    std::int16_t rat = hunter(kHeroX - 600, kHeroY, true);
    // He rises on (6, 5), the first free cell around the marker on (6, 6): his own row of cells.
    row(kSpawnMarker)[col::X] = 6 * 240 + 120;
    row(kSpawnMarker)[col::Y] = 6 * 240 + 120;
    world.pendingCommand = kDown;
    world.clock = 0;
    // With a duration of 1 from clock 0 this would be gone by the first tick if messages expired
    // during the pause. It has to last until the final one.
    notify(world, u"Death, lost XP:20", 1, style::Death);
    world.deathCountdown = kDeathPauseTicks;
    // Runs one update fewer than the pause lasts, leaving the countdown at 1, so that the next
    // tick is the one that ends it.
    for (std::int16_t t = 1; t < kDeathPauseTicks; ++t) {
        tick(static_cast<std::int16_t>(t * 3));
        ASSERT_EQ(occupant(5, 5), kHero) << "update " << t;
        ASSERT_EQ(y(kHero), kHeroY) << "update " << t;
        ASSERT_EQ(x(rat), kHeroX - 600);
        ASSERT_NE(world.message, nullptr);
    }
    EXPECT_EQ(world.deathCountdown, 1);
    tick(120);
    EXPECT_EQ(world.deathCountdown, 0);
    EXPECT_EQ(x(kHero), kHeroX + 240) << "risen beside the marker";
    // He rises at the centre of (6, 5) and the held kDown then moves him 10 units in the same
    // update. The rat takes its step too, from 600 to 590 units left of his old place.
    EXPECT_EQ(y(kHero), kHeroY + 10) << "the last tick of the pause runs the whole update";
    EXPECT_EQ(x(rat), kHeroX - 590);
    EXPECT_EQ(world.message, nullptr);
}

TEST_F(WorldUpdateTest, ATeleportLandsTheHeroIdleAndDisengaged) {
    // Not wounded and without a weapon, so it stays where it is and does not disturb the hero
    // while the countdown runs.
    std::int16_t rat = hunter(kHeroX - 200, kHeroY);
    std::int16_t* h = row(kHero);
    // Every field set from here to autoAttack is deliberately non-default, so the checks after the
    // landing show that the teleport itself cleared it.
    h[col::Action] = action::Attacking;
    h[col::Facing] = 90;
    h[col::Target] = rat;
    h[col::LastAttack] = 77;
    world.autoAttack = 1;
    world.teleportCountdown = kTeleportPauseTicks;
    world.teleportX = 10;
    world.teleportY = 1;
    for (int t = 1; t < kTeleportPauseTicks; ++t)
        tick(static_cast<std::int16_t>(t));
    EXPECT_EQ(occupant(5, 5), kHero);
    tick(20);
    EXPECT_EQ(occupant(5, 5), -1);
    EXPECT_EQ(occupant(10, 1), kHero);
    EXPECT_EQ(x(kHero), 10 * 240 + 120);
    EXPECT_EQ(h[col::Action], action::Idle);
    EXPECT_EQ(h[col::Facing], 0);
    EXPECT_EQ(h[col::Target], -1);
    EXPECT_EQ(h[col::LastAttack], 0);
    EXPECT_EQ(world.autoAttack, 0);
    // Both target coordinates go back to -1 once the jump is done.
    EXPECT_EQ(world.teleportX, -1);
    EXPECT_EQ(world.teleportY, -1);
}

TEST_F(WorldUpdateTest, AQuitRequestStopsTheUpdateAfterTheMenus) {
    world.quitRequested = 1;
    world.pendingCommand = kRight;
    world.clock = 0;
    notify(world, u"Saved", 1, style::Plain);
    tick(3);
    EXPECT_EQ(x(kHero), kHeroX);
    // The message was due at clock 1 and the clock is now 3, so its survival shows that the update
    // ended before notifications were expired, not just before the hero moved.
    EXPECT_NE(world.message, nullptr);
}

TEST_F(WorldUpdateTest, TheGameMenusChoiceIsActedOnBeforeTheWorldMoves) {
    // Stays pending through both menu choices. The step at the end of the test comes from this one
    // assignment.
    world.pendingCommand = kRight;
    openMenu(world, &world.gameMenu);
    world.menuChoice = 6; // "Quit Game"
    tick(1);
    EXPECT_EQ(world.quitRequested, 1);
    EXPECT_EQ(world.currentMenu, nullptr);
    EXPECT_EQ(x(kHero), kHeroX) << "the update ends with the quit request";

    // Cleared by hand, because a quit request left standing would end the next updates early as
    // well.
    world.quitRequested = 0;
    openMenu(world, &world.gameMenu);
    world.menuChoice = 5; // "Intro": the menu closes on the text box, which holds the world
    tick(2);
    EXPECT_EQ(world.textBox, world.introText);
    EXPECT_EQ(x(kHero), kHeroX);
    world.textBox = nullptr;
    tick(3);
    EXPECT_EQ(x(kHero), kHeroX + 10);
}

// ---- commands -------------------------------------------------------------------------------------

TEST_F(WorldUpdateTest, TheMenuCommandOpensTheGameMenuAfreshWhileHeld) {
    world.pendingCommand = world.menuCommand;
    // Leftovers from an earlier visit to the menus. Opening the game menu has to reset all three,
    // or it would start with an old selection.
    world.inventoryMode = 2;
    world.selectedItemRow = 7;
    world.upgradeChoice = 3;
    tick(1);
    EXPECT_EQ(world.currentMenu, &world.gameMenu);
    EXPECT_EQ(world.inventoryMode, 0);
    EXPECT_EQ(world.selectedItemRow, -1);
    EXPECT_EQ(world.upgradeChoice, -1);
    EXPECT_EQ(world.pendingCommand, world.menuCommand) << "it stays pending";
    // Set to 0 so that the 1 after the next tick can only come from the menu being opened a second
    // time by the command still pending.
    world.menuReset = 0;
    tick(2);
    EXPECT_EQ(world.menuReset, 1) << "opened again";
}

TEST_F(WorldUpdateTest, AHeldDirectionWalksOnEveryUpdateUntilTheWayIsBlocked) {
    build(6, 3, 1, 1);
    for (std::int32_t ty = 0; ty < 3; ++ty)
        setTile(4, ty, Wall);
    world.pendingCommand = kRight;
    int steps = 0;
    // The command clearing itself is what ends the loop. The limit of 100 only keeps a hero who
    // never stops from hanging the test.
    for (std::int16_t t = 1; t < 100 && world.pendingCommand == kRight; ++t) {
        tick(t);
        if (world.soundCue == cue::Step) ++steps;
    }
    // From x = 360 in steps of 10 until the probe 40 units ahead touches the wall at 960.
    EXPECT_EQ(steps, 55);
    // Fifty-five steps of 10 take him from 360 to 910. The next would put him at 920 with the
    // probe at 960, the wall's first unit, so he stays in cell 3.
    EXPECT_EQ(x(kHero), 910);
    EXPECT_EQ(world.pendingCommand, -1) << "the blocked step ends the command";
    EXPECT_EQ(row(kHero)[col::Action], action::Idle);
    EXPECT_EQ(occupant(3, 1), kHero);

    // The digit-key diagonals walk both axes at once.
    world.pendingCommand = world.upLeftCommand;
    tick(200);
    EXPECT_EQ(x(kHero), 900);
    EXPECT_EQ(y(kHero), 350);
    // Facings are degrees counted anticlockwise from right: 0 right, 90 up, 180 left, which makes
    // up-left 135.
    EXPECT_EQ(row(kHero)[col::Facing], 135);
}

TEST_F(WorldUpdateTest, QuickItemCyclingSkipsWhatCannotBeQuickUsedAndWrapsRound) {
    // Read before the first spare call, so it names the first of the five rows made below. The
    // inventory is given as a first row and a size, so those rows must be consecutive.
    std::int16_t first = nextRow;
    std::int16_t empty = spare(Potion);
    row(empty)[col::Kind] = -1;
    spare(Sword); // a plain weapon
    std::int16_t potion = spare(Potion);
    std::int16_t arrows = spare(Sword);
    std::int16_t cursed = spare(Potion);
    row(potion)[col::Name] = 3;
    row(arrows)[col::Name] = 4;
    // This flag is what lets a weapon row be chosen as a quick item. The plain sword made just
    // before the potion lacks it and is passed over.
    row(arrows)[col::Flags] = flag::ShotItem;
    row(cursed)[col::Flags] = flag::NotUsable;
    std::int16_t* h = row(kHero);
    h[col::FirstInventory] = first;
    h[col::InventorySize] = 5;

    // From arrows the search passes the unusable potion at the end, wraps to the start, passes the
    // empty slot and the sword, and comes back to the potion.
    struct Step {
        std::int16_t quick;
        const char16_t* named;
    } steps[] = {{potion, u"Potion"}, {arrows, u"Arrow"}, {potion, u"Potion"}};
    std::int16_t clock = 10;
    for (const auto& s : steps) {
        world.pendingCommand = kA;
        tick(++clock);
        EXPECT_EQ(h[col::QuickItem], s.quick);
        EXPECT_EQ(std::u16string(world.message), s.named);
        EXPECT_EQ(world.messageDuration, 7);
        EXPECT_EQ(world.messageStyle, style::Plain);
        EXPECT_EQ(world.pendingCommand, -1);
    }

    // The only usable item is never chosen again: nothing changes, nothing is said.
    row(arrows)[col::Kind] = -1;
    // The name announced by the last step lasts 7 units and would still be up, so it is cleared to
    // make a new announcement visible.
    world.message = nullptr;
    world.pendingCommand = kA;
    tick(++clock);
    EXPECT_EQ(h[col::QuickItem], potion);
    EXPECT_EQ(world.message, nullptr);

    // It works under a menu too, and the use command waits for an item to use.
    openMenu(world, &world.gameMenu);
    row(arrows)[col::Kind] = Sword;
    world.pendingCommand = kA;
    tick(++clock);
    EXPECT_EQ(h[col::QuickItem], arrows);
    h[col::QuickItem] = -1;
    world.pendingCommand = kB;
    tick(++clock);
    EXPECT_EQ(world.pendingCommand, kB) << "no quick item: the command stays";
    // The kB left pending by the previous tick is now carried out. It is not pressed again.
    h[col::QuickItem] = potion;
    tick(++clock);
    EXPECT_EQ(world.pendingCommand, -1) << "used";
}

// ---- the hero ---------------------------------------------------------------------------------------

TEST_F(WorldUpdateTest, TheActionCommandEngagesTheAttackOnlyAgainstATarget) {
    std::int16_t* h = row(kHero);
    world.pendingCommand = kStart;
    tick(1);
    EXPECT_EQ(world.pendingCommand, -1);
    EXPECT_EQ(world.autoAttack, 0) << "no target: it falls back off at once";

    std::int16_t rat = hunter(kHeroX + 200, kHeroY - 100);
    h[col::Target] = rat;
    world.pendingCommand = kStart;
    tick(2);
    EXPECT_EQ(world.autoAttack, 1);
    // The rat is 200 right and 100 up, an angle of about 27 degrees, and the facing becomes the
    // diagonal 45.
    EXPECT_EQ(h[col::Facing], 45) << "he turns toward his target";
    EXPECT_EQ(world.soundCue, cue::None);

    // Pressing again while engaged shakes the charge bar.
    world.randomSeed = seedFor(3, 2);
    world.pendingCommand = kStart;
    tick(3);
    EXPECT_EQ(world.attackJitter, 2);
    world.randomSeed = seedFor(3, 0);
    world.pendingCommand = kStart;
    tick(4);
    EXPECT_EQ(world.attackJitter, -2);
}

// Reach is inclusive: 300 units for melee and 600 for ranged. One unit more gives the refused cue,
// no attack time and no target.
TEST_F(WorldUpdateTest, ATargetBeyondTheWeaponsReachIsOutOfReachAndDropped) {
    struct Case {
        const char* name;
        bool ranged;
        std::int32_t dx, dy;
        bool inReach;
    } cases[] = {
        {"melee at 300", false, -300, 0, true},      {"melee at 301", false, -301, 0, false},
        {"melee at 301 down", false, 0, 301, false}, {"ranged at 600", true, 0, 600, true},
        {"ranged at 601", true, -601, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        std::int16_t rat = putAt(Monster, kHeroX + c.dx, kHeroY + c.dy);
        // With a speed of zero the rat cannot change the distance that the case sets up.
        row(rat)[col::Speed] = packedStat(0); // holds still
        std::int16_t* h = row(kHero);
        h[col::Weapon] = weapon(c.ranged);
        h[col::Target] = rat;
        world.autoAttack = 1;
        tick(1);
        // A melee blow is settled in the same update, hit or miss by chance, so either cue passes.
        // For a ranged attack the test asks only that it was not refused.
        if (!c.inReach)
            EXPECT_EQ(world.soundCue, cue::Refused);
        else if (!c.ranged)
            EXPECT_TRUE(world.soundCue == cue::HeroHit || world.soundCue == cue::HeroMiss)
                << "the blow is struck, cue " << world.soundCue;
        else
            EXPECT_NE(world.soundCue, cue::Refused);
        EXPECT_EQ(h[col::LastAttack], c.inReach ? 1 : 0) << "an attack only within reach";
        EXPECT_EQ(h[col::Target], c.inReach ? rat : -1);
        // Losing the target and switching off the attack are separate effects, so autoAttack is
        // read after a second update. In reach, it stays on.
        tick(2);
        EXPECT_EQ(world.autoAttack, c.inReach ? 1 : 0);
    }
}

TEST_F(WorldUpdateTest, AnAttackAnimationPlaysOnUnlessACommandCutsItShort) {
    struct Case {
        const char* name;
        std::int16_t frame;
        std::int32_t command;
        bool steps;
    } cases[] = {
        {"the first frame always plays", 0, kRight, false},
        {"a direction cuts it short after that", 1, kRight, true},
        {"without a command it plays on", 1, -1, false},
        {"on its last frame it is over", kAttackFrames - 1, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        std::int16_t* h = row(kHero);
        h[col::Action] = action::Attacking;
        h[col::Frame] = c.frame;
        // Equal to the clock of the tick below, so no time has passed on this frame. The outcome
        // then depends only on the frame number and the command.
        h[col::FrameClock] = 5;
        world.pendingCommand = c.command;
        tick(5);
        EXPECT_EQ(h[col::Action] != action::Attacking, c.steps);
    }
}

// Money is cut to 30000, and the stat-points bit follows the points column in both directions
// without disturbing the other status bits.
TEST_F(WorldUpdateTest, TheHeroKeepsHisBooks) {
    std::int16_t* h = row(kHero);
    h[col::Money] = 31000;
    h[col::StatPoints] = 2;
    h[col::Status] = static_cast<std::int16_t>(status::StrRising);
    h[col::Str] = packedStat(10, -3);
    tick(19);
    EXPECT_EQ(h[col::Money], 30000);
    EXPECT_EQ(h[col::Status], status::StrRising | status::StatPoints);
    EXPECT_EQ(statModifier(world, kHero, col::Str), -3);
    tick(20);
    // The strength modifier goes from -3 to -2, one point toward zero, at clock 20. At 19 it had
    // not moved.
    EXPECT_EQ(statModifier(world, kHero, col::Str), -2) << "the stats drift every 20 clock units";
    h[col::StatPoints] = 0;
    tick(21);
    EXPECT_EQ(h[col::Status] & status::StatPoints, 0);

    // Without HP the hero does nothing more.
    addStatModifier(world, kHero, col::Hp, -30);
    world.pendingCommand = kUp;
    tick(22);
    EXPECT_EQ(y(kHero), kHeroY);
}

// ---- the scanned block ------------------------------------------------------------------------------

TEST_F(WorldUpdateTest, TheScannedBlockIsSixCellsWideAndSevenHighAroundTheHero) {
    // These are offsets to the last column and row, not counts: 5 and 6 give a block of 6 by 7
    // cells. For a hero at 10 the block starts at 7 and ends at 7 + 5 = 12 across and 7 + 6 = 13
    // down.
    EXPECT_EQ(world.viewColumns, 5);
    EXPECT_EQ(world.viewRows, 6);
    struct Case {
        const char* name;
        std::int32_t hx, hy;
        std::int32_t left, right, top, bottom;
    } cases[] = {
        {"in the open: 3 left to 2 right, 3 above to 3 below", 10, 10, 7, 12, 7, 13},
        {"near the top-left corner the block starts at the edge", 1, 1, 0, 5, 0, 6},
        {"at the bottom-right corner it is cut by the map", 19, 19, 16, 19, 16, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(20, 20, c.hx, c.hy);
        // Fills all free cells with scenery, so that the cells whose frame has changed after one
        // update trace the scanned block exactly.
        for (std::int32_t ty = 0; ty < 20; ++ty)
            for (std::int32_t tx = 0; tx < 20; ++tx)
                if (occupant(tx, ty) == -1) put(Scenery, tx, ty);
        tick(1000); // every statue is due for its next frame
        std::set<std::pair<std::int32_t, std::int32_t>> updated, expected;
        for (std::int32_t ty = 0; ty < 20; ++ty)
            for (std::int32_t tx = 0; tx < 20; ++tx) {
                std::int16_t o = occupant(tx, ty);
                if (o != kHero && row(o)[col::Frame] != 0) updated.insert({tx, ty});
                // The hero's own cell holds no statue, so it is left out of both sets.
                if (o != kHero && tx >= c.left && tx <= c.right && ty >= c.top && ty <= c.bottom)
                    expected.insert({tx, ty});
            }
        EXPECT_EQ(updated, expected);
    }
}

TEST_F(WorldUpdateTest, ACreatureSteppingIntoACellAheadOfTheScanIsUpdatedTwice) {
    build(20, 20, 10, 10);
    const std::int32_t heroX = 10 * 240 + 120, heroY = 10 * 240 + 120;
    // Left of the hero, about to cross into the next cell to the right, which is scanned later.
    std::int16_t ahead = hunter(8 * 240 + 235, heroY, true);
    // Right of him, crossing into a cell the scan has already passed.
    std::int16_t behind = hunter(12 * 240 + 3, heroY, true);
    ASSERT_GT(heroX, x(ahead));
    tick(1);
    // It starts at 2155 in cell 8. The first step to 2165 puts it in cell 9, where the scan meets
    // it again and moves it to 2175.
    EXPECT_EQ(x(ahead), 8 * 240 + 255) << "two steps in one update";
    EXPECT_EQ(occupant(9, 10), ahead);
    // From 2883 one step leads to 2873, in cell 11. The scan had already gone past that cell, so
    // it is not met again.
    EXPECT_EQ(x(behind), 12 * 240 - 7) << "one step";
    EXPECT_EQ(occupant(11, 10), behind);
}

TEST_F(WorldUpdateTest, AnAlertedMonsterIsUpdatedOffScreenUntilItComesIntoView) {
    build(20, 20, 2, 2);
    std::int16_t runner = hunter(15 * 240 + 120, 2 * 240 + 120, true, 100);
    std::int16_t sleeper = hunter(15 * 240 + 120, 10 * 240 + 120, true, 100);
    world.alertedRow = runner;
    std::int16_t t = 1;
    // The hero is in column 2, so the block covers columns 0 to 5. At 100 units a step the runner
    // goes from 3720 to 1420, its first position inside, in 23 updates.
    while (x(runner) / 240 > 5) {
        std::int32_t before = x(runner);
        tick(t++);
        ASSERT_EQ(x(runner), before - 100) << "once per update";
        ASSERT_LT(t, 100);
    }
    EXPECT_EQ(world.alertedRow, runner) << "it entered the block during its own update";
    std::int32_t before = x(runner);
    tick(t++);
    EXPECT_EQ(world.alertedRow, -1) << "met by the scan, it needs no extra update";
    // One step of 100 and not two: the scan moves it and clears the alert, so the extra update for
    // alerted monsters does not move it again.
    EXPECT_EQ(x(runner), before - 100);
    EXPECT_EQ(x(sleeper), 15 * 240 + 120) << "out of view, not alerted: it stands still";

    // Another alert takes over; and a dead monster is not kept going.
    world.alertedRow = sleeper;
    tick(t++);
    EXPECT_EQ(x(sleeper), 15 * 240 + 20);
    addStatModifier(world, sleeper, col::Hp, -50);
    tick(t++);
    EXPECT_EQ(world.alertedRow, -1);
}

// ---- creatures --------------------------------------------------------------------------------------

TEST_F(WorldUpdateTest, AMonsterNoticesTheHeroEvery40ClockUnitsUnlessHisStealthBeatsTheRoll) {
    struct Case {
        const char* name;
        std::int16_t stealth, level;
        std::int32_t roll; // -1: no roll is made
        bool noticed;
    } cases[] = {
        {"STL 10 against level 3, roll 53", 10, 3, 53, true},
        {"STL 10 against level 3, roll 54", 10, 3, 54, false},
        {"STL 19 against level 0, roll 5", 19, 0, 5, true},
        {"STL 19 against level 0, roll 6", 19, 0, 6, false},
        {"no stealth: noticed without a roll", 0, 3, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        row(kHero)[col::Stealth] = packedStat(c.stealth);
        std::int16_t rat = put(Monster, 7, 5);
        row(rat)[col::Level] = c.level;

        // Where no roll is expected any seed will do, since the check is only that it stays
        // unchanged.
        std::int32_t seed = c.roll >= 0 ? seedFor(100, c.roll) : 12345;
        world.randomSeed = seed;
        tick(39);
        tick(41);
        EXPECT_EQ(row(rat)[col::Target], -1) << "only on a multiple of 40";
        EXPECT_EQ(world.randomSeed, seed) << "and no roll in between";
        tick(40);
        EXPECT_EQ(row(rat)[col::Target], c.noticed ? kHero : -1);
        // A roll that fails to notice him still advances the seed, so this tests whether a roll
        // was made, not how it came out.
        EXPECT_EQ(world.randomSeed != seed, c.roll >= 0);
        EXPECT_EQ(x(rat), 7 * 240 + 120) << "unarmed and unhurt, it stays where it is";
    }
}

TEST_F(WorldUpdateTest, AnUnarmedMonsterOnlyMovesOnceHurtAndNeverStrikes) {
    std::int16_t rat = put(Monster, 7, 5);
    row(rat)[col::Target] = kHero;
    for (std::int16_t t = 1; t <= 45; ++t)
        tick(t);
    EXPECT_EQ(x(rat), 7 * 240 + 120);
    EXPECT_EQ(row(rat)[col::Facing], 180) << "it watches the hero";

    // Hurt (even one that had not noticed him), it comes after him.
    row(rat)[col::Target] = -1;
    addStatModifier(world, rat, col::Hp, -1);
    std::int32_t before = x(rat);
    tick(46);
    EXPECT_EQ(row(rat)[col::Target], kHero);
    EXPECT_EQ(x(rat), before - 10);
    for (std::int16_t t = 47; t < 120; ++t)
        tick(t);
    // It stops at 1480. Another step would be 1470, and 40 units further lies 1430, inside the
    // hero's cell, which begins its neighbour at 1440.
    EXPECT_EQ(x(rat), 6 * 240 + 40) << "it comes up to the hero's cell";
    EXPECT_EQ(row(kHero)[col::Target], -1) << "it never engaged him";
}

// Reach is measured on each axis separately: 600 left and 600 down together still count as within
// 600, though the straight distance is about 849.
TEST_F(WorldUpdateTest, AnArmedMonsterAttacksWithinItsWeaponsReachAndChasesBeyondIt) {
    struct Case {
        const char* name;
        bool ranged;
        std::int32_t dx, dy;
        bool attacks;
    } cases[] = {
        {"ranged, 600 left", true, -600, 0, true},        {"ranged, 601 left", true, -601, 0, false},
        {"ranged, 600 below", true, 0, 600, true},        {"ranged, 601 above", true, 0, -601, false},
        {"ranged, 600 both ways", true, -600, 600, true}, {"melee, 300 left", false, -300, 0, true},
        {"melee, 301 left", false, -301, 0, false},       {"melee, 300 above", false, 0, -300, true},
        {"melee, 301 below", false, 5, 301, false},
    };
    // The hero stands a little off his tile's centre, so that no chasing step crosses into a cell
    // the scan has still to reach.
    const std::int32_t hx = kHeroX + 5, hy = kHeroY + 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        placeAt(world, kHero, hx, hy);
        std::int16_t rat = hunter(hx + c.dx, hy + c.dy);
        row(rat)[col::Weapon] = weapon(c.ranged);
        tick(1);
        // A monster does one or the other in an update, so having moved at all means that it
        // chased instead of attacking.
        bool moved = x(rat) != hx + c.dx || y(rat) != hy + c.dy;
        EXPECT_EQ(moved, !c.attacks);
        EXPECT_EQ(row(kHero)[col::Target], c.attacks ? rat : -1) << "the attacked hero turns on it";
        EXPECT_EQ(row(rat)[col::Target], kHero);
    }
}

TEST_F(WorldUpdateTest, AMonsterStandsIdleOnceItsLastAttackFrameHasBeenUp) {
    std::int16_t rat = hunter(kHeroX - 200, kHeroY);
    row(rat)[col::Weapon] = weapon(false);
    std::int16_t* m = row(rat);
    m[col::Action] = action::Attacking;
    m[col::Frame] = kAttackFrames - 1;
    // The last frame came up at clock 10. It is still shown at 13 and is over at 14, after 4
    // units.
    m[col::FrameClock] = 10;
    tick(13);
    EXPECT_EQ(m[col::Action], action::Attacking);
    tick(14);
    EXPECT_EQ(m[col::Action], action::Idle);
}

// The indicator is set by hand with no quest behind it, so it survives clock 4 and is cleared by
// the recomputation at 5. The turn toward the hero, up and to the right, does not wait for that.
TEST_F(WorldUpdateTest, AVillagerFacesTheHeroAndRecomputesItsIndicatorEveryFiveUnits) {
    std::int16_t elder = put(Villager, 3, 7);
    row(elder)[col::Status] = status::QuestWaiting;
    tick(4);
    EXPECT_EQ(row(elder)[col::Facing], 45);
    EXPECT_EQ(row(elder)[col::Status], status::QuestWaiting);
    tick(5);
    EXPECT_EQ(row(elder)[col::Status], 0);
}

// Open needs a destination column above zero and a required quest of zero. Column 0 counts as
// leading nowhere, just as -1 does.
TEST_F(WorldUpdateTest, APortalThatLeadsSomewhereWithoutAQuestShowsOpen) {
    struct Case {
        std::int16_t destX, quest;
        bool open;
    } cases[] = {{3, 0, true}, {3, 2, false}, {0, 0, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        build(12, 12, 5, 5);
        std::int16_t door = put(Portal, 6, 4);
        row(door)[col::PortalDestX] = c.destX;
        row(door)[col::PortalRequiredQuest] = c.quest;
        tick(1);
        EXPECT_EQ(row(door)[col::Action], c.open ? action::Open : action::Idle)
            << "destination " << c.destX << " quest " << c.quest;
    }
}

} // namespace
