#pragma once
// Small levels built by hand for tests of the world and the rules, without the level codec.
// Every table is allocated with its count field set; entity rows start empty (kind -1, other
// columns 0), map cells are tile type 0 with no occupant, tile type 0 is passable.

#include "model/level_data.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qmtest {

struct LevelRecipe {
    std::int16_t levelNumber = 1;
    std::vector<std::u16string> texts = {u"Welcome to the village.", u"Hero", u"Rat", u"Potion"};
    std::int16_t tileTypes = 2;
    std::int16_t animations = 5;
    std::int16_t kinds = 4;
    std::int16_t entities = 12;
    std::int16_t mapWidth = 4; // cells
    std::int16_t mapHeight = 3;
    // Trailer: player row, -, spawn marker, projectile pool first and count, template block, -, -,
    // intro text, next item id, item ids left, next name slot, name slots left.
    std::array<std::int16_t, 13> trailer = {1, 0, 2, 8, 2, 10, 0, 0, 0, 6, 2, 3, 1};
};

std::unique_ptr<LevelData> makeLevel(const LevelRecipe& want = {});

// Replaces text i of the level.
void setLevelText(LevelData& level, std::size_t i, const std::u16string& text);

// The module a test's world loads its texts from (the test backend's string table).
platform::ModuleInstance testModule();

} // namespace qmtest
