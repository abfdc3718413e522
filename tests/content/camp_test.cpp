// The camp, level 4, as the game reads it from the pack built from resources/: the four class
// variants decode to exactly their length, are as rich as a place of the campaign must be, and
// hold its story's pieces: the quests and the one that opens the arena city, the smuggler's stock
// for each hero, the stockade gate and its key, the tunnel, the warchief at the south gate, and
// monsters tuned to each hero's way of fighting.
#include "content_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace contenttest;

namespace {

constexpr int kLevel = 4;

class Camp : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        built = new BuiltPack;
        buildResources(fs::path(QM_SOURCE_DIR) / "resources", *built);
        ASSERT_TRUE(built->ok) << joined(built->errors);
        for (int c = 0; c < 4; ++c)
            loadVariant(built->pack, c, kLevel, variants[c]);
    }
    static void TearDownTestSuite() {
        delete built;
        built = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(built && built->ok); }

    // The monsters on the map by name, with the packed HP of the first of each.
    static std::map<std::string, int> monsterHp(const LevelData& l) {
        std::map<std::string, int> out;
        for (const Placed& m : placedOf(l, category::Monster))
            out.emplace(nameOf(l, m.row), l.entities[m.row][col::Hp] & 0xFF);
        return out;
    }

    static BuiltPack* built;
    static std::array<Variant, 4> variants;
};
BuiltPack* Camp::built = nullptr;
std::array<Variant, 4> Camp::variants;

TEST_F(Camp, EveryVariantIsSoundAndAsRichAsAPlaceOfTheCampaign) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectSoundLevel(variants[c], c, kLevel);
        EXPECT_GE(l.mapValuesPerRow / 2, 30);
        EXPECT_GE(l.mapRows, 30);
        EXPECT_GE(l.entityCount, 150);
        EXPECT_GE(l.kindCount, 40);
        EXPECT_GE(l.tileTypeCount, 25);
        EXPECT_GE(l.animationCount, 30);
        EXPECT_LE(l.animationCount, 128) << "the kinds table keeps a sheet index in a signed byte";
        EXPECT_GE(l.textCount, 100);
        // The camp's pictures are numbered 5600 to 5799.
        int own = 0;
        for (int t = 0; t < l.tileTypeCount; ++t)
            own += variants[c].pictureIds[t] >= 5600 && variants[c].pictureIds[t] < 5800;
        EXPECT_GE(own, 25) << "tile types of its own";
        // Its overlays are groups 61 and 62 of the set, pictures 6300 to 6307.
        ASSERT_EQ(l.hasOverlay, 1);
        int overlays = 0;
        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x)
                if (const int code = l.overlayCells[y][x]; code > 0) {
                    ++overlays;
                    EXPECT_TRUE(code >> 4 == 61 || code >> 4 == 62) << "cell " << x << "," << y << ": " << code;
                }
        EXPECT_GE(overlays, 40);
        const std::string intro = textOf(l, l.trailer[8]);
        EXPECT_NE(intro.find("war camp"), std::string::npos) << intro;
        EXPECT_NE(intro.find("Z or A"), std::string::npos) << "the keys named as pressed: " << intro;
    }
}

