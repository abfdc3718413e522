// The rows of a variant as the rules will follow them: every reference in range, of the right
// category, and never row 0 but as the owner of the hero's own items; and the map the rows stand on.
#include "level_names.h"
#include "level_variant.h"

#include "model/entity.h"

#include <algorithm>

namespace levelc {

namespace {

// Checks one built variant and reports each broken rule in the variant's own error list, changing
// nothing else in it. validate runs the row checks first, where checkRow picks the check by the
// category of the row's kind, and then the checks that set rows against the map: the hero's first
// weapon, the occupants and the spawn marker. Text widths come last. A failed check does not stop
// the ones after it, so each must cope with rows that an earlier one has already refused.
int rowCount(const VariantBuild& v) {
    return static_cast<int>(v.rows.size());
}

// Gives -1 for a row outside the table, an empty row and a kind outside the kinds table alike, so
// callers can pass a reference column straight in without a range check.
int categoryOf(const VariantBuild& v, int row) {
    if (row < 0 || row >= rowCount(v)) return -1;
    const int kind = v.rows[row][col::Kind];
    return kind >= 0 && kind < static_cast<int>(v.kinds.size()) ? v.kinds[kind][kindCol::Category] : -1;
}

// Indexes without a range check; RowCheck::block tests its bounds before it calls this.
bool isEmptyRow(const VariantBuild& v, int row) {
    return v.rows[row][col::Kind] < 0;
}

bool isItemRow(const VariantBuild& v, int row) {
    return isItemCategory(categoryOf(v, row));
}

// Inventory, loot and stock blocks may hold unfilled rows, so an empty one is as good as an item.
bool isItemOrEmpty(const VariantBuild& v, int row) {
    return isEmptyRow(v, row) || isItemRow(v, row);
}

// One row under check.
struct RowCheck {
    VariantBuild& v;
    const int index;
    // Refers into v.rows, so no check may add or remove rows while it runs.
    const Row& row;

