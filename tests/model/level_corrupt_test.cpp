// Malformed level resources: every truncation, counts beyond the end or out of range, bad map
// sizes, bad runs. The decoder refuses them with the section, the problem and the byte offset,
// keeps nothing of them, and never reads or writes out of bounds (the suite runs under ASan).

#include "model/level_data.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace level_format;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A start is the offset of the section's first byte, which for counted tables is the count and not
// the first item.
struct Section {
    std::string name;
    std::size_t start;
};

// The length depends on the runs the encoder chooses, so it is measured by encoding. The row count
// that precedes a table in a level is not included.
std::size_t tableBytes(const Table& table, std::int32_t columns, const TableFormat& format) {
    Bytes out;
    writeTable(out, table, table.rowCount, columns, format);
    return out.size();
}

// Where each section of an encoded fixture begins, in order; the error of a decode that stops in
// a section names it.
std::vector<Section> sectionsOf(const fixture::Level& level, bool withMap) {
    // Rebuilds the layout by adding up lengths in the order of the resource. A change in that
    // order or in a field's size must be made here as well.
    const LevelData& d = level.data;
    std::vector<Section> out;
    std::size_t at = 0;
    out.push_back({"header", at});
    at += kHeaderSize;
    if (withMap) {
        out.push_back({"map", at});
        // Two words, the values per row and the number of rows.
        at += 4;
        out.push_back({"mapCells", at});
        at += tableBytes(d.mapCells, d.mapValuesPerRow, kMapCellsFormat);
        // The flag is a section of its own, so a cut just before it is reported under this name
        // and not as mapCells.
        out.push_back({"hasOverlay", at});
        at += 1;
        if (d.hasOverlay) {
            out.push_back({"overlayCells", at});
            at += tableBytes(d.overlayCells, d.mapValuesPerRow / 2, kOverlayCellsFormat);
        }
    }
    out.push_back({"texts", at});
    // The text count; each text then takes a two-byte length and one byte per character, so an
    // empty text still takes two bytes.
    at += 2;
    for (auto& t : d.texts)
        at += 2 + fixture::narrow(t.get()).size();
    out.push_back({"tileTypes", at});
    at += 2 + tableBytes(d.tileTypes, kTileTypeColumns, kTileTypesFormat);
    out.push_back({"animations", at});
    at += 2 + tableBytes(d.animations, kAnimationColumns, kAnimationsFormat);
    out.push_back({"pictureIds", at});
    // Two bytes per picture, with no count in front of them.
    at += 2 * level.pictureIds.size();
    out.push_back({"kinds", at});
    at += 2 + tableBytes(d.kinds, kKindColumns, kKindsFormat);
    out.push_back({"entities", at});
    at += 2 + tableBytes(d.entities, kEntityColumns, kEntitiesFormat);
    // The trailer's length is not added here; the truncation test adds it to check the whole sum.
    out.push_back({"trailer", at});
    return out;
}

std::size_t startOf(const std::vector<Section>& sections, const std::string& name) {
    for (auto& s : sections)
        if (s.name == name) return s.start;
    // Records a failure without stopping, since a function that returns a value can't use ASSERT.
    // The 0 returned then points at the header.
    ADD_FAILURE() << "no section " << name;
    return 0;
}

// Overwrites a big-endian word in place, so both bytes must already exist. Going through uint16
// keeps the bit pattern of negative numbers: -3 becomes 0xFFFD, written as FF FD.
void put16(Bytes& bytes, std::size_t at, std::int32_t value) {
    bytes[at] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// A decode into outputs that hold a sentinel; a refusal must leave them as they were.
struct Attempt {
    bool ok = false;
    std::string error;
    LevelData level;
    // The braces make a list with the single entry 42, not 42 entries.
    std::vector<std::uint16_t> pictures{42};
    LevelDecodeReport report;
};

// Checks the promise about untouched outputs on every refusal, so the tests that use it need not
// repeat it. On success the sentinels must have been replaced by the decoded level.
Attempt attempt(std::span<const std::uint8_t> bytes, bool withMap) {
    Attempt a;
    a.level.levelNumber = 77;
    a.level.texts.push_back(fixture::makeText("kept"));
    a.ok = decodeLevel(bytes, withMap, a.level, a.pictures, &a.error, &a.report);
    if (!a.ok) {
        EXPECT_EQ(a.level.levelNumber, 77);
        EXPECT_EQ(a.level.texts.size(), 1u);
        EXPECT_EQ(a.pictures, std::vector<std::uint16_t>{42});
    }
    return a;
}

} // namespace