TEST_F(Camp, TheSmugglerSellsEachHeroGearOfItsOwnWayOfFighting) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        for (int r = 1; r < l.entityCount; ++r)
            if (l.entities[r][col::Kind] >= 0 && isItemCategory(categoryOf(l, r)) &&
                l.entities[r][col::RequiredClass] >= 0) {
                EXPECT_EQ(l.entities[r][col::RequiredClass], c) << nameOf(l, r);
            }
        int traders = 0;
        bool weapon = false, stealth = false, shots = false, manaWeapon = false, manaDraught = false;
        for (const Placed& v : placedOf(l, category::Villager)) {
            const std::int16_t* villager = l.entities[v.row];
            traders += villager[col::ShopSize] > 0;
            for (int s = villager[col::FirstShopRow]; villager[col::ShopSize] > 0 &&
                                                      s < villager[col::FirstShopRow] + villager[col::ShopSize];
                 ++s) {
                const std::int16_t* item = l.entities[s];
                const int cat = categoryOf(l, s);
                if (cat == category::Weapon && (item[col::Flags] & flag::ShotItem)) shots = true;
                if (cat == category::Weapon && !(item[col::Flags] & flag::ShotItem)) {
                    weapon = true;
                    EXPECT_GE(item[col::RequiredLevel], 6) << nameOf(l, s) << ": past the mountain's gear";
                    for (int t = item[col::FirstShotTemplate];
                         item[col::ShotTemplateCount] > 0 && t < item[col::FirstShotTemplate] + item[col::ShotTemplateCount];
                         ++t)
                        manaWeapon = manaWeapon || l.entities[t][col::ShotMpCost] > 0;
                }
                if (cat == category::Consumable && item[col::EffectStat1] == col::Mp) manaDraught = true;
                if (isWearableCategory(cat))
                    for (const auto& pair : kEffectPairs)
                        stealth = stealth || (item[pair[0]] == col::Stealth && item[pair[1]] > 0);
            }
        }
        EXPECT_EQ(traders, 1) << "Mags the smuggler";
        EXPECT_TRUE(weapon) << "a weapon of the class's own";
        EXPECT_TRUE(manaDraught);
        if (c == 1) {
            EXPECT_TRUE(stealth) << "a cloak that raises STL";
        }
        if (c == 1 || c == 2) {
            EXPECT_TRUE(shots) << "knives or arrows to buy";
        }
        if (c == 3) {
            EXPECT_TRUE(manaWeapon) << "a staff whose shots cost mana";
        }
    }
}

TEST_F(Camp, SideQuestsOneAfterAnotherAndTheEmberStoneOpensTheArenaCity) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        std::set<std::string> dropped;
        for (const Placed& m : placedOf(l, category::Monster))
            for (int i = 0; i < l.entities[m.row][col::LootTemplateCount]; ++i)
                dropped.insert(nameOf(l, l.entities[m.row][col::FirstLootTemplate] + i));
        int main = 0, side = 0, after = 0;
        for (const auto& [t, giver] : questsOf(l)) {
            const std::int16_t* q = l.entities[t];
            EXPECT_EQ(q[col::QuestOwner], giver);
            EXPECT_EQ(q[col::QuestLevel], kLevel);
            EXPECT_FALSE(textOf(l, q[col::QuestTakeText]).empty());
            EXPECT_FALSE(textOf(l, q[col::QuestDoneText]).empty());
            ASSERT_GT(q[col::QuestRequiredItem], 0) << "every quest here asks for something";
            EXPECT_TRUE(dropped.count(nameOf(l, q[col::QuestRequiredItem])))
                << nameOf(l, q[col::QuestRequiredItem]) << " is left by no monster";
            if (q[col::QuestUnlocks] == kLevel + 1)
                ++main;
            else
                ++side, after += q[col::QuestPrerequisite] > 0;
        }
        EXPECT_EQ(main, 1);
        EXPECT_GE(side, 3);
        EXPECT_GE(after, 1) << "a side quest with a prerequisite";
        // The way on: Edda and the south gate, once the arena city is open.
        int travel = 0;
        for (const Placed& p : placedOf(l, -2))
            if (l.entities[p.row][col::TravelUnlockNeeded] == kLevel + 1 &&
                l.entities[p.row][col::TravelDestination] == kLevel + 1)
                ++travel;
        EXPECT_EQ(travel, 2);
    }
}

