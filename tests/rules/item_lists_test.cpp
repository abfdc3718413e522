// The inventory list, the info panel over it, the item details, and the inventory, item and trade
// menus that drive them.
#include "rules/items_fixture.h"

#include "model/menu.h"
#include "rules/item_lists.h"
#include "rules/menu_dispatch.h"

#include <vector>

namespace {

using namespace itemtest;

// The first null or empty text ends a menu, so texts left behind it from a longer list are not
// returned. This lets the tests check that a shorter list was ended in the right place.
std::vector<std::u16string> entries(const Menu& menu) {
    std::vector<std::u16string> out;
    for (auto* e : menu.entries) {
        if (!e || !e[0]) break;
        out.emplace_back(e);
    }
    return out;
}

class ItemListsTest : public ItemsFixture {
  protected:
    // The sword of the description's example: value 10, level 2, any class, STR +2, 3-7, delay 10.
    std::int16_t sword(std::int16_t r) {
        std::int16_t* v = row(r);
        v[col::Price] = 10;
        v[col::RequiredLevel] = 2;
        v[col::RequiredClass] = -1;
        v[col::MinDamage] = 3;
        v[col::MaxDamage] = 7;
        v[col::AttackDelay] = 10;
        setEffect(r, 0, col::Str, 2);
        return r;
    }
    // Reads the full panel, blank lines included, so that a line left over from the previous item
    // shows up as a difference.
    std::vector<std::u16string> info() {
        std::vector<std::u16string> out;
        for (std::int32_t i = 0; i < kInfoLineCount; ++i)
            out.push_back(text(world.infoLines.entries[static_cast<std::size_t>(i)]));
        return out;
    }
    std::vector<std::u16string> values() {
        std::vector<std::u16string> out;
        // The number of rows is taken from the names, because the value beside the title is empty
        // and would end entries() at once.
        for (std::size_t i = 0; i < entries(world.detailNames).size(); ++i)
            out.push_back(text(world.detailValues.entries[i]));
        return out;
    }
    // Plays the part of a player picking an entry. The choice is set after the menu is open, so
    // that opening it cannot clear the choice before the dispatch. Entries count from 1, as 0 is
    // the title, and -1 goes back.
    void choose(Menu& menu, std::int32_t choice) {
        openMenu(world, &menu, nullptr);
        world.menuChoice = choice;
        dispatchMenuChoice(world);
    }
    // Puts a priced item into the trader's first stock row.
    std::int16_t stock(std::int16_t k, std::int16_t name, std::int16_t price) {
        std::int16_t* v = row(kFirstStock);
        v[col::Kind] = k;
        v[col::Name] = name;
        v[col::Price] = price;
        v[col::Count] = 1;
        v[col::Owner] = kTrader;
        // A required class of -1 lets any class use the item, and the panel shows it as ALL.
        v[col::RequiredClass] = -1;
        return kFirstStock;
    }
};

// ---- the list -----------------------------------------------------------------------------------

TEST_F(ItemListsTest, TheInventoryListNamesEverySlot) {
    // The count is written from 2 up and a star marks a worn item, so three worn arrows read
    // 3xArrow*. An empty slot keeps its line, so entry n of the menu stays slot n - 1.
    give(0, Potion, TPotion);
    give(1, Potion, TPotion, 2);
    row(give(2, Ring, TRing))[col::Equipped] = 1;
    row(give(3, Blade, TArrow, 3))[col::Equipped] = 1;
    give(5, Potion, TPotion, 12);
    buildInventoryList(world);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
    EXPECT_EQ(world.currentMenuValues, nullptr);
    EXPECT_EQ(entries(world.inventoryList),
              (std::vector<std::u16string>{u"Inventory", u"Potion", u"2xPotion", u"Ring*", u"3xArrow*",
                                           u"<empty>", u"12xPotion", u"<empty>", u"<empty>"}));

    // A smaller inventory next time: the list ends after its last slot.
    hero()[col::InventorySize] = 2;
    buildInventoryList(world);
    EXPECT_EQ(entries(world.inventoryList),
              (std::vector<std::u16string>{u"Inventory", u"Potion", u"2xPotion"}));
}

TEST_F(ItemListsTest, TheListShowsTheTradersStockOnlyWhileBuying) {
    give(0, Ring, TRing);
    stock(Blade, TSword, 10);
    // Mode 1 is buying, 2 is selling and 0 is looking at the inventory outside trade; 0 and 2 both
    // list the hero's own rows.
    for (std::uint8_t mode : {0, 1, 2}) {
        world.inventoryMode = mode;
        buildInventoryList(world);
        auto list = entries(world.inventoryList);
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[1], mode == 1 ? u"Sword" : u"Ring") << "mode " << int(mode);
        EXPECT_EQ(list.size(), mode == 1 ? 1u + kStockRows : 1u + kSlots);
    }
}

