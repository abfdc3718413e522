// The bosses of the campaign, as the game reads them from the pack built from resources/, for each
// hero: each place ends with the named monster that holds the way on (what the quest opening the
// next place asks for, or at the arena what ends the game); it is the hardest monster of its place, the
// only one that may stand at the most HP a creature can lose, and each place's is harder than the
// last, so that the arena's is the hardest of the game.
#include "content_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace contenttest;

namespace {

constexpr int kPlaces = 5;
// A creature's HP modifier goes no lower than -205: HP above that could never be taken away, so
// 205 is the ceiling of a monster's HP.
constexpr int kHpCeiling = 205;

int baseOf(const LevelData& l, int row, int column) {
    return l.entities[row][column] & 0xFF;
}

// How hard a monster is to bring down: what it can lose, times what shields it from each blow.
int hardness(const LevelData& l, int row) {
    return baseOf(l, row, col::Hp) * (baseOf(l, row, col::Def) + 1);
}

bool showsItsName(const LevelData& l, int row) {
    return (l.entities[row][col::Flags] & flag::NameShown) != 0;
}

// The place's last fight: the named monster that leaves what the way-on quest asks for; where
// common monsters leave that (the village's pelts), the place's one named monster. -1: none.
int finalBoss(const LevelData& l, int level) {
    std::string wanted;
    for (const auto& [t, giver] : questsOf(l))
        if (l.entities[t][col::QuestUnlocks] == level + 1)
            wanted = nameOf(l, l.entities[t][col::QuestRequiredItem]);
    int holder = -1, named = -1, namedCount = 0;
    for (const Placed& m : placedOf(l, category::Monster)) {
        const std::int16_t* monster = l.entities[m.row];
        if (!showsItsName(l, m.row)) continue;
        if (monster[col::LootTemplateCount] > 0 && nameOf(l, monster[col::FirstLootTemplate]) == wanted)
            holder = m.row;
        if (named < 0 || nameOf(l, named) != nameOf(l, m.row)) named = m.row, ++namedCount;
    }
    if (holder > 0) return holder;
    return namedCount == 1 ? named : -1;
}

class Bosses : public CampaignTest {};

TEST_F(Bosses, EachPlaceEndsWithItsHardestMonsterAndTheyClimbToTheArena) {
    const char* heroes[] = {"warrior", "rogue", "huntress", "enchantress"};
    for (int c = 0; c < 4; ++c) {
        int lastHardness = 0;
        std::string lastBoss = "none";
        for (int p = 0; p < kPlaces; ++p) {
            SCOPED_TRACE(std::string(heroes[c]) + ", place " + std::to_string(p + 1));
            const LevelData& l = variant(p, c).level;
            const int boss = finalBoss(l, p + 1);
            ASSERT_GT(boss, 0) << "no monster leaves what the way on asks for";
            const std::string bossName = nameOf(l, boss);
            const int bossHardness = hardness(l, boss);
            EXPECT_LE(baseOf(l, boss, col::Hp), kHpCeiling) << bossName;
            for (const Placed& m : placedOf(l, category::Monster)) {
                if (nameOf(l, m.row) == bossName) continue;
                EXPECT_LT(baseOf(l, m.row, col::Hp), kHpCeiling) << nameOf(l, m.row) << " at the HP ceiling";
                EXPECT_LT(hardness(l, m.row), bossHardness) << nameOf(l, m.row) << " against " << bossName;
            }
            EXPECT_GT(bossHardness, lastHardness) << bossName << " against " << lastBoss;
            lastHardness = bossHardness, lastBoss = bossName;
        }
    }
}

} // namespace
