#pragma once
// Driving the game's menus by keys, one key a tick, as a player does: move the cursor to the entry
// wanted, then press the action key; the left key goes back. What is wanted in each menu follows
// from one intention (spend points, put something on, trade, travel, save) and what the menu shows.

#include "observe.h"

namespace pt {

enum class Intent { None, SpendPoints, Equip, Trade, Travel, Save };

struct MenuPlan {
    Intent intent = Intent::None;
    int slot = -1;       // Equip: the inventory row to put on
    int pointsSpent = 0; // how many upgrades so far (the stat alternates)
};

// The key that moves the cursor toward entry n of the current menu, or chooses it when it is there.
int selectKey(const View& v, int n);

// The key to press in the world's current menu for the plan; the left key (back) when the menu has
// nothing for it, which closes the world's menus step by step.
int worldMenuKey(const View& v, const MenuPlan& plan);

// The entry of the current inventory list showing row, -1 when it is not listed.
int inventoryEntry(const View& v, int row);

} // namespace pt
