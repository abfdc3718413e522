/*
 * Holds two fixed tables that pair names with codes, one for categories and one for packed stats,
 * and searches them and the class names from front to back. A lookup returns the first match or
 * -1, so callers must test for -1 before they use the result as an index or column.
 */
#include "level_names.h"

#include "level_compiler.h"
#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

constexpr NamedCode kCategories[] = {
    {"scenery", category::Scenery},     {"consumable", category::Consumable},
    {"weapon", category::Weapon},       {"projectile", kProjectileCategory},
    {"villager", category::Villager},   {"monster", category::Monster},
    {"hero", category::Hero},           {"portal", category::Portal},
    {"wearableA", category::WearableA}, {"pickupA", category::PickupA},
    {"coins", category::Coins},         {"pickupB", category::PickupB},
    {"wearableB", category::WearableB}, {"wearableC", category::WearableC},
};

constexpr NamedCode kStats[] = {
    {"hp", col::Hp},   {"stl", col::Stealth}, {"mp", col::Mp},     {"str", col::Str},
    {"dex", col::Dex}, {"def", col::Def},     {"spd", col::Speed},
};

std::string lower(std::string s) {
    // std::tolower needs a value that an unsigned char can hold; a negative plain char would be
    // undefined behaviour.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

// The spans view the arrays above, which last for the whole run, so nothing is copied.
const std::span<const NamedCode> kCategoryNames = kCategories;
const std::span<const NamedCode> kStatNames = kStats;

int lookupCode(std::span<const NamedCode> table, const std::string& name, bool ignoreCase) {
    for (const auto& e : table)
        if (ignoreCase ? lower(e.name) == lower(name) : name == e.name) return e.code;
    return -1;
}

std::string listNames(std::span<const NamedCode> table) {
    std::string s;
    for (const auto& e : table)
        s += (s.empty() ? "" : ", ") + std::string(e.name);
    return s;
}

int classIndex(const std::string& name) {
    for (int i = 0; i < kClassCount; ++i)
        if (name == kClassNames[i]) return i;
    return -1;
}

} // namespace levelc
