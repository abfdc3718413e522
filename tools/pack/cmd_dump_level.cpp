// quillmoor-pack dump-level: the decoded contents of one level resource, as text or JSON.
#include "commands.h"

#include "base/utf8.h"
#include "model/level_data.h"
#include "pack_builder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Decodes one level file and prints it, either as text tables or as JSON. runDumpLevel reads the
// bytes and calls decodeLevel, which fills the LevelData, the picture numbers and a report on how
// the decoding went; printText or levelJson then turns those three into output. Unless the user
// chose, the level is tried with map layers first and then without, and the result that fits the
// file better is shown. The dump goes to stdout, while remarks on how the file was read go to
// stderr.
constexpr const char* kUsage = "usage: quillmoor-pack dump-level FILE [--map|--no-map] [--json]\n"
                               "  without --map or --no-map, map layers are tried first, then none\n";

// A level text as it would be typed: printable ASCII as it is, the rest escaped.
std::string quoted(const char16_t* text) {
    std::string out = "\"";
    // A null text gives the same empty pair of quotes as a text of no characters.
    for (; text && *text; ++text) {
        const char16_t c = *text;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // Two hex digits make four characters, which fit buf with their terminator: a tab
            // prints as \x09, and 0xE9 as \xE9.
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c & 0xFF));
            out += buf;
        }
    }
    return out + "\"";
}

// Prints a heading, a line of column numbers and then the rows, each with its own number in front.
// For a table without rows the heading gives 0 columns, whatever columnCount holds, and nothing
// follows it.
void printTable(const char* name, const Table& table) {
    std::printf("%s: %d rows x %d columns\n", name, table.rowCount, table.rowCount ? table.columnCount : 0);
    if (table.rowCount == 0) return;
    std::printf("  %5s", "row");
    for (std::int32_t c = 0; c < table.columnCount; ++c)
        std::printf(" %6d", c);
    std::printf("\n");
    for (std::int32_t r = 0; r < table.rowCount; ++r) {
        std::printf("  %5d", r);
        for (std::int32_t c = 0; c < table.columnCount; ++c)
            std::printf(" %6d", table[r][c]);
        std::printf("\n");
    }
}

