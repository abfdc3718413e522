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

class Mountain : public PlaceTest<3> {};

TEST_F(Mountain, EveryVariantIsSoundAndAsRichAsAPlaceOfTheCampaign) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        expectSoundLevel(variants[c], c, kLevel);
        expectAsRichAsAPlace(variants[c].level);
        // Most of what it shows is its own: the mountain's pictures are numbered 5400 to 5599, its
        // overlays groups 36 and 37 of the set, pictures 6200 onward.
        expectOwnLook(variants[c], {5400, 5600, 36, 40, {"Stonewatch Hold"}});
    }
}

TEST_F(Mountain, EachVariantOffersOnlyWhatItsHeroMayUseAndGearOfTheStage) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectOnlyItsHerosItems(l, c);
        const Stock stock = stockOf(l, 3); // past the village's
        EXPECT_EQ(stock.traders, 1) << "the smith";
        EXPECT_TRUE(stock.weapon) << "a weapon of the class's own";
        // Per class: the Rogue's stealth (worn anywhere in the variant), the Huntress's arrows, the
        // Enchantress's mana.
        bool stealth = false;
        for (int r = 1; r < l.entityCount; ++r)
            if (l.entities[r][col::Kind] >= 0 && isWearableCategory(categoryOf(l, r)))
                for (const auto& pair : kEffectPairs)
                    stealth =
                        stealth || (l.entities[r][pair[0]] == col::Stealth && l.entities[r][pair[1]] > 0);
        if (c == 1) {
            EXPECT_TRUE(stealth) << "gear that raises STL";
        }
        if (c == 1 || c == 2) {
            EXPECT_TRUE(stock.shots) << "knives or arrows to buy";
        }
        if (c == 3) {
            EXPECT_TRUE(stock.manaWeapon && stock.manaDraught)
                << "a staff whose shots cost mana, and draughts for it";
        }
    }
}

TEST_F(Mountain, SideQuestsOneAfterAnotherAndTheMainQuestOpensTheCamp) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const QuestTally quests = questTally(l, kLevel);
        EXPECT_EQ(quests.main, 1);
        EXPECT_GE(quests.side, 2);
        EXPECT_GE(quests.after, 1) << "a side quest with a prerequisite";
        // The way on: a villager and a portal that travel to level 4 once it is open.
        EXPECT_GE(waysOn(l, kLevel), 1);
    }
}

TEST_F(Mountain, MonstersOfLevelsSixToNineAndTheStrongestHoldsWhatOpensTheWay) {
    const LevelData& l = variants[0].level;
    expectMonstersArmedAndLooted(l);
    const Monsters monsters = monstersOf(l);
    EXPECT_EQ(monsters.levels, (std::set<int>{6, 7, 8, 9}));
    ASSERT_GT(monsters.strongest, 0);
    EXPECT_EQ(l.entities[monsters.strongest][col::Level], 9);
    // The main quest asks for what the final encounter leaves, and it is stronger than every other
    // monster of the place.
    expectBossHoldsTheWayOn(l, monsters.strongest, kLevel);
}

TEST_F(Mountain, TheLiftGateAndItsKeyAndTheTeleportsInPairs) {
    const LevelData& l = variants[0].level;
    EXPECT_EQ(lockedDoorKeys(l).size(), 1u);
    EXPECT_EQ(portalPairs(l), 3) << "the mine mouth, the lift and the old north adit";
    expectMarkerLeavesRoomAbove(l);
}

TEST_F(Mountain, EveryVillagerTalksAndTheSceneryMoves) {
    const LevelData& l = variants[0].level;
    const auto villagers = talkingVillagers(l);
    EXPECT_GE(std::set<std::string>(villagers.begin(), villagers.end()).size(), 10u);
    EXPECT_GE(animatedScenery(l), 8);
}

} // namespace
