// The real binary, headless, from the title through "New" (and "Continue") to a running level, on
// the test pack of fixture levels. The scripts are files under tests/e2e/scripts/ that a reader can
// run by hand; the pack is written to the build folder (tests/testpack.pack) for that.
#include "e2e_support.h"

#include "base/png.h"
#include "data/embedded_pack.h"
#include "support/test_pack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The test pack, written once per build (each test process writes its own copy and renames it
// into place, so parallel runs never see half a file).
const fs::path& testPack() {
    // The lambda runs at the first call in a process and its result is kept, so later calls return
    // the same path without building the pack again.
    static const fs::path path = [] {
        fs::path target = fs::path(QM_BINARY_DIR) / "tests" / "testpack.pack";
        std::vector<std::uint8_t> bytes;
        std::string error;
        // A fatal ASSERT would return without a value, which a lambda that returns a path does not
        // allow.
        EXPECT_TRUE(qmtest::buildTestPack(embeddedPack(), bytes, {}, &error)) << error;
        fs::create_directories(target.parent_path());
        fs::path temporary = target;
        temporary += ".";
        // The random number keeps the temporary names of parallel processes apart. The file sits
        // in the target's own folder, so the rename stays within one file system.
        temporary += std::to_string(std::random_device{}());
        temporary += ".tmp";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the rename.
        std::ofstream(temporary, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fs::rename(temporary, target);
        return target;
    }();
    return path;
}

// The run works in dir, so files a script names without a path land where state() and screenshot()
// look for them. Saves go to a subfolder that a second run on the same dir finds again.
RunResult runScript(const TempDir& dir, const std::string& script) {
    fs::path file = fs::path(QM_SOURCE_DIR) / "tests" / "e2e" / "scripts" / script;
    return runProgram(QM_GAME,
                      {"--headless", "--script", file.string(), "--resources", testPack().string(),
                       "--save-dir", (dir.path / "saves").string()},
                      dir.path);
}

json state(const TempDir& dir, const std::string& name) {
    return json::parse(readText(dir.path / name));
}

RgbaPicture screenshot(const TempDir& dir, const std::string& name) {
    RgbaPicture p;
    std::string error;
    EXPECT_TRUE(readPng((dir.path / name).string(), p, &error)) << error;
    return p;
}

// Pixels lie row by row, four bytes each, and the fourth is dropped. In a picture 240 wide, (10,
// 46) starts at byte (46 * 240 + 10) * 4 = 44200. The caller keeps x and y within the picture.
std::array<int, 3> at(const RgbaPicture& p, int x, int y) {
    const auto* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

// What the 565 display shows for a colour, expanded again to 8 bits.
std::array<int, 3> shown(int r, int g, int b) {
    // Both steps round down, so an expected colour goes through here before an exact comparison:
    // 230, 190, 40 becomes 27, 46, 4 and comes back as 222, 186, 32.
    int r5 = r * 31 / 255, g5 = g * 63 / 255, b5 = b * 31 / 255;
    return {r5 * 255 / 31, g5 * 255 / 63, b5 * 255 / 31};
}

// x1 and y1 are excluded, so neighbouring areas can share a bound without counting a pixel twice.
int litPixels(const RgbaPicture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto c = at(p, x, y);
            n += c[0] + c[1] + c[2] > 0;
        }
    return n;
}

std::string intro(int heroClass, int level) {
    return qmtest::fixtureIntro(heroClass, level);
}

// The introduction's text box: its framed, filled title area with the logo, the text on black.
void expectTextBox(const RgbaPicture& shot) {
    // The size checks are fatal because the fixed coordinates below index straight into the
    // pixels. A failure leaves only this helper; the calling test runs on.
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);
    const auto gold = shown(230, 190, 40);
    for (int x : {10, 60, 120, 200}) {
        EXPECT_EQ(at(shot, x, 0), gold) << "the title area's top edge at x " << x;
        EXPECT_EQ(at(shot, x, 46), gold) << "its bottom edge at x " << x;
    }
    for (int y : {10, 30}) {
        EXPECT_EQ(at(shot, 0, y), gold) << "its left edge at y " << y;
        EXPECT_EQ(at(shot, 238, y), gold) << "its right edge at y " << y;
    }
    EXPECT_GT(litPixels(shot, 0, 52, 240, 62), 50) << "the first line of the text";
    EXPECT_EQ(litPixels(shot, 0, 100, 240, 272), 0) << "the short text leaves the rest of the box black";
}

