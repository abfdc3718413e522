// Experience, levels, loot, the hero's death, the death pause and the respawn.
#include "alloc_counter.h"
#include "rules/combat.h"
#include "rules/death.h"
#include "rules/notify.h"
#include "rules_fixture.h"

#include <string>

namespace {

using namespace rulestest;

// SetUp gives each test a 12 by 12 tile level with the hero on (5, 5). Tests that run a table of
// cases call build() again inside the loop, because SetUp runs once per test and rows, messages
// and sound cues would otherwise carry over from case to case.
class DeathTest : public RulesFixture {
  protected:
    void SetUp() override { build(12, 12, 5, 5); }

    void heroAt(std::int16_t level, std::int16_t xp) {
        row(kHero)[col::Level] = level;
        row(kHero)[col::Xp] = xp;
    }
    std::int16_t monsterOfLevel(std::int16_t level, std::int32_t tx = 7, std::int32_t ty = 5) {
        std::int16_t m = put(Monster, tx, ty);
        row(m)[col::Level] = level;
        return m;
    }
    // A loot template: a potion, lying nowhere unless given a place.
    std::int16_t lootTemplate(std::int16_t x = 0, std::int16_t y = 0) {
        std::int16_t t = spare(Potion);
        // A place of (0, 0) means none, and the loot then appears where the monster fell. Other
        // values are level coordinates, 240 to a tile.
        row(t)[col::X] = x;
        row(t)[col::Y] = y;
        row(t)[col::Owner] = -1;
        row(t)[col::Count] = 1;
        return t;
    }
    // The templates are a run of count rows that starts at first. A kill draws a number below
    // range and drops loot when it is at least threshold, so 100 and 70 give loot for 70 to 99,
    // which is 30 rolls in 100.
    void giveLoot(std::int16_t m, std::int16_t first, std::int16_t count, std::int16_t range,
                  std::int16_t threshold) {
        row(m)[col::FirstLootTemplate] = first;
        row(m)[col::LootTemplateCount] = count;
        row(m)[col::DropRange] = range;
        row(m)[col::DropThreshold] = threshold;
    }
    std::u16string message() { return world.message ? std::u16string(world.message) : std::u16string(); }
    // Fills every passable cell of the block around (tx, ty) with scenery.
    void crowd(std::int32_t tx, std::int32_t ty) {
        // Cells that are already taken are skipped, so the hero or an earlier scenery row keeps
        // its place.
        for (std::int32_t y = ty - 1; y <= ty + 1; ++y)
            for (std::int32_t x = tx - 1; x <= tx + 1; ++x)
                if (occupant(x, y) == -1) put(Scenery, x, y);
    }
};

// ---- experience and levels ------------------------------------------------------------------------

TEST_F(DeathTest, AKillIsWorthMoreTheHigherTheMonsterStandsAboveTheHero) {
    struct Case {
        std::int16_t monsterLevel;
        // The gain follows the difference in levels: equal gives 15, one above 21, one below 10.
        // It stops growing at four above, so levels 14 and 16 both give 47 here, and from four
        // below it stays at 1.
        std::int16_t gain;
    } cases[] = {{16, 47}, {14, 47}, {13, 38}, {11, 21}, {10, 15}, {9, 10}, {7, 3}, {6, 1}, {5, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monsterLevel);
        build(12, 12, 5, 5);
        heroAt(10, 0); // 1000 to the next level: none of these reach it
        std::int16_t m = monsterOfLevel(c.monsterLevel);
        grantExperience(world, m);
        EXPECT_EQ(row(kHero)[col::Xp], c.gain);
        EXPECT_EQ(row(kHero)[col::Level], 10);
        EXPECT_EQ(message(), u"XP" +
                                 std::u16string(c.gain >= 10 ? std::u16string(1, u'0' + c.gain / 10) : u"") +
                                 std::u16string(1, static_cast<char16_t>(u'0' + c.gain % 10)));
        EXPECT_EQ(world.messageDuration, 7);
        EXPECT_EQ(world.messageStyle, style::Plain);
    }
}

TEST_F(DeathTest, ALevelZeroMonsterGivesNothing) {
    // With 99 points at level 1, a single point would reach 100 and raise the level, so even the
    // smallest gain would show.
    heroAt(1, 99);
    std::int16_t m = monsterOfLevel(0);
    grantExperience(world, m);
    EXPECT_EQ(row(kHero)[col::Xp], 99);
    EXPECT_EQ(world.message, nullptr);
}

TEST_F(DeathTest, ReachingLevelTimesAHundredGainsALevelWithFullHealthAndManaOnRaisedBases) {
    heroAt(3, 290);
    std::int16_t* h = row(kHero);
    h[col::Hp] = packedStat(30, -12);
    h[col::Mp] = packedStat(10, -6);
    h[col::Str] = packedStat(8, 3);
    h[col::Dex] = packedStat(9, -2);
    h[col::Def] = packedStat(7, 5);
    h[col::Speed] = packedStat(10, -10);
    h[col::Stealth] = packedStat(4, 2);
    h[col::StatPoints] = 1;
    std::int16_t m = monsterOfLevel(3);

    killMonster(world, m);
    EXPECT_EQ(h[col::Level], 4);
    EXPECT_EQ(h[col::Xp], 5) << "305 less the 300 it took";
    // The whole packed column is compared, not just the base. A plain 34 has a zero high byte,
    // which means no modifier, so one check covers both the raised base and the cleared penalty.
    EXPECT_EQ(h[col::Hp], 34) << "base up by 4, no modifier: full";
    EXPECT_EQ(h[col::Mp], 14);
    EXPECT_EQ(h[col::StatPoints], 3);
    EXPECT_EQ(h[col::Str], 8);
    EXPECT_EQ(h[col::Dex], 9);
    EXPECT_EQ(h[col::Def], 7);
    EXPECT_EQ(h[col::Speed], 10);
    EXPECT_EQ(h[col::Stealth], packedStat(4, 2)) << "stealth keeps its modifier";
    EXPECT_EQ(message(), u"Level 4");
    EXPECT_EQ(world.messageDuration, 10);
    EXPECT_EQ(world.soundCue, cue::LevelUp);
}

TEST_F(DeathTest, ExperienceShortOfTheThresholdOrPastItByALotGivesAtMostOneLevel) {
    struct Case {
        const char* name;
        // The threshold is the level before the kill times 100. 90 + 47 = 137 leaves 37 at level
        // 2. 400 + 15 = 415 leaves 315, already over the 200 that level 2 asks for, yet the same
        // call grants no second level.
        std::int16_t level, xp, monsterLevel;
        std::int16_t levelAfter, xpAfter;
    } cases[] = {
        {"47 at level 1 stays short of 100", 1, 0, 5, 1, 47},
        {"499 + 1 reaches 500", 5, 499, 1, 6, 0},
        {"the surplus counts toward the next level", 1, 90, 5, 2, 37},
        {"one level per kill even past two thresholds", 1, 400, 1, 2, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        heroAt(c.level, c.xp);
        std::int16_t m = monsterOfLevel(c.monsterLevel);
        grantExperience(world, m);
        EXPECT_EQ(row(kHero)[col::Level], c.levelAfter);
        EXPECT_EQ(row(kHero)[col::Xp], c.xpAfter);
        EXPECT_EQ(world.soundCue, c.levelAfter > c.level ? cue::LevelUp : cue::None);
    }
}

TEST_F(DeathTest, ALevelUpHoldsTheBasesWhereTheyCanStillBeBroughtToZero) {
    // A modifier reaches -205 at most, so a base above 205 would make the hero unkillable.
    heroAt(1, 99);
    // Four more would make 207, and 207 - 205 = 2 HP would survive the heaviest penalty.
    row(kHero)[col::Hp] = packedStat(203, -40);
    row(kHero)[col::Mp] = packedStat(205);
    grantExperience(world, monsterOfLevel(1));
    EXPECT_EQ(statBase(world, kHero, col::Hp), kMaxRaisedBase);
    EXPECT_EQ(statModifier(world, kHero, col::Hp), 0);
    addStatModifier(world, kHero, col::Hp, -1000);
    EXPECT_LE(statValue(world, kHero, col::Hp), 0) << "a raised hero can still die";
    EXPECT_EQ(statBase(world, kHero, col::Mp), kMaxRaisedBase);
    EXPECT_EQ(statModifier(world, kHero, col::Mp), 0);
}

// ---- killing and loot -------------------------------------------------------------------------------

TEST_F(DeathTest, AMonsterLeavesLootWhenItsDropRollReachesTheThreshold) {
    struct Case {
        const char* name;
        std::int16_t count;
        std::int32_t roll;
        bool loot;
    } cases[] = {
        {"roll 69 of 100, threshold 70", 1, 69, false},
        {"roll 70", 1, 70, true},
        {"roll 99", 1, 99, true},
        {"no loot templates at all", 0, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        heroAt(1, 0);
        std::int16_t m = monsterOfLevel(1);
        std::int16_t t = lootTemplate();
        giveLoot(m, t, c.count, 100, 70);
        row(kHero)[col::Target] = m;
        // killMonster draws the drop roll first, so a seed picked for that one draw fixes the
        // outcome. Another draw made before it would shift the rolls and break these cases.
        world.randomSeed = seedFor(100, c.roll);
        killMonster(world, m);
        EXPECT_EQ(world.soundCue, cue::MonsterDied);
        EXPECT_EQ(row(kHero)[col::Target], -1) << "the hero lets go of it";
        EXPECT_EQ(row(kHero)[col::Xp], 15) << "experience either way";
        if (c.loot) {
            // The drop takes over the monster's own row, so a row index kept from before the kill
            // now names an item.
            EXPECT_EQ(row(m)[col::Kind], Potion) << "the monster's row became the loot";
            EXPECT_EQ(occupant(7, 5), m);
            EXPECT_EQ(x(m), 7 * 240 + 120) << "where the monster fell";
            EXPECT_EQ(y(m), 5 * 240 + 120);
        } else {
            // Without loot the row still says Monster, so Kind alone does not tell whether a
            // monster is alive; its presence on the map does.
            EXPECT_EQ(row(m)[col::Kind], Monster) << "the row keeps its data";
            EXPECT_EQ(occupant(7, 5), -1) << "but it is gone from the map";
        }
    }
}

TEST_F(DeathTest, TheLootIsPickedFromTheTemplatesByASecondRoll) {
    std::int16_t m = monsterOfLevel(0);
    std::int16_t first = lootTemplate();
    lootTemplate();
    std::int16_t third = lootTemplate();
    row(third)[col::Name] = 3;
    giveLoot(m, first, 3, 0, 0); // a range of 0 always rolls 0: always loot
    // The loop replays the two draws of killMonster: the drop roll, whose range of 0 still moves
    // the seed on, then the pick among three. Seed 1 picks index 1 and is passed over. Seed 5 goes
    // to 95802 and then to 207379, and 207379 * 3 / 233280 is 2, so the search ends there.
    std::int32_t seed = 1;
    for (;; ++seed) {
        world.randomSeed = seed;
        randomBelow(world, 0);
        if (randomBelow(world, 3) == 2) break;
    }
    // The search has moved the seed on twice, so it is set back before the real kill.
    world.randomSeed = seed;
    killMonster(world, m);
    EXPECT_EQ(row(m)[col::Name], 3);
}

TEST_F(DeathTest, LootWithAPlaceOfItsOwnLiesOnTheCornerOfAFreeTileThere) {
    std::int16_t m = monsterOfLevel(0);
    // The place is tile (2, 9); its top-left neighbour is taken, so the loot lands on (2, 8).
    put(Scenery, 1, 8);
    // The place may be anywhere inside its tile: 580 and 2260 divide by 240 to (2, 9). The loot
    // gets the corner of the free tile, not the centre as when it drops where the monster fell.
    std::int16_t t = lootTemplate(2 * 240 + 100, 9 * 240 + 100);
    giveLoot(m, t, 1, 0, 0);
    killMonster(world, m);
    EXPECT_EQ(occupant(7, 5), -1) << "the monster's cell is free";
    EXPECT_EQ(occupant(2, 8), m);
    EXPECT_EQ(x(m), 2 * 240);
    EXPECT_EQ(y(m), 8 * 240);
}

TEST_F(DeathTest, LootWhosePlaceIsCrowdedStaysOffTheMap) {
    std::int16_t m = monsterOfLevel(0);
    crowd(2, 9);
    std::int16_t t = lootTemplate(2 * 240 + 100, 9 * 240 + 100);
    giveLoot(m, t, 1, 0, 0);
    std::int16_t before = occupant(2, 9);
    killMonster(world, m);
    EXPECT_EQ(occupant(7, 5), -1);
    EXPECT_EQ(occupant(2, 9), before) << "whatever stands there stays";
    // The loot could have ended up on some other cell, so the whole map is searched for its row.
    for (std::int32_t ty = 0; ty < 12; ++ty)
        for (std::int32_t tx = 0; tx < 12; ++tx)
            EXPECT_NE(occupant(tx, ty), m);
}

TEST_F(DeathTest, AMonsterWithoutHpDiesAtItsNextUpdate) {
    heroAt(1, 0);
    std::int16_t m = monsterOfLevel(2, 6, 5);
    addStatModifier(world, m, col::Hp, -20);
    world.alertedRow = m;
    tick(1);
    EXPECT_EQ(occupant(6, 5), -1);
    EXPECT_EQ(row(kHero)[col::Xp], 21);
    EXPECT_EQ(world.soundCue, cue::MonsterDied);
    EXPECT_EQ(world.alertedRow, -1);
    // The row still holds the monster with its HP gone, but it is off the map, so a second update
    // must not kill it again and grant another 21 points.
    tick(2);
    EXPECT_EQ(row(kHero)[col::Xp], 21) << "it dies once";
}

// ---- the hero's death -----------------------------------------------------------------------------

TEST_F(DeathTest, TheHeroLosesTenExperiencePerLevelButNeverBelowNothing) {
    struct Case {
        // The loss is ten times the level, cut to what the hero has. Level 5 would cost 50 but he
        // has 30, so the message says 30; level 2 with 100 points loses the full 20.
        std::int16_t level, xp, xpAfter;
        const char16_t* text;
    } cases[] = {
        {5, 30, 0, u"Death, lost XP:30"},
        {2, 100, 80, u"Death, lost XP:20"},
        {3, 0, 0, u"Death, lost XP:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.xp);
        build(12, 12, 5, 5);
        heroAt(c.level, c.xp);
        row(kHero)[col::Target] = 7;
        world.autoAttack = 1;
        startHeroDeath(world);
        EXPECT_EQ(row(kHero)[col::Xp], c.xpAfter);
        EXPECT_EQ(row(kHero)[col::Level], c.level) << "levels are never lost";
        EXPECT_EQ(message(), c.text);
        EXPECT_EQ(world.messageDuration, 40);
        EXPECT_EQ(world.messageStyle, style::Death);
        EXPECT_EQ(world.soundCue, cue::HeroDied);
        EXPECT_EQ(world.deathCountdown, kDeathPauseTicks);
        EXPECT_EQ(world.autoAttack, 0);
        EXPECT_EQ(row(kHero)[col::Target], -1);
    }
}

TEST_F(DeathTest, ADeathUnderWayIsNotStartedAgain) {
    heroAt(2, 100);
    startHeroDeath(world);
    // A second start that took effect would cost another 20 points and leave 60.
    startHeroDeath(world);
    EXPECT_EQ(row(kHero)[col::Xp], 80);
    EXPECT_EQ(message(), u"Death, lost XP:20");
}

TEST_F(DeathTest, TheDeathPauseHoldsTheWorldThenTheHeroRisesAtTheMarkerWithFullAttributes) {
    heroAt(2, 100);
    // The marker stands on tile (9, 2); the hero dies on (5, 5) next to a hunting rat and a shot.
    placeOnTile(world, kSpawnMarker, 9, 2);
    row(kSpawnMarker)[col::Kind] = Portal;
    // The rat has the hero as its target and the shot has speed and a long lifetime, so the pause
    // is what keeps them still in the loop below.
    std::int16_t rat = putAt(Monster, 5 * 240 - 300, 5 * 240 + 120);
    row(rat)[col::Target] = kHero;
    addStatModifier(world, rat, col::Hp, -1);
    std::int16_t shot = spare(Potion);
    row(shot)[col::Speed] = packedStat(20);
    row(shot)[col::ShotLifetime] = 1000;
    std::int16_t p = spawnProjectile(world, shot, rat);
    std::int16_t* h = row(kHero);
    h[col::Hp] = packedStat(30, -30);
    h[col::Mp] = packedStat(12, -5);
    h[col::Str] = packedStat(6, -3);
    h[col::Dex] = packedStat(6, 4);
    h[col::Def] = packedStat(6, -1);
    h[col::Speed] = packedStat(10, -10);
    h[col::Facing] = 180;
    h[col::Action] = action::Attacking;
    h[col::Frame] = 2;
    h[col::LastAttack] = 55;
    world.pendingCommand = kRight;

    std::int16_t clock = 21;
    // HP is 30 - 30 = 0, so this update starts the death and leaves the countdown at its full
    // length. Positions are read after it, as things may still have moved during it.
    tick(clock);
    ASSERT_EQ(world.deathCountdown, kDeathPauseTicks);
    const std::int16_t ratX = x(rat), shotX = x(p);
    const std::int16_t messageStart = world.messageStart;
    long allocations = 0;
    // This runs one update fewer than the pause lasts, which leaves the countdown at 1. The
    // counter is read right after tick(), before the assertions, so it covers the update alone.
    for (int t = 1; t < kDeathPauseTicks; ++t) {
        AllocationCounter counter;
        tick(++clock);
        allocations += counter.count();
        ASSERT_EQ(x(rat), ratX) << "update " << t;
        ASSERT_EQ(x(p), shotX);
        ASSERT_EQ(occupant(5, 5), kHero) << "he lies where he fell";
    }
    EXPECT_EQ(world.deathCountdown, 1);
    EXPECT_NE(world.message, nullptr) << "no notification expires in the pause";
    EXPECT_EQ(world.messageStart, messageStart);

    {
        AllocationCounter counter;
        // The last update of the pause moves the hero to the marker and also lets the rest of the
        // world run.
        tick(++clock);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(world.deathCountdown, 0);
    EXPECT_EQ(occupant(5, 5), -1);
    EXPECT_EQ(occupant(8, 1), kHero) << "the first free cell around the marker";
    EXPECT_EQ(h[col::Hp], 30);
    EXPECT_EQ(h[col::Mp], 12);
    EXPECT_EQ(h[col::Str], 6);
    EXPECT_EQ(h[col::Dex], 6);
    EXPECT_EQ(h[col::Def], 6);
    EXPECT_EQ(h[col::Speed], 10);
    EXPECT_EQ(h[col::Facing], 0);
    EXPECT_EQ(h[col::Target], -1);
    EXPECT_EQ(h[col::LastAttack], 0);
    EXPECT_EQ(h[col::Level], 2);
    EXPECT_EQ(h[col::Xp], 80);
    EXPECT_NE(x(p), shotX) << "the same update goes on: the shot flies again";
}

TEST_F(DeathTest, TheRespawnFallsBackBesideTheMarkerAndKeepsTheHeroWhereHeFellWhenAllIsTaken) {
    struct Case {
        const char* name;
        // Cells are tried row by row from the top left. Crowding the marker fills columns 7 to 9
        // of rows 1 to 3, so in the block around (7, 2) just column 6 is free and (6, 1) comes
        // first.
        bool crowdMarker, crowdLeft;
        std::int32_t tx, ty; // where he stands after the respawn
    } cases[] = {
        {"a free cell around the marker", false, false, 7, 1},
        {"the marker crowded: the cell left of it, or around that", true, false, 6, 1},
        {"both crowded: he stays where he fell", true, true, 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 2, 9);
        placeOnTile(world, kSpawnMarker, 8, 2);
        if (c.crowdMarker) crowd(8, 2);
        if (c.crowdLeft) crowd(7, 2);
        row(kHero)[col::Hp] = packedStat(30, -30);
        respawnHero(world);
        EXPECT_EQ(occupant(c.tx, c.ty), kHero);
        EXPECT_EQ(tileOf(world, x(kHero)), c.tx);
        EXPECT_EQ(tileOf(world, y(kHero)), c.ty);
        EXPECT_EQ(statValue(world, kHero, col::Hp), 30) << "full health wherever he stands";
        EXPECT_EQ(row(kHero)[col::Action], action::Idle);
    }
}

} // namespace
