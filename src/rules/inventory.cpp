/*
 * Finds slots for items, applies item effects to stats, and takes items out by use, drop or sale.
 * A slot is free when its Kind is -1, and that value also passes the outcome between methods:
 * dropStack sets it on success, and removeItem reads it to decide whether the hero's references to
 * the slot must go. sellOne takes its item out through removeItem as well, so counts and
 * references are handled in one place.
 */
#include "rules/inventory.h"

#include "model/entity.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/item_rules.h"
#include "rules/movement.h"
#include "rules/notify.h"

using namespace item_rules;

// Two passes, so a matching stack with room wins over an empty slot even when the empty one comes
// first: with the second slot empty and the fifth holding the same item, the fifth is returned. A
// full stack is passed over and the item gets a new slot. -1 means neither was found.
std::int16_t findSlot(GameWorld& world, std::int16_t item) {
    if (!isEntityRow(world, item)) return -1;
    Slots s = inventorySlots(world);
    const std::int16_t kind = world.entities[item][col::Kind];
    for (std::int32_t r = s.first; r < s.end; ++r) {
        const std::int16_t* slot = world.entities[r];
        // An item that already lies in the inventory must not be matched with itself.
        if (r != item && slot[col::Kind] == kind && slot[col::Count] < kStackLimit &&
            sameItem(world, item, static_cast<std::int16_t>(r)))
            return static_cast<std::int16_t>(r);
    }
    for (std::int32_t r = s.first; r < s.end; ++r)
        if (world.entities[r][col::Kind] == -1) return static_cast<std::int16_t>(r);
    return -1;
}

// Unmarked items of one kind are the same as soon as their names match, even if their prices or
// effects differ.
bool sameItem(const GameWorld& world, std::int16_t item, std::int16_t slot) {
    if (!isEntityRow(world, item) || !isEntityRow(world, slot)) return false;
    const std::int16_t* a = world.entities[item];
    const std::int16_t* b = world.entities[slot];
    if (a[col::Kind] != b[col::Kind]) return false;
    if (a[col::Marker] != 0 || a[col::Marker2] != 0) {
        // Marked items (keys, quest pieces) stack only with their exact twin; where they lie,
        // how they animate, how many there are and who holds them does not count.
        for (int c = 0; c < kEntityColumns; ++c) {
            switch (c) {
            case col::X:
            case col::Y:
            case col::Action:
            case col::Frame:
            case col::FrameClock:
            case col::Count:
            case col::Owner:
            case col::MapRow:
                continue;
            // Any column not listed above counts as a difference, including one added to the row
            // later.
            default:
                if (a[c] != b[c]) return false;
            }
        }
        return true;
    }
    // Names compare exactly, letter case included: the level's texts are the game's own.
    return textCompare(world.texts[a[col::Name]], world.texts[b[col::Name]]) == 0;
}

void applyEffects(GameWorld& world, std::int16_t item, std::int16_t target, bool asModifier,
                  std::int16_t override) {
    if (!isEntityRow(world, item) || !isEntityRow(world, target)) return;
    char16_t number[12];
    for (const auto& pair : kEffectPairs) {
        const std::int16_t k = world.entities[item][pair[0]];
        // A stat column outside the row would be written past its end.
        if (k <= 0 || k >= kEntityColumns) continue;
        std::int32_t amount = world.entities[item][pair[1]];
        // A positive override replaces the row's amount and is turned into a loss: 5 adds -5 to
        // the modifier. It has no effect on base changes.
        if (asModifier && override > 0) amount = -override;
        if (asModifier)
            addStatModifier(world, target, k, amount);
        else
            setStatBase(world, target, k, statBase(world, target, k) + amount);

        const char16_t* name = k < static_cast<std::int16_t>(world.columnNames.size())
                                   ? world.columnNames[static_cast<std::size_t>(k)].get()
                                   : nullptr;
        // The buffer is rebuilt for each pair, so an item with two valid effects sends two
        // notifications.
        textCopy(world.messageBuffer, name);
        textAppend(world.messageBuffer, u" ");
        textAppend(world.messageBuffer, formatNumber(world, amount, number));
        notify(world, world.messageBuffer, kNoticeShort,
               target == world.playerRow ? style::OnHero : style::ByHero);
    }
}

