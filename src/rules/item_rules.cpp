/*
 * Answers questions about the hero's slots and item rows straight from the entity table, and
 * changes the purse, stack counts and spare-row counters in place. Most functions index the table
 * unchecked, so callers test heroPresent and itemRow first; inventorySlots makes its own check and
 * gives an empty range without a hero.
 */
#include "rules/item_rules.h"

#include "model/entity.h"
#include "model/text.h"
#include "rules/notify.h"

namespace item_rules {

bool heroPresent(const GameWorld& world) {
    return isEntityRow(world, world.playerRow);
}
std::int16_t* hero(GameWorld& world) {
    return world.entities[world.playerRow];
}

Slots inventorySlots(const GameWorld& world) {
    if (!heroPresent(world)) return {};
    const std::int16_t* h = world.entities[world.playerRow];
    std::int32_t first = h[col::FirstInventory];
    // Taken from the unclamped first row, so a negative start shortens the range: first -2 with
    // size 5 gives rows 0 to 2. end itself is exclusive.
    std::int32_t end = first + (h[col::InventorySize] > 0 ? h[col::InventorySize] : 0);
    if (first < 0) first = 0;
    if (end > world.entityCount) end = world.entityCount;
    return {first, end < first ? first : end};
}

bool isShot(const GameWorld& world, std::int16_t row) {
    return (world.entities[row][col::Flags] & flag::ShotItem) != 0;
}
bool isWorn(const GameWorld& world, std::int16_t row) {
    return world.entities[row][col::Equipped] > 0;
}
bool heroUnarmed(GameWorld& world) {
    // Row 0 counts as unarmed just as -1 does.
    return hero(world)[col::Weapon] <= 0;
}

bool itemRow(const GameWorld& world, std::int32_t row) {
    return isEntityRow(world, row) && row != world.playerRow;
}

void refuse(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration) {
    notifyTextOr(world, number, fallback, duration, style::Plain);
    world.soundCue = cue::Refused;
}

void addMoney(GameWorld& world, std::int32_t amount) {
    std::int16_t& money = hero(world)[col::Money];
    // A negative amount stops at 0 instead of failing: 10 less 30 leaves 0, so a caller taking
    // money checks the purse first.
    std::int32_t sum = std::int32_t(money) + amount;
    // Held within the purse, so a big find cannot wrap it negative.
    money = static_cast<std::int16_t>(sum > kMoneyCap ? kMoneyCap : sum < 0 ? 0 : sum);
}

void addToCount(GameWorld& world, std::int16_t slot, std::int32_t n) {
    std::int16_t& count = world.entities[slot][col::Count];
    // kStackLimit plays no part here: 14 plus 5 gives 19.
    std::int32_t sum = std::int32_t(count) + n;
    count = static_cast<std::int16_t>(sum > 32767 ? 32767 : sum);
}

bool wornOfCategory(GameWorld& world, std::int16_t category) {
    Slots s = inventorySlots(world);
    for (std::int32_t r = s.first; r < s.end; ++r)
        if (world.entities[r][col::Kind] != -1 && isWorn(world, static_cast<std::int16_t>(r)) &&
            rowCategory(world, r) == category)
            return true;
    return false;
}

std::int16_t takeSpareRow(GameWorld& world) {
    // Tested before either counter moves. With nextItemId 120 and two left, calls return 120, 121,
    // then -1.
    if (world.itemIdsLeft <= 0) return -1;
    std::int16_t r = world.nextItemId;
    world.nextItemId = static_cast<std::int16_t>(world.nextItemId + 1);
    world.itemIdsLeft = static_cast<std::int16_t>(world.itemIdsLeft - 1);
    return r;
}

} // namespace item_rules
