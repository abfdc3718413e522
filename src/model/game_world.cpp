/*
 * Carries the record of a game in progress through its life: built, configured, bound to a level,
 * unbound and released, with the text and number helpers this needs. initWorld comes first,
 * because it overwrites the whole record and allocates the menu buffers. configureWorld then
 * stores the command codes and geometry, and bindLevel follows it because the map size in world
 * units is computed from unitsPerTile. Binding only borrows pointers into the LevelData, so
 * unbindLevel belongs between the release of one level and the next bind. String-table texts all
 * pass through loadText, which does nothing when the world has no module.
 */
#include "model/game_world.h"

#include "model/entity_columns.h"
#include "model/level_data.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A menu built from string-table texts: one buffer of the given capacity per text, then
// `blank` empty buffers of the same capacity, then the null end entry.
void buildMenu(GameWorld& world, Menu& menu, std::int32_t capacity, std::initializer_list<int> texts,
               std::int32_t blank = 0) {
    // One capacity per buffer, texts first and blanks after. The inventory list, with 1 title and
    // 24 blanks, gets 25 buffers of 35 characters. Allocation has to precede the loop, which
    // writes straight into the entries.
    std::vector<std::int32_t> capacities(texts.size() + static_cast<std::size_t>(blank), capacity);
    menu.allocate(capacities);
    std::size_t i = 0;
    for (int number : texts) {
        loadText(world, number, menu.entries[i], capacity);
        ++i;
    }
}

// Column names by column number, with the text that names each.
struct ColumnName {
    int column;
    int text;
};
// The column number is used directly as an index into columnNames, so it must stay below
// kColumnNameCount. The highest here is 22 and the count is 23; a higher column needs a larger
// count.
constexpr ColumnName kColumnNames[] = {
    {10, kTextHp},  {11, kTextStl}, {12, kTextMp},  {13, kTextStr}, {14, kTextDex}, {15, kTextDef},
    {16, kTextWpn}, {18, kTextPts}, {19, kTextSpd}, {20, kTextLvl}, {21, kTextXp},  {22, kTextMny},
};

std::int32_t viewTiles(std::int32_t pixels, std::int32_t tilePixels) {
    // Guards the division: a world that has not been configured has a tile size of 0.
    if (tilePixels <= 0) return 0;
    // Rounds up so that a partly visible tile counts: 240 pixels with 50-pixel tiles give 4 whole
    // tiles and a remainder of 40, so 5.
    std::int32_t tiles = pixels / tilePixels + (pixels % tilePixels != 0 ? 1 : 0);
    return std::min(tiles, 6);
}

// The result is false in every case, so a failed check can return this call directly whether or
// not the caller wants the reason.
bool refuse(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// The shape the rules rely on; the level codec checks the values themselves.
bool checkLevelShape(const LevelData& level, std::string* error) {
    auto table = [&](const Table& t, std::int32_t count, std::int32_t columns, const char* name) {
        if (t.rowCount != count)
            return refuse(error, std::string(name) + " table has " + std::to_string(t.rowCount) +
                                     " rows, the level says " + std::to_string(count));
        // The width matters only when there are rows, so an empty table passes whatever column
        // count it carries.
        if (t.rowCount > 0 && t.columnCount != columns)
            return refuse(error, std::string(name) + " table has " + std::to_string(t.columnCount) +
                                     " columns, expected " + std::to_string(columns));
        return true;
    };
    // The count becomes the bound of LevelTexts, so it has to equal the real size of the vector
    // for its range test to hold.
    if (level.textCount < 0 || static_cast<std::size_t>(level.textCount) != level.texts.size())
        return refuse(error, "text table holds " + std::to_string(level.texts.size()) +
                                 " texts, the level says " + std::to_string(level.textCount));
    // The chain stops at the first table that fails, so error describes that one.
    if (!table(level.tileTypes, level.tileTypeCount, 4, "tile type") ||
        !table(level.animations, level.animationCount, 4, "animation") ||
        !table(level.kinds, level.kindCount, 5, "kind") ||
        !table(level.entities, level.entityCount, kEntityColumns, "entity") ||
        !table(level.mapCells, level.mapRows, level.mapValuesPerRow, "map"))
        return false;
    // This also rules out an empty entity table, since no row number is below a count of 0.
    // bindLevel relies on it when it writes to the player's row without a further test.
    if (level.trailer[0] < 0 || level.trailer[0] >= level.entityCount)
        return refuse(error, "player row " + std::to_string(level.trailer[0]) +
                                 " is outside the entity table of " + std::to_string(level.entityCount) +
                                 " rows");
    return true;
}

} // namespace

