// Recordings of windowed play (tests/e2e/recordings/, made with record.sh under Xvfb) replayed
// headless: each must pass its own checkpoints and end on the state and the screen recorded
// beside it. Then what a replay does with a recording that does not fit: a diverging state, a
// save folder that is not the one the recording started from, lines that cannot be parsed.
#include "e2e_support.h"

#include "base/png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRecordings = fs::path(QM_SOURCE_DIR) / "tests" / "e2e" / "recordings";

// The recording less its closing line, then lines of our own before the window closes.
std::string recordingWith(const std::string& hero, const std::string& before) {
    std::string text = readText(kRecordings / (hero + ".txt"));
    const std::size_t close = text.rfind("close\n");
    EXPECT_NE(close, std::string::npos) << hero << ": a recording ends by closing the window";
    return text.substr(0, close) + before + "close\n";
}

RgbaPicture picture(const fs::path& path) {
    RgbaPicture p;
    std::string error;
    EXPECT_TRUE(readPng(path.string(), p, &error)) << error;
    return p;
}

// Every "from" in text replaced by "to". Plain searching, not <regex>: GCC 12 warns from inside
// libstdc++'s regex compiler in an optimised build.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

json withoutSavePath(json state) {
    state.erase("savePath"); // the folder of the run
    return state;
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Recording, EveryHeroReplaysToTheEndThatWasRecorded) {
    for (const char* hero : {"warrior", "rogue", "huntress", "enchantress"}) {
        SCOPED_TRACE(hero);
        // Its checkpoints, which the replay passes on its way: after the save and at the end.
        const std::string text = readText(kRecordings / (std::string(hero) + ".txt"));
        std::size_t checks = 0;
        for (std::size_t at = text.find("\ncheck {"); at != std::string::npos;
             at = text.find("\ncheck {", at + 1))
            ++checks;
        EXPECT_EQ(checks, 2u);
        TempDir dir;
        auto run = runGame(dir, recordingWith(hero, "state end.json\nscreenshot end.png\n"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json end = json::parse(readText(dir.path / "end.json"));
        const json recorded = json::parse(readText(kRecordings / (std::string(hero) + ".end.json")));
        // The fields recorded then, as a `check` compares them: a field the state gained since is new.
        const json then = withoutSavePath(recorded);
        json now = json::object();
        for (auto& [key, value] : then.items())
            now[key] = end.contains(key) ? end[key] : json("(no such field now)");
        EXPECT_EQ(now, then);
        // What the recording went through: a game continued from its own save, the hero in the level.
        EXPECT_EQ(end["newGame"], false);
        EXPECT_EQ(end["levelActive"], true);
        EXPECT_TRUE(
            fs::exists(dir.path / "saves" / ("quillmoor.dat" + std::to_string(end["heroClass"].get<int>()))));
        const RgbaPicture shot = picture(dir.path / "end.png");
        const RgbaPicture want = picture(kRecordings / (std::string(hero) + ".end.png"));
        ASSERT_EQ(shot.width, want.width);
        ASSERT_EQ(shot.height, want.height);
        EXPECT_TRUE(shot.pixels == want.pixels) << "the last screen differs from the recorded one";
    }
}

TEST(Recording, ADivergingReplayNamesTheLineTheTickAndTheFieldAndExits3) {
    // The recording's checkpoint after its save, with the hero's second value (where he stands) moved.
    std::string text = readText(kRecordings / "huntress.txt");
    const std::size_t check = text.find("\ncheck ") + 1;
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + check, '\n')) + 1;
    const std::string key = "\"player\":[";
    const std::size_t at = text.find(key, check);
    ASSERT_NE(at, std::string::npos);
    const std::size_t comma = text.find(',', at + key.size());
    const std::size_t end = text.find_first_not_of("-0123456789", comma + 1);
    ASSERT_NE(end, std::string::npos);
    const std::string first = text.substr(at + key.size(), comma - at - key.size());
    const std::string second = text.substr(comma + 1, end - comma - 1);
    ASSERT_FALSE(first.empty() || second.empty()) << text.substr(at, 40);
    const std::string moved = key + first + "," + std::to_string(std::stoi(second) + 7);
    text.replace(at, end - at, moved);
    TempDir dir;
    auto run = runGame(dir, text);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("script.txt:" + std::to_string(line) + ": after tick "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the replay left the recording: player[1] is " + second + ", the recording has " +
                           std::to_string(std::stoi(second) + 7)),
              std::string::npos)
        << run.err;
}

