#include "support/level_builder.h"

#include <algorithm>

namespace qmtest {

void setLevelText(LevelData& level, std::size_t i, const std::u16string& text) {
    auto buffer = std::make_unique<char16_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer.get());
    buffer[text.size()] = 0;
    level.texts[i] = std::move(buffer);
}

std::unique_ptr<LevelData> makeLevel(const LevelSpec& spec) {
    auto level = std::make_unique<LevelData>();
    level->formatTag = 101;
    level->levelNumber = spec.levelNumber;
    level->overlaySheetRow = 3;
    level->frameSheetRow = 4;
    level->textCount = static_cast<std::int16_t>(spec.texts.size());
    level->texts.resize(spec.texts.size());
    for (std::size_t i = 0; i < spec.texts.size(); ++i)
        setLevelText(*level, i, spec.texts[i]);
    level->tileTypeCount = spec.tileTypes;
    level->tileTypes.resize(spec.tileTypes, 4);
    if (spec.tileTypes > 0) level->tileTypes[0][2] = 1;
    level->animationCount = spec.animations;
    level->animations.resize(spec.animations, 4);
    level->kindCount = spec.kinds;
    level->kinds.resize(spec.kinds, 5);
    for (std::int32_t k = 0; k < spec.kinds; ++k)
        level->kinds[k][1] = -1;
    level->entityCount = spec.entities;
    level->entities.resize(spec.entities, 31);
    for (std::int32_t r = 0; r < spec.entities; ++r)
        level->entities[r][0] = -1;
    level->mapValuesPerRow = static_cast<std::int16_t>(spec.mapWidth * 2);
    level->mapRows = spec.mapHeight;
    level->mapCells.resize(spec.mapHeight, spec.mapWidth * 2);
    for (std::int32_t y = 0; y < spec.mapHeight; ++y)
        for (std::int32_t x = 0; x < spec.mapWidth; ++x)
            level->mapCells[y][2 * x + 1] = -1;
    level->hasMap = true;
    level->trailer = spec.trailer;
    return level;
}

GameApp* fakeApp() {
    static int token;
    return reinterpret_cast<GameApp*>(&token);
}

} // namespace qmtest
