// The level compiler on a small place: what the four resources hold, read back through the game's
// own decoder with the class rule.
#include "content_support.h"

#include "model/column_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace contenttest;

namespace {

class Meadow : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture.write(dir.path);
        buildResources(dir.path, built);
        ASSERT_TRUE(built.ok) << joined(built.errors);
        for (int c = 0; c < 4; ++c)
            loadVariant(built.pack, c, 1, variants[c]);
    }
    // The row standing on a cell, in a variant.
    const std::int16_t* at(int c, int x, int y) {
        const int o = occupantAt(variants[c].level, x, y);
        EXPECT_GE(o, 0) << "nothing at " << x << "," << y;
        return o >= 0 ? variants[c].level.entities[o] : nullptr;
    }
    Fixture fixture;
    TempDir dir;
    BuiltPack built;
    std::array<Variant, 4> variants;
};

TEST_F(Meadow, FourResourcesOnlyTheFirstWithTheMap) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        expectSoundLevel(variants[c], c, 1,
                         c == 1 ? "A rogue in the meadow." : "Welcome to the meadow.\nStep onto your sword.");
    }
    // 6005 read with the map layers does not end at its last byte: it has none.
    const auto bytes = built.pack.find(platform::ResourceType::Bin, 6005);
    LevelData level;
    std::vector<std::uint16_t> ids;
    LevelDecodeReport report;
    std::string error;
    EXPECT_FALSE(decodeLevel(bytes, true, level, ids, &error, &report) && report.endedAtLastByte());
    // No other level resources.
    for (std::uint32_t n = 6000; n <= 6019; ++n)
        if (n % 5 != 0) {
            EXPECT_TRUE(built.pack.find(platform::ResourceType::Bin, n).empty()) << n;
        }
}

TEST_F(Meadow, MapCellsTileTypesAndOverlay) {
    const LevelData& l = variants[0].level;
    EXPECT_EQ(l.mapValuesPerRow, 16);
    EXPECT_EQ(l.mapRows, 6);
    ASSERT_EQ(l.tileTypeCount, 2);
    EXPECT_EQ(l.tileTypes[0][2], 1); // grass passable
    EXPECT_EQ(l.tileTypes[1][2], 0); // rock
    EXPECT_EQ(l.tileTypes[1][3], -2);
    EXPECT_EQ(l.tileTypes[0][0], 5001 & 0xFF); // the picture's low byte, for the eye
    EXPECT_EQ(l.mapCells[0][2 * 7], 1);
    EXPECT_EQ(l.mapCells[0][0], 0);
    EXPECT_EQ(variants[0].pictureIds[0], 5001);
    EXPECT_EQ(variants[0].pictureIds[1], 5002);
    ASSERT_EQ(l.hasOverlay, 1);
    EXPECT_EQ(l.overlayCells[0][0], 16 * 1 + 2); // picture 6061: group 1, picture 2
    EXPECT_EQ(l.overlayCells[1][1], 0);
    // Sheet 3 gives the overlay set (7 x 4 = 28 pictures), sheet 4 the window frame.
    EXPECT_EQ(l.animations[3][1] * l.animations[3][2], 28);
    EXPECT_EQ(variants[0].pictureIds[l.tileTypeCount + 4], 5123);
    EXPECT_EQ(l.animations[4][1], 6);
    // The tile object stands on the cell under its centre.
    EXPECT_EQ(categoryOf(l, occupantAt(l, 7, 1)), category::Scenery);
}

TEST_F(Meadow, TheHeroOfEachClass) {
    for (int c = 0; c < 4; ++c) {
        const LevelData& l = variants[c].level;
        const std::int16_t* hero = l.entities[0];
        EXPECT_EQ(occupantAt(l, 1, 1), 0);
        EXPECT_EQ(hero[col::X], 1 * 240 + 120);
        EXPECT_EQ(hero[col::Weapon], -1);
        EXPECT_EQ(hero[col::Money], 5);
        EXPECT_EQ(hero[col::Level], 1);
        EXPECT_EQ(hero[col::Speed] & 0xFF, 20);
        EXPECT_EQ(hero[col::Hp] & 0xFF, c == 0 ? 40 : 30) << c;
        EXPECT_EQ(hero[col::Stealth], c == 1 ? 3 : 0) << c;
        // Inventory: a potion, three pelts, then empty slots; the potion is the quick-use item.
        const int inv = hero[col::FirstInventory];
        EXPECT_EQ(textOf(l, l.entities[inv][col::Name]), "Potion");
        EXPECT_EQ(l.entities[inv + 1][col::Count], 3);
        EXPECT_EQ(l.entities[inv + 2][col::Kind], -1);
        EXPECT_EQ(hero[col::QuickItem], inv);
        // The sword beside him is a weapon anyone may take up.
        const std::int16_t* sword = at(c, 2, 1);
        EXPECT_EQ(categoryOf(l, occupantAt(l, 2, 1)), category::Weapon);
        EXPECT_EQ(sword[col::RequiredClass], -1);
        EXPECT_EQ(sword[col::Owner], -1);
        EXPECT_EQ(sword[col::MinDamage], 2);
        EXPECT_EQ(sword[col::MaxDamage], 5);
    }
}

