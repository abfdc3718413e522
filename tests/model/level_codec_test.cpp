// The level resource codec: the byte readers, the table codec in both modes and with both kinds
// of special column, the encoder's choice of runs, and whole levels through encode and decode.

#include "model/level_data.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace level_format;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The cursor's span only points into the caller's bytes, so the vector must outlive the cursor and
// must not be resized while the cursor is in use.
ByteCursor cursorOver(const Bytes& bytes) {
    return ByteCursor{std::span<const std::uint8_t>(bytes), 0};
}

// A helper that returns a value can't use the ASSERT macros, which return void, so a failed read
// is recorded and whatever the table holds is still returned. Callers pass consumed to prove that
// the decoder stopped exactly where the data ends, which a comparison of values alone would not
// show.
Table decodeTable(const Bytes& bytes, std::int32_t rows, std::int32_t columns, const TableFormat& format,
                  TableCodecStats* stats = nullptr, std::size_t* consumed = nullptr) {
    ByteCursor cursor = cursorOver(bytes);
    Table table;
    std::string error;
    EXPECT_TRUE(readTable(cursor, rows, columns, format, table, &error, stats)) << error;
    if (consumed) *consumed = cursor.position;
    return table;
}

// Writes the table in its own full shape; the test of other shapes calls writeTable directly.
Bytes encodeTable(const Table& table, const TableFormat& format) {
    Bytes out;
    writeTable(out, table, table.rowCount, table.columnCount, format);
    return out;
}

// One column is enough to test the item coding, since runs never cross from one column into the
// next. An empty list gives a table of no rows.
Table singleColumn(const std::vector<std::int16_t>& values) {
    Table t = fixture::makeTable(static_cast<std::int32_t>(values.size()), 1, 0);
    fixture::setColumn(t, 0, values);
    return t;
}

// The second member is the index of the special column, with -1 for none. A wide item is a
// big-endian word and a narrow one a byte; a run is the marker, a count and a value.
constexpr TableFormat kWide{TableMode::Wide, -1, SpecialColumn::None};
constexpr TableFormat kNarrow{TableMode::Narrow, -1, SpecialColumn::None};
// Column 0 still takes one byte per value but reads it as 0 to 255, so 0xC8 is 200 rather than
// -56. Its marker stays 0x7F.
constexpr TableFormat kUnsigned0{TableMode::Narrow, 0, SpecialColumn::Unsigned};
// Column 0 takes words for marker, count and value, yet its marker is 127 (0x00 0x7F) and not the
// 32767 of a wide table. So here 32767 is an ordinary value and 127 needs a run.
constexpr TableFormat kWide0{TableMode::Narrow, 0, SpecialColumn::Wide};

} // namespace

TEST(ByteCursor, ReadsBigEndianSignedWordsAndUnsignedBytesAndStopsAtTheEnd) {
    // Three words and one odd byte. The words cover the highest and lowest int16 and a small
    // negative number; the odd byte is 0xFF, which would come out as -1 if bytes were read as
    // signed.
    Bytes bytes{0x7F, 0xFF, 0x80, 0x00, 0xFF, 0xFE, 0xFF};
    ByteCursor cursor = cursorOver(bytes);
    std::int16_t word = 0;
    std::uint8_t byte = 0;
    ASSERT_TRUE(read16(cursor, word));
    EXPECT_EQ(word, 32767);
    ASSERT_TRUE(read16(cursor, word));
    EXPECT_EQ(word, -32768);
    ASSERT_TRUE(read16(cursor, word));
    EXPECT_EQ(word, -2);
    EXPECT_EQ(remaining(cursor), 1u);
    // One byte left: a word is refused and the cursor stays; the byte is read as 0 to 255.
    EXPECT_FALSE(read16(cursor, word));
    EXPECT_EQ(cursor.position, 6u);
    ASSERT_TRUE(read8(cursor, byte));
    EXPECT_EQ(byte, 255);
    EXPECT_FALSE(read8(cursor, byte));
    EXPECT_EQ(cursor.position, 7u);
    EXPECT_EQ(remaining(cursor), 0u);
}

