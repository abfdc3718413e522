// An entity row: its kind and role checked, its defaults, its fields, and what they must say
// together.
#include "entity_fill.h"
#include "level_fields.h"
#include "level_names.h"

#include "model/column_names.h"
#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

constexpr int kDefaultFacing = 270; // facing the player, south

// Weapons and coins get kItem along with their own bit, so that the fields of items apply to them
// and roleAccepts lets them be stock, loot or rewards. A category that is neither listed nor an
// item category becomes kOther, which has a name but none of the special fields.
unsigned groupOf(int category) {
    switch (category) {
    case category::Hero:
        return kHero;
    case category::Monster:
        return kMonster;
    case category::Villager:
        return kVillager;
    case category::Portal:
        return kPortal;
    case category::Scenery:
        return kScenery;
    case category::Weapon:
        return kItem | kWeapon;
    case category::Coins:
        return kItem | kCoins;
    case kProjectileCategory:
        return kProjectile;
    default:
        return isItemCategory(category) ? kItem : kOther;
    }
}

// ---- before the fields: the kind, the role, the defaults ---------------------------------------------

// The row's kind and its category; false when there is none to fill a row with.
bool entityKind(EntityFill& f, int& kind, int& category) {
    VariantBuild& v = f.v;
    // Both start at -1 so that a kind whose name can't be read falls through to the last line and
    // gives false.
    kind = category = -1;
    const FieldRef* kindRef = f.r.get("kind");
    if (!kindRef) {
        v.errors.add(f.r.where, "entity " + f.who + " has no 'kind'");
        return false;
    }
    if (const std::string* k = nameValue(v, *kindRef, "'kind'")) {
        category = categoryOfKind(v, *k, kindRef->where());
        // Keeps heroes out of every role but the player's and scratch; roleAccepts makes the
        // opposite check, that the player's row is a hero.
        if (category == category::Hero && f.role != Role::Player && f.role != Role::Scratch) {
            v.errors.add(f.r.where, "entity " + f.who + " is a hero; only the player object may be one");
            return false;
        }
        if (category == category::Hero && *k != "hero") {
            v.errors.add(kindRef->where(),
                         "the player's kind is \"hero\": the hero kind of the class being played");
            return false;
        }
        // A scratch row with a valid category gets kind 0 without asking kindIndex. Any number
        // from 0 up passes the test below, and the category alone decides the group.
        kind = f.role == Role::Scratch && category >= 0 ? 0 : kindIndex(v, *k, kindRef->where());
    }
    return category >= 0 && kind >= 0;
}

// Whether a row of this category can play its role.
bool roleAccepts(EntityFill& f, int category) {
    const std::string& who = f.who;
    // Judges by f.group for all but the player, so the group must be set first. Items of every
    // sort pass the item roles because weapons and coins also carry kItem, and a map object may be
    // anything except a projectile.
    switch (f.role) {
    case Role::Player:
        if (category == category::Hero) return true;
        f.v.errors.add(f.r.where, "the player object's entity " + who + " must be of the kind \"hero\"");
        return false;
    case Role::Inventory:
    case Role::Stock:
    case Role::Loot:
    case Role::Prototype:
    case Role::Reward:
        if (f.group & kItem) return true;
        f.v.errors.add(f.r.where, who + " is used as " + roleWhat(f.role) +
                                      ", so it must be an item (its kind's category is " +
                                      std::to_string(category) + ")");
        return false;
    case Role::ShotTemplate:
        if (f.group & kProjectile) return true;
        f.v.errors.add(f.r.where,
                       who + " is used as a projectile template, so its kind's category must be projectile");
        return false;
    case Role::MapObject:
        if (!(f.group & kProjectile)) return true;
        f.v.errors.add(f.r.where,
                       who + " is a projectile; projectiles only fly, they do not stand on the map");
        return false;
    case Role::Scratch:
        return true;
    }
    return true;
}

// Every row idle, facing south, with no text, targeting nothing; the player with his regions.
void setDefaults(EntityFill& f, int kind) {
    // The row comes in zeroed, so mainly the columns whose default isn't 0 need setting. This must
    // run before the fields, which overwrite these values; run later, it would wipe out what they
    // set.
    Row& row = f.row;
    const unsigned group = f.group;
    row[col::Kind] = static_cast<std::int16_t>(kind);
    row[col::Action] = action::Idle;
    row[col::Name] = 0;
    if (group & kFacing) row[col::Facing] = kDefaultFacing;
    if (group & (kHero | kMonster | kVillager | kProjectile)) row[col::Target] = -1;
    if (group & kHero) {
        row[col::Weapon] = -1;
        row[col::QuickItem] = -1;
        row[col::Level] = 1;
    }
    if (group & kPortal) row[col::PortalDestX] = row[col::PortalDestY] = -1;
    if (group & kItem) {
        row[col::RequiredClass] = -1;
        row[col::Count] = 1;
        row[col::Owner] = static_cast<std::int16_t>(f.owner);
    }
    if (group & kProjectile) row[col::ShotShooter] = -1;
    if (f.object) {
        // An object's cell becomes the centre of that tile in map units. If a tile were 32 units
        // wide, cell 3 would give 3 * 32 + 16 = 112. Rows without an object keep 0 for both
        // coordinates.
        row[col::X] = static_cast<std::int16_t>(f.object->cellX * kUnitsPerTile + kUnitsPerTile / 2);
        row[col::Y] = static_cast<std::int16_t>(f.object->cellY * kUnitsPerTile + kUnitsPerTile / 2);
    }
}

