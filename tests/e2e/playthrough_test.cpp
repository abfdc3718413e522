// The playthrough plays every hero's campaign on the game's own data, through the game's own
// keys; what it recorded replays in the game to the same end; a place that cannot be finished is
// reported as a dead end with where and why.
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef QM_PLAYTHROUGH
#define QM_PLAYTHROUGH QM_BINARY_DIR "/tools/playthrough/quillmoor-playthrough"
#endif

namespace fs = std::filesystem;

namespace {

int lines(const std::string& text) {
    int n = 0;
    for (char c : text)
        n += c == '\n';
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
    EXPECT_TRUE(ending.find("is not in the pack") != std::string::npos || ending == "the last place is done")
        << ending;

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
    EXPECT_EQ(places[0]["questsDone"], 8)
        << "every quest of the village: the farm, the fen, the mill, the lea and the elder's wolves";
    EXPECT_LE(ticks, r["ticks"].get<std::int64_t>());
    EXPECT_EQ(r["player"][0], r["player"][0].get<int>()) << "the hero's row is reported";

    // The same figures as a table on stdout: a header, one line per place, the total.
    EXPECT_EQ(lines(run.out), static_cast<int>(places.size()) + 3) << run.out;
    EXPECT_NE(run.out.find(cls + " "), std::string::npos);
    EXPECT_NE(run.out.find("village"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryHero, Campaign,
                         ::testing::Values("warrior", "rogue", "huntress", "enchantress"));

// The main path first: only each place's main quest and the chain it waits for are taken, and
// every hero still finishes; each place's boss fights are in the report.
class MainPath : public ::testing::TestWithParam<const char*> {};

TEST_P(MainPath, TakesOnlyTheQuestsEachPlaceNeedsAndFinishesTheCampaign) {
    TempDir dir;
    const std::string cls = GetParam();
    const fs::path report = dir.path / "report.json";
    auto run = runProgram(QM_PLAYTHROUGH, {"--class", cls, "--main-first", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const auto r = nlohmann::json::parse(readText(report));
    EXPECT_EQ(r["mode"], "main-first");
    EXPECT_EQ(r["ending"], "the last place is done");
    const auto& places = r["places"];
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0]["questsDone"], 2) << "the village: the granary's rats, then the elder's wolves";
    std::map<std::string, int> bossesWon;
    for (const auto& b : r["bosses"]) {
        EXPECT_GT(b["ticks"].get<int>(), 0);
        if (b["falls"] == 0) {
            EXPECT_GT(b["heroHpLowest"].get<int>(), 0) << "a fight without a fall leaves the hero standing";
        }
        bossesWon[b["place"]] += b["won"].get<bool>();
    }
    for (const auto& p : places) {
        SCOPED_TRACE(p["place"].get<std::string>());
        EXPECT_TRUE(p["finished"]);
        if (p["place"] != "village") {
            EXPECT_GE(bossesWon[p["place"]], 1) << "what opens the way on is won from a boss";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHero, MainPath,
                         ::testing::Values("warrior", "rogue", "huntress", "enchantress"));

// A hero's run recorded, reported and saved in the test's folder; `pack` is empty for the
// embedded one.
struct RecordedRun {
    fs::path script, report, saves;
    RunResult run;
};
RecordedRun playRecorded(const TempDir& dir, const std::string& cls, const fs::path& pack = {}) {
    RecordedRun r{dir.path / (cls + ".txt"), dir.path / "report.json", dir.path / "played", {}};
    std::vector<std::string> args = {
        "--class",         cls,          "--record",      r.script.string(), "--report",
        r.report.string(), "--save-dir", r.saves.string()};
    if (!pack.empty()) args.insert(args.end(), {"--resources", pack.string()});
    r.run = runProgram(QM_PLAYTHROUGH, args);
    return r;
}

// The recording played by the game itself, on the same pack, saving into a fresh folder; the
// state at its end is written to end.json.
struct Replay {
    fs::path saves;
    RunResult run;
};
Replay replay(const TempDir& dir, const RecordedRun& recorded, const fs::path& pack = {}) {
    Replay r{dir.path / "replayed", {}};
    fs::create_directories(r.saves);
    std::vector<std::string> args = {"--save-dir", r.saves.string()};
    if (!pack.empty()) args.insert(args.end(), {"--resources", pack.string()});
    r.run = runGame(dir, readText(recorded.script) + "state end.json\n", args);
    return r;
}

TEST(Playthrough, ItsRecordingReplaysInTheGameToTheSameEnd) {
    TempDir dir;
    const auto played = playRecorded(dir, "huntress");
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const auto r = nlohmann::json::parse(readText(played.report));

    // The recording is a plain script; the state at its end is what the playthrough saw.
    const std::string text = readText(played.script);
    ASSERT_NE(text.find("keydown"), std::string::npos);
    ASSERT_NE(text.find("tick "), std::string::npos);
    const auto replayed = replay(dir, played);
    ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.err;

    const auto end = nlohmann::json::parse(readText(dir.path / "end.json"));
    EXPECT_EQ(end["levelsUnlocked"], r["levelsUnlocked"]);
    EXPECT_EQ(end["heroClass"], 2);
    // Travel saved the game in both runs: the same hero, byte for byte.
    const auto mine = readFile(played.saves / "quillmoor.dat2"),
               theirs = readFile(replayed.saves / "quillmoor.dat2");
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine, theirs);
}

// Another start-up clock is another throw of the dice: the run takes another course, and its
// recording starts from that clock so that it replays the same.
TEST(Playthrough, AnotherStartUpClockIsAnotherRunThatReplaysTheSame) {
    TempDir dir;
    const fs::path script = dir.path / "rogue.txt";
    auto figures = [&](const std::string& clock, const fs::path& record) {
        std::vector<std::string> args = {"--class", "rogue", "--until-level", "2",
                                         "--clock", clock,   "--report",      (dir.path / "r.json").string()};
        if (!record.empty()) args.insert(args.end(), {"--record", record.string()});
        auto run = runProgram(QM_PLAYTHROUGH, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(readText(dir.path / "r.json"));
    };
    const auto usual = figures("1000", {}), other = figures("424242", script);
    EXPECT_NE(usual["ticks"], other["ticks"]) << "the same course from another clock";

    std::string text = readText(script);
    std::istringstream lines(text);
    std::string first;
    while (std::getline(lines, first) && (first.empty() || first[0] == '#')) {
    }
    EXPECT_EQ(first, "clock 424242") << "the first command";
    text += "state end.json\n";
    const fs::path saves = dir.path / "saves";
    fs::create_directories(saves);
    auto replay = runGame(dir, text, {"--save-dir", saves.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(nlohmann::json::parse(readText(dir.path / "end.json"))["levelsUnlocked"], 2);
}

// Replaces the first `from` in the file with `to`; false when it is not there.
bool edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    const auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
    return true;
}

// A copy of the game's resources to change, and the pack built from it.
struct Resources {
    fs::path dir;
    explicit Resources(const TempDir& temp) : dir(temp.path / "resources") {
        fs::copy(fs::path(QM_SOURCE_DIR) / "resources", dir, fs::copy_options::recursive);
    }
    fs::path village() const { return dir / "levels/village/village.level.jsonc"; }
    // The village copied over `place` as the given level, its villager offering travel to
    // `travelTo` once the levels unlocked reach `travelNeeds`, its main quest unlocking `unlocks`.
    ::testing::AssertionResult copyVillageAs(const std::string& place, int level, int travelNeeds,
                                             int travelTo, int unlocks) const {
        const fs::path to = dir / "levels" / place;
        fs::remove_all(to); // the game's own place makes way for the copy
        fs::copy(dir / "levels/village", to, fs::copy_options::recursive);
        fs::rename(to / "village.level.jsonc", to / (place + ".level.jsonc"));
        fs::rename(to / "village.tmj", to / (place + ".tmj"));
        const fs::path file = to / (place + ".level.jsonc");
        const auto n = [](int v) { return std::to_string(v); };
        const std::pair<std::string, std::string> edits[] = {
            {"\"level\": 1,", "\"level\": " + n(level) + ","},
            {"\"map\": \"village.tmj\"", "\"map\": \"" + place + ".tmj\""},
            {"\"travelNeeds\": 2, \"travelTo\": 2",
             "\"travelNeeds\": " + n(travelNeeds) + ", \"travelTo\": " + n(travelTo)},
            {"\"unlocks\": 2", "\"unlocks\": " + n(unlocks)},
        };
        for (const auto& [from, with] : edits)
            if (!edit(file, from, with))
                return ::testing::AssertionFailure() << from << " is not in the village";
        return ::testing::AssertionSuccess();
    }
    RunResult build(const fs::path& pack) const {
        return runProgram(QM_PACK_TOOL, {"build", dir.string(), "-o", pack.string()});
    }
};

TEST(Playthrough, TravelsOnIntoEveryPlaceThatExistsAndReplaysAcrossThem) {
    // A second place made the way docs/content.md says: the village copied as the forest, whose
    // main quest opens the mountain.
    TempDir dir;
    Resources res(dir);
    ASSERT_TRUE(res.copyVillageAs("forest", 2, 3, 3, 3));
    fs::remove_all(res.dir / "levels/mountain"); // the game's own mountain stays out: two places here
    const fs::path pack = dir.path / "two.pack";
    auto build = res.build(pack);
    ASSERT_EQ(build.exitCode, 0) << build.err;

    const auto played = playRecorded(dir, "rogue", pack);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const auto r = nlohmann::json::parse(readText(played.report));
    EXPECT_EQ(r["levelsUnlocked"], 3);
    EXPECT_NE(r["ending"].get<std::string>().find("the mountain (level 3)"), std::string::npos)
        << r["ending"];
    ASSERT_EQ(r["places"].size(), 2u);
    EXPECT_EQ(r["places"][1]["place"], "forest");
    EXPECT_TRUE(r["places"][1]["finished"]);
    EXPECT_EQ(r["places"][1]["heroLevelOnArrival"], r["places"][0]["heroLevelOnLeaving"])
        << "the hero came from the save";

    const auto replayed = replay(dir, played, pack);
    ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.err;
    EXPECT_EQ(nlohmann::json::parse(readText(dir.path / "end.json"))["levelsUnlocked"], 3);
    EXPECT_EQ(readFile(played.saves / "quillmoor.dat1"), readFile(replayed.saves / "quillmoor.dat1"));
}

// A place's map drawn as rows of letters: '.' grass, '#' hedge, and any other letter an object
// on grass whose def is defs[letter]. Writes the tileset and the map; the level file names the
// tile types kDrawnTiles.
constexpr const char* kDrawnTiles =
    R"("tiles": {"grass": {"art": "grass", "passable": true}, "hedge": {"art": "hedge", "passable": false}})";
void drawPlace(const fs::path& dir, const std::string& name, const std::vector<std::string>& rows,
               const std::map<char, std::string>& defs) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "terrain.tsj")
        << R"({"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
"name": "t", "spacing": 0, "tilecount": 2, "tileheight": 24, "tilewidth": 24, "type": "tileset",
"tiles": [{"id": 0, "image": "../../art/5001-grass.png", "imageheight": 24, "imagewidth": 24},
          {"id": 1, "image": "../../art/5036-hedge.png", "imageheight": 24, "imagewidth": 24}]})";
    std::string cells, objects;
    int id = 0;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            cells += std::string(cells.empty() ? "" : ",") + (c == '#' ? "2" : "1");
            if (c == '.' || c == '#') continue;
            const std::string& def = defs.at(c);
            objects += std::string(objects.empty() ? "" : ", ") + "{\"id\": " + std::to_string(++id) +
                       ", \"name\": \"" + def + "\", \"point\": true, \"x\": " + std::to_string(x * 24 + 12) +
                       ", \"y\": " + std::to_string(y * 24 + 12) +
                       ", \"properties\": [{\"name\": \"def\", \"type\": \"string\", \"value\": \"" + def +
                       "\"}]}";
        }
    const std::string w = std::to_string(rows[0].size()), h = std::to_string(rows.size());
    std::ofstream(dir / (name + ".tmj"))
        << R"({"width": )" << w << R"(, "height": )" << h
        << R"(, "tilewidth": 24, "tileheight": 24, "orientation": "orthogonal",
"tilesets": [{"firstgid": 1, "source": "terrain.tsj"}], "layers": [
{"type": "tilelayer", "name": "terrain", "width": )"
        << w << R"(, "height": )" << h << R"(, "data": [)" << cells
        << R"(]}, {"type": "objectgroup", "name": "objects", "objects": [)" << objects << "]}]}";
}

// A place that only hands the hero on: one villager whose quest, done at the next talk, opens
// the level after it, and who then offers travel there.
void writeWayStation(const fs::path& levels, const std::string& name, int level) {
    const fs::path d = levels / name;
    drawPlace(d, name,
              {"......", //
               "...K..", //
               "......", //
               "......", //
               ".S.H..", //
               "......"},
              {{'H', "hero"}, {'S', "marker"}, {'K', "keeper"}});
    const std::string next = std::to_string(level + 1);
    std::ofstream(d / (name + ".level.jsonc")) << R"({"level": )" << level << R"(, "map": ")" << name
                                               << R"(.tmj", "include": ["../common/game.jsonc"],
"intro": "On.", )" << kDrawnTiles << R"(,
"kinds": {"keeper": {"category": "villager", "idle": "elder-idle"},
          "marker": {"category": "portal", "idle": "waystone"}},
"entities": {"hero": {"kind": "hero", "level": 1}, "marker": {"kind": "marker", "name": "Marker", "spawn": true},
  "keeper": {"kind": "keeper", "name": "Keeper", "quests": ["onward"], "travelNeeds": )"
                                               << next << R"(, "travelTo": )" << next << R"(, "talk": "On."}},
"quests": {"onward": {"title": "Onward", "takeText": "Go on.", "doneText": "Gone on.", "unlocks": )"
                                               << next << "}}}";
}

TEST(Playthrough, TheLastPlaceFinishesTheGameAndItsRecordingReplaysToLevelsUnlockedSix) {
    // The village, three way stations, and the village again as the last place (level 5), whose
    // main quest finishes the game: levels unlocked 6. Its villager offers travel back only.
    TempDir dir;
    Resources res(dir);
    const fs::path levels = res.dir / "levels";
    const char* between[] = {"forest", "mountain", "camp"};
    for (int k = 0; k < 3; ++k)
        writeWayStation(levels, between[k], k + 2);
    ASSERT_TRUE(res.copyVillageAs("arena", 5, 5, 1, 6));
    const fs::path pack = dir.path / "five.pack";
    auto build = res.build(pack);
    ASSERT_EQ(build.exitCode, 0) << build.err;

    const auto played = playRecorded(dir, "rogue", pack);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const auto r = nlohmann::json::parse(readText(played.report));
    EXPECT_EQ(r["ending"], "the last place is done");
    EXPECT_EQ(r["levelsUnlocked"], 6);
    ASSERT_EQ(r["places"].size(), 5u);
    EXPECT_EQ(r["places"][4]["place"], "arena");
    EXPECT_TRUE(r["places"][4]["finished"]);
    EXPECT_EQ(r["places"][4]["questsDone"], r["places"][0]["questsDone"])
        << "the village's quests, all of them";

    // The replay ends on level 5 with the game finished, and saved the same file.
    const auto replayed = replay(dir, played, pack);
    ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.err;
    const auto end = nlohmann::json::parse(readText(dir.path / "end.json"));
    EXPECT_EQ(end["levelsUnlocked"], 6);
    EXPECT_EQ(end["currentLevel"], 5);
    EXPECT_EQ(readFile(played.saves / "quillmoor.dat1"), readFile(replayed.saves / "quillmoor.dat1"));
}

TEST(Playthrough, AMonsterPennedBesideTheWayIsLeftAloneAndTheWayGoesOn) {
    // The only place: a quest from the keeper at the top, its token at the foot of a corridor.
    // Behind the hedge beside the corridor a wolf is after the hero from the start; its pen opens
    // on the corridor just out of its range. Turning to go round to it walked the hero up toward
    // that gap, out of its range, where the way to the token brought him straight back: he stood
    // between two cells of the corridor until the token was given up, again and again.
    TempDir dir;
    Resources res(dir);
    for (const auto& place : fs::directory_iterator(res.dir / "levels"))
        if (place.path().filename() != "common") fs::remove_all(place.path());
    const fs::path village = res.dir / "levels/village";
    drawPlace(village, "village",
              {"########", //
               "####K..#", //
               "####.HS#", //
               "####...#", //
               "#####.##", //
               "#...#.##", //
               "#...#.##", //
               "#.....##", //
               "#...#.##", //
               "#...#.##", //
               "#..W#.##", //
               "#...#.##", //
               "#...#.##", //
               "#...#T##", //
               "########"},
              {{'H', "hero"}, {'S', "marker"}, {'K', "keeper"}, {'W', "wolf"}, {'T', "token"}});
    std::ofstream(village / "village.level.jsonc")
        << R"({"level": 1, "map": "village.tmj", "include": ["../common/game.jsonc"],
"intro": "Take up your weapon from your pack.", )"
        << kDrawnTiles << R"(,
"kinds": {"keeper": {"category": "villager", "idle": "elder-idle"},
          "marker": {"category": "portal", "idle": "waystone"},
          "wolf": {"category": "monster", "idle": "wolf-idle", "moving": "wolf-moving", "attacking": "wolf-attacking"}},
"entities": {
  "hero": {"kind": "hero", "level": 1, "hp": 30, "mp": 10, "str": 6, "dex": 6, "def": 3, "spd": 20,
           "classes": {"warrior": {"inventory": ["short-sword"]}, "rogue": {"inventory": ["hunting-dagger"]},
                       "huntress": {"inventory": ["hunting-bow"]}, "enchantress": {"inventory": ["ash-staff"]}}},
  "marker": {"kind": "marker", "name": "Marker", "spawn": true},
  "keeper": {"kind": "keeper", "name": "Keeper", "quests": ["token"], "talk": "On."},
  "wolf": {"kind": "wolf", "name": "Penned Wolf", "level": 1, "hp": 10, "str": 3, "dex": 3, "spd": 16,
           "weapon": "fangs", "columns": {"Target": 0}},
  "fangs": {"kind": "natural-weapon", "name": "Fangs", "damage": [1, 2], "delay": 14, "notUsable": true},
  "token": {"kind": "quest-item", "name": "Token", "price": 1, "notUsable": true}},
"quests": {"token": {"title": "The Token", "needs": "token", "count": 1, "takeText": "Fetch it.",
                     "doneText": "Thank you.", "unlocks": 2}}})";
    const fs::path pack = dir.path / "pen.pack", report = dir.path / "report.json";
    auto build = res.build(pack);
    ASSERT_EQ(build.exitCode, 0) << build.err;

