/*
 * Composes the inventory list, the info panel and the detail list by clearing entries of the
 * world's menu buffers and appending short pieces of text to them. selectInventoryRow turns a line
 * of the list into selectedItemRow, which buildTradeInfo and buildItemDetails then read, so the
 * selection must be set before either runs. Both pass the row through collectItemEffects, whose
 * result stays in the world's effect arrays until the next build. The list and the selection take
 * their slots from the same clipped range, so line n and slot n stay in step.
 */
#include "rules/item_lists.h"

#include "model/entity.h"
#include "model/menu.h"
#include "model/text.h"
#include "model/text_numbers.h"

namespace {

constexpr std::int32_t kPieceCapacity = kLongEntryCapacity;

// One entry buffer being composed; a missing buffer takes nothing.
struct Line {
    char16_t* text;
    std::int32_t capacity;

    // Must come before the first add when a line is rebuilt, since add only appends to what the
    // buffer already holds.
    void clear() const {
        if (text && capacity > 0) text[0] = 0;
    }
    void add(const char16_t* piece) const {
        if (text) textAppend(text, capacity, piece);
    }
};
// The result points into the menu's own storage, so a temporary Line writes to the real entry. i
// must not be negative: it is cast to an unsigned index.
Line entry(Menu& menu, std::int32_t i) {
    return {menuText(menu, i), menu.capacity(static_cast<std::size_t>(i))};
}

// A string-table text, or its fallback where the table has none (no application).
struct Piece {
    char16_t text[kPieceCapacity];
    // The text lives inside the object. Passing .text of a temporary to add works because the
    // temporary lasts until the end of that statement; a pointer kept longer would dangle.
    Piece(const GameWorld& world, int number, const char16_t* fallback) {
        if (loadText(world, number, text) <= 0) textCopy(text, fallback);
    }
};

// The owner of the listed inventory: the trader while buying, the hero otherwise.
std::int16_t listOwner(const GameWorld& world) {
    // Only mode 1 reads the trader's rows; every other mode, selling included, lists the hero's.
    return world.inventoryMode == 1 ? world.traderRow : world.playerRow;
}

// The owner's slot rows as first row and count, clipped to the table and to the list's lines.
struct Slots {
    std::int32_t first = -1;
    std::int32_t count = 0;
};
Slots ownerSlots(const GameWorld& world) {
    const std::int16_t owner = listOwner(world);
    if (!isEntityRow(world, owner)) return {};
    std::int32_t first = world.entities[owner][col::FirstInventory];
    std::int32_t count = world.entities[owner][col::InventorySize];
    if (first < 0 || count <= 0) return {};
    // The list's limit is applied before the table's. With first 195, count 10 and 200 rows in the
    // table, 5 slots remain; a first row at or past the end leaves none.
    if (count > kInventoryListSlots) count = kInventoryListSlots;
    if (first + count > world.entityCount) count = world.entityCount > first ? world.entityCount - first : 0;
    return {first, count};
}

// A Kind of -1 marks a free slot. The range test comes first, so a row outside the table counts as
// empty and is never indexed.
bool emptyRow(const GameWorld& world, std::int32_t row) {
    return !isEntityRow(world, row) || world.entities[row][col::Kind] == -1;
}

const char16_t* itemName(const GameWorld& world, const std::int16_t* item) {
    return world.texts[item[col::Name]];
}

// The required class: the kind's name, or "ALL" for any class.
void addRequiredClass(const GameWorld& world, const Line& line, const std::int16_t* item) {
    if (item[col::RequiredClass] < 0)
        line.add(Piece(world, kTextAll, u"ALL").text);
    else
        line.add(kindName(world, item[col::RequiredClass]));
}

// A stat's column name; a column without one shows its number, so the line is never cut short.
void addColumnName(const GameWorld& world, const Line& line, std::size_t column) {
    const char16_t* name = column < world.columnNames.size() ? world.columnNames[column].get() : nullptr;
    if (name && name[0]) {
        line.add(name);
        return;
    }
    char16_t number[8];
    line.add(formatSmallNumber(static_cast<std::int32_t>(column), number));
}

// Worked out in 32 bits, as three times a 16-bit price can exceed that type. A value of 7 shows 21
// when buying and 3 when selling; a value of 1 halves to 0 and so shows 1.
std::int32_t shownPrice(const std::int16_t* item, bool buying) {
    std::int32_t value = item[col::Price];
    std::int32_t price = buying ? value * 3 : value / 2;
    return price == 0 ? 1 : price;
}

} // namespace