    // Relies on origin running parallel to rows, so that the error points to the source the row
    // came from.
    void bad(const std::string& what) const {
        const RowOrigin& o = v.origin[index];
        v.errors.add(o.where, o.what + " (row " + std::to_string(index) + "): " + what);
    }
    // Index 0 is accepted; the width check treats it as no text.
    void text(int column, const std::string& what) const {
        if (row[column] < 0 || row[column] >= static_cast<int>(v.texts.size())) bad(what);
    }
    // A block of rows the row names: inside the table, not row 0, each row as ok says.
    template <class Ok> void block(int firstColumn, int countColumn, const std::string& what, Ok ok) const {
        const int first = row[firstColumn], count = row[countColumn];
        // With a count of 0 the first column is not looked at and may hold anything.
        if (count <= 0) return;
        // The last row is first + count - 1. In a table of 15 rows, first 10 with count 5 covers
        // 10 to 14 and passes; count 6 would need row 15 and is refused.
        if (first <= 0 || first + count > rowCount(v)) {
            bad(what + " rows " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
                " are outside the table or row 0");
            return;
        }
        for (int i = first; i < first + count; ++i)
            if (!ok(i)) {
                // One report for the whole block, at its first wrong row.
                bad(what + " row " + std::to_string(i) + " is not of the right category");
                return;
            }
    }
};

void checkHero(const RowCheck& c) {
    const VariantBuild& v = c.v;
    const Row& row = c.row;
    c.block(col::FirstInventory, col::InventorySize, "its inventory",
            [&](int i) { return isItemOrEmpty(v, i); });
    // Unlike the inventory, the quest log may not start with anything in it: its rows are only
    // reserved.
    c.block(col::FirstQuestLog, col::QuestLogSize, "its quest log", [&](int i) { return isEmptyRow(v, i); });
    if (row[col::InventorySize] > kMaxInventorySlots) c.bad("more than 24 inventory slots");
    if (row[col::QuestLogSize] > kMaxQuestLogRows) c.bad("more than 8 quest-log rows");
    // -1 stands for no quick item. Otherwise it must be a row of the inventory block: with first
    // row 1 and 24 slots, 1 to 24 pass and 25 does not.
    if (row[col::QuickItem] != -1 &&
        (row[col::QuickItem] < row[col::FirstInventory] ||
         row[col::QuickItem] >= row[col::FirstInventory] + row[col::InventorySize]))
        c.bad("its quick-use item is not in its inventory");
}

void checkMonster(const RowCheck& c) {
    c.block(col::FirstLootTemplate, col::LootTemplateCount, "its loot",
            [&](int i) { return isItemOrEmpty(c.v, i); });
    // Zero or less means the monster has no weapon, so only a positive row number is followed.
    if (c.row[col::Weapon] > 0 && categoryOf(c.v, c.row[col::Weapon]) != category::Weapon)
        c.bad("its weapon is not a weapon");
}

void checkVillager(const RowCheck& c) {
    const VariantBuild& v = c.v;
    c.block(col::FirstShopRow, col::ShopSize, "its stock", [&](int i) { return isItemOrEmpty(v, i); });
    // The quest must also name this villager as its owner, so two villagers cannot both list the
    // same quest row.
    c.block(col::FirstQuestTemplate, col::QuestTemplateCount, "its quests", [&](int i) {
        return categoryOf(v, i) == kQuestCategory && v.rows[i][col::QuestOwner] == c.index;
    });
    c.text(col::TalkText, "its talk is not a text of the level");
}

// Whether a free passable cell lies around (x, y), for the hero to land on.
bool freeCellAround(const VariantBuild& v, int dx, int dy) {
    // Looks at the destination and its eight neighbours, cut off at the map's edge: around (0, 5)
    // only columns 0 and 1 of rows 4 to 6 are tried. A cell with any occupant counts as taken,
    // even the hero's own.
    const TiledMap& map = v.map;
    for (int y = std::max(0, dy - 1); y <= std::min(map.height - 1, dy + 1); ++y)
        for (int x = std::max(0, dx - 1); x <= std::min(map.width - 1, dx + 1); ++x) {
            const std::size_t cell = static_cast<std::size_t>(y) * map.width + x;
            if (v.shared.passable[cell] && v.shared.occupant[cell] < 0) return true;
        }
    return false;
}

void checkPortal(const RowCheck& c) {
    const Row& row = c.row;
    const TiledMap& map = c.v.map;
    // Zero or less means that the portal needs no key.
    if (row[col::PortalKeyItem] > 0 && !isItemRow(c.v, row[col::PortalKeyItem]))
        c.bad("its key is not an item");
    const int dx = row[col::PortalDestX], dy = row[col::PortalDestY];
    // Two negative coordinates pass as no destination; (5, -1) is refused here.
    if ((dx >= 0) != (dy >= 0)) c.bad("its destination has only one coordinate");
    if (dx >= map.width || dy >= map.height) c.bad("its destination lies outside the map");
    // The bounds are tested again because bad() does not end the check; a destination already
    // refused would otherwise draw a second error about its surroundings.
    if (dx >= 0 && dy >= 0 && dx < map.width && dy < map.height && !freeCellAround(c.v, dx, dy))
        c.bad("no free passable cell around its destination (" + std::to_string(dx) + ", " +
              std::to_string(dy) + ")");
    c.text(col::PortalRefusalText, "its refusal is not a text of the level");
}

void checkQuestRow(const RowCheck& c) {
    const Row& row = c.row;
    // Here only -1 means nothing is needed, and 0 is refused because it is the hero's row. The
    // reward below differs: there zero also means none.
    if (row[col::QuestRequiredItem] != -1 &&
        (row[col::QuestRequiredItem] <= 0 || !isItemRow(c.v, row[col::QuestRequiredItem])))
        c.bad("what it needs is not an item row");
    if (row[col::QuestRewardItem] > 0 && !isItemRow(c.v, row[col::QuestRewardItem]))
        c.bad("its reward is not an item row");
    // An owner outside the table has category -1 and fails here too.
    if (categoryOf(c.v, row[col::QuestOwner]) != category::Villager) c.bad("its giver is not a villager");
    if (row[col::QuestId] <= 0) c.bad("it has no quest id");
    // The name is included because checkRow leaves the names of quest rows to this check.
    for (int column : {col::Name, col::QuestTakeText, col::QuestDoneText})
        c.text(column, "a text is outside the level's texts");
}

void checkItem(const RowCheck& c, int category) {
    const VariantBuild& v = c.v;
    const Row& row = c.row;
    if (category == category::Weapon)
        c.block(col::FirstShotTemplate, col::ShotTemplateCount, "its projectile templates",
                [&](int i) { return categoryOf(v, i) == kProjectileCategory; });
    // Whether the row lies in the block reserved for the hero's inventory, the end excluded: with
    // inventoryFirst 1 and 24 slots, rows 1 to 24.
    const bool ownSlot =
        c.index >= v.inventoryFirst && c.index < v.inventoryFirst + v.settings.inventorySlots;
    if (row[col::Owner] == 0 && !ownSlot)
        c.bad("only the hero's own items may name row 0, the player, as their owner");
    // A negative owner passes both tests, which leaves the item without an owner.
    if (row[col::Owner] > 0 && categoryOf(v, row[col::Owner]) != category::Villager)
        c.bad("its owner is neither the player nor a trader");
    if (row[col::Equipped] != 0)
        c.bad("it is marked worn; a worn item cannot be used again, so items start unworn and the hero puts "
              "them on in play");
}

// Expects a row whose kind is not negative; validate skips the empty ones.
void checkRow(VariantBuild& v, int r) {
    const RowCheck c{v, r, v.rows[r]};
    if (c.row[col::Kind] >= static_cast<int>(v.kinds.size())) {
        c.bad("its kind is outside the kinds table");
        // Without a valid kind there is no category to choose a check by.
        return;
    }
    const int category = categoryOf(v, r);
    if (category != kQuestCategory) c.text(col::Name, "its name is not a text of the level");
    switch (category) {
    case category::Hero:
        return checkHero(c);
    case category::Monster:
        return checkMonster(c);
    case category::Villager:
        return checkVillager(c);
    case category::Portal:
        return checkPortal(c);
    case kQuestCategory:
        return checkQuestRow(c);
    // Categories that are neither listed nor items, scenery among them, are held only to the name
    // check above.
    default:
        if (isItemCategory(category)) checkItem(c, category);
    }
}

// Whether the hero of this class may take up the weapon of row i at once.
bool usableWeapon(const VariantBuild& v, int i) {
    // Either flag rules the weapon out, and a required class of -1 admits every class. The level
    // is compared with the hero's in row 0, so the table must not be empty.
    const Row& item = v.rows[i];
    return item[col::Kind] >= 0 && categoryOf(v, i) == category::Weapon &&
           !(item[col::Flags] & (flag::ShotItem | flag::NotUsable)) &&
           (item[col::RequiredClass] == -1 || item[col::RequiredClass] == v.cls) &&
           item[col::RequiredLevel] <= v.rows[0][col::Level];
}

// A new game starts on level 1, and the game clears the hero's weapon when a level starts: he must
// be able to take one up at once, from his inventory (Equip) or from a cell beside him (a weapon
// picked up is put on when he has none).
void checkHeroCanArm(VariantBuild& v) {
    const int n = rowCount(v);
    // Only level 1 is held to this, and without a hero row there is nobody to arm.
    if (v.settings.levelNumber != 1 || n == 0 || v.rows[0][col::Kind] < 0) return;
    bool armed = false;
    // These rows are indexed unchecked, so the whole inventory block must already be in the table.
    for (int i = v.inventoryFirst; i < v.inventoryFirst + v.settings.inventorySlots; ++i)
        armed = armed || usableWeapon(v, i);
    const TiledMap& map = v.map;
    // Row positions are in units and the occupant grid is in cells, hence the division.
    const int px = v.rows[0][col::X] / kUnitsPerTile, py = v.rows[0][col::Y] / kUnitsPerTile;
    for (int y = py - 1; y <= py + 1; ++y)
        for (int x = px - 1; x <= px + 1; ++x) {
            if (x < 0 || y < 0 || x >= map.width || y >= map.height) continue;
            const int o = v.shared.occupant[static_cast<std::size_t>(y) * map.width + x];
            // Skips free cells, the hero himself as row 0, and numbers past the table, which
            // checkOccupants reports.
            if (o > 0 && o < n) armed = armed || usableWeapon(v, o);
        }
    if (!armed)
        v.errors.add(v.origin[0].where,
                     "the hero has no weapon he can take up: the game clears his weapon when a level "
                     "starts, so give him one he may use in his inventory (unworn) or on a cell beside him");
}

// Every occupant of the map is a row that stands there. The hero can only touch what stands on a
// passable tile; scenery may stand anywhere (a fountain in its basin, smoke on a roof), since
// nothing needs to reach it.
void checkOccupants(VariantBuild& v) {
    const int n = rowCount(v);
    const TiledMap& map = v.map;
    for (std::size_t cell = 0; cell < v.shared.occupant.size(); ++cell) {
        const int o = v.shared.occupant[cell];
        if (o < 0) continue;
        if (o >= n || v.rows[o][col::Kind] < 0) {
            // The number may lie past the table, so the lookup is held to the last row to have a
            // source place to show.
            v.errors.add(v.origin[std::min(o, n - 1)].where, "a cell of the map names a row that is empty");
            continue;
        }
        // Cells run row after row: on a map 40 wide, cell 85 is x 5, y 2.
        const int x = static_cast<int>(cell % map.width), y = static_cast<int>(cell / map.width);
        if (!v.shared.passable[cell] && categoryOf(v, o) != category::Scenery)
            v.errors.add(v.origin[o].where, v.origin[o].what + " stands on cell (" + std::to_string(x) +
                                                ", " + std::to_string(y) +
                                                "), whose tile is not passable; only scenery may");
        // Integer division drops the offset within the tile, so a row may stand anywhere inside
        // its cell.
        if (v.rows[o][col::X] / kUnitsPerTile != x || v.rows[o][col::Y] / kUnitsPerTile != y)
            v.errors.add(v.origin[o].where, "the row's position is not the cell it stands on");
    }
}

// A loaded game puts the hero one tile above the spawn marker.
void checkSpawnMarker(VariantBuild& v) {
    // A negative index means there is no marker to check.
    if (v.shared.spawnObject < 0) return;
    const TiledMap& map = v.map;
    const MapObject& s = map.objects[v.shared.spawnObject];
    // Must be tested before the cell above is computed: s.cellY - 1 would be -1 and turn into a
    // huge index.
    if (s.cellY == 0) {
        v.errors.add(
            s.where,
            "the spawn marker stands in the top row; a loaded game puts the hero on the cell above it");
    } else {
        const std::size_t above = static_cast<std::size_t>(s.cellY - 1) * map.width + s.cellX;
        const int occupant = v.shared.occupant[above];
        // Occupant 0 is the hero, who may already be standing on that cell.
        if (!v.shared.passable[above] || (occupant >= 0 && occupant != 0))
            v.errors.add(s.where, "the cell above the spawn marker must be free and passable: a loaded game "
                                  "puts the hero there");
    }
    // The marker's index serves both map.objects and objectRow, which leads from the map object to
    // its row.
    if (categoryOf(v, v.shared.objectRow[v.shared.spawnObject]) != category::Portal)
        v.errors.add(s.where, "the spawn marker must be a portal");
}

} // namespace

// Empty rows are passed over, since reserved slots such as the quest log are meant to have no
// kind.
void validate(VariantBuild& v) {
    for (int r = 0; r < rowCount(v); ++r)
        if (v.rows[r][col::Kind] >= 0) checkRow(v, r);
    checkHeroCanArm(v);
    checkOccupants(v);
    checkSpawnMarker(v);
    checkTextWidths(v);
}

} // namespace levelc
