// The texts of the five places read together, as the game reads them from the pack built from
// resources/: the first place teaches the keys and sends the player to a quest he can take at
// once, the keys are named as pressed in every place, every named villager is one person, and the
// story's threads are picked up where they lead (the ember-stone, the Ford's people sold south).
#include "content_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

using namespace contenttest;

namespace {

class Story : public CampaignTest {
  protected:
    static const LevelData& level(int place, int heroClass) { return variant(place - 1, heroClass).level; }
    static std::string intro(const LevelData& l) { return textOf(l, l.trailer[8]); }
    // The quest of a place that opens the next one.
    static int mainQuest(const LevelData& l, int place) {
        for (const auto& [t, giver] : questsOf(l))
            if (l.entities[t][col::QuestUnlocks] == place + 1) return t;
        return -1;
    }
};

// The villagers whose names are drawn on the map: the people of a place, not its guards and signs.
std::vector<Placed> people(const LevelData& l) {
    std::vector<Placed> out;
    for (const Placed& v : placedOf(l, category::Villager))
        if (l.entities[v.row][col::Flags] & flag::NameShown) out.push_back(v);
    return out;
}

// A person's own name without what he is called by ("Old Tam", "Sergeant Brom", "Bram the
// coachman"): the last word before any " the ...".
std::string ownName(std::string name) {
    if (const auto the = name.find(" the "); the != std::string::npos) name.resize(the);
    if (const auto comma = name.find(','); comma != std::string::npos) name.resize(comma);
    const auto space = name.rfind(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

// Names a player takes for one another: the same letters but for the vowels (Pell and Pell, Brom
// and Bram).
std::string soundOf(const std::string& name) {
    std::string out;
    for (char c : name) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::string("aeiouy").find(lower) == std::string::npos) out += lower;
    }
    return out;
}

TEST_F(Story, EachVillageIntroTeachesTheKeysAndSendsThePlayerToAQuestHeCanTakeAtOnce) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LevelData& l = level(1, c);
        const std::string text = intro(l);
        expectQuickItemKeys(text);
        EXPECT_NE(text.find("Enter"), std::string::npos) << "the action key: " << text;

        // The first villager the introduction names gives a quest with nothing to do first.
        int first = -1;
        std::size_t at = std::string::npos;
        for (const Placed& v : people(l))
            if (const auto pos = text.find(ownName(nameOf(l, v.row))); pos < at) at = pos, first = v.row;
        ASSERT_GE(first, 0) << "the introduction sends the player to someone: " << text;
        const std::int16_t* villager = l.entities[first];
        ASSERT_GT(villager[col::QuestTemplateCount], 0) << nameOf(l, first) << " gives no quest";
        const std::int16_t* quest = l.entities[villager[col::FirstQuestTemplate]];
        EXPECT_LE(quest[col::QuestPrerequisite], 0) << nameOf(l, first) << "'s quest waits for another";
        EXPECT_LE(quest[col::QuestRequiredLevel], l.entities[0][col::Level]) << nameOf(l, first);

        // A weapon whose shots outdo its blows by far: the introduction warns of fighting up close.
        for (const Placed& w : placedOf(l, category::Weapon)) {
            const std::int16_t* weapon = l.entities[w.row];
            if (weapon[col::RequiredClass] != c || weapon[col::ShotTemplateCount] <= 0) continue;
            const int shot = -l.entities[weapon[col::FirstShotTemplate]][col::EffectAmount1];
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (2 * weapon[col::MaxDamage] < shot) {
                EXPECT_NE(lower.find("up close"), std::string::npos) << nameOf(l, w.row) << ": " << text;
            }
        }
    }
}

TEST_F(Story, EveryIntroNamesTheKeysAsPressed) {
    for (int p = 1; p <= kPlaces; ++p)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(std::string(kPlaceNames[p - 1]) + " " + std::to_string(c));
            const std::string text = intro(level(p, c));
            if (findWord(text, "Z") != std::string::npos || text.find("pad") != std::string::npos)
                expectQuickItemKeys(text);
        }
}

TEST_F(Story, EveryNamedVillagerIsOnePerson) {
    // Those who go from place to place: the same person in each, by the same name.
    const std::set<std::string> travellers = {};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        std::map<std::string, std::pair<int, std::string>> sounds; // sound -> place, name
        for (int p = 1; p <= kPlaces; ++p)
            for (const Placed& v : people(level(p, c))) {
                const std::string name = ownName(nameOf(level(p, c), v.row));
                const auto [seen, added] = sounds.emplace(soundOf(name), std::pair{p, name});
                if (added || seen->second.first == p) continue;
                EXPECT_TRUE(seen->second.second == name && travellers.count(name))
                    << name << " in the " << kPlaceNames[p - 1] << " and " << seen->second.second
                    << " in the " << kPlaceNames[seen->second.first - 1] << " sound like one person";
            }
    }
}

TEST_F(Story, TheEmberStoneGoesWhereTheCampSendsIt) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The camp's main quest takes the stone from the hero: the arena's introduction says who
        // has it, and the hero of a fresh start there does not carry it.
        const LevelData& camp = level(4, c);
        const int handed = mainQuest(camp, 4);
        ASSERT_GT(handed, 0);
        const std::string stone = nameOf(camp, camp.entities[handed][col::QuestRequiredItem]);
        const std::string keeper = nameOf(camp, camp.entities[handed][col::QuestOwner]);
        ASSERT_EQ(stone, "Ember-Stone");
        const int reward = camp.entities[handed][col::QuestRewardItem];
        EXPECT_TRUE(reward <= 0 || nameOf(camp, reward) != stone) << "the stone stays with " << keeper;
        const LevelData& arena = level(5, c);
        const std::string text = intro(arena);
        EXPECT_NE(text.find(keeper + " has taken the ember-stone"), std::string::npos) << text;
        const std::int16_t* hero = arena.entities[0];
        for (int s = hero[col::FirstInventory]; s < hero[col::FirstInventory] + hero[col::InventorySize]; ++s)
            if (arena.entities[s][col::Kind] >= 0) {
                EXPECT_NE(nameOf(arena, s), stone);
            }
    }
}

TEST_F(Story, TheFordsPeopleSoldSouthAreFoundInTheArenaCity) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The camp says they were sold south; in the arena city a quest asks for what frees them,
        // and it lies on the map to be found.
        const LevelData& camp = level(4, c);
        EXPECT_NE(
            textOf(camp, camp.entities[mainQuest(camp, 4)][col::QuestDoneText]).find("Ford's people south"),
            std::string::npos);
        const LevelData& arena = level(5, c);
        std::set<std::string> lying;
        for (const Placed& p : placedOf(arena, -2))
            if (isItemCategory(categoryOf(arena, p.row))) lying.insert(nameOf(arena, p.row));
        int found = 0;
        for (const auto& [t, giver] : questsOf(arena)) {
            const std::int16_t* q = arena.entities[t];
            found += textOf(arena, q[col::QuestTakeText]).find("Hollin Ford") != std::string::npos &&
                     q[col::QuestRequiredItem] > 0 && lying.count(nameOf(arena, q[col::QuestRequiredItem]));
        }
        EXPECT_GE(found, 1) << "a quest of the Ford's people asks for something to be found";
        // One of the Ford's children is there, and says so.
        int children = 0;
        for (const Placed& v : people(arena))
            children += textOf(arena, arena.entities[v.row][col::TalkText]).find("from Hollin Ford") !=
                        std::string::npos;
        EXPECT_GE(children, 1);
    }
}

} // namespace
