#pragma once
// Building resources folders and reading their levels back through the game's own decoder.

#include "content_fixture.h"

#include "../../tools/pack/pack_builder.h"
#include "platform/resource_pack.h"
#include "model/entity.h"
#include "model/level_data.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace contenttest {

struct BuiltPack {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<std::uint8_t> bytes;
    platform::ResourcePack pack;
};

inline void buildResources(const fs::path& root, BuiltPack& out) {
    packbuild::Build build;
    build.root = root;
    out.ok = packbuild::buildPack(build, out.bytes);
    out.errors = build.errors;
    if (out.ok) {
        std::string error;
        ASSERT_TRUE(out.pack.open(out.bytes, &error)) << error;
    }
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// One level variant as the game reads it: the class rule of the loader (the map layers only in the
// class-0 resource, the others take them from it).
struct Variant {
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    std::size_t size = 0;
};

inline void loadVariant(const platform::ResourcePack& pack, int heroClass, int levelNumber, Variant& out) {
    const std::uint32_t number = static_cast<std::uint32_t>(6000 + heroClass * 5 + levelNumber - 1);
    const auto bytes = pack.find(platform::ResourceType::Bin, number);
    ASSERT_FALSE(bytes.empty()) << "resource " << number << " missing";
    out.size = bytes.size();
    std::string error;
    LevelDecodeReport report;
    ASSERT_TRUE(decodeLevel(bytes, heroClass == 0, out.level, out.pictureIds, &error, &report))
        << number << ": " << error;
    EXPECT_TRUE(report.endedAtLastByte())
        << number << " decodes to byte " << report.bytesRead << " of " << report.size;
    EXPECT_EQ(report.tables.clippedRuns, 0) << number;
    if (heroClass != 0) {
        const auto mapBytes =
            pack.find(platform::ResourceType::Bin, static_cast<std::uint32_t>(6000 + levelNumber - 1));
        ASSERT_TRUE(decodeLevelMap(mapBytes, out.level, &error)) << error;
    }
}

inline std::string textOf(const LevelData& level, int index) {
    std::string s;
    if (index < 0 || index >= static_cast<int>(level.texts.size())) return "<out of range>";
    for (const char16_t* c = level.texts[index].get(); c && *c; ++c)
        s += static_cast<char>(*c);
    return s;
}

inline int categoryOf(const LevelData& level, int row) {
    if (row < 0 || row >= level.entityCount) return -100;
    const int kind = level.entities[row][col::Kind];
    return kind >= 0 && kind < level.kindCount ? level.kinds[kind][kindCol::Category] : -1;
}

// The occupant of a map cell.
inline int occupantAt(const LevelData& level, int x, int y) {
    return level.mapCells[y][2 * x + 1];
}

// A row standing on the map and its cell.
struct Placed {
    int row, x, y;
};
// Every row on the map of a category, in map order; any category below -1 takes them all.
inline std::vector<Placed> placedOf(const LevelData& level, int category) {
    std::vector<Placed> out;
    for (int y = 0; y < level.mapRows; ++y)
        for (int x = 0; x < level.mapValuesPerRow / 2; ++x)
            if (const int o = occupantAt(level, x, y); o >= 0 && (category < -1 || categoryOf(level, o) == category))
                out.push_back({o, x, y});
    return out;
}
inline std::string nameOf(const LevelData& level, int row) {
    return textOf(level, level.entities[row][col::Name]);
}
// Every quest template of the villagers on the map, with its giver.
inline std::vector<std::pair<int, int>> questsOf(const LevelData& level) {
    std::vector<std::pair<int, int>> out;
    for (const Placed& v : placedOf(level, category::Villager))
        for (int i = 0; i < level.entities[v.row][col::QuestTemplateCount]; ++i)
            out.push_back({level.entities[v.row][col::FirstQuestTemplate] + i, v.row});
    return out;
}

// What every level of the game must be, whatever its content: checked for any variant.
inline void expectSoundLevel(const Variant& v, int heroClass, int levelNumber,
                             const std::string& intro = "") {
    const LevelData& l = v.level;
    const std::string where = "class " + std::to_string(heroClass);
    EXPECT_EQ(l.formatTag, 101) << where;
    EXPECT_EQ(l.levelNumber, levelNumber) << where;
    EXPECT_EQ(l.overlaySheetRow, 3) << where;
    EXPECT_EQ(l.frameSheetRow, 4) << where;
    ASSERT_GT(l.animationCount, 4) << where;
    ASSERT_GE(l.kindCount, 4) << where;
    // The player at row 0, of the class's own hero kind; kinds 0 to 3 are the four heroes.
    EXPECT_EQ(l.trailer[0], 0) << where;
    const std::int16_t* hero = l.entities[0];
    EXPECT_EQ(hero[col::Kind], heroClass) << where;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(l.kinds[k][kindCol::Category], category::Hero) << where << " kind " << k;
    const char* titles[] = {"Warrior", "Rogue", "Huntress", "Enchantress"};
    EXPECT_EQ(textOf(l, l.kinds[heroClass][kindCol::Name]), titles[heroClass]) << where;
    // 24 inventory slots and 8 quest-log rows, inside the table and never row 0.
    EXPECT_EQ(hero[col::InventorySize], 24) << where;
    EXPECT_EQ(hero[col::QuestLogSize], 8) << where;
    EXPECT_GT(hero[col::FirstInventory], 0);
    EXPECT_LE(hero[col::FirstInventory] + 24, l.entityCount);
    EXPECT_GT(hero[col::FirstQuestLog], 0);
    EXPECT_LE(hero[col::FirstQuestLog] + 8, l.entityCount);
    for (int i = 0; i < 8; ++i) {
        const std::int16_t* q = l.entities[hero[col::FirstQuestLog] + i];
        EXPECT_EQ(q[col::QuestId], 0) << where << " quest-log row " << i << " is not free";
        EXPECT_LE(q[col::Kind], 0);
    }
    for (int i = 0; i < 24; ++i) {
        const std::int16_t* item = l.entities[hero[col::FirstInventory] + i];
        if (item[col::Kind] < 0) continue;
        EXPECT_TRUE(isItemCategory(categoryOf(l, hero[col::FirstInventory] + i))) << where << " slot " << i;
        EXPECT_EQ(item[col::Equipped], 0) << where << " slot " << i << ": a worn item cannot be used again";
        EXPECT_EQ(item[col::Owner], 0) << where;
    }
    EXPECT_EQ(hero[col::Target], -1);
    // The trailer: rows and texts the world binds, all of them bytes.
    for (int i = 0; i < 13; ++i) {
        EXPECT_GE(l.trailer[i], 0) << where << " trailer " << i;
        EXPECT_LE(l.trailer[i], 255) << where << " trailer " << i;
    }
    EXPECT_EQ(categoryOf(l, l.trailer[2]), category::Portal) << where << ": the spawn marker";
    for (int r = l.trailer[3]; r < l.trailer[3] + l.trailer[4]; ++r)
        EXPECT_EQ(l.entities[r][col::Kind], -1) << where;
    for (int r = l.trailer[9]; r < l.trailer[9] + l.trailer[10]; ++r)
        EXPECT_EQ(l.entities[r][col::Kind], -1) << where;
    EXPECT_GE(l.trailer[12], 24) << where << ": a loaded game needs a name slot per inventory slot";
    EXPECT_GE(l.trailer[10], 24) << where << ": a loaded game takes a spare row per inventory slot";
    for (int t = l.trailer[11]; t < l.trailer[11] + l.trailer[12]; ++t)
        EXPECT_EQ(textOf(l, t), "") << where;
    if (!intro.empty()) {
        EXPECT_EQ(textOf(l, l.trailer[8]), intro) << where;
    }
    EXPECT_FALSE(textOf(l, l.trailer[8]).empty()) << where << ": the introduction";
    // Texts are ASCII, line breaks as byte 10, at most 546 characters.
    for (int t = 0; t < l.textCount; ++t) {
        const std::string s = textOf(l, t);
        EXPECT_LE(s.size(), 546u) << where << " text " << t;
        for (unsigned char c : s)
            EXPECT_TRUE(c == 10 || (c >= 32 && c < 127)) << where << " text " << t << ": " << s;
    }
    // The pictures: one per tile type and per sheet; tile types of one slot.
    EXPECT_EQ(v.pictureIds.size(), static_cast<std::size_t>(l.tileTypeCount + l.animationCount));
    for (int t = 0; t < l.tileTypeCount; ++t)
        EXPECT_EQ(l.tileTypes[t][1], 1) << where;
    for (int a = 0; a < l.animationCount; ++a) {
        EXPECT_GE(l.animations[a][1], 1) << where << " sheet " << a;
        EXPECT_GE(l.animations[a][2], 1) << where << " sheet " << a;
        EXPECT_EQ(l.animations[a][3], 1) << where << " sheet " << a;
    }
    // Every occupant of the map is a row that stands where the map says, on a passable tile.
    const int width = l.mapValuesPerRow / 2;
    for (int y = 0; y < l.mapRows; ++y)
        for (int x = 0; x < width; ++x) {
            const int o = occupantAt(l, x, y);
            if (o < 0) continue;
            ASSERT_LT(o, l.entityCount);
            EXPECT_GE(l.entities[o][col::Kind], 0) << where << " cell " << x << "," << y;
            EXPECT_EQ(l.entities[o][col::X] / 240, x) << where;
            EXPECT_EQ(l.entities[o][col::Y] / 240, y) << where;
            // Scenery may stand anywhere (smoke on a roof); what the hero must touch stands on passable
            // ground.
            if (categoryOf(l, o) != category::Scenery) {
                EXPECT_EQ(l.tileTypes[l.mapCells[y][2 * x]][2], 1)
                    << where << " cell " << x << "," << y << " not passable";
            }
        }
    // Rows refer to each other by index; row 0 only as the owner of the hero's own items.
    for (int r = 1; r < l.entityCount; ++r) {
        const std::int16_t* row = l.entities[r];
        if (row[col::Kind] < 0) continue;
        const int cat = categoryOf(l, r);
        auto ref = [&](int column, const char* what) {
            if (row[column] == 0)
                ADD_FAILURE() << where << " row " << r << ": " << what << " names row 0";
            else if (row[column] >= l.entityCount)
                ADD_FAILURE() << where << " row " << r << ": " << what << " out of range";
        };
        if (cat == category::Villager && row[col::ShopSize] > 0) ref(col::FirstShopRow, "the stock");
        if (cat == category::Villager && row[col::QuestTemplateCount] > 0)
            ref(col::FirstQuestTemplate, "the quests");
        if (cat == category::Monster && row[col::LootTemplateCount] > 0)
            ref(col::FirstLootTemplate, "the loot");
        if (cat == category::Monster && row[col::Weapon] > 0) {
            ref(col::Weapon, "the weapon");
            EXPECT_EQ(categoryOf(l, row[col::Weapon]), category::Weapon) << where << " row " << r;
        }
        if (cat == category::Weapon && row[col::ShotTemplateCount] > 0)
            ref(col::FirstShotTemplate, "the shots");
        if (cat == category::Portal && row[col::PortalKeyItem] != 0) ref(col::PortalKeyItem, "the key");
    }
}

} // namespace contenttest
