// The mountain, level 3, as the game reads it from the pack built from resources/: the four class
// variants decode to exactly their length, are as rich as a place of the campaign must be, and
// hold its story's pieces: the quests and the one that opens the camp, the smith's stock for each
// hero, the locked lift gate and its key, the teleports, and Gorrak on the way down.
#include "content_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace contenttest;

namespace {

constexpr int kLevel = 3;

class Mountain : public ::testing::Test {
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

    struct Placed {
        int row, x, y;
    };
    static std::vector<Placed> placedOf(const LevelData& l, int category) {
        std::vector<Placed> out;
        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x)
                if (const int o = occupantAt(l, x, y);
                    o >= 0 && (category < -1 || categoryOf(l, o) == category))
                    out.push_back({o, x, y});
        return out;
    }
    static std::string name(const LevelData& l, int row) { return textOf(l, l.entities[row][col::Name]); }
    // Every quest template of the villagers on the map, with its giver.
    static std::vector<std::pair<int, int>> quests(const LevelData& l) {
        std::vector<std::pair<int, int>> out;
        for (const Placed& v : placedOf(l, category::Villager))
            for (int i = 0; i < l.entities[v.row][col::QuestTemplateCount]; ++i)
                out.push_back({l.entities[v.row][col::FirstQuestTemplate] + i, v.row});
        return out;
    }

    static BuiltPack* built;
    static std::array<Variant, 4> variants;
};
BuiltPack* Mountain::built = nullptr;
std::array<Variant, 4> Mountain::variants;

TEST_F(Mountain, EveryVariantIsSoundAndAsRichAsAPlaceOfTheCampaign) {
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
        EXPECT_GE(l.textCount, 100);
        // Most of what it shows is its own: the mountain's pictures are numbered 5400 to 5599.
        int own = 0;
        for (int t = 0; t < l.tileTypeCount; ++t)
            own += variants[c].pictureIds[t] >= 5400 && variants[c].pictureIds[t] < 5600;
        EXPECT_GE(own, 25) << "tile types of its own";
        // Its overlays are its own too: groups 36 and 37 of the set, pictures 6200 onward.
        ASSERT_EQ(l.hasOverlay, 1);
        int overlays = 0;
        for (int y = 0; y < l.mapRows; ++y)
            for (int x = 0; x < l.mapValuesPerRow / 2; ++x)
                if (const int code = l.overlayCells[y][x]; code > 0) {
                    ++overlays;
                    EXPECT_TRUE(code >> 4 == 36 || code >> 4 == 37)
                        << "cell " << x << "," << y << ": " << code;
                }
        EXPECT_GE(overlays, 40);
        const std::string intro = textOf(l, l.trailer[8]);
        EXPECT_NE(intro.find("Stonewatch Hold"), std::string::npos) << intro;
        EXPECT_NE(intro.find("Z or A"), std::string::npos) << "the keys named as pressed: " << intro;
    }
}

TEST_F(Mountain, EachVariantOffersOnlyWhatItsHeroMayUseAndGearOfTheStage) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        for (int r = 1; r < l.entityCount; ++r)
            if (l.entities[r][col::Kind] >= 0 && isItemCategory(categoryOf(l, r)) &&
                l.entities[r][col::RequiredClass] >= 0) {
                EXPECT_EQ(l.entities[r][col::RequiredClass], c) << name(l, r);
            }

        const auto traders = placedOf(l, category::Villager);
        bool weapon = false, stealth = false, arrows = false, manaWeapon = false, manaDraught = false;
        int traderCount = 0;
        for (const Placed& v : traders) {
            const std::int16_t* villager = l.entities[v.row];
            if (villager[col::ShopSize] <= 0) continue;
            ++traderCount;
            for (int i = 0; i < villager[col::ShopSize]; ++i) {
                const int s = villager[col::FirstShopRow] + i;
                const std::int16_t* item = l.entities[s];
                const int cat = categoryOf(l, s);
                if (cat == category::Weapon && !(item[col::Flags] & flag::ShotItem)) {
                    weapon = true;
                    EXPECT_GE(item[col::RequiredLevel], 3)
                        << name(l, s) << ": gear of the stage, past the village's";
                    for (int t = item[col::FirstShotTemplate];
                         item[col::ShotTemplateCount] > 0 &&
                         t < item[col::FirstShotTemplate] + item[col::ShotTemplateCount];
                         ++t)
                        manaWeapon = manaWeapon || l.entities[t][col::ShotMpCost] > 0;
                }
                if (cat == category::Weapon && (item[col::Flags] & flag::ShotItem)) arrows = true;
                if (cat == category::Consumable && item[col::EffectStat1] == col::Mp) manaDraught = true;
            }
        }
        EXPECT_EQ(traderCount, 1) << "the smith";
        EXPECT_TRUE(weapon) << "a weapon of the class's own";
        // Per class: the Rogue's stealth, the Huntress's arrows, the Enchantress's mana.
        for (int r = 1; r < l.entityCount; ++r)
            if (l.entities[r][col::Kind] >= 0 && isWearableCategory(categoryOf(l, r)))
                for (const auto& pair : kEffectPairs)
                    stealth =
                        stealth || (l.entities[r][pair[0]] == col::Stealth && l.entities[r][pair[1]] > 0);
        if (c == 1) {
            EXPECT_TRUE(stealth) << "gear that raises STL";
        }
        if (c == 1 || c == 2) {
            EXPECT_TRUE(arrows) << "knives or arrows to buy";
        }
        if (c == 3) {
            EXPECT_TRUE(manaWeapon && manaDraught) << "a staff whose shots cost mana, and draughts for it";
        }
    }
}

