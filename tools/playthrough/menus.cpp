/*
 * Turns a MenuPlan into one key a call: worldMenuKey picks the entry the current menu should give
 * for the plan, and selectKey answers with the key that moves toward it or chooses it. Nothing is
 * remembered between calls; the cursor and menu are read afresh from the View, so a plan is
 * carried through several menus by calling again once the game has taken the key. A menu with
 * nothing for the plan gets the left key, except Travel, where entry 2 is chosen.
 */
#include "menus.h"

#include "planner.h"

#include "model/entity.h"

namespace pt {

int selectKey(const View& v, int n) {
    const Keys keys = keysOf(v);
    const int at = cursorRow(v);
    if (at < n) return keys.down;
    if (at > n) return keys.up;
    return keys.start;
}

// Entries count from 1 in row order: for a list of 10 starting at row 40, row 43 is entry 4 and
// row 50 gives -1. Mode 1 lists the trader's rows, other modes the hero's.
int inventoryEntry(const View& v, int row) {
    const int owner = inventoryMode(v) == 1 ? traderRow(v) : playerRow(v);
    const int first = cell(v, owner, col::FirstInventory), n = cell(v, owner, col::InventorySize);
    return row >= first && row < first + n ? row - first + 1 : -1;
}

int worldMenuKey(const View& v, const MenuPlan& plan) {
    const Keys keys = keysOf(v);
    const int hero = playerRow(v);
    const bool points = plan.intent == Intent::SpendPoints && cell(v, hero, col::StatPoints) >= 2;
    // Once the piece is on, Equipped is above 0 and equip turns false, so the same plan then backs
    // out of the menus.
    const bool equip = plan.intent == Intent::Equip && plan.slot >= 0 && cell(v, plan.slot, col::Kind) >= 0 &&
                       cell(v, plan.slot, col::Equipped) <= 0;
    const bool trade = plan.intent == Intent::Trade;
    const int trader = traderRow(v);
    switch (currentMenu(v)) {
    case MenuId::Game:
        if (plan.intent == Intent::Save) return selectKey(v, 4); // "Save": the menu closes, the shell saves
        if (points) return selectKey(v, 2);
        if (equip) return selectKey(v, 1);
        return keys.left;
    case MenuId::Stats:
        return points ? selectKey(v, statToRaise(v, plan.pointsSpent)) : keys.left;
    case MenuId::Upgrade:
        return points ? selectKey(v, 1) : keys.left;
    case MenuId::Inventory: {
        int row = -1;
        if (inventoryMode(v) == 0 && equip) row = plan.slot;
        if (inventoryMode(v) == 1 && trade) row = nextPurchase(v, trader);
        if (inventoryMode(v) == 2 && trade) row = nextSale(v);
        const int entry = row >= 0 ? inventoryEntry(v, row) : -1;
        return entry > 0 ? selectKey(v, entry) : keys.left;
    }
    case MenuId::Item:
        return equip && selectedItemRow(v) == plan.slot ? selectKey(v, 1) : keys.left;
    case MenuId::Trade:
        // Sales come first: a purchase is considered only when nextSale finds no row.
        if (trade && nextSale(v) >= 0) return selectKey(v, 2);
        if (trade && nextPurchase(v, trader) >= 0) return selectKey(v, 1);
        return keys.left;
    case MenuId::Buy:
        return trade && selectedItemRow(v) == nextPurchase(v, trader) ? selectKey(v, 1) : keys.left;
    case MenuId::Sell:
        return trade && selectedItemRow(v) == nextSale(v) ? selectKey(v, 1) : keys.left;
    case MenuId::Travel:
        return selectKey(v, plan.intent == Intent::Travel ? 1 : 2);
    default:
        return keys.left;
    }
}

} // namespace pt
