#include "rules/items.h"

#include "rules/combat.h"
#include "model/entity.h"
#include "rules/movement.h"
#include "rules/notify.h"
#include "model/text.h"

namespace {

constexpr std::int16_t kNoticeShort = 7;  // effects and "Cannot Equip"
constexpr std::int16_t kNoticeMedium = 10; // the requirements
constexpr std::int16_t kNoticeLong = 20;  // everything else

bool heroPresent(const GameWorld& world) {
    return isEntityRow(world, world.playerRow);
}
std::int16_t* hero(GameWorld& world) {
    return world.entities[world.playerRow];
}

// The hero's slot rows, clipped to the table so level data cannot send us past its end.
struct Slots {
    std::int32_t first = 0;
    std::int32_t end = 0;
};
Slots inventorySlots(const GameWorld& world) {
    if (!heroPresent(world)) return {};
    const std::int16_t* h = world.entities[world.playerRow];
    std::int32_t first = h[col::FirstInventory];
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
    return hero(world)[col::Weapon] <= 0;
}

// A row the rules may use as an item: inside the table and not the hero himself.
bool itemRow(const GameWorld& world, std::int32_t row) {
    return isEntityRow(world, row) && row != world.playerRow;
}

// A string-table text into buffer; the fallback when there is none (no application).
void loadOr(GameWorld& world, int number, char16_t* buffer, std::int32_t capacity, const char16_t* fallback) {
    if (loadText(world, number, buffer, capacity) <= 0) textCopy(buffer, capacity, fallback);
}

void notice(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration) {
    loadOr(world, number, world.messageBuffer, kMessageBufferCapacity, fallback);
    notify(world, world.messageBuffer, duration, style::Plain);
}
void refuse(GameWorld& world, int number, const char16_t* fallback, std::int16_t duration) {
    notice(world, number, fallback, duration);
    world.soundCue = cue::Refused;
}

void addMoney(GameWorld& world, std::int32_t amount) {
    std::int16_t& money = hero(world)[col::Money];
    std::int32_t sum = std::int32_t(money) + amount;
    // Held within the purse, so a big find cannot wrap it negative.
    money = static_cast<std::int16_t>(sum > kMoneyCap ? kMoneyCap : sum < 0 ? 0 : sum);
}

void addToCount(GameWorld& world, std::int16_t slot, std::int32_t n) {
    std::int16_t& count = world.entities[slot][col::Count];
    std::int32_t sum = std::int32_t(count) + n;
    count = static_cast<std::int16_t>(sum > 32767 ? 32767 : sum);
}

// Whether any slot holds a worn item of that category.
bool wornOfCategory(GameWorld& world, std::int16_t category) {
    Slots s = inventorySlots(world);
    for (std::int32_t r = s.first; r < s.end; ++r)
        if (world.entities[r][col::Kind] != -1 && isWorn(world, static_cast<std::int16_t>(r)) &&
            rowCategory(world, r) == category)
            return true;
    return false;
}

// Hands out the next spare row, or -1 when none is left.
std::int16_t takeSpareRow(GameWorld& world) {
    if (world.itemIdsLeft <= 0) return -1;
    std::int16_t r = world.nextItemId;
    world.nextItemId = static_cast<std::int16_t>(world.nextItemId + 1);
    world.itemIdsLeft = static_cast<std::int16_t>(world.itemIdsLeft - 1);
    return r;
}

} // namespace

std::int16_t findSlot(GameWorld& world, std::int16_t item) {
    if (!isEntityRow(world, item)) return -1;
    Slots s = inventorySlots(world);
    const std::int16_t kind = world.entities[item][col::Kind];
    for (std::int32_t r = s.first; r < s.end; ++r) {
        const std::int16_t* slot = world.entities[r];
        if (r != item && slot[col::Kind] == kind && slot[col::Count] < kStackLimit &&
            sameItem(world, item, static_cast<std::int16_t>(r)))
            return static_cast<std::int16_t>(r);
    }
    for (std::int32_t r = s.first; r < s.end; ++r)
        if (world.entities[r][col::Kind] == -1) return static_cast<std::int16_t>(r);
    return -1;
}

bool sameItem(const GameWorld& world, std::int16_t item, std::int16_t slot) {
    if (!isEntityRow(world, item) || !isEntityRow(world, slot)) return false;
    const std::int16_t* a = world.entities[item];
    const std::int16_t* b = world.entities[slot];
    if (a[col::Kind] != b[col::Kind]) return false;
    if (a[col::Marker] != 0 || a[col::Marker2] != 0) {
        // Marked items (keys, quest pieces) stack only with their exact twin; where they lie,
        // how they animate, how many there are and who holds them does not count.
        for (int c = 0; c < kEntityColumns; ++c) {
            switch (c) {
            case col::X:
            case col::Y:
            case col::Action:
            case col::Frame:
            case col::FrameClock:
            case col::Count:
            case col::Owner:
            case col::MapRow:
                continue;
            default:
                if (a[c] != b[c]) return false;
            }
        }
        return true;
    }
    // Names compare exactly, letter case included: the level's texts are the game's own.
    return textCompare(world.texts[a[col::Name]], world.texts[b[col::Name]]) == 0;
}

