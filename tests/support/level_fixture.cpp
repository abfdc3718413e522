/*
 * Makes and compares LevelData values for tests. smallLevel fills the texts and tables through
 * makeText and makeTable, calls syncCounts, and only then derives the picture ids from the counts,
 * with the map layers last. sameLevel walks two levels in the order header, texts, tables, trailer
 * and map, stops at the first difference and describes it. It compares texts through narrow and
 * tables through sameTable.
 */
#include "support/level_fixture.h"

#include <algorithm>

namespace fixture {

Table makeTable(std::int32_t columns, std::initializer_list<std::initializer_list<std::int16_t>> rows) {
    Table t;
    t.resize(static_cast<std::int32_t>(rows.size()), columns);
    std::int32_t r = 0;
    for (auto& row : rows) {
        std::int32_t c = 0;
        // Values past the last column are dropped, so a row longer than the table is wide can't
        // write outside it.
        for (auto v : row)
            if (c < columns) t[r][c++] = v;
        ++r;
    }
    return t;
}

Table makeTable(std::int32_t rows, std::int32_t columns, std::int16_t fill) {
    Table t;
    t.resize(rows, columns);
    std::fill(t.values.begin(), t.values.end(), fill);
    return t;
}

// Stops at the shorter of the two: with 6 rows and 2 values, rows 2 to 5 keep what they had.
void setColumn(Table& table, std::int32_t column, const std::vector<std::int16_t>& values) {
    for (std::int32_t r = 0; r < table.rowCount && r < static_cast<std::int32_t>(values.size()); ++r)
        table[r][column] = values[r];
}

std::vector<std::int16_t> column(const Table& table, std::int32_t column) {
    std::vector<std::int16_t> out;
    for (std::int32_t r = 0; r < table.rowCount; ++r)
        out.push_back(table[r][column]);
    return out;
}

std::unique_ptr<char16_t[]> makeText(std::string_view text) {
    auto out = std::make_unique<char16_t[]>(text.size() + 1);
    // Going through unsigned char keeps byte 0xE9 as 0x00E9; where char is signed, a direct
    // conversion would give 0xFFE9.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[text.size()] = 0;
    return out;
}

// Null gives an empty string, so sameLevel takes a null text and an empty one as equal.
std::string narrow(const char16_t* text) {
    std::string out;
    if (text)
        for (; *text; ++text)
            out.push_back(static_cast<char>(*text & 0xFF));
    return out;
}

// Call it again after replacing or resizing a table or the texts; the map sizes and hasMap are
// left alone.
void syncCounts(LevelData& level) {
    level.textCount = static_cast<std::int16_t>(level.texts.size());
    level.tileTypeCount = static_cast<std::int16_t>(level.tileTypes.rowCount);
    level.animationCount = static_cast<std::int16_t>(level.animations.rowCount);
    level.kindCount = static_cast<std::int16_t>(level.kinds.rowCount);
    level.entityCount = static_cast<std::int16_t>(level.entities.rowCount);
}

Level smallLevel(bool withMap, bool withOverlay) {
    Level out;
    LevelData& d = out.data;
    d.formatTag = 101;
    d.levelNumber = 1;
    d.overlaySheetRow = 3;
    d.frameSheetRow = 4;
    d.texts.push_back(makeText("Warrior"));
    d.texts.push_back(makeText(""));
    d.texts.push_back(makeText("Welcome to the village.\nTalk to the elder."));
    d.texts.push_back(makeText("\xE9t\xE9")); // bytes above 127 widen as they are
    d.tileTypes = makeTable(4, {{3, 1, 1, 0}, {4, 1, 0, -6}, {200, 1, 1, -1}});
    d.animations =
        makeTable(4, {{179, 2, 4, 0}, {12, 1, 1, 0}, {13, 1, 1, 0}, {14, 2, 4, 0}, {15, 1, 1, -2}});
    d.kinds = makeTable(5, {{7, 127, 127, 2, 3}, {6, 179, -4, 0, 0}, {2, 5000, 127, -128, 1}});
    d.entities = makeTable(6, 31, -1);
    for (std::int32_t r = 0; r < 6; ++r) {
        d.entities[r][0] = static_cast<std::int16_t>(r % 3);
        // Columns 1 and 2 run in opposite directions: 120 and 1320 in row 0, 1320 and 120 in row
        // 5.
        d.entities[r][1] = static_cast<std::int16_t>(240 * r + 120);
        d.entities[r][2] = static_cast<std::int16_t>(240 * (5 - r) + 120);
        // Multiples of 257 have equal high and low bytes: row 5 gives 1285, which is 0x0505.
        d.entities[r][5] = static_cast<std::int16_t>(r * 257);
        d.entities[r][30] = static_cast<std::int16_t>(-r);
    }
    d.entities[2][12] = 32767;
    d.entities[5][13] = -32768;
    d.entities[5][14] = 32767; // the last row holds the marker value plainly
    syncCounts(d);
    // Needs the counts from syncCounts: 3 tile types and 5 animations give the ids 5001 to 5008.
    for (std::int32_t i = 0; i < d.tileTypeCount + d.animationCount; ++i)
        out.pictureIds.push_back(static_cast<std::uint16_t>(5001 + i));
    for (std::size_t i = 0; i < d.trailer.size(); ++i)
        d.trailer[i] = static_cast<std::int16_t>(i);
    d.trailer[9] = 255;

    if (withMap) {
        d.mapValuesPerRow = 8;
        d.mapRows = 3;
        d.mapCells = makeTable(3, 8, -1);
        // Even columns get tile types 0 to 2 along diagonals; odd ones keep the -1 of an empty
        // cell.
        for (std::int32_t r = 0; r < 3; ++r)
            for (std::int32_t c = 0; c < 4; ++c)
                d.mapCells[r][2 * c] = static_cast<std::int16_t>((r + c) % 3);
        d.mapCells[0][1] = 0; // the player stands on cell (0, 0)
        d.hasOverlay = withOverlay ? 1 : 0;
        if (withOverlay) {
            d.overlayCells = makeTable(3, 4, 0);
            // The value packs two numbers as 16 * high + low, 19 here and 100 below; the other
            // cells stay 0.
            d.overlayCells[1][2] = 16 * 1 + 3;
            d.overlayCells[2][0] = 16 * 6 + 4;
        }
        d.hasMap = true;
    }
    return out;
}

namespace {
bool sameTable(const char* name, const Table& a, const Table& b, std::string* why) {
    // Column counts matter only when there are rows, so two empty tables match whatever width they
    // were given.
    if (a.rowCount != b.rowCount || (a.rowCount > 0 && a.columnCount != b.columnCount)) {
        if (why) *why = std::string(name) + ": sizes differ";
        return false;
    }
    for (std::int32_t r = 0; r < a.rowCount; ++r)
        for (std::int32_t c = 0; c < a.columnCount; ++c)
            if (a[r][c] != b[r][c]) {
                if (why)
                    *why = std::string(name) + ": row " + std::to_string(r) + " column " + std::to_string(c) +
                           ": " + std::to_string(a[r][c]) + " vs " + std::to_string(b[r][c]);
                return false;
            }
    return true;
}
} // namespace

// On success why is left as it was, so test the result and not the string.
bool sameLevel(const LevelData& a, const LevelData& b, bool withMap, std::string* why) {
    auto fail = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    if (a.formatTag != b.formatTag || a.levelNumber != b.levelNumber ||
        a.overlaySheetRow != b.overlaySheetRow || a.frameSheetRow != b.frameSheetRow)
        return fail("header differs");
    if (a.textCount != b.textCount || a.texts.size() != b.texts.size()) return fail("text counts differ");
    for (std::size_t i = 0; i < a.texts.size(); ++i)
        if (narrow(a.texts[i].get()) != narrow(b.texts[i].get()))
            return fail("text " + std::to_string(i) + " differs");
    if (a.tileTypeCount != b.tileTypeCount || a.animationCount != b.animationCount ||
        a.kindCount != b.kindCount || a.entityCount != b.entityCount)
        return fail("counts differ");
    // sameTable has already written the reason, so fail isn't used here.
    if (!sameTable("tileTypes", a.tileTypes, b.tileTypes, why) ||
        !sameTable("animations", a.animations, b.animations, why) ||
        !sameTable("kinds", a.kinds, b.kinds, why) || !sameTable("entities", a.entities, b.entities, why))
        return false;
    if (a.trailer != b.trailer) return fail("trailer differs");
    if (withMap) {
        if (a.mapValuesPerRow != b.mapValuesPerRow || a.mapRows != b.mapRows || a.hasOverlay != b.hasOverlay)
            return fail("map header differs");
        if (!sameTable("mapCells", a.mapCells, b.mapCells, why)) return false;
        // hasOverlay is known to be equal by now, so looking at a alone is enough.
        if (a.hasOverlay && !sameTable("overlayCells", a.overlayCells, b.overlayCells, why)) return false;
    }
    return true;
}

} // namespace fixture
