#pragma once
// A small level for the item rules and the item lists: a 7 x 7 map with the hero in the middle,
// an eight-slot inventory, a trader with a six-row shop, kinds of every item category and a few
// spare rows for dropped stacks. The game's own string table supplies the notification texts.

#include "model/entity.h"
#include "model/game_world.h"
#include "rules/acquire.h"
#include "rules/equipment.h"
#include "rules/inventory.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "support/fake_backend.h"
#include "support/level_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace itemtest {

// Level texts.
enum Text : std::int16_t {
    TWelcome = 0,
    TWarrior,
    TMage,
    TPotion,
    TSword,
    TAxe,
    TRing,
    TArrow,
    TCoins,
    TKey,
    THelm,
    TPotionLower,
    TTrader,
};

// Kinds, with their categories.
enum Kind : std::int16_t {
    Scenery = 0,  // 0
    Warrior = 1,  // 7, the hero's class
    Mage = 2,     // 7, another class
    Coins = 3,    // 12
    Potion = 4,   // 1 consumable
    Blade = 5,    // 2 weapon
    Ring = 6,     // 9 wearable
    Helm = 7,     // 14 wearable
    Trinket = 8,  // 10 other pick-up
    Villager = 9, // 5
};

constexpr std::int16_t kHero = 1;
constexpr std::int16_t kTrader = 5;
constexpr std::int16_t kFirstSlot = 10, kSlots = 8;
constexpr std::int16_t kFirstStock = 30, kStockRows = 6;
constexpr std::int16_t kFirstItemRow = 50; // rows the tests make items in
constexpr std::int16_t kFirstSpare = 100, kSpares = 5;
constexpr std::int32_t kHeroTile = 3;

inline std::int16_t packedStat(std::int32_t base, std::int32_t modifier = 0) {
    std::uint32_t high = static_cast<std::uint32_t>(modifier >= 0 ? modifier : 50 - modifier) & 0xFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | (base & 0xFF)));
}

inline std::u16string text(const char16_t* t) {
    return t ? std::u16string(t) : std::u16string(u"(null)");
}

class ItemsFixture : public ::testing::Test {
  public: // the case tables of the tests reach in through lambdas
    void SetUp() override {
        qmtest::LevelRecipe shape;
        shape.texts = {u"Welcome.", u"Warrior", u"Mage", u"Potion", u"Sword",  u"Axe",   u"Ring",
                       u"Arrow",    u"Coins",   u"Key",  u"Helm",   u"potion", u"Trader"};
        shape.tileTypes = 2;
        shape.animations = 1;
        shape.kinds = 10;
        shape.entities = 200;
        shape.mapWidth = 7;
        shape.mapHeight = 7;
        shape.trailer = {kHero, 0, 2, 190, 4, 180, 0, 0, 0, kFirstSpare, kSpares, 0, 0};
        level = qmtest::makeLevel(shape);
        level->tileTypes[0][2] = 1; // plain
        level->tileTypes[1][2] = 0; // wall
        const std::int16_t categories[] = {0, 7, 7, 12, 1, 2, 9, 14, 10, 5};
        for (std::int16_t k = 0; k < 10; ++k)
            level->kinds[k][kindCol::Category] = categories[k];
        level->kinds[Warrior][kindCol::Name] = TWarrior;
        level->kinds[Mage][kindCol::Name] = TMage;

        initWorld(world, qmtest::testModule());
        configureWorld(world);
        ASSERT_TRUE(bindLevel(world, *level));
        world.textBox = nullptr;

        std::int16_t* h = row(kHero);
        h[col::Kind] = Warrior;
        h[col::FirstInventory] = kFirstSlot;
        h[col::InventorySize] = kSlots;
        h[col::Hp] = packedStat(30);
        h[col::Str] = packedStat(10);
        h[col::Def] = packedStat(10);
        h[col::Speed] = packedStat(10);
        h[col::Weapon] = -1;
        h[col::QuickItem] = -1;
        h[col::Target] = -1;
        h[col::Level] = 1;
        placeOnTile(world, kHero, kHeroTile, kHeroTile);

        std::int16_t* t = row(kTrader);
        t[col::Kind] = Villager;
        t[col::Name] = TTrader;
        t[col::FirstShopRow] = kFirstStock;
        t[col::ShopSize] = kStockRows;
        world.traderRow = kTrader;
    }

    // A new item row (not on the map) of kind k named by text: one of a stack, no owner, any class.
    std::int16_t make(std::int16_t k, std::int16_t name, std::int16_t price = 0) {
        std::int16_t r = nextItem++;
        std::int16_t* v = row(r);
        v[col::Kind] = k;
        v[col::Name] = name;
        v[col::Price] = price;
        v[col::Count] = 1;
        v[col::Owner] = -1;
        v[col::RequiredClass] = -1;
        return r;
    }
    // The same, lying on tile (tx, ty).
    std::int16_t onMap(std::int16_t k, std::int16_t name, std::int32_t tx, std::int32_t ty) {
        std::int16_t r = make(k, name);
        EXPECT_TRUE(placeOnTile(world, r, tx, ty));
        return r;
    }
    // Writes an item straight into inventory slot i (0-based) and returns the slot row.
    std::int16_t give(std::int32_t i, std::int16_t k, std::int16_t name, std::int16_t count = 1) {
        std::int16_t s = static_cast<std::int16_t>(kFirstSlot + i);
        std::int16_t* v = row(s);
        for (int c = 0; c < kEntityColumns; ++c)
            v[c] = 0;
        v[col::Kind] = k;
        v[col::Name] = name;
        v[col::Count] = count;
        v[col::Owner] = kHero;
        v[col::RequiredClass] = -1;
        return s;
    }
    std::int16_t slot(std::int32_t i) const { return static_cast<std::int16_t>(kFirstSlot + i); }
    void fillInventory() {
        for (std::int32_t i = 0; i < kSlots; ++i)
            give(i, Trinket, TKey);
    }
    void setEffect(std::int16_t r, int pair, std::int16_t column, std::int16_t amount) {
        row(r)[kEffectPairs[pair][0]] = column;
        row(r)[kEffectPairs[pair][1]] = amount;
    }

    std::int16_t* row(std::int16_t r) { return world.entities[r]; }
    std::int16_t* hero() { return world.entities[kHero]; }
    std::int16_t& occupant(std::int32_t tx, std::int32_t ty) { return world.mapCells[ty][2 * tx + 1]; }
    std::u16string message() const { return text(world.message); }
    // Clears the notification and the sound cue, as between two updates.
    void quiet() {
        world.message = nullptr;
        world.soundCue = cue::None;
    }

    qmtest::FakeBackend fake;
    std::unique_ptr<LevelData> level;
    GameWorld world;
    std::int16_t nextItem = kFirstItemRow;
};

} // namespace itemtest
