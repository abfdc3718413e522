/*
 * Converts a level between its byte stream and a LevelData, with two-byte numbers high byte first
 * and tables stored column by column with run-length coding. Decoding passes one ByteCursor
 * through header, optional map, texts, tables, picture ids and trailer; nothing in the stream
 * gives a section's offset, so each must be consumed exactly for the next to be found. Sections
 * are read into locals and moved to the caller only once reading has succeeded. Encoding writes
 * the same sections in the same order, but narrows values without complaint, so
 * checkLevelEncodable has to pass first. Reader, writer and check all take a column's storage from
 * codecFor, which keeps them in agreement.
 */
#include "model/level_data.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

using namespace level_format;

// ---- the byte cursor ----------------------------------------------------------------------------

std::size_t remaining(const ByteCursor& cursor) {
    // A position past the end gives 0. The plain unsigned subtraction would wrap to a huge number
    // there, and the bounds tests built on this function would pass.
    return cursor.position < cursor.bytes.size() ? cursor.bytes.size() - cursor.position : 0;
}

bool read8(ByteCursor& cursor, std::uint8_t& value) {
    if (remaining(cursor) < 1) return false;
    value = cursor.bytes[cursor.position++];
    return true;
}

// Both bytes are known to be present before either is taken, so a failed read leaves the cursor
// and the value as they were. The bit pattern is kept as a signed number: bytes FF FE give 0xFFFE,
// which is -2.
bool read16(ByteCursor& cursor, std::int16_t& value) {
    if (remaining(cursor) < 2) return false;
    auto high = cursor.bytes[cursor.position];
    auto low = cursor.bytes[cursor.position + 1];
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
    cursor.position += 2;
    return true;
}

namespace {

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
std::string say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string say(const char* fmt, ...) {
    // A longer message is cut to 255 characters and the terminator. Callers that prefix a section
    // name to a finished message join strings instead, so the prefix does not use up this room.
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// How the values of one column are stored.
struct ColumnCodec {
    int valueWidth = 2;        // bytes of a plain value and of a run's value
    bool unsignedByte = false; // a one-byte value is 0 to 255 rather than -128 to 127
    // The value that announces a run where a plain value could stand. It is followed by the count
    // and then by the repeated value.
    std::int16_t marker = kWideMarker;
    int countWidth = 2; // bytes of a run's count: an int16, or one unsigned byte
    // The longest count the writer puts into one run; longer stretches are split.
    // minimumTableBytes relies on it too, so a change here moves the size check of the reader.
    std::int32_t maxRun = kWideMaxRun;
};

// A wide table ignores the special column. In other tables at most one column departs from the
// signed-byte layout, either to two-byte values with two-byte counts or to unsigned bytes.
ColumnCodec codecFor(const TableFormat& format, std::int32_t column) {
    if (format.mode == TableMode::Wide) return {2, false, kWideMarker, 2, kWideMaxRun};
    // The widths match those of a wide table, but the marker is the narrow one, written in two
    // bytes.
    if (column == format.specialColumn && format.specialKind == SpecialColumn::Wide)
        return {2, false, kNarrowMarker, 2, kWideMaxRun};
    if (column == format.specialColumn && format.specialKind == SpecialColumn::Unsigned)
        return {1, true, kNarrowMarker, 1, kNarrowMaxRun};
    return {1, false, kNarrowMarker, 1, kNarrowMaxRun};
}

bool readValue(ByteCursor& cursor, const ColumnCodec& codec, std::int16_t& value) {
    if (codec.valueWidth == 2) return read16(cursor, value);
    std::uint8_t byte = 0;
    if (!read8(cursor, byte)) return false;
    // The same byte means different numbers by column: F6 is 246 in an unsigned column and -10 in
    // a signed one.
    value = codec.unsignedByte ? static_cast<std::int16_t>(byte)
                               : static_cast<std::int16_t>(static_cast<std::int8_t>(byte));
    return true;
}

// A two-byte count is signed and can come out negative, which readTable has to refuse; a one-byte
// count is 0 to 255.
bool readCount(ByteCursor& cursor, const ColumnCodec& codec, std::int32_t& count) {
    if (codec.countWidth == 2) {
        std::int16_t v = 0;
        if (!read16(cursor, v)) return false;
        count = v;
        return true;
    }
    std::uint8_t byte = 0;
    if (!read8(cursor, byte)) return false;
    count = byte;
    return true;
}

// The value as the stream holds it: cut to the column's width.
std::int16_t cutToWidth(std::int16_t value, const ColumnCodec& codec) {
    if (codec.valueWidth == 2) return value;
    // Only the low eight bits survive: 200 becomes -56 in a signed column, and -1 becomes 255 in
    // an unsigned one.
    auto byte = static_cast<std::uint8_t>(value);
    return codec.unsignedByte ? static_cast<std::int16_t>(byte)
                              : static_cast<std::int16_t>(static_cast<std::int8_t>(byte));
}

// A value fits when the cut leaves it unchanged. In a signed byte column 127 does, while 128 would
// come back as -128.
bool fitsWidth(std::int16_t value, const ColumnCodec& codec) {
    return cutToWidth(value, codec) == value;
}

// The fewest bytes a table of that size can take, so that a row count cannot claim more than the
// bytes left could hold. Per column, rows 0 to R-2 cost at least full runs of the longest count
// and, for the rest, plain values or one more run, whichever is less; then the last row.
std::size_t minimumTableBytes(std::int32_t rows, std::int32_t columns, const TableFormat& format) {
    // Without rows there is no last value either, so the table takes no bytes. Going on would also
    // turn rows - 1 into a huge unsigned number.
    if (rows <= 0) return 0;
    std::size_t total = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        const ColumnCodec codec = codecFor(format, c);
        const std::size_t runBytes = 2 * static_cast<std::size_t>(codec.valueWidth) + codec.countWidth;
        const std::size_t items = static_cast<std::size_t>(rows - 1);
        const std::size_t fullRuns = items / static_cast<std::size_t>(codec.maxRun);
        // For a column of one-byte values and counts a run costs 3 bytes. With 11 rows and a
        // longest run above 10, the 10 rows before the last cost min(10, 3) = 3 bytes and the last
        // row 1, so the column needs at least 4.
        const std::size_t rest = items % static_cast<std::size_t>(codec.maxRun);
        total += fullRuns * runBytes + std::min(rest * codec.valueWidth, runBytes) + codec.valueWidth;
    }
    return total;
}

} // namespace

