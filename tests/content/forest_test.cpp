// The forest, level 2, as the game reads it from the pack built from resources/: the four class
// variants decode to exactly their length and hold what the second place needs: its richness, its
// story's quests and travel on, monsters of levels 3 to 6 with the strongest guarding the way, a
// door and its key, the hollow oaks, and gear for each hero to grow by.
#include "content_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace contenttest;

namespace {

// The fixture's helpers are static and take a level, so a test can ask the same question of each
// of the four variants. Rows are plain indexes into `l.entities`, and a list such as a shop's
// stock is a first row plus a count, its rows following one another.
class Forest : public PlaceTest<2> {
  protected:
    static std::string name(const LevelData& l, int row) { return nameOf(l, row); }
    // Every item a variant offers its hero: stock, quest rewards, loot and what lies on the map.
    static std::vector<int> offered(const LevelData& l) {
        // Nothing removes duplicates: a row reached by two routes is listed twice and counts twice
        // in the tallies made from this list.
        std::vector<int> out;
        for (const Placed& v : placedOf(l, category::Villager)) {
            const std::int16_t* villager = l.entities[v.row];
            for (int i = 0; i < villager[col::ShopSize]; ++i)
                out.push_back(villager[col::FirstShopRow] + i);
            // A quest whose reward row is 0 or less adds nothing.
            for (int i = 0; i < villager[col::QuestTemplateCount]; ++i)
                if (const int reward =
                        l.entities[villager[col::FirstQuestTemplate] + i][col::QuestRewardItem];
                    reward > 0)
                    out.push_back(reward);
        }
        // The rows returned for -2 are not all items, so each one's category is tested before it
        // is kept.
        for (const Placed& p : placedOf(l, -2))
            if (isItemCategory(categoryOf(l, p.row))) out.push_back(p.row);
        return out;
    }
    // Damage is kept as a negative amount, so the sign is turned: an amount of -12 counts as 12. A
    // weapon without shot templates, or whose shots do no damage, gives 0. Only the first effect
    // of each shot is read.
    static int maxShotDamage(const LevelData& l, int weapon) {
        int most = 0;
        const std::int16_t* w = l.entities[weapon];
        for (int i = 0; i < std::max<int>(0, w[col::ShotTemplateCount]); ++i)
            most = std::max(most, -l.entities[w[col::FirstShotTemplate] + i][col::EffectAmount1]);
        return most;
    }
};

TEST_F(Forest, EveryClassVariantIsSoundAndRich) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectSoundLevel(variants[c], c, 2);
        expectAsRichAsAPlace(l);
        // Its own pictures: most tile types and sheets are the forest's (5200 on), and the overlays
        // the map shows are its own set's, every one of them in the pack.
        const auto own = [](std::uint16_t n) { return n >= 5200 && n <= 5399; };
        // The first `tileTypeCount` picture numbers belong to the tile types and the rest to the
        // sheets, so the two ranges are counted apart.
        const int ownTiles = static_cast<int>(std::count_if(
            variants[c].pictureIds.begin(), variants[c].pictureIds.begin() + l.tileTypeCount, own));
        // Doubling avoids the rounding of a division: of 9 tile types, 5 own ones pass (10 > 9)
        // and 4 do not.
        EXPECT_GT(2 * ownTiles, l.tileTypeCount);
        EXPECT_GE(std::count_if(variants[c].pictureIds.begin() + l.tileTypeCount,
                                variants[c].pictureIds.end(), own),
                  30);
        const int perGroup = l.animations[l.overlaySheetRow][2];
        const int count = l.animations[l.overlaySheetRow][1] * perGroup;
        // A set, so a picture used on many cells counts once towards the ten different ones asked
        // for below.
        std::set<int> shown;
        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x)
                if (const int v = l.overlayCells[y][x]; v != 0) {
                    // The bits from the fifth up give the group and the low three the picture in
                    // it, counted from 1; a cell of 0 has no overlay. With 7 to a group, a cell of
                    // 101 is group 6, picture 5: 6 * 7 + 5 - 1 = 46, which is picture number 6102.
                    const int m = (v >> 4) * perGroup + (v & 7) - 1;
                    ASSERT_LT(m, count);
                    shown.insert(6056 + m);
                }
        EXPECT_GE(shown.size(), 10u);
        for (int n : shown) {
            EXPECT_TRUE(n >= 6100 && n <= 6199) << n;
            EXPECT_FALSE(built->pack.find(platform::ResourceType::Bin, static_cast<std::uint32_t>(n)).empty())
                << n;
        }
    }
}