TEST(CorruptLevel, EveryTruncationIsRefusedNamingTheSectionItStopsIn) {
    const struct {
        const char* name;
        bool withMap, withOverlay;
    } cases[] = {{"map and overlay", true, true}, {"map only", true, false}, {"no map", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = fixture::smallLevel(c.withMap, c.withOverlay);
        Bytes bytes = encodeLevel(level.data, level.pictureIds, c.withMap);
        auto sections = sectionsOf(level, c.withMap);
        // Ties sectionsOf to the encoder: if the sum does not match the real size, the names
        // expected below would be wrong.
        ASSERT_EQ(sections.back().start + kTrailerSize, bytes.size());

        std::size_t s = 0;
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // Moves on to the last section that starts at or before the cut. At n = 4 the header
            // is complete and nothing of the next section is there, so the error must name that
            // next section. As n only grows, s never has to go back.
            while (s + 1 < sections.size() && sections[s + 1].start <= n)
                ++s;
            SCOPED_TRACE(testing::Message() << "cut at " << n << " in " << sections[s].name);
            // An exact copy, so ASan sees any read past the cut.
            Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            Attempt a = attempt(cut, c.withMap);
            ASSERT_FALSE(a.ok);
            // rfind with position 0 tests whether the message starts with the section's name.
            EXPECT_EQ(a.error.rfind(sections[s].name + ": ", 0), 0u) << a.error;
            EXPECT_NE(a.error.find("byte "), std::string::npos) << a.error;
        }
        // The whole resource must pass, or the refusals above could have another cause than the
        // cut.
        EXPECT_TRUE(attempt(bytes, c.withMap).ok);
    }
}