struct ClassCase {
    int heroClass;
    std::string name; // the script is new_game_<name>.txt; its first shots are named 2-<name>
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ClassCase's namespace.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

class NewGame : public ::testing::TestWithParam<ClassCase> {};

// The script writes numbered states and screenshots as it goes. They are read after the run has
// ended, each one a snapshot of its stage.
TEST_P(NewGame, FromTheTitleToTheRunningLevel) {
    const int heroClass = GetParam().heroClass;
    TempDir dir;
    const std::string& name = GetParam().name;
    auto run = runScript(dir, "new_game_" + name + ".txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    auto chosen = state(dir, "2-" + name + ".json");
    EXPECT_EQ(chosen["onTitle"], true);
    EXPECT_EQ(chosen["heroClass"], heroClass);

    auto menu = state(dir, "3-main-menu.json");
    EXPECT_EQ(menu["onTitle"], false);
    EXPECT_EQ(menu["menu"], "Main Menu");
    // The class number becomes the last character of the save's name, as a single digit: class 2
    // gives quillmoor.dat2.
    EXPECT_EQ(menu["savePath"], (dir.path / "saves").string() + "/quillmoor.dat" + char('0' + heroClass));

    auto picked = state(dir, "4-chosen.json");
    EXPECT_EQ(picked["levelActive"], true);
    EXPECT_EQ(picked["levelLoaded"], false);
    EXPECT_EQ(picked["newGame"], true);
    EXPECT_EQ(picked["menu"], "Main Menu") << "until the next tick loads the level";

    auto opening = state(dir, "5-intro.json");
    EXPECT_EQ(opening["levelLoaded"], true);
    EXPECT_EQ(opening["heroClass"], heroClass);
    EXPECT_EQ(opening["currentLevel"], 1);
    EXPECT_EQ(opening["levelsUnlocked"], 1);
    EXPECT_EQ(opening["textBox"], intro(heroClass, 1));
    EXPECT_TRUE(opening["menu"].is_null());
    ASSERT_TRUE(opening["player"].is_array());
    // The size is settled before the indexes below, since writing access past the end of a JSON
    // array would grow it.
    ASSERT_EQ(opening["player"].size(), 31u);
    EXPECT_EQ(opening["player"][0], 0) << "the hero's kind";
    EXPECT_EQ(opening["player"][1], 600);
    EXPECT_EQ(opening["player"][2], 600);
    EXPECT_EQ(opening["player"][16], -1) << "every level starts empty-handed";
    EXPECT_LT(opening["loadProgress"], 100);

    auto playing = state(dir, "6-level.json");
    EXPECT_TRUE(playing["textBox"].is_null()) << "the introduction closed";
    EXPECT_TRUE(playing["menu"].is_null());
    EXPECT_EQ(playing["levelLoaded"], true);
    ASSERT_TRUE(playing["player"].is_array());
    EXPECT_EQ(playing["player"][0], 0);
    EXPECT_EQ(playing["player"][20], 1) << "level 1";

    // What the player sees.
    auto title = screenshot(dir, "2-" + name + ".png");
    EXPECT_GT(litPixels(title, 0, 0, 240, 320), 240 * 320 / 2) << "the title picture";
    auto mainMenu = screenshot(dir, "3-main-menu.png");
    EXPECT_GT(litPixels(mainMenu, 0, 48, 240, 100), 100) << "the main menu's entries";
    expectTextBox(screenshot(dir, "5-intro.png"));
    auto level = screenshot(dir, "6-level.png");
    // At least three quarters must be lit: more than 48,960 of the 65,280 pixels above the HUD
    // band.
    EXPECT_GT(litPixels(level, 0, 0, 240, 272), 240 * 272 * 3 / 4) << "the map covers the playfield";
    EXPECT_GT(litPixels(level, 0, 272, 240, 320), 1000) << "the HUD band";
}

INSTANTIATE_TEST_SUITE_P(EveryClass, NewGame,
                         ::testing::Values(ClassCase{0, "warrior"}, ClassCase{1, "rogue"},
                                           ClassCase{2, "huntress"}, ClassCase{3, "enchantress"}),
                         [](const auto& info) {
                             // GoogleTest wants these suffixes unique and free of spaces and
                             // punctuation.
                             return std::string(qmtest::heroClassName(info.param.heroClass));
                         });

TEST(Continue, TheHuntressContinuesInTheForest) {
    TempDir dir;
    // A save of the Huntress, written by the game on a new game's first level; then three levels
    // unlocked, as the header says after two journeys.
    auto saved = runScript(dir, "save_new_game_huntress.txt");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const fs::path file = dir.path / "saves" / "quillmoor.dat2";
    auto save = readFile(file);
    // Makes sure that the fourth byte, changed next, exists.
    ASSERT_GE(save.size(), 4u);
    // This byte holds the number of levels unlocked; with 3 the menu below lists village, forest
    // and mountain.
    save[3] = 3;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    // The same dir again, so this run finds the changed save.
    auto run = runScript(dir, "continue_huntress.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto list = state(dir, "1-levels.json");
    EXPECT_EQ(list["menuEntries"], json({"a", "village", "forest", "mountain"}));
    auto forest = state(dir, "2-forest.json");
    EXPECT_EQ(forest["levelLoaded"], true);
    EXPECT_EQ(forest["newGame"], false);
    EXPECT_EQ(forest["currentLevel"], 2);
    EXPECT_EQ(forest["textBox"], intro(2, 2));
    expectTextBox(screenshot(dir, "2-forest.png"));
}

} // namespace
