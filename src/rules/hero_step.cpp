/*
 * Moves the hero one step and turns whatever blocked him into a pickup, a talk, a target or a
 * portal use, chosen by the blocker's category.
 */
#include "rules/hero_step.h"

#include "model/entity.h"
#include "rules/acquire.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "rules/quests.h"

bool heroStep(GameWorld& world, std::int32_t dx, std::int32_t dy) {
    std::int16_t blocker = -1;
    const bool moved = step(world, world.playerRow, dx, dy, &blocker);
    // The blocker is handled apart from the result, which reports movement alone.
    if (blocker != -1) bump(world, blocker);
    return moved;
}

void bump(GameWorld& world, std::int16_t row) {
    const std::int16_t kindOf = rowCategory(world, row);
    if (isItemCategory(kindOf)) {
        takeItem(world, row, true);
        world.soundCue = cue::PickUp; // also when the inventory was full
    } else if (kindOf == category::Villager) {
        talk(world, row);
    } else if (kindOf == category::Monster) {
        if (isEntityRow(world, world.playerRow)) world.entities[world.playerRow][col::Target] = row;
    } else if (kindOf == category::Portal) {
        // When the portal does not take him, the hero is snapped to his tile instead.
        if (!usePortal(world, row)) snapToTile(world);
    }
}
