// A compiled variant as the level resource the game reads: the tables, the map layers (class 0
// only), the trailer, and a read-back of the bytes.
#include "level_variant.h"

#include <memory>

namespace levelc {

namespace {

constexpr int kFormatTag = 101;

// Rows are copied cell by cell after the table has been sized from them, so each row must hold at
// least `columns` values; the index is not checked here. No rows at all gives a table of height
// zero.
template <class Rows> void toTable(Table& table, const Rows& rows, int columns) {
    table.resize(static_cast<std::int32_t>(rows.size()), columns);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            table[static_cast<std::int32_t>(r)][c] = rows[r][c];
}

// A text is referred to by its position in v.texts, so the texts are copied in order with none
// skipped, the empty ones included.
void addTexts(const VariantBuild& v, LevelData& level) {
    level.textCount = static_cast<std::int16_t>(v.texts.size());
    for (const std::string& t : v.texts) {
        auto buf = std::make_unique<char16_t[]>(t.size() + 1);
        // One byte becomes one 16-bit unit, with no decoding. The cast matters where char is
        // signed: byte 0xE9 must become 0x00E9, and would otherwise be sign-extended to 0xFFE9.
        for (std::size_t i = 0; i < t.size(); ++i)
            buf[i] = static_cast<unsigned char>(t[i]);
        buf[t.size()] = 0;
        level.texts.push_back(std::move(buf));
    }
}

// Each count is taken from the same vector as the table beside it, so the two agree. Tile types
// come from the shared map; sheets, kinds and entity rows are the variant's own.
void addTables(const VariantBuild& v, LevelData& level) {
    level.tileTypeCount = static_cast<std::int16_t>(v.shared.tileRows.size());
    toTable(level.tileTypes, v.shared.tileRows, level_format::kTileTypeColumns);
    level.animationCount = static_cast<std::int16_t>(v.sheets.size());
    toTable(level.animations, v.sheets, level_format::kAnimationColumns);
    level.kindCount = static_cast<std::int16_t>(v.kinds.size());
    toTable(level.kinds, v.kinds, level_format::kKindColumns);
    level.entityCount = static_cast<std::int16_t>(v.rows.size());
    toTable(level.entities, v.rows, kEntityColumns);
}

// Per cell its tile type and occupant; the overlay codes when the map has the layer.
void addMap(const VariantBuild& v, LevelData& level) {
    const TiledMap& map = v.map;
    // Two values per cell: a map 40 cells wide has 80 values per row.
    level.mapValuesPerRow = static_cast<std::int16_t>(map.width * 2);
    level.mapRows = static_cast<std::int16_t>(map.height);
    level.mapCells.resize(map.height, map.width * 2);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            // The shared arrays are flat, row after row. On a map 40 wide, the cell x = 3, y = 2
            // is number 2 * 40 + 3 = 83, and its tile type and occupant go to columns 6 and 7 of
            // row 2.
            const std::size_t cell = static_cast<std::size_t>(y) * map.width + x;
            level.mapCells[y][2 * x] = v.shared.cellTile[cell];
            level.mapCells[y][2 * x + 1] = static_cast<std::int16_t>(v.shared.occupant[cell]);
        }
    level.hasOverlay = map.hasOverlay ? 1 : 0;
    if (map.hasOverlay) {
        level.overlayCells.resize(map.height, map.width);
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                level.overlayCells[y][x] = v.shared.overlayCode[static_cast<std::size_t>(y) * map.width + x];
    }
    // Set for every class at this point; dropMap takes it back for the classes whose resource has
    // no map.
    level.hasMap = true;
}

// The trailer: where the regions and texts a loaded game fills begin, each 0 to 255.
void addTrailer(VariantBuild& v, LevelData& level) {
    const Settings& s = v.settings;
    // A negative spawnObject means there is no marker, and the trailer then names row 0.
    const int spawnRow = v.shared.spawnObject >= 0 ? v.shared.objectRow[v.shared.spawnObject] : 0;
    // The values and the names below are parallel and must be kept in step. Entries 1, 6 and 7 are
    // constant zeros, which cannot fail the range check, so their names are empty.
    const int values[13] = {0, 0,           spawnRow,     v.poolFirst, s.projectilePool, v.templateFirst, 0,
                            0, v.introText, v.spareFirst, s.spareRows, v.nameSlotFirst,  s.nameSlots};
    const char* const names[13] = {"the player row",
                                   "",
                                   "the spawn marker row",
                                   "the first projectile row",
                                   "the projectile pool",
                                   "the first template row",
                                   "",
                                   "",
                                   "the introduction's text",
                                   "the first spare row",
                                   "the spare rows",
                                   "the first name slot",
                                   "the name slots"};
    // The value is stored even when it is out of range; the error added here is what makes
    // encodeVariant stop before encoding. A first spare row of 260, for instance, is reported as
    // "the first spare row is 260".
    for (int i = 0; i < 13; ++i) {
        level.trailer[i] = static_cast<std::int16_t>(values[i]);
        if (level.trailer[i] < 0 || level.trailer[i] > 255)
            v.errors.add({v.defs.path, v.defs.level->line},
                         std::string(names[i]) + " is " + std::to_string(level.trailer[i]) +
                             "; the level's trailer holds only 0 to 255 (fewer rows before it)");
    }
}

// What the game will read back, byte for byte.
void checkReadBack(VariantBuild& v, const CompiledVariant& out, bool withMap) {
    // The decoded level is a scratch copy and is dropped. What counts is that decoding succeeds
    // and stops exactly at the last byte, and withMap has to be the value the bytes were encoded
    // with.
    LevelData check;
    std::vector<std::uint16_t> ids;
    LevelDecodeReport report;
    std::string why;
    if (!decodeLevel(out.bytes, withMap, check, ids, &why, &report) || !report.endedAtLastByte())
        v.errors.add({v.defs.path, 1}, "the encoded level does not decode back (" + why + ")");
}

// The other classes take the map layers from the class-0 resource.
void dropMap(LevelData& level) {
    // Clears the layers together with their sizes and flags, so that the level does not announce a
    // map it no longer holds. The encoded bytes are not touched.
    level.mapCells.reset();
    level.overlayCells.reset();
    level.mapValuesPerRow = level.mapRows = 0;
    level.hasOverlay = 0;
    level.hasMap = false;
}

} // namespace

