// The village, level 1, as the game reads it from the pack built from resources/: the four class
// variants decode to exactly their length and hold what a first place needs.
#include "content_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace contenttest;

namespace {

// The tests index variants by hero class: 0 is the Warrior, 1 the Rogue, 3 the Enchantress, and
// class 2 fires arrows.
class Village : public PlaceTest<1> {};

TEST_F(Village, EveryClassVariantIsSoundAndThirtyBySixtySix) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        expectSoundLevel(variants[c], c, 1);
        // Thirty cells across take 60 values, two for each cell.
        EXPECT_EQ(variants[c].level.mapValuesPerRow, 60);
        EXPECT_EQ(variants[c].level.mapRows, 66) << "the village and its south end";
        EXPECT_EQ(variants[c].level.hasOverlay, 1);
    }
}

TEST_F(Village, TheIntroductionTellsHowToTakeUpTheWeapon) {
    for (int c = 0; c < 4; ++c) {
        const LevelData& l = variants[c].level;
        const std::string intro = textOf(l, l.trailer[8]);
        EXPECT_NE(intro.find("step onto it"), std::string::npos) << c << ": " << intro;
    }
}

TEST_F(Village, EachClassHasItsStatsAndAWeaponItCanTakeUp) {
    // Row 0 of a variant's entities is its hero. These pointers reach into variants, so nothing is
    // copied.
    std::array<const std::int16_t*, 4> hero{};
    for (int c = 0; c < 4; ++c)
        hero[c] = variants[c].level.entities[0];
    // Only the low byte of the 16-bit column is compared: 0x0114 counts as 20, not 276.
    auto base = [&](int c, int column) { return hero[c][column] & 0xFF; };
    // Warrior: the strongest and best defended; Rogue: stealthy; Enchantress: the most mana.
    for (int c = 1; c < 4; ++c) {
        // One loop serves both rankings: class 0 is held against 1, 2 and 3, while class 3 is held
        // against c - 1, that is 0, 1 and 2. A tie fails.
        EXPECT_GT(base(0, col::Str), base(c, col::Str)) << c;
        EXPECT_GT(base(0, col::Def), base(c, col::Def)) << c;
        EXPECT_GT(base(3, col::Mp), base(c - 1, col::Mp)) << c;
    }
    EXPECT_GT(base(1, col::Stealth), 0);
    EXPECT_EQ(base(0, col::Stealth), 0);

    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        // Positions are finer than cells, 240 units to a cell, and the division drops the
        // remainder: an X of 1320 is column 5.
        const int px = hero[c][col::X] / 240, py = hero[c][col::Y] / 240;
        // The weapon lies on a cell beside the hero; the game clears the worn weapon at the start.
        int weapon = -1;
        // Scans the hero's own cell and the eight around it. If several weapons lie there, the
        // last one found is kept.
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x)
                if (categoryOf(l, occupantAt(l, x, y)) == category::Weapon) weapon = occupantAt(l, x, y);
        // Stops the test before a missing weapon's -1 is used as a row index. Row 0 is the hero,
        // so it is no valid answer either.
        ASSERT_GT(weapon, 0);
        const std::int16_t* w = l.entities[weapon];
        EXPECT_EQ(w[col::RequiredClass], c) << "the class's own weapon";
        // The hero can take it up at the starting level, without having to advance first.
        EXPECT_LE(w[col::RequiredLevel], hero[c][col::Level]);
        // Neither of the two flags may be set.
        EXPECT_EQ(w[col::Flags] & (flag::ShotItem | flag::NotUsable), 0);
        EXPECT_EQ(w[col::Equipped], 0);
        const int shots = w[col::ShotTemplateCount];
        switch (c) {
        case 0:
            EXPECT_EQ(shots, 0) << "a melee weapon";
            break;
        case 1:
            // The Rogue's weapon is known by its name alone; its number of shots is left open.
            EXPECT_EQ(textOf(l, w[col::Name]).find("Dagger") != std::string::npos, true);
            break;
        case 2:
        case 3: {
            // With no shot templates the loop below would run zero times and pass without checking
            // anything.
            ASSERT_GT(shots, 0) << "a weapon that fires";
            for (int i = 0; i < shots; ++i) {
                // Shot templates are consecutive rows: a first row of 120 and a count of 3 give
                // 120, 121 and 122.
                const int t = w[col::FirstShotTemplate] + i;
                EXPECT_EQ(categoryOf(l, t), 3) << "a projectile template";
                EXPECT_LT(l.entities[t][col::EffectAmount1], 0) << "it does damage";
                EXPECT_GT(l.entities[t][col::ShotLifetime], 0);
                EXPECT_GT(l.entities[t][col::Speed] & 0xFF, 0);
                if (c == 2) {
                    EXPECT_EQ(l.entities[t][col::ShotMpCost], 0) << "arrows cost no mana";
                } else {
                    EXPECT_GT(l.entities[t][col::ShotMpCost], 0) << "bolts cost mana";
                }
            }
            break;
        }
        }
        // Starting gear: what is carried is unworn, and the quick-use item is in the inventory.
        const int inv = hero[c][col::FirstInventory];
        // A negative kind would mean that the first inventory row is empty.
        EXPECT_GE(l.entities[inv][col::Kind], 0) << "something in the pack";
        // The quick-use item is an entity row, not a slot number, and must fall within the 24 rows
        // from the first inventory row: with inv at 40, rows 40 to 63 pass.
        EXPECT_GE(hero[c][col::QuickItem], inv);
        EXPECT_LT(hero[c][col::QuickItem], inv + 24);
    }
}

