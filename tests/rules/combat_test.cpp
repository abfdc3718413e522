// Melee blows and projectiles: the attack gate, the rolls of a blow, volleys and their mana, the
// projectile pool, flight, homing, hits, repeats and expiry. Rolls are steered by seeding the
// world's generator with a seed found to give the wanted numbers.
#include "alloc_counter.h"
#include "rules/combat.h"
#include "rules/notify.h"
#include "rules_fixture.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using namespace rulestest;

// The tests share one world through the base fixture and work directly on its table rows: a helper
// fills columns, the test calls one combat function, then reads the columns and the message and
// sound fields back. Cases in a table usually call build again, so that damage, pool use and
// messages of one case cannot leak into the next.
class CombatTest : public RulesFixture {
  protected:
    void SetUp() override {
        build(12, 12, 5, 5);
        // Tests that rebuild the world and depend on the clock set it again after build. Spawn
        // stamps and attack stamps are compared with this 100.
        world.clock = 100;
    }

    // A seed after which randomBelow gives these numbers in this order: {n, value} each.
    std::int32_t seedForRolls(std::initializer_list<std::pair<std::int32_t, std::int32_t>> rolls) {
        // The search draws from the world's own generator, so the seed is put back on both ways
        // out. The caller decides whether to install the result.
        const std::int32_t saved = world.randomSeed;
        // Brute force: each candidate is installed and the wanted numbers are drawn in order,
        // since every draw moves the seed on. Two rolls out of 100 fit about one seed in 10,000,
        // so five million candidates leave ample room if the generator spreads evenly.
        for (std::int32_t s = 1; s < 5000000; ++s) {
            world.randomSeed = s;
            bool all = true;
            for (const auto& [n, value] : rolls)
                if (randomBelow(world, n) != value) {
                    all = false;
                    break;
                }
            if (all) {
                world.randomSeed = saved;
                return s;
            }
        }
        // ADD_FAILURE records the failure and carries on, while FAIL returns without a value and
        // would not compile in a function that returns a number.
        ADD_FAILURE() << "no seed gives those rolls";
        world.randomSeed = saved;
        return 1;
    }
    // Call this straight before the code under test, after all spawning and placing: a draw in
    // between would shift the sequence. Both the limits and the order must match what the combat
    // code asks for. Draws beyond the listed ones are whatever the seed happens to give.
    void rig(std::initializer_list<std::pair<std::int32_t, std::int32_t>> rolls) {
        world.randomSeed = seedForRolls(rolls);
    }

    // Each column is written whole, base and modifier together, so a modifier set earlier on one
    // of these four stats is lost. Call it before adding modifiers. Leaving out stl sets stealth
    // to 0.
    void setStats(std::int16_t r, std::int32_t str, std::int32_t dex, std::int32_t def,
                  std::int32_t stl = 0) {
        row(r)[col::Str] = packedStat(str);
        row(r)[col::Dex] = packedStat(dex);
        row(r)[col::Def] = packedStat(def);
        row(r)[col::Stealth] = packedStat(stl);
    }
    // Both damage bounds are inclusive: 4 and 9 give six possible results. The weapon takes a new
    // spare row on each call and is not put in anyone's hands; tests pass the row to the combat
    // function.
    std::int16_t weapon(std::int16_t low, std::int16_t high, std::int16_t delay) {
        std::int16_t w = spare(Sword);
        row(w)[col::MinDamage] = low;
        row(w)[col::MaxDamage] = high;
        row(w)[col::AttackDelay] = delay;
        return w;
    }
    // A projectile template: effect pair 1 on HP (negative: damage), the given flying speed.
    std::int16_t shotTemplate(std::int16_t amount, std::int16_t speed = 20, std::int16_t cost = 0,
                              std::int16_t offset = 0) {
        // Volley tests call this several times in a row and rely on spare handing out neighbouring
        // rows, because a launcher knows its templates only by first row and count. Do not take
        // another spare row between templates of one volley.
        std::int16_t t = spare(Potion);
        std::int16_t* p = row(t);
        // An effect pair names the stat by its column number, so any stat column can be the target
        // of a shot.
        p[col::EffectStat1] = col::Hp;
        p[col::EffectAmount1] = amount;
        // Speed is a stat column and needs packing, unlike the plain numbers around it.
        p[col::Speed] = packedStat(speed);
        // Long enough that expiry does not disturb the other tests: a shot spawned at clock 100
        // and followed up to clock 199 is still within its lifetime.
        p[col::ShotLifetime] = 200;
        p[col::ShotMpCost] = cost;
        p[col::ShotDirection] = offset;
        return t;
    }
    // A weapon whose templates are count consecutive rows from first.
    std::int16_t launcher(std::int16_t first, std::int16_t count) {
        // The weapon's own spare row is taken after the templates exist, so it does not split
        // their run. Its damage of 1 to 2 matters only when the launcher is used in melee, and its
        // delay of 10 is what a second attack has to wait for.
        std::int16_t w = weapon(1, 2, 10);
        row(w)[col::FirstShotTemplate] = first;
        row(w)[col::ShotTemplateCount] = count;
        return w;
    }
    // A projectile of the template, already at its target and on its last hit frame.
    std::int16_t landing(std::int16_t templateRow, std::int16_t shooter, std::int16_t target) {
        // Flight is skipped by writing the state a hit would have left, so that a single
        // updateProjectile call resolves the landing. The target given here replaces the one the
        // spawn chose from the shooter.
        std::int16_t p = spawnProjectile(world, templateRow, shooter);
        EXPECT_NE(p, -1);
        row(p)[col::Action] = action::Hitting;
        row(p)[col::Target] = target;
        row(p)[col::Frame] = kAttackFrames - 1;
        // The frame is stamped as begun just now. With no time passed, the next update still finds
        // the shot on its last frame.
        row(p)[col::FrameClock] = world.clock;
        return p;
    }
    // A Kind of -1 marks an unused row, for pool rows as well as for emptied item slots.
    bool live(std::int16_t p) { return row(p)[col::Kind] != -1; }
    // A null message becomes an empty string, so a missing message shows up as a plain mismatch
    // and not as a read through null.
    std::u16string message() { return world.message ? std::u16string(world.message) : std::u16string(); }
    // Damage is kept as a negative modifier on HP and the base stays untouched, hence the sign
    // change. Healing above the base would come out negative.
    std::int32_t hpLost(std::int16_t r) { return -statModifier(world, r, col::Hp); }
};