// v.errors may already hold problems from earlier steps, so success is judged by whether the list
// has grown since entry, not by whether it is empty.
bool encodeVariant(VariantBuild& v, CompiledVariant& out) {
    const std::size_t errorsBefore = v.errors.list.size();
    LevelData& level = out.level;
    // The reset is needed because addTexts appends: a level used before would keep its old texts
    // in front of the new ones.
    level = LevelData{};
    level.formatTag = kFormatTag;
    level.levelNumber = static_cast<std::int16_t>(v.settings.levelNumber);
    level.overlaySheetRow = kOverlaySheetRow;
    level.frameSheetRow = kFrameSheetRow;
    addTexts(v, level);
    addTables(v, level);
    addMap(v, level);
    addTrailer(v, level);
    // Tile pictures come first and sheet pictures follow: with 120 tile pictures, the first sheet
    // picture is at index 120.
    out.pictureIds = v.shared.tilePictures;
    out.pictureIds.insert(out.pictureIds.end(), v.sheetPictures.begin(), v.sheetPictures.end());

    const bool withMap = v.cls == 0;
    std::string why;
    if (!checkLevelEncodable(level, out.pictureIds, withMap, &why))
        v.errors.add({v.defs.path, 1}, "cannot be encoded: " + why);
    // Checked only now, so that trailer problems and the encodability problem are reported in the
    // same run. Nothing is encoded once either has been found.
    if (v.errors.list.size() != errorsBefore) return false;
    out.bytes = encodeLevel(level, out.pictureIds, withMap);
    checkReadBack(v, out, withMap);
    // Comes last, so that the check and the encoding above work on the level as it was filled.
    if (!withMap) dropMap(level);
    return v.errors.list.size() == errorsBefore;
}

} // namespace levelc
