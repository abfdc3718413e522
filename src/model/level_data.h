#pragma once
// One decoded level resource: header bytes, texts, tile types, animation sheets, kinds, entity
// rows, map layers and trailer. The world points into these tables and never copies them.

#include "base/table.h"
#include "model/entity_columns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct LevelData {
    std::int16_t formatTag = 0;
    std::int16_t levelNumber = 0;
    std::int16_t overlaySheetRow = 0;
    std::int16_t frameSheetRow = 0;
    std::int16_t textCount = 0;
    TextArray texts;
    std::int16_t tileTypeCount = 0;
    Table tileTypes; // 4 columns
    std::int16_t animationCount = 0;
    Table animations; // 4 columns
    std::int16_t kindCount = 0;
    Table kinds; // 5 columns
    std::int16_t entityCount = 0;
    Table entities; // 31 columns
    std::int16_t mapValuesPerRow = 0;
    std::int16_t mapRows = 0;
    std::uint8_t hasOverlay = 0;
    bool hasMap = false; // the map layers have been read (class 0, or by loadLevelMap)
    Table mapCells;      // mapRows x mapValuesPerRow: tile type, occupant row per cell
    Table overlayCells;  // mapRows x mapValuesPerRow / 2, empty when there is no overlay
    std::array<std::int16_t, 13> trailer{};
};

// ---- the level resource format ---------------------------------------------------------------
//
// Big-endian throughout. In order:
//   4 bytes       formatTag, levelNumber, overlaySheetRow, frameSheetRow
//   map layers    (only in the resources that carry them) int16 mapValuesPerRow, int16 mapRows,
//                 mapCells (wide table), byte hasOverlay, overlayCells (wide table) when it is not 0
//   texts         int16 count, then per text int16 length n and n bytes (one character a byte)
//   tileTypes     int16 count, table of 4 columns, narrow, column 0 unsigned
//   animations    int16 count, table of 4 columns, narrow, column 0 unsigned
//   pictureIds    tileTypeCount + animationCount int16 picture numbers
//   kinds         int16 count, table of 5 columns, narrow, column 1 wide
//   entities      int16 count, table of 31 columns, wide
//   trailer       13 bytes, each 0 to 255
//
// A table is stored column by column. In each column rows 0 to R-2 are items: a plain value, or
// the run marker followed by a count and a value that fills count rows. Row R-1 follows as one
// plain value that is never a marker. A table of no rows takes no bytes.

namespace level_format {
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kTrailerSize = 13;
constexpr std::int32_t kTileTypeColumns = 4;
constexpr std::int32_t kAnimationColumns = 4;
constexpr std::int32_t kKindColumns = 5;
constexpr std::int16_t kWideMarker = 32767;
constexpr std::int16_t kNarrowMarker = 127;
constexpr std::int32_t kNarrowMaxRun = 255; // the count after a narrow marker is one byte
constexpr std::int32_t kWideMaxRun = 32767; // the count after a wide marker is an int16
// Sanity bounds on what a resource may claim, so a corrupt count cannot allocate without limit.
constexpr std::int32_t kMaxRows = 30000;   // rows of a table, and texts
constexpr std::int32_t kMaxColumns = 1024; // columns of a table
// Positions are int16 world units, 240 to a tile: a map beyond 136 cells either way could not be
// walked.
constexpr std::int32_t kMaxMapCellsAcross = 136;
constexpr std::size_t kMaxNotes = 20; // clipped runs described one by one in a report
} // namespace level_format

// ---- reading ------------------------------------------------------------------------------------

// A cursor over resource bytes that never reads past their end.
struct ByteCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};
std::size_t remaining(const ByteCursor& cursor);
// One unsigned byte. False (cursor unchanged) at the end.
bool read8(ByteCursor& cursor, std::uint8_t& value);
// Two bytes, high first, as a signed 16-bit value. False (cursor unchanged) when fewer are left.
bool read16(ByteCursor& cursor, std::int16_t& value);

enum class TableMode : std::uint8_t { Wide, Narrow };
enum class SpecialColumn : std::uint8_t { None, Unsigned, Wide };

