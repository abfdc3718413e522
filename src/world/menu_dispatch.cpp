#include "world/menu_dispatch.h"

#include "rules/entity.h"
#include "world/menu.h"
#include "world/text.h"

// The world's menus, each with its handler, in the order they are compared. Choices whose action
// builds a list (the inventory, the stats, the quests, the item details) or runs an item rule
// (use, unequip, drop, buy, sell, spend points) belong to the list and item work; until it plugs
// its operation in at the marked places those choices do nothing and stay pending, as any choice
// a menu does not list.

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
    case 1: // "Inventory": inventoryMode = 0, then the own inventory list (list work)
    case 2: // "Stats": the stats list (list work)
    case 3: // "Quests": the quest list (list work)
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

void onUpgradeMenu(GameWorld&, std::int32_t) {
    // 1: spend the stat points on upgradeChoice, then the stats list again; 2 "No" and back: the
    // stats list again (list work).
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
    // n: select inventory row n and open the item, buy or sell menu for it (list work).
}

void onItemMenu(GameWorld&, std::int32_t) {
    // 1 "Equip/Use", 2 "Unequip", 3 "Drop" and back all end on the inventory list again (list work).
}

void onDetailNames(GameWorld&, std::int32_t) {
    // Back: the inventory list again (list work).
}

void onTradeMenu(GameWorld& world, std::int32_t choice) {
    // 1 "Buy": inventoryMode = 1, 2 "Sell": inventoryMode = 2, each then the inventory list (list work).
    if (choice == -1) closeMenu(world);
}

void onBuyMenu(GameWorld&, std::int32_t) {
    // 1 "Buy One", 2 "Buy Five", 3 "Details" and back (list work).
}

void onSellMenu(GameWorld&, std::int32_t) {
    // 1 "Sell One", 2 "Sell All", 3 "Details" and back (list work).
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
