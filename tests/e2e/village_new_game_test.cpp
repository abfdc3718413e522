// "New" for every hero class on the game's own embedded data: the same scripts a player's keys
// would make, from the title to the village.
#include "e2e_support.h"

#include "base/png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// heroClass is the number the game's state must report; name picks the script to play and labels
// the test.
struct Hero {
    int heroClass;
    const char* name;
};

class VillageNewGame : public ::testing::TestWithParam<Hero> {};

// Counts pixels in a rectangle whose right and lower edges are excluded. The channel sum must pass
// 30, so a near-black {10, 10, 10} does not count.
int litPixels(const RgbaPicture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
            if (px[0] + px[1] + px[2] > 30) ++n;
        }
    return n;
}

TEST_P(VillageNewGame, StartsInTheVillageWithTheClassesOwnHero) {
    const Hero hero = GetParam();
    TempDir dir;
    auto script = fs::path(QM_SOURCE_DIR) / "tests" / "e2e" / "scripts" /
                  ("new_game_" + std::string(hero.name) + ".txt");
    // The script's output files are read back from dir.path, which is why the game is started
    // there.
    auto run = runProgram(
        QM_GAME, {"--headless", "--script", script.string(), "--save-dir", (dir.path / "saves").string()},
        dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto opening = nlohmann::json::parse(readText(dir.path / "5-intro.json"));
    EXPECT_EQ(opening["levelLoaded"], true);
    EXPECT_EQ(opening["heroClass"], hero.heroClass);
    EXPECT_EQ(opening["currentLevel"], 1);
    // Asserted, since reading a null as a string below would throw.
    ASSERT_TRUE(opening["textBox"].is_string());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(opening["textBox"].get<std::string>().rfind("Hollin Ford", 0), 0u)
        << "the village's introduction";
    // The size is settled before single values are read: indexing past the end of a non-const json
    // array would extend it with nulls.
    ASSERT_EQ(opening["player"].size(), 31u);
    EXPECT_EQ(opening["player"][0], hero.heroClass) << "the hero's kind is the class";
    EXPECT_EQ(opening["player"][16], -1) << "the weapon lies beside the hero, to be taken up";

    auto playing = nlohmann::json::parse(readText(dir.path / "6-level.json"));
    // By this second state the introduction has been closed and no menu is open.
    EXPECT_TRUE(playing["textBox"].is_null());
    EXPECT_TRUE(playing["menu"].is_null());

    RgbaPicture level;
    std::string error;
    ASSERT_TRUE(readPng((dir.path / "6-level.png").string(), level, &error)) << error;
    // More than 48960 of the 65280 pixels above the HUD; the band below has 240 * 48 = 11520, of
    // which over 1000 must be lit.
    EXPECT_GT(litPixels(level, 0, 0, 240, 272), 240 * 272 * 3 / 4) << "the village covers the playfield";
    EXPECT_GT(litPixels(level, 0, 272, 240, 320), 1000) << "the HUD band";
}

// The last argument names each run after its hero, so a failure shows "warrior" instead of an
// index. Such names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryClass, VillageNewGame,
                         ::testing::Values(Hero{0, "warrior"}, Hero{1, "rogue"}, Hero{2, "huntress"},
                                           Hero{3, "enchantress"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