    auto run = runProgram(QM_PLAYTHROUGH, {"--class", "warrior", "--resources", pack.string(),
                                           "--until-level", "2", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = nlohmann::json::parse(readText(report));
    EXPECT_EQ(r["levelsUnlocked"], 2);
    EXPECT_LT(r["places"][0]["ticks"].get<int>(), 1000)
        << "down the corridor and back takes a few hundred ticks; a goal is given up after 4,000";
}

TEST(Playthrough, APlaceThatCannotBeFinishedIsADeadEndSaidWhereAndWhy) {
    // The village with rats that leave nothing behind: Wren's quest can never be done.
    TempDir dir;
    Resources res(dir);
    ASSERT_TRUE(edit(res.village(), "\"weapon\": \"rat-teeth\", \"loot\": [\"rat-tail\"]",
                     "\"weapon\": \"rat-teeth\""))
        << "the rat's definition moved";
    const fs::path pack = dir.path / "tailless.pack";
    auto build = res.build(pack);
    ASSERT_EQ(build.exitCode, 0) << build.err;

    auto run = runProgram(QM_PLAYTHROUGH, {"--class", "warrior", "--resources", pack.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("dead end in the village (level 1)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the hero at tile ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The Granary Rats"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Rat Tail"), std::string::npos) << run.err;

    // Asked to reach a place beyond those made, the run is not finished either: here the village
    // is the only place.
    TempDir alone;
    Resources village(alone);
    for (const auto& place : fs::directory_iterator(village.dir / "levels"))
        if (place.path().filename() != "village" && place.path().filename() != "common")
            fs::remove_all(place.path());
    const fs::path villageOnly = alone.path / "village.pack";
    auto built = village.build(villageOnly);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    auto further = runProgram(
        QM_PLAYTHROUGH, {"--class", "rogue", "--until-level", "3", "--resources", villageOnly.string()});
    EXPECT_EQ(further.exitCode, 1);
    EXPECT_NE(further.err.find("short of 3"), std::string::npos) << further.err;
}

TEST(Playthrough, BadFlagsAreOneLineAndExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--class", "paladin"},
        {"--class"},
        {"--class", "rogue", "--until-level", "two"},
        {"--class", "rogue", "--until-level", "9"},
        {"--class", "rogue", "--fast"},
        {"--class", "rogue", "--clock", "soon"},
        {"--class", "rogue", "--clock", "4294967296"},
        {"--class", "rogue", "--clock", "-5"},
        {"--class", "rogue", "--resources", "/no/such/pack"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        auto run = runProgram(QM_PLAYTHROUGH, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
