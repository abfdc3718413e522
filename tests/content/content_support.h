#pragma once
// Building resources folders and reading their levels back through the game's own decoder.

#include "content_fixture.h"

#include "../../tools/pack/pack_builder.h"
#include "model/entity.h"
#include "model/level_data.h"
#include "platform/resource_pack.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace contenttest {

struct BuiltPack {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::uint8_t> bytes;
    platform::ResourcePack pack;
};

inline void buildResources(const fs::path& root, BuiltPack& out) {
    packbuild::Build build;
    build.root = root;
    out.ok = packbuild::buildPack(build, out.bytes);
    out.errors = build.errors;
    out.warnings = build.warnings;
    if (out.ok) {
        std::string error;
        ASSERT_TRUE(out.pack.open(out.bytes, &error)) << error;
    }
}

// The fixture written into a folder of its own and built from there; the folder is gone once the
// pack is built.
inline void buildFixture(const Fixture& fixture, BuiltPack& out) {
    TempDir dir;
    fixture.write(dir.path);
    buildResources(dir.path, out);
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
            if (const int o = occupantAt(level, x, y);
                o >= 0 && (category < -1 || categoryOf(level, o) == category))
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

// A place's four class variants, read once for all the tests of the place.
template <int Level> class PlaceTest : public ::testing::Test {
  protected:
    static constexpr int kLevel = Level;
    static void SetUpTestSuite() {
        built = new BuiltPack;
        buildResources(fs::path(QM_SOURCE_DIR) / "resources", *built);
        ASSERT_TRUE(built->ok) << joined(built->errors);
        for (int c = 0; c < 4; ++c)
            loadVariant(built->pack, c, Level, variants[c]);
    }
    static void TearDownTestSuite() {
        delete built;
        built = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(built && built->ok); }

    inline static BuiltPack* built = nullptr;
    inline static std::array<Variant, 4> variants;
};

constexpr int kPlaces = 5;
inline const char* const kPlaceNames[kPlaces] = {"village", "forest", "mountain", "camp", "arena"};

// Every place of every class, read from the game's own resources built once for the whole test
// binary: each suite that reads the campaign as the game does shares the one build.
class CampaignTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (built) return;
        built = new BuiltPack; // kept for the process: the next suite reads it too
        buildResources(fs::path(QM_SOURCE_DIR) / "resources", *built);
        ASSERT_TRUE(built->ok) << joined(built->errors);
        variants = new std::array<std::array<Variant, 4>, kPlaces>;
        for (int p = 0; p < kPlaces; ++p)
            for (int c = 0; c < 4; ++c)
                loadVariant(built->pack, c, p + 1, (*variants)[p][c]);
    }
    void SetUp() override { ASSERT_TRUE(built && built->ok && variants); }

    // Place 0 (the village) to 4 (the arena) of a hero class.
    static const Variant& variant(int place, int heroClass) { return (*variants)[place][heroClass]; }

    inline static BuiltPack* built = nullptr;
    inline static std::array<std::array<Variant, 4>, kPlaces>* variants = nullptr;
};

// As rich as a place of the campaign past the village must be, in every variant.
inline void expectAsRichAsAPlace(const LevelData& l) {
    EXPECT_GE(l.mapValuesPerRow / 2, 30);
    EXPECT_GE(l.mapRows, 30);
    EXPECT_GE(l.entityCount, 150);
    EXPECT_GE(l.kindCount, 40);
    EXPECT_GE(l.tileTypeCount, 25);
    EXPECT_GE(l.animationCount, 30);
    EXPECT_LE(l.animationCount, 128) << "the kinds table keeps a sheet index in a signed byte";
    EXPECT_GE(l.textCount, 100);
}

// How many of a variant's pictures from..to-1 (tile types first, then sheets) are numbered lo..hi-1.
inline int ownPictures(const Variant& v, int from, int to, int lo, int hi) {
    int own = 0;
    for (int i = from; i < to; ++i)
        own += v.pictureIds[i] >= lo && v.pictureIds[i] < hi;
    return own;
}