void initWorld(GameWorld& world, std::optional<platform::ModuleInstance> module) {
    // Every field to the value of its declaration, which is the game's initial value; then the
    // buffers and texts.
    world = GameWorld{};
    // Must follow the reset, which clears the module, and precede the first load, which copies
    // nothing without one.
    world.module = module;

    loadNewText(world, kTextNotAvailable, world.notAvailableText, kNotAvailableCapacity);

    world.infoLines.allocate(std::vector<std::int32_t>(kInfoLineCount, kInfoLineCapacity));
    world.statsValues.allocate(std::vector<std::int32_t>(kStatsValueLines, kLongEntryCapacity));

    world.columnNames.clear();
    // New entries are null, and columns not listed in kColumnNames, such as 17, stay that way.
    world.columnNames.resize(kColumnNameCount);
    for (const auto& name : kColumnNames)
        loadNewText(world, name.text, world.columnNames[name.column], kColumnNameCapacity);

    // The order of the texts fixes the entry numbers, with the title as entry 0. Reordering a list
    // therefore changes which number each choice has.
    buildMenu(world, world.mainMenu, kShortEntryCapacity,
              {kTextMainMenu, kTextContinue, kTextNew, kTextQuitGame, kTextOptions});
    buildMenu(world, world.newGameMenu, kShortEntryCapacity, {kTextNewGame, kTextDeleteOld, kTextNo});
    buildMenu(world, world.gameMenu, kShortEntryCapacity,
              {kTextMenu, kTextInventory, kTextStats, kTextQuests, kTextSave, kTextIntro, kTextQuitGame});
    buildMenu(world, world.itemMenu, kLongEntryCapacity,
              {kTextItemTitle, kTextEquipUse, kTextUnequip, kTextDrop});
    buildMenu(world, world.inventoryList, kLongEntryCapacity, {kTextItemList}, kInventoryListSlots);
    buildMenu(world, world.tradeMenu, kShortEntryCapacity, {kTextTrade, kTextBuy, kTextSell});
    buildMenu(world, world.buyMenu, kLongEntryCapacity,
              {kTextItemTitle, kTextBuyOne, kTextBuyFive, kTextDetails});
    buildMenu(world, world.sellMenu, kLongEntryCapacity,
              {kTextItemTitle, kTextSellOne, kTextSellAll, kTextDetails});
    // The eight entries pair by number with the eight buffers of statsValues, so a line added here
    // needs kStatsValueLines raised as well.
    buildMenu(world, world.statsList, kShortEntryCapacity,
              {kTextStats, kTextHpMax, kTextMpMax, kTextStr, kTextDex, kTextDef, kTextSpd, kTextStl});
    buildMenu(world, world.questList, kLongEntryCapacity, {kTextQuests}, kQuestListSlots);
    buildMenu(world, world.upgradeMenu, kLongEntryCapacity, {kTextUpgrade, kTextUpgrade, kTextNo});

    // The travel menu's title is a one-letter placeholder; the renderer shows the destination.
    world.travelMenu.allocate({2, kLongEntryCapacity, 7});
    // The three buffers differ in size, which buildMenu cannot provide, so each call must pass the
    // capacity of its own entry: 2 (one letter and the terminator), 35 and 7.
    textCopy(world.travelMenu.entries[0], 2, u"a");
    loadText(world, kTextSaveAndTravel, world.travelMenu.entries[1], kLongEntryCapacity);
    loadText(world, kTextNo, world.travelMenu.entries[2], 7);

    world.detailNames.allocate(std::vector<std::int32_t>(kDetailLines, kLongEntryCapacity));
    world.detailValues.allocate(std::vector<std::int32_t>(kDetailLines, kLongEntryCapacity));
}

void configureWorld(GameWorld& world, const WorldSettings& settings) {
    world.upCommand = settings.upKey;
    world.downCommand = settings.downKey;
    world.rightCommand = settings.rightKey;
    world.leftCommand = settings.leftKey;
    world.actionCommand = settings.startKey;
    world.menuCommand = settings.menuCode;
    world.nextQuickItemCommand = settings.aKey;
    world.useQuickItemCommand = settings.bKey;
    world.upRightCommand = settings.upRightCode;
    world.upLeftCommand = settings.upLeftCode;
    world.downRightCommand = settings.downRightCode;
    world.downLeftCommand = settings.downLeftCode;
    world.randomSeed = settings.seed;
    world.tilePixels = settings.tilePixels;
    world.unitsPerPixel = settings.unitsPerPixel;
    // bindLevel multiplies the map size by this value, and a later change does not recompute the
    // map size of a level already bound.
    world.unitsPerTile = settings.unitsPerTile;
    world.viewColumns = static_cast<std::int16_t>(viewTiles(settings.screenWidth, settings.tilePixels));
    world.viewRows = static_cast<std::int16_t>(viewTiles(settings.playfieldHeight, settings.tilePixels));
}

