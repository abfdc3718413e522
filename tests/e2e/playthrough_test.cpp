// The playthrough plays every hero's campaign on the game's own data, through the game's own
// keys; what it recorded replays in the game to the same end; a place that cannot be finished is
// reported as a dead end with where and why.
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef QM_PLAYTHROUGH
#define QM_PLAYTHROUGH QM_BINARY_DIR "/tools/playthrough/quillmoor-playthrough"
#endif

namespace fs = std::filesystem;

namespace {

int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class Campaign : public ::testing::TestWithParam<const char*> {};

TEST_P(Campaign, IsFinishedAsFarAsItsPlacesExist) {
    TempDir dir;
    const std::string cls = GetParam();
    const fs::path report = dir.path / "report.json";
    auto run = runProgram(QM_PLAYTHROUGH, {"--class", cls, "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const auto r = nlohmann::json::parse(readText(report));
    EXPECT_TRUE(r["finished"]);
    EXPECT_EQ(r["class"], cls);
    EXPECT_GE(r["levelsUnlocked"].get<int>(), 2) << "the village's main quest opens the way on";
    const std::string ending = r["ending"];
    EXPECT_TRUE(ending.find("is not in the pack") != std::string::npos || ending == "the last place is done") << ending;

    const auto& places = r["places"];
    ASSERT_GE(places.size(), 1u);
    EXPECT_EQ(places[0]["place"], "village");
    std::int64_t ticks = 0;
    for (const auto& p : places) {
        SCOPED_TRACE(p["place"].get<std::string>());
        EXPECT_TRUE(p["finished"]);
        EXPECT_GE(p["questsDone"].get<int>(), 1);
        EXPECT_GE(p["heroLevelOnLeaving"].get<int>(), p["heroLevelOnArrival"].get<int>());
        EXPECT_GT(p["ticks"].get<std::int64_t>(), 100);
        ticks += p["ticks"].get<std::int64_t>();
    }
    EXPECT_EQ(places[0]["questsDone"], 2) << "Wren's rats and the elder's wolves";
    EXPECT_LE(ticks, r["ticks"].get<std::int64_t>());
    EXPECT_EQ(r["player"][0], r["player"][0].get<int>()) << "the hero's row is reported";

    // The same figures as a table on stdout: a header, one line per place, the total.
    EXPECT_EQ(lines(run.out), static_cast<int>(places.size()) + 3) << run.out;
    EXPECT_NE(run.out.find(cls + " "), std::string::npos);
    EXPECT_NE(run.out.find("village"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryHero, Campaign, ::testing::Values("warrior", "rogue", "huntress", "enchantress"));

TEST(Playthrough, ItsRecordingReplaysInTheGameToTheSameEnd) {
    TempDir dir;
    const fs::path script = dir.path / "huntress.txt", report = dir.path / "report.json";
    const fs::path played = dir.path / "played", replayed = dir.path / "replayed";
    auto run = runProgram(QM_PLAYTHROUGH, {"--class", "huntress", "--record", script.string(), "--report",
                                           report.string(), "--save-dir", played.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = nlohmann::json::parse(readText(report));

    // The recording is a plain script; the state at its end is what the playthrough saw.
    std::string text = readText(script);
    ASSERT_NE(text.find("keydown"), std::string::npos);
    ASSERT_NE(text.find("tick "), std::string::npos);
    text += "state end.json\n";
    fs::create_directories(replayed);
    auto replay = runGame(dir, text, {"--save-dir", replayed.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;

    const auto end = nlohmann::json::parse(readText(dir.path / "end.json"));
    EXPECT_EQ(end["levelsUnlocked"], r["levelsUnlocked"]);
    EXPECT_EQ(end["heroClass"], 2);
    // Travel saved the game in both runs: the same hero, byte for byte.
    const auto mine = readFile(played / "quillmoor.dat2"), theirs = readFile(replayed / "quillmoor.dat2");
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine, theirs);
}

TEST(Playthrough, APlaceThatCannotBeFinishedIsADeadEndSaidWhereAndWhy) {
    // The village with rats that leave nothing behind: Wren's quest can never be done.
    TempDir dir;
    const fs::path resources = dir.path / "resources";
    fs::copy(fs::path(QM_SOURCE_DIR) / "resources", resources, fs::copy_options::recursive);
    const fs::path village = resources / "levels/village/village.level.jsonc";
    std::string source = readText(village);
    const std::string loot = "\"weapon\": \"rat-teeth\", \"loot\": [\"rat-tail\"]";
    const auto at = source.find(loot);
    ASSERT_NE(at, std::string::npos) << "the rat's definition moved";
    source.replace(at, loot.size(), "\"weapon\": \"rat-teeth\"");
    std::ofstream(village, std::ios::binary) << source;
    const fs::path pack = dir.path / "tailless.pack";
    auto build = runProgram(QM_PACK_TOOL, {"build", resources.string(), "-o", pack.string()});
    ASSERT_EQ(build.exitCode, 0) << build.err;

    auto run = runProgram(QM_PLAYTHROUGH, {"--class", "warrior", "--resources", pack.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("dead end in the village (level 1)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the hero at tile ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Rats in the Granary"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Rat Tail"), std::string::npos) << run.err;
}

TEST(Playthrough, BadFlagsAreOneLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--class", "paladin"},
        {"--class"},
        {"--class", "rogue", "--until-level", "two"},
        {"--class", "rogue", "--until-level", "9"},
        {"--class", "rogue", "--fast"},
        {"--class", "rogue", "--resources", "/no/such/pack"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        auto run = runProgram(QM_PLAYTHROUGH, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