TEST_F(Forest, TheStoryLeadsFromTheReeveToTheMountain) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const std::string intro = textOf(l, l.trailer[8]);
        EXPECT_NE(intro.find("Reeve Maud"), std::string::npos) << intro;
        EXPECT_NE(intro.find("Cairn Hill"), std::string::npos) << intro;
        std::map<int, const std::int16_t*> byId;
        // -1 stands for no main quest found yet, which lets the loop notice a second one.
        int main = -1, sides = 0, sidesAfter = 0, travel = 0;
        for (const Placed& v : placedOf(l, category::Villager)) {
            const std::int16_t* villager = l.entities[v.row];
            EXPECT_GE(villager[col::TalkText], 1) << name(l, v.row) << " says nothing";
            for (int i = 0; i < villager[col::QuestTemplateCount]; ++i) {
                const std::int16_t* q = l.entities[villager[col::FirstQuestTemplate] + i];
                EXPECT_EQ(q[col::QuestLevel], 2);
                byId[q[col::QuestId]] = q;
                // The value 3 ties the story together: the main quest unlocks it, and the villager
                // who offers travel needs that same 3.
                if (q[col::QuestUnlocks] == 3) {
                    EXPECT_EQ(main, -1) << "one main quest";
                    main = q[col::QuestId];
                    EXPECT_EQ(name(l, v.row), "Reeve Maud");
                } else {
                    EXPECT_LE(q[col::QuestUnlocks], 0);
                    ++sides;
                    if (q[col::QuestPrerequisite] > 0) ++sidesAfter;
                }
            }
            if (villager[col::TravelUnlockNeeded] > 0) {
                EXPECT_EQ(villager[col::TravelUnlockNeeded], 3);
                EXPECT_EQ(villager[col::TravelDestination], 3);
                ++travel;
            }
        }
        // Stops here when no main quest was found, because the lookup of `byId[main]` below would
        // insert a null pointer and then read through it.
        ASSERT_GT(main, 0);
        EXPECT_GE(sides, 2);
        EXPECT_GE(sidesAfter, 1);
        EXPECT_EQ(travel, 1) << "one way up to the mountain";
        // The main quest comes after a side quest, and every prerequisite is a quest of the place.
        EXPECT_GT(byId[main][col::QuestPrerequisite], 0);
        // Together with the check above, this proves that the quest before the main one is really
        // offered here and not just a number.
        for (const auto& [id, q] : byId) {
            if (q[col::QuestPrerequisite] > 0) {
                EXPECT_TRUE(byId.count(q[col::QuestPrerequisite])) << id;
            }
        }
    }
}

TEST_F(Forest, MonstersOfLevelsThreeToSixAndTheStrongestHoldsWhatOpensTheWay) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        std::set<int> levels;
        int strongest = -1, strongestHp = -1, holder = -1;
        int mainNeed = -1;
        for (const Placed& v : placedOf(l, category::Villager))
            for (int i = 0; i < l.entities[v.row][col::QuestTemplateCount]; ++i) {
                const std::int16_t* q = l.entities[l.entities[v.row][col::FirstQuestTemplate] + i];
                if (q[col::QuestUnlocks] == 3) mainNeed = q[col::QuestRequiredItem];
            }
        // The row is used below to look up a name, so the test cannot go on with -1.
        ASSERT_GT(mainNeed, 0);
        const auto monsters = placedOf(l, category::Monster);
        EXPECT_GE(monsters.size(), 25u);
        for (const Placed& m : monsters) {
            const std::int16_t* monster = l.entities[m.row];
            levels.insert(monster[col::Level]);
            EXPECT_GT(monster[col::LootTemplateCount], 0) << name(l, m.row);
            EXPECT_EQ(categoryOf(l, monster[col::Weapon]), category::Weapon) << name(l, m.row);
            // Only the low byte is compared, here and in the count below; a stored 300 would read
            // as 44.
            const int hp = monster[col::Hp] & 0xFF;
            // On a tie the first monster found stays the strongest; the count further down then
            // fails, since two would share the highest value.
            if (hp > strongestHp) strongestHp = hp, strongest = m.row;
            // The loot is matched by name, not by row, so a loot template counts even when it is a
            // different row from the item the quest asks for.
            for (int i = 0; i < monster[col::LootTemplateCount]; ++i)
                if (name(l, monster[col::FirstLootTemplate] + i) == name(l, mainNeed)) {
                    EXPECT_EQ(holder, -1) << "one monster carries it";
                    holder = m.row;
                    EXPECT_EQ(monster[col::LootTemplateCount], 1) << "and always leaves it";
                }
        }
        // Equality asks for both things: each of the four levels occurs, and no other level does.
        EXPECT_EQ(levels, (std::set<int>{3, 4, 5, 6}));
        EXPECT_EQ(std::count_if(
                      monsters.begin(), monsters.end(),
                      [&](const Placed& m) { return (l.entities[m.row][col::Hp] & 0xFF) == strongestHp; }),
                  1)
            << "the strongest stands alone";
        EXPECT_EQ(holder, strongest) << name(l, holder) << " holds it, " << name(l, strongest)
                                     << " is strongest";
    }
}