bool bindLevel(GameWorld& world, LevelData& level, std::string* error) {
    // Checked before the first write, which is what leaves the world unchanged when a level is
    // refused.
    if (!checkLevelShape(level, error)) return false;

    world.textCount = level.textCount;
    // Borrowed, like the table pointers below: the LevelData must outlive the binding, and its
    // vectors must not be resized meanwhile.
    world.texts = LevelTexts{level.texts.data(), level.textCount};
    world.tileTypeCount = level.tileTypeCount;
    // data() of an empty vector need not be null, so the test makes an empty table look the same
    // as an unbound one.
    world.tileTypes = level.tileTypes.rows.empty() ? nullptr : level.tileTypes.rows.data();
    world.animationCount = level.animationCount;
    world.animations = level.animations.rows.empty() ? nullptr : level.animations.rows.data();
    world.kindCount = level.kindCount;
    world.kinds = level.kinds.rows.empty() ? nullptr : level.kinds.rows.data();
    world.entityCount = level.entityCount;
    world.entities = level.entities.rows.empty() ? nullptr : level.entities.rows.data();
    world.mapCells = level.mapCells.rows.empty() ? nullptr : level.mapCells.rows.data();

    const auto& trailer = level.trailer;
    world.playerRow = trailer[0];
    world.currentLevel = level.levelNumber;
    world.spawnMarkerRow = trailer[2];
    world.projectileFirstRow = trailer[3];
    world.projectileRowCount = trailer[4];
    world.templateBlockFirstRow = trailer[5];
    // The item id and name slot counters belong to the level, so each bind replaces those of the
    // level before.
    world.nextItemId = trailer[9];
    world.itemIdsLeft = trailer[10];
    world.nextNameSlot = trailer[11];
    world.nameSlotsLeft = trailer[12];

    world.messageStyle = kNoMessageStyle;

    // A cell takes two values, tile type and occupant. A row of 40 values is 20 cells wide, or
    // 4800 world units at 240 units a tile.
    world.mapWidth = level.mapValuesPerRow / 2;
    world.mapHeight = level.mapRows;
    world.mapWidthUnits = world.unitsPerTile * world.mapWidth;
    world.mapHeightUnits = world.unitsPerTile * world.mapHeight;

    // An index outside the text table gives null here rather than a bad read, and the text box is
    // then null too.
    world.introText = world.texts[trailer[8]];
    world.textBox = world.introText;

    // The hero starts every level empty-handed; loading a save equips the weapon again.
    world.entities[world.playerRow][col::Weapon] = -1;
    // The pool's count is this level's: a shot still in flight when the last level was left would
    // otherwise stay counted for good, and each such one leaves a row less to shoot with.
    world.projectileActive = 0;
    // Counts the pool rows in use, those whose kind is not -1. With first row 50 and 10 rows it
    // looks at rows 50 to 59; row numbers outside the entity table are skipped.
    for (std::int32_t r = world.projectileFirstRow; r < world.projectileFirstRow + world.projectileRowCount;
         ++r)
        if (r >= 0 && r < world.entityCount && world.entities[r][col::Kind] != -1) ++world.projectileActive;
    return true;
}

// The player row, map size, projectile pool and trailer counters keep the old level's values until
// the next bind. A valid-looking playerRow is therefore no proof that a level is bound; the table
// pointers are.
void unbindLevel(GameWorld& world) {
    world.textBox = nullptr; // always a level text
    world.introText = nullptr;
    world.texts = LevelTexts{};
    world.textCount = 0;
    world.tileTypes = world.animations = world.kinds = world.entities = world.mapCells = nullptr;
    world.tileTypeCount = world.animationCount = world.kindCount = world.entityCount = 0;
}

