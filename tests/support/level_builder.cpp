/*
 * Builds a small level in memory straight from a recipe, with no encoded bytes involved. makeLevel
 * sizes each table from the recipe and writes only the values that differ from the tables'
 * starting zeros, taking texts through setLevelText. The level is returned to the caller, who owns
 * it and may change it further.
 */
#include "support/level_builder.h"

#include <algorithm>

namespace qmtest {

// Slot i must already exist, since neither the text list nor textCount grows here. The buffer has
// one extra character for the closing zero.
void setLevelText(LevelData& level, std::size_t i, const std::u16string& text) {
    auto buffer = std::make_unique<char16_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer.get());
    buffer[text.size()] = 0;
    level.texts[i] = std::move(buffer);
}

std::unique_ptr<LevelData> makeLevel(const LevelRecipe& want) {
    auto level = std::make_unique<LevelData>();
    level->formatTag = 101;
    level->levelNumber = want.levelNumber;
    level->overlaySheetRow = 3;
    level->frameSheetRow = 4;
    level->textCount = static_cast<std::int16_t>(want.texts.size());
    level->texts.resize(want.texts.size());
    for (std::size_t i = 0; i < want.texts.size(); ++i)
        setLevelText(*level, i, want.texts[i]);
    level->tileTypeCount = want.tileTypes;
    level->tileTypes.resize(want.tileTypes, 4);
    if (want.tileTypes > 0) level->tileTypes[0][2] = 1;
    level->animationCount = want.animations;
    level->animations.resize(want.animations, 4);
    level->kindCount = want.kinds;
    level->kinds.resize(want.kinds, 5);
    for (std::int32_t k = 0; k < want.kinds; ++k)
        level->kinds[k][1] = -1;
    level->entityCount = want.entities;
    level->entities.resize(want.entities, 31);
    for (std::int32_t r = 0; r < want.entities; ++r)
        level->entities[r][0] = -1;
    // Each cell takes two values, tile type then occupant, so 4 cells give 8 values and cell 1 has
    // its occupant in column 3.
    level->mapValuesPerRow = static_cast<std::int16_t>(want.mapWidth * 2);
    level->mapRows = want.mapHeight;
    level->mapCells.resize(want.mapHeight, want.mapWidth * 2);
    for (std::int32_t y = 0; y < want.mapHeight; ++y)
        for (std::int32_t x = 0; x < want.mapWidth; ++x)
            level->mapCells[y][2 * x + 1] = -1;
    level->hasMap = true;
    level->trailer = want.trailer;
    return level;
}

platform::ModuleInstance testModule() {
    return 1;
}

} // namespace qmtest
