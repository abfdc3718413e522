/*
 * Works out the parts of a level that are the same for every class: terrain rows and passability,
 * overlay codes, entity rows and the occupant of each cell. buildSharedMap runs five steps that
 * fill one SharedMap and report into one ErrorSink. The object steps form a chain: ordering picks
 * the player and the spawn marker, row numbers follow from that order, and occupancy uses those
 * row numbers. A step that finds a mistake reports it and carries on, so one run can list many,
 * and the result is good only if no error was added.
 */
#include "level_map.h"

#include "model/entity.h"

#include <algorithm>
#include <map>

namespace levelc {

namespace {

using CellTypes = std::vector<const Definition*>; // per cell: its tile type, null when unknown
using TileTypesByPicture = std::map<std::int64_t, std::vector<const Definition*>>;

// Cells are numbered row by row, so the remainder is the column and the quotient the row: cell 45
// of a map 20 wide is (5, 2).
std::string cellName(const char* what, std::size_t cell, int width) {
    return std::string(what) + " (" + std::to_string(cell % width) + ", " + std::to_string(cell / width) +
           ")";
}

std::string tileOfTileset(const MapTile& t) {
    return "tile " + std::to_string(t.localId) + " of " + t.tileset;
}

// The tile types by picture, for tiles of the map that name no tile type.
TileTypesByPicture tileTypesByPicture(const Definitions& defs, const ArtCatalogue& art, ErrorSink& errors) {
    // Keeps all definitions that share a picture, so that cellTileType can refuse an ambiguous
    // picture only when a cell depends on it.
    TileTypesByPicture byPicture;
    for (const Definition& d : defs.tiles.items) {
        if (d.body->find("classes"))
            errors.add(d.where(),
                       "tile type '" + d.name +
                           "': the map is the same for every class, so tile types have no class overrides");
        // A missing or unknown 'art' is passed over quietly here, because tileTypeRow later
        // reports it for every definition.
        const JsonValue* a = d.body->find("art");
        if (a && a->isString())
            if (const ArtEntry* e = art.find(a->text)) byPicture[e->number].push_back(&d);
    }
    return byPicture;
}

// The tile type of one terrain cell: the one its tile names, or the one with its picture.
const Definition* cellTileType(const Definitions& defs, const TiledMap& map,
                               const TileTypesByPicture& byPicture, std::size_t cell, ErrorSink& errors) {
    const MapCell& c = map.terrain[cell];
    const Where where{map.path, c.line};
    const std::string name = cellName("cell", cell, map.width);
    if (c.gid == 0) {
        errors.add(where, name + " has no terrain tile");
        return nullptr;
    }
    const MapTile* t = map.tile(c.gid);
    if (!t) return nullptr; // reported by the map reader
    // The picture is tried only when the tile has no name of its own. An unknown name does not
    // fall back to the picture: the cell gets null with an error.
    if (!t->tileName.empty()) {
        const Definition* d = defs.tiles.find(t->tileName);
        if (!d)
            errors.add(where, name + ": " + tileOfTileset(*t) + " names the unknown tile type '" +
                                  t->tileName + "'");
        return d;
    }
    if (t->picture < 0) {
        errors.add(where, name + ": " + tileOfTileset(*t) + " has neither a picture nor a property 'tile'");
        return nullptr;
    }
    auto it = byPicture.find(t->picture);
    if (it == byPicture.end()) {
        errors.add(where, name + ": no tile type has the picture " + std::to_string(t->picture) + " (" +
                              tileOfTileset(*t) + ")");
        return nullptr;
    }
    if (it->second.size() > 1) {
        errors.add(where, name + ": several tile types have the picture " + std::to_string(t->picture) +
                              "; give the tile a property 'tile' naming one");
        return nullptr;
    }
    return it->second.front();
}

// A tile type's picture (false when it has none in the pack).
bool tileArt(const Definition& d, const JsonValue& v, const Where& w, const ArtCatalogue& art,
             const PictureSizes& pictures, std::array<std::int16_t, 4>& row, std::uint16_t& picture,
             ErrorSink& errors) {
    const ArtEntry* e = v.isString() ? art.find(v.text) : nullptr;
    if (!e) {
        errors.add(w,
                   "tile type '" + d.name + "': " +
                       (v.isString() ? "the picture '" + v.text + "' is not in the art catalogue " + art.path
                                     : std::string("'art' must be a picture name")));
        return false;
    }
    if (!pictures.count(e->number)) {
        errors.add(w, "tile type '" + d.name + "': picture " + std::to_string(e->number) + " ('" + v.text +
                          "') is not in the pack");
        return false;
    }
    // The full number goes into picture while the row holds its low 8 bits: picture 300 is kept as
    // 300 beside a row value of 44.
    picture = static_cast<std::uint16_t>(e->number);
    row[0] = static_cast<std::int16_t>(e->number & 0xFF);
    return true;
}

// One tile type's row; false when its picture is missing.
bool tileTypeRow(const Definition& d, const ArtCatalogue& art, const PictureSizes& pictures,
                 std::array<std::int16_t, 4>& row, std::uint16_t& picture, ErrorSink& errors) {
    // Turns false only for a picture fault. Other bad fields are reported and leave their column
    // as the caller set it, so the type can still get a row; the added error fails the build
    // anyway.
    bool ok = true;
    for (const auto& [k, v] : d.body->members) {
        const Where w{*d.file, v.line};
        if (k == "art") {
            ok = tileArt(d, v, w, art, pictures, row, picture, errors) && ok;
        } else if (k == "passable") {
            if (!v.isBool())
                errors.add(w, "'passable' must be true or false");
            else
                row[tileCol::Passable] = v.boolean ? 1 : 0;
        } else if (k == "speedBonus") {
            if (!v.isNumber() || !v.integral || v.integer < -128 || v.integer > 127)
                errors.add(w, "'speedBonus' must be a whole number from -128 to 127");
            else
                row[tileCol::SpeedBonus] = static_cast<std::int16_t>(v.integer);
        } else if (k != "comment" && k != "classes") {
            errors.add(w, "unknown field '" + k + "' for a tile type (known: art, passable, speedBonus)");
        }
    }
    if (!d.body->find("art")) {
        errors.add(d.where(), "tile type '" + d.name + "' has no 'art'");
        ok = false;
    }
    if (!d.body->find("passable"))
        errors.add(d.where(), "tile type '" + d.name + "' must say whether it is 'passable'");
    return ok;
}

// Tile types: those the terrain uses, in the order of the definitions; every one is checked.
void buildTileTypes(const Definitions& defs, const TiledMap& map, const ArtCatalogue& art,
                    const PictureSizes& pictures, SharedMap& shared, ErrorSink& errors) {
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
    const TileTypesByPicture byPicture = tileTypesByPicture(defs, art, errors);
    CellTypes cellType(cells, nullptr);
    for (std::size_t i = 0; i < cells; ++i)
        cellType[i] = cellTileType(defs, map, byPicture, i, errors);
    std::map<const Definition*, int> tileRow;
    for (const Definition& d : defs.tiles.items) {
        const bool usedOnMap = std::find(cellType.begin(), cellType.end(), &d) != cellType.end();
        std::array<std::int16_t, 4> row{0, 1, 0, 0};
        std::uint16_t picture = 0;
        // tileTypeRow stands first so that it also runs, and reports, for definitions the map does
        // not use. Row numbers count only the types kept: if the second of three is unused, the
        // first and third get rows 0 and 1.
        if (!tileTypeRow(d, art, pictures, row, picture, errors) || !usedOnMap) continue;
        tileRow[&d] = static_cast<int>(shared.tileRows.size());
        shared.tileRows.push_back(row);
        shared.tilePictures.push_back(picture);
    }
    // Cells whose type is null or got no row keep row 0 and stay impassable, so both vectors have
    // an entry per cell even after errors.
    shared.cellTile.assign(cells, 0);
    shared.passable.assign(cells, false);
    for (std::size_t i = 0; i < cells; ++i)
        if (auto it = tileRow.find(cellType[i]); it != tileRow.end()) {
            shared.cellTile[i] = static_cast<std::int16_t>(it->second);
            shared.passable[i] = shared.tileRows[it->second][tileCol::Passable] == 1;
        }
}

// The overlay code of one cell's tile, 16 x group + picture 1 to perGroup; -1 when it has none.
std::int64_t overlayCodeOf(const MapTile& t, const Settings& settings, const Where& where,
                           const std::string& name, ErrorSink& errors) {
    // An explicit code is split into the group (above bit 3) and the picture (the low 3 bits), and
    // bit 3 must be clear: 35 is group 2, picture 3. A code that fails the check is reported but
    // still returned; the error makes buildSharedMap return false.
    if (t.overlayCode >= 0) {
        const std::int64_t code = t.overlayCode, group = code >> 4, pic = code & 7;
        if ((code & 8) || pic < 1 || pic > settings.overlayPerGroup || group >= settings.overlayGroups)
            errors.add(where, name + ": overlay code " + std::to_string(code) +
                                  " is not 16 x group + picture 1 to " +
                                  std::to_string(settings.overlayPerGroup));
        return code;
    }
    const int total = settings.overlayGroups * settings.overlayPerGroup;
    // Counts overlay pictures from 0 across all groups. The sheet index is used only for a tile
    // without a picture number; a tile whose number is outside the overlay range keeps -1 and is
    // reported.
    std::int64_t m = -1;
    if (t.picture >= kFirstOverlayPicture && t.picture <= kLastOverlayPicture)
        m = t.picture - kFirstOverlayPicture;
    else if (t.picture < 0 && t.sheetIndex >= 0)
        m = t.sheetIndex;
    if (m < 0 || m >= total) {
        errors.add(where, name + ": " + tileOfTileset(t) + " is not one of the " + std::to_string(total) +
                              " overlay pictures (" + std::to_string(kFirstOverlayPicture) + " to " +
                              std::to_string(kFirstOverlayPicture + total - 1) + ")");
        return -1;
    }
    // With 5 pictures per group, m = 7 gives group 1 and picture 2 + 1 = 3, so the code is 16 + 3
    // = 19.
    return 16 * (m / settings.overlayPerGroup) + (m % settings.overlayPerGroup) + 1;
}

void buildOverlayCodes(const TiledMap& map, const Settings& settings, SharedMap& shared, ErrorSink& errors) {
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
    // Filled before the early return, so a map without an overlay still has an entry per cell. 0
    // can stand for no overlay because picture numbers inside a group start at 1.
    shared.overlayCode.assign(cells, 0);
    if (!map.hasOverlay) return;
    for (std::size_t i = 0; i < cells; ++i) {
        const MapCell& c = map.overlay[i];
        if (c.gid == 0) continue;
        const MapTile* t = map.tile(c.gid);
        if (!t) continue;
        const std::int64_t code =
            overlayCodeOf(*t, settings, {map.path, c.line}, cellName("overlay cell", i, map.width), errors);
        if (code >= 0) shared.overlayCode[i] = static_cast<std::int16_t>(code);
    }
}

// The entity of a map object, as class 0 sees it with the object's properties; null when it names
// none.
const Definition* objectEntity(const Definitions& defs, const MapObject& o, ErrorSink& errors) {
    const MapProperty* def = o.property("def");
    if (!def) {
        errors.add(o.where, "object " + std::to_string(o.id) + " has no property 'def' naming its entity");
        return nullptr;
    }
    if (!def->value.isString()) {
        errors.add(def->where, "the property 'def' must be the name of an entity");
        return nullptr;
    }
    const Definition* d = defs.entities.find(def->value.text);
    if (!d)
        errors.add(def->where,
                   "object " + std::to_string(o.id) + ": unknown entity '" + def->value.text + "'");
    return d;
}

// Takes object i as the one of its sort (the player, the spawn marker); false when there is one.
bool takeAsTheOne(int& slot, int i, const TiledMap& map, const char* what, ErrorSink& errors) {
    if (slot >= 0) {
        errors.add(map.objects[i].where,
                   std::string("a second ") + what + " (the first at " + map.objects[slot].where.str() + ")");
        return false;
    }
    slot = i;
    return true;
}

// Which object is the player, which the spawn marker, in what order the others get rows.
void orderObjects(const Definitions& defs, const TiledMap& map, SharedMap& shared, ErrorSink& errors) {
    for (std::size_t i = 0; i < map.objects.size(); ++i) {
        const MapObject& o = map.objects[i];
        const Definition* d = objectEntity(defs, o, errors);
        if (!d) continue;
        Resolved r = resolveQuietly(*d, 0, defs.entities);
        // Set after the definition's fields so that a property on the object overrides them, for
        // instance to make one object of an entity the spawn marker.
        for (const MapProperty& p : o.properties)
            r.set(p.name, FieldRef{&p.value, &map.path});
        const FieldRef* k = r.get("kind");
        const FieldRef* s = r.get("spawn");
        const int index = static_cast<int>(i);
        // The hero test comes first, so an object also marked 'spawn' counts as the player. No
        // player goes into objectOrder, not even a refused second one, which therefore gets no
        // row.
        if (k && k->value->isString() && k->value->text == "hero") {
            takeAsTheOne(shared.playerObject, index, map, "player object", errors);
        } else if (s && s->value->isBool() && s->value->boolean) {
            // The spawn marker goes to the front wherever it is found: with objects A, B and then
            // the marker, the order becomes marker, A, B.
            if (takeAsTheOne(shared.spawnObject, index, map, "spawn marker", errors))
                shared.objectOrder.insert(shared.objectOrder.begin(), index);
        } else {
            shared.objectOrder.push_back(index);
        }
    }
    if (shared.playerObject < 0)
        errors.add({map.path, 1},
                   "the map has no player object (an object whose entity is of the kind \"hero\")");
    if (shared.spawnObject < 0)
        errors.add({map.path, 1}, "the map has no spawn marker (a portal whose entity says \"spawn\": true)");
}

// Rows: after the fixed regions, which are the same for every class.
void assignObjectRows(const TiledMap& map, const Settings& settings, SharedMap& shared) {
    // The leading 1 is the player's row 0. With a pool of 10, 4 slots with 2 templates each, 3
    // spare rows and 5 log rows this is 1 + 10 + 8 + 3 + 4 + 5 = 31, so the spawn marker gets row
    // 31 and the next object 32. Code that fills these regions must count them the same way, or
    // rows overlap.
    const int fixed = 1 + settings.projectilePool +
                      settings.inventorySlots * settings.shotTemplatesPerWeapon + settings.spareRows +
                      settings.inventorySlots + settings.questLogRows;
    // -1 remains for objects that name no known entity or were refused as a second player or
    // marker; placeOccupants skips them.
    shared.objectRow.assign(map.objects.size(), -1);
    if (shared.playerObject >= 0) shared.objectRow[shared.playerObject] = 0;
    for (std::size_t k = 0; k < shared.objectOrder.size(); ++k)
        shared.objectRow[shared.objectOrder[k]] = fixed + static_cast<int>(k);
}

// One occupant per cell.
void placeOccupants(const TiledMap& map, SharedMap& shared, ErrorSink& errors) {
    const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
    shared.occupant.assign(cells, -1);
    // Kept beside occupant, which holds entity rows, because the message about a crowded cell must
    // name the map object that came first.
    std::vector<int> occupantObject(cells, -1);
    for (std::size_t i = 0; i < map.objects.size(); ++i) {
        if (shared.objectRow[i] < 0) continue;
        const MapObject& o = map.objects[i];
        // cellX and cellY must lie inside the map, since both vectors hold one entry per cell. On
        // a map 20 wide, (5, 2) is cell 45.
        const std::size_t cell = static_cast<std::size_t>(o.cellY) * map.width + o.cellX;
        // The earlier object in map order keeps the cell. The player takes part too, so no other
        // object may share its starting cell.
        if (occupantObject[cell] >= 0) {
            const MapObject& first = map.objects[occupantObject[cell]];
            errors.add(o.where, "object " + std::to_string(o.id) + " stands on cell (" +
                                    std::to_string(o.cellX) + ", " + std::to_string(o.cellY) +
                                    "), which object " + std::to_string(first.id) + " (" + first.where.str() +
                                    ") holds already: one occupant per cell");
            continue;
        }
        occupantObject[cell] = static_cast<int>(i);
        shared.occupant[cell] = shared.objectRow[i];
    }
}

} // namespace

bool buildSharedMap(const Definitions& defs, const TiledMap& map, const ArtCatalogue& art,
                    const PictureSizes& pictures, const Settings& settings, SharedMap& shared,
                    ErrorSink& errors) {
    // Errors already in the sink do not count against this result: with 2 there before the call,
    // it is true if there are still 2 at the end.
    const std::size_t before = errors.list.size();
    buildTileTypes(defs, map, art, pictures, shared, errors);
    buildOverlayCodes(map, settings, shared, errors);
    orderObjects(defs, map, shared, errors);
    assignObjectRows(map, settings, shared);
    placeOccupants(map, shared, errors);
    return errors.list.size() == before;
}

} // namespace levelc