// ---- tables -------------------------------------------------------------------------------------

bool readTable(ByteCursor& cursor, std::int32_t rows, std::int32_t columns, const TableFormat& format,
               Table& table, std::string* error, TableCodecStats* stats, std::vector<std::string>* notes) {
    if (rows < 0 || rows > kMaxRows) {
        setError(error, say("row count %d is not from 0 to %d", rows, kMaxRows));
        return false;
    }
    if (columns < 0 || columns > kMaxColumns) {
        setError(error, say("column count %d is not from 0 to %d", columns, kMaxColumns));
        return false;
    }
    const std::size_t start = cursor.position;
    // Compared before the table is allocated, so a few bytes of input that claim many rows are
    // turned away before memory is taken for them.
    const std::size_t needed = minimumTableBytes(rows, columns, format);
    if (needed > remaining(cursor)) {
        setError(error, say("%d rows of %d columns need at least %zu bytes, %zu left at byte %zu", rows,
                            columns, needed, remaining(cursor), start));
        return false;
    }

    ByteCursor in = cursor; // committed only on success
    Table result;
    result.resize(rows, columns);
    // Counts and notes are also gathered apart, so a table that fails halfway adds nothing to the
    // caller's totals.
    TableCodecStats counted;
    std::vector<std::string> clipped;
    const std::int32_t last = rows - 1;

    // The test on rows keeps an empty table from reading a last-row value: last would be -1 and
    // the index would lie outside the table.
    for (std::int32_t c = 0; c < columns && rows > 0; ++c) {
        const ColumnCodec codec = codecFor(format, c);
        std::int32_t r = 0;
        // Runs cover only the rows before the last one. The last row has its own plain value after
        // the loop, even when it equals the run before it.
        while (r < last) {
            const std::size_t at = in.position;
            std::int16_t v = 0;
            if (!readValue(in, codec, v)) {
                setError(error, say("column %d: row %d at byte %zu runs past the end", c, r, at));
                return false;
            }
            if (v != codec.marker) {
                result[r][c] = v;
                ++r;
                ++counted.plainValues;
                continue;
            }
            // After the marker come count and value: at row 3, a count of 5 and a value of 7 fill
            // rows 3 to 7, and reading goes on with row 8.
            std::int32_t count = 0;
            std::int16_t w = 0;
            if (!readCount(in, codec, count) || !readValue(in, codec, w)) {
                setError(error, say("column %d: run at byte %zu (row %d) runs past the end", c, at, r));
                return false;
            }
            // A negative count would put the end before r and send the loop back over rows already
            // filled. A count of 0 is accepted: it fills nothing, and the loop still ends because
            // each pass consumes bytes.
            if (count < 0) {
                setError(error, say("column %d: run of %d at byte %zu has a negative count", c, count, at));
                return false;
            }
            // The game stops a run at the last row; the stream goes on after it.
            std::int32_t end = r + count;
            // With 10 rows, last is 9: a run of 6 from row 5 would end at 11 and is cut to 9. It
            // fills rows 5 to 8, and row 9 still takes its own value from the stream.
            if (end > last) {
                ++counted.clippedRuns;
                // The counter takes in every clipped run, while the texts stop at kMaxNotes so
                // that a damaged stream cannot pile up messages.
                if (clipped.size() < kMaxNotes)
                    clipped.push_back(say("column %d: run of %d at byte %zu passes the last row (cut to %d)",
                                          c, count, at, last - r));
                end = last;
            }
            for (std::int32_t i = r; i < end; ++i)
                result[i][c] = w;
            ++counted.runs;
            counted.runValues += end - r;
            counted.longestRun = std::max(counted.longestRun, end - r);
            r = end;
        }
        // This value is not compared with the marker, so here the marker's number is plain data
        // and never starts a run.
        const std::size_t at = in.position;
        std::int16_t v = 0;
        if (!readValue(in, codec, v)) {
            setError(error, say("column %d: last row %d at byte %zu runs past the end", c, last, at));
            return false;
        }
        result[last][c] = v;
        ++counted.plainValues;
    }

    cursor = in;
    table = std::move(result);
    // Added to what is already there, because one level passes the same stats through all its
    // tables; only the longest run is a maximum rather than a sum.
    if (stats) {
        stats->runs += counted.runs;
        stats->runValues += counted.runValues;
        stats->plainValues += counted.plainValues;
        stats->longestRun = std::max(stats->longestRun, counted.longestRun);
        stats->clippedRuns += counted.clippedRuns;
    }
    if (notes)
        for (auto& note : clipped)
            if (notes->size() < kMaxNotes) notes->push_back(std::move(note));
    return true;
}