TEST(CorruptLevel, CountsOutOfRangeOrBeyondTheEndAreRefusedBeforeAnythingIsAllocated) {
    auto level = fixture::smallLevel(true, true);
    const Bytes good = encodeLevel(level.data, level.pictureIds, true);
    const auto sections = sectionsOf(level, true);
    const std::size_t texts = startOf(sections, "texts");
    const std::size_t text2 = texts + 2 + (2 + 7) + (2 + 0); // after "Warrior" and the empty text
    const std::size_t map = startOf(sections, "map");

    // The least sizes come from the longest possible runs. With 30000 rows, 29999 precede the last
    // one; a narrow column needs 118 runs of up to 255, so 118 * 3 + 1 = 355 bytes, and four
    // columns need 1420. A wide column manages with one run and the last word, 6 + 2 = 8, which
    // gives 1428 for the kinds. Texts need at least their two-byte length, hence 60000.
    const struct {
        const char* name;
        std::size_t at;
        std::int32_t value;
        std::string expected;
    } cases[] = {
        {"text count beyond the end", texts, 30000,
         "texts: 30000 texts need at least 60000 bytes, " + std::to_string(good.size() - texts - 2) +
             " left at byte " + std::to_string(texts + 2)},
        {"text count negative", texts, -1,
         "texts: count -1 at byte " + std::to_string(texts) + " is not from 0 to 30000"},
        {"text count above the maximum", texts, 32767, "texts: count 32767 at byte " + std::to_string(texts)},
        {"text length beyond the end", text2, 600,
         "texts: text 2 length 600 at byte " + std::to_string(text2) + " runs past the end"},
        {"text length negative", text2, -2,
         "texts: text 2 length -2 at byte " + std::to_string(text2) + " is negative"},
        {"tile type rows beyond the end", startOf(sections, "tileTypes"), 30000,
         "tileTypes: 30000 rows of 4 columns need at least 1420 bytes"},
        {"animation count negative", startOf(sections, "animations"), -5, "animations: count -5 at byte"},
        {"kind rows beyond the end", startOf(sections, "kinds"), 30000,
         "kinds: 30000 rows of 5 columns need at least 1428 bytes"},
        {"entity count above the maximum", startOf(sections, "entities"), 30001, "entities: count 30001"},
        {"entity count negative", startOf(sections, "entities"), -32768, "entities: count -32768"},
        {"odd map width", map, 7, "map: mapValuesPerRow 7 at byte 4 is not an even number from 2 to 272"},
        {"no map width", map, 0, "map: mapValuesPerRow 0 at byte 4"},
        {"map too wide", map, 274, "map: mapValuesPerRow 274 at byte 4"},
        {"no map rows", map + 2, 0, "map: mapRows 0 at byte 6 is not from 1 to 136"},
        {"negative map rows", map + 2, -1, "map: mapRows -1 at byte 6"},
        {"map too high", map + 2, 137, "map: mapRows 137 at byte 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the intact bytes each time, so that just one word is wrong.
        Bytes bytes = good;
        put16(bytes, c.at, c.value);
        Attempt a = attempt(bytes, true);
        ASSERT_FALSE(a.ok);
        // Only the start of the message is compared, since some cases leave out its end.
        EXPECT_EQ(a.error.rfind(c.expected, 0), 0u) << a.error;
    }
}

TEST(CorruptLevel, ATableAtTheLeastBytesItsRowsNeedIsReadAndOneByteLessIsRefused) {
    struct Case {
        const char* name;
        std::int32_t columns;
        TableFormat format;
    };
    const Case cases[] = {{"tile types", kTileTypeColumns, kTileTypesFormat},
                          {"kinds", kKindColumns, kKindsFormat},
                          {"entities", kEntityColumns, kEntitiesFormat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal values everywhere give the longest runs, and so the shortest table that this many
        // rows can have.
        Table all = fixture::makeTable(kMaxRows, c.columns, 9);
        Bytes bytes;
        writeTable(bytes, all, kMaxRows, c.columns, c.format);
        ByteCursor cursor{bytes, 0};
        Table t;
        std::string error;
        ASSERT_TRUE(readTable(cursor, kMaxRows, c.columns, c.format, t, &error)) << error;
        // The bound must not be too strict: a table of exactly the least size is valid.
        EXPECT_EQ(t.values, all.values);

        bytes.pop_back();
        cursor = ByteCursor{bytes, 0};
        Table untouched = fixture::makeTable(1, 1, 5);
        EXPECT_FALSE(readTable(cursor, kMaxRows, c.columns, c.format, untouched, &error));
        // The popped byte is added back, so the bound in the message must equal the size the
        // encoder produced.
        EXPECT_NE(error.find("need at least " + std::to_string(bytes.size() + 1) + " bytes"),
                  std::string::npos)
            << error;
        // The refusal comes before the first item is read, so neither the cursor nor the output
        // table has changed.
        EXPECT_EQ(cursor.position, 0u);
        EXPECT_EQ(untouched.values, std::vector<std::int16_t>{5});
    }
}

TEST(CorruptLevel, RunsAreCutAtTheLastRowAndNegativeRunsAreRefused) {
    // Entity column 0 all 1: the table starts with a run of 5 (rows 0 to 4), then the last row.
    auto level = fixture::smallLevel(true, true);
    // With column 0 all equal, the encoder must open the table with one run whose position and
    // length are known.
    for (std::int32_t r = 0; r < level.data.entityCount; ++r)
        level.data.entities[r][0] = 1;
    const Bytes good = encodeLevel(level.data, level.pictureIds, true);
    // Skips the two-byte row count, so this is the offset of the run's marker.
    const std::size_t run = startOf(sectionsOf(level, true), "entities") + 2;
    ASSERT_EQ(Bytes(good.begin() + run, good.begin() + run + 6), (Bytes{0x7F, 0xFF, 0x00, 0x05, 0x00, 0x01}));

    // 6 is the first count that reaches into the last row, and 32767 is the largest a signed word
    // can hold.
    for (std::int32_t count : {6, 40, 32767}) {
        SCOPED_TRACE(count);
        Bytes bytes = good;
        // The count follows the two-byte marker.
        put16(bytes, run + 2, count);
        Attempt a = attempt(bytes, true);
        ASSERT_TRUE(a.ok) << a.error;
        std::string why;
        // Cut to 5 rows the run is what it was before the damage, and the last row is read from
        // its own word, so the level comes out unchanged.
        EXPECT_TRUE(fixture::sameLevel(level.data, a.level, true, &why)) << why;
        EXPECT_EQ(a.report.tables.clippedRuns, 1);
        ASSERT_EQ(a.report.notes.size(), 1u);
        EXPECT_EQ(a.report.notes[0], "entities: column 0: run of " + std::to_string(count) + " at byte " +
                                         std::to_string(run) + " passes the last row (cut to 5)");
        EXPECT_TRUE(a.report.endedAtLastByte());
    }

    Bytes bytes = good;
    // A wide count is signed. Unlike a run that is too long, a negative one is not cut but makes
    // the whole decode fail.
    put16(bytes, run + 2, -3);
    Attempt a = attempt(bytes, true);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error,
              "entities: column 0: run of -3 at byte " + std::to_string(run) + " has a negative count");
}

TEST(CorruptLevel, AMapThatIsRefusedLeavesTheLevelAsItWas) {
    auto withMap = fixture::smallLevel(true, true);
    Bytes bytes = encodeLevel(withMap.data, withMap.pictureIds, true);
    auto level = fixture::smallLevel(false, false);
    // 0 and 3 stop inside the four header bytes and 5 inside the map's sizes; 20 and 40 get
    // further, when part of the map has already been read.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{5}, std::size_t{20}, std::size_t{40}}) {
        SCOPED_TRACE(n);
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error;
        EXPECT_FALSE(decodeLevelMap(cut, level.data, &error));
        EXPECT_FALSE(error.empty());
        // The level had no map before, so a half-read one must not show in the flag, the sizes or
        // the cells.
        EXPECT_FALSE(level.data.hasMap);
        EXPECT_EQ(level.data.mapRows, 0);
        EXPECT_TRUE(level.data.mapCells.empty());
    }
}

