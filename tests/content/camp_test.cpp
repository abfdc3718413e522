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

class Camp : public PlaceTest<4> {
  protected:
    // The monsters on the map by name, with the packed HP of the first of each.
    static std::map<std::string, int> monsterHp(const LevelData& l) {
        std::map<std::string, int> out;
        for (const Placed& m : placedOf(l, category::Monster))
            out.emplace(nameOf(l, m.row), l.entities[m.row][col::Hp] & 0xFF);
        return out;
    }
};

TEST_F(Camp, EveryVariantIsSoundAndAsRichAsAPlaceOfTheCampaign) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        expectSoundLevel(variants[c], c, kLevel);
        expectAsRichAsAPlace(variants[c].level);
        // The camp's pictures are numbered 5600 to 5799; its overlays are groups 61 and 62 of the
        // set, pictures 6300 to 6307.
        expectOwnLook(variants[c], {5600, 5800, 61, 40, {"war camp"}});
    }
}

TEST_F(Camp, TheSmugglerSellsEachHeroGearOfItsOwnWayOfFighting) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectOnlyItsHerosItems(l, c);
        const Stock stock = stockOf(l, 6); // past the mountain's gear
        EXPECT_EQ(stock.traders, 1) << "Mags the smuggler";
        EXPECT_TRUE(stock.weapon) << "a weapon of the class's own";
        EXPECT_TRUE(stock.manaDraught);
        if (c == 1) {
            EXPECT_TRUE(stock.stealth) << "a cloak that raises STL";
        }
        if (c == 1 || c == 2) {
            EXPECT_TRUE(stock.shots) << "knives or arrows to buy";
        }
        if (c == 3) {
            EXPECT_TRUE(stock.manaWeapon) << "a staff whose shots cost mana";
        }
    }
}

TEST_F(Camp, SideQuestsOneAfterAnotherAndTheEmberStoneOpensTheArenaCity) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const QuestTally quests = questTally(l, kLevel);
        EXPECT_EQ(quests.main, 1);
        EXPECT_GE(quests.side, 3);
        EXPECT_GE(quests.after, 1) << "a side quest with a prerequisite";
        // The way on: Edda and the south gate, once the arena city is open.
        EXPECT_EQ(waysOn(l, kLevel), 2);
    }
}

TEST_F(Camp, MonstersOfLevelsNineToTwelveAndTheWarchiefHoldsTheEmberStone) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectMonstersArmedAndLooted(l);
        const Monsters monsters = monstersOf(l);
        EXPECT_EQ(monsters.levels, (std::set<int>{9, 10, 11, 12}));
        ASSERT_GT(monsters.strongest, 0);
        EXPECT_EQ(nameOf(l, monsters.strongest), "Warchief Skarn");
        expectBossHoldsTheWayOn(l, monsters.strongest, kLevel);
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
    const auto keys = lockedDoorKeys(l);
    EXPECT_EQ(keys.size(), 1u);
    for (int key : keys)
        EXPECT_EQ(nameOf(l, key), "Stockade Key");
    EXPECT_EQ(portalPairs(l), 1) << "the smugglers' tunnel";
    expectMarkerLeavesRoomAbove(l);
}

TEST_F(Camp, EveryVillagerTalksAndTheSceneryMoves) {
    const LevelData& l = variants[0].level;
    const auto villagers = talkingVillagers(l);
    EXPECT_GE(std::set<std::string>(villagers.begin(), villagers.end()).size(), 7u)
        << "few: prisoners, a deserter, a smuggler";
    EXPECT_GE(animatedScenery(l), 8);
}

} // namespace