// Where a word stands alone in a text (not inside another word), from pos on; npos if nowhere.
inline std::size_t findWord(const std::string& text, const std::string& word, std::size_t pos = 0) {
    auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (auto at = text.find(word, pos); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !letter(text[at - 1])) &&
            (at + word.size() == text.size() || !letter(text[at + word.size()])))
            return at;
    return std::string::npos;
}
// The word after the first lone "word " of a text ("Z picks" gives "picks"); "?" if none.
inline std::string wordAfter(const std::string& text, const std::string& word) {
    const auto at = findWord(text, word + " ");
    if (at == std::string::npos) return "?";
    const auto from = at + word.size() + 1;
    return text.substr(from, text.find_first_of(" ,.;:", from) - from);
}

// The quick-use keys named as pressed: Z and X, and where a game pad is mentioned, its buttons as
// the controller maps them (south the action key, west Z, north X), never the handheld's A and B.
inline void expectQuickItemKeys(const std::string& intro) {
    EXPECT_NE(findWord(intro, "Z"), std::string::npos) << "Z in: " << intro;
    EXPECT_NE(findWord(intro, "X"), std::string::npos) << "X in: " << intro;
    if (intro.find("pad") == std::string::npos) return;
    struct Pairing {
        const char* key;
        const char* button;
    };
    const Pairing pairings[] = {{"Z", "west"}, {"X", "north"}, {"Space", "south"}};
    // "Z or the pad's west button picks ...": what follows "or", up to the next comma or full stop.
    for (const Pairing& p : pairings) {
        const std::string alternative = std::string(p.key) + " or ";
        for (auto at = findWord(intro, alternative); at != std::string::npos;
             at = findWord(intro, alternative, at + 1)) {
            const auto from = at + alternative.size();
            const std::string what = intro.substr(from, intro.find_first_of(",.;", from) - from);
            EXPECT_NE(what.find(p.button), std::string::npos) << alternative << what << " in: " << intro;
        }
    }
    // "On a pad: south strikes, west picks, north drinks": each button does what its key does.
    const auto list = intro.find("On a pad: ");
    if (list == std::string::npos) return;
    const std::string pads = intro.substr(list, intro.find('.', list) - list);
    for (const Pairing& p : pairings)
        EXPECT_EQ(wordAfter(pads, p.button), wordAfter(intro, p.key)) << p.button << " in: " << intro;
    EXPECT_EQ(pads.find("east"), std::string::npos) << "east is Escape: " << intro;
}

// What a place shows of its own: its pictures lo..hi-1, its two overlay groups, its introduction.
struct OwnLook {
    int lo, hi;
    int overlayGroup; // and the group after it
    int minOverlays;
    std::initializer_list<const char*> introNames;
};
inline void expectOwnLook(const Variant& v, const OwnLook& look) {
    const LevelData& l = v.level;
    EXPECT_GE(ownPictures(v, 0, l.tileTypeCount, look.lo, look.hi), 25) << "tile types of its own";
    ASSERT_EQ(l.hasOverlay, 1);
    int overlays = 0;
    for (int y = 0; y < l.mapRows; ++y)
        for (int x = 0; x < l.mapValuesPerRow / 2; ++x)
            if (const int code = l.overlayCells[y][x]; code > 0) {
                ++overlays;
                EXPECT_TRUE(code >> 4 == look.overlayGroup || code >> 4 == look.overlayGroup + 1)
                    << "cell " << x << "," << y << ": " << code;
            }
    EXPECT_GE(overlays, look.minOverlays);
    const std::string intro = textOf(l, l.trailer[8]);
    for (const char* n : look.introNames)
        EXPECT_NE(intro.find(n), std::string::npos) << n << " in: " << intro;
    expectQuickItemKeys(intro);
}

// Nothing in a variant is of another class than its hero's.
inline void expectOnlyItsHerosItems(const LevelData& l, int heroClass) {
    for (int r = 1; r < l.entityCount; ++r)
        if (l.entities[r][col::Kind] >= 0 && isItemCategory(categoryOf(l, r)) &&
            l.entities[r][col::RequiredClass] >= 0) {
            EXPECT_EQ(l.entities[r][col::RequiredClass], heroClass) << nameOf(l, r);
        }
}

