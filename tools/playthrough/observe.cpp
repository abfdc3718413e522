/*
 * Answers questions about the game through a View, which points at the app and its world, and
 * changes neither. viewOf leaves the world null until the app has initialised it, and viewOfWorld
 * leaves the app null, so the functions fall back to plain values such as 0, -1 or false when the
 * pointer they need is missing. Entity columns are read through cell, on which the tile, slot and
 * quest look-ups build, while stats and item comparison are passed on to the game's own rules
 * after the row is checked.
 */
#include "observe.h"

#include "model/entity.h"
#include "model/game_world.h"
#include "model/menu.h"
#include "render/sprites.h"
#include "rules/inventory.h"
#include "shell/game_app.h"

namespace pt {

namespace {

const GameWorld* worldOf(const GameApp& app) {
    return app.worldInitialised ? app.world.get() : nullptr;
}

bool inMap(const View& v, int x, int y) {
    return v.world && v.world->mapCells && x >= 0 && y >= 0 && x < v.world->mapWidth &&
           y < v.world->mapHeight;
}

// Keeps the low byte of each character, so those up to 0xFF survive and others change: 0x0416
// becomes 0x16. One place is kept for the closing zero, so a capacity of 4 holds 3 characters;
// null text gives an empty string.
void narrow(const char16_t* text, char* buffer, int capacity) {
    int n = 0;
    for (const char16_t* p = text; p && *p && n + 1 < capacity; ++p)
        buffer[n++] = static_cast<char>(*p & 0xFF);
    if (capacity > 0) buffer[n] = 0;
}

} // namespace

View viewOf(const GameApp& app) {
    return View{&app, worldOf(app)};
}
View viewOfWorld(const GameWorld& world) {
    return View{nullptr, &world};
}

bool worldReady(const View& v) {
    return v.app && v.world;
}
bool onTitle(const View& v) {
    return v.app && v.app->onTitle != 0;
}
int heroClass(const View& v) {
    return v.app ? v.app->heroClass : -1;
}
bool levelActive(const View& v) {
    return v.app && v.app->levelActive != 0;
}
bool levelLoaded(const View& v) {
    return v.app ? v.app->levelLoaded != 0 : v.world && v.world->entities;
}
bool heroShown(const View& v) {
    // Blinking is judged by the app's clock, so a world viewed without an app counts its hero as
    // shown.
    return v.world && (!v.app || !heroBlinking(*v.world, v.app->clockBase));
}
int cursorRow(const View& v) {
    return v.app ? v.app->cursor.cursorRow : 1;
}
std::uintptr_t windowOf(const View& v) {
    return v.app ? static_cast<std::uintptr_t>(v.app->window) : 0;
}

Keys keysOf(const View& v) {
    Keys k;
    if (!v.app) return k;
    const auto& g = v.app->keys;
    k.up = g.vkUp.code, k.down = g.vkDown.code, k.left = g.vkLeft.code, k.right = g.vkRight.code;
    k.start = g.vkStart.code, k.a = g.vkA.code, k.b = g.vkB.code;
    return k;
}

// A menu is known by its address, not its contents, so each comparison must be with the very
// object the world or app owns. The options menu and level list belong to the app; viewed without
// it they would come out as Other. None means that no menu is open.
MenuId currentMenu(const View& v) {
    if (!v.world || !v.world->currentMenu) return MenuId::None;
    const GameWorld& w = *v.world;
    const Menu* m = w.currentMenu;
    if (m == &w.mainMenu) return MenuId::Main;
    if (m == &w.newGameMenu) return MenuId::NewGame;
    if (v.app && m == &v.app->optionsMenu) return MenuId::Options;
    if (v.app && m == &v.app->levelList) return MenuId::LevelList;
    if (m == &w.gameMenu) return MenuId::Game;
    if (m == &w.questList) return MenuId::Quests;
    if (m == &w.statsList) return MenuId::Stats;
    if (m == &w.upgradeMenu) return MenuId::Upgrade;
    if (m == &w.inventoryList) return MenuId::Inventory;
    if (m == &w.itemMenu) return MenuId::Item;
    if (m == &w.detailNames) return MenuId::Details;
    if (m == &w.tradeMenu) return MenuId::Trade;
    if (m == &w.buyMenu) return MenuId::Buy;
    if (m == &w.sellMenu) return MenuId::Sell;
    if (m == &w.travelMenu) return MenuId::Travel;
    return MenuId::Other;
}

bool menuResetPending(const View& v) {
    return v.world && v.world->menuReset != 0;
}
int menuEntryCount(const View& v) {
    return v.world ? ::menuEntryCount(v.world->currentMenu) : 0;
}

bool menuEntry(const View& v, int i, char* buffer, int capacity) {
    // Emptied first, so a caller that ignores a false return still has a valid, empty string.
    if (capacity > 0) buffer[0] = 0;
    if (!v.world || !v.world->currentMenu || i < 0 || i >= menuEntryCount(v)) return false;
    narrow(v.world->currentMenu->entries[static_cast<std::size_t>(i)], buffer, capacity);
    return true;
}

int inventoryMode(const View& v) {
    return v.world ? v.world->inventoryMode : 0;
}
int selectedItemRow(const View& v) {
    return v.world ? v.world->selectedItemRow : -1;
}
int traderRow(const View& v) {
    return v.world ? v.world->traderRow : -1;
}
bool textBoxOpen(const View& v) {
    return v.world && v.world->textBox;
}

const void* textBoxText(const View& v) {
    return v.world ? v.world->textBox : nullptr;
}

int textBoxLength(const View& v) {
    int n = 0;
    for (const char16_t* c = v.world ? v.world->textBox : nullptr; c && *c; ++c)
        ++n;
    return n;
}
int travelDestination(const View& v) {
    return v.world ? v.world->travelDestination : 0;
}

int clock(const View& v) {
    return v.world ? v.world->clock : 0;
}
int levelsUnlocked(const View& v) {
    return v.world ? v.world->levelsUnlocked : 0;
}
int currentLevel(const View& v) {
    return v.world ? v.world->currentLevel : 0;
}
int deathCountdown(const View& v) {
    return v.world ? v.world->deathCountdown : 0;
}
int teleportCountdown(const View& v) {
    return v.world ? v.world->teleportCountdown : 0;
}
int pendingCommand(const View& v) {
    return v.world ? v.world->pendingCommand : -1;
}
bool autoAttack(const View& v) {
    return v.world && v.world->autoAttack != 0;
}
int playerRow(const View& v) {
    return v.world ? v.world->playerRow : -1;
}
int spawnMarkerRow(const View& v) {
    return v.world ? v.world->spawnMarkerRow : -1;
}

int mapWidth(const View& v) {
    // 0 without map cells, whatever width the world holds, so a loop over the map does nothing.
    return v.world && v.world->mapCells ? v.world->mapWidth : 0;
}
int mapHeight(const View& v) {
    return v.world && v.world->mapCells ? v.world->mapHeight : 0;
}

// Each map cell takes two values in its row, the tile type at 2 * x and the occupant's row after
// it: x = 5 uses 10 and 11. Places off the map and types outside the table count as impassable.
bool tilePassable(const View& v, int x, int y) {
    if (!inMap(v, x, y)) return false;
    const int t = v.world->mapCells[y][2 * x];
    return t >= 0 && t < v.world->tileTypeCount && v.world->tileTypes[t][tileCol::Passable] == 1;
}

int tileSpeedBonus(const View& v, int x, int y) {
    if (!inMap(v, x, y)) return 0;
    const int t = v.world->mapCells[y][2 * x];
    return t >= 0 && t < v.world->tileTypeCount ? v.world->tileTypes[t][tileCol::SpeedBonus] : 0;
}

int occupant(const View& v, int x, int y) {
    return inMap(v, x, y) ? v.world->mapCells[y][2 * x + 1] : -1;
}

int entityCount(const View& v) {
    return v.world && v.world->entities ? v.world->entityCount : 0;
}

// A bad row or column reads as 0, which looks the same as a stored 0. Callers for whom 0 has a
// meaning must check the row themselves.
int cell(const View& v, int row, int column) {
    if (!v.world || !isEntityRow(*v.world, row) || column < 0 || column >= kEntityColumns) return 0;
    return v.world->entities[row][column];
}

int category(const View& v, int row) {
    return v.world ? rowCategory(*v.world, row) : -1;
}

int statValue(const View& v, int row, int column) {
    return v.world && isEntityRow(*v.world, row)
               ? ::statValue(*v.world, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column))
               : 0;
}