TEST(Recording, TheSaveFilesItStartedFromAreWrittenOrMustBeThere) {
    // A save of the warrior, as the warrior's recording leaves it.
    TempDir made;
    ASSERT_EQ(runGame(made, recordingWith("warrior", "")).exitCode, 0);
    const auto save = readFile(made.path / "saves" / "quillmoor.dat0");
    ASSERT_FALSE(save.empty());
    std::string hex;
    for (std::uint8_t b : save) {
        static const char* digits = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    // Start-up, the warrior highlighted and chosen, "Continue": the saved place is offered.
    const std::string play =
        "tick\nkey right\nkey right\nkey right\nkey start\ntick\nkey start\ntick\nstate s.json\n";
    const std::string withSave = "clock 1\nsavefile quillmoor.dat0 " + hex + "\n" + play;
    {
        TempDir dir; // an empty folder: the save is written there first
        auto run = runGame(dir, withSave);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readFile(dir.path / "saves" / "quillmoor.dat0"), save);
        const json s = json::parse(readText(dir.path / "s.json"));
        EXPECT_NE(s["menu"], "Main Menu") << "the places the save offers";
        EXPECT_EQ(s["menuEntries"].size(), 2u);
    }
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::uint8_t> there; // what quillmoor.dat0 holds before the run
        std::string message;
    };
    std::vector<std::uint8_t> other = save;
    other.back() ^= 1;
    const Case cases[] = {
        {"another save in its place", withSave, other,
         "script.txt:2: " +
             std::string("SAVES/quillmoor.dat0 is not the save file the recording started from")},
        {"a save where it started with none", "clock 1\nsavefiles none\n" + play, save,
         "script.txt:2: the recording started without SAVES/quillmoor.dat0, which is there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.path / "saves");
        std::ofstream(dir.path / "saves" / "quillmoor.dat0", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.there.data()),
                   static_cast<std::streamsize>(c.there.size()));
        auto run = runGame(dir, c.script);
        EXPECT_EQ(run.exitCode, 2);
        const std::string message = replaceAll(c.message, "SAVES", (dir.path / "saves").string());
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err), 1u) << run.err;
        EXPECT_EQ(readFile(dir.path / "saves" / "quillmoor.dat0"), c.there) << "a save is never replaced";
        EXPECT_FALSE(fs::exists(dir.path / "s.json")) << "the game never started";
    }
}