// What the traders of a place sell; every melee weapon among it needs at least minWeaponLevel.
struct Stock {
    int traders = 0;
    bool weapon = false, shots = false, manaWeapon = false, manaDraught = false, stealth = false;
};
inline Stock stockOf(const LevelData& l, int minWeaponLevel) {
    Stock out;
    for (const Placed& v : placedOf(l, category::Villager)) {
        const std::int16_t* villager = l.entities[v.row];
        if (villager[col::ShopSize] <= 0) continue;
        ++out.traders;
        for (int s = villager[col::FirstShopRow]; s < villager[col::FirstShopRow] + villager[col::ShopSize];
             ++s) {
            const std::int16_t* item = l.entities[s];
            const int cat = categoryOf(l, s);
            if (cat == category::Weapon && (item[col::Flags] & flag::ShotItem)) out.shots = true;
            if (cat == category::Weapon && !(item[col::Flags] & flag::ShotItem)) {
                out.weapon = true;
                EXPECT_GE(item[col::RequiredLevel], minWeaponLevel) << nameOf(l, s) << ": gear of the stage";
                for (int t = item[col::FirstShotTemplate];
                     item[col::ShotTemplateCount] > 0 &&
                     t < item[col::FirstShotTemplate] + item[col::ShotTemplateCount];
                     ++t)
                    out.manaWeapon = out.manaWeapon || l.entities[t][col::ShotMpCost] > 0;
            }
            if (cat == category::Consumable && item[col::EffectStat1] == col::Mp) out.manaDraught = true;
            if (isWearableCategory(cat))
                for (const auto& pair : kEffectPairs)
                    out.stealth = out.stealth || (item[pair[0]] == col::Stealth && item[pair[1]] > 0);
        }
    }
    return out;
}

// How many of each item, by name, the place holds for its hero: one a monster on the map may leave,
// and each lying on the map.
inline std::map<std::string, int> foundOnThePlace(const LevelData& l) {
    std::map<std::string, int> found;
    for (const Placed& m : placedOf(l, category::Monster))
        for (int i = 0; i < l.entities[m.row][col::LootTemplateCount]; ++i)
            ++found[nameOf(l, l.entities[m.row][col::FirstLootTemplate] + i)];
    for (const Placed& o : placedOf(l, -2))
        if (const int cat = categoryOf(l, o.row); cat != category::Monster && cat != category::Villager)
            ++found[nameOf(l, o.row)];
    return found;
}

// The villagers' quests: each given by its owner, of this level, with both its texts, asking for
// what a monster of the place leaves or what lies on its map. Counted as the one that opens the
// next place, the others, and those of the others that wait for another.
struct QuestTally {
    int main = 0, side = 0, after = 0;
};
inline QuestTally questTally(const LevelData& l, int level) {
    const std::map<std::string, int> found = foundOnThePlace(l);
    QuestTally out;
    for (const auto& [t, giver] : questsOf(l)) {
        const std::int16_t* q = l.entities[t];
        EXPECT_EQ(q[col::QuestOwner], giver);
        EXPECT_EQ(q[col::QuestLevel], level);
        EXPECT_FALSE(textOf(l, q[col::QuestTakeText]).empty());
        EXPECT_FALSE(textOf(l, q[col::QuestDoneText]).empty());
        EXPECT_GT(q[col::QuestRequiredItem], 0) << "every quest here asks for something";
        if (q[col::QuestRequiredItem] > 0) {
            EXPECT_TRUE(found.count(nameOf(l, q[col::QuestRequiredItem])))
                << nameOf(l, q[col::QuestRequiredItem]) << " is left by no monster and lies nowhere";
        }
        if (q[col::QuestUnlocks] == level + 1)
            ++out.main;
        else
            ++out.side, out.after += q[col::QuestPrerequisite] > 0;
    }
    return out;
}

// How many on the map travel on to the next place once it is open.
inline int waysOn(const LevelData& l, int level) {
    int travel = 0;
    for (const Placed& p : placedOf(l, -2))
        if (l.entities[p.row][col::TravelUnlockNeeded] == level + 1 &&
            l.entities[p.row][col::TravelDestination] == level + 1)
            ++travel;
    return travel;
}

