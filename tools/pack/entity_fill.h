#pragma once
// One entity row being filled: the groups of rows its kind puts it in, and what its fields leave
// for the checks after them. entity_fields.cpp reads the fields; entity_row.cpp does the rest.

#include "level_variant.h"

#include <string>
#include <vector>

namespace levelc {

// The groups of rows a field may apply to.
enum Group : unsigned {
    kHero = 1,
    kMonster = 2,
    kVillager = 4,
    kItem = 8,
    kWeapon = 16,
    kCoins = 32,
    kPortal = 64,
    kScenery = 128,
    kProjectile = 256,
    kOther = 512,
    kAll = 1023,
};

constexpr unsigned kCreature = kHero | kMonster;
constexpr unsigned kNamed = kHero | kMonster | kVillager | kItem | kPortal | kScenery | kOther;
constexpr unsigned kFacing = kHero | kMonster | kVillager | kPortal | kScenery;

// The row of an entity definition, as its fields are read into it.
struct EntityFill {
    VariantBuild& v;
    const Resolved& r;
    const Role role;
    const int rowIndex, owner, count;
    const MapObject* const object;
    const std::string who; // 'name', for messages
    unsigned group = 0;
    Row row{};
    const FieldRef* rawColumns = nullptr;
    const FieldRef* quickItem = nullptr;
    std::vector<std::string> inventoryNames{};
    int inventoryStart = -1;
    bool haveShots = false, shotItem = false, spawn = false;
};

// Reads one field into the row, or says that the row's group has no such field.
void applyEntityField(EntityFill& f, const std::string& key, const FieldRef& ref);

} // namespace levelc