TEST_F(Meadow, VillagersQuestsAndStock) {
    const LevelData& l = variants[0].level;
    const int elder = occupantAt(l, 4, 1);
    const std::int16_t* e = l.entities[elder];
    EXPECT_EQ(textOf(l, e[col::TalkText]), "Hello.");
    ASSERT_EQ(e[col::QuestTemplateCount], 2);
    const std::int16_t* pelts = l.entities[e[col::FirstQuestTemplate]];
    const std::int16_t* main = l.entities[e[col::FirstQuestTemplate] + 1];
    EXPECT_GT(pelts[col::Kind], 0);
    EXPECT_EQ(textOf(l, pelts[col::Name]), "Pelts");
    EXPECT_EQ(pelts[col::QuestOwner], elder);
    EXPECT_EQ(pelts[col::QuestLevel], 1);
    EXPECT_EQ(pelts[col::QuestState], 0);
    EXPECT_EQ(pelts[col::QuestRequiredCount], 2);
    EXPECT_EQ(textOf(l, l.entities[pelts[col::QuestRequiredItem]][col::Name]), "Pelt");
    EXPECT_EQ(textOf(l, l.entities[pelts[col::QuestRewardItem]][col::Name]), "Potion");
    EXPECT_EQ(pelts[col::QuestRewardMoney], 10);
    EXPECT_GT(pelts[col::QuestId], 0);
    EXPECT_EQ(main[col::QuestPrerequisite], pelts[col::QuestId]);
    EXPECT_EQ(main[col::QuestRequiredItem], -1);
    EXPECT_EQ(main[col::QuestUnlocks], 2);
    EXPECT_EQ(textOf(l, main[col::QuestTakeText]), "Go.");

    const std::int16_t* guard = at(0, 5, 1);
    EXPECT_EQ(guard[col::TravelUnlockNeeded], 2);
    EXPECT_EQ(guard[col::TravelDestination], 2);
    EXPECT_EQ(guard[col::ShopSize], 0);

    // The trader's stock suits the class: the Enchantress is offered her wand with its two shots.
    for (int c : {0, 3}) {
        const LevelData& v = variants[c].level;
        const std::int16_t* trader = at(c, 3, 1);
        EXPECT_EQ(trader[col::Flags] & 2, 2);
        ASSERT_EQ(trader[col::ShopSize], 2);
        const std::int16_t* second = v.entities[trader[col::FirstShopRow] + 1];
        EXPECT_EQ(textOf(v, second[col::Name]), c == 0 ? "Sword" : "Wand");
        EXPECT_EQ(second[col::Owner], occupantAt(v, 3, 1));
        if (c == 3) {
            EXPECT_EQ(second[col::RequiredClass], 3);
            ASSERT_EQ(second[col::ShotTemplateCount], 2);
            const std::int16_t* spark = v.entities[second[col::FirstShotTemplate]];
            EXPECT_EQ(categoryOf(v, second[col::FirstShotTemplate]), 3);
            EXPECT_EQ(spark[col::EffectStat1], col::Hp);
            EXPECT_EQ(spark[col::EffectAmount1], -6);
            EXPECT_EQ(spark[col::ShotMpCost], 2);
            EXPECT_EQ(spark[col::ShotHoming], 1);
            EXPECT_EQ(spark[col::Speed], 40);
            EXPECT_EQ(spark[col::ShotLifetime], 10);
        }
    }
}

