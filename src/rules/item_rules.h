#pragma once
// What the item rules share: the hero's slot rows, small queries on item rows, the refusal
// notices and the purse. Used by the inventory, equipment and acquiring files only.

#include "model/game_world.h"

#include <cstdint>

namespace item_rules {

constexpr std::int16_t kNoticeShort = 7;   // effects and "Cannot Equip"
constexpr std::int16_t kNoticeMedium = 10; // the requirements
constexpr std::int16_t kNoticeLong = 20;   // everything else

// The hero's slot rows, clipped to the table so level data cannot send us past its end.
struct Slots {
    std::int32_t first = 0;
    std::int32_t end = 0;
};
Slots inventorySlots(const GameWorld& world);

bool heroPresent(const GameWorld& world);
std::int16_t* hero(GameWorld& world);
bool isShot(const GameWorld& world, std::int16_t row);
bool isWorn(const GameWorld& world, std::int16_t row);
bool heroUnarmed(GameWorld& world);
// A row the rules may use as an item: inside the table and not the hero himself.
bool itemRow(const GameWorld& world, std::int32_t row);

// A plain notice (notifyTextOr) with the refusal sound.
void refuse(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration);

// Money and counts, held within what their columns can take.
void addMoney(GameWorld& world, std::int32_t amount);
void addToCount(GameWorld& world, std::int16_t slot, std::int32_t n);

// Whether any slot holds a worn item of that category.
bool wornOfCategory(GameWorld& world, std::int16_t category);
// Hands out the next spare row, or -1 when none is left.
std::int16_t takeSpareRow(GameWorld& world);

} // namespace item_rules