TEST_F(ItemListsTest, AnOwnerWithoutRowsListsNothing) {
    hero()[col::FirstInventory] = 195; // past the table's end after five rows
    buildInventoryList(world);
    EXPECT_EQ(entries(world.inventoryList).size(), 6u);
    // Without a trader there is nothing to list in buying mode, so just the title remains, and
    // picking entry 1 gives -1 instead of a row.
    world.traderRow = -1;
    world.inventoryMode = 1;
    buildInventoryList(world);
    EXPECT_EQ(entries(world.inventoryList), (std::vector<std::u16string>{u"Inventory"}));
    selectInventoryRow(world, 1);
    EXPECT_EQ(world.selectedItemRow, -1);
}

// ---- the info panel ---------------------------------------------------------------------------------

TEST_F(ItemListsTest, ThePanelShowsNamePriceRequirementsEffectsAndDamage) {
    sword(give(0, Blade, TSword));
    struct Case {
        std::uint8_t mode;
        // Buying asks three times the price, 10 * 3 = 30, and selling brings half, 10 / 2 = 5.
        // Outside trade no price is shown. The 2 between the slashes is the required level.
        std::u16string head;
    } cases[] = {{0, u"Sword/2/ALL"}, {1, u"Sword 30g/2/ALL"}, {2, u"Sword 5g/2/ALL"}};
    for (const auto& c : cases) {
        world.inventoryMode = c.mode;
        world.traderRow = kHero; // so that every mode lists the sword
        // Entry 1 is the first slot. The call both remembers the row and builds the panel for it.
        selectInventoryRow(world, 1);
        EXPECT_EQ(world.selectedItemRow, slot(0));
        EXPECT_EQ(world.infoPortraitRow, slot(0));
        EXPECT_EQ(info(), (std::vector<std::u16string>{c.head, u"STR+2 ", u"3-7/10", u""})) << int(c.mode);
    }
}

TEST_F(ItemListsTest, PanelVariants) {
    struct Case {
        const char* what;
        void (*setUp)(ItemListsTest& t, std::int16_t item);
        bool buying;
        // A price is shown as at least 1: half of 1 is 0 in whole numbers, and 0 stays 0 when
        // tripled, yet both read 1g. The lines close up, so an item without effects has its damage
        // on the second line.
        std::vector<std::u16string> lines;
    } cases[] = {
        {"value 1 sells for 1",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Price] = 1; },
         false,
         {u"Sword 1g/2/ALL", u"STR+2 ", u"3-7/10", u""}},
        {"value 1 costs 3",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Price] = 1; },
         true,
         {u"Sword 3g/2/ALL", u"STR+2 ", u"3-7/10", u""}},
        {"value 0 shows 1 while buying",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Price] = 0; },
         true,
         {u"Sword 1g/2/ALL", u"STR+2 ", u"3-7/10", u""}},
        {"value 0 shows 1 while selling",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Price] = 0; },
         false,
         {u"Sword 1g/2/ALL", u"STR+2 ", u"3-7/10", u""}},
        {"a negative effect keeps its sign only",
         [](ItemListsTest& t, std::int16_t r) { t.setEffect(r, 0, col::Dex, -2); },
         true,
         {u"Sword 30g/2/ALL", u"DEX-2 ", u"3-7/10", u""}},
        {"only pairs with a column count",
         [](ItemListsTest& t, std::int16_t r) {
             // Column 0 marks an unused pair. An unused first pair does not end the search, so the
             // middle one is still found and printed at the start of the line.
             t.setEffect(r, 0, 0, 0);
             t.setEffect(r, 1, col::Str, 2);
             t.setEffect(r, 2, 0, 0);
         },
         true,
         {u"Sword 30g/2/ALL", u"STR+2 ", u"3-7/10", u""}},
        {"all three effects in order",
         [](ItemListsTest& t, std::int16_t r) {
             // The column decides whether a pair counts, not the amount: an amount of 0 is still
             // printed, as DEF0, without a sign.
             t.setEffect(r, 1, col::Def, 0);
             t.setEffect(r, 2, col::Hp, 15);
         },
         true,
         {u"Sword 30g/2/ALL", u"STR+2 DEF0 HP+15 ", u"3-7/10", u""}},
        {"no effects: damage on the second line",
         [](ItemListsTest& t, std::int16_t r) { t.setEffect(r, 0, 0, 5); },
         true,
         {u"Sword 30g/2/ALL", u"3-7/10", u"", u""}},
        {"a shot shows only its delay",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Flags] = flag::ShotItem; },
         true,
         {u"Sword 30g/2/ALL", u"STR+2 ", u"/10", u""}},
        {"a required class by name",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::RequiredClass] = Mage; },
         true,
         {u"Sword 30g/2/Mage", u"STR+2 ", u"3-7/10", u""}},
        {"a class without a name",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::RequiredClass] = Ring; },
         true,
         {u"Sword 30g/2/<N/A>", u"STR+2 ", u"3-7/10", u""}},
        {"not a weapon: no damage line",
         [](ItemListsTest& t, std::int16_t r) { t.row(r)[col::Kind] = Ring; },
         true,
         {u"Sword 30g/2/ALL", u"STR+2 ", u"", u""}},
    };
    world.traderRow = kHero;
    for (const auto& c : cases) {
        // The sword is made anew for each case, since setUp changes the row and the change would
        // leak into the next one.
        std::int16_t r = sword(give(0, Blade, TSword));
        c.setUp(*this, r);
        world.selectedItemRow = r;
        buildTradeInfo(world, true, c.buying);
        EXPECT_EQ(info(), c.lines) << c.what;
    }
}