TEST_F(Meadow, MonstersPortalsAndItemsOnTheMap) {
    const LevelData& l = variants[0].level;
    const std::int16_t* wolf = at(0, 6, 4);
    EXPECT_EQ(wolf[col::Level], 2);
    EXPECT_EQ(wolf[col::Target], -1);
    EXPECT_EQ(categoryOf(l, wolf[col::Weapon]), category::Weapon);
    EXPECT_EQ(l.entities[wolf[col::Weapon]][col::Flags] & 1, 1);
    ASSERT_EQ(wolf[col::LootTemplateCount], 2);
    EXPECT_EQ(wolf[col::DropRange], 100);
    EXPECT_EQ(wolf[col::DropThreshold], 20);
    const std::int16_t* loot = l.entities[wolf[col::FirstLootTemplate]];
    EXPECT_EQ(loot[col::X], 0); // lies where the wolf falls
    EXPECT_EQ(loot[col::Owner], -1);

    const std::int16_t* coins = at(0, 2, 4);
    EXPECT_EQ(coins[col::Coins], 12);
    const std::int16_t* door = at(0, 4, 4);
    EXPECT_EQ(textOf(l, l.entities[door[col::PortalKeyItem]][col::Name]), "Key");
    EXPECT_EQ(textOf(l, door[col::PortalRefusalText]), "Locked.");
    EXPECT_EQ(door[col::PortalDestX], -1);
    // The two hatches lead to each other.
    const std::int16_t* hatchA = at(0, 0, 5);
    const std::int16_t* hatchB = at(0, 6, 2);
    EXPECT_EQ(hatchA[col::PortalDestX], 6);
    EXPECT_EQ(hatchA[col::PortalDestY], 2);
    EXPECT_EQ(hatchB[col::PortalDestX], 0);
    EXPECT_EQ(hatchB[col::PortalDestY], 5);
    EXPECT_EQ(occupantAt(l, 1, 3), l.trailer[2]);
}

TEST_F(Meadow, MapRowsAreTheSameInEveryClass) {
    // The other classes take the map layers from resource 6000: the rows it names must be theirs.
    const LevelData& first = variants[0].level;
    for (int c = 1; c < 4; ++c)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const int o = occupantAt(first, x, y);
                if (o <= 0) continue;
                EXPECT_EQ(categoryOf(variants[c].level, o), categoryOf(first, o))
                    << c << " " << x << "," << y;
            }
}

TEST_F(Meadow, TheSameSourcesGiveTheSameBytes) {
    BuiltPack again;
    buildResources(dir.path, again);
    ASSERT_TRUE(again.ok);
    for (std::uint32_t n : {6000u, 6005u, 6010u, 6015u}) {
        const auto a = built.pack.find(platform::ResourceType::Bin, n);
        const auto b = again.pack.find(platform::ResourceType::Bin, n);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << n;
    }
}

// "columns" takes the name of every column constant, also one whose meaning belongs to another
// group (a quest's QuestId on a flower): the names are the game's own, not a list of the compiler's.
TEST(RawColumns, EveryColumnConstantNamesItsColumn) {
    Fixture fixture;
    std::string columns;
    std::map<int, std::pair<std::string, int>> expected; // column -> the last name given it, and its value
    for (const NamedColumn& n : entityColumnNames()) {
        // The kind, the position and the name must stay what the flower needs.
        if (n.column == col::Kind || n.column == col::X || n.column == col::Y || n.column == col::Name)
            continue;
        const int value = 200 + static_cast<int>(expected.size()) * 7 + n.column;
        columns += (columns.empty() ? "\"" : ", \"") + std::string(n.name) + "\": " + std::to_string(value);
        expected[n.column] = {n.name, value};
    }
    fixture.edit(Fixture::kLevel, "\"flower\": {\"kind\": \"flower\"}",
                 "\"flower\": {\"kind\": \"flower\", \"columns\": {" + columns + "}}");
    BuiltPack built;
    buildFixture(fixture, built);
    ASSERT_TRUE(built.ok) << joined(built.errors);
    for (int c = 0; c < 4; ++c) {
        Variant variant;
        loadVariant(built.pack, c, 1, variant);
        const int row = occupantAt(variant.level, 7, 1);
        ASSERT_EQ(categoryOf(variant.level, row), category::Scenery) << "class " << c;
        for (const auto& [column, named] : expected)
            EXPECT_EQ(variant.level.entities[row][column], named.second) << named.first << ", class " << c;
    }
}

TEST(LevelStage, NoLevelsFolderNoLevels) {
    Fixture fixture;
    TempDir dir;
    for (auto it = fixture.files.begin(); it != fixture.files.end();)
        it = it->first.rfind("levels/", 0) == 0 ? fixture.files.erase(it) : std::next(it);
    fixture.write(dir.path);
    BuiltPack built;
    buildResources(dir.path, built);
    ASSERT_TRUE(built.ok) << joined(built.errors);
    EXPECT_TRUE(built.pack.find(platform::ResourceType::Bin, 6000).empty());
}

} // namespace