void releaseWorld(GameWorld& world) {
    world.message = nullptr;
    // These pointers own nothing and are cleared so that none is left on a menu emptied below.
    world.currentMenu = nullptr;
    world.currentMenuValues = nullptr;
    std::fill(std::begin(world.messageBuffer), std::end(world.messageBuffer), u'\0');
    std::fill(std::begin(world.menuScratch), std::end(world.menuScratch), u'\0');
    std::fill(std::begin(world.numberScratch), std::end(world.numberScratch), u'\0');
    world.effectColumns.fill(0);
    world.effectAmounts.fill(0);
    world.effectCount = 0;
    world.notAvailableText.reset();
    // The counts include the null end entry, so four info lines give 5. The Menu overload ignores
    // them; only columnNames, a plain array without an end entry, uses its count.
    freeTextArray(world.infoLines, 5);
    freeTextArray(world.mainMenu, 6);
    freeTextArray(world.newGameMenu, 4);
    freeTextArray(world.gameMenu, 8);
    freeTextArray(world.itemMenu, 5);
    freeTextArray(world.inventoryList, 26);
    freeTextArray(world.tradeMenu, 4);
    freeTextArray(world.buyMenu, 5);
    freeTextArray(world.sellMenu, 5);
    freeTextArray(world.upgradeMenu, 4);
    freeTextArray(world.statsList, 9);
    freeTextArray(world.statsValues, 9);
    freeTextArray(world.questList, 10);
    freeTextArray(world.travelMenu, 4);
    freeTextArray(world.detailValues, 10);
    freeTextArray(world.detailNames, 10);
    freeTextArray(world.columnNames, kColumnNameCount);
    unbindLevel(world);
}

std::int32_t loadText(const GameWorld& world, int number, char16_t* buffer, std::int32_t capacity) {
    // The buffer is not even terminated on this path, so the caller must supply one that already
    // holds a valid string.
    if (!world.module) return -1;
    return platform::loadString(number, buffer, capacity);
}

std::int32_t loadNewText(const GameWorld& world, int number, std::unique_ptr<char16_t[]>& slot,
                         std::int32_t capacity) {
    // The new buffer is zero-filled and at least one character long, so it reads as an empty
    // string if nothing is loaded. The buffer previously in the slot is freed, and pointers to it
    // become invalid.
    slot = std::make_unique<char16_t[]>(static_cast<std::size_t>(std::max(capacity, 1)));
    return loadText(world, number, slot.get(), capacity);
}

char16_t* formatSmallNumber(std::int32_t value, char16_t* buffer, std::int32_t capacity) {
    if (!buffer || capacity < 1) return buffer;
    if (value < 0) value = 0;
    char16_t digits[4] = {};
    // Fixes the length before the digits are filled from the right: 42 gives 2 digits, while 1005
    // gives 3 and comes out as "005". The fourth element stays zero as the terminator.
    std::int32_t count = value > 99 ? 3 : value > 9 ? 2 : 1;
    for (std::int32_t i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    textCopy(buffer, capacity, digits);
    return buffer;
}

char16_t* formatNumber(GameWorld& world, std::int32_t value, char16_t* buffer, std::int32_t capacity) {
    if (!buffer || capacity < 1) return buffer;
    // Zero needs its own case because the digit loop below would produce nothing for it.
    if (value == 0) {
        textCopy(buffer, capacity, u"0");
        return buffer;
    }
    // Digits last first into the scratch, the sign after them, then the whole reversed.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // The magnitude is unsigned because that of -2147483648 does not fit a signed 32-bit value.
    // For -15 the scratch receives '5', '1', '-', so n is 3 and the reversed copy reads "-15".
    std::int32_t n = 0;
    for (; magnitude != 0; magnitude /= 10)
        world.numberScratch[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
    if (value < 0) world.numberScratch[n++] = u'-';
    world.numberScratch[n] = 0;
    // Cutting keeps the leading characters: -15 in a buffer of 3 becomes "-1". The buffer must not
    // be numberScratch itself, since the copy would overwrite characters it has yet to read.
    std::int32_t out = std::min(n, capacity - 1);
    for (std::int32_t i = 0; i < out; ++i)
        buffer[i] = world.numberScratch[n - 1 - i];
    buffer[out] = 0;
    return buffer;
}

void freeTextArray(TextArray& array, std::int32_t n) {
    // The size test allows n to exceed the array, so a second release finds it empty and does
    // nothing. Entries beyond n are still freed by the clear.
    for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < array.size(); ++i)
        array[i].reset();
    array.clear();
    array.shrink_to_fit();
}

// Assigning an empty Menu drops all its buffers at once, so no count is needed; the Menu object
// itself stays at the same address.
void freeTextArray(Menu& menu, std::int32_t) {
    menu = Menu{};
}

GameWorld& openMenu(GameWorld& world, Menu* menu, Menu* values) {
    // Only the pointers are kept, so both menus must outlive their time as current ones. The
    // previous menu is not remembered, and leaving out values also removes the value list it had.
    // Closing with null clears the choice and requests the reset in the same way.
    world.currentMenu = menu;
    world.menuChoice = 0;
    world.currentMenuValues = values;
    world.menuReset = 1;
    return world;
}