int statBase(const View& v, int row, int column) {
    return v.world && isEntityRow(*v.world, row)
               ? ::statBase(*v.world, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column))
               : 0;
}

// A tile is 240 units wide, so X = 500 lies in tile 2. Division cuts toward zero, so -1 to -239
// also give 0.
int tileX(const View& v, int row) {
    return cell(v, row, col::X) / 240;
}
int tileY(const View& v, int row) {
    return cell(v, row, col::Y) / 240;
}

bool onMap(const View& v, int row) {
    // The row check is needed besides the Kind test: cell gives 0 for a bad row, which would pass
    // as a valid kind. The map must also name this very row as occupant, so an entity whose
    // position is held by another is not on the map.
    if (!v.world || !isEntityRow(*v.world, row) || cell(v, row, col::Kind) < 0) return false;
    return occupant(v, tileX(v, row), tileY(v, row)) == row;
}

void levelText(const View& v, int i, char* buffer, int capacity) {
    narrow(v.world ? v.world->texts[i] : nullptr, buffer, capacity);
}

bool sameItem(const View& v, int item, int slot) {
    return v.world && isEntityRow(*v.world, item) && isEntityRow(*v.world, slot) &&
           ::sameItem(*v.world, static_cast<std::int16_t>(item), static_cast<std::int16_t>(slot));
}

// Finds where the hero could put item: first a stack of the same item with room left, then an
// empty slot, whose Kind is -1. The two passes keep an early empty slot from winning over a later
// stack. A stack at kStackLimit is passed over; -1 means neither was found.
int findSlot(const View& v, int item) {
    const int hero = playerRow(v);
    const int first = cell(v, hero, col::FirstInventory), count = cell(v, hero, col::InventorySize);
    const int kind = cell(v, item, col::Kind);
    for (int s = first; s < first + count; ++s)
        if (cell(v, s, col::Kind) == kind && sameItem(v, item, s) && cell(v, s, col::Count) < kStackLimit)
            return s;
    for (int s = first; s < first + count; ++s)
        if (cell(v, s, col::Kind) == -1) return s;
    return -1;
}

// Gives the log row, not the place within the log. Without a hero both first and count read as 0,
// so the loop is skipped and -1 returned.
int findQuest(const View& v, int id) {
    const int hero = playerRow(v);
    const int first = cell(v, hero, col::FirstQuestLog), count = cell(v, hero, col::QuestLogSize);
    for (int r = first; r < first + count; ++r)
        if (cell(v, r, col::QuestId) == id) return r;
    return -1;
}

int projectilesInFlight(const View& v) {
    return v.world ? v.world->projectileActive : 0;
}

} // namespace pt
