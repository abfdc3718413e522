/*
 * Moves items into the hero's inventory, through takeItem from the map or as a reward, and through
 * buyOne from a trader. Both ask findSlot for a slot: -1 means full, an empty slot receives a copy
 * of the row, and a filled one has its count raised. Then useItem may put the item on: a weapon
 * other than a shot when the hero is unarmed, and for purchases also a wearable of a category not
 * yet worn.
 */
#include "rules/acquire.h"

#include "model/entity.h"
#include "model/text_numbers.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/item_rules.h"
#include "rules/movement.h"
#include "rules/notify.h"

using namespace item_rules;

void takeItem(GameWorld& world, std::int16_t item, bool fromMap) {
    if (!itemRow(world, item) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[item];
    // Written to the item's own row, so the copy and the amount added to a stack both see 1
    // instead of 0.
    if (row[col::Count] == 0) row[col::Count] = 1;
    const std::int16_t n = row[col::Count];
    const std::int16_t category = rowCategory(world, item);
    // Coins need no slot, so they are settled before findSlot can report a full inventory.
    if (category == category::Coins) {
        addMoney(world, row[col::Coins]);
        leaveCell(world, item);
        return;
    }

    const std::int16_t s = findSlot(world, item);
    if (s == -1) {
        notifyTextOr(world, kTextInventoryFull, u"Inventory full", kNoticeLong, style::Plain);
        // A reward has nowhere else to go; a map item stays where it lies.
        if (!fromMap) dropStack(world, item);
        return;
    }
    if (world.entities[s][col::Kind] == -1) {
        copyRow(world, s, item);
        world.entities[s][col::MapRow] = item;
        world.entities[s][col::Equipped] = 0; // worn only through useItem, which applies the effects
    } else {
        addToCount(world, s, n);
    }
    if (fromMap) leaveCell(world, item);

    if (category == category::Weapon && heroUnarmed(world) && !isShot(world, item))
        useItem(world, s, false, true);
}

void buyOne(GameWorld& world, std::int16_t stockRow) {
    if (!itemRow(world, stockRow) || !heroPresent(world) || world.entities[stockRow][col::Kind] == -1) return;
    const std::int16_t s = findSlot(world, stockRow);
    if (s == -1) {
        refuse(world, kTextInventoryFull, u"Inventory full", kNoticeLong);
        return;
    }
    // Worked out wide: three times a big price must not wrap into a gift, nor a negative price pay.
    std::int32_t cost = std::int32_t(world.entities[stockRow][col::Price]) * 3;
    if (cost < 0) cost = 0;
    // A price of 12000 costs 36000, more than a 16-bit Money can hold, so it is refused here.
    if (cost > hero(world)[col::Money]) {
        refuse(world, kTextNoCoins, u"No coins", kNoticeLong);
        return;
    }
    std::int16_t* slot = world.entities[s];
    if (slot[col::Kind] == -1) {
        // The first purchase takes over the stock row's count.
        copyRow(world, s, stockRow);
        if (slot[col::Count] <= 0) slot[col::Count] = 1;
        slot[col::Equipped] = 0;
        // takeItem stores the item's own row here; a purchase uses one from takeSpareRow, as the
        // stock row stays with the trader.
        slot[col::MapRow] = takeSpareRow(world);
    } else {
        addToCount(world, s, 1);
    }
    const std::int16_t cat = rowCategory(world, s);
    if (cat == category::Weapon && heroUnarmed(world) && !isShot(world, s)) useItem(world, s, false, true);
    if (isWearableCategory(cat) && !wornOfCategory(world, cat)) useItem(world, s, false, true);
    hero(world)[col::Money] = static_cast<std::int16_t>(hero(world)[col::Money] - cost);
}