void removeItem(GameWorld& world, std::int16_t slot, bool one) {
    if (!itemRow(world, slot) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[slot];
    // Clearing a worn slot here would leave its effects in the hero's base stats, so it has to go
    // through unequipItem first.
    if (isWorn(world, slot)) {
        refuse(world, kTextCannotDropEquipped, u"Cannot drop equipped", kNoticeLong);
        return;
    }
    if (one) {
        row[col::Count] = static_cast<std::int16_t>(row[col::Count] - 1);
        if (row[col::Count] > 0) return;
        row[col::Kind] = -1;
    } else {
        dropStack(world, slot);
    }
    // A refused drop keeps the stack, and with it the quick-use selection.
    if (row[col::Kind] != -1) return;
    std::int16_t* h = hero(world);
    // The freed slot can be filled by a different item, which the hero would otherwise have
    // selected or in hand without choosing it.
    if (h[col::QuickItem] == slot) h[col::QuickItem] = -1;
    if (h[col::Weapon] == slot) h[col::Weapon] = -1;
}

void dropStack(GameWorld& world, std::int16_t slot) {
    if (!itemRow(world, slot) || !heroPresent(world)) return;
    const std::int16_t* h = hero(world);
    const std::int32_t tx = tileOf(world, h[col::X]);
    const std::int32_t ty = tileOf(world, h[col::Y]);

    std::int16_t r = world.entities[slot][col::MapRow];
    // The slot remembers its map row, and a spare one is taken only when it has none. It is stored
    // before the checks below, so a refused drop finds the same row next time instead of using up
    // another.
    if (r <= 0 && world.itemIdsLeft > 0) {
        r = takeSpareRow(world);
        world.entities[slot][col::MapRow] = r;
    }
    const std::int32_t f = findFreeCell(world, tx, ty);
    // The map row must be a row of its own: the slot itself or the hero would be lost.
    if (f == kNoCell || r <= 0 || !itemRow(world, r) || r == slot) {
        refuse(world, kTextCannotDrop, u"Cannot drop", kNoticeLong);
        return;
    }
    leaveCell(world, r); // in case it still stands somewhere: one cell per row
    // The copy also overwrites the map row's position, so placeOnTile has to come after it. The
    // slot is emptied only once the placing has worked; until then the stack is still in the
    // inventory.
    copyRow(world, r, slot);
    if (!placeOnTile(world, r, f)) {
        refuse(world, kTextCannotDrop, u"Cannot drop", kNoticeLong);
        return;
    }
    world.entities[slot][col::Kind] = -1;
    world.entities[r][col::Owner] = -1;
    world.soundCue = cue::Drop;
}

bool sellOne(GameWorld& world, std::int16_t item) {
    if (!itemRow(world, item) || !heroPresent(world) || world.entities[item][col::Kind] == -1) return false;
    const std::int16_t* row = world.entities[item];
    if (isWorn(world, item)) {
        notifyTextOr(world, kTextEquipped, u"Equipped!", kNoticeLong, style::Plain);
        return false;
    }
    // A price below 0 would make the sale cost money.
    if (row[col::Price] <= 0) {
        notifyTextOr(world, kTextCannotSell, u"Cannot sell", kNoticeLong, style::Plain);
        return false;
    }
    // Half the price, rounded down: 7 brings 3, and 1 brings 0. Price and name are read before
    // removeItem, which may free the slot.
    const std::int32_t gain = row[col::Price] / 2;
    const char16_t* name = world.texts[row[col::Name]];
    removeItem(world, item, true);
    addMoney(world, gain);

    char16_t number[12];
    textCopy(world.messageBuffer, name);
    textAppend(world.messageBuffer, u"/");
    // The number shown is the hero's money after the sale, not the gain, so addMoney has to run
    // first.
    textAppend(world.messageBuffer, formatNumber(world, hero(world)[col::Money], number));
    notify(world, world.messageBuffer, kNoticeLong, style::Plain);
    return true;
}