// ---- the attack gate --------------------------------------------------------------------------------

TEST_F(CombatTest, AnAttackWaitsForTheDelayShortenedBySpeed) {
    // Speed takes a percentage off the delay: 20 less 10 percent is 18, so after a blow at 100 the
    // clock value 117 is too early and 118 is enough. At SPD 100 nothing is left to wait for. In
    // the last case the stamp 500 lies ahead of clock 30; read as 0, it leaves 30 units passed,
    // more than the 20 needed.
    struct Case {
        const char* name;
        std::int16_t delay; // -1: unarmed (20)
        std::int16_t speed;
        std::int16_t last, clock;
        bool attacks;
    } cases[] = {
        {"delay 20, SPD 10: 18 units", 20, 10, 100, 117, false},
        {"delay 20, SPD 10: 18 units", 20, 10, 100, 118, true},
        {"unarmed waits 20 less speed", -1, 0, 100, 119, false},
        {"unarmed waits 20 less speed", -1, 0, 100, 120, true},
        {"SPD 100 attacks every update", 20, 100, 100, 100, true},
        {"SPD over 100 too", 20, 150, 100, 100, true},
        {"delay 0 attacks every update", 0, 0, 100, 100, true},
        {"a stamp after the clock counts as 0", 20, 0, 500, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        std::int16_t rat = put(Monster, 6, 5, c.speed);
        std::int16_t w = c.delay < 0 ? -1 : weapon(1, 2, c.delay);
        row(rat)[col::Target] = kHero;
        row(rat)[col::LastAttack] = c.last;
        world.clock = c.clock;
        // The last two arguments are the distances on the two axes; 240 units are one tile.
        attack(world, rat, w, 240, 0);
        // A refused attack must leave the stamp alone. If it were renewed on each try, a fighter
        // trying at every update would keep pushing its next blow away.
        EXPECT_EQ(row(rat)[col::LastAttack], c.attacks ? c.clock : c.last);
        EXPECT_EQ(row(rat)[col::Action], c.attacks ? action::Attacking : action::Idle);
        // The roll is not rigged here, so a hit and a miss both count as proof that a blow was
        // struck.
        EXPECT_EQ(world.soundCue == cue::MonsterHit || world.soundCue == cue::MonsterMiss, c.attacks)
            << "a blow is struck only when the attack is made";
    }
}

// ---- melee blows ------------------------------------------------------------------------------------

TEST_F(CombatTest, AMeleeBlowIsACriticalAHitOrAMissByItsRollAndTheFightersAttributes) {
    // Rolls 0 to 5 are critical and deal the top damage. Otherwise the roll must be below the
    // chance, which is 50 for even fighters. With STR 10 and DEX 20 against zeros, m is 10 and
    // diff is 20, so m*3+diff is 50 percent: a rolled 4+2 = 6 becomes 9, while 4+5 = 9 would
    // become 13 and is held at 9. Defence 60 pushes the result far below zero, and it is held at
    // 4.
    struct Case {
        const char* name;
        std::int16_t low, high; // 0, 0: unarmed
        std::int32_t str, dexA, defT, dexT;
        std::int32_t roll, damageRoll; // damageRoll -1: none is drawn
        std::int32_t damage;
        const char16_t* text;
    } cases[] = {
        {"roll 0 is critical", 4, 9, 0, 0, 0, 0, 0, -1, 9, u"+"},
        {"roll 5 is critical, cut to the top damage", 4, 9, 0, 0, 0, 0, 5, -1, 9, u"+"},
        {"a critical ignores defence", 4, 9, 0, 0, 200, 0, 3, -1, 9, u"+"},
        {"roll 6 is a plain hit", 4, 9, 0, 0, 0, 0, 6, 0, 4, u"4"},
        {"unarmed, even: a chance of 50 hits on 49", 0, 0, 0, 0, 0, 0, 49, 1, 2, u"2"},
        {"unarmed, even: 50 misses", 0, 0, 0, 0, 0, 0, 50, -1, 0, u"x"},
        {"unarmed hits for 1 on the low roll", 0, 0, 0, 0, 0, 0, 20, 0, 1, u"1"},
        {"the chance never falls below 25: 24 hits", 4, 9, 0, 0, 0, 50, 24, 0, 4, u"4"},
        {"the chance never falls below 25: 25 misses", 4, 9, 0, 0, 0, 50, 25, -1, 0, u"x"},
        {"m*3+diff = 50 lifts a rolled 6 to 9", 4, 9, 10, 20, 0, 0, 60, 2, 9, u"9"},
        {"and never past the top damage", 4, 9, 10, 20, 0, 0, 60, 5, 9, u"9"},
        {"a heavy defence cuts down to the least damage", 4, 9, 0, 0, 60, 0, 10, 5, 4, u"4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        std::int16_t rat = put(Monster, 6, 5);
        std::int16_t w = c.high > 0 ? weapon(c.low, c.high, 20) : -1;
        setStats(rat, c.str, c.dexA, 0);
        setStats(kHero, 0, c.dexT, c.defT);
        // The seed is searched for a draw with exactly this limit, so it must equal the one the
        // strike uses: 9-4+1 = 6 for the weapon, and 2 for bare hands, which deal 1 or 2.
        std::int32_t range = c.high > 0 ? c.high - c.low + 1 : 2;
        if (c.damageRoll >= 0)
            rig({{100, c.roll}, {range, c.damageRoll}});
        else
            rig({{100, c.roll}});
        meleeStrike(world, rat, w, kHero);
        EXPECT_EQ(hpLost(kHero), c.damage);
        // The text tells the outcome apart: a plus sign for a critical, an x for a miss, otherwise
        // the damage itself.
        EXPECT_EQ(message(), c.text);
        EXPECT_EQ(world.messageStyle, style::OnHero) << "a monster's blow shows red";
        EXPECT_EQ(world.messageDuration, 6);
        EXPECT_EQ(world.soundCue, c.damage > 0 ? cue::MonsterHit : cue::MonsterMiss);
    }
}

// The three targets are no row, the attacker's own row and a number meant to lie outside the
// table. They have to be turned down before the first draw. As each draw moves the seed, an
// unchanged seed shows that none was made.
TEST_F(CombatTest, ABlowAtNobodyOrAtItselfDoesNothing) {
    std::int16_t rat = put(Monster, 6, 5);
    const std::int32_t seed = world.randomSeed;
    for (std::int16_t target : {std::int16_t(-1), rat, std::int16_t(5000)}) {
        meleeStrike(world, rat, -1, target);
        EXPECT_EQ(world.randomSeed, seed) << "no roll is drawn";
        EXPECT_EQ(hpLost(rat), 0);
        EXPECT_EQ(world.soundCue, cue::None);
    }
}

// An ambush needs the hero as attacker, some stealth, a monster without a target and a low enough
// roll; for STL 3 the border lies between 90 and 91. It deals the weapon's top damage plus twice
// the stealth, here 9 + 2*3 = 15, so it may pass the top damage that limits other blows.
TEST_F(CombatTest, TheHeroAmbushesAMonsterThatIsAfterNobody) {
    struct Case {
        const char* name;
        std::int32_t stealth;
        std::int16_t monsterTarget;
        std::int32_t roll;
        bool ambush;
    } cases[] = {
        {"STL 3, roll 90", 3, -1, 90, true},
        {"STL 3, roll 0 (an ambush before a critical)", 3, -1, 0, true},
        {"STL 3, roll 91", 3, -1, 91, false},
        {"a monster after the hero is not surprised", 3, kHero, 40, false},
        {"no stealth, no ambush", 0, -1, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        std::int16_t rat = put(Monster, 6, 5);
        row(rat)[col::Target] = c.monsterTarget;
        setStats(rat, 0, 0, 100); // defence does not matter to an ambush
        setStats(kHero, 0, 0, 0, c.stealth);
        std::int16_t sword = weapon(4, 9, 20);
        // Any value but 0 would do: the blow has to reset it whether or not it is an ambush, which
        // the last check of the loop confirms.
        world.attackJitter = 2;
        // The first roll serves both the ambush and the ordinary blow, which is why roll 0 could
        // be either and the order of the checks matters. The second roll belongs to the double
        // strike: with STL 3 and delay 20, w is 3*100/23 = 13, and 99 lies above it.
        rig({{100, c.roll}, {100, 99}}); // a miss when it is no ambush, and no double strike
        meleeStrike(world, kHero, sword, rat);
        if (c.ambush) {
            EXPECT_EQ(hpLost(rat), 9 + 2 * c.stealth);
            EXPECT_EQ(message(), u"ambush!");
            EXPECT_EQ(world.messageStyle, style::Ambush);
            EXPECT_EQ(world.messageDuration, 7);
            EXPECT_EQ(world.soundCue, cue::None) << "an ambush is silent";
        } else {
            EXPECT_NE(message(), u"ambush!");
            EXPECT_EQ(world.messageStyle, style::ByHero) << "the hero's blows show green";
            EXPECT_TRUE(world.soundCue == cue::HeroHit || world.soundCue == cue::HeroMiss);
        }
        EXPECT_EQ(world.attackJitter, 0);
    }
}

// The chance w is the stealth difference times 100, divided by the hero's stealth plus the
// weapon's delay, and the roll may equal it. That is why w 0 still succeeds on roll 0, while
// -5*100/10 = -50 cannot. With stealth and delay both 0 the divisor is 0 and the strike must be
// refused before dividing.
TEST_F(CombatTest, TheHerosStealthAgainstHisTargetsMayEarnADoubleStrike) {
    struct Case {
        const char* name;
        std::int32_t stealth, targetStealth;
        std::int16_t delay;
        std::int32_t roll; // of the double strike, out of 100
        bool doubleStrike;
    } cases[] = {
        // w = (10 - 0) * 100 / (10 + 10) = 50
        {"w 50, roll 50", 10, 0, 10, 50, true},
        {"w 50, roll 51", 10, 0, 10, 51, false},
        {"a stealthier target: w below 0", 0, 5, 10, 0, false},
        {"equal stealth: w 0, roll 0", 4, 4, 10, 0, true},
        {"no stealth and no delay: nothing to divide by", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        world.clock = 300;
        std::int16_t rat = put(Monster, 6, 5);
        row(rat)[col::Target] = kHero; // awake: no ambush
        setStats(rat, 0, 0, 0, c.targetStealth);
        setStats(kHero, 0, 0, 0, c.stealth);
        // meleeStrike is called directly, so the stamp that attack would have written is set by
        // hand.
        row(kHero)[col::LastAttack] = 300;
        std::int16_t sword = weapon(4, 9, c.delay);
        rig({{100, 99}, {100, c.roll}}); // a miss, then the double strike's roll
        meleeStrike(world, kHero, sword, rat);
        if (c.doubleStrike) {
            // The stamp is moved back: with delay 10 it becomes 292, and a wait of 10 units with
            // no speed taken off ends at 302. The double strike deals no damage itself; it brings
            // the next attack forward, even after a miss.
            EXPECT_EQ(row(kHero)[col::LastAttack], 300 - c.delay + 2) << "ready two units later";
            EXPECT_EQ(message(), u"double strike");
            EXPECT_EQ(world.messageStyle, style::Plain);
        } else {
            EXPECT_EQ(row(kHero)[col::LastAttack], 300);
            EXPECT_EQ(message(), u"x");
        }
        EXPECT_EQ(world.soundCue, cue::HeroMiss);
    }
}

// STL 50 gives the monster a strong case for a double strike, so a missing check for the hero
// would show in the stamp or in the number of draws.
TEST_F(CombatTest, AMonsterEarnsNoDoubleStrike) {
    std::int16_t rat = put(Monster, 6, 5);
    setStats(rat, 0, 0, 0, 50);
    row(rat)[col::LastAttack] = 100;
    rig({{100, 99}});
    // This finds the seed as it stands after exactly one draw, then puts the rigged seed back. A
    // miss draws no damage roll, so the strike must end on that same seed.
    const std::int32_t afterMiss = [&] {
        std::int32_t s = world.randomSeed;
        randomBelow(world, 100);
        std::int32_t next = world.randomSeed;
        world.randomSeed = s;
        return next;
    }();
    meleeStrike(world, rat, weapon(1, 2, 10), kHero);
    EXPECT_EQ(row(rat)[col::LastAttack], 100);
    EXPECT_EQ(world.randomSeed, afterMiss) << "only the blow's roll is drawn";
}

// ---- volleys ----------------------------------------------------------------------------------------

TEST_F(CombatTest, ARangedWeaponFiresItsTemplatesAlongTheFacingAndPaysManaForEach) {
    std::int16_t rat = put(Monster, 8, 5);
    std::int16_t first = shotTemplate(-5, 20, 3, 0);
    shotTemplate(-5, 20, 3, -45); // turned clockwise: a spread
    std::int16_t bow = launcher(first, 2);
    row(kHero)[col::Mp] = packedStat(10);
    // The monster stands to the east, but 90 points north. The shots' angles therefore show that a
    // volley follows the shooter's facing and not the direction of the target: 90+0 and 90-45.
    row(kHero)[col::Facing] = 90;
    row(kHero)[col::Target] = rat;

    attack(world, kHero, bow, 720, 0);
    EXPECT_EQ(world.projectileActive, 2);
    // Two shots at 3 mana each: 10 - 6 = 4.
    EXPECT_EQ(statValue(world, kHero, col::Mp), 4);
    const std::int16_t angles[] = {90, 45};
    // The pool was empty, so the shots take its first rows in the order of their templates.
    for (std::int16_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::int16_t* p = row(static_cast<std::int16_t>(kPoolFirst + i));
        EXPECT_EQ(p[col::Kind], Potion);
        EXPECT_EQ(p[col::ShotDirection], angles[i]);
        EXPECT_EQ(p[col::X], x(kHero));
        EXPECT_EQ(p[col::Y], y(kHero));
        EXPECT_EQ(p[col::ShotShooter], kHero);
        EXPECT_EQ(p[col::Target], rat) << "after the shooter's target";
        EXPECT_EQ(p[col::ShotSpawnClock], 100);
        EXPECT_EQ(p[col::Action], action::Flying);
    }
    EXPECT_EQ(hpLost(rat), 0) << "no blow as well";
}

// The weapon has a shot template but is used for a blow, as 300 units on both axes still count as
// near, while 720 along one axis in the test before is far enough to fire.
TEST_F(CombatTest, ARangedWeaponStrikesInMeleeWhenTheTargetIsNear) {
    std::int16_t rat = put(Monster, 6, 5);
    std::int16_t bow = launcher(shotTemplate(-5), 1);
    row(kHero)[col::Target] = rat;
    // The monster must be after the hero. Otherwise the blow could be an ambush, which asks for no
    // sound, and the check below would fail.
    row(rat)[col::Target] = kHero;
    attack(world, kHero, bow, 300, 300);
    EXPECT_EQ(world.projectileActive, 0);
    EXPECT_TRUE(world.soundCue == cue::HeroHit || world.soundCue == cue::HeroMiss);
}

// Of 4 mana the first shot takes 3, and the 1 left cannot pay for the second. A volley cut short
// does not use up the shot item, but the attack still counts for the delay.
TEST_F(CombatTest, TooLittleManaEndsTheVolleyAndSparesTheShot) {
    std::int16_t first = shotTemplate(-5, 20, 3);
    shotTemplate(-5, 20, 3);
    std::int16_t arrows = launcher(first, 2);
    row(arrows)[col::Flags] = flag::ShotItem;
    row(arrows)[col::Count] = 5;
    row(kHero)[col::Mp] = packedStat(4);

    attack(world, kHero, arrows, kForceRanged, kForceRanged);
    EXPECT_EQ(world.projectileActive, 1) << "the first was paid for";
    EXPECT_EQ(statValue(world, kHero, col::Mp), 1);
    EXPECT_EQ(row(arrows)[col::Count], 5) << "the shot item is not used up";
    EXPECT_EQ(row(kHero)[col::LastAttack], 100) << "but the attack was made";
    EXPECT_EQ(row(kHero)[col::Action], action::Attacking);
}

TEST_F(CombatTest, AShotItemLosesOneForEveryAttackAndItsSlotEmptiesWithTheLast) {
    std::int16_t arrows = launcher(shotTemplate(-5), 1);
    row(arrows)[col::Flags] = flag::ShotItem;
    row(arrows)[col::Count] = 2;
    row(kHero)[col::QuickItem] = arrows;

    attack(world, kHero, arrows, kForceRanged, kForceRanged);
    EXPECT_EQ(row(arrows)[col::Count], 1);
    EXPECT_EQ(row(arrows)[col::Kind], Sword);
    // Moves past the launcher's delay of 10; at clock 100 the second attack would be turned away
    // at the gate.
    world.clock = 200;
    attack(world, kHero, arrows, kForceRanged, kForceRanged);
    EXPECT_EQ(row(arrows)[col::Kind], -1) << "the slot is empty";
    // The quick slot holds a row number. It has to be cleared together with the row, or it would
    // point at whatever is put there later.
    EXPECT_EQ(row(kHero)[col::QuickItem], -1);
    // Shots already fired stay in the air after the item they came from is gone.
    EXPECT_EQ(world.projectileActive, 2);
}

// Two rows are free for three shots, so the third finds none, yet all three are paid for: 20 - 3*2
// = 14. The four spawned by hand cost nothing, which shows that mana is taken by the attack and
// not by spawnProjectile.
TEST_F(CombatTest, AFullPoolFiresOnlyWhatFindsARowButManaIsPaidForEveryShot) {
    std::int16_t first = shotTemplate(-5, 20, 2);
    shotTemplate(-5, 20, 2);
    shotTemplate(-5, 20, 2);
    std::int16_t staff = launcher(first, 3);
    row(kHero)[col::Mp] = packedStat(20);
    // Four of the six pool rows are in use.
    for (std::int16_t i = 0; i < 4; ++i)
        ASSERT_NE(spawnProjectile(world, first, kHero), -1);

    attack(world, kHero, staff, kForceRanged, kForceRanged);
    EXPECT_EQ(world.projectileActive, kPoolCount);
    EXPECT_EQ(statValue(world, kHero, col::Mp), 14);
    EXPECT_EQ(spawnProjectile(world, first, kHero), -1);
}

// Freeing must check that the row is in use. Without that, the second call would lower the count
// again and it would no longer match the rows really taken.
TEST_F(CombatTest, ThePoolHandsOutFreedRowsAgainAndCountsWhatIsInUse) {
    std::int16_t t = shotTemplate(-5);
    std::int16_t a = spawnProjectile(world, t, kHero);
    std::int16_t b = spawnProjectile(world, t, kHero);
    EXPECT_EQ(a, kPoolFirst);
    EXPECT_EQ(b, kPoolFirst + 1);
    freeProjectile(world, a);
    freeProjectile(world, a); // twice: counted once
    EXPECT_EQ(world.projectileActive, 1);
    EXPECT_EQ(spawnProjectile(world, t, kHero), kPoolFirst) << "the first free row";
    EXPECT_EQ(world.projectileActive, 2);

    world.projectileRowCount = 0;
    EXPECT_EQ(spawnProjectile(world, t, kHero), -1) << "a level without a pool fires nothing";
}

TEST_F(CombatTest, AShotThatTargetsItsShooterIsAimedAtHim) {
    std::int16_t rat = put(Monster, 8, 5);
    // Gives the hero another target, so the result can only come from the template's flag.
    row(kHero)[col::Target] = rat;
    std::int16_t t = shotTemplate(5);
    row(t)[col::Flags] = flag::TargetsShooter;
    std::int16_t p = spawnProjectile(world, t, kHero);
    EXPECT_EQ(row(p)[col::Target], kHero);
}

// ---- flight -----------------------------------------------------------------------------------------

TEST_F(CombatTest, AFlyingShotMeetsWhatStandsInItsWay) {
    enum What { Nothing, WallTile, AVillager, AnItem, AMonster, ItsShooter, ItsShooterTargeted };
    struct Case {
        const char* name;
        What what;
        bool flies, hits;
    } cases[] = {
        {"an empty cell", Nothing, true, false},
        {"a wall", WallTile, false, false},
        {"a villager absorbs it", AVillager, false, false},
        {"an item absorbs it", AnItem, false, false},
        {"a monster is hit", AMonster, false, true},
        {"it passes its own shooter", ItsShooter, true, false},
        {"unless it targets him", ItsShooterTargeted, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        world.clock = 100;
        // The shooter stands on tile (3, 5), the shot starts on tile (5, 5) heading east, 120
        // units a step: its first step ends in tile (6, 5).
        std::int16_t archer = put(Monster, 3, 5);
        std::int16_t in = -1;
        switch (c.what) {
        case WallTile:
            setTile(6, 5, Wall);
            break;
        case AVillager:
            in = put(Villager, 6, 5);
            break;
        case AnItem:
            in = put(Potion, 6, 5);
            break;
        case AMonster:
            in = put(Monster, 6, 5);
            break;
        case ItsShooter:
        case ItsShooterTargeted:
            // The shooter itself is moved into the shot's path. The shot is spawned afterwards and
            // then set back to its starting tile.
            placeOnTile(world, archer, 6, 5);
            in = archer;
            break;
        default:
            break;
        }
        std::int16_t t = shotTemplate(-5, 120);
        // Set before the spawn, which reads the flag to choose the target.
        if (c.what == ItsShooterTargeted) row(t)[col::Flags] = flag::TargetsShooter;
        std::int16_t p = spawnProjectile(world, t, archer);
        row(p)[col::X] = 5 * 240 + 120; // projectiles are on no cell
        row(p)[col::Y] = 5 * 240 + 120;
        // Cleared after the spawn, so a target found here later was written by the hit.
        row(archer)[col::Target] = -1;

        updateProjectile(world, p);
        // A shot that is absorbed frees its row in the same update; one that hits stays alive to
        // play its hit animation and does its damage later.
        EXPECT_EQ(live(p), c.flies || c.hits);
        if (c.flies) {
            EXPECT_EQ(row(p)[col::Action], action::Flying);
            // From 5*240+120 = 1320 a step of 120 ends at 1440, the first unit of tile 6.
            EXPECT_EQ(x(p), 6 * 240);
        }
        if (c.hits) {
            EXPECT_EQ(row(p)[col::Action], action::Hitting);
            EXPECT_EQ(row(p)[col::Target], in);
            EXPECT_EQ(row(archer)[col::Target], in) << "the shooter turns on what it hit";
        }
        EXPECT_EQ(world.projectileActive, live(p) ? 1 : 0);
    }
}

TEST_F(CombatTest, AShotLeavingTheMapIsGone) {
    // The map is 12*240 = 2880 units wide and high, and the shot moves 20. East ends at 2890 and
    // west at -5, both outside. South ends at exactly 2880 and north at exactly 0, and both must
    // be gone as well.
    struct Case {
        const char* name;
        std::int16_t x, y, direction;
    } cases[] = {
        {"east edge", 12 * 240 - 10, 600, 0},
        {"west edge", 15, 600, 180},
        {"north edge", 600, 20, 90},
        {"south edge", 600, 12 * 240 - 20, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t p = spawnProjectile(world, shotTemplate(-5, 20), kHero);
        row(p)[col::X] = c.x;
        row(p)[col::Y] = c.y;
        row(p)[col::ShotDirection] = c.direction;
        updateProjectile(world, p);
        EXPECT_FALSE(live(p));
        EXPECT_EQ(world.projectileActive, 0);
    }
}

// A diagonal step moves the full speed on both axes, so 20 gives 20 and 20. Angles grow
// anticlockwise from east while y grows downward, hence the negative step for 90. Without homing
// the stored angle stays as it was, even at 450 or -90; homing overwrites it with the octant it
// chose.
TEST_F(CombatTest, AShotFliesAlongItsOctantOrHomesOnItsTarget) {
    struct Case {
        const char* name;
        std::int16_t direction;
        bool homing;
        std::int32_t targetDx, targetDy;
        std::int32_t stepX, stepY;
        std::int16_t directionAfter;
    } cases[] = {
        {"east", 0, false, 0, 0, 20, 0, 0},
        {"north-west", 135, false, 0, 0, -20, -20, 135},
        {"south-east", 315, false, 0, 0, 20, 20, 315},
        {"an angle between octants is read down to its octant", 100, false, 0, 0, 0, -20, 100},
        {"an angle past a full turn wraps", 450, false, 0, 0, 0, -20, 450},
        {"a negative angle wraps", -90, false, 0, 0, 0, 20, -90},
        {"homing up and right", 0, true, 500, -500, 20, -20, 45},
        {"homing: closer than 8 units is aligned", 180, true, 7, 500, 0, 20, 270},
        {"homing: 8 units off is off line", 180, true, 8, 500, 20, 20, 315},
        {"homing west", 0, true, -500, -7, -20, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        world.clock = 100;
        const std::int16_t px = 1800, py = 1800; // tile (7, 7), open ground all round
        std::int16_t rat = putAt(Monster, px + c.targetDx, py + c.targetDy);
        // In the cases without homing the monster is put on the very spot where the shot starts.
        // Off its cell, it cannot be hit and end the flight.
        leaveCell(world, rat); // only its position matters here
        row(kHero)[col::Target] = rat;
        std::int16_t p = spawnProjectile(world, shotTemplate(-5, 20), kHero);
        row(p)[col::X] = px;
        row(p)[col::Y] = py;
        row(p)[col::ShotDirection] = c.direction;
        row(p)[col::ShotHoming] = c.homing ? 1 : 0;
        updateProjectile(world, p);
        ASSERT_TRUE(live(p));
        EXPECT_EQ(x(p), px + c.stepX);
        EXPECT_EQ(y(p), py + c.stepY);
        EXPECT_EQ(row(p)[col::ShotDirection], c.directionAfter);
    }
}

// The cases fit an alert on a roll below 50 less twice the stealth: 50 for STL 0, 10 for STL 20
// and 0 for STL 25, where even roll 0 fails.
TEST_F(CombatTest, AHitMayAlertTheMonsterByTheHerosStealth) {
    struct Case {
        std::int32_t stealth, roll;
        bool alerted;
    } cases[] = {{0, 49, true}, {0, 50, false}, {20, 9, true}, {20, 10, false}, {25, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stealth * 1000 + c.roll);
        build(12, 12, 5, 5);
        world.clock = 100;
        row(kHero)[col::Stealth] = packedStat(c.stealth);
        std::int16_t rat = put(Monster, 6, 5);
        std::int16_t p = spawnProjectile(world, shotTemplate(-5, 120), kHero);
        // The alert is the first draw of this update. Damage is not rolled yet, since the shot has
        // merely switched to its hit animation.
        rig({{100, c.roll}});
        updateProjectile(world, p);
        EXPECT_EQ(row(p)[col::Target], rat);
        EXPECT_EQ(world.alertedRow, c.alerted ? rat : -1);
    }
}

// Spawned at 100 with a lifetime of 30, the shot is alive at 130 and gone at 131: the age has to
// exceed the lifetime.
TEST_F(CombatTest, AShotLivesForItsLifetimeAndIsGoneOnTheFirstUpdateAfter) {
    std::int16_t t = shotTemplate(-5, 0); // standing still
    row(t)[col::ShotLifetime] = 30;
    std::int16_t p = spawnProjectile(world, t, kHero);
    // Moved to open ground away from the hero, so that age is the one thing that can end it.
    row(p)[col::X] = 1800;
    row(p)[col::Y] = 1800;
    world.clock = 130;
    updateProjectile(world, p);
    EXPECT_TRUE(live(p));
    world.clock = 131;
    updateProjectile(world, p);
    EXPECT_FALSE(live(p));
    EXPECT_EQ(world.projectileActive, 0);
}

// ---- hits -------------------------------------------------------------------------------------------

TEST_F(CombatTest, AShotsDamageIsRolledFromItsFirstAmountAndAppliedToEveryPair) {
    // An amount of -9 gives damage from a third of it, 3, up to 9, so the draw has 9-3+1 = 7
    // outcomes. A critical deals 9*140/100 = 12 and is not held at the top damage as in melee. The
    // even chance is 60, and here a roll equal to the chance still hits, unlike a melee blow.
    struct Case {
        const char* name;
        std::int32_t roll, damageRoll; // -1: none drawn
        std::int32_t dealt;            // -1: a miss
    } cases[] = {
        {"critical on 5: 9 and 40 percent, past the top", 5, -1, 12},
        {"roll 6 is a plain hit", 6, 0, 3},
        {"plain hit, low roll: a third", 30, 0, 3},
        {"plain hit, high roll: all of it", 60, 6, 9},
        {"miss above the chance of 60", 61, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        world.clock = 100;
        std::int16_t rat = put(Monster, 6, 5);
        row(rat)[col::Str] = packedStat(30);
        std::int16_t t = shotTemplate(-9);
        row(t)[col::EffectStat2] = col::Str;
        // Only the sign counts for a harmful pair: STR loses the damage rolled from the first
        // amount, not 1.
        row(t)[col::EffectAmount2] = -1;
        row(t)[col::Speed] = 0; // no pinning down here
        std::int16_t p = landing(t, kHero, rat);
        if (c.damageRoll >= 0)
            rig({{100, c.roll}, {7, c.damageRoll}});
        else
            rig({{100, c.roll}});
        updateProjectile(world, p);
        if (c.dealt < 0) {
            EXPECT_EQ(hpLost(rat), 0);
            EXPECT_EQ(statValue(world, rat, col::Str), 30);
            EXPECT_EQ(message(), u"x");
            EXPECT_EQ(world.messageDuration, 7);
        } else {
            EXPECT_EQ(hpLost(rat), c.dealt);
            EXPECT_EQ(statValue(world, rat, col::Str), 30 - c.dealt) << "the same amount on every pair";
            // The last pair's message is the one left standing, so STR is named although HP was
            // hurt too. The text is put together digit by digit, which is enough for amounts up to
            // 19.
            EXPECT_EQ(message(), u"STR -" + std::u16string(c.dealt >= 10 ? u"1" : u"") +
                                     std::u16string(1, static_cast<char16_t>(u'0' + c.dealt % 10)));
        }
        EXPECT_EQ(world.messageStyle, style::ByHero);
        EXPECT_EQ(world.soundCue, cue::None) << "projectiles ask for no sound";
        EXPECT_FALSE(live(p)) << "a one-hit shot is gone after landing";
    }
}

TEST_F(CombatTest, AShotsRollUsesTheShootersAndTheTargetsAttributes) {
    // Shooter STR 20, DEX 10 against DEF 0, DEX 0: m = 20, diff = 10, the chance 190; the rolled
    // 3 rises by m * 3 + diff = 70 percent to 5.
    std::int16_t rat = put(Monster, 6, 5);
    setStats(kHero, 20, 10, 0);
    std::int16_t t = shotTemplate(-9);
    row(t)[col::Speed] = 0;
    std::int16_t p = landing(t, kHero, rat);
    // Roll 99 would miss at the even chance of 60, so a hit proves that the attributes raised it.
    rig({{100, 99}, {7, 0}});
    updateProjectile(world, p);
    EXPECT_EQ(hpLost(rat), 5);
}

TEST_F(CombatTest, AShotAtTheHeroShowsRed) {
    std::int16_t rat = put(Monster, 6, 5);
    std::int16_t t = shotTemplate(-9);
    row(t)[col::Speed] = 0;
    std::int16_t p = landing(t, rat, kHero);
    rig({{100, 0}});
    updateProjectile(world, p);
    EXPECT_EQ(hpLost(kHero), 12);
    EXPECT_EQ(message(), u"HP -12");
    EXPECT_EQ(world.messageStyle, style::OnHero);
}

// Positive amounts are applied as they stand: -10 + 6 = -4 even on roll 0, which would add 40
// percent to a harmful shot. The roll still decides whether the shot lands, also when the shooter
// is its own target.
TEST_F(CombatTest, ABeneficialShotAppliesItsOwnAmountsUnlessItMisses) {
    struct Case {
        std::int32_t roll;
        bool applies;
    } cases[] = {{0, true}, {40, true}, {61, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        build(12, 12, 5, 5);
        world.clock = 100;
        addStatModifier(world, kHero, col::Hp, -10);
        std::int16_t t = shotTemplate(6);
        row(t)[col::Speed] = 0;
        row(t)[col::EffectStat2] = col::Dex;
        row(t)[col::EffectAmount2] = 2;
        std::int16_t p = landing(t, kHero, kHero);
        rig({{100, c.roll}});
        updateProjectile(world, p);
        EXPECT_EQ(statModifier(world, kHero, col::Hp), c.applies ? -4 : -10);
        EXPECT_EQ(statModifier(world, kHero, col::Dex), c.applies ? 2 : 0);
    }
}

// Pinning depends on the speed modifier being 0. A target with base 10 and modifier -2 keeps its
// 8, so a shot does not pile a second slowdown on the first.
TEST_F(CombatTest, AShotWithSpeedPinsDownATargetWhoseSpeedIsUntouched) {
    struct Case {
        const char* name;
        std::int16_t shotSpeed;
        std::int32_t targetModifier;
        std::int32_t speedAfter;
    } cases[] = {
        {"pinned: speed 0 until the drift", 20, 0, 0},
        {"already slowed: left as it is", 20, -2, 8},
        {"a shot without speed does not pin", 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(12, 12, 5, 5);
        world.clock = 100;
        std::int16_t rat = put(Monster, 6, 5);
        row(rat)[col::Speed] = packedStat(10, c.targetModifier);
        std::int16_t t = shotTemplate(-3);
        row(t)[col::Speed] = packedStat(c.shotSpeed);
        std::int16_t p = landing(t, kHero, rat);
        rig({{100, 0}});
        updateProjectile(world, p);
        EXPECT_EQ(statValue(world, rat, col::Speed), c.speedAfter);
    }
}

TEST_F(CombatTest, AHitLandsOnTheLastFrameOfTheHitAnimation) {
    std::int16_t rat = put(Monster, 6, 5);
    std::int16_t t = shotTemplate(-3);
    row(t)[col::Speed] = 0;
    std::int16_t p = landing(t, kHero, rat);
    row(p)[col::Frame] = 0;
    // Rigged once, before the loop: the frames before the landing must draw nothing, or the
    // critical of 3*140/100 = 4 would not be what lands.
    rig({{100, 0}});
    // The bound keeps a shot that fails to land from looping for ever; the check after the loop
    // then reports it.
    for (std::int16_t clock = 100; live(p) && clock < 200; ++clock) {
        world.clock = clock;
        std::int16_t frame = row(p)[col::Frame];
        updateProjectile(world, p);
        if (live(p)) {
            EXPECT_EQ(hpLost(rat), 0) << "frame " << frame;
        }
    }
    EXPECT_FALSE(live(p));
    EXPECT_EQ(hpLost(rat), 4);
}

// No roll is rigged, as the target's death alone has to end the shot.
TEST_F(CombatTest, AShotAtADeadTargetIsGone) {
    std::int16_t rat = put(Monster, 6, 5);
    addStatModifier(world, rat, col::Hp, -20);
    std::int16_t p = landing(shotTemplate(-3), kHero, rat);
    updateProjectile(world, p);
    EXPECT_FALSE(live(p));
}

TEST_F(CombatTest, ARepeatingShotSticksToItsTargetAndStrikesAgainAfterItsInterval) {
    std::int16_t rat = put(Monster, 6, 5);
    std::int16_t t = shotTemplate(-3);
    row(t)[col::Speed] = 0;
    row(t)[col::ShotRepeat] = 10;
    std::int16_t p = landing(t, kHero, rat);
    // The interval of 10 runs from the last strike: 100, then 110, then 121, because 119 is one
    // unit short of 120. Each strike adds 4, so the running loss counts the strikes.
    struct Step {
        std::int16_t clock;
        std::int32_t hpLost;
    } steps[] = {{100, 4}, {105, 4}, {109, 4}, {110, 8}, {119, 8}, {121, 12}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.clock);
        world.clock = s.clock;
        row(p)[col::Frame] = kAttackFrames - 1; // held on the last frame
        row(p)[col::FrameClock] = s.clock;
        // Rigged at the waiting steps too, so that an unwanted strike would be a certain 4 and
        // could not hide behind a miss.
        rig({{100, 0}}); // critical: 3 and 40 percent, 4
        updateProjectile(world, p);
        ASSERT_TRUE(live(p));
        EXPECT_EQ(hpLost(rat), s.hpLost);
        EXPECT_EQ(x(p), x(rat));
        EXPECT_EQ(y(p), y(rat) - kStuckRaise) << "it sits 8 pixels above the target";
    }
    // Between repeats it waits on its interval even on the last frame; off the last frame it does
    // not strike even when the interval is over.
    world.clock = 140;
    row(p)[col::Frame] = 1;
    row(p)[col::FrameClock] = 140;
    updateProjectile(world, p);
    EXPECT_EQ(hpLost(rat), 12);
    // The interval ran out at 131 and is started anew at 140 even though nothing was struck, so a
    // strike that misses its frame is put off by another interval.
    EXPECT_EQ(row(p)[col::ShotLastRepeat], 140);
}

// ---- through the world update -----------------------------------------------------------------------

TEST_F(CombatTest, AVolleyFliesHitsAndLandsThroughTheWorldUpdateWithoutAllocating) {
    // No command is waiting, so the hero attacks through autoAttack with the weapon he holds.
    world.pendingCommand = -1;
    std::int16_t rat = put(Monster, 7, 5); // within the 600 units a shot reaches
    // Enough to outlive the mana: 50 at 5 a shot pays for ten shots, and the base damage is 6
    // each.
    row(rat)[col::Hp] = packedStat(200);
    row(rat)[col::Speed] = packedStat(0); // it stands still
    // The monster is two tiles or 480 units away, so at 40 a step a shot needs about a dozen
    // updates, well within its lifetime.
    std::int16_t t = shotTemplate(-6, 40, 5);
    std::int16_t bow = launcher(t, 1);
    row(bow)[col::AttackDelay] = 30;
    row(kHero)[col::Weapon] = bow;
    row(kHero)[col::Mp] = packedStat(50);
    row(kHero)[col::Target] = rat;
    world.autoAttack = 1;

    long allocations = 0;
    for (std::int16_t clock = 1; clock < 200; ++clock) {
        world.soundCue = cue::None;
        // Lives for one pass and is read right after the update, so the count covers updateWorld
        // and not the checks after the loop.
        AllocationCounter counter;
        updateWorld(world, clock);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(hpLost(rat), 0) << "shots reached it";
    EXPECT_LT(statValue(world, kHero, col::Mp), 50);
    EXPECT_EQ(row(rat)[col::Target], kHero) << "hurt, it came after the hero";
}

} // namespace