TEST_F(Camp, MonstersOfLevelsNineToTwelveAndTheWarchiefHoldsTheEmberStone) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        std::set<int> levels;
        int strongest = -1;
        for (const Placed& m : placedOf(l, category::Monster)) {
            const std::int16_t* monster = l.entities[m.row];
            levels.insert(monster[col::Level]);
            EXPECT_GT(monster[col::LootTemplateCount], 0) << nameOf(l, m.row);
            EXPECT_EQ(categoryOf(l, monster[col::Weapon]), category::Weapon) << nameOf(l, m.row);
            if (strongest < 0 || (monster[col::Hp] & 0xFF) > (l.entities[strongest][col::Hp] & 0xFF))
                strongest = m.row;
        }
        EXPECT_EQ(levels, (std::set<int>{9, 10, 11, 12}));
        ASSERT_GT(strongest, 0);
        EXPECT_EQ(nameOf(l, strongest), "Warchief Skarn");
        const std::int16_t* boss = l.entities[strongest];
        ASSERT_EQ(boss[col::LootTemplateCount], 1);
        std::string need;
        for (const auto& [t, giver] : questsOf(l))
            if (l.entities[t][col::QuestUnlocks] == kLevel + 1) need = nameOf(l, l.entities[t][col::QuestRequiredItem]);
        EXPECT_EQ(nameOf(l, boss[col::FirstLootTemplate]), need);
        for (const Placed& m : placedOf(l, category::Monster))
            if (m.row != strongest) {
                EXPECT_LT(l.entities[m.row][col::Hp] & 0xFF, boss[col::Hp] & 0xFF) << nameOf(l, m.row);
            }
    }
}

TEST_F(Camp, TheWarriorAndTheRogueMeetTougherMonstersThanTheEnchantress) {
    // Blades cut through the camp fastest and the Enchantress falls fast close up; the Huntress's
    // camp lies between.
    const auto warrior = monsterHp(variants[0].level), rogue = monsterHp(variants[1].level),
               huntress = monsterHp(variants[2].level), enchantress = monsterHp(variants[3].level);
    ASSERT_EQ(warrior.size(), huntress.size());
    for (const auto& [name, hp] : huntress) {
        SCOPED_TRACE(name);
        EXPECT_GT(warrior.at(name), hp);
        EXPECT_GT(rogue.at(name), hp);
        EXPECT_LT(enchantress.at(name), hp);
    }
}

TEST_F(Camp, TheStockadeGateAndItsKeyAndTheTunnelBothWays) {
    const LevelData& l = variants[0].level;
    std::set<std::string> lying;
    for (const Placed& p : placedOf(l, -2))
        if (isItemCategory(categoryOf(l, p.row))) lying.insert(nameOf(l, p.row));
    int doors = 0;
    const auto portals = placedOf(l, category::Portal);
    for (const Placed& p : portals) {
        const int key = l.entities[p.row][col::PortalKeyItem];
        if (key <= 0) continue;
        ++doors;
        EXPECT_EQ(nameOf(l, key), "Stockade Key");
        EXPECT_TRUE(lying.count(nameOf(l, key))) << "its key lies on the map";
        EXPECT_FALSE(textOf(l, l.entities[p.row][col::PortalRefusalText]).empty());
    }
    EXPECT_EQ(doors, 1);
    int pairs = 0;
    for (const Placed& a : portals)
        for (const Placed& b : portals) {
            const std::int16_t* pa = l.entities[a.row];
            const std::int16_t* pb = l.entities[b.row];
            if (a.row < b.row && pa[col::PortalDestX] == b.x && pa[col::PortalDestY] == b.y &&
                pb[col::PortalDestX] == a.x && pb[col::PortalDestY] == a.y)
                ++pairs;
        }
    EXPECT_EQ(pairs, 1) << "the smugglers' tunnel";
    const std::int16_t* marker = l.entities[l.trailer[2]];
    EXPECT_EQ(marker[col::PortalDestX], -1);
    EXPECT_EQ(occupantAt(l, marker[col::X] / 240, marker[col::Y] / 240 - 1), -1)
        << "a loaded game puts the hero above the marker";
}

TEST_F(Camp, EveryVillagerTalksAndTheSceneryMoves) {
    const LevelData& l = variants[0].level;
    std::set<std::string> talkers;
    for (const Placed& v : placedOf(l, category::Villager)) {
        EXPECT_GE(l.entities[v.row][col::TalkText], 1) << nameOf(l, v.row);
        talkers.insert(nameOf(l, v.row));
    }
    EXPECT_GE(talkers.size(), 7u) << "few: prisoners, a deserter, a smuggler";
    int animated = 0;
    for (const Placed& p : placedOf(l, category::Scenery)) {
        const int sheet = l.kinds[l.entities[p.row][col::Kind]][kindCol::IdleSheet];
        if (l.animations[sheet][1] > 1) ++animated;
    }
    EXPECT_GE(animated, 8);
}

} // namespace