TEST_F(Forest, ADoorItsKeyAndTheHollowOaks) {
    const LevelData& l = variants[0].level;
    EXPECT_EQ(lockedDoorKeys(l).size(), 1u);
    EXPECT_EQ(portalPairs(l), 1);
    // Positions are divided by 240 to get cells: a marker at Y 1320 stands in row 5, so row 4 of
    // its column must be empty, which -1 means.
    const std::int16_t* marker = l.entities[l.trailer[2]];
    EXPECT_EQ(occupantAt(l, marker[col::X] / 240, marker[col::Y] / 240 - 1), -1)
        << "a loaded game puts the hero above the marker";
}

TEST_F(Forest, EachHeroFindsGearOfTheStageForItsClass) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        int weapons = 0, wearables = 0, stealth = 0, arrowsForSale = 0, manaForSale = 0, castingStaves = 0;
        for (int r : offered(l)) {
            const std::int16_t* item = l.entities[r];
            const int cat = categoryOf(l, r);
            EXPECT_TRUE(item[col::RequiredClass] == -1 || item[col::RequiredClass] == c)
                << name(l, r) << ": nothing the hero may never use";
            // Items open to every class (-1) pass the check above but do not count below: the
            // tallies are for gear made for this class alone.
            if (item[col::RequiredClass] != c) continue;
            const bool shot = item[col::Flags] & flag::ShotItem;
            if (cat == category::Weapon && !shot && item[col::RequiredLevel] >= 3) ++weapons;
            if (isWearableCategory(cat) && item[col::RequiredLevel] >= 3) ++wearables;
            // Each effect's amount lies in the column right after its stat, hence `k + 1`. An item
            // with two stealth effects counts twice.
            for (int k : {col::EffectStat1, col::EffectStat2, col::EffectStat3})
                if (item[k] == col::Stealth && item[k + 1] > 0) ++stealth;
            // The count is tested before the first template's row is used, and that first shot
            // alone decides whether the weapon costs mana.
            if (cat == category::Weapon && !shot && item[col::ShotTemplateCount] > 0 &&
                l.entities[item[col::FirstShotTemplate]][col::ShotMpCost] > 0)
                ++castingStaves;
        }
        // A separate pass over the shops alone, since quest rewards and things lying on the map
        // are not for sale. Mana counts only as an item's first effect, and with a positive
        // amount.
        for (const Placed& v : placedOf(l, category::Villager))
            for (int i = 0; i < l.entities[v.row][col::ShopSize]; ++i) {
                const int s = l.entities[v.row][col::FirstShopRow] + i;
                if (l.entities[s][col::Flags] & flag::ShotItem) ++arrowsForSale;
                if (l.entities[s][col::EffectStat1] == col::Mp && l.entities[s][col::EffectAmount1] > 0)
                    ++manaForSale;
            }
        EXPECT_GE(weapons, 2) << "a weapon to buy or earn, and a better one later";
        EXPECT_GE(wearables, 2);
        if (c == 1) {
            EXPECT_GE(stealth, 2) << "the Rogue's gear hides her";
        }
        if (c == 2) {
            EXPECT_GE(arrowsForSale, 1) << "the Huntress buys her arrows";
        }
        if (c == 3) {
            EXPECT_GE(castingStaves, 2) << "staves whose spells cost mana";
            EXPECT_GE(manaForSale, 2) << "and the draughts that give it back";
        }
    }
    // The weapons grow: the best the Huntress earns here hits harder than the village's longbow.
    const LevelData& h = variants[2].level;
    int best = 0;
    for (int r : offered(h))
        if (categoryOf(h, r) == category::Weapon && h.entities[r][col::RequiredClass] == 2)
            best = std::max(best, maxShotDamage(h, r));
    // The comparison is strict, so 12 is the least that passes.
    EXPECT_GT(best, 11);
}

} // namespace