void collectItemEffects(GameWorld& world, std::int16_t item) {
    world.effectCount = 0;
    if (!isEntityRow(world, item)) return;
    // Held to the size of the world's effect arrays, whatever effectSlots says.
    const std::int32_t slots = world.effectSlots < kEffectSlots ? world.effectSlots : kEffectSlots;
    for (std::int32_t k = 0; k < slots; ++k) {
        // Stat and amount columns alternate, so pair k lies 2 * k columns after the first pair.
        const std::int16_t column = world.entities[item][col::EffectStat1 + 2 * k];
        // Only the stat column decides: a pair whose amount is 0 is still listed. Stats 5, 0, 9
        // give the columns 5 and 9 and a count of 2.
        if (column <= 0) continue;
        world.effectColumns[static_cast<std::size_t>(world.effectCount)] = column;
        world.effectAmounts[static_cast<std::size_t>(world.effectCount)] =
            world.entities[item][col::EffectAmount1 + 2 * k];
        ++world.effectCount;
    }
}

void buildInventoryList(GameWorld& world) {
    Menu& list = world.inventoryList;
    Line title = entry(list, 0);
    title.clear();
    title.add(Piece(world, kTextInventory, u"Inventory").text);

    const Slots slots = ownerSlots(world);
    // Loaded once before the loop, because every slot may need the same texts.
    const Piece empty(world, kTextEmptySlot, u"<empty>");
    const Piece star(world, kTextStar, u"*");
    char16_t number[8];
    for (std::int32_t i = 0; i < slots.count; ++i) {
        Line line = entry(list, i + 1);
        line.clear();
        const std::int32_t row = slots.first + i;
        if (emptyRow(world, row)) {
            line.add(empty.text);
            continue;
        }
        const std::int16_t* item = world.entities[row];
        // A count of 1 or less shows the name alone.
        if (item[col::Count] > 1) {
            line.add(formatSmallNumber(item[col::Count], number));
            line.add(u"x");
        }
        line.add(itemName(world, item));
        if (item[col::Equipped] > 0) line.add(star.text);
    }
    // An empty entry ends the list after the last slot.
    entry(list, slots.count + 1).clear();
    openMenu(world, &list, nullptr);
}

void selectInventoryRow(GameWorld& world, std::int32_t n) {
    const Slots slots = ownerSlots(world);
    if (n < 1 || n > slots.count) {
        world.selectedItemRow = -1;
        return;
    }
    world.selectedItemRow = static_cast<std::int16_t>(slots.first + n - 1);
    // The row of an empty slot stays selected, which is why the builders test selectedItemRow
    // again themselves.
    if (emptyRow(world, world.selectedItemRow)) return;
    // Any mode but 0 shows prices; mode 1 shows buying prices, the others selling prices.
    buildTradeInfo(world, world.inventoryMode != 0, world.inventoryMode == 1);
}

