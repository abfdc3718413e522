// The traders of the whole campaign, as the game reads them from the pack built from resources/:
// what they sell is worth the walk (not given away in the same place, a step up on the quest gear
// of the places before), the dearest piece is within reach of a place's quest money, the draughts
// climb in one scheme of names, pictures and prices, and the arena sells to a hero of level 9.
#include "content_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace contenttest;

namespace {

class Shops : public CampaignTest {
  protected:
    static const LevelData& level(int place, int c) { return variant(place, c).level; }
};

// Weapons and armour: what is worn, not used up.
bool isGear(const LevelData& l, int row) {
    const int cat = categoryOf(l, row);
    if (cat == category::Weapon) return !(l.entities[row][col::Flags] & (flag::ShotItem | flag::NotUsable));
    return isWearableCategory(cat);
}

// Damage per 10 clock units: the shots' damage when it shoots, else the mean of its melee range.
double weaponPower(const LevelData& l, int row) {
    const std::int16_t* w = l.entities[row];
    double damage = (w[col::MinDamage] + w[col::MaxDamage]) / 2.0;
    if (w[col::ShotTemplateCount] > 0) {
        damage = 0;
        for (int t = w[col::FirstShotTemplate]; t < w[col::FirstShotTemplate] + w[col::ShotTemplateCount];
             ++t)
            if (l.entities[t][col::EffectStat1] == col::Hp) damage -= l.entities[t][col::EffectAmount1];
    }
    return damage * 10.0 / std::max<int>(1, w[col::AttackDelay]);
}

int effect(const LevelData& l, int row, int stat) {
    int sum = 0;
    for (const auto& pair : kEffectPairs)
        if (l.entities[row][pair[0]] == stat) sum += l.entities[row][pair[1]];
    return sum;
}

// What a piece is measured by: weapons by damage per 10 clock units, armour by defence.
double worth(const LevelData& l, int row) {
    return categoryOf(l, row) == category::Weapon ? weaponPower(l, row) : effect(l, row, col::Def);
}

std::vector<int> stockRows(const LevelData& l) {
    std::vector<int> out;
    for (const Placed& v : placedOf(l, category::Villager))
        for (int s = l.entities[v.row][col::FirstShopRow];
             l.entities[v.row][col::ShopSize] > 0 &&
             s < l.entities[v.row][col::FirstShopRow] + l.entities[v.row][col::ShopSize];
             ++s)
            out.push_back(s);
    return out;
}

std::vector<int> rewardRows(const LevelData& l) {
    std::vector<int> out;
    for (const auto& [t, giver] : questsOf(l))
        if (l.entities[t][col::QuestRewardItem] > 0) out.push_back(l.entities[t][col::QuestRewardItem]);
    return out;
}

int questMoney(const LevelData& l) {
    int sum = 0;
    for (const auto& [t, giver] : questsOf(l))
        sum += l.entities[t][col::QuestRewardMoney];
    return sum;
}

std::string itemKey(const LevelData& l, int row) {
    return std::to_string(l.entities[row][col::Kind]) + ":" + nameOf(l, row);
}

TEST_F(Shops, NoTraderSellsGearItsPlaceGivesAwayAndTheCompilerWouldSaySo) {
    EXPECT_TRUE(built->warnings.empty()) << joined(built->warnings);
    for (int p = 0; p < kPlaces; ++p)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(std::string(kPlaceNames[p]) + ", class " + std::to_string(c));
            const LevelData& l = level(p, c);
            std::set<std::string> given;
            for (const Placed& item : placedOf(l, -2))
                if (isItemCategory(categoryOf(l, item.row)) && isGear(l, item.row))
                    given.insert(itemKey(l, item.row));
            for (const int r : rewardRows(l))
                if (isGear(l, r)) given.insert(itemKey(l, r));
            for (const int s : stockRows(l))
                if (isGear(l, s)) {
                    EXPECT_FALSE(given.count(itemKey(l, s))) << nameOf(l, s) << " is given away here";
                }
        }
}

TEST_F(Shops, EveryShopPieceIsAStepUpOnTheQuestGearOfThePlacesBefore) {
    for (int c = 0; c < 4; ++c) {
        // The best quest reward of each sort (weapon, body, head, shield) the hero has had so far.
        std::map<int, double> best;
        std::map<int, std::string> bestName;
        for (int p = 0; p < kPlaces; ++p) {
            const LevelData& l = level(p, c);
            for (const int s : stockRows(l)) {
                const int cat = categoryOf(l, s);
                if (!isGear(l, s) || !best.count(cat)) continue;
                EXPECT_GT(worth(l, s), best[cat]) << kPlaceNames[p] << ", class " << c << ": " << nameOf(l, s)
                                                  << " is no step up on " << bestName[cat];
            }
            for (const int r : rewardRows(l)) {
                const int cat = categoryOf(l, r);
                if (isGear(l, r) && (!best.count(cat) || worth(l, r) > best[cat]))
                    best[cat] = worth(l, r), bestName[cat] = nameOf(l, r);
            }
        }
    }
}

