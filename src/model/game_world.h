#pragma once
// The record of the game in progress: the binding to the current level's tables, the command codes
// and screen geometry, the world clock, the notification and text box, every menu and list with its
// texts, the trading state, the constant tables of the rules, the random generator and the save
// settings. A plain record: the rules, the menus, the save file and the renderer read and write its
// fields directly. The GameApp owns it; the world keeps only the module its texts come from.

#include "base/geometry.h"
#include "base/table.h"
#include "model/entity_columns.h"
#include "model/menu.h"
#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct LevelData;

// ---- capacities (characters, terminator included) -------------------------------------------------

constexpr std::int32_t kNumberScratchCapacity = 60;
constexpr std::int32_t kMessageBufferCapacity = 300;
constexpr std::int32_t kMenuScratchCapacity = 768;
constexpr std::int32_t kNotAvailableCapacity = 7;
constexpr std::int32_t kColumnNameCapacity = 7;
constexpr std::int32_t kColumnNameCount = 23;
constexpr std::int32_t kShortEntryCapacity = 15; // main, new game, game, trade menus and the stats list
constexpr std::int32_t kLongEntryCapacity = 35;  // item, buy, sell, upgrade menus, every list and value
constexpr std::int32_t kInfoLineCapacity = 100;
constexpr std::int32_t kInfoLineCount = 4;
constexpr std::int32_t kInventoryListSlots = 24; // inventory lines after the title
constexpr std::int32_t kQuestListSlots = 8;      // quest lines after the title
constexpr std::int32_t kDetailLines = 9;
constexpr std::int32_t kStatsValueLines = 8;
constexpr std::int32_t kEffectSlots = 3;
constexpr std::int16_t kNoMessageStyle = -999; // nothing shown since the level was bound
constexpr std::int32_t kNoSoundCue = -1;       // no sound asked for since the shell last played one

// ---- the level's texts, borrowed from the LevelData -----------------------------------------------

// world.texts[i] is text i of the bound level, or null when there is none or i is outside the table,
// so an index taken from level data never reads past the end.
struct LevelTexts {
    std::unique_ptr<char16_t[]>* slots = nullptr; // the LevelData's entries; null while unbound
    std::int32_t count = 0;

    char16_t* operator[](std::int32_t i) const {
        return slots && i >= 0 && i < count ? slots[i].get() : nullptr;
    }
    // The entry itself, for the save file's item names; null outside the table.
    std::unique_ptr<char16_t[]>* slot(std::int32_t i) const {
        return slots && i >= 0 && i < count ? &slots[i] : nullptr;
    }
    explicit operator bool() const { return slots != nullptr; }
};

// ---- the record -------------------------------------------------------------------------------------

