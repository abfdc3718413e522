/*
 * Puts an inventory row through the usability, level and class checks, then splits by kind: with
 * apply set, a shot goes to attack; consumables lose one of their stack; other items are marked as
 * worn. Worn gear raises the hero's base stats through applyEffects, and unequipItem subtracts the
 * same pairs again, so the two must stay mirror images of each other.
 */
#include "rules/equipment.h"

#include "model/entity.h"
#include "model/text.h"
#include "model/text_numbers.h"
#include "rules/combat.h"
#include "rules/inventory.h"
#include "rules/item_rules.h"
#include "rules/notify.h"

using namespace item_rules;

void useItem(GameWorld& world, std::int16_t item, bool silent, bool apply) {
    if (!itemRow(world, item) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[item];
    if (row[col::Flags] & flag::NotUsable) {
        refuse(world, kTextCannotEquip, u"Cannot Equip", kNoticeShort);
        return;
    }
    // Stopping here keeps the effects of a worn item from being added to the base a second time.
    if (isWorn(world, item) && !silent) return;
    if (row[col::Kind] < 0) return;
    const std::int16_t cat = rowCategory(world, item);
    std::int16_t* h = hero(world);

    if (row[col::RequiredLevel] > h[col::Level]) {
        notifyTextAndNumber(world, kTextRequiresLevel, u"Requires level ", row[col::RequiredLevel],
                            kNoticeMedium, style::Plain);
        world.soundCue = cue::Refused;
        return;
    }
    if (row[col::RequiredClass] != -1 && row[col::RequiredClass] != h[col::Kind]) {
        refuse(world, kTextRequires, u"Requires ", kNoticeMedium);
        return;
    }
    world.soundCue = cue::ItemUsed;

    const bool shot = isShot(world, item);
    if (apply) {
        if (shot) {
            // The shot is fired at once; the attack uses one up when it is made.
            attack(world, world.playerRow, item, kForceRanged, kForceRanged);
            return;
        }
        // Consumables change the modifier of a stat, gear its base, which is the part unequipItem
        // later lowers. The override of 0 leaves the row's own amounts in force.
        applyEffects(world, item, world.playerRow, cat == category::Consumable, 0);
    }
    if (cat == category::Consumable) {
        // Consumables are used up, never worn.
        row[col::Count] = static_cast<std::int16_t>(row[col::Count] - 1);
        // A count of 3 has just become 2 and stays; a count of 1 is now 0, and removeItem takes it
        // to -1 and frees the slot.
        if (row[col::Count] <= 0) removeItem(world, item, true);
        return;
    }
    if (!silent && !shot) {
        // One worn item per category: the others of this one come off.
        Slots s = inventorySlots(world);
        for (std::int32_t r = s.first; r < s.end; ++r) {
            auto other = static_cast<std::int16_t>(r);
            if (other == item || world.entities[r][col::Kind] == -1 || isShot(world, other)) continue;
            // Items of the category that are not worn pass through unchanged, since unequipItem
            // returns at once for them.
            if (rowCategory(world, r) == cat) unequipItem(world, other);
        }
    }
    row[col::Equipped] = 1;
    if (cat == category::Weapon) {
        h[col::LastAttack] = 0; // the new weapon is ready at once
        h[col::Weapon] = item;
    }
}

void unequipItem(GameWorld& world, std::int16_t item) {
    if (!itemRow(world, item) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[item];
    if (row[col::Equipped] <= 0) return;
    for (const auto& pair : kEffectPairs) {
        const std::int16_t k = row[pair[0]];
        // The same guard as in applyEffects: a pair skipped there was never added, so it must not
        // be subtracted here.
        if (k <= 0 || k >= kEntityColumns) continue;
        setStatBase(world, world.playerRow, k, statBase(world, world.playerRow, k) - row[pair[1]]);
    }
    row[col::Equipped] = 0;
    notifyTextOr(world, kTextItemUnequipped, u"Item unequipped", kNoticeLong, style::Plain);
    if (hero(world)[col::Weapon] == item) hero(world)[col::Weapon] = -1;
}