TEST_F(Mountain, SideQuestsOneAfterAnotherAndTheMainQuestOpensTheCamp) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        std::set<std::string> dropped;
        for (const Placed& m : placedOf(l, category::Monster)) {
            const std::int16_t* monster = l.entities[m.row];
            for (int i = 0; i < monster[col::LootTemplateCount]; ++i)
                dropped.insert(name(l, monster[col::FirstLootTemplate] + i));
        }
        int main = 0, side = 0, after = 0;
        for (const auto& [t, giver] : quests(l)) {
            const std::int16_t* q = l.entities[t];
            EXPECT_EQ(q[col::QuestOwner], giver);
            EXPECT_EQ(q[col::QuestLevel], kLevel);
            EXPECT_FALSE(textOf(l, q[col::QuestTakeText]).empty());
            EXPECT_FALSE(textOf(l, q[col::QuestDoneText]).empty());
            EXPECT_GT(q[col::QuestRequiredItem], 0) << "every quest here asks for something";
            EXPECT_TRUE(dropped.count(name(l, q[col::QuestRequiredItem])))
                << name(l, q[col::QuestRequiredItem]) << " is left by no monster";
            if (q[col::QuestUnlocks] == kLevel + 1)
                ++main;
            else
                ++side, after += q[col::QuestPrerequisite] > 0;
        }
        EXPECT_EQ(main, 1);
        EXPECT_GE(side, 2);
        EXPECT_GE(after, 1) << "a side quest with a prerequisite";
        // The way on: a villager and a portal that travel to level 4 once it is open.
        int travel = 0;
        for (const Placed& p : placedOf(l, -2))
            if (l.entities[p.row][col::TravelUnlockNeeded] == kLevel + 1 &&
                l.entities[p.row][col::TravelDestination] == kLevel + 1)
                ++travel;
        EXPECT_GE(travel, 1);
    }
}

TEST_F(Mountain, MonstersOfLevelsSixToNineAndTheStrongestHoldsWhatOpensTheWay) {
    const LevelData& l = variants[0].level;
    std::set<int> levels;
    int strongest = -1;
    for (const Placed& m : placedOf(l, category::Monster)) {
        const std::int16_t* monster = l.entities[m.row];
        levels.insert(monster[col::Level]);
        EXPECT_GT(monster[col::LootTemplateCount], 0) << name(l, m.row);
        EXPECT_EQ(categoryOf(l, monster[col::Weapon]), category::Weapon) << name(l, m.row);
        if (strongest < 0 || (monster[col::Hp] & 0xFF) > (l.entities[strongest][col::Hp] & 0xFF))
            strongest = m.row;
    }
    EXPECT_EQ(levels, (std::set<int>{6, 7, 8, 9}));
    ASSERT_GT(strongest, 0);
    EXPECT_EQ(l.entities[strongest][col::Level], 9);
    // The main quest asks for what the final encounter leaves.
    const std::int16_t* boss = l.entities[strongest];
    std::string need;
    for (const auto& [t, giver] : quests(l))
        if (l.entities[t][col::QuestUnlocks] == kLevel + 1)
            need = name(l, l.entities[t][col::QuestRequiredItem]);
    ASSERT_EQ(boss[col::LootTemplateCount], 1);
    EXPECT_EQ(name(l, boss[col::FirstLootTemplate]), need);
    // It is stronger than every other monster of the place.
    for (const Placed& m : placedOf(l, category::Monster))
        if (m.row != strongest) {
            EXPECT_LT(l.entities[m.row][col::Hp] & 0xFF, boss[col::Hp] & 0xFF) << name(l, m.row);
        }
}

TEST_F(Mountain, TheLiftGateAndItsKeyAndTheTeleportsInPairs) {
    const LevelData& l = variants[0].level;
    std::set<std::string> lying;
    for (const Placed& p : placedOf(l, -2))
        if (isItemCategory(categoryOf(l, p.row))) lying.insert(name(l, p.row));
    int doors = 0;
    const auto portals = placedOf(l, category::Portal);
    for (const Placed& p : portals) {
        const int key = l.entities[p.row][col::PortalKeyItem];
        if (key <= 0) continue;
        ++doors;
        EXPECT_TRUE(lying.count(name(l, key))) << "its key lies on the map";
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
    EXPECT_EQ(pairs, 3) << "the mine mouth, the lift and the old north adit";
    const std::int16_t* marker = l.entities[l.trailer[2]];
    EXPECT_EQ(marker[col::PortalDestX], -1);
    EXPECT_EQ(occupantAt(l, marker[col::X] / 240, marker[col::Y] / 240 - 1), -1)
        << "a loaded game puts the hero above the marker";
}

TEST_F(Mountain, EveryVillagerTalksAndTheSceneryMoves) {
    const LevelData& l = variants[0].level;
    std::map<std::string, int> talkers;
    for (const Placed& v : placedOf(l, category::Villager)) {
        EXPECT_GE(l.entities[v.row][col::TalkText], 1) << name(l, v.row);
        ++talkers[name(l, v.row)];
    }
    EXPECT_GE(talkers.size(), 10u);
    int animated = 0;
    for (const Placed& p : placedOf(l, category::Scenery)) {
        const int sheet = l.kinds[l.entities[p.row][col::Kind]][kindCol::IdleSheet];
        if (l.animations[sheet][1] > 1) ++animated;
    }
    EXPECT_GE(animated, 8);
}

} // namespace