TEST_F(ItemListsTest, AnEmptySlotUnderTheCursorShowsNoPanel) {
    give(1, Ring, TRing);
    selectInventoryRow(world, 2);
    ASSERT_EQ(world.infoPortraitRow, slot(1));
    world.infoPortraitRow = -1; // as the menu window does on every frame
    selectInventoryRow(world, 1);
    // The row is selected even though its slot is empty. What marks the missing panel is the
    // portrait row, which stays at -1.
    EXPECT_EQ(world.selectedItemRow, slot(0));
    EXPECT_EQ(world.infoPortraitRow, -1);
    selectInventoryRow(world, kSlots + 1);
    EXPECT_EQ(world.selectedItemRow, -1) << "a slot the hero does not have";
}

TEST_F(ItemListsTest, EffectsArePackedToTheFront) {
    std::int16_t r = give(0, Ring, TRing);
    // A column of -1 counts as unused too. The pairs in use move up in their order, and
    // effectCount tells how many places at the front are valid.
    setEffect(r, 0, -1, 4);
    setEffect(r, 1, col::Str, 2);
    setEffect(r, 2, col::Def, -3);
    collectItemEffects(world, r);
    EXPECT_EQ(world.effectCount, 2);
    EXPECT_EQ(world.effectColumns[0], col::Str);
    EXPECT_EQ(world.effectAmounts[0], 2);
    EXPECT_EQ(world.effectColumns[1], col::Def);
    EXPECT_EQ(world.effectAmounts[1], -3);
}

// ---- the details ----------------------------------------------------------------------------------

TEST_F(ItemListsTest, DetailsOfAWeapon) {
    world.selectedItemRow = sword(give(0, Blade, TSword));
    // The second pair stays unused, yet STR and DEF come out as neighbouring rows, because unused
    // pairs get no row of their own.
    setEffect(slot(0), 2, col::Def, -2);
    buildItemDetails(world, true, true);
    EXPECT_EQ(world.currentMenu, &world.detailNames);
    EXPECT_EQ(world.currentMenuValues, &world.detailValues);
    EXPECT_EQ(entries(world.detailNames),
              (std::vector<std::u16string>{u"Sword", u"CLS/LVL", u"STR", u"DEF", u"DMG", u"DEL", u"PRICE"}));
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"", u"ALL/1", u"+2", u"-2", u"3-7", u"10 ", u"30"}));

    // A shot still shows its damage here; selling shows half the value; a ring has no weapon lines.
    row(slot(0))[col::Flags] = flag::ShotItem;
    // The first flag decides whether there is a PRICE row, and the second chooses between the
    // buying price of 30 and the selling price of 5.
    buildItemDetails(world, true, false);
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"", u"ALL/1", u"+2", u"-2", u"3-7", u"10 ", u"5"}));
    row(slot(0))[col::Kind] = Ring;
    row(slot(0))[col::RequiredClass] = Mage;
    buildItemDetails(world, false, false);
    EXPECT_EQ(entries(world.detailNames),
              (std::vector<std::u16string>{u"Sword", u"CLS/LVL", u"STR", u"DEF"}));
    EXPECT_EQ(values(), (std::vector<std::u16string>{u"", u"Mage/1", u"+2", u"-2"}));
}

