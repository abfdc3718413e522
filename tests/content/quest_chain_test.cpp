// The quests of every place as the game reads them from the pack built from resources/. Handing in
// the quest that opens the next place empties the quest log and ends quest dealing in the place,
// so a player going straight for it must not lose gear by surprise: every quest that pays gear
// comes before it (it is offered only once they are done), and it pays gear itself, the climax of
// the place. A quest pays gear to every hero or to none.
#include "content_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace contenttest;

namespace {

class QuestChains : public CampaignTest {};

// A weapon the hero wields (not knives or arrows thrown from the quick slot) or something worn.
bool isGear(const LevelData& l, int row) {
    if (row <= 0) return false;
    const int cat = categoryOf(l, row);
    return isWearableCategory(cat) ||
           (cat == category::Weapon && !(l.entities[row][col::Flags] & flag::ShotItem));
}

// The quest template of each quest id on the map.
std::map<int, int> templatesById(const LevelData& l) {
    std::map<int, int> out;
    for (const auto& [t, giver] : questsOf(l))
        out[l.entities[t][col::QuestId]] = t;
    return out;
}

TEST_F(QuestChains, EveryQuestPayingGearComesBeforeTheOneThatClosesThePlaceAndThatOnePaysGear) {
    for (int p = 0; p < kPlaces; ++p)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(std::string(kPlaceNames[p]) + ", class " + std::to_string(c));
            const LevelData& l = variant(p, c).level;
            const auto byId = templatesById(l);
            int closing = -1;
            for (const auto& [id, t] : byId)
                if (l.entities[t][col::QuestUnlocks] > 0) {
                    EXPECT_EQ(closing, -1) << "one quest closes the place";
                    closing = t;
                }
            ASSERT_GE(closing, 0);
            EXPECT_TRUE(isGear(l, l.entities[closing][col::QuestRewardItem]))
                << "\"" << nameOf(l, closing) << "\" pays "
                << (l.entities[closing][col::QuestRewardItem] > 0
                        ? nameOf(l, l.entities[closing][col::QuestRewardItem])
                        : std::string("no item"));
            // What must be done before it is offered: its prerequisite, that one's, and so on.
            std::set<int> before;
            for (int id = l.entities[closing][col::QuestPrerequisite]; id > 0;) {
                const auto found = byId.find(id);
                ASSERT_NE(found, byId.end()) << "a prerequisite of the place";
                ASSERT_TRUE(before.insert(id).second) << "the chain runs round";
                id = l.entities[found->second][col::QuestPrerequisite];
            }
            for (const auto& [id, t] : byId)
                if (t != closing && isGear(l, l.entities[t][col::QuestRewardItem])) {
                    EXPECT_TRUE(before.count(id))
                        << "\"" << nameOf(l, t) << "\" pays "
                        << nameOf(l, l.entities[t][col::QuestRewardItem]) << " and is lost once \""
                        << nameOf(l, closing) << "\" is handed in";
                }
        }
}

TEST_F(QuestChains, AQuestPaysGearToEveryHeroOrToNone) {
    for (int p = 0; p < kPlaces; ++p) {
        SCOPED_TRACE(kPlaceNames[p]);
        std::map<std::string, std::set<int>> gearFor; // quest title -> classes it pays gear to
        std::set<std::string> titles;
        for (int c = 0; c < 4; ++c) {
            const LevelData& l = variant(p, c).level;
            for (const auto& [t, giver] : questsOf(l)) {
                const std::string title = textOf(l, l.entities[t][col::Name]);
                titles.insert(title);
                if (isGear(l, l.entities[t][col::QuestRewardItem])) gearFor[title].insert(c);
            }
        }
        for (const std::string& title : titles) {
            const std::size_t n = gearFor.count(title) ? gearFor[title].size() : 0;
            EXPECT_TRUE(n == 0 || n == 4)
                << "\"" << title << "\" pays gear to " << n << " of the four heroes";
        }
    }
}

// Not every quest is "bring so many of what a monster leaves": some ask for a thing found behind a
// locked door or through a portal, carried from one villager to another, or found by exploring,
// which no monster leaves. A place's quest log holds 8 quests, so a place with 8 already gains
// another shape only by rewriting one of its own.
TEST_F(QuestChains, EachPlaceHasQuestsOfOtherShapesThanAMonstersLeavings) {
    struct Case {
        int place;
        int atLeast;
    };
    const Case cases[] = {
        {0, 2}, // the flour carried from the mill, Pip's stone in the ring of standing stones
        {1, 2}, // the lamp behind the crypt's door, Nim's whistle by the far hollow oak
        {2, 1}, // Tobin's survey behind the lift gate (its log is full)
        {3, 2}, // Mags's bundle carried to the captives, Bryn's badge through the tunnel
        {4, 2}, // the guild's ledger behind the grate, the Chain Key of the Ford's people in the pens
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(kPlaceNames[k.place]);
        for (int c = 0; c < 4; ++c) {
            const LevelData& l = variant(k.place, c).level;
            std::set<std::string> leftByMonsters;
            for (const Placed& m : placedOf(l, category::Monster))
                for (int i = 0; i < l.entities[m.row][col::LootTemplateCount]; ++i)
                    leftByMonsters.insert(nameOf(l, l.entities[m.row][col::FirstLootTemplate] + i));
            const auto found = foundOnThePlace(l);
            int other = 0;
            for (const auto& [t, giver] : questsOf(l)) {
                const int need = l.entities[t][col::QuestRequiredItem];
                if (need <= 0 || leftByMonsters.count(nameOf(l, need))) continue;
                ++other;
                EXPECT_GE(found.count(nameOf(l, need)) ? found.at(nameOf(l, need)) : 0,
                          l.entities[t][col::QuestRequiredCount])
                    << nameOf(l, need) << " lies on the map";
            }
            EXPECT_GE(other, k.atLeast) << "class " << c;
            EXPECT_LE(static_cast<int>(questsOf(l).size()), 8) << "the quest log holds 8";
        }
    }
}

} // namespace