TEST_F(Village, ItemsOnlyTheClassMayUse) {
    for (int c = 0; c < 4; ++c) {
        const LevelData& l = variants[c].level;
        std::set<int> onlyMine, othersOnly;
        // Row 0, the hero, is skipped. All other rows count, whether or not they are placed on the
        // map, so stock and loot rows are covered too.
        for (int r = 1; r < l.entityCount; ++r)
            if (isItemCategory(categoryOf(l, r))) {
                // Items with a negative required class are open to everyone and go into neither
                // set.
                if (l.entities[r][col::RequiredClass] == c)
                    onlyMine.insert(r);
                else if (l.entities[r][col::RequiredClass] >= 0)
                    othersOnly.insert(r);
            }
        EXPECT_GE(onlyMine.size(), 3u) << c;
        EXPECT_TRUE(othersOnly.empty()) << c << ": a variant offers nothing its hero may not use";
    }
}

TEST_F(Village, TheElderTheFetchQuestTheTraderAndTheGateGuard) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const auto villagers = placedOf(l, category::Villager);
        int mainQuests = 0, fetchQuests = 0, traders = 0, guards = 0, talkers = 0;
        std::set<std::string> droppedNames;
        // Collects the names of what placed monsters can drop before the villagers' quests are
        // looked at. Names are compared because a quest's required item and a monster's loot
        // template may be different rows for the same thing.
        for (const Placed& m : placedOf(l, category::Monster)) {
            const std::int16_t* monster = l.entities[m.row];
            for (int i = 0; i < monster[col::LootTemplateCount]; ++i)
                droppedNames.insert(textOf(l, l.entities[monster[col::FirstLootTemplate] + i][col::Name]));
        }
        for (const Placed& v : villagers) {
            const std::int16_t* villager = l.entities[v.row];
            EXPECT_GE(villager[col::TalkText], 1) << "every villager has something to say";
            for (int i = 0; i < villager[col::QuestTemplateCount]; ++i) {
                const std::int16_t* q = l.entities[villager[col::FirstQuestTemplate] + i];
                // The link must hold both ways: the villager points to its quest rows and each of
                // them names that villager's row as owner.
                EXPECT_EQ(q[col::QuestOwner], v.row);
                EXPECT_FALSE(textOf(l, q[col::QuestTakeText]).empty());
                EXPECT_FALSE(textOf(l, q[col::QuestDoneText]).empty());
                // Unlock 2 is the value the gate guard below asks for, so this quest is what opens
                // the way to level 2.
                if (q[col::QuestUnlocks] == 2) ++mainQuests;
                // Only quests asking for two or more of an item count as fetch quests; a single
                // item is not looked up among the drops.
                if (q[col::QuestRequiredItem] > 0 && q[col::QuestRequiredCount] > 1) {
                    const std::string need = textOf(l, l.entities[q[col::QuestRequiredItem]][col::Name]);
                    EXPECT_TRUE(droppedNames.count(need)) << need << " is dropped by no monster";
                    ++fetchQuests;
                }
            }
            if (villager[col::ShopSize] > 0) {
                ++traders;
                bool forMe = false;
                // One item made for this class is enough; the rest of the stock may be for
                // everyone.
                for (int i = 0; i < villager[col::ShopSize]; ++i)
                    forMe = forMe || l.entities[villager[col::FirstShopRow] + i][col::RequiredClass] == c;
                EXPECT_TRUE(forMe) << "the stock suits the class";
            }
            // The roles may overlap, so a villager with both a quest and a shop raises both
            // counts.
            if (villager[col::TravelUnlockNeeded] == 2 && villager[col::TravelDestination] == 2) ++guards;
            // A talker has no quest, no stock and no travel condition, which keeps the guard out
            // of this count.
            if (villager[col::QuestTemplateCount] == 0 && villager[col::ShopSize] == 0 &&
                villager[col::TravelUnlockNeeded] <= 0)
                ++talkers;
        }
        EXPECT_EQ(mainQuests, 1);
        EXPECT_GE(fetchQuests, 1);
        EXPECT_GE(traders, 1);
        EXPECT_EQ(guards, 1);
        EXPECT_GE(talkers, 2);
    }
}

