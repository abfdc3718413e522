// `quillmoor-pack dump-level` as a modder runs it on a level file.
#include "e2e_support.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path writeLevel(const TempDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    auto path = dir.path / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(DumpLevel, JsonNamesEveryFieldAndSaysDecodingEndedAtTheLastByte) {
    TempDir dir;
    auto level = fixture::smallLevel(true, true);
    auto bytes = encodeLevel(level.data, level.pictureIds, true);
    auto path = writeLevel(dir, "level.bin", bytes);

    auto run = runProgram(QM_PACK_TOOL, {"dump-level", path.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    for (const char* key :
         {"formatTag",  "levelNumber",   "overlaySheetRow", "frameSheetRow",  "mapValuesPerRow",
          "mapRows",    "mapCells",      "hasOverlay",      "overlayCells",   "textCount",
          "texts",      "tileTypeCount", "tileTypes",       "animationCount", "animations",
          "pictureIds", "kindCount",     "kinds",           "entityCount",    "entities",
          "trailer"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["endedAtLastByte"], true);
    EXPECT_EQ(j["size"], bytes.size());
    EXPECT_EQ(j["entityCount"], level.data.entityCount);
    ASSERT_EQ(j["entities"].size(), std::size_t(level.data.entityCount));
    EXPECT_EQ(j["entities"][0].size(), 31u);
    EXPECT_EQ(j["mapRows"], level.data.mapRows);
    EXPECT_EQ(j["texts"][0], fixture::narrow(level.data.texts[0].get()));

    // The same file read without its map layers takes the map header for a text count: the
    // modder sees that it is refused or that it does not end at the last byte.
    auto noMap = runProgram(QM_PACK_TOOL, {"dump-level", path.string(), "--no-map", "--json"});
    if (noMap.exitCode == 0)
        EXPECT_EQ(nlohmann::json::parse(noMap.out)["endedAtLastByte"], false);
    else
        EXPECT_EQ(noMap.exitCode, 1);

    // The plain text form ends with the same verdict.
    auto text = runProgram(QM_PACK_TOOL, {"dump-level", path.string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("trailer"), std::string::npos);
}

TEST(DumpLevel, ATruncatedFileIsRefusedNamingTheSectionAndOffset) {
    TempDir dir;
    auto level = fixture::smallLevel(true, true);
    auto bytes = encodeLevel(level.data, level.pictureIds, true);
    bytes.resize(bytes.size() - 5); // the trailer is cut short
    auto path = writeLevel(dir, "cut.bin", bytes);
    auto run = runProgram(QM_PACK_TOOL, {"dump-level", path.string(), "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("trailer"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("byte"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());

    auto usage = runProgram(QM_PACK_TOOL, {"dump-level"});
    EXPECT_EQ(usage.exitCode, 2);
}

// Unless told, dump-level reads a resource with map layers when it reads whole with them, and
// without them otherwise (the resources of classes 1 to 3 carry none), and says which.
TEST(DumpLevel, FindsOutWhetherTheResourceCarriesTheMap) {
    TempDir dir;
    struct Case {
        bool withMap;
        const char* printed; // the text form's verdict
        bool saysFallback;   // stderr explains the reading without the map
    };
    for (const Case& c : {Case{true, "map layers read", false}, Case{false, "no map layers read", true}}) {
        SCOPED_TRACE(c.withMap ? "with map" : "without map");
        auto level = fixture::smallLevel(c.withMap, c.withMap);
        auto path = writeLevel(dir, c.withMap ? "map.bin" : "plain.bin",
                               encodeLevel(level.data, level.pictureIds, c.withMap));
        auto run = runProgram(QM_PACK_TOOL, {"dump-level", path.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("read without map layers") != std::string::npos, c.saysFallback) << run.err;
        auto json = runProgram(QM_PACK_TOOL, {"dump-level", path.string(), "--json"});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        auto j = nlohmann::json::parse(json.out);
        EXPECT_EQ(j["endedAtLastByte"], true);
        EXPECT_EQ(j["entityCount"], level.data.entityCount);
    }
    // Told to read the map, it does not guess: a resource without one is refused.
    auto plain = fixture::smallLevel(false, false);
    auto path = writeLevel(dir, "told.bin", encodeLevel(plain.data, plain.pictureIds, false));
    EXPECT_EQ(runProgram(QM_PACK_TOOL, {"dump-level", path.string(), "--map"}).exitCode, 1);
}
