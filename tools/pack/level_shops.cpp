// What traders sell, against what the same place gives away: a weapon or a piece of armour that
// lies on the map or is a quest's reward there is no reason to visit the shop, so the compiler
// says so. Draughts, knives and arrows are used up: a find never makes buying more of them pointless.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"

#include <map>
#include <string>

namespace levelc {

namespace {

int categoryOfRow(const VariantBuild& v, int row) {
    const int kind = v.rows[row][col::Kind];
    return kind >= 0 && kind < static_cast<int>(v.kinds.size()) ? v.kinds[kind][kindCol::Category] : -1;
}

bool isGear(const VariantBuild& v, int row) {
    const int category = categoryOfRow(v, row);
    if (category == category::Weapon) return !(v.rows[row][col::Flags] & flag::ShotItem);
    return isWearableCategory(category);
}

const std::string& nameOf(const VariantBuild& v, int row) {
    static const std::string none;
    const int t = v.rows[row][col::Name];
    return t > 0 && t < static_cast<int>(v.texts.size()) ? v.texts[t] : none;
}

// One item: its kind and its name (two rows of one definition agree on both).
std::string itemKey(const VariantBuild& v, int row) {
    return std::to_string(v.rows[row][col::Kind]) + ":" + nameOf(v, row);
}

} // namespace

void checkStock(VariantBuild& v) {
    // What the place hands out: the gear lying on the map, and the quests' rewards.
    std::map<std::string, std::string> givenAway;
    for (const int row : v.shared.objectRow) {
        if (row <= 0 || row >= static_cast<int>(v.rows.size()) || v.rows[row][col::Kind] < 0) continue;
        if (!isGear(v, row)) continue;
        givenAway.emplace(itemKey(v, row), "lies on the map at (" +
                                               std::to_string(v.rows[row][col::X] / kUnitsPerTile) + ", " +
                                               std::to_string(v.rows[row][col::Y] / kUnitsPerTile) + ")");
    }
    for (int q = 0; q < static_cast<int>(v.rows.size()); ++q) {
        const Row& quest = v.rows[q];
        if (quest[col::Kind] < 0 || categoryOfRow(v, q) != kQuestCategory) continue;
        const int reward = quest[col::QuestRewardItem];
        if (reward <= 0 || reward >= static_cast<int>(v.rows.size()) || !isGear(v, reward)) continue;
        givenAway.emplace(itemKey(v, reward), "is the reward of \"" + nameOf(v, q) + "\"");
    }
    if (givenAway.empty()) return;
    for (const int trader : v.shared.objectRow) {
        if (trader <= 0 || trader >= static_cast<int>(v.rows.size()) || v.rows[trader][col::Kind] < 0)
            continue;
        if (categoryOfRow(v, trader) != category::Villager || v.rows[trader][col::ShopSize] <= 0) continue;
        const int first = v.rows[trader][col::FirstShopRow];
        for (int s = first; s < first + v.rows[trader][col::ShopSize]; ++s) {
            if (s <= 0 || s >= static_cast<int>(v.rows.size()) || !isGear(v, s)) continue;
            auto given = givenAway.find(itemKey(v, s));
            if (given == givenAway.end()) continue;
            auto w = v.stockWhere.find(s);
            const Where at = w != v.stockWhere.end() ? w->second : v.origin[s].where;
            v.warnings.push_back(
                levelc::at(at, "warning: " + nameOf(v, trader) + " sells the " + nameOf(v, s) + ", which " +
                                   given->second + ": a shop should sell what the place does not give away"));
        }
    }
}

} // namespace levelc
