#pragma once
// The settings of a level: its number and map, and the layout every class variant shares (the
// sizes of the fixed row regions, the frame sheet, the overlay set).

#include "level_compiler.h"
#include "level_resolve.h"

#include <string>

namespace levelc {

struct Settings {
    int levelNumber = 0;
    std::string mapFile;
    Where mapWhere;
    int inventorySlots = kMaxInventorySlots;
    int questLogRows = kMaxQuestLogRows;
    int projectilePool = 8;
    int shotTemplatesPerWeapon = 3;
    int spareRows = 40;
    int nameSlots = kMaxInventorySlots;
    std::string frameSheet;
    Where frameSheetWhere;
    std::string overlayArt;
    Where overlayWhere;
    int overlayGroups = 7;
    int overlayPerGroup = 4;
};

constexpr int kMaxLevelNumber = 5;
// Levels unlocked one past the last level: the last place's main quest finishes the game.
constexpr int kGameFinished = kMaxLevelNumber + 1;

// Reads the level's "level" and "map" and the merged "settings" of its files.
bool readSettings(const Definitions& defs, Settings& s, ErrorSink& errors);

} // namespace levelc