// The tile type table of a 30-row level as the game stores it: four narrow columns, column 0
// unsigned.
TEST(TableCodec, DecodesTheThirtyRowTileTypeTable) {
    // Column 0 without its last row: 5 values here, 22 from the loop (16 to 37) and 2 more make
    // 29. No two neighbours are equal and none is the marker 127, so each is stored as one plain
    // byte.
    std::vector<std::int16_t> firstColumn{3, 4, 5, 6, 15};
    for (std::int16_t v = 16; v < 38; ++v)
        firstColumn.push_back(v);
    firstColumn.push_back(0x54);
    firstColumn.push_back(0x89);
    ASSERT_EQ(firstColumn.size(), 29u);

    Bytes bytes;
    for (auto v : firstColumn)
        bytes.push_back(static_cast<std::uint8_t>(v));
    // The last row of a column is stored apart, as a plain value after the items for the rows
    // before it.
    bytes.push_back(0x8A);
    // Column 1: a run of 29 (0x1D) ones for rows 0 to 28, then the last row's 1. Five values the
    // same as the last row's do not matter: the last row is still written separately.
    for (std::uint8_t b : {0x7F, 0x1D, 0x01, 0x01})
        bytes.push_back(b);
    // Column 2: 1 and 1 for rows 0 and 1, a run of 7 zeros for rows 2 to 8, a 1 in row 9, a run of
    // 18 (0x12) zeros for rows 10 to 27, a 1 in row 28 and the last row's 1.
    for (std::uint8_t b : {0x01, 0x01, 0x7F, 0x07, 0x00, 0x01, 0x7F, 0x12, 0x00, 0x01, 0x01})
        bytes.push_back(b);
    // Column 3 has the same layout as column 2, but its plain bytes are signed: 0xFA is -6 in row
    // 9, 0xFE is -2 in row 28 and 0xFF is -1 in row 29.
    for (std::uint8_t b : {0x00, 0x02, 0x7F, 0x07, 0x00, 0xFA, 0x7F, 0x12, 0x00, 0xFE, 0xFF})
        bytes.push_back(b);

    std::size_t consumed = 0;
    Table t = decodeTable(bytes, 30, 4, kTileTypesFormat, nullptr, &consumed);
    // A wrong run length in one column would shift all that follow, so the end position is checked
    // as well as the values.
    EXPECT_EQ(consumed, bytes.size());

    auto expected0 = firstColumn;
    expected0.push_back(138); // above 127: only an unsigned column holds it
    EXPECT_EQ(fixture::column(t, 0), expected0);
    EXPECT_EQ(fixture::column(t, 1), std::vector<std::int16_t>(30, 1));

    std::vector<std::int16_t> expected2(30, 0), expected3(30, 0);
    expected2[0] = expected2[1] = expected2[9] = expected2[28] = expected2[29] = 1;
    expected3[1] = 2;
    expected3[9] = -6;
    expected3[28] = -2;
    expected3[29] = -1;
    EXPECT_EQ(fixture::column(t, 2), expected2);
    EXPECT_EQ(fixture::column(t, 3), expected3);

    // The encoder makes the same choices of runs and plain values.
    EXPECT_EQ(encodeTable(t, kTileTypesFormat), bytes);
}

// One column as bytes and as the values it must give. The clipped member is the number of runs
// that had to be cut, zero unless a case says otherwise.
struct DecodeCase {
    const char* name;
    TableFormat format;
    std::int32_t rows;
    Bytes bytes;
    std::vector<std::int16_t> expected;
    std::int64_t clipped = 0;
};

