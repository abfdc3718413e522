// The arena city, level 5, as the game reads it from the pack built from resources/: the four
// class variants decode to exactly their length and are as rich as a place of the campaign must
// be; the four rounds of the games follow one another and open the arena's gates in turn; the last
// round finishes the game with a closing text of the hero's own; the master trader sells each
// hero the game's best gear; the undercroft's grate and its key; Kastor is the final encounter.
#include "content_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace contenttest;

namespace {

constexpr int kGameFinished = 6;

class Arena : public PlaceTest<5> {
  protected:
    static std::string name(const LevelData& l, int row) { return nameOf(l, row); }
    static const Placed* named(const std::vector<Placed>& all, const LevelData& l, const std::string& n) {
        for (const Placed& p : all)
            if (name(l, p.row) == n) return &p;
        return nullptr;
    }
    // The row of the villager of that name on the map, or -1.
    static int villager(const LevelData& l, const std::string& n) {
        const auto all = placedOf(l, category::Villager);
        const Placed* v = named(all, l, n);
        return v ? v->row : -1;
    }
    // The quest templates a villager gives, in the order it offers them.
    static std::vector<int> questsOf(const LevelData& l, int villager) {
        std::vector<int> out;
        for (int i = 0; i < l.entities[villager][col::QuestTemplateCount]; ++i)
            out.push_back(l.entities[villager][col::FirstQuestTemplate] + i);
        return out;
    }
};

TEST_F(Arena, EveryVariantIsSoundAndAsRichAsAPlaceOfTheCampaign) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        expectSoundLevel(variants[c], c, kLevel);
        expectAsRichAsAPlace(l);
        // Most of what it shows is its own: the arena's pictures are numbered 5800 to 5999, its
        // overlays groups 86 and 87.
        expectOwnLook(variants[c], {5800, 6000, 86, 30, {"Master Corvane", "ember-stone"}});
        EXPECT_GE(ownPictures(variants[c], l.tileTypeCount, l.tileTypeCount + l.animationCount, 5800, 6000),
                  30)
            << "sheets of its own";
    }
}

TEST_F(Arena, TheRoundsFollowOneAnotherAndEachOpensTheNextGate) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const int master = villager(l, "Master Corvane");
        ASSERT_GT(master, 0);
        const auto rounds = questsOf(l, master);
        ASSERT_EQ(rounds.size(), 4u);
        // Each round waits for the one before; only the last finishes the game.
        for (std::size_t k = 0; k < rounds.size(); ++k) {
            const std::int16_t* q = l.entities[rounds[k]];
            EXPECT_EQ(q[col::QuestPrerequisite], k ? l.entities[rounds[k - 1]][col::QuestId] : 0) << k;
            EXPECT_EQ(q[col::QuestUnlocks], k + 1 == rounds.size() ? kGameFinished : 0) << k;
        }
        // The four gates of the yard: the first always open, each other one shut until the round
        // before it is done; each leads onto a floor where a champion holds that round's prize.
        const auto portals = placedOf(l, category::Portal);
        const char* gates[] = {"First Gate", "Second Gate", "Third Gate", "Grand Gate"};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(gates[k]);
            const Placed* gate = named(portals, l, gates[k]);
            ASSERT_NE(gate, nullptr);
            const std::int16_t* g = l.entities[gate->row];
            EXPECT_EQ(g[col::PortalRequiredQuest], k ? l.entities[rounds[k - 1]][col::QuestId] : 0);
            ASSERT_GE(g[col::PortalDestX], 0);
            // The champion of the round stands within a few cells of where the gate lands.
            const int prize = l.entities[rounds[k]][col::QuestRequiredItem];
            bool guarded = false;
            for (const Placed& m : placedOf(l, category::Monster)) {
                const std::int16_t* monster = l.entities[m.row];
                if (monster[col::LootTemplateCount] == 1 &&
                    name(l, monster[col::FirstLootTemplate]) == name(l, prize))
                    guarded = guarded || (std::abs(m.x - g[col::PortalDestX]) <= 8 &&
                                          std::abs(m.y - g[col::PortalDestY]) <= 8);
            }
            EXPECT_TRUE(guarded) << name(l, prize) << " is left by a champion behind this gate";
        }
    }
}

