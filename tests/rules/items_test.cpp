// Items and the inventory: stacking, picking up, rewards, wearing and using, taking off, dropping,
// buying and selling, and what each refusal says and sounds like.
#include "items_fixture.h"

#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/notify.h"

#include <algorithm>

namespace {

using namespace itemtest;

// Exercises the item rules by writing raw entity rows, calling a rule function and reading back
// the rows, map cells, purse, notification and sound cue. Googletest builds a new fixture for each
// test, so every test starts with an unarmed level 1 hero on tile (3, 3), whose eight slots are
// rows 10 to 17. Within a test the state carries over: stacks, worn items and handed-out spare
// rows left by one step are the setting for the next, so steps cannot be reordered freely. Calls
// to quiet() separate steps where an old message or cue could be mistaken for a new one.
class ItemsTest : public ItemsFixture {};

// ---- stacking -------------------------------------------------------------------------------------

TEST_F(ItemsTest, PickUpsStackBelowTheLimitAndThenTakeAFreshSlot) {
    // The limit is 15, and it is tested against the count already in the slot, not against the
    // sum. Starting at 14 puts the slot just under it, so one potion is still accepted.
    give(0, Potion, TPotion, 14);
    std::int16_t first = onMap(Potion, TPotion, 4, 3);
    takeItem(world, first, true);
    EXPECT_EQ(row(slot(0))[col::Count], 15) << "a stack of 14 still takes one more";
    EXPECT_EQ(occupant(4, 3), -1) << "the picked-up row leaves its cell";
    EXPECT_EQ(row(first)[col::Kind], Potion) << "and stays in the table";

    // The same tile can be used again because the first pick-up cleared its cell. Slot 0 now holds
    // 15, so these three potions must open slot 1 even though kind and name match.
    std::int16_t second = onMap(Potion, TPotion, 4, 3);
    row(second)[col::Count] = 3;
    takeItem(world, second, true);
    EXPECT_EQ(row(slot(0))[col::Count], 15) << "a full stack takes no more";
    EXPECT_EQ(row(slot(1))[col::Kind], Potion);
    EXPECT_EQ(row(slot(1))[col::Count], 3);
    EXPECT_EQ(row(slot(1))[col::MapRow], second) << "the new stack remembers the row it came from";

    // Below the limit the whole count is added, so a stack can pass it.
    std::int16_t third = onMap(Potion, TPotion, 4, 3);
    // Slot 0 is full at 15, so the search moves on to slot 1, which holds 3. Being below 15 it
    // accepts all 14 at once, giving 17; nothing is split off or left on the map.
    row(third)[col::Count] = 14;
    takeItem(world, third, true);
    EXPECT_EQ(row(slot(1))[col::Count], 17);
}

// The zero is corrected in the picked-up row itself as well as in the slot, so both rows must read
// 1 afterwards.
TEST_F(ItemsTest, ACountOfZeroCountsAsOne) {
    std::int16_t potion = onMap(Potion, TPotion, 4, 3);
    row(potion)[col::Count] = 0;
    takeItem(world, potion, true);
    EXPECT_EQ(row(potion)[col::Count], 1);
    EXPECT_EQ(row(slot(0))[col::Count], 1);
}

// Two comparison rules are covered. Unmarked rows match on kind and name alone, so a different
// price is ignored. Once a marker is involved, the other columns must agree too, except those that
// describe where the item is, how it is animated, how many there are and who holds it.
TEST_F(ItemsTest, WhatStacksWithWhat) {
    struct Case {
        const char* what;
        bool marked;                        // both rows carry a distinct marker
        void (*change)(std::int16_t* item); // the item's difference from the slot
        bool stacks;
    } cases[] = {
        {"same kind and name", false, [](std::int16_t*) {}, true},
        {"another name", false, [](std::int16_t* v) { v[col::Name] = TArrow; }, false},
        {"a name in other letter case", false, [](std::int16_t* v) { v[col::Name] = TPotionLower; }, false},
        {"another kind", false, [](std::int16_t* v) { v[col::Kind] = Trinket; }, false},
        {"unmarked: another price still stacks", false, [](std::int16_t* v) { v[col::Price] = 9; }, true},
        {"marked twins", true, [](std::int16_t*) {}, true},
        {"marked: position, animation, count, owner and map row do not count", true,
         [](std::int16_t* v) {
             // These values all differ from the slot's, and all of them must be ignored. Adding a
             // column here claims that it plays no part in the identity of a marked item.
             v[col::X] = 999;
             v[col::Y] = 999;
             v[col::Action] = 3;
             v[col::Frame] = 2;
             v[col::FrameClock] = 40;
             v[col::Count] = 4;
             v[col::Owner] = 77;
             v[col::MapRow] = 120;
         },
         true},
        {"marked: another price", true, [](std::int16_t* v) { v[col::Price] = 9; }, false},
        {"marked: another effect", true, [](std::int16_t* v) { v[col::EffectAmount1] = 1; }, false},
        {"marked: another name but all else equal", true, [](std::int16_t* v) { v[col::Name] = TArrow; },
         false},
        {"only the item marked", false, [](std::int16_t* v) { v[col::Marker2] = 3; }, false},
    };
    for (const auto& c : cases) {
        // give() zeroes the whole slot row first, so the marker of an earlier case cannot leak
        // into the next one.
        std::int16_t s = give(0, Potion, TPotion);
        if (c.marked) row(s)[col::Marker] = 7;
        std::int16_t item = make(Potion, TPotion);
        // Copying comes after the marker is set and before the change, so the two rows are equal
        // in every column except those the case alters. With the order swapped, the copy would
        // wipe out the difference under test.
        std::copy_n(row(s), kEntityColumns, row(item));
        c.change(row(item));
        EXPECT_EQ(sameItem(world, item, s), c.stacks) << c.what;
        // findSlot only searches and stores nothing, so slot 1 stays empty through all cases. A
        // match returns the occupied slot 0; a mismatch returns the first free slot, which is slot
        // 1.
        EXPECT_EQ(findSlot(world, item), c.stacks ? s : slot(1)) << c.what;
    }
}

// The last argument of takeItem separates the two halves: true is an item lying on the map, which
// can simply stay there, while false is a reward that has no cell and would be lost if it were
// refused.
TEST_F(ItemsTest, AFullInventoryRefusesAPickUpButTheRewardLandsBesideTheHero) {
    fillInventory();
    std::int16_t onTheMap = onMap(Potion, TPotion, 4, 3);
    EXPECT_EQ(findSlot(world, onTheMap), -1);
    takeItem(world, onTheMap, true);
    EXPECT_EQ(message(), u"Inventory full");
    EXPECT_EQ(occupant(4, 3), onTheMap) << "a map item stays where it lies";

    // Both halves expect the same text, so the first message has to be cleared for the second
    // check to prove anything.
    quiet();
    std::int16_t reward = make(Ring, TRing);
    takeItem(world, reward, false);
    EXPECT_EQ(message(), u"Inventory full");
    EXPECT_EQ(row(reward)[col::Kind], -1) << "the reward's own row is emptied";
    // The search around the hero at (3, 3) starts at the upper left neighbour, (2, 2). The reward
    // is moved into a spare row, the first of which is 100, and its old row gets kind -1.
    EXPECT_EQ(occupant(2, 2), kFirstSpare) << "it lies on the first free cell around the hero";
    EXPECT_EQ(row(kFirstSpare)[col::Kind], Ring);
    EXPECT_EQ(row(kFirstSpare)[col::Owner], -1);
    EXPECT_EQ(world.soundCue, cue::Drop);
}

// ---- coins --------------------------------------------------------------------------------------------

TEST_F(ItemsTest, CoinsBecomeMoneyUpToThePurseLimit) {
    // The purse is held within 0 to 30000, and the sum has to be formed in more than 16 bits
    // before it is limited: 30000 + 30000 is 60000, which as a 16-bit value would be -5536 and
    // would end up as an empty purse.
    struct Case {
        std::int16_t before, amount, after;
    } cases[] = {
        {0, 25, 25},           {29975, 25, 30000},    // exactly the limit
        {29976, 25, 30000},                           // one past it
        {29990, 25, 30000},    {30000, 30000, 30000}, // a 16-bit sum would wrap negative
        {30000, 32767, 30000}, {10, -10, 0},          // a purse emptied exactly
        {10, -11, 0},                                 // and never below empty
        {0, -32768, 0},
    };
    for (const auto& c : cases) {
        hero()[col::Money] = c.before;
        // Every round puts its coins on the same tile, which works only because taking them frees
        // the cell. That is checked below in each round.
        std::int16_t coins = onMap(Coins, TCoins, 2, 3);
        row(coins)[col::Coins] = c.amount;
        takeItem(world, coins, true);
        EXPECT_EQ(hero()[col::Money], c.after) << c.before << " + " << c.amount;
        EXPECT_EQ(occupant(2, 3), -1);
        EXPECT_EQ(row(slot(0))[col::Kind], -1) << "coins take no slot";
    }
}

// ---- wearing and using --------------------------------------------------------------------------

TEST_F(ItemsTest, AWeaponIsPutOnByItselfOnlyWhenTheHeroHasNone) {
    std::int16_t sword = onMap(Blade, TSword, 4, 3);
    setEffect(sword, 0, col::Str, 2);
    // Any value other than 0 will do here; it makes the reset visible when the weapon is put on.
    hero()[col::LastAttack] = 55;
    takeItem(world, sword, true);
    EXPECT_EQ(hero()[col::Weapon], slot(0));
    EXPECT_EQ(row(slot(0))[col::Equipped], 1);
    EXPECT_EQ(hero()[col::LastAttack], 0) << "the new weapon is ready at once";
    EXPECT_EQ(statBase(world, kHero, col::Str), 12);
    EXPECT_EQ(world.soundCue, cue::ItemUsed);

    std::int16_t axe = onMap(Blade, TAxe, 4, 3);
    takeItem(world, axe, true);
    EXPECT_EQ(hero()[col::Weapon], slot(0)) << "already armed";
    EXPECT_EQ(row(slot(1))[col::Equipped], 0);

    // Only the hero's weapon column is cleared; slot 0 keeps its Equipped mark. With no weapon
    // recorded, an ordinary blade would be put on, so the ShotItem flag is what keeps the arrows
    // off.
    hero()[col::Weapon] = -1;
    std::int16_t arrows = onMap(Blade, TArrow, 4, 3);
    row(arrows)[col::Flags] = flag::ShotItem;
    takeItem(world, arrows, true);
    EXPECT_EQ(hero()[col::Weapon], -1) << "a shot is never put on";
    EXPECT_EQ(row(slot(2))[col::Equipped], 0);
}

// Different bonuses show which item is counted: the base of 10 becomes 13 with the axe, and
// swapping to the sword must give 13 + 2 - 3 = 12. A result of 15 would mean that the axe's bonus
// was left behind.
TEST_F(ItemsTest, OneWornItemPerCategory) {
    std::int16_t axe = give(0, Blade, TAxe);
    setEffect(axe, 0, col::Str, 3);
    std::int16_t sword = give(1, Blade, TSword);
    setEffect(sword, 0, col::Str, 2);
    std::int16_t helm = give(2, Helm, THelm);
    setEffect(helm, 0, col::Def, 4);
    useItem(world, axe, false, true);
    useItem(world, helm, false, true);
    EXPECT_EQ(statBase(world, kHero, col::Str), 13);
    EXPECT_EQ(statBase(world, kHero, col::Def), 14);

    // The new item goes on before the old one comes off, which is why the remaining message is
    // about the axe. The helm has category 14 and the blades category 2, so the helm is not part
    // of the swap.
    quiet();
    useItem(world, sword, false, true);
    EXPECT_EQ(row(sword)[col::Equipped], 1);
    EXPECT_EQ(row(axe)[col::Equipped], 0);
    EXPECT_EQ(statBase(world, kHero, col::Str), 12) << "the sword's +2 on, the axe's +3 off";
    EXPECT_EQ(hero()[col::Weapon], sword);
    EXPECT_EQ(message(), u"Item unequipped") << "taking the axe off is the last word";
    EXPECT_EQ(row(helm)[col::Equipped], 1) << "another category stays on";
    EXPECT_EQ(statBase(world, kHero, col::Def), 14);
}

TEST_F(ItemsTest, ARingRaisesTheBaseWhileWornAndLowersItWhenTakenOff) {
    std::int16_t ring = give(0, Ring, TRing);
    // The effect sits in the second pair while the first is left at zero, so an empty pair must
    // not end the walk through the pairs.
    setEffect(ring, 1, col::Str, 2);
    // A stat packs its base in the low byte and its modifier in the high byte, with negatives
    // stored as 50 minus the value: -3 becomes 53. Adding 2 to the base must leave that byte
    // alone.
    hero()[col::Str] = packedStat(10, -3);
    useItem(world, ring, false, true);
    EXPECT_EQ(statBase(world, kHero, col::Str), 12);
    EXPECT_EQ(statModifier(world, kHero, col::Str), -3) << "wearing changes the base only";
    EXPECT_EQ(message(), u"STR 2");
    EXPECT_EQ(world.messageStyle, style::OnHero);

    quiet();
    unequipItem(world, ring);
    EXPECT_EQ(statBase(world, kHero, col::Str), 10);
    EXPECT_EQ(row(ring)[col::Equipped], 0);
    EXPECT_EQ(message(), u"Item unequipped");

    // A second take-off must stop at the Equipped mark. Subtracting again would bring the base
    // down to 8.
    quiet();
    unequipItem(world, ring);
    EXPECT_EQ(statBase(world, kHero, col::Str), 10) << "taking off what is not worn does nothing";
    EXPECT_EQ(world.message, nullptr);
}

TEST_F(ItemsTest, UnequippingTheWeaponDisarmsTheHero) {
    std::int16_t sword = give(0, Blade, TSword);
    useItem(world, sword, false, true);
    ASSERT_EQ(hero()[col::Weapon], sword);
    unequipItem(world, sword);
    EXPECT_EQ(hero()[col::Weapon], -1);
}

TEST_F(ItemsTest, RefusalsOfUse) {
    struct Case {
        const char* what;
        void (*setUp)(std::int16_t* item);
        std::u16string said;
        std::int16_t duration;
    } cases[] = {
        {"cannot be equipped", [](std::int16_t* v) { v[col::Flags] = flag::NotUsable; }, u"Cannot Equip", 7},
        {"too high a level", [](std::int16_t* v) { v[col::RequiredLevel] = 5; }, u"Requires level 5", 10},
        {"another class", [](std::int16_t* v) { v[col::RequiredClass] = Mage; }, u"Requires ", 10},
    };
    // Each case rebuilds the ring in slot 0 and spoils a single requirement. The hero is a level 1
    // Warrior, so level 5 and class Mage are both out of reach. The ring carries STR +2 so that a
    // refusal which still applied effects would show as 12.
    for (const auto& c : cases) {
        std::int16_t ring = give(0, Ring, TRing);
        setEffect(ring, 0, col::Str, 2);
        c.setUp(row(ring));
        quiet();
        useItem(world, ring, false, true);
        EXPECT_EQ(message(), c.said) << c.what;
        EXPECT_EQ(world.messageDuration, c.duration) << c.what;
        EXPECT_EQ(world.soundCue, cue::Refused) << c.what;
        EXPECT_EQ(row(ring)[col::Equipped], 0) << c.what;
        EXPECT_EQ(statBase(world, kHero, col::Str), 10) << c.what;
    }
    // The hero's own class and level are good enough.
    std::int16_t ring = give(0, Ring, TRing);
    // Level 1 against a required 1 shows that equality is enough. Rows made by give() hold -1 as
    // the required class, which lets any class use them.
    row(ring)[col::RequiredClass] = Warrior;
    row(ring)[col::RequiredLevel] = 1;
    useItem(world, ring, false, true);
    EXPECT_EQ(row(ring)[col::Equipped], 1);
    EXPECT_EQ(world.soundCue, cue::ItemUsed);
}

TEST_F(ItemsTest, AWornItemIsNotUsedAgainButTheSaveFileCanMarkItSilently) {
    std::int16_t ring = give(0, Ring, TRing);
    setEffect(ring, 0, col::Str, 2);
    useItem(world, ring, false, true);
    ASSERT_EQ(statBase(world, kHero, col::Str), 12);
    // Without this, the message and cue of the first use would still be there and the silence
    // expected below could not be seen. A repeated bonus would show as 14.
    quiet();
    useItem(world, ring, false, true);
    EXPECT_EQ(statBase(world, kHero, col::Str), 12);
    EXPECT_EQ(world.message, nullptr);
    EXPECT_EQ(world.soundCue, cue::None);

    // Loading a save: the base already holds the effects; marking again must not add them twice.
    std::int16_t sword = give(1, Blade, TSword);
    // The call differs from normal use in its last two arguments: silent, and without applying
    // effects. STR must therefore stay at 12 from the ring; adding the sword's 5 would give 17.
    // The hero's weapon column still has to be filled in.
    setEffect(sword, 0, col::Str, 5);
    row(sword)[col::Equipped] = 1;
    useItem(world, sword, true, false);
    EXPECT_EQ(row(sword)[col::Equipped], 1);
    EXPECT_EQ(hero()[col::Weapon], sword);
    EXPECT_EQ(statBase(world, kHero, col::Str), 12);
    EXPECT_EQ(row(ring)[col::Equipped], 1) << "silent: nothing else comes off";
}

TEST_F(ItemsTest, APotionHealsThroughTheModifierAndIsUsedUp) {
    // Current health is base plus modifier, here 30 - 10 = 20. The potion's 30 goes to the
    // modifier, -10 + 30 = 20, so health passes the base to reach 50 and is not cut off there.
    hero()[col::Hp] = packedStat(30, -10);
    std::int16_t potions = give(0, Potion, TPotion, 2);
    setEffect(potions, 0, col::Hp, 30);
    hero()[col::QuickItem] = potions;
    useItem(world, potions, false, true);
    EXPECT_EQ(statModifier(world, kHero, col::Hp), 20);
    EXPECT_EQ(statBase(world, kHero, col::Hp), 30);
    EXPECT_EQ(row(potions)[col::Count], 1);
    EXPECT_EQ(row(potions)[col::Equipped], 0) << "consumables are never worn";
    EXPECT_EQ(message(), u"HP 30");
    EXPECT_EQ(world.soundCue, cue::ItemUsed);

    // One drift step moves the modifier one point towards zero, from 20 to 19.
    driftStats(world, kHero);
    EXPECT_EQ(statModifier(world, kHero, col::Hp), 19) << "the surplus wears off by the drift";

    // The stack went from 2 to 1 before, so this use takes the last potion. The quick-use
    // selection must be cleared with it, or it would point at an emptied slot.
    useItem(world, potions, false, true);
    EXPECT_EQ(row(potions)[col::Kind], -1) << "the last one empties the slot";
    EXPECT_EQ(hero()[col::QuickItem], -1) << "and clears the quick-use selection";
}

TEST_F(ItemsTest, EffectPairsApplyInOrderAndAnOverrideTurnsThemIntoDamage) {
    std::int16_t flask = make(Potion, TPotion);
    setEffect(flask, 0, col::Str, 3);
    // Column 0 stands for an unused pair, so its amount of 99 is ignored and the walk goes on to
    // the third pair.
    setEffect(flask, 1, 0, 99); // no effect
    setEffect(flask, 2, col::Def, -2);
    applyEffects(world, flask, kHero, true, 0);
    EXPECT_EQ(statModifier(world, kHero, col::Str), 3);
    EXPECT_EQ(statModifier(world, kHero, col::Def), -2);
    EXPECT_EQ(message(), u"DEF -2") << "each pair replaces the previous notification";

    const std::int16_t rat = nextItem++;
    row(rat)[col::Kind] = Villager;
    row(rat)[col::Str] = packedStat(10);
    row(rat)[col::Def] = packedStat(10);
    // A last argument other than 0 replaces every amount and is subtracted: with 4, both STR +3
    // and DEF -2 become -4. The flask only decides which stats are hit.
    applyEffects(world, flask, rat, true, 4);
    EXPECT_EQ(statModifier(world, rat, col::Str), -4);
    EXPECT_EQ(statModifier(world, rat, col::Def), -4);
    EXPECT_EQ(world.messageStyle, style::ByHero) << "effects on others show in the hero's colour";

    // A stat column outside the row is level data gone wrong: it is skipped, not written.
    std::int16_t bad = make(Potion, TPotion);
    setEffect(bad, 0, 40, 5);
    std::int16_t after = row(rat)[30];
    applyEffects(world, bad, rat, false, 0);
    EXPECT_EQ(row(rat)[30], after);
}

// ---- dropping -----------------------------------------------------------------------------------------

TEST_F(ItemsTest, DroppingPutsTheStackOnAFreeCellInItsMapRow) {
    // Tile (2, 2) is the first neighbour tried when dropping, so the stack returns both to its old
    // row and to its old cell.
    std::int16_t potion = onMap(Potion, TPotion, 2, 2);
    row(potion)[col::Count] = 3;
    takeItem(world, potion, true);
    ASSERT_EQ(row(slot(0))[col::MapRow], potion);
    hero()[col::QuickItem] = slot(0);

    // The last argument of removeItem chooses between dropping the whole stack (false) and using
    // up a single item (true).
    removeItem(world, slot(0), false);
    EXPECT_EQ(row(slot(0))[col::Kind], -1);
    EXPECT_EQ(occupant(2, 2), potion) << "back into the row it was picked up from";
    EXPECT_EQ(row(potion)[col::Count], 3);
    EXPECT_EQ(row(potion)[col::Owner], -1);
    EXPECT_EQ(world.soundCue, cue::Drop);
    EXPECT_EQ(hero()[col::QuickItem], -1);
    EXPECT_EQ(world.itemIdsLeft, kSpares) << "no spare row was needed";

    // A bought stack has no map row of its own yet: the first drop hands out a spare one.
    give(1, Trinket, TKey);
    // The potion dropped before still occupies this cell. Freeing it lets the second drop land on
    // (2, 2) as well. give() leaves MapRow at 0, which counts as having no row, so spare row 100
    // is handed out and remembered in the slot.
    occupant(2, 2) = -1;
    removeItem(world, slot(1), false);
    EXPECT_EQ(row(slot(1))[col::MapRow], kFirstSpare);
    EXPECT_EQ(occupant(2, 2), kFirstSpare);
    EXPECT_EQ(row(kFirstSpare)[col::Kind], Trinket);
    EXPECT_EQ(world.nextItemId, kFirstSpare + 1);
    EXPECT_EQ(world.itemIdsLeft, kSpares - 1);
}

// In each case one obstacle alone stands in the way, so the refusal can have no other cause.
// Count, kind and quick-use selection must all survive, which means that everything has to be
// checked before the slot is touched.
TEST_F(ItemsTest, RefusedDropsKeepTheStack) {
    struct Case {
        const char* what;
        bool walledIn, noSpares, worn;
        std::u16string said;
    } cases[] = {
        {"every neighbour taken", true, false, false, u"Cannot drop"},
        {"no spare row left", false, true, false, u"Cannot drop"},
        {"worn", false, false, true, u"Cannot drop equipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Even columns of a map row hold tile types and odd ones the occupants. Type 1 is the
        // wall, so the first case walls in everything but the hero's own tile, and the later cases
        // turn the map back to plain floor.
        for (std::int32_t y = 0; y < 7; ++y)
            for (std::int32_t x = 0; x < 7; ++x)
                world.mapCells[y][2 * x] = c.walledIn && !(x == kHeroTile && y == kHeroTile) ? 1 : 0;
        world.itemIdsLeft = c.noSpares ? 0 : kSpares;
        std::int16_t ring = give(0, Ring, TRing, 2);
        row(ring)[col::Equipped] = c.worn ? 1 : 0;
        hero()[col::QuickItem] = ring;
        quiet();
        removeItem(world, ring, false);
        EXPECT_EQ(message(), c.said);
        EXPECT_EQ(world.soundCue, cue::Refused);
        EXPECT_EQ(row(ring)[col::Kind], Ring);
        EXPECT_EQ(row(ring)[col::Count], 2);
        EXPECT_EQ(hero()[col::QuickItem], ring);
    }
}

TEST_F(ItemsTest, UsingUpOneLeavesTheRest) {
    std::int16_t keys = give(0, Trinket, TKey, 2);
    removeItem(world, keys, true);
    EXPECT_EQ(row(keys)[col::Count], 1);
    EXPECT_EQ(row(keys)[col::Kind], Trinket);
    removeItem(world, keys, true);
    EXPECT_EQ(row(keys)[col::Kind], -1);
}

// ---- trading ------------------------------------------------------------------------------------------

TEST_F(ItemsTest, BuyingCostsThreeTimesThePrice) {
    // A price of 7 costs 21, so the purse of 21 is emptied exactly and 20 coins are one too few.
    std::int16_t stock = make(Trinket, TKey, 7);
    row(stock)[col::Count] = 2;
    row(stock)[col::Owner] = kTrader;
    hero()[col::Money] = 21;
    buyOne(world, stock);
    EXPECT_EQ(hero()[col::Money], 0) << "exactly enough";
    EXPECT_EQ(row(slot(0))[col::Kind], Trinket);
    EXPECT_EQ(row(slot(0))[col::Count], 2) << "the first purchase takes over the stock's count";
    // A purchase that opens a new slot reserves a spare row for a later drop, leaving 4 of 5.
    EXPECT_EQ(row(slot(0))[col::MapRow], kFirstSpare);
    EXPECT_EQ(world.itemIdsLeft, kSpares - 1);
    EXPECT_EQ(row(stock)[col::Count], 2) << "the stock never changes";

    quiet();
    hero()[col::Money] = 20;
    buyOne(world, stock);
    EXPECT_EQ(message(), u"No coins");
    EXPECT_EQ(world.soundCue, cue::Refused);
    EXPECT_EQ(hero()[col::Money], 20);
    EXPECT_EQ(row(slot(0))[col::Count], 2);

    hero()[col::Money] = 100;
    buyOne(world, stock);
    EXPECT_EQ(row(slot(0))[col::Count], 3) << "later purchases add one";
    EXPECT_EQ(hero()[col::Money], 79);
}

TEST_F(ItemsTest, ABigPriceCannotWrapIntoAGift) {
    // 3 x 11000 is 33000, which wraps to -32536 in 16 bits. Such a cost would pass the check
    // against 500 coins, and subtracting it would add money.
    std::int16_t crown = make(Trinket, TKey, 11000); // x 3 does not fit 16 bits
    hero()[col::Money] = 500;
    buyOne(world, crown);
    EXPECT_EQ(message(), u"No coins");
    EXPECT_EQ(hero()[col::Money], 500);
    EXPECT_EQ(row(slot(0))[col::Kind], -1);
}

TEST_F(ItemsTest, BuyingWithAFullInventory) {
    fillInventory();
    // The potion costs 3 and the hero has 100, so the lack of a slot is the only reason to refuse.
    // No money may be taken before a slot is found.
    std::int16_t stock = make(Potion, TPotion, 1);
    hero()[col::Money] = 100;
    buyOne(world, stock);
    EXPECT_EQ(message(), u"Inventory full");
    EXPECT_EQ(world.soundCue, cue::Refused);
    EXPECT_EQ(hero()[col::Money], 100);
}

TEST_F(ItemsTest, BoughtWeaponsAndWearablesArePutOnWhenNothingOfTheirKindIs) {
    hero()[col::Money] = 1000;
    std::int16_t sword = make(Blade, TSword, 1);
    buyOne(world, sword);
    EXPECT_EQ(hero()[col::Weapon], slot(0));
    // Bought one after another, each into the next slot.
    const struct {
        std::int16_t kind, name, equipped;
        const char* why;
    } bought[] = {
        {Blade, TAxe, 0, "already armed"},
        {Ring, TRing, 1, "no ring worn yet"},
        {Ring, TKey, 0, "a ring is already worn"},
        {Helm, THelm, 1, "helms are a category of their own"},
        {Trinket, TKey, 0, "other pick-ups are not put on"},
    };
    // The sword is in slot 0, and the order of the table matters: each entry relies on what the
    // earlier ones left worn. All names differ within a kind, so nothing stacks and each purchase
    // moves on by one slot.
    int next = 1;
    for (const auto& b : bought) {
        buyOne(world, make(b.kind, b.name, 1));
        EXPECT_EQ(row(slot(next++))[col::Equipped], b.equipped) << b.why;
    }
    // Six purchases at price 1 cost 3 each, leaving 982. Items that are not put on are charged
    // just the same.
    EXPECT_EQ(hero()[col::Money], 1000 - 6 * 3);
}

TEST_F(ItemsTest, SellingPaysHalfThePrice) {
    struct Case {
        std::int16_t price, gain;
    } cases[] = {{1, 0}, {7, 3}, {10, 5}};
    // Half the price is rounded down, so 7 pays 3 and 1 pays nothing, yet the item is still sold.
    // The message shows the item's name and the new purse, for example 40 + 3 as Potion/43.
    for (const auto& c : cases) {
        std::int16_t potions = give(0, Potion, TPotion, 2);
        row(potions)[col::Price] = c.price;
        hero()[col::Money] = 40;
        EXPECT_TRUE(sellOne(world, potions));
        EXPECT_EQ(hero()[col::Money], 40 + c.gain) << "price " << c.price;
        EXPECT_EQ(row(potions)[col::Count], 1);
        EXPECT_EQ(message(), u"Potion/" + std::u16string(c.gain == 0 ? u"40" : c.gain == 3 ? u"43" : u"45"));
    }
    std::int16_t last = give(0, Potion, TPotion, 1);
    row(last)[col::Price] = 4;
    // The sale pays 2, and 29999 + 2 would be 30001. The purse stops at its limit of 30000, and
    // the sale still succeeds and uses up the item.
    hero()[col::Money] = 29999;
    EXPECT_TRUE(sellOne(world, last));
    EXPECT_EQ(row(last)[col::Kind], -1) << "the last one empties the slot";
    EXPECT_EQ(hero()[col::Money], 30000) << "the purse is full";
}

TEST_F(ItemsTest, RefusedSalesMakeNoSound) {
    std::int16_t ring = give(0, Ring, TRing);
    // With a price the ring could be sold, so wearing it is the only thing that prevents the sale.
    row(ring)[col::Price] = 10;
    row(ring)[col::Equipped] = 1;
    quiet();
    EXPECT_FALSE(sellOne(world, ring));
    EXPECT_EQ(message(), u"Equipped!");
    EXPECT_EQ(world.soundCue, cue::None);

    // give() leaves the price at 0. Compare the potion of price 1 in the test above, which does
    // sell, although for 0 coins.
    std::int16_t key = give(1, Trinket, TKey);
    quiet();
    EXPECT_FALSE(sellOne(world, key));
    EXPECT_EQ(message(), u"Cannot sell");
    EXPECT_EQ(world.soundCue, cue::None);
    EXPECT_EQ(row(key)[col::Kind], Trinket);
    EXPECT_EQ(hero()[col::Money], 0);
}

} // namespace