void buildTradeInfo(GameWorld& world, bool showPrice, bool buying) {
    // Cleared before the row is tested, so calling this with no item selected leaves a blank
    // panel.
    for (std::int32_t i = 0; i < kInfoLineCount; ++i)
        entry(world.infoLines, i).clear();
    const std::int16_t row = world.selectedItemRow;
    world.effectCount = 0;
    if (emptyRow(world, row)) return;
    collectItemEffects(world, row);
    world.infoPortraitRow = row;
    const std::int16_t* item = world.entities[row];
    const Piece slash(world, kTextSlash, u"/");
    // One scratch buffer serves every number here, so each must be appended before the next is
    // formatted.
    char16_t number[16];

    Line head = entry(world.infoLines, 0);
    head.add(itemName(world, item));
    if (showPrice) {
        head.add(Piece(world, kTextSpace, u" ").text);
        head.add(formatNumber(world, shownPrice(item, buying), number));
        head.add(Piece(world, kTextGoldMark, u"g").text);
    }
    head.add(slash.text);
    head.add(formatSmallNumber(item[col::RequiredLevel], number));
    head.add(slash.text);
    addRequiredClass(world, head, item);

    std::int32_t next = 1;
    if (world.effectCount > 0) {
        Line effects = entry(world.infoLines, 1);
        const Piece plus(world, kTextPlus, u"+");
        const Piece space(world, kTextSpace, u" ");
        for (std::int32_t i = 0; i < world.effectCount; ++i) {
            const auto column = static_cast<std::size_t>(world.effectColumns[static_cast<std::size_t>(i)]);
            const std::int32_t amount = world.effectAmounts[static_cast<std::size_t>(i)];
            addColumnName(world, effects, column);
            // Only amounts above 0 get the plus sign; 0 and negative amounts go without it.
            if (amount > 0) effects.add(plus.text);
            effects.add(formatNumber(world, amount, number));
            effects.add(space.text);
        }
        next = 2;
    }

    if (rowCategory(world, row) == category::Weapon) {
        Line weapon = entry(world.infoLines, next);
        // A shot's damage comes from its projectile, so it shows only the delay.
        if ((item[col::Flags] & flag::ShotItem) == 0) {
            weapon.add(formatSmallNumber(item[col::MinDamage], number));
            weapon.add(Piece(world, kTextMinus, u"-").text);
            weapon.add(formatSmallNumber(item[col::MaxDamage], number));
        }
        // With the fallback texts, damage 4 to 9 and delay 20 read "4-9/20"; a shot item reads
        // "/20".
        weapon.add(slash.text);
        weapon.add(formatSmallNumber(item[col::AttackDelay], number));
    }
}

void buildItemDetails(GameWorld& world, bool showPrice, bool buying) {
    Menu& names = world.detailNames;
    Menu& values = world.detailValues;
    // Both columns are cleared in full, or a shorter item would show leftovers of a longer one.
    for (std::int32_t i = 0; i < kDetailLines; ++i) {
        entry(names, i).clear();
        entry(values, i).clear();
    }
    const std::int16_t row = world.selectedItemRow;
    if (emptyRow(world, row)) {
        // The count is reset here because collectItemEffects, which otherwise does it, is skipped.
        // The blank lists are still opened.
        world.effectCount = 0;
        openMenu(world, &names, &values);
        return;
    }
    collectItemEffects(world, row);
    const std::int16_t* item = world.entities[row];
    char16_t number[16];

    entry(names, 0).add(itemName(world, item));
    entry(names, 1).add(Piece(world, kTextClsLvl, u"CLS/LVL").text);
    Line classLevel = entry(values, 1);
    addRequiredClass(world, classLevel, item);
    classLevel.add(Piece(world, kTextSlash, u"/").text);
    classLevel.add(Piece(world, kTextOne, u"1").text);

    std::int32_t n = 2;
    const Piece plus(world, kTextPlus, u"+");
    for (std::int32_t i = 0; i < world.effectCount; ++i, ++n) {
        const auto column = static_cast<std::size_t>(world.effectColumns[static_cast<std::size_t>(i)]);
        const std::int32_t amount = world.effectAmounts[static_cast<std::size_t>(i)];
        addColumnName(world, entry(names, n), column);
        Line value = entry(values, n);
        if (amount > 0) value.add(plus.text);
        value.add(formatNumber(world, amount, number));
    }

    if (rowCategory(world, row) == category::Weapon) {
        entry(names, n).add(Piece(world, kTextDmg, u"DMG").text);
        Line damage = entry(values, n);
        damage.add(formatSmallNumber(item[col::MinDamage], number));
        damage.add(Piece(world, kTextMinus, u"-").text);
        damage.add(formatSmallNumber(item[col::MaxDamage], number));
        ++n;
        entry(names, n).add(Piece(world, kTextDel, u"DEL").text);
        Line delay = entry(values, n);
        delay.add(formatSmallNumber(item[col::AttackDelay], number));
        delay.add(Piece(world, kTextSpace, u" ").text);
        ++n;
    }
    if (showPrice) {
        entry(names, n).add(Piece(world, kTextPrice, u"PRICE").text);
        entry(values, n).add(formatNumber(world, shownPrice(item, buying), number));
        ++n;
    }
    // The lines after the last are already empty, and an empty name ends the list.
    openMenu(world, &names, &values);
}