void setPlayerRegions(EntityFill& f) {
    const VariantBuild& v = f.v;
    f.row[col::FirstInventory] = static_cast<std::int16_t>(v.inventoryFirst);
    f.row[col::InventorySize] = static_cast<std::int16_t>(v.settings.inventorySlots);
    f.row[col::FirstQuestLog] = static_cast<std::int16_t>(v.questLogFirst);
    f.row[col::QuestLogSize] = static_cast<std::int16_t>(v.settings.questLogRows);
    // The class number doubles as an index into the kinds, and the size test covers a table too
    // short to hold it, giving 0. This is only a default: a 'name' field read afterwards replaces
    // it.
    f.row[col::Name] = v.kinds.size() > static_cast<std::size_t>(v.cls) ? v.kinds[v.cls][kindCol::Name] : 0;
}

// ---- after the fields: what belongs together, the quick item, the raw columns --------------------------

void checkTogether(EntityFill& f) {
    const Resolved& r = f.r;
    ErrorSink& errors = f.v.errors;
    const std::string& who = f.who;
    // 'damage' counts as soon as the definition has it, so a malformed one isn't also reported as
    // missing. Shots count only if shotsField got a block.
    if ((f.group & kWeapon) && !r.get("damage") && !f.haveShots)
        errors.add(r.where, "weapon " + who + " needs 'damage' [lowest, highest] or 'shots'");
    if ((f.group & kWeapon) && !r.get("delay")) errors.add(r.where, "weapon " + who + " needs a 'delay'");
    if (f.shotItem && !f.haveShots) errors.add(r.where, who + " is a shot item, so it needs 'shots'");
    if ((f.group & kProjectile) && !r.get("lifetime"))
        errors.add(r.where, "projectile " + who + " needs a 'lifetime'");
    if ((f.group & kProjectile) && !r.get("spd"))
        errors.add(r.where, "projectile " + who + " needs a flying speed 'spd'");
    if ((f.group & kCoins) && !r.get("amount")) errors.add(r.where, "coins " + who + " need an 'amount'");
    if ((f.group & kVillager) && f.row[col::TravelUnlockNeeded] > 0 && !r.get("travelTo"))
        errors.add(r.where, who + " offers travel, so it needs 'travelTo'");
    // A portal can refuse through a number of unlocked levels or a key, and either calls for a
    // text. Both are read from the row, where 0 means no such demand. A scratch pass skips the
    // check.
    if ((f.group & kPortal) && (f.row[col::TravelUnlockNeeded] > 0 || f.row[col::PortalKeyItem] > 0) &&
        f.row[col::PortalRefusalText] <= 0 && !f.v.scratch)
        errors.add(r.where, "portal " + who + " can refuse the hero, so it needs a 'refusal' text");
}

// One spawn marker, the same object for every class, on the map.
void checkSpawnMarker(EntityFill& f) {
    const VariantBuild& v = f.v;
    ErrorSink& errors = f.v.errors;
    if ((f.group & kPortal) && f.spawn && f.role != Role::MapObject && f.role != Role::Scratch)
        errors.add(f.r.where, "the spawn marker must stand on the map");
    // The comparisons below need both a map object and a known marker, so rows without an object
    // stop here, as do all rows while spawnObject is negative.
    if (!f.object || v.shared.spawnObject < 0) return;
    const MapObject& marker = v.map.objects[v.shared.spawnObject];
    // Objects are compared by address, so f.object must point into v.map.objects and not at a
    // copy. This catches a marker on another object; the test after it catches the known marker
    // losing 'spawn' in the definition used for this class.
    if (f.spawn && f.object != &marker)
        errors.add(f.object->where, "a second spawn marker (the first at " + marker.where.str() + ")");
    if (f.role == Role::MapObject && f.object == &marker && !f.spawn)
        errors.add(f.object->where, "the spawn marker must be the same object for every class");
}