// Prints the level section by section. readMap must say how the level was really decoded, not what
// was first asked for: it decides whether the map header, the cells and the overlay are printed at
// all.
void printText(const std::string& path, std::size_t size, bool readMap, const LevelData& level,
               const std::vector<std::uint16_t>& pictureIds, const LevelDecodeReport& report) {
    std::printf("%s: %zu bytes, %s\n", path.c_str(), size,
                readMap ? "map layers read" : "no map layers read");
    std::printf("header: formatTag %d, levelNumber %d, overlaySheetRow %d, frameSheetRow %d\n",
                level.formatTag, level.levelNumber, level.overlaySheetRow, level.frameSheetRow);
    if (readMap)
        std::printf("map: mapValuesPerRow %d (%d cells across), mapRows %d, hasOverlay %d\n",
                    level.mapValuesPerRow, level.mapValuesPerRow / 2, level.mapRows, level.hasOverlay);

    std::printf("texts: %d\n", level.textCount);
    for (std::size_t i = 0; i < level.texts.size(); ++i)
        std::printf("  %5zu %s\n", i, quoted(level.texts[i].get()).c_str());

    printTable("tileTypes", level.tileTypes);
    printTable("animations", level.animations);

    std::printf("pictureIds: %zu (%d tile types, %d animation sheets)\n", pictureIds.size(),
                level.tileTypeCount, level.animationCount);
    for (std::size_t i = 0; i < pictureIds.size(); ++i) {
        // pictureIds is one list with the tile types first and the animation sheets after them.
        // With 12 tile types, index 11 is "tile type 11" and index 12 is "sheet 0".
        const bool tile = i < static_cast<std::size_t>(level.tileTypeCount);
        std::printf("  %5zu %-16s %u\n", i,
                    (tile ? "tile type " + std::to_string(i)
                          : "sheet " + std::to_string(i - static_cast<std::size_t>(level.tileTypeCount)))
                        .c_str(),
                    pictureIds[i]);
    }

    printTable("kinds", level.kinds);
    printTable("entities", level.entities);

    if (readMap) {
        std::printf("mapCells: %d rows x %d cells (tile type/occupant row)\n", level.mapRows,
                    level.mapValuesPerRow / 2);
        for (std::int32_t r = 0; r < level.mapCells.rowCount; ++r) {
            std::printf("  %5d", r);
            // Steps over pairs: 6 columns give the cells at 0, 2 and 4. Testing c + 1 keeps the
            // second read of a pair inside the row.
            for (std::int32_t c = 0; c + 1 < level.mapCells.columnCount; c += 2)
                std::printf(" %3d/%-3d", level.mapCells[r][c], level.mapCells[r][c + 1]);
            std::printf("\n");
        }
        if (level.hasOverlay) {
            std::printf("overlayCells: %d rows x %d cells\n", level.overlayCells.rowCount,
                        level.overlayCells.columnCount);
            // The overlay has one value a cell, so its columns are not halved as those of the map
            // are.
            for (std::int32_t r = 0; r < level.overlayCells.rowCount; ++r) {
                std::printf("  %5d", r);
                for (std::int32_t c = 0; c < level.overlayCells.columnCount; ++c)
                    std::printf(" %4d", level.overlayCells[r][c]);
                std::printf("\n");
            }
        } else {
            std::printf("overlayCells: none\n");
        }
    }

    std::printf("trailer:");
    for (auto v : level.trailer)
        std::printf(" %d", v);
    std::printf("\n");

    const auto& t = report.tables;
    std::printf("runs: %lld runs fill %lld values, %lld plain values, longest run %d\n",
                static_cast<long long>(t.runs), static_cast<long long>(t.runValues),
                static_cast<long long>(t.plainValues), t.longestRun);
    for (auto& note : report.notes)
        std::printf("note: %s\n", note.c_str());
    // There can be more clipped runs than notes, and the surplus gets one line: 12 clipped runs
    // with 8 notes print "4 more runs". The size is cast to a signed type so that the comparison
    // and the subtraction are both signed.
    if (t.clippedRuns > static_cast<std::int64_t>(report.notes.size()))
        std::printf("note: %lld more runs pass the last row\n",
                    static_cast<long long>(t.clippedRuns - static_cast<std::int64_t>(report.notes.size())));
    // Bytes left over after the trailer are not an error here. They do hint that the file was read
    // in the wrong mode, which is why runDumpLevel looks at the same flag when it chooses between
    // its two tries.
    if (report.endedAtLastByte())
        std::printf("decoding ended at the last byte (%zu of %zu bytes read)\n", report.bytesRead,
                    report.size);
    else
        std::printf("decoding ended at byte %zu of %zu: %zu bytes after the trailer not read\n",
                    report.bytesRead, report.size, report.size - report.bytesRead);
}