TEST(Recording, LinesARecordingCannotHoldAreRefusedWithTheirLine) {
    // A value nested far deeper than any game state, as a list and as objects: printing it in the
    // message of a failed check once ran out of stack.
    const std::string deepList = std::string(100000, '[') + std::string(100000, ']');
    std::string deepObject;
    for (int i = 0; i < 100000; ++i)
        deepObject += "{\"a\":";
    deepObject += "0" + std::string(100000, '}');
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"tick\nclock 5\n", "script.txt:2: clock belongs before the first tick or input"},
        {"savefiles none\nclock 5\n", "script.txt:2: clock must be the first command"},
        {"clock -1\n", "script.txt:1: clock takes the milliseconds"},
        {"clock 4294967296\n", "script.txt:1: clock takes the milliseconds"},
        {"key start\nsavefiles none\n", "script.txt:2: savefiles belongs before the first tick or input"},
        {"savefile quillmoor.dat7 00\n", "script.txt:1: savefile names quillmoor.dat0 to quillmoor.dat3"},
        {"savefile ../quillmoor.dat0 00\n", "script.txt:1: savefile names"},
        {"savefile quillmoor.dat0 0g\n",
         "script.txt:1: savefile's bytes must be pairs of hexadecimal digits"},
        {"savefile quillmoor.dat0 abc\n", "script.txt:1: savefile's bytes must be pairs"},
        {"savefile quillmoor.dat1 00\nsavefile quillmoor.dat1 01\n",
         "script.txt:2: the save file quillmoor.dat1 is given twice"},
        {"savefile quillmoor.dat1 00\nsavefiles none\n",
         "script.txt:2: savefiles none, yet save files are given"},
        {"savefiles some\n", "script.txt:1: savefiles takes only 'none'"},
        {"tick\ncheck {\"clock\": \n", "script.txt:2: check takes the game state as one JSON object"},
        {"tick\ncheck [1, 2]\n", "script.txt:2: check takes the game state as one JSON object"},
        {"tick\ncheck {\"player\": " + deepList + "}\n",
         "script.txt:2: check's game state nests deeper than 128"},
        {"tick\ncheck {\"message\": " + deepObject + "}\n",
         "script.txt:2: check's game state nests deeper than 128"},
        {"hover 3\n", "script.txt:1: hover takes two coordinates X Y"},
        {"paint now\n", "script.txt:1: paint takes nothing"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        auto run = runGame(dir, c.script);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err), 1u) << run.err;
    }
}

TEST(Recording, TheFlagsGoWhereTheyMeanSomething) {
    TempDir dir;
    std::ofstream(dir.path / "script.txt") << "tick 30\n";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--record", "r.txt", "--headless", "--script", "script.txt"},
         "--record is for playing in the window"},
        {{"--record", "r.txt", "--timedemo", "script.txt"}, "--record is for playing in the window"},
        {{"--timedemo", "script.txt", "--script", "script.txt"}, "--timedemo FILE runs headless on its own"},
        {{"--timedemo", "script.txt", "--scale", "3"}, "no meaning with --timedemo"},
        {{"--timedemo"}, "--timedemo needs a value"},
        {{"--record"}, "--record needs a value"},
        // The recording is opened before any window: a file that cannot be made stops at once.
        {{"--record", (dir.path / "no-such-folder" / "r.txt").string()}, "r.txt: cannot be written: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto run = runProgram(QM_GAME, c.args, dir.path);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err), 1u) << run.err;
    }
}

TEST(Recording, TimedemoReplaysAndSaysHowManyTicksASecond) {
    TempDir dir;
    const fs::path script = kRecordings / "rogue.txt";
    auto run = runProgram(
        QM_GAME, {"--timedemo", script.string(), "--save-dir", (dir.path / "saves").string()}, dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Every tick of the recording counted: the sum of its tick lines.
    long ticks = 0;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line == "tick")
            ++ticks;
        else if (line.rfind("tick ", 0) == 0)
            ticks += std::stol(line.substr(5));
    // ": <ticks> ticks in <seconds> s: <rate> ticks per second", wherever in the output it stands.
    long counted = -1, rate = -1;
    for (std::size_t at = run.out.find(": "); at != std::string::npos && counted < 0;
         at = run.out.find(": ", at + 1)) {
        long n = 0, r = 0;
        char tail[8] = {};
        if (std::sscanf(run.out.c_str() + at, ": %ld ticks in %*[0-9.] s: %ld ticks per %6s", &n, &r, tail) ==
                3 &&
            std::string(tail) == "second") {
            counted = n;
            rate = r;
        }
    }
    ASSERT_GE(counted, 0) << run.out;
    EXPECT_EQ(counted, ticks);
    EXPECT_GT(rate, 0);
}

} // namespace