// Fields in the game's order, each with its initial value. The level tables are row pointers into
// the LevelData (world.entities[row][column], world.mapCells[y][2 * x]); null while unbound.
// infoLines, statsValues and detailValues are plain text lists kept in a Menu for its fixed-capacity
// buffers and its null end entry; statsValues and detailValues are the value lists of statsList and
// detailNames (same numbering: entry n is shown beside choice n).
struct GameWorld {
    // The owning application's module, whose string table holds the game's texts. A world made on
    // its own (tests, tools) has none, and the rules fall back on their built-in texts.
    std::optional<platform::ModuleInstance> module;
    char16_t numberScratch[kNumberScratchCapacity] = {};
    std::int32_t tilePixels = 0;
    std::int32_t unitsPerPixel = 0;
    std::int32_t unitsPerTile = 0;
    std::int16_t levelsUnlocked = 1;
    std::int16_t currentLevel = 0;
    LevelTexts texts;
    std::int16_t textCount = 0;
    std::int16_t** entities = nullptr; // 31 columns
    std::int16_t columnCount = kEntityColumns;
    std::int16_t entityCount = 0;
    std::int16_t** kinds = nullptr; // 5 columns
    std::int16_t kindCount = 0;
    std::int16_t** animations = nullptr; // 4 columns
    std::int16_t animationCount = 0;
    std::int16_t** tileTypes = nullptr; // 4 columns
    std::int16_t tileTypeCount = 0;
    std::int16_t** mapCells = nullptr; // per cell: tile type, occupant row (-1 none)
    std::int16_t clock = 0;
    TextArray columnNames; // kColumnNameCount entries, null where a column has no name
    std::int32_t pendingCommand = -1;
    std::int32_t menuCommand = 48;
    std::int32_t upCommand = 0;
    std::int32_t downCommand = 0;
    std::int32_t rightCommand = 0;
    std::int32_t leftCommand = 0;
    std::int32_t nextQuickItemCommand = 0;
    std::int32_t useQuickItemCommand = 0;
    std::int32_t actionCommand = 0;
    std::int32_t upRightCommand = 57;
    std::int32_t upLeftCommand = 55;
    std::int32_t downRightCommand = 51;
    std::int32_t downLeftCommand = 49;
    std::int16_t playerRow = -1;      // from the trailer when a level binds
    std::int16_t spawnMarkerRow = -1; // from the trailer
    std::int16_t viewColumns = 0;
    std::int16_t viewRows = 0;
    const char16_t* message = nullptr;
    char16_t messageBuffer[kMessageBufferCapacity] = {};
    char16_t menuScratch[kMenuScratchCapacity] = {};
    std::int16_t messageStart = 0;
    std::int16_t messageStyle = kNoMessageStyle;
    std::int16_t messageDuration = 0;
    const char16_t* textBox = nullptr;
    Menu* currentMenu = nullptr;
    Menu* currentMenuValues = nullptr;
    std::int32_t menuChoice = 0;
    std::int32_t mapWidth = 0;
    std::int32_t mapHeight = 0;
    std::int32_t mapWidthUnits = 0;
    std::int32_t mapHeightUnits = 0;
    std::int32_t quitRequested = 0;
    std::int16_t selectedItemRow = -1;
    std::int32_t effectSlots = kEffectSlots;
    std::array<std::int32_t, kEffectSlots> effectColumns{};
    std::array<std::int32_t, kEffectSlots> effectAmounts{};
    std::int32_t effectCount = 0;
    std::int16_t traderRow = -1;
    std::uint8_t inventoryMode = 0; // 0 own inventory, 1 buying, 2 selling
    std::int16_t upgradeChoice = -1;
    std::int16_t menuReset = 0;
    std::int16_t projectileFirstRow = -1;
    std::int16_t projectileRowCount = -1;
    std::int16_t projectileActive = 0;
    std::int16_t saveRequested = 0;
    std::int16_t templateBlockFirstRow = -1; // from the trailer
    std::int16_t nextItemId = 0;
    std::int16_t itemIdsLeft = 0;
    std::int16_t nextNameSlot = 0;
    std::int16_t nameSlotsLeft = 0;
    const char16_t* introText = nullptr;
    std::int16_t autoAttack = 0;
    std::int16_t saveVersion = 101;
    std::int16_t attackJitter = 0;
    std::int32_t travelRequest = 0;
    std::int32_t travelDestination = 0;
    std::int16_t deathCountdown = 0;
    std::int16_t teleportCountdown = 0;
    std::int16_t teleportX = -1;
    std::int16_t teleportY = -1;
    std::int16_t alertedRow = -1;
    Menu infoLines; // four lines of kInfoLineCapacity, then null
    std::int16_t infoPortraitRow = -1;
    Menu mainMenu;
    Menu newGameMenu;
    Menu gameMenu;
    Menu itemMenu;
    Menu detailNames;
    Menu detailValues; // nine values of kLongEntryCapacity, then null
    Menu inventoryList;
    Menu tradeMenu;
    Menu buyMenu;
    Menu sellMenu;
    Menu statsList;
    Menu statsValues; // eight values of kLongEntryCapacity, then null
    Menu questList;
    Menu travelMenu;
    std::unique_ptr<char16_t[]> notAvailableText; // "<N/A>", kNotAvailableCapacity
    Menu upgradeMenu;
    // Facing angle in degrees (0 east, 90 up) by [sign of dx + 1][sign of dy + 1].
    std::array<std::array<std::int16_t, 3>, 3> facingAngles{{{135, 180, 225}, {90, 0, 270}, {45, 0, 315}}};
    std::array<std::int16_t, 8> octantStepX{1, 1, 0, -1, -1, -1, 0, 1};
    std::array<std::int16_t, 8> octantStepY{0, -1, -1, -1, 0, 1, 1, 1}; // negative is up
    // Experience for a kill by the level difference -4 to +4.
    std::array<std::int16_t, 9> xpByLevelDifference{1, 3, 6, 10, 15, 21, 28, 38, 47};
    std::uint8_t saveBigEndian = 1;
    std::int32_t soundCue = kNoSoundCue;
    std::int32_t randomModulus = 233280;
    std::int32_t randomMultiplier = 9301;
    std::int32_t randomIncrement = 49297;
    std::int32_t randomSeed = 1;
};

// ---- life cycle ---------------------------------------------------------------------------------------