TEST(TableCodec, DecodesEveryItemKindOfOneColumn) {
    // The cut cases show the rule for the last row: with 4 rows, 7F 0A 05 claims ten fives, but
    // only rows 0 to 2 can take them, and the 09 after it fills row 3. A marker in the last row's
    // place is a plain value, which is why a single 7F decodes to 127 in a one-row table.
    const DecodeCase cases[] = {
        {"wide run at the start",
         kWide,
         5,
         {0x7F, 0xFF, 0x00, 0x03, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07},
         {5, 5, 5, 6, 7}},
        {"wide run up to the last row",
         kWide,
         5,
         {0xFF, 0xFF, 0x7F, 0xFF, 0x00, 0x03, 0x01, 0x00, 0x01, 0x00},
         {-1, 256, 256, 256, 256}},
        {"wide marker value as a run of one, then plainly in the last row",
         kWide,
         2,
         {0x7F, 0xFF, 0x00, 0x01, 0x7F, 0xFF, 0x7F, 0xFF},
         {32767, 32767}},
        {"narrow signed bytes", kNarrow, 3, {0xFF, 0x80, 0x7E}, {-1, -128, 126}},
        {"narrow marker value as a run of one, then plainly in the last row",
         kNarrow,
         2,
         {0x7F, 0x01, 0x7F, 0x7F},
         {127, 127}},
        {"narrow run count is unsigned",
         kNarrow,
         201,
         {0x7F, 0xC8, 0xFE, 0x03},
         [] {
             // The count byte 0xC8 must be taken as 200; as a signed byte it would be -56. The
             // value byte 0xFE stays signed and gives -2.
             std::vector<std::int16_t> v(200, -2);
             v.push_back(3);
             return v;
         }()},
        {"unsigned special column", kUnsigned0, 4, {0xFF, 0x7F, 0x02, 0xC8, 0x80}, {255, 200, 200, 128}},
        {"wide special column",
         kWide0,
         4,
         {0x00, 0x7F, 0x00, 0x02, 0x13, 0x88, 0x7F, 0xFF, 0x00, 0x7F},
         {5000, 5000, 32767, 127}},
        {"one row: only the last value, never a marker", kNarrow, 1, {0x7F}, {127}},
        {"no rows: no bytes", kWide, 0, {}, {}},
        {"run of zero fills nothing", kNarrow, 2, {0x7F, 0x00, 0x05, 0x01, 0x02}, {1, 2}},
        {"narrow run past the last row is cut there", kNarrow, 4, {0x7F, 0x0A, 0x05, 0x09}, {5, 5, 5, 9}, 1},
        {"wide run past the last row is cut there",
         kWide,
         3,
         {0x7F, 0xFF, 0x7F, 0xFF, 0x00, 0x04, 0x00, 0x08},
         {4, 4, 8},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableCodecStats stats;
        std::size_t consumed = 0;
        Table t = decodeTable(c.bytes, c.rows, 1, c.format, &stats, &consumed);
        // Holds for the cut and zero-length runs too: their value is read from the stream even
        // where it fills fewer rows than claimed, or none.
        EXPECT_EQ(consumed, c.bytes.size());
        EXPECT_EQ(t.rowCount, c.rows);
        EXPECT_EQ(fixture::column(t, 0), c.expected);
        // Counts runs, not lost rows: the run of ten cut to three adds 1.
        EXPECT_EQ(stats.clippedRuns, c.clipped);
    }
}

TEST(TableCodec, ACutRunLeavesTheStreamInStepForTheNextColumn) {
    // Column 0 claims a run of 200 in a table of 3 rows; column 1 follows right after it.
    Bytes bytes{0x7F, 0xC8, 0x04, 0x05, 0x01, 0x02, 0x03};
    TableCodecStats stats;
    std::vector<std::string> notes;
    // This test calls readTable itself because it also needs the notes, which decodeTable does not
    // pass on.
    ByteCursor cursor = cursorOver(bytes);
    Table t;
    std::string error;
    ASSERT_TRUE(readTable(cursor, 3, 2, kNarrow, t, &error, &stats, &notes)) << error;
    // The run fills rows 0 and 1 and the byte 0x05 is the last row. The 198 rows that did not fit
    // are dropped; if they were carried over, column 1 would start with fours.
    EXPECT_EQ(fixture::column(t, 0), (std::vector<std::int16_t>{4, 4, 5}));
    EXPECT_EQ(fixture::column(t, 1), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(cursor.position, bytes.size());
    EXPECT_EQ(stats.clippedRuns, 1);
    ASSERT_EQ(notes.size(), 1u);
    // The offset is that of the run's marker, and the cut length is the rows still open before the
    // last one: 3 - 1 = 2.
    EXPECT_EQ(notes[0], "column 0: run of 200 at byte 0 passes the last row (cut to 2)");
}

// The values go through the encoder and must give exactly these bytes; the same bytes are then
// decoded back to the values.
struct EncodeCase {
    const char* name;
    TableFormat format;
    std::vector<std::int16_t> values;
    Bytes expected;
};

// A run costs three bytes in narrow form and six in wide form, the same as three plain values, so
// it pays only from four on; at three the encoder keeps plain values. The marker value is the
// exception: before the last row it can't be written plainly, so it takes a run even when it
// stands alone.
TEST(TableCodec, EncodesRunsExactlyWhereTheyAreShorter) {
    const EncodeCase cases[] = {
        {"three equal bytes stay plain (a run costs as much)",
         kNarrow,
         {5, 5, 5, 9},
         {0x05, 0x05, 0x05, 0x09}},
        {"four equal bytes become a run", kNarrow, {5, 5, 5, 5, 9}, {0x7F, 0x04, 0x05, 0x09}},
        {"the last row is never part of a run", kNarrow, {5, 5, 5, 5, 5}, {0x7F, 0x04, 0x05, 0x05}},
        {"run at the end of the column",
         kNarrow,
         {1, 2, 3, 3, 3, 3, 3},
         {0x01, 0x02, 0x7F, 0x04, 0x03, 0x03}},
        {"narrow marker value goes as a run of one", kNarrow, {127, 1}, {0x7F, 0x01, 0x7F, 0x01}},
        {"narrow marker value in the last row goes plainly", kNarrow, {1, 127}, {0x01, 0x7F}},
        {"narrow marker values together go as one run", kNarrow, {127, 127, 0}, {0x7F, 0x02, 0x7F, 0x00}},
        {"unsigned marker value goes as a run of one", kUnsigned0, {127, 200}, {0x7F, 0x01, 0x7F, 0xC8}},
        {"wide marker value goes as a run of one",
         kWide,
         {32767, -1},
         {0x7F, 0xFF, 0x00, 0x01, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"wide marker value in the last row goes plainly", kWide, {0, 32767}, {0x00, 0x00, 0x7F, 0xFF}},
        {"three equal words stay plain", kWide, {7, 7, 7, 0}, {0, 7, 0, 7, 0, 7, 0, 0}},
        {"four equal words become a run", kWide, {7, 7, 7, 7, 0}, {0x7F, 0xFF, 0, 4, 0, 7, 0, 0}},
        {"wide special column: 127 is its marker",
         kWide0,
         {127, 32767},
         {0x00, 0x7F, 0x00, 0x01, 0x00, 0x7F, 0x7F, 0xFF}},
        {"wide special column: 32767 is a plain value", kWide0, {32767, 127}, {0x7F, 0xFF, 0x00, 0x7F}},
        {"one row", kWide, {32767}, {0x7F, 0xFF}},
        {"no rows", kWide, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t = singleColumn(c.values);
        Bytes bytes = encodeTable(t, c.format);
        EXPECT_EQ(bytes, c.expected);
        // Exact bytes alone would not show that encoder and decoder agree, so each case is also
        // read back.
        EXPECT_EQ(fixture::column(decodeTable(bytes, t.rowCount, 1, c.format), 0), c.values);
    }
}

TEST(TableCodec, SplitsRunsLongerThanTheirCountCanSay) {
    // 300 equal narrow values before the last row: a run of 255, then a run of 45.
    std::vector<std::int16_t> values(301, -3);
    // 255 + 45 = 300 rows, with 0x2D for 45 and 0xFD for -3; the final 0xFD is row 300, which
    // stands apart.
    Bytes bytes = encodeTable(singleColumn(values), kNarrow);
    EXPECT_EQ(bytes, (Bytes{0x7F, 0xFF, 0xFD, 0x7F, 0x2D, 0xFD, 0xFD}));
    // 257: a run of 255 and two plain values, which are shorter than a run of two.
    values.assign(258, 4);
    // Of the 258 values, 257 come before the last row. After the run of 255, two plain bytes cost
    // 2 where another run would cost 3. The last 0x04 is the final row.
    bytes = encodeTable(singleColumn(values), kNarrow);
    EXPECT_EQ(bytes, (Bytes{0x7F, 0xFF, 0x04, 0x04, 0x04, 0x04}));
    // A wide special column counts in int16: one run holds them all.
    bytes = encodeTable(singleColumn(values), kWide0);
    // The count 0x01 0x01 is 257, followed by the value 4 as a word and then the last row as a
    // word.
    EXPECT_EQ(bytes, (Bytes{0x00, 0x7F, 0x01, 0x01, 0x00, 0x04, 0x00, 0x04}));
}

namespace {
// The fewest bytes one column can take, by dynamic programming over every split into plain
// values and runs: the encoder must reach it.
std::size_t shortestColumn(const std::vector<std::int16_t>& v, int width, int countWidth, std::int16_t marker,
                           std::int32_t maxRun) {
    // With no rows there is no last value either, so the width must not be added.
    if (v.empty()) return 0;
    // The last row is always one plain value; it stays out of the search and its width is added at
    // the end.
    const std::size_t items = v.size() - 1;
    // Stands for a length that can't be reached. Half the maximum leaves room to add an item's
    // cost without wrapping round to a small number.
    const std::size_t kNone = std::numeric_limits<std::size_t>::max() / 2;
    // best[i] is the fewest bytes for the first i values. For the narrow column 5, 5, 5, 5, 9 it
    // grows 0, 1, 2, 3, 3, since a run of four costs 3; the last row makes the total 4.
    std::vector<std::size_t> best(items + 1, kNone);
    best[0] = 0;
    for (std::size_t i = 1; i <= items; ++i) {
        // The marker value has no plain form here, so only a run can reach past it.
        if (v[i - 1] != marker) best[i] = best[i - 1] + width;
        // Tries each run of k equal values that ends at value i. The first value that differs ends
        // the search, because longer runs would contain it too.
        for (std::size_t k = 1; k <= i && k <= static_cast<std::size_t>(maxRun); ++k) {
            if (v[i - k] != v[i - 1]) break;
            // A run is marker and value at the column's width plus the count: 3 bytes narrow, 6
            // wide.
            best[i] = std::min(best[i], best[i - k] + 2 * width + countWidth);
        }
    }
    return best[items] + width;
}
} // namespace

TEST(TableCodec, EncodesEveryColumnInTheFewestBytesAndDecodesItBack) {
    // A fixed seed, drawn from directly without a standard distribution, gives the same columns on
    // every run and every platform, so a failure can be repeated.
    std::mt19937 random(1234);
    // Widths, marker and longest run are written out by hand, so that shortestColumn does not
    // depend on what the codec derives from the format.
    struct Kind {
        TableFormat format;
        std::vector<std::int16_t> alphabet; // few values, so runs of every length occur
        int width, countWidth;
        std::int16_t marker;
        std::int32_t maxRun;
    };
    const Kind kinds[] = {
        {kNarrow, {0, 1, -1, 127, -128}, 1, 1, 127, 255},
        {kUnsigned0, {0, 127, 255, 3}, 1, 1, 127, 255},
        {kWide0, {127, 32767, -1, 5000}, 2, 2, 127, 32767},
        {kWide, {32767, -32768, 0, 240}, 2, 2, 32767, 32767},
    };
    for (const auto& kind : kinds) {
        for (int trial = 0; trial < 60; ++trial) {
            // From 1 to 700 rows; columns without rows are covered by the fixed cases.
            const std::int32_t rows = 1 + static_cast<std::int32_t>(random() % 700);
            std::vector<std::int16_t> values;
            while (static_cast<std::int32_t>(values.size()) < rows) {
                auto v = kind.alphabet[random() % kind.alphabet.size()];
                // Every third trial draws lengths up to 300, beyond the 255 a narrow count can
                // hold. The others stay at 6 or less, around the point where a run starts to pay.
                // Two draws of the same value in a row merge into a longer stretch.
                std::int32_t run = 1 + static_cast<std::int32_t>(random() % (trial % 3 == 0 ? 300 : 6));
                for (std::int32_t i = 0; i < run && static_cast<std::int32_t>(values.size()) < rows; ++i)
                    values.push_back(v);
            }
            SCOPED_TRACE(testing::Message() << "rows " << rows << " trial " << trial);
            Table t = singleColumn(values);
            Bytes bytes = encodeTable(t, kind.format);
            // Only the length is compared, since different splits can be equally short.
            EXPECT_EQ(bytes.size(),
                      shortestColumn(values, kind.width, kind.countWidth, kind.marker, kind.maxRun));
            std::size_t consumed = 0;
            TableCodecStats stats;
            EXPECT_EQ(fixture::column(decodeTable(bytes, rows, 1, kind.format, &stats, &consumed), 0),
                      values);
            EXPECT_EQ(consumed, bytes.size());
            // The encoder must not rely on the decoder's cutting: none of its runs may reach the
            // last row.
            EXPECT_EQ(stats.clippedRuns, 0);
        }
    }
}

TEST(TableCodec, WritesOnlyTheRowsAndColumnsAskedForAndZeroBeyondTheTable) {
    Table t = fixture::makeTable(2, {{1, 2}, {3, 4}});
    Bytes bytes;
    // Columns are written one after the other, so the rows 1, 2 and 3, 4 come out as 1, 3, 2, 4,
    // and the missing column becomes two zeros.
    writeTable(bytes, t, 2, 3, kNarrow); // a third column the table lacks
    EXPECT_EQ(bytes, (Bytes{1, 3, 2, 4, 0, 0}));
}

// ---- whole levels -------------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    bool withMap;
    bool withOverlay;
};
// Whether a level has a map is told to encoder and decoder by the caller, whereas the overlay is
// announced by a flag in the data. The three cases cover both choices.
const LevelCase kLevelCases[] = {
    {"map with overlay", true, true},
    {"map without overlay", true, false},
    {"no map layers", false, false},
};

TEST(LevelCodec, EncodedLevelsDecodeToTheSameValuesAndEncodeToTheSameBytes) {
    for (const auto& c : kLevelCases) {
        SCOPED_TRACE(c.name);
        auto level = fixture::smallLevel(c.withMap, c.withOverlay);
        std::string error;
        // Comes before encodeLevel, which returns only bytes and has no way to report a value that
        // does not fit.
        ASSERT_TRUE(checkLevelEncodable(level.data, level.pictureIds, c.withMap, &error)) << error;
        Bytes bytes = encodeLevel(level.data, level.pictureIds, c.withMap);

        LevelData decoded;
        std::vector<std::uint16_t> pictures;
        LevelDecodeReport report;
        ASSERT_TRUE(decodeLevel(bytes, c.withMap, decoded, pictures, &error, &report)) << error;
        std::string why;
        EXPECT_TRUE(fixture::sameLevel(level.data, decoded, c.withMap, &why)) << why;
        EXPECT_EQ(pictures, level.pictureIds);
        EXPECT_EQ(decoded.hasMap, c.withMap);
        // Without an overlay the decoded cells must stay an empty table, not one filled with
        // zeros.
        EXPECT_EQ(decoded.overlayCells.empty(), !c.withOverlay);
        EXPECT_TRUE(report.endedAtLastByte());
        EXPECT_EQ(report.bytesRead, bytes.size());
        EXPECT_EQ(report.tables.clippedRuns, 0);
        // Makes sure that the fixture really exercises the run coding; with plain values only,
        // this test would prove much less.
        EXPECT_GT(report.tables.runs, 0);

        // Encoding is repeatable: decoded values lead to the same choice of runs as the original
        // ones.
        EXPECT_EQ(encodeLevel(decoded, pictures, c.withMap), bytes);
    }
}

TEST(LevelCodec, TextsAreBytesWidenedOneToOneAndZeroTerminated) {
    auto level = fixture::smallLevel(false, false);
    Bytes bytes = encodeLevel(level.data, level.pictureIds, false);
    // The texts follow the header: count 4, then "Warrior".
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 15),
              (Bytes{0, 4, 0, 7, 'W', 'a', 'r', 'r', 'i', 'o', 'r'}));

    LevelData decoded;
    std::vector<std::uint16_t> pictures;
    ASSERT_TRUE(decodeLevel(bytes, false, decoded, pictures, nullptr));
    ASSERT_EQ(decoded.textCount, 4);
    EXPECT_EQ(decoded.texts[1][0], u'\0'); // an empty text is an empty string, not none
    // The byte 0xE9 is above 127 and must widen as unsigned; sign extension would give 0xFFE9. The
    // zero at index 3 is added by the decoder.
    const char16_t* accented = decoded.texts[3].get();
    EXPECT_EQ(accented[0], char16_t{0xE9});
    EXPECT_EQ(accented[1], u't');
    EXPECT_EQ(accented[3], u'\0');
    EXPECT_EQ(fixture::narrow(decoded.texts[2].get()), "Welcome to the village.\nTalk to the elder.");
}

TEST(LevelCodec, ReadsTheHeaderAndTrailerAsUnsignedBytes) {
    auto level = fixture::smallLevel(false, false);
    // 200 and 254 would come back as -56 and -2 from a signed read. They sit in the first and the
    // last byte of the resource, so both ends of the layout are checked as well.
    level.data.formatTag = 200;
    level.data.trailer[12] = 254;
    Bytes bytes = encodeLevel(level.data, level.pictureIds, false);
    EXPECT_EQ(bytes[0], 200);
    EXPECT_EQ(bytes.back(), 254);
    LevelData decoded;
    std::vector<std::uint16_t> pictures;
    ASSERT_TRUE(decodeLevel(bytes, false, decoded, pictures, nullptr));
    EXPECT_EQ(decoded.formatTag, 200);
    EXPECT_EQ(decoded.trailer[12], 254);
    // Not set by this test: the fixture's own trailer already holds 255 here.
    EXPECT_EQ(decoded.trailer[9], 255);
}

TEST(LevelCodec, TheMapOfAnotherResourceJoinsALevelReadWithoutOne) {
    auto withMap = fixture::smallLevel(true, true);
    Bytes mapResource = encodeLevel(withMap.data, withMap.pictureIds, true);

    auto other = fixture::smallLevel(false, false);
    other.data.levelNumber = 1;
    other.data.texts[0] = fixture::makeText("Rogue");
    // Encoded without the map, so its texts follow directly after the header and it must be
    // decoded with the same setting.
    Bytes classResource = encodeLevel(other.data, other.pictureIds, false);

    LevelData level;
    std::vector<std::uint16_t> pictures;
    std::string error;
    ASSERT_TRUE(decodeLevel(classResource, false, level, pictures, &error)) << error;
    EXPECT_FALSE(level.hasMap);
    EXPECT_TRUE(level.mapCells.empty());

    LevelDecodeReport report;
    // Reads only the map part of the other resource into a level that is already filled. The texts
    // show it: "Rogue" must survive although the map's resource says "Warrior".
    ASSERT_TRUE(decodeLevelMap(mapResource, level, &error, &report)) << error;
    EXPECT_TRUE(level.hasMap);
    auto expected = fixture::smallLevel(true, true);
    expected.data.texts[0] = fixture::makeText("Rogue"); // the rest stays the level's own
    std::string why;
    EXPECT_TRUE(fixture::sameLevel(expected.data, level, true, &why)) << why;
    EXPECT_EQ(level.mapValuesPerRow, 8);
    EXPECT_EQ(level.mapRows, 3);
    EXPECT_EQ(level.hasOverlay, 1);
    EXPECT_EQ(level.overlayCells[1][2], 19);
    EXPECT_EQ(level.mapCells[0][1], 0);

    // Nothing after the map is read.
    Bytes mapOnly;
    writeTable(mapOnly, withMap.data.mapCells, 3, 8, kMapCellsFormat);
    Bytes overlayOnly;
    // An overlay row has half as many columns as a map row has values, 4 for 8.
    writeTable(overlayOnly, withMap.data.overlayCells, 3, 4, kOverlayCellsFormat);
    // The header (4), the two map sizes (4), the cells, the overlay flag (1) and the overlay's
    // cells. The texts and tables behind them are not counted, so the report ends before the
    // resource does.
    EXPECT_EQ(report.bytesRead, 4 + 4 + mapOnly.size() + 1 + overlayOnly.size());
}

TEST(LevelCodec, TrailingBytesAreNoErrorButAreReported) {
    auto level = fixture::smallLevel(true, true);
    Bytes bytes = encodeLevel(level.data, level.pictureIds, true);
    const std::size_t size = bytes.size();
    bytes.insert(bytes.end(), {1, 2, 3});
    LevelData decoded;
    std::vector<std::uint16_t> pictures;
    LevelDecodeReport report;
    // The level itself is complete, so the decode succeeds; only the report tells that three bytes
    // were left over.
    ASSERT_TRUE(decodeLevel(bytes, true, decoded, pictures, nullptr, &report));
    EXPECT_FALSE(report.endedAtLastByte());
    EXPECT_EQ(report.bytesRead, size);
    EXPECT_EQ(report.size, size + 3);
}

TEST(LevelCodec, LevelsThatCannotBeEncodedFaithfullyAreNamed) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*spoil)(fixture::Level&);
        const char* expected;
    };
    // Each case breaks one thing and expects its place and value in the message. The limits depend
    // on the column: 128 is one too many for the signed tile type column 1, while -1 is refused in
    // the unsigned column 0 of the animations.
    const Case cases[] = {
        {"header byte", [](fixture::Level& l) { l.data.levelNumber = 256; }, "levelNumber: 256"},
        {"trailer byte", [](fixture::Level& l) { l.data.trailer[4] = -1; }, "trailer 4: -1"},
        {"count", [](fixture::Level& l) { l.data.kindCount = 9; }, "kinds: count 9 but 3 present"},
        {"text count", [](fixture::Level& l) { l.data.textCount = 2; }, "texts: count 2 but 4 present"},
        {"wide character", [](fixture::Level& l) { l.data.texts[2][3] = 0x263A; },
         "texts: text 2 character 3"},
        {"signed byte", [](fixture::Level& l) { l.data.tileTypes[1][1] = 128; },
         "tileTypes: row 1 column 1 value 128"},
        {"unsigned byte", [](fixture::Level& l) { l.data.animations[0][0] = -1; },
         "animations: row 0 column 0 value -1"},
        {"column count", [](fixture::Level& l) { l.data.kinds = fixture::makeTable(3, 4, 0); },
         "kinds: the table is 3 x 4, 3 x 5 expected"},
        {"picture list", [](fixture::Level& l) { l.pictureIds.pop_back(); },
         "pictureIds: 7 entries, 8 expected"},
        {"odd map width", [](fixture::Level& l) { l.data.mapValuesPerRow = 7; }, "mapValuesPerRow: 7"},
        {"map shape", [](fixture::Level& l) { l.data.mapRows = 2; },
         "mapCells: the table is 3 x 8, 2 x 8 expected"},
        {"overlay shape", [](fixture::Level& l) { l.data.overlayCells.reset(); },
         "overlayCells: the table is 0 x 0, 3 x 4 expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that the damage of one does not hide the next.
        auto level = fixture::smallLevel(true, true);
        c.spoil(level);
        std::string error;
        EXPECT_FALSE(checkLevelEncodable(level.data, level.pictureIds, true, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // Wide columns take any int16, and the map is not looked at without it.
    auto level = fixture::smallLevel(true, true);
    // Both ends of int16 fit because these two columns are stored as words.
    level.data.kinds[1][1] = -32768;
    level.data.entities[0][3] = 32767;
    // The same width is refused in the cases above; it passes here only because the check is told
    // that no map will be written.
    level.data.mapValuesPerRow = 7;
    std::string error;
    EXPECT_TRUE(checkLevelEncodable(level.data, level.pictureIds, false, &error)) << error;
}
