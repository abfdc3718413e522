#pragma once
// One decoded level resource: header bytes, texts, tile types, animation sheets, kinds, entity
// rows, map layers and trailer. The world points into these tables and never copies them.

#include "world/table.h"

#include <array>
#include <cstdint>

struct LevelData {
    std::int16_t formatTag = 0;
    std::int16_t levelNumber = 0;
    std::int16_t overlaySheetRow = 0;
    std::int16_t frameSheetRow = 0;
    std::int16_t textCount = 0;
    TextArray texts;
    std::int16_t tileTypeCount = 0;
    Table tileTypes;  // 4 columns
    std::int16_t animationCount = 0;
    Table animations; // 4 columns
    std::int16_t kindCount = 0;
    Table kinds;      // 5 columns
    std::int16_t entityCount = 0;
    Table entities;   // 31 columns
    std::int16_t mapValuesPerRow = 0;
    std::int16_t mapRows = 0;
    std::uint8_t hasOverlay = 0;
    bool hasMap = false; // the map layers have been read (class 0, or by loadLevelMap)
    Table mapCells;      // mapRows x mapValuesPerRow: tile type, occupant row per cell
    Table overlayCells;  // mapRows x mapValuesPerRow / 2, empty when there is no overlay
    std::array<std::int16_t, 13> trailer{};
};