// ---- the menus ------------------------------------------------------------------------------------

TEST_F(ItemListsTest, FromTheGameMenuToAnItemAndBack) {
    give(0, Ring, TRing);
    // A mode left over from selling must be reset when the inventory is opened from the game menu.
    world.inventoryMode = 2;
    choose(world.gameMenu, 1);
    EXPECT_EQ(world.inventoryMode, 0);
    ASSERT_EQ(world.currentMenu, &world.inventoryList);
    EXPECT_EQ(world.menuChoice, 0);

    world.menuChoice = 2; // an empty slot: nothing opens, the choice stays
    dispatchMenuChoice(world);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
    EXPECT_EQ(world.menuChoice, 2);

    world.menuChoice = 1;
    dispatchMenuChoice(world);
    ASSERT_EQ(world.currentMenu, &world.itemMenu);
    EXPECT_EQ(text(menuText(world.itemMenu, 0)), u"Ring");
    EXPECT_EQ(world.selectedItemRow, slot(0));

    // Using the item leads back to the list, which is built again, so the star of the worn ring is
    // there at once.
    world.menuChoice = 1; // "Equip/Use"
    dispatchMenuChoice(world);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
    EXPECT_EQ(entries(world.inventoryList)[1], u"Ring*");

    // choose() opens the item menu directly, without a pick from the list. The actions still work
    // on the first slot because selectedItemRow keeps its value from the pick above.
    choose(world.itemMenu, 3); // "Drop" refused while worn
    EXPECT_EQ(message(), u"Cannot drop equipped");
    choose(world.itemMenu, 2); // "Unequip"
    EXPECT_EQ(entries(world.inventoryList)[1], u"Ring");
    choose(world.itemMenu, 3);
    EXPECT_EQ(entries(world.inventoryList)[1], u"<empty>");
    EXPECT_EQ(world.soundCue, cue::Drop);

    choose(world.itemMenu, 4); // not a choice of the menu
    EXPECT_EQ(world.currentMenu, &world.itemMenu);
    EXPECT_EQ(world.menuChoice, 4);
    choose(world.itemMenu, -1);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
}

TEST_F(ItemListsTest, TradingOpensTheBuyAndSellMenusTitledWithTheMoney) {
    stock(Blade, TSword, 10);
    give(0, Ring, TRing);
    hero()[col::Money] = 50;
    choose(world.tradeMenu, 1);
    EXPECT_EQ(world.inventoryMode, 1);
    EXPECT_EQ(entries(world.inventoryList)[1], u"Sword");
    // The mode decides where a pick from the list leads: 0 opens itemMenu, 1 buyMenu and 2
    // sellMenu.
    choose(world.inventoryList, 1);
    ASSERT_EQ(world.currentMenu, &world.buyMenu);
    // The number in the title is the hero's money, not the price of the sword, which is 30.
    EXPECT_EQ(text(menuText(world.buyMenu, 0)), u"Sword  50");
    choose(world.buyMenu, 3);
    EXPECT_EQ(world.currentMenu, &world.detailNames);
    EXPECT_EQ(values().back(), u"30");
    choose(world.detailNames, -1);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);

    choose(world.tradeMenu, 2);
    EXPECT_EQ(world.inventoryMode, 2);
    EXPECT_EQ(entries(world.inventoryList)[1], u"Ring");
    choose(world.inventoryList, 1);
    ASSERT_EQ(world.currentMenu, &world.sellMenu);
    EXPECT_EQ(text(menuText(world.sellMenu, 0)), u"Ring  50");
    choose(world.sellMenu, -1);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
}