// Every byte of a fixture replaced by values that matter to the codec (markers, signs, extremes):
// each result is either a clean refusal or a level that encodes and decodes to itself.
TEST(CorruptLevel, SingleByteDamageAnywhereIsRefusedOrDecodesConsistently) {
    for (bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "with map" : "without map");
        auto level = fixture::smallLevel(withMap, withMap);
        const Bytes good = encodeLevel(level.data, level.pictureIds, withMap);
        int refused = 0;
        for (std::size_t at = 0; at < good.size(); ++at) {
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                // Writing the same value again would only test the intact level.
                if (good[at] == value) continue;
                Bytes bytes = good;
                bytes[at] = value;
                Attempt a = attempt(bytes, withMap);
                if (!a.ok) {
                    ++refused;
                    EXPECT_FALSE(a.error.empty());
                    continue;
                }
                // Not compared with the damaged bytes: they may contain cut runs or longer codings
                // than needed, which the encoder writes differently.
                Bytes again = encodeLevel(a.level, a.pictures, withMap);
                LevelData back;
                std::vector<std::uint16_t> pictures;
                std::string error;
                ASSERT_TRUE(decodeLevel(again, withMap, back, pictures, &error))
                    << "byte " << at << ": " << error;
                // From the first encoding on, nothing may change any more: decoding and encoding
                // again must give the same bytes.
                EXPECT_EQ(encodeLevel(back, pictures, withMap), again) << "byte " << at;
            }
        }
        // Shows that the sweep did reach the refusal path, in both forms of the level.
        EXPECT_GT(refused, 0);
    }
}
