#pragma once
// A resource pack for tests of whole levels: the pictures, texts and sounds of a base pack (the
// game's embedded one) plus twenty small fixture levels 6000 to 6019 (four hero classes times five
// levels) and the pictures they name: tiles 5001 to 5003, sheets 5004 to 5008 (hero, monster,
// potion, overlay sheet, window frame sheet) and overlay pictures 6056 to 6059.
//
// Every fixture level has a 5-cell-high map whose width tells the level (5 + level cells), the
// hero (row 0) in the middle of cell (2, 2), a monster (row 1) in cell (4, 2), a potion on the
// map (row 3) in cell (1, 1), the respawn marker (row 2) one tile below the hero, two empty
// inventory slots, one empty quest-log row, a projectile pool of two rows and a template block.
// Its introduction text (text 1) names the class and the level. As in the game, only the class-0
// resources (6000 to 6004) carry the map layers.

#include "support/level_fixture.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace qmtest {

// The size of a fixture level's picture lists.
struct FixtureShape {
    std::int16_t tileTypes = 3;
    std::int16_t sheets = 5; // the first five are hero, monster, potion, overlay sheet, frame sheet
    std::int16_t slotsPerTile = 1;
};

struct TestPackOptions {
    std::map<int, FixtureShape> shapes; // by resource number; the others have the default shape
    std::set<int> missingLevels;        // resource numbers left out of the pack
    std::set<int> unplayableLevels;     // decode, but name a player row outside the entity table
};

constexpr int kFixturePlayerRow = 0;
constexpr int kFixtureMonsterRow = 1;
constexpr int kFixtureMarkerRow = 2;
constexpr int kFixturePotionRow = 3;
constexpr int kFixtureEntityRows = 12;
constexpr int kFixtureMapHeight = 5;

const char* heroClassName(int heroClass); // "Warrior", "Rogue", "Huntress", "Enchantress"
const char* fixtureLevelName(int level);  // 1 to 5: "village" ... "arena"
// The introduction text of level 1 to 5 of a class.
std::string fixtureIntro(int heroClass, int level);
int fixtureMapWidth(int level);
// Overlay pictures of a level: 4, and 1 in level 5 (as the game's last level has a single one).
int fixtureOverlayCount(int level);

// The level (with its map layers and picture list) of a class and level number.
fixture::Level fixtureLevel(int heroClass, int level, const FixtureShape& shape = {});

// The resource number of level 1 to 5 of a class.
constexpr int levelResource(int heroClass, int level) {
    return 6000 + heroClass * 5 + level - 1;
}

// The test pack. False with a message when the base pack cannot be read or a fixture does not
// encode.
bool buildTestPack(std::span<const std::uint8_t> basePack, std::vector<std::uint8_t>& out,
                   const TestPackOptions& options = {}, std::string* error = nullptr);

// A save file image of the game's layout: version, levels unlocked, level saved on, 31 columns,
// then the given player row (31 values, or none) and nothing else. Enough for the main menu's
// look at the file.
std::vector<std::uint8_t> saveImage(std::int16_t version, std::int16_t levelsUnlocked, std::int16_t level = 1,
                                    const std::vector<std::int16_t>& playerRow = {});

} // namespace qmtest