// Sets every field to its initial value and builds every buffer, menu and table; texts come from
// the string table of module through the platform (none: no texts are loaded).
void initWorld(GameWorld& world, std::optional<platform::ModuleInstance> module);

// What configureWorld takes: the command codes, the random seed and the screen geometry. The
// defaults are the handheld's (the platform's default key list, the digit keys for the menu and
// the diagonals, the 240 x 320 screen), so a caller names only what it sets otherwise.
struct WorldSettings {
    std::int32_t upKey = platform::VK_UP;
    std::int32_t downKey = platform::VK_DOWN;
    std::int32_t rightKey = platform::VK_RIGHT;
    std::int32_t leftKey = platform::VK_LEFT;
    std::int32_t startKey = platform::VK_RETURN;
    std::int32_t menuCode = platform::VK_0;
    std::int32_t aKey = 'Z';
    std::int32_t bKey = 'X';
    std::int32_t upRightCode = platform::VK_9;
    std::int32_t upLeftCode = platform::VK_7;
    std::int32_t downRightCode = platform::VK_3;
    std::int32_t downLeftCode = platform::VK_1;
    std::int32_t seed = 1; // the game passes the tick count, so each run plays its own rolls
    std::int32_t screenWidth = geometry::kScreenWidth;
    std::int32_t playfieldHeight = geometry::kPlayfieldHeight;
    std::int32_t tilePixels = geometry::kTilePixels;
    std::int32_t unitsPerPixel = geometry::kUnitsPerPixel;
    std::int32_t unitsPerTile = geometry::kUnitsPerTile;
};

// Stores the command codes and the geometry and seeds the random generator; the view is the
// screen divided by the tile size, rounded up, at most 6 tiles each way.
void configureWorld(GameWorld& world, const WorldSettings& settings = {});

// Points the world into a level just loaded and shows its introduction text. Everything not bound
// (menus, levelsUnlocked, the random state, a notification) keeps its value. A LevelData whose
// tables do not have the shape the rules rely on (column and row counts, the player row inside the
// entity table) is refused: false, the world is left as it was, and error (when given) says why.
bool bindLevel(GameWorld& world, LevelData& level, std::string* error = nullptr);

// Drops the binding (tables, texts, the introduction text and the text box, which always shows a
// level text), for the time between releasing one level and binding the next. The LevelData is not
// touched, so this is safe after it is gone.
void unbindLevel(GameWorld& world);

// Frees what initWorld built and drops the level binding; the record itself belongs to its owner.
void releaseWorld(GameWorld& world);

// ---- texts --------------------------------------------------------------------------------------------

// String-table text number into the buffer, cut to capacity. Returns the characters copied (0 when
// there is no such text), or -1 without an application, leaving the buffer untouched.
std::int32_t loadText(const GameWorld& world, int number, char16_t* buffer, std::int32_t capacity);
template <std::size_t N> std::int32_t loadText(const GameWorld& world, int number, char16_t (&buffer)[N]) {
    return loadText(world, number, buffer, static_cast<std::int32_t>(N));
}

// Puts a new empty buffer of that capacity into the slot, then loads the text into it.
std::int32_t loadNewText(const GameWorld& world, int number, std::unique_ptr<char16_t[]>& slot,
                         std::int32_t capacity);

// Decimal without sign for 0 to 999; a larger value shows its last three digits and a negative one
// shows "0" (nothing relies on either). Returns the buffer.
char16_t* formatSmallNumber(std::int32_t value, char16_t* buffer, std::int32_t capacity);
// Signed decimal ("-15", "0"), built in numberScratch. Cut to capacity. Returns the buffer.
char16_t* formatNumber(GameWorld& world, std::int32_t value, char16_t* buffer, std::int32_t capacity);
template <std::size_t N> char16_t* formatSmallNumber(std::int32_t value, char16_t (&buffer)[N]) {
    return formatSmallNumber(value, buffer, static_cast<std::int32_t>(N));
}
template <std::size_t N> char16_t* formatNumber(GameWorld& world, std::int32_t value, char16_t (&buffer)[N]) {
    return formatNumber(world, value, buffer, static_cast<std::int32_t>(N));
}

// Frees entries 0 to n - 1 and then the array; with owning containers this is a reset.
void freeTextArray(TextArray& array, std::int32_t n);
void freeTextArray(Menu& menu, std::int32_t n);

// Makes menu the current menu (null closes the current one) with values shown beside it (null for
// none), clears a pending choice and asks the menu window to reset its cursor. A value list is a
// Menu used as a plain text list with the same numbering: entry n is shown beside choice n.
GameWorld& openMenu(GameWorld& world, Menu* menu, Menu* values = nullptr);