void takeItem(GameWorld& world, std::int16_t item, bool fromMap) {
    if (!itemRow(world, item) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[item];
    if (row[col::Count] == 0) row[col::Count] = 1;
    const std::int16_t n = row[col::Count];
    const std::int16_t category = rowCategory(world, item);
    if (category == category::Coins) {
        addMoney(world, row[col::Coins]);
        leaveCell(world, item);
        return;
    }

    const std::int16_t s = findSlot(world, item);
    if (s == -1) {
        notice(world, kTextInventoryFull, u"Inventory full", kNoticeLong);
        // A reward has nowhere else to go; a map item stays where it lies.
        if (!fromMap) dropStack(world, item);
        return;
    }
    if (world.entities[s][col::Kind] == -1) {
        copyRow(world, s, item);
        world.entities[s][col::MapRow] = item;
        world.entities[s][col::Equipped] = 0; // worn only through useItem, which applies the effects
    } else {
        addToCount(world, s, n);
    }
    if (fromMap) leaveCell(world, item);

    if (category == category::Weapon && heroUnarmed(world) && !isShot(world, item)) useItem(world, s, false, true);
}

void applyEffects(GameWorld& world, std::int16_t item, std::int16_t target, bool asModifier,
                  std::int16_t override) {
    if (!isEntityRow(world, item) || !isEntityRow(world, target)) return;
    char16_t number[12];
    for (const auto& pair : kEffectPairs) {
        const std::int16_t k = world.entities[item][pair[0]];
        // A stat column outside the row would be written past its end.
        if (k <= 0 || k >= kEntityColumns) continue;
        std::int32_t amount = world.entities[item][pair[1]];
        if (asModifier && override > 0) amount = -override;
        if (asModifier)
            addStatModifier(world, target, k, amount);
        else
            setStatBase(world, target, k, statBase(world, target, k) + amount);

        const char16_t* name = k < static_cast<std::int16_t>(world.columnNames.size())
                                   ? world.columnNames[static_cast<std::size_t>(k)].get()
                                   : nullptr;
        textCopy(world.messageBuffer, name);
        textAppend(world.messageBuffer, u" ");
        textAppend(world.messageBuffer, formatNumber(world, amount, number));
        notify(world, world.messageBuffer, kNoticeShort, target == world.playerRow ? style::OnHero : style::ByHero);
    }
}

void useItem(GameWorld& world, std::int16_t item, bool silent, bool apply) {
    if (!itemRow(world, item) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[item];
    if (row[col::Flags] & flag::NotUsable) {
        notice(world, kTextCannotEquip, u"Cannot Equip", kNoticeShort);
        world.soundCue = cue::Refused;
        return;
    }
    if (isWorn(world, item) && !silent) return;
    if (row[col::Kind] < 0) return;
    const std::int16_t cat = rowCategory(world, item);
    std::int16_t* h = hero(world);

    if (row[col::RequiredLevel] > h[col::Level]) {
        char16_t number[12];
        loadOr(world, kTextRequiresLevel, world.messageBuffer, kMessageBufferCapacity, u"Requires level ");
        textAppend(world.messageBuffer, formatNumber(world, row[col::RequiredLevel], number));
        notify(world, world.messageBuffer, kNoticeMedium, style::Plain);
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
            attack(world, world.playerRow, item, 5000, 5000);
            return;
        }
        applyEffects(world, item, world.playerRow, cat == category::Consumable, 0);
    }
    if (cat == category::Consumable) {
        // Consumables are used up, never worn.
        row[col::Count] = static_cast<std::int16_t>(row[col::Count] - 1);
        if (row[col::Count] <= 0) removeItem(world, item, true);
        return;
    }
    if (!silent && !shot) {
        // One worn item per category: the others of this one come off.
        Slots s = inventorySlots(world);
        for (std::int32_t r = s.first; r < s.end; ++r) {
            auto other = static_cast<std::int16_t>(r);
            if (other == item || world.entities[r][col::Kind] == -1 || isShot(world, other)) continue;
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
        if (k <= 0 || k >= kEntityColumns) continue;
        setStatBase(world, world.playerRow, k, statBase(world, world.playerRow, k) - row[pair[1]]);
    }
    row[col::Equipped] = 0;
    notice(world, kTextItemUnequipped, u"Item unequipped", kNoticeLong);
    if (hero(world)[col::Weapon] == item) hero(world)[col::Weapon] = -1;
}

void removeItem(GameWorld& world, std::int16_t slot, bool one) {
    if (!itemRow(world, slot) || !heroPresent(world)) return;
    std::int16_t* row = world.entities[slot];
    if (isWorn(world, slot)) {
        refuse(world, kTextCannotDropEquipped, u"Cannot drop equipped", kNoticeLong);
        return;
    }
    if (one) {
        row[col::Count] = static_cast<std::int16_t>(row[col::Count] - 1);
        if (row[col::Count] > 0) return;
        row[col::Kind] = -1;
    } else {
        dropStack(world, slot);
    }
    // A refused drop keeps the stack, and with it the quick-use selection.
    if (row[col::Kind] != -1) return;
    std::int16_t* h = hero(world);
    if (h[col::QuickItem] == slot) h[col::QuickItem] = -1;
    if (h[col::Weapon] == slot) h[col::Weapon] = -1;
}

void dropStack(GameWorld& world, std::int16_t slot) {
    if (!itemRow(world, slot) || !heroPresent(world)) return;
    const std::int16_t* h = hero(world);
    const std::int32_t tx = tileOf(world, h[col::X]);
    const std::int32_t ty = tileOf(world, h[col::Y]);

    std::int16_t r = world.entities[slot][col::MapRow];
    if (r <= 0 && world.itemIdsLeft > 0) {
        r = takeSpareRow(world);
        world.entities[slot][col::MapRow] = r;
    }
    const std::int32_t f = findFreeCell(world, tx, ty);
    // The map row must be a row of its own: the slot itself or the hero would be lost.
    if (f == kNoCell || r <= 0 || !itemRow(world, r) || r == slot) {
        refuse(world, kTextCannotDrop, u"Cannot drop", kNoticeLong);
        return;
    }
    leaveCell(world, r); // in case it still stands somewhere: one cell per row
    copyRow(world, r, slot);
    if (!placeOnTile(world, r, f)) {
        refuse(world, kTextCannotDrop, u"Cannot drop", kNoticeLong);
        return;
    }
    world.entities[slot][col::Kind] = -1;
    world.entities[r][col::Owner] = -1;
    world.soundCue = cue::Drop;
}

bool sellOne(GameWorld& world, std::int16_t item) {
    if (!itemRow(world, item) || !heroPresent(world) || world.entities[item][col::Kind] == -1) return false;
    const std::int16_t* row = world.entities[item];
    if (isWorn(world, item)) {
        notice(world, kTextEquipped, u"Equipped!", kNoticeLong);
        return false;
    }
    // A price below 0 would make the sale cost money.
    if (row[col::Price] <= 0) {
        notice(world, kTextCannotSell, u"Cannot sell", kNoticeLong);
        return false;
    }
    const std::int32_t gain = row[col::Price] / 2;
    const char16_t* name = world.texts[row[col::Name]];
    removeItem(world, item, true);
    addMoney(world, gain);

    char16_t number[12];
    textCopy(world.messageBuffer, name);
    textAppend(world.messageBuffer, u"/");
    textAppend(world.messageBuffer, formatNumber(world, hero(world)[col::Money], number));
    notify(world, world.messageBuffer, kNoticeLong, style::Plain);
    return true;
}

void buyOne(GameWorld& world, std::int16_t stockRow) {
    if (!itemRow(world, stockRow) || !heroPresent(world) || world.entities[stockRow][col::Kind] == -1) return;
    const std::int16_t s = findSlot(world, stockRow);
    if (s == -1) {
        refuse(world, kTextInventoryFull, u"Inventory full", kNoticeLong);
        return;
    }
    // Worked out wide: three times a big price must not wrap into a gift, nor a negative price pay.
    std::int32_t cost = std::int32_t(world.entities[stockRow][col::Price]) * 3;
    if (cost < 0) cost = 0;
    if (cost > hero(world)[col::Money]) {
        refuse(world, kTextNoCoins, u"No coins", kNoticeLong);
        return;
    }
    std::int16_t* slot = world.entities[s];
    if (slot[col::Kind] == -1) {
        // The first purchase takes over the stock row's count.
        copyRow(world, s, stockRow);
        if (slot[col::Count] <= 0) slot[col::Count] = 1;
        slot[col::Equipped] = 0;
        slot[col::MapRow] = takeSpareRow(world);
    } else {
        addToCount(world, s, 1);
    }
    const std::int16_t cat = rowCategory(world, s);
    if (cat == category::Weapon && heroUnarmed(world) && !isShot(world, s)) useItem(world, s, false, true);
    if (isWearableCategory(cat) && !wornOfCategory(world, cat)) useItem(world, s, false, true);
    hero(world)[col::Money] = static_cast<std::int16_t>(hero(world)[col::Money] - cost);
}