// Each column is cut into stretches of equal values, and each stretch is written plain or as runs,
// whichever is shorter. A cell outside the table is written as 0, so the output has the announced
// number of rows and columns even when the table is smaller.
void writeTable(std::vector<std::uint8_t>& out, const Table& table, std::int32_t rows, std::int32_t columns,
                const TableFormat& format) {
    if (rows <= 0 || columns <= 0) return;
    auto valueAt = [&](std::int32_t r, std::int32_t c) -> std::int16_t {
        if (r < table.rowCount && c < table.columnCount) return table[r][c];
        return 0;
    };
    // The marker, counts and values all go through here. Width 1 keeps only the low byte, which is
    // how a negative value ends up in a byte column.
    auto put = [&](int width, std::int32_t v) {
        if (width == 2) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    const std::int32_t last = rows - 1;
    for (std::int32_t c = 0; c < columns; ++c) {
        const ColumnCodec codec = codecFor(format, c);
        const int runBytes = codec.valueWidth + codec.countWidth + codec.valueWidth;
        std::int32_t r = 0;
        while (r < last) {
            // Values are compared as the reader will see them. In a byte column 300 and 44 are
            // both stored as 44 and may share a run, and the marker test below has to look at the
            // cut value for the same reason.
            const std::int16_t v = cutToWidth(valueAt(r, c), codec);
            // The scan stops before the last row, since the reader expects that row's value on its
            // own.
            std::int32_t length = 1;
            while (r + length < last && cutToWidth(valueAt(r + length, c), codec) == v)
                ++length;
            // A plain value equal to the marker would read as one, so it only goes as a run.
            const bool mustRun = v == codec.marker;
            while (length > 0) {
                const std::int32_t piece = std::min(length, codec.maxRun);
                // A tie goes to plain values. With one-byte values and counts a run costs 3 bytes,
                // so three equal values stay plain and four become a run. The choice is made for
                // each piece, so the short remainder of a split stretch may be written plain.
                if (mustRun || piece * codec.valueWidth > runBytes) {
                    put(codec.valueWidth, codec.marker);
                    put(codec.countWidth, piece);
                    put(codec.valueWidth, v);
                } else {
                    for (std::int32_t i = 0; i < piece; ++i)
                        put(codec.valueWidth, v);
                }
                r += piece;
                length -= piece;
            }
        }
        put(codec.valueWidth, cutToWidth(valueAt(last, c), codec)); // the last row is never a marker
    }
}

// ---- whole levels -------------------------------------------------------------------------------

namespace {

// Holds the map section until both layers have been read, so that applyMap can hand it over whole
// or not at all.
struct MapLayers {
    // Two values for each cell, so 40 here means a map 20 cells across; the overlay has one value
    // for each cell and half as many columns.
    std::int16_t valuesPerRow = 0;
    std::int16_t rows = 0;
    std::uint8_t hasOverlay = 0;
    Table cells;
    Table overlay;
};

// Reads a count field and checks it lies between 0 and the sane maximum.
bool readCountField(ByteCursor& in, const char* section, std::int16_t& count, std::string* error) {
    const std::size_t at = in.position;
    if (!read16(in, count)) {
        setError(error, say("%s: count at byte %zu runs past the end", section, at));
        return false;
    }
    // By now the count is stored and the cursor has moved past it. The callers give up on false,
    // and what they fill belongs to a level still under construction.
    if (count < 0 || count > kMaxRows) {
        setError(error, say("%s: count %d at byte %zu is not from 0 to %d", section, count, at, kMaxRows));
        return false;
    }
    return true;
}

bool readNamedTable(ByteCursor& in, const char* section, std::int32_t rows, std::int32_t columns,
                    const TableFormat& format, Table& table, std::string* error, LevelDecodeReport* report) {
    // readTable does not know which section it is reading, so its message is caught here and
    // passed on with the section's name in front.
    std::string why;
    // The notes of earlier tables are already in the list. Only those from this index on get the
    // prefix; starting at 0 would name the earlier ones twice, as in "animations: tileTypes: ...".
    std::size_t firstNote = report ? report->notes.size() : 0;
    if (!readTable(in, rows, columns, format, table, &why, report ? &report->tables : nullptr,
                   report ? &report->notes : nullptr)) {
        setError(error, std::string(section) + ": " + why);
        return false;
    }
    if (report)
        for (std::size_t i = firstNote; i < report->notes.size(); ++i)
            report->notes[i] = std::string(section) + ": " + report->notes[i];
    return true;
}

bool readMapLayers(ByteCursor& in, MapLayers& map, std::string* error, LevelDecodeReport* report) {
    std::size_t at = in.position;
    if (!read16(in, map.valuesPerRow)) {
        setError(error, say("map: mapValuesPerRow at byte %zu runs past the end", at));
        return false;
    }
    // An odd count would leave half a cell at the end of each row, and the overlay's width, half
    // of this number, would no longer match the map.
    if (map.valuesPerRow < 2 || map.valuesPerRow > 2 * kMaxMapCellsAcross || map.valuesPerRow % 2 != 0) {
        setError(error, say("map: mapValuesPerRow %d at byte %zu is not an even number from 2 to %d",
                            map.valuesPerRow, at, 2 * kMaxMapCellsAcross));
        return false;
    }
    at = in.position;
    if (!read16(in, map.rows)) {
        setError(error, say("map: mapRows at byte %zu runs past the end", at));
        return false;
    }
    if (map.rows < 1 || map.rows > kMaxMapCellsAcross) {
        setError(error,
                 say("map: mapRows %d at byte %zu is not from 1 to %d", map.rows, at, kMaxMapCellsAcross));
        return false;
    }
    if (!readNamedTable(in, "mapCells", map.rows, map.valuesPerRow, kMapCellsFormat, map.cells, error,
                        report))
        return false;
    at = in.position;
    // The flag byte is present even when no overlay follows. Any value but 0 announces one, and
    // the byte is kept as read so that encoding can write it back.
    if (!read8(in, map.hasOverlay)) {
        setError(error, say("hasOverlay: byte %zu runs past the end", at));
        return false;
    }
    if (map.hasOverlay != 0 && !readNamedTable(in, "overlayCells", map.rows, map.valuesPerRow / 2,
                                               kOverlayCellsFormat, map.overlay, error, report))
        return false;
    return true;
}

// Moves the tables out of map, which is spent afterwards. Only the map fields of the level change,
// which lets decodeLevelMap use it on a level whose other sections must stay.
void applyMap(LevelData& level, MapLayers& map) {
    level.mapValuesPerRow = map.valuesPerRow;
    level.mapRows = map.rows;
    level.hasOverlay = map.hasOverlay;
    level.mapCells = std::move(map.cells);
    level.overlayCells = std::move(map.overlay);
    level.hasMap = true;
}

bool readHeader(ByteCursor& in, LevelData& level, std::string* error) {
    // This one test covers the whole header, so the results of the single reads below can be
    // ignored.
    if (remaining(in) < kHeaderSize) {
        setError(error, say("header: %zu bytes needed, %zu left at byte %zu", kHeaderSize, remaining(in),
                            in.position));
        return false;
    }
    std::uint8_t b[kHeaderSize];
    for (auto& v : b)
        read8(in, v);
    level.formatTag = b[0];
    level.levelNumber = b[1];
    level.overlaySheetRow = b[2];
    level.frameSheetRow = b[3];
    return true;
}

bool readTexts(ByteCursor& in, LevelData& level, std::string* error) {
    if (!readCountField(in, "texts", level.textCount, error)) return false;
    // Each text has at least its two-byte length, so 100 texts need 200 bytes or more. A count
    // that cannot be true is refused before the list is resized.
    const std::size_t needed = static_cast<std::size_t>(level.textCount) * 2;
    if (needed > remaining(in)) {
        setError(error, say("texts: %d texts need at least %zu bytes, %zu left at byte %zu", level.textCount,
                            needed, remaining(in), in.position));
        return false;
    }
    level.texts.resize(static_cast<std::size_t>(level.textCount));
    for (std::int32_t i = 0; i < level.textCount; ++i) {
        const std::size_t at = in.position;
        std::int16_t length = 0;
        if (!read16(in, length)) {
            setError(error, say("texts: text %d: length at byte %zu runs past the end", i, at));
            return false;
        }
        if (length < 0) {
            setError(error, say("texts: text %d length %d at byte %zu is negative", i, length, at));
            return false;
        }
        // Checked before the buffer is allocated, and it also means the byte reads below cannot
        // fail. A length of 0 passes and gives an empty string, not a null entry.
        if (static_cast<std::size_t>(length) > remaining(in)) {
            setError(error, say("texts: text %d length %d at byte %zu runs past the end (%zu bytes left)", i,
                                length, at, remaining(in)));
            return false;
        }
        // One character a byte, widened as it is; the game's texts are ASCII.
        auto text = std::make_unique<char16_t[]>(static_cast<std::size_t>(length) + 1);
        for (std::int32_t k = 0; k < length; ++k) {
            std::uint8_t byte = 0;
            read8(in, byte);
            text[k] = byte;
        }
        text[length] = 0;
        level.texts[i] = std::move(text);
    }
    return true;
}

// The order matters: the count is read first, through the reference, and then serves as the row
// count of the table that follows it.
bool readCountedTable(ByteCursor& in, const char* section, std::int32_t columns, const TableFormat& format,
                      std::int16_t& count, Table& table, std::string* error, LevelDecodeReport* report) {
    return readCountField(in, section, count, error) &&
           readNamedTable(in, section, count, columns, format, table, error, report);
}

} // namespace

// readMap must say whether the stream holds a map section, because nothing in the stream is
// consulted for it. With the wrong answer the map's sizes would be read as a text count, or the
// other way round. On failure level and pictureIds keep their contents.
bool decodeLevel(std::span<const std::uint8_t> bytes, bool readMap, LevelData& level,
                 std::vector<std::uint16_t>& pictureIds, std::string* error, LevelDecodeReport* report) {
    ByteCursor in{bytes, 0};
    LevelData result;
    std::vector<std::uint16_t> pictures;
    if (report) *report = LevelDecodeReport{};
    // Every return passes through here so that the report also tells how far a failed decode came.
    // After a failure inside a table that is the table's first byte, since readTable moves the
    // cursor only on success.
    auto stopped = [&](bool ok) {
        if (report) {
            report->bytesRead = in.position;
            report->size = bytes.size();
        }
        return ok;
    };

    if (!readHeader(in, result, error)) return stopped(false);
    if (readMap) {
        MapLayers map;
        if (!readMapLayers(in, map, error, report)) return stopped(false);
        applyMap(result, map);
    }
    if (!readTexts(in, result, error)) return stopped(false);
    if (!readCountedTable(in, "tileTypes", kTileTypeColumns, kTileTypesFormat, result.tileTypeCount,
                          result.tileTypes, error, report) ||
        !readCountedTable(in, "animations", kAnimationColumns, kAnimationsFormat, result.animationCount,
                          result.animations, error, report))
        return stopped(false);

    // The picture ids have no count of their own: there is one for each tile type and each
    // animation, so both tables must be read before. With 12 tile types and 5 animations, 17 ids
    // take 34 bytes.
    const std::size_t pictureCount =
        static_cast<std::size_t>(result.tileTypeCount) + static_cast<std::size_t>(result.animationCount);
    if (pictureCount * 2 > remaining(in)) {
        setError(error, say("pictureIds: %zu entries need %zu bytes, %zu left at byte %zu", pictureCount,
                            pictureCount * 2, remaining(in), in.position));
        return stopped(false);
    }
    pictures.resize(pictureCount);
    for (auto& id : pictures) {
        std::int16_t v = 0;
        read16(in, v);
        // Ids are unsigned, so one read as -1 is kept as 65535.
        id = static_cast<std::uint16_t>(v);
    }

    if (!readCountedTable(in, "kinds", kKindColumns, kKindsFormat, result.kindCount, result.kinds, error,
                          report) ||
        !readCountedTable(in, "entities", kEntityColumns, kEntitiesFormat, result.entityCount,
                          result.entities, error, report))
        return stopped(false);

    // Bytes left after the trailer are not an error; they show in the report as bytesRead being
    // less than size.
    if (remaining(in) < kTrailerSize) {
        setError(error, say("trailer: %zu bytes needed, %zu left at byte %zu", kTrailerSize, remaining(in),
                            in.position));
        return stopped(false);
    }
    for (auto& v : result.trailer) {
        std::uint8_t byte = 0;
        read8(in, byte);
        v = byte;
    }

    level = std::move(result);
    pictureIds = std::move(pictures);
    return stopped(true);
}

// Replaces only the map of a level. The header is read into a scratch LevelData merely to step
// over it, and reading stops after the map, so bytesRead normally falls short of size. On failure
// the level is unchanged.
bool decodeLevelMap(std::span<const std::uint8_t> bytes, LevelData& level, std::string* error,
                    LevelDecodeReport* report) {
    ByteCursor in{bytes, 0};
    if (report) *report = LevelDecodeReport{};
    LevelData header;
    MapLayers map;
    const bool ok = readHeader(in, header, error) && readMapLayers(in, map, error, report);
    if (report) {
        report->bytesRead = in.position;
        report->size = bytes.size();
    }
    if (!ok) return false;
    applyMap(level, map);
    return true;
}

// ---- encoding -----------------------------------------------------------------------------------

namespace {

// A null text counts as length 0. It is therefore encoded like an empty one and comes back as an
// empty string rather than null.
std::size_t textLength(const char16_t* text) {
    std::size_t n = 0;
    if (text)
        while (text[n] != 0)
            ++n;
    return n;
}

bool checkTable(const char* section, const Table& table, std::int32_t rows, std::int32_t columns,
                const TableFormat& format, std::string* error) {
    if (table.rowCount != rows || table.columnCount != columns) {
        // A table without rows writes no bytes, so its column count does not matter.
        if (rows == 0 && table.rowCount == 0) return true;
        setError(error, say("%s: the table is %d x %d, %d x %d expected", section, table.rowCount,
                            table.columnCount, rows, columns));
        return false;
    }
    for (std::int32_t c = 0; c < columns; ++c) {
        const ColumnCodec codec = codecFor(format, c);
        for (std::int32_t r = 0; r < rows; ++r)
            if (!fitsWidth(table[r][c], codec)) {
                // Only byte columns get here, because any int16 fits a two-byte column; the
                // message therefore names just the two byte ranges.
                setError(error,
                         say("%s: row %d column %d value %d does not fit its %s", section, r, c, table[r][c],
                             codec.unsignedByte ? "unsigned byte (0 to 255)" : "signed byte (-128 to 127)"));
                return false;
            }
    }
    return true;
}

// The encoder writes the actual number of rows or texts, not the count field. Without this
// comparison a level whose field disagrees would come back with a different count.
bool checkCount(const char* section, std::int32_t field, std::int32_t actual, std::string* error) {
    if (actual > kMaxRows) {
        setError(error, say("%s: %d rows, at most %d", section, actual, kMaxRows));
        return false;
    }
    if (field != actual) {
        setError(error, say("%s: count %d but %d present", section, field, actual));
        return false;
    }
    return true;
}

// The encoder keeps only the low eight bits, so 300 would be stored as 44.
bool checkByte(const char* field, std::int32_t value, std::string* error) {
    if (value >= 0 && value <= 255) return true;
    setError(error, say("%s: %d is not a byte (0 to 255)", field, value));
    return false;
}

} // namespace

// Goes through the level in stream order, stops at the first problem and changes nothing. withMap
// must be the value later given to encodeLevel, since without it the map fields are not looked at.
bool checkLevelEncodable(const LevelData& level, const std::vector<std::uint16_t>& pictureIds, bool withMap,
                         std::string* error) {
    if (!checkByte("formatTag", level.formatTag, error) ||
        !checkByte("levelNumber", level.levelNumber, error) ||
        !checkByte("overlaySheetRow", level.overlaySheetRow, error) ||
        !checkByte("frameSheetRow", level.frameSheetRow, error))
        return false;
    if (withMap) {
        if (level.mapValuesPerRow < 2 || level.mapValuesPerRow > 2 * kMaxMapCellsAcross ||
            level.mapValuesPerRow % 2 != 0) {
            setError(error, say("mapValuesPerRow: %d is not an even number from 2 to %d",
                                level.mapValuesPerRow, 2 * kMaxMapCellsAcross));
            return false;
        }
        if (level.mapRows < 1 || level.mapRows > kMaxMapCellsAcross) {
            setError(error, say("mapRows: %d is not from 1 to %d", level.mapRows, kMaxMapCellsAcross));
            return false;
        }
        if (!checkTable("mapCells", level.mapCells, level.mapRows, level.mapValuesPerRow, kMapCellsFormat,
                        error))
            return false;
        if (level.hasOverlay != 0 && !checkTable("overlayCells", level.overlayCells, level.mapRows,
                                                 level.mapValuesPerRow / 2, kOverlayCellsFormat, error))
            return false;
    }
    if (level.texts.size() > static_cast<std::size_t>(kMaxRows)) {
        setError(error, say("texts: %zu texts, at most %d", level.texts.size(), kMaxRows));
        return false;
    }
    if (!checkCount("texts", level.textCount, static_cast<std::int32_t>(level.texts.size()), error))
        return false;
    for (std::size_t i = 0; i < level.texts.size(); ++i) {
        const char16_t* text = level.texts[i].get();
        const std::size_t n = textLength(text);
        // The length is stored as a signed 16-bit number and the reader refuses negative ones,
        // which makes 32767 the longest text that can be read back.
        if (n > 32767) {
            setError(error, say("texts: text %zu is %zu characters, at most 32767", i, n));
            return false;
        }
        for (std::size_t k = 0; k < n; ++k)
            if (text[k] > 255) {
                setError(error, say("texts: text %zu character %zu is %u, beyond one byte", i, k,
                                    static_cast<unsigned>(text[k])));
                return false;
            }
    }
    if (!checkCount("tileTypes", level.tileTypeCount, level.tileTypes.rowCount, error) ||
        !checkTable("tileTypes", level.tileTypes, level.tileTypeCount, kTileTypeColumns, kTileTypesFormat,
                    error) ||
        !checkCount("animations", level.animationCount, level.animations.rowCount, error) ||
        !checkTable("animations", level.animations, level.animationCount, kAnimationColumns,
                    kAnimationsFormat, error) ||
        !checkCount("kinds", level.kindCount, level.kinds.rowCount, error) ||
        !checkTable("kinds", level.kinds, level.kindCount, kKindColumns, kKindsFormat, error) ||
        !checkCount("entities", level.entityCount, level.entities.rowCount, error) ||
        !checkTable("entities", level.entities, level.entityCount, kEntityColumns, kEntitiesFormat, error))
        return false;
    const std::size_t pictures = static_cast<std::size_t>(level.tileTypes.rowCount) +
                                 static_cast<std::size_t>(level.animations.rowCount);
    // The encoder would hide a mismatch by dropping surplus ids or filling in zeros, so it has to
    // be caught here.
    if (pictureIds.size() != pictures) {
        setError(error, say("pictureIds: %zu entries, %zu expected (one per tile type and animation sheet)",
                            pictureIds.size(), pictures));
        return false;
    }
    for (std::size_t i = 0; i < level.trailer.size(); ++i)
        if (!checkByte(say("trailer %zu", i).c_str(), level.trailer[i], error)) return false;
    return true;
}

// Has no way to report a failure. The result is read back by decodeLevel when its readMap equals
// withMap.
std::vector<std::uint8_t> encodeLevel(const LevelData& level, const std::vector<std::uint16_t>& pictureIds,
                                      bool withMap) {
    std::vector<std::uint8_t> out;
    auto put8 = [&](std::int32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
    auto put16 = [&](std::int32_t v) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };

    put8(level.formatTag);
    put8(level.levelNumber);
    put8(level.overlaySheetRow);
    put8(level.frameSheetRow);
    if (withMap) {
        put16(level.mapValuesPerRow);
        put16(level.mapRows);
        writeTable(out, level.mapCells, level.mapRows, level.mapValuesPerRow, kMapCellsFormat);
        put8(level.hasOverlay);
        if (level.hasOverlay != 0)
            writeTable(out, level.overlayCells, level.mapRows, level.mapValuesPerRow / 2,
                       kOverlayCellsFormat);
    }
    // Here and for the tables below, the count comes from the container itself, so it agrees with
    // the number of entries that follow.
    put16(static_cast<std::int32_t>(level.texts.size()));
    for (auto& text : level.texts) {
        const std::size_t n = std::min<std::size_t>(textLength(text.get()), 32767);
        put16(static_cast<std::int32_t>(n));
        for (std::size_t k = 0; k < n; ++k)
            put8(text[k]);
    }
    put16(level.tileTypes.rowCount);
    writeTable(out, level.tileTypes, level.tileTypes.rowCount, kTileTypeColumns, kTileTypesFormat);
    put16(level.animations.rowCount);
    writeTable(out, level.animations, level.animations.rowCount, kAnimationColumns, kAnimationsFormat);
    const std::size_t pictures = static_cast<std::size_t>(level.tileTypes.rowCount) +
                                 static_cast<std::size_t>(level.animations.rowCount);
    // The number of ids written depends on the tables, not on the list. A missing id goes out as
    // 0, so that the kinds section still starts where the decoder looks for it.
    for (std::size_t i = 0; i < pictures; ++i)
        put16(i < pictureIds.size() ? pictureIds[i] : 0);
    put16(level.kinds.rowCount);
    writeTable(out, level.kinds, level.kinds.rowCount, kKindColumns, kKindsFormat);
    put16(level.entities.rowCount);
    writeTable(out, level.entities, level.entities.rowCount, kEntityColumns, kEntitiesFormat);
    for (auto v : level.trailer)
        put8(v);
    return out;
}