// Gives an array of rows, each an array of numbers, so 2 rows of 3 columns become
// [[a,b,c],[d,e,f]]. A table without rows becomes [].
nlohmann::ordered_json tableJson(const Table& table) {
    auto rows = nlohmann::ordered_json::array();
    for (std::int32_t r = 0; r < table.rowCount; ++r) {
        auto row = nlohmann::ordered_json::array();
        for (std::int32_t c = 0; c < table.columnCount; ++c)
            row.push_back(table[r][c]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// ordered_json keeps its keys in the order they are set, so the order of these lines is the order
// of the output. Unlike printText this does not get readMap, and the map keys are written for
// every level, even one read without map layers.
nlohmann::ordered_json levelJson(const LevelData& level, const std::vector<std::uint16_t>& pictureIds,
                                 const LevelDecodeReport& report) {
    nlohmann::ordered_json j;
    j["formatTag"] = level.formatTag;
    j["levelNumber"] = level.levelNumber;
    j["overlaySheetRow"] = level.overlaySheetRow;
    j["frameSheetRow"] = level.frameSheetRow;
    j["mapValuesPerRow"] = level.mapValuesPerRow;
    j["mapRows"] = level.mapRows;
    j["mapCells"] = tableJson(level.mapCells);
    j["hasOverlay"] = level.hasOverlay;
    j["overlayCells"] = tableJson(level.overlayCells);
    j["textCount"] = level.textCount;
    auto texts = nlohmann::ordered_json::array();
    // The level holds its texts as char16_t, while the JSON library keeps strings as UTF-8 and by
    // default throws from dump() on bytes that are not valid UTF-8.
    for (auto& t : level.texts)
        texts.push_back(toUtf8(t.get()));
    j["texts"] = std::move(texts);
    j["tileTypeCount"] = level.tileTypeCount;
    j["tileTypes"] = tableJson(level.tileTypes);
    j["animationCount"] = level.animationCount;
    j["animations"] = tableJson(level.animations);
    j["pictureIds"] = pictureIds;
    j["kindCount"] = level.kindCount;
    j["kinds"] = tableJson(level.kinds);
    j["entityCount"] = level.entityCount;
    j["entities"] = tableJson(level.entities);
    j["trailer"] = level.trailer;
    j["endedAtLastByte"] = report.endedAtLastByte();
    j["bytesRead"] = report.bytesRead;
    j["size"] = report.size;
    return j;
}

int runDumpLevel(const std::vector<std::string>& args) {
    std::string path;
    // readMap alone cannot tell a default from a choice, so mapGiven records that the user
    // decided; the second try below is then skipped. If both --map and --no-map are given, the
    // last one counts.
    bool readMap = true, json = false, mapGiven = false;
    for (const auto& a : args) {
        if (a == "--map") {
            readMap = mapGiven = true;
        } else if (a == "--no-map") {
            readMap = false;
            mapGiven = true;
        } else if (a == "--json") {
            json = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "dump-level: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        } else if (path.empty()) {
            path = a;
        } else {
            std::fprintf(stderr, "dump-level: one FILE only\n%s", kUsage);
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!packbuild::readFile(path, bytes, &why)) {
        std::fprintf(stderr, "dump-level: %s\n", why.c_str());
        return 1;
    }
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    LevelDecodeReport report;
    std::string error;
    bool read = decodeLevel(bytes, readMap, level, pictureIds, &error, &report);
    // Only the class-0 resources carry the map; unless told, a resource that does not read whole
    // with map layers is read without them.
    if (!mapGiven && (!read || !report.endedAtLastByte())) {
        // The second try has its own objects, so the first result is still whole if this one turns
        // out no better.
        LevelData plain;
        std::vector<std::uint16_t> plainIds;
        LevelDecodeReport plainReport;
        std::string plainError;
        // The second try wins if it ends at the last byte, or if it reads at all where the first
        // failed. When both read but both stop early, the first is kept without a message, and the
        // dump itself shows how many bytes were left.
        if (decodeLevel(bytes, false, plain, plainIds, &plainError, &plainReport) &&
            (plainReport.endedAtLastByte() || !read)) {
            std::fprintf(stderr, "dump-level: %s: read without map layers (with them: %s)\n", path.c_str(),
                         read ? "it does not end at its last byte" : error.c_str());
            // All three results have to be replaced together, and readMap with them, or printText
            // would print map sections for a level decoded without any.
            level = std::move(plain);
            pictureIds = std::move(plainIds);
            report = std::move(plainReport);
            readMap = false;
            read = true;
        } else if (!read) {
            // Both reasons are kept, since the user did not say which way the file was meant to be
            // read.
            error = "it reads neither with map layers (" + error + ") nor without (" + plainError + ")";
        }
    } else if (!mapGiven) {
        std::fprintf(stderr, "dump-level: %s: read with map layers\n", path.c_str());
    }
    if (!read) {
        std::fprintf(stderr, "dump-level: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (json) {
        // In JSON mode the notes go to stderr, so that stdout holds nothing but the JSON document.
        // levelJson does not include them.
        for (auto& note : report.notes)
            std::fprintf(stderr, "dump-level: %s: note: %s\n", path.c_str(), note.c_str());
        // dump() without an indent puts the whole document on one line.
        std::printf("%s\n", levelJson(level, pictureIds, report).dump().c_str());
    } else {
        printText(path, bytes.size(), readMap, level, pictureIds, report);
    }
    return 0;
}

const CommandRegistration reg{"dump-level", "dump-level FILE [--map|--no-map] [--json]",
                              "print a level resource decoded: header, texts, tables, pictures, map, trailer",
                              runDumpLevel};

} // namespace
