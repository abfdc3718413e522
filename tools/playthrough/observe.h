#pragma once
// What the playthrough sees of the running game: the application and the world, read through
// const references only. This is the one file that knows their fields; everything else asks here.

#include <cstdint>

struct GameApp;
struct GameWorld;

namespace pt {

struct View {
    const GameApp* app = nullptr;
    const GameWorld* world = nullptr; // null until the world is initialised
};

View viewOf(const GameApp& app);
View viewOfWorld(const GameWorld& world); // a world alone (tests): no shell state

// ---- the shell --------------------------------------------------------------------------------------

bool worldReady(const View& v);
bool onTitle(const View& v);
int heroClass(const View& v);
bool levelActive(const View& v);
bool levelLoaded(const View& v);
// Whether the screen shows the hero now (a stealthy hero blinks out now and then).
bool heroShown(const View& v);
int cursorRow(const View& v);
// The game window, for posting input to.
std::uintptr_t windowOf(const View& v);

// The key codes the game was configured with.
struct Keys {
    int up = 38, down = 40, left = 37, right = 39, start = 13, a = 90, b = 88;
};
Keys keysOf(const View& v);

// ---- menus and the text box ---------------------------------------------------------------------------

enum class MenuId {
    None,
    Main,
    NewGame,
    Options,
    LevelList,
    Game,
    Quests,
    Stats,
    Upgrade,
    Inventory,
    Item,
    Details,
    Trade,
    Buy,
    Sell,
    Travel,
    Other
};
MenuId currentMenu(const View& v);
bool menuResetPending(const View& v);
int menuEntryCount(const View& v); // entries of the current menu, the title included
// Entry i of the current menu narrowed to 8 bits into buffer; false when there is none.
bool menuEntry(const View& v, int i, char* buffer, int capacity);
int inventoryMode(const View& v);
int selectedItemRow(const View& v);
int traderRow(const View& v);
bool textBoxOpen(const View& v);
// The open text box's text (which one, and how many letters it has), for reading it.
const void* textBoxText(const View& v);
int textBoxLength(const View& v);
int travelDestination(const View& v);

// ---- the world ----------------------------------------------------------------------------------------

int clock(const View& v);
int levelsUnlocked(const View& v);
int currentLevel(const View& v);
int deathCountdown(const View& v);
int teleportCountdown(const View& v);
int pendingCommand(const View& v);
bool autoAttack(const View& v);
int playerRow(const View& v);
int spawnMarkerRow(const View& v);

int mapWidth(const View& v);
int mapHeight(const View& v);
bool tilePassable(const View& v, int x, int y);
int tileSpeedBonus(const View& v, int x, int y);
int occupant(const View& v, int x, int y); // -1: none or outside the map

int entityCount(const View& v);
int cell(const View& v, int row, int column); // entity column; 0 outside the table
int category(const View& v, int row);         // of the row's kind; -1 for an empty row
int statValue(const View& v, int row, int column);
int statBase(const View& v, int row, int column);
bool onMap(const View& v, int row); // registered in the cell under its position
int tileX(const View& v, int row);
int tileY(const View& v, int row);

// Level text i narrowed to 8 bits into buffer (empty when there is none).
void levelText(const View& v, int i, char* buffer, int capacity);
bool sameItem(const View& v, int item, int slot);
// The inventory slot that would take item (the stack it joins, else an empty slot), -1 for none:
// the game's own rule, read only.
int findSlot(const View& v, int item);
// The quest-log row holding quest id (0: a free row), -1 for none.
int findQuest(const View& v, int id);
int projectilesInFlight(const View& v);

} // namespace pt