// How one table is stored. In narrow mode a value is a signed byte, except in the special column:
// an unsigned byte, or an int16. The narrow marker is 127 also in a wide special column.
struct TableFormat {
    TableMode mode = TableMode::Wide;
    std::int32_t specialColumn = -1; // narrow mode only; -1: none
    SpecialColumn specialKind = SpecialColumn::None;
};

namespace level_format {
constexpr TableFormat kMapCellsFormat{TableMode::Wide, -1, SpecialColumn::None};
constexpr TableFormat kOverlayCellsFormat{TableMode::Wide, -1, SpecialColumn::None};
constexpr TableFormat kTileTypesFormat{TableMode::Narrow, 0, SpecialColumn::Unsigned};
constexpr TableFormat kAnimationsFormat{TableMode::Narrow, 0, SpecialColumn::Unsigned};
constexpr TableFormat kKindsFormat{TableMode::Narrow, 1, SpecialColumn::Wide};
constexpr TableFormat kEntitiesFormat{TableMode::Wide, -1, SpecialColumn::None};
} // namespace level_format

// What the run-length coding of the tables held, summed over the tables read.
struct TableCodecStats {
    std::int64_t runs = 0;
    std::int64_t runValues = 0;   // rows the runs filled
    std::int64_t plainValues = 0; // plain items and last rows
    std::int32_t longestRun = 0;
    std::int64_t clippedRuns = 0; // runs that reached past the last row and were cut there
};

// What a decode read, for tools and tests. The game itself only needs success or failure.
struct LevelDecodeReport {
    std::size_t bytesRead = 0; // where decoding stopped
    std::size_t size = 0;      // the resource's size
    TableCodecStats tables;
    std::vector<std::string> notes; // the first clipped runs, each named by table, column and byte
    bool endedAtLastByte() const { return bytesRead == size; }
};

// Decodes one table of `rows` x `columns` values into `table` and advances the cursor past it.
// A run longer than the rows left before the last row stops there (as the game reads it) and is
// counted in stats and described in notes. Refused, with error saying which column, row and byte
// (table and cursor then unchanged): a row or column count out of range or more than the bytes
// left could hold, a negative run count, a table that runs past the end.
bool readTable(ByteCursor& cursor, std::int32_t rows, std::int32_t columns, const TableFormat& format,
               Table& table, std::string* error, TableCodecStats* stats = nullptr,
               std::vector<std::string>* notes = nullptr);

// Decodes a whole level resource. readMap: the resource carries the map layers (the class-0
// resources). On success level and pictureIds are replaced; on failure both are left untouched and
// error names the section (by its field name), what is wrong and the byte offset. Bytes after the
// trailer are no error; the report tells whether decoding ended at the last byte.
bool decodeLevel(std::span<const std::uint8_t> bytes, bool readMap, LevelData& level,
                 std::vector<std::uint16_t>& pictureIds, std::string* error,
                 LevelDecodeReport* report = nullptr);
// Reads only the map layers of a resource that carries them into level (mapValuesPerRow, mapRows,
// mapCells, hasOverlay, overlayCells, hasMap). On failure level is left untouched.
bool decodeLevelMap(std::span<const std::uint8_t> bytes, LevelData& level, std::string* error,
                    LevelDecodeReport* report = nullptr);

// ---- writing ------------------------------------------------------------------------------------

// Appends `rows` x `columns` values of table (0 for a value outside it) in the given format, with
// the shortest run-length coding: a run wherever it takes fewer bytes than the plain values, and
// always for a plain value that equals the marker (a run of one). Values are cut to their width;
// checkLevelEncodable tells beforehand whether they fit.
void writeTable(std::vector<std::uint8_t>& out, const Table& table, std::int32_t rows, std::int32_t columns,
                const TableFormat& format);

// Whether level encodes to a resource that decodes back to the same values: counts matching their
// tables, tables of their column counts, values within their widths, header and trailer bytes and
// text characters 0 to 255, sane sizes, the picture list of tileTypeCount + animationCount entries.
bool checkLevelEncodable(const LevelData& level, const std::vector<std::uint16_t>& pictureIds, bool withMap,
                         std::string* error);

// Encodes level as a resource, with the map layers when withMap. The counts written are those of
// the tables and texts present; decoding the result and encoding again gives the same bytes.
std::vector<std::uint8_t> encodeLevel(const LevelData& level, const std::vector<std::uint16_t>& pictureIds,
                                      bool withMap);