TEST_F(Shops, TheQuestMoneyOfAPlacePaysForItsDearestPieceAndNotMuchMore) {
    for (int p = 0; p < kPlaces; ++p)
        for (int c = 0; c < 4; ++c) {
            const LevelData& l = level(p, c);
            int dearest = 0;
            for (const int s : stockRows(l))
                if (isGear(l, s)) dearest = std::max(dearest, 3 * l.entities[s][col::Price]);
            const int money = questMoney(l);
            EXPECT_LE(dearest, money) << kPlaceNames[p] << ", class " << c;
            EXPECT_GE(2 * dearest, money)
                << kPlaceNames[p] << ", class " << c << ": nothing worth saving for";
        }
}

// Every draught of the campaign, wherever it is, by name.
struct Draught {
    int stat = 0, amount = 0, price = 0, picture = 0;
};

TEST_F(Shops, DraughtsClimbInStagesOfOneNameEachWithItsOwnPictureAndPrice) {
    std::map<std::string, Draught> draughts;
    for (int p = 0; p < kPlaces; ++p)
        for (int c = 0; c < 4; ++c) {
            const Variant& v = variant(p, c);
            const LevelData& l = v.level;
            for (int r = 1; r < l.entityCount; ++r) {
                if (l.entities[r][col::Kind] < 0 || categoryOf(l, r) != category::Consumable) continue;
                const int stat = l.entities[r][col::EffectStat1];
                const int sheet = l.kinds[l.entities[r][col::Kind]][kindCol::IdleSheet];
                const Draught d{stat, l.entities[r][col::EffectAmount1], l.entities[r][col::Price],
                                v.pictureIds[l.tileTypeCount + sheet]};
                auto [it, fresh] = draughts.emplace(nameOf(l, r), d);
                EXPECT_TRUE(fresh || (it->second.amount == d.amount && it->second.price == d.price &&
                                      it->second.picture == d.picture))
                    << nameOf(l, r) << " is not the same draught everywhere";
            }
        }
    // Per stat, the stages in order of strength: "<Stage> Healing", "<Stage> Mana".
    std::map<int, std::vector<std::pair<std::string, Draught>>> byStat;
    for (const auto& [name, d] : draughts)
        byStat[d.stat].push_back({name, d});
    ASSERT_EQ(byStat.size(), 2u) << "healing and mana";
    const std::map<int, std::string> line = {{col::Hp, "Healing"}, {col::Mp, "Mana"}};
    std::map<int, std::vector<std::string>> stages;
    std::set<int> pictures;
    for (auto& [stat, list] : byStat) {
        std::sort(list.begin(), list.end(),
                  [](auto& a, auto& b) { return a.second.amount < b.second.amount; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& [name, d] = list[i];
            const std::size_t space = name.find(' ');
            ASSERT_NE(space, std::string::npos) << name;
            EXPECT_EQ(name.substr(space + 1), line.at(stat)) << name;
            stages[stat].push_back(name.substr(0, space));
            EXPECT_TRUE(pictures.insert(d.picture).second) << name << " shares its picture";
            if (i > 0) {
                EXPECT_GT(d.amount, list[i - 1].second.amount)
                    << name << " is no stronger than " << list[i - 1].first;
                EXPECT_GT(d.price, list[i - 1].second.price)
                    << name << " costs no more than " << list[i - 1].first;
            }
        }
    }
    EXPECT_GE(stages[col::Hp].size(), 5u) << "a stage a place";
    EXPECT_EQ(stages[col::Hp], stages[col::Mp]) << "the same stage names for healing and mana";
}

TEST_F(Shops, TheArenaSellsEveryHeroOfLevelNineSomething) {
    // A hero who left some tasks undone on the way arrives a level below the completionist's ten.
    for (int c = 0; c < 4; ++c) {
        const LevelData& l = level(4, c);
        std::set<int> levels;
        bool forNine = false;
        for (const int s : stockRows(l))
            if (isGear(l, s)) forNine = forNine || l.entities[s][col::RequiredLevel] <= 9;
        for (int r = 1; r < l.entityCount; ++r)
            if (l.entities[r][col::Kind] >= 0 && isItemCategory(categoryOf(l, r)) && isGear(l, r) &&
                l.entities[r][col::RequiredLevel] > 0)
                levels.insert(l.entities[r][col::RequiredLevel]);
        EXPECT_TRUE(forNine) << "class " << c;
        EXPECT_GE(levels.size(), 2u) << "class " << c << ": the arena's gear needs levels of a spread";
    }
}

} // namespace
