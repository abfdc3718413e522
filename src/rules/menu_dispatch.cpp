#include "rules/menu_dispatch.h"

#include "model/entity.h"
#include "model/menu.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/item_lists.h"
#include "rules/stats_lists.h"

// The world's menus, each with its handler, in the order they are compared. A choice a menu does
// not list does nothing and stays pending until the player chooses again.

namespace {

using Handler = void (*)(GameWorld& world, std::int32_t choice);

void closeMenu(GameWorld& world) {
    openMenu(world, nullptr, nullptr);
}
void openGameMenu(GameWorld& world) {
    openMenu(world, &world.gameMenu, nullptr);
}

void onGameMenu(GameWorld& world, std::int32_t choice) {
    switch (choice) {
    case 1: // "Inventory": the own inventory list
        world.inventoryMode = 0;
        buildInventoryList(world);
        break;
    case 2: // "Stats"
        buildStatsValues(world);
        break;
    case 3: // "Quests"
        buildQuestList(world);
        break;
    case 4: // "Save": the shell writes the file on its next tick
        world.saveRequested = 1;
        closeMenu(world);
        break;
    case 5: // "Intro"
        closeMenu(world);
        world.textBox = world.introText;
        break;
    case 6: // "Quit Game": the shell returns to the main menu, unsaved
        world.quitRequested = 1;
        closeMenu(world);
        break;
    case -1:
        closeMenu(world);
        break;
    default:
        break;
    }
}

void onQuestList(GameWorld& world, std::int32_t choice) {
    if (choice == -1) {
        openGameMenu(world);
        return;
    }
    if (choice < 1) return;
    // Entry n shows quest-log row n - 1. A quest of this level shows its text; any other entry
    // (an empty log row, a quest of another level, a row the log does not have) leads back.
    std::int16_t row = -1;
    if (isEntityRow(world, world.playerRow)) {
        const std::int16_t* player = world.entities[world.playerRow];
        if (choice <= player[col::QuestLogSize])
            row = static_cast<std::int16_t>(player[col::FirstQuestLog] + choice - 1);
    }
    if (isEntityRow(world, row) && world.entities[row][col::Kind] > 0 &&
        world.entities[row][col::QuestLevel] == world.currentLevel) {
        closeMenu(world);
        world.textBox = world.texts[world.entities[row][col::QuestTakeText]];
        return;
    }
    openGameMenu(world);
}

void onStatsList(GameWorld& world, std::int32_t choice) {
    if (choice == -1) {
        openGameMenu(world);
        return;
    }
    // Only a shown stat can be upgraded.
    if (choice < 1 || choice >= menuEntryCount(&world.statsList)) return;
    world.upgradeChoice = static_cast<std::int16_t>(choice);
    char16_t* entry = menuText(world.upgradeMenu, 1);
    if (entry) {
        std::int32_t capacity = world.upgradeMenu.capacity(1);
        if (loadText(world, kTextUpgrade, entry, capacity) < 0)
            textCopy(entry, capacity, menuText(world.upgradeMenu, 0));
        textAppend(entry, capacity, u" ");
        textAppend(entry, capacity, menuText(world.statsList, choice));
    }
    openMenu(world, &world.upgradeMenu, nullptr);
}

void onUpgradeMenu(GameWorld& world, std::int32_t choice) {
    // Every answer ends on the stats list again; only 1 spends.
    if (choice == 1) spendStatPoints(world, world.upgradeChoice);
    if (choice == 1 || choice == 2 || choice == -1) buildStatsValues(world);
}

void onInventoryList(GameWorld& world, std::int32_t choice) {
    if (choice == -1) {
        // Back from the own inventory returns to the game menu; from a trade list it leaves.
        if (world.inventoryMode == 0)
            openGameMenu(world);
        else
            closeMenu(world);
        return;
    }
    // n: the item, buy or sell menu for the item in slot n; an empty slot opens nothing.
    selectInventoryRow(world, choice);
    const std::int16_t row = world.selectedItemRow;
    if (!isEntityRow(world, row) || world.entities[row][col::Kind] == -1) return;
    const char16_t* name = world.texts[world.entities[row][col::Name]];
    if (world.inventoryMode == 0) {
        setMenuText(world.itemMenu, 0, name);
        openMenu(world, &world.itemMenu, nullptr);
        return;
    }
    // A trade menu's title also shows the hero's money.
    Menu& menu = world.inventoryMode == 1 ? world.buyMenu : world.sellMenu;
    char16_t* title = menuText(menu, 0);
    if (title && isEntityRow(world, world.playerRow)) {
        char16_t money[12];
        const std::int32_t capacity = menu.capacity(0);
        textCopy(title, capacity, name);
        textAppend(title, capacity, u"  ");
        textAppend(title, capacity, formatNumber(world, world.entities[world.playerRow][col::Money], money));
    }
    openMenu(world, &menu, nullptr);
}

void onItemMenu(GameWorld& world, std::int32_t choice) {
    // 1 "Equip/Use", 2 "Unequip", 3 "Drop" (the whole stack) and back all end on the list again.
    switch (choice) {
    case 1:
        useItem(world, world.selectedItemRow, false, true);
        break;
    case 2:
        unequipItem(world, world.selectedItemRow);
        break;
    case 3:
        removeItem(world, world.selectedItemRow, false);
        break;
    case -1:
        break;
    default:
        return;
    }
    buildInventoryList(world);
}

void onDetailNames(GameWorld& world, std::int32_t choice) {
    if (choice == -1) buildInventoryList(world);
}

void onTradeMenu(GameWorld& world, std::int32_t choice) {
    // 1 "Buy" lists the trader's stock, 2 "Sell" the hero's own inventory.
    if (choice == 1 || choice == 2) {
        world.inventoryMode = static_cast<std::uint8_t>(choice);
        buildInventoryList(world);
    }
    if (choice == -1) closeMenu(world);
}

void onBuyMenu(GameWorld& world, std::int32_t choice) {
    switch (choice) {
    case 1: // "Buy One"
        buyOne(world, world.selectedItemRow);
        buildInventoryList(world);
        break;
    case 2: // "Buy Five": a purse emptied before any rebuild leaves the choice pending, so the
            // next tick tries again (and says "No coins") until the player chooses anew.
        for (int i = 0; i < 5; ++i) {
            buyOne(world, world.selectedItemRow);
            if (!isEntityRow(world, world.playerRow) || world.entities[world.playerRow][col::Money] <= 0)
                return;
            buildInventoryList(world);
        }
        break;
    case 3: // "Details", with the buying price
        buildItemDetails(world, true, true);
        break;
    case -1:
        buildInventoryList(world);
        break;
    default:
        break;
    }
}

void onSellMenu(GameWorld& world, std::int32_t choice) {
    const std::int16_t row = world.selectedItemRow;
    switch (choice) {
    case 1: // "Sell One"
        sellOne(world, row);
        buildInventoryList(world);
        break;
    case 2: // "Sell All": stops at the first refusal, and at a worn item
        if (isEntityRow(world, row)) {
            std::int16_t n = world.entities[row][col::Count];
            while (n > 0) {
                if (!sellOne(world, row) || world.entities[row][col::Equipped] > 0) break;
                n = world.entities[row][col::Count];
            }
        }
        buildInventoryList(world);
        break;
    case 3: // "Details", with the selling price
        buildItemDetails(world, true, false);
        break;
    case -1:
        buildInventoryList(world);
        break;
    default:
        break;
    }
}

void onTravelMenu(GameWorld& world, std::int32_t choice) {
    switch (choice) {
    case 1: // "Save And Travel?": the shell saves and shows the level list
        world.travelRequest = world.travelDestination;
        closeMenu(world);
        break;
    case 2: // "No"
    case -1:
        closeMenu(world);
        break;
    default:
        break;
    }
}

struct MenuHandler {
    Menu GameWorld::*menu;
    Handler handler;
};

constexpr MenuHandler kMenuHandlers[] = {
    {&GameWorld::gameMenu, onGameMenu},     {&GameWorld::questList, onQuestList},
    {&GameWorld::statsList, onStatsList},   {&GameWorld::inventoryList, onInventoryList},
    {&GameWorld::itemMenu, onItemMenu},     {&GameWorld::detailNames, onDetailNames},
    {&GameWorld::tradeMenu, onTradeMenu},   {&GameWorld::buyMenu, onBuyMenu},
    {&GameWorld::sellMenu, onSellMenu},     {&GameWorld::upgradeMenu, onUpgradeMenu},
    {&GameWorld::travelMenu, onTravelMenu},
};

} // namespace

void dispatchMenuChoice(GameWorld& world) {
    if (!world.currentMenu || world.menuChoice == 0) return;
    for (const auto& entry : kMenuHandlers) {
        if (world.currentMenu == &(world.*entry.menu)) {
            entry.handler(world, world.menuChoice);
            return;
        }
    }
}