// The monsters' levels and the row of the one with the most HP (-1 with none).
struct Monsters {
    std::set<int> levels;
    int strongest = -1;
};
inline Monsters monstersOf(const LevelData& l) {
    Monsters out;
    for (const Placed& m : placedOf(l, category::Monster)) {
        const std::int16_t* monster = l.entities[m.row];
        out.levels.insert(monster[col::Level]);
        if (out.strongest < 0 || (monster[col::Hp] & 0xFF) > (l.entities[out.strongest][col::Hp] & 0xFF))
            out.strongest = m.row;
    }
    return out;
}
// Every monster leaves something and fights with a weapon.
inline void expectMonstersArmedAndLooted(const LevelData& l) {
    for (const Placed& m : placedOf(l, category::Monster)) {
        EXPECT_GT(l.entities[m.row][col::LootTemplateCount], 0) << nameOf(l, m.row);
        EXPECT_EQ(categoryOf(l, l.entities[m.row][col::Weapon]), category::Weapon) << nameOf(l, m.row);
    }
}
// The strongest leaves one thing, what the quest that opens the next place asks for, and has more
// HP than every other monster of the place.
inline void expectBossHoldsTheWayOn(const LevelData& l, int boss, int level) {
    ASSERT_GT(boss, 0);
    const std::int16_t* b = l.entities[boss];
    ASSERT_EQ(b[col::LootTemplateCount], 1);
    std::string need;
    for (const auto& [t, giver] : questsOf(l))
        if (l.entities[t][col::QuestUnlocks] == level + 1)
            need = nameOf(l, l.entities[t][col::QuestRequiredItem]);
    EXPECT_EQ(nameOf(l, b[col::FirstLootTemplate]), need);
    for (const Placed& m : placedOf(l, category::Monster))
        if (m.row != boss) {
            EXPECT_LT(l.entities[m.row][col::Hp] & 0xFF, b[col::Hp] & 0xFF) << nameOf(l, m.row);
        }
}

// The keys of the locked portals, each lying on the map, each door with words for a hero without it.
inline std::vector<int> lockedDoorKeys(const LevelData& l) {
    std::set<std::string> lying;
    for (const Placed& p : placedOf(l, -2))
        if (isItemCategory(categoryOf(l, p.row))) lying.insert(nameOf(l, p.row));
    std::vector<int> keys;
    for (const Placed& p : placedOf(l, category::Portal)) {
        const int key = l.entities[p.row][col::PortalKeyItem];
        if (key <= 0) continue;
        keys.push_back(key);
        EXPECT_TRUE(lying.count(nameOf(l, key))) << "its key lies on the map";
        EXPECT_FALSE(textOf(l, l.entities[p.row][col::PortalRefusalText]).empty());
    }
    return keys;
}

// Portals that lead to each other both ways.
inline int portalPairs(const LevelData& l) {
    const auto portals = placedOf(l, category::Portal);
    int pairs = 0;
    for (const Placed& a : portals)
        for (const Placed& b : portals) {
            const std::int16_t* pa = l.entities[a.row];
            const std::int16_t* pb = l.entities[b.row];
            if (a.row < b.row && pa[col::PortalDestX] == b.x && pa[col::PortalDestY] == b.y &&
                pb[col::PortalDestX] == a.x && pb[col::PortalDestY] == a.y)
                ++pairs;
        }
    return pairs;
}

// The spawn marker leads nowhere and has a free cell above it, where a loaded game puts the hero.
inline void expectMarkerLeavesRoomAbove(const LevelData& l) {
    const std::int16_t* marker = l.entities[l.trailer[2]];
    EXPECT_EQ(marker[col::PortalDestX], -1);
    EXPECT_EQ(occupantAt(l, marker[col::X] / 240, marker[col::Y] / 240 - 1), -1)
        << "a loaded game puts the hero above the marker";
}

// The names of the villagers on the map, each of whom has something to say.
inline std::vector<std::string> talkingVillagers(const LevelData& l) {
    std::vector<std::string> out;
    for (const Placed& v : placedOf(l, category::Villager)) {
        EXPECT_GE(l.entities[v.row][col::TalkText], 1) << nameOf(l, v.row);
        out.push_back(nameOf(l, v.row));
    }
    return out;
}
// How many pieces of scenery on the map move.
inline int animatedScenery(const LevelData& l) {
    int animated = 0;
    for (const Placed& p : placedOf(l, category::Scenery)) {
        const int sheet = l.kinds[l.entities[p.row][col::Kind]][kindCol::IdleSheet];
        if (l.animations[sheet][1] > 1) ++animated;
    }
    return animated;
}

} // namespace contenttest