// Whether the item is a shot item, for the class being compiled.
bool isShotItem(const VariantBuild& v, const std::string& item) {
    const Definition* d = v.defs.entities.find(item);
    if (!d) return false;
    // Resolved for the class being compiled, because the answer is for that class. An unknown
    // item, a missing field or a value other than true all count as no.
    const Resolved r = resolveQuietly(*d, v.cls, v.defs.entities);
    const FieldRef* s = r.get("shotItem");
    return s && s->value->isBool() && s->value->boolean;
}

// The quick-use item: a consumable or a shot item of the inventory.
void applyQuickItem(EntityFill& f) {
    const std::string* q = nameValue(f.v, *f.quickItem, "'quickItem'");
    if (!q) return;
    const auto it = std::find(f.inventoryNames.begin(), f.inventoryNames.end(), *q);
    if (it == f.inventoryNames.end()) {
        f.v.errors.add(f.quickItem->where(), "'quickItem' must name an item of the inventory");
        return;
    }
    // Without a first inventory row there is nothing to add the position to, so the default -1
    // stays in the column.
    if (f.inventoryStart < 0) return;
    const int category = categoryOfEntity(f.v, *q, f.quickItem->where(), false);
    // An item of the wrong sort is reported, but its row is still stored by the line below.
    if (category != category::Consumable && !(category == category::Weapon && isShotItem(f.v, *q)))
        f.v.errors.add(f.quickItem->where(), "the quick-use item must be a consumable or a shot item");
    // The row is the first inventory row plus the position of the name: starting at 20, the third
    // item gives 20 + 2 = 22. If the item is listed more than once, the first one counts.
    f.row[col::QuickItem] = static_cast<std::int16_t>(f.inventoryStart + (it - f.inventoryNames.begin()));
}

// "columns": raw values by the names of the entity columns, for what no field says.
void applyRawColumns(EntityFill& f) {
    const FieldRef& raw = *f.rawColumns;
    if (!raw.value->isObject()) {
        f.v.errors.add(raw.where(), "'columns' must be an object of column name: value");
        return;
    }
    for (const auto& [k, value] : raw.value->members) {
        const int column = entityColumnByName(k);
        if (column < 0) {
            f.v.errors.add({*raw.file, value.line},
                           "unknown column '" + k +
                               "' (the names of the entity columns, as Hp or DropRange)");
            continue;
        }
        // The group, the defaults and the accepted fields all follow from the kind, so changing it
        // this late would leave a row made for another kind.
        if (column == col::Kind) {
            f.v.errors.add({*raw.file, value.line}, "the kind is set with 'kind'");
            continue;
        }
        setNumber(f, FieldRef{&value, raw.file}, column, -32768, 32767, "column " + k);
    }
}

void storeRow(EntityFill& f) {
    VariantBuild& v = f.v;
    // A scratch pass goes through all the checks above but leaves no row behind. An index outside
    // the table is passed over as well.
    if (v.scratch || f.rowIndex < 0 || f.rowIndex >= static_cast<int>(v.rows.size())) return;
    v.rows[f.rowIndex] = f.row;
    v.origin[f.rowIndex] = {f.r.where, std::string(roleWhat(f.role)) + " " + f.who};
    // For a row that stands on the map, the object's place replaces the definition's, since one
    // definition may serve several objects.
    if (f.object) v.origin[f.rowIndex].where = f.object->where;
}

} // namespace

// Fills one row in a fixed order: the kind gives the group, the group decides whether the role
// fits, then come defaults, fields and the checks across fields. A bad kind or role ends it early
// with nothing stored. An error in a single field doesn't stop it, so the other fields are still
// checked and the row is stored.
void fillEntity(VariantBuild& v, int rowIndex, const Resolved& r, Role role, int owner, int count,
                const MapObject* object) {
    if (!v.scratch) v.used.insert(r.sources.begin(), r.sources.end());
    EntityFill f{v, r, role, rowIndex, owner, count, object, "'" + r.name + "'"};
    int kind, category;
    if (!entityKind(f, kind, category)) return;
    f.group = groupOf(category);
    if (!roleAccepts(f, category)) return;
    setDefaults(f, kind);
    if (role == Role::Player) setPlayerRegions(f);
    // ref must stay a reference: quickItemField and rawColumnsField keep its address for use after
    // the loop, and the address of a copy would be dangling by then.
    for (const auto& [key, ref] : r.fields)
        applyEntityField(f, key, ref);
    // Runs before the raw columns are applied, so a value given only under 'columns' doesn't meet
    // these demands: a weapon needs its 'delay' field even if the raw column is set.
    checkTogether(f);
    checkSpawnMarker(f);
    if (f.quickItem) applyQuickItem(f);
    // A count from the list that names the item beats the item's own 'count', so this comes after
    // the fields; 0 means the list gave none. A raw Count column, applied next, beats both.
    if (count > 0 && (f.group & kItem)) f.row[col::Count] = static_cast<std::int16_t>(count);
    if (f.rawColumns) applyRawColumns(f);
    storeRow(f);
}

} // namespace levelc
