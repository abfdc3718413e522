#include "rules/items.h"

#include "rules/entity.h"
#include "rules/movement.h"

// The inventory itself (slots, stacking, equipping) is still to come; coins already turn into
// money, so the hero can clear them out of his way.
void takeItem(GameWorld& world, std::int16_t item, bool /*fromMap*/) {
    if (!isEntityRow(world, item) || !isEntityRow(world, world.playerRow)) return;
    std::int16_t* row = world.entities[item];
    if (row[col::Count] == 0) row[col::Count] = 1;
    if (rowCategory(world, item) == category::Coins) {
        // Summed wide and held at the purse's limit, so a big find cannot wrap the purse negative.
        std::int16_t& money = world.entities[world.playerRow][col::Money];
        std::int32_t sum = std::int32_t(money) + row[col::Coins];
        money = static_cast<std::int16_t>(sum > 30000 ? 30000 : sum);
        leaveCell(world, item);
    }
}

void useItem(GameWorld&, std::int16_t, bool, bool) {}