TEST_F(Arena, TheLastRoundEndsTheStoryInEachHerosOwnWords) {
    std::set<std::string> endings;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const int master = villager(l, "Master Corvane");
        ASSERT_GT(master, 0);
        const std::string ending = textOf(l, l.entities[questsOf(l, master).back()][col::QuestDoneText]);
        // It tells how the wayfire of Hollin Ford burns again, and that the story is over.
        for (const char* says : {"ember-stone", "Cairn Hill", "wayfire", "Hollin Ford", "The End."})
            EXPECT_NE(ending.find(says), std::string::npos) << says << " in: " << ending;
        EXPECT_LE(ending.size(), 546u);
        endings.insert(ending);
    }
    EXPECT_EQ(endings.size(), 4u) << "each hero's ending is its own";
}

TEST_F(Arena, TheMasterTraderSellsEachHeroTheBestGearOfTheGame) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = variants[c].level;
        const int ulric = villager(l, "Ulric");
        ASSERT_GT(ulric, 0);
        const std::int16_t* v = l.entities[ulric];
        bool weapon = false, second = false;
        for (int i = 0; i < v[col::ShopSize]; ++i) {
            const int s = v[col::FirstShopRow] + i;
            const std::int16_t* item = l.entities[s];
            if (item[col::RequiredClass] >= 0) {
                EXPECT_EQ(item[col::RequiredClass], c) << name(l, s);
            }
            if (categoryOf(l, s) == category::Weapon && !(item[col::Flags] & flag::ShotItem)) {
                weapon = true;
                // Past the camp's gear (level 7), yet open to a hero who arrives at 9.
                EXPECT_EQ(item[col::RequiredLevel], 9) << name(l, s);
            } else if (item[col::RequiredClass] == c) {
                second = true; // armour, or the knives and arrows the Rogue and the Huntress buy
            }
        }
        EXPECT_TRUE(weapon && second);
        // The rounds' prizes are the class's own too: the third is a weapon past the trader's.
        const int master = villager(l, "Master Corvane");
        ASSERT_GT(master, 0);
        for (int t : questsOf(l, master)) {
            const int reward = l.entities[t][col::QuestRewardItem];
            if (reward <= 0) continue;
            EXPECT_EQ(l.entities[reward][col::RequiredClass], c) << name(l, reward);
        }
    }
}

TEST_F(Arena, SideQuestsTheUndercroftGrateAndKastorAtTheEnd) {
    const LevelData& l = variants[0].level;
    const Monsters monsters = monstersOf(l);
    ASSERT_FALSE(monsters.levels.empty());
    EXPECT_EQ(*monsters.levels.begin(), 12);
    EXPECT_EQ(*monsters.levels.rbegin(), 16);
    ASSERT_GT(monsters.strongest, 0);
    EXPECT_EQ(name(l, monsters.strongest), "Kastor");
    EXPECT_EQ(l.entities[monsters.strongest][col::Level], 16);
    std::map<std::string, int> found = foundOnThePlace(l);

    // Side quests: every one asks for what monsters leave or what lies about, enough of it, one
    // waits for another.
    int side = 0, after = 0;
    for (const Placed& v : placedOf(l, category::Villager)) {
        if (name(l, v.row) == "Master Corvane") continue;
        for (int t : questsOf(l, v.row)) {
            const std::int16_t* q = l.entities[t];
            ++side;
            after += q[col::QuestPrerequisite] > 0;
            const std::string need = name(l, q[col::QuestRequiredItem]);
            EXPECT_GE(found[need], q[col::QuestRequiredCount]) << need;
        }
    }
    EXPECT_GE(side, 3);
    EXPECT_GE(after, 1);

    // The grate: locked, with a refusal, its key lying on the map.
    EXPECT_EQ(lockedDoorKeys(l).size(), 1u);
    // Travel back along the roads: a villager who takes the hero to the earlier places.
    int travel = 0;
    for (const Placed& v : placedOf(l, category::Villager))
        travel += l.entities[v.row][col::TravelUnlockNeeded] == kLevel &&
                  l.entities[v.row][col::TravelDestination] < kLevel;
    EXPECT_EQ(travel, 1);
    // Villagers talk, and there are many of them.
    EXPECT_GE(talkingVillagers(l).size(), 15u);
}

} // namespace