TEST_F(ItemListsTest, BuyOneBuysAndShowsTheListAgain) {
    stock(Potion, TPotion, 2);
    hero()[col::Money] = 10;
    world.inventoryMode = 1;
    world.selectedItemRow = kFirstStock;
    choose(world.buyMenu, 1);
    // One potion costs 2 * 3 = 6, so 10 - 6 leaves 4.
    EXPECT_EQ(hero()[col::Money], 4);
    EXPECT_EQ(row(slot(0))[col::Kind], Potion);
    EXPECT_EQ(world.currentMenu, &world.inventoryList);
}

TEST_F(ItemListsTest, BuyFive) {
    struct Case {
        const char* what;
        std::int16_t money;
        std::int16_t bought;
        // Each piece costs 30. With 100 the fourth is refused with 10 left, and the message says
        // so. With 90 the money is used up after three and no message appears. With 30 one is
        // bought, but the menu stays open and the choice is not reset.
        bool onList; // else the buy menu stays with the choice pending
        bool noCoins;
    } cases[] = {
        {"money for three and some over", 100, 3, true, true},
        {"exactly three", 90, 3, true, false},
        {"enough for five", 200, 5, true, false},
        {"exactly one", 30, 1, false, false}, // last: the check below goes on from it
    };
    for (const auto& c : cases) {
        // The slots are emptied first, so that the purchases of a case stack in the first slot and
        // its Count is the number bought.
        for (std::int32_t i = 0; i < kSlots; ++i)
            row(slot(i))[col::Kind] = -1;
        // The stock row has a count of 1, yet up to five pieces can be bought from it.
        stock(Trinket, TKey, 10);
        hero()[col::Money] = c.money;
        world.inventoryMode = 1;
        world.selectedItemRow = kFirstStock;
        quiet();
        choose(world.buyMenu, 2);
        EXPECT_EQ(row(slot(0))[col::Count], c.bought) << c.what;
        EXPECT_EQ(hero()[col::Money], c.money - 30 * c.bought) << c.what;
        EXPECT_EQ(world.currentMenu, c.onList ? &world.inventoryList : &world.buyMenu) << c.what;
        EXPECT_EQ(world.menuChoice, c.onList ? 0 : 2) << c.what;
        EXPECT_EQ(message(), c.noCoins ? u"No coins" : u"(null)") << c.what;
    }
    // The pending choice is tried again on the next update, and refused.
    quiet();
    dispatchMenuChoice(world);
    EXPECT_EQ(message(), u"No coins");
    EXPECT_EQ(world.currentMenu, &world.buyMenu);
}

TEST_F(ItemListsTest, SellAllStopsAtARefusalOrAWornItem) {
    struct Case {
        const char* what;
        // Four rings at 6 / 2 = 3 each make 12 and use up the row, whose Kind becomes -1. A price
        // of 0 or a worn ring is refused from the start, so all four stay and no money comes in.
        std::int16_t price, equipped;
        std::int16_t left, money;
    } cases[] = {
        {"the whole stack", 6, 0, 0, 12},
        {"no price", 0, 0, 4, 0},
        {"worn", 6, 1, 4, 0},
    };
    world.inventoryMode = 2;
    for (const auto& c : cases) {
        std::int16_t r = give(0, Ring, TRing, 4);
        row(r)[col::Price] = c.price;
        row(r)[col::Equipped] = c.equipped;
        hero()[col::Money] = 0;
        world.selectedItemRow = r;
        choose(world.sellMenu, 2);
        EXPECT_EQ(row(r)[col::Count], c.left) << c.what;
        EXPECT_EQ(row(r)[col::Kind], c.left ? Ring : -1) << c.what;
        EXPECT_EQ(hero()[col::Money], c.money) << c.what;
        EXPECT_EQ(world.currentMenu, &world.inventoryList) << c.what;
    }
    std::int16_t r = give(0, Ring, TRing, 2);
    // Half of 9 is cut to 4, and the sale message and the details have to show the same number.
    row(r)[col::Price] = 9;
    world.selectedItemRow = r;
    choose(world.sellMenu, 1);
    EXPECT_EQ(row(r)[col::Count], 1);
    EXPECT_EQ(message(), u"Ring/4");
    choose(world.sellMenu, 3);
    EXPECT_EQ(world.currentMenu, &world.detailNames);
    EXPECT_EQ(values().back(), u"4");
}

} // namespace