TEST_F(Village, MonstersOfLevelsOneToThreeWithLoot) {
    const LevelData& l = variants[0].level;
    std::set<int> levels;
    for (const Placed& m : placedOf(l, category::Monster)) {
        const std::int16_t* monster = l.entities[m.row];
        // The set drops repeats, so the comparison at the end demands that each of the levels 1, 2
        // and 3 occurs and that no other does.
        levels.insert(monster[col::Level]);
        EXPECT_GT(monster[col::LootTemplateCount], 0);
        EXPECT_EQ(categoryOf(l, monster[col::Weapon]), category::Weapon) << "unarmed monsters never attack";
        // Monsters start without a target.
        EXPECT_EQ(monster[col::Target], -1);
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
}

TEST_F(Village, CoinsPotionsAKeyAndTheDoorItOpens) {
    const LevelData& l = variants[0].level;
    EXPECT_GE(placedOf(l, category::Coins).size(), 2u);
    int potions = 0;
    // Consumables whose first effect stat is zero or negative are not counted as potions.
    for (const Placed& p : placedOf(l, category::Consumable))
        if (l.entities[p.row][col::EffectStat1] > 0) ++potions;
    EXPECT_GE(potions, 2);
    EXPECT_EQ(lockedDoorKeys(l).size(), 1u);
}

TEST_F(Village, TeleportPortalsComeInPairs) {
    const LevelData& l = variants[0].level;
    EXPECT_GE(portalPairs(l), 2) << "the cellar and the ferry";
    // The spawn marker leads nowhere until another portal is used.
    const std::int16_t* marker = l.entities[l.trailer[2]];
    EXPECT_EQ(marker[col::PortalDestX], -1);
    const int mx = marker[col::X] / 240, my = marker[col::Y] / 240;
    // The cell one row up must be empty, which occupantAt reports as -1: a marker in row 11 needs
    // row 10 free in its column.
    EXPECT_EQ(occupantAt(l, mx, my - 1), -1) << "a loaded game puts the hero above the marker";
}

TEST_F(Village, AnimatedScenery) {
    const LevelData& l = variants[0].level;
    int animated = 0;
    for (const Placed& p : placedOf(l, category::Scenery)) {
        // Two lookups lead from the placed piece to its animation: its kind gives the idle sheet,
        // and the sheet is the row in the animation table.
        const int sheet = l.kinds[l.entities[p.row][col::Kind]][kindCol::IdleSheet];
        if (l.animations[sheet][1] > 1) ++animated;
    }
    // Pieces are counted, not kinds, so four copies of one animated kind would do.
    EXPECT_GE(animated, 4);
}

} // namespace
