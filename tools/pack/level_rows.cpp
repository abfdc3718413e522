// The rows of a variant: handed out in the order they are first needed, and filled later.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"

namespace levelc {

namespace {

// A count of 0 means that the list gave none, or none that could be used.
struct ListEntry {
    std::string name;
    int count = 0;
    Where where;
};

// One entry of an item list, read; false after saying what is wrong with it.
bool readListEntry(VariantBuild& v, const JsonValue& e, const FieldRef& list, const std::string& what,
                   ListEntry& entry) {
    const FieldRef ref{&e, list.file};
    entry.where = ref.where();
    if (e.isString()) {
        entry.name = e.text;
        return true;
    }
    const JsonValue* n = e.isObject() ? e.find("item") : nullptr;
    if (!n) {
        v.errors.add(ref.where(), what + ": an entry must be a name or {\"item\": name, \"count\": n}");
        return false;
    }
    if (!n->isString()) {
        v.errors.add(ref.where(), "'item' must be a name");
        return false;
    }
    entry.name = n->text;
    for (const auto& [k, value] : e.members) {
        if (k == "item") continue;
        if (k == "count") {
            std::int64_t c;
            // A bad count or an unknown field is reported, but the entry still counts as read, so
            // its name is checked too.
            if (intValue(v, FieldRef{&value, list.file}, 1, kMaxStackStart, "the count", c))
                entry.count = static_cast<int>(c);
        } else {
            v.errors.add({*list.file, value.line},
                         "unknown field '" + k + "' in a list entry (known: item, count)");
        }
    }
    return true;
}

// Whether the entry is what the list holds: projectiles for projectile templates, else items.
bool entryFits(VariantBuild& v, const ListEntry& entry, Role role, const std::string& what) {
    const int category = categoryOfEntity(v, entry.name, entry.where);
    // An unknown name has been reported by the call above. Other negative results, such as -2 for
    // an entity without a usable kind, pass both tests below and are left to the filling of that
    // entity.
    if (category == -1) return false;
    const bool wantShot = role == Role::ShotTemplate;
    if (category >= 0 && wantShot && category != kProjectileCategory) {
        v.errors.add(entry.where, what + ": '" + entry.name + "' is not a projectile");
        return false;
    }
    if (category >= 0 && !wantShot && !isItemCategory(category)) {
        v.errors.add(entry.where, what + ": '" + entry.name + "' is not an item");
        return false;
    }
    return true;
}

// The block a definition's list makes, made once per definition.
int cachedBlock(VariantBuild& v, std::map<std::string, int>& blocks, const std::string& name,
                const FieldRef& list, Role role, int maxEntries, const std::string& what) {
    // A scratch build neither reads nor writes the cache, because the row numbers it gets are
    // placeholders. The owner is -1, since whoever names the same definition shares the block.
    if (!v.scratch) {
        auto it = blocks.find(name);
        if (it != blocks.end()) return it->second;
    }
    const int first = itemList(v, list, role, -1, maxEntries, what);
    // A list that was refused is remembered as 0, so its errors are not repeated when the
    // definition is used again.
    if (!v.scratch) blocks[name] = first;
    return first;
}

} // namespace

const char* roleWhat(Role r) {
    // In the order of Role.
    constexpr const char* kWhat[] = {"the player",
                                     "a map object",
                                     "an inventory item",
                                     "shop stock",
                                     "loot",
                                     "an item that is asked for",
                                     "a quest reward",
                                     "a projectile template",
                                     "a definition"};
    // A role added to the enum needs its text at the same position, or this reads the wrong entry
    // or runs past the table.
    return kWhat[static_cast<int>(r)];
}

// Gives -1 for an unknown entity and -2 for one whose kind is absent or not a string. The entity
// is resolved for the variant's class, so an override of "kind" counts; report silences only the
// unknown name.
int categoryOfEntity(VariantBuild& v, const std::string& name, const Where& where, bool report) {
    const Definition* def = v.defs.entities.find(name);
    if (!def) {
        if (report) v.errors.add(where, "unknown entity '" + name + "'");
        return -1;
    }
    const Resolved r = resolveQuietly(*def, v.cls, v.defs.entities);
    const FieldRef* k = r.get("kind");
    if (!k || !k->value->isString()) return -2; // reported where the entity itself is filled
    return categoryOfKind(v, k->value->text, k->where(), false);
}

// Appends a block of neighbouring rows and returns the index of its first. The result is 0 for an
// empty block and a placeholder 1 in a scratch build, which adds no rows. As 0 also stands for "no
// block" in blockSize, a real block must not begin at row 0.
int allocate(VariantBuild& v, int count, const Where& where, const std::string& what) {
    if (v.scratch || count <= 0) return v.scratch ? 1 : 0;
    const int first = static_cast<int>(v.rows.size());
    for (int i = 0; i < count; ++i) {
        Row row{};
        // Marks the row as not yet filled; its other columns start at zero.
        row[col::Kind] = -1;
        v.rows.push_back(row);
        // rows and origin grow together, so one index serves both.
        v.origin.push_back({where, what});
    }
    return first;
}

void queueFill(VariantBuild& v, int row, const std::string& defName, const Where& refWhere, Role role,
               int owner, int count, const MapObject* object) {
    // Nothing is queued in a scratch build, as its row numbers lead to no real rows.
    if (v.scratch) return;
    v.jobs.push_back(FillJob{row, defName, refWhere, role, owner, count, object});
}

// Gives each item name one row, shared by all who ask for it. Returns -1 after an unfit name, and
// a placeholder 1 in a scratch build once the name has passed the checks.
int prototype(VariantBuild& v, const std::string& item, const Where& where, const std::string& what,
              bool weaponOnly) {
    const int category = categoryOfEntity(v, item, where);
    if (category == -1) return -1;
    if (category >= 0 && (!isItemCategory(category) || (weaponOnly && category != category::Weapon))) {
        v.errors.add(where, what + " must name " + (weaponOnly ? "a weapon" : "an item") + "; '" + item +
                                "' is not one");
        return -1;
    }
    if (v.scratch) return 1;
    auto it = v.prototypes.find(item);
    if (it != v.prototypes.end()) return it->second;
    const int row = allocate(v, 1, where, "the item '" + item + "' (" + what + ")");
    // The row is recorded before it is filled, so an item that leads back to itself finds this row
    // and does not ask for another.
    v.prototypes[item] = row;
    queueFill(v, row, item, where, Role::Prototype, -1, 0, nullptr);
    return row;
}

int itemList(VariantBuild& v, const FieldRef& list, Role role, int owner, int maxEntries,
             const std::string& what, std::vector<std::string>* names) {
    if (!list.value->isArray()) {
        v.errors.add(list.where(), what + " must be a list of names");
        return 0;
    }
    const auto& items = list.value->items;
    // A list that is too long is refused whole, not cut to the limit.
    if (static_cast<int>(items.size()) > maxEntries) {
        v.errors.add(list.where(), what + " holds " + std::to_string(items.size()) + " entries; at most " +
                                       std::to_string(maxEntries) + " fit");
        return 0;
    }
    std::vector<ListEntry> entries;
    for (const JsonValue& e : items) {
        ListEntry entry;
        if (readListEntry(v, e, list, what, entry) && entryFits(v, entry, role, what))
            entries.push_back(entry);
    }
    // The names are handed over before the scratch exit, so a scratch build gets them too.
    if (names)
        for (auto& e : entries)
            names->push_back(e.name);
    if (v.scratch || entries.empty()) return v.scratch ? 1 : 0;
    // The block is as long as the written list, not the accepted entries, to agree with blockSize.
    // If one of three entries is refused, the other two fill the first two rows and the third
    // keeps kind -1.
    const int first = allocate(v, static_cast<int>(items.size()), list.where(), what);
    for (std::size_t i = 0; i < entries.size(); ++i)
        queueFill(v, first + static_cast<int>(i), entries[i].name, entries[i].where, role, owner,
                  entries[i].count, nullptr);
    return first;
}

// The cache is keyed by the weapon's name, so a second call with another list under that name
// would return the first block.
int shotBlock(VariantBuild& v, const std::string& weapon, const FieldRef& list) {
    return cachedBlock(v, v.shotBlocks, weapon, list, Role::ShotTemplate, v.settings.shotTemplatesPerWeapon,
                       "the projectile templates of '" + weapon + "'");
}

int lootBlock(VariantBuild& v, const std::string& monster, const FieldRef& list) {
    return cachedBlock(v, v.lootBlocks, monster, list, Role::Loot, 255, "the loot of '" + monster + "'");
}

// Counts the entries of the list itself, which matches the rows that itemList allocates. A first
// row of 0 gives size 0, whatever the list holds.
std::int16_t blockSize(int first, const FieldRef& list) {
    return static_cast<std::int16_t>(first > 0 && list.value->isArray() ? list.value->items.size() : 0);
}

} // namespace levelc
