// A walk through the game's own village, on the embedded data, as a new player would take it.
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
nlohmann::json stateOf(const TempDir& dir, const char* name) {
    return nlohmann::json::parse(readText(dir.path / (std::string(name) + ".json")));
}
bool contains(const nlohmann::json& list, int value) {
    for (auto& v : list)
        if (v == value) return true;
    return false;
}
} // namespace

TEST(Village, TheWarriorWalksToTheElderAndIntoAWolf) {
    TempDir dir;
    auto run = runGame(dir, readText(fs::path(QM_SOURCE_DIR) / "tests/e2e/scripts/village_walk.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto start = stateOf(dir, "walk-0-start");
    ASSERT_TRUE(start["levelLoaded"]);
    EXPECT_EQ(start["heroClass"], 0);
    EXPECT_EQ(start["currentLevel"], 1);
    EXPECT_TRUE(start["textBox"].is_null()) << "the introduction was closed";
    const auto& hero0 = start["player"];
    ASSERT_EQ(hero0.size(), 31u);

    // Holding up walks north along the road; x stays on the road's column.
    auto square = stateOf(dir, "walk-1-square");
    EXPECT_EQ(square["player"][1], hero0[1]);
    EXPECT_LT(square["player"][2].get<int>(), hero0[2].get<int>() - 1000);
    EXPECT_TRUE(contains(square["sounds"], 7001)) << "footsteps";

    // Walking into the elder makes him speak, and the text box holds the world.
    auto elder = stateOf(dir, "walk-2-elder");
    ASSERT_TRUE(elder["textBox"].is_string());
    EXPECT_FALSE(elder["textBox"].get<std::string>().empty());

    // Into a wolf: it becomes the hero's target, and the fight is on.
    auto wolf = stateOf(dir, "walk-3-wolf");
    EXPECT_GT(wolf["player"][23].get<int>(), 0) << "the bumped monster is the target";
    auto fight = stateOf(dir, "walk-4-fight");
    EXPECT_EQ(fight["player"][23], wolf["player"][23]);
    EXPECT_EQ(fight["autoAttack"], 1);
    EXPECT_TRUE(contains(fight["sounds"], 7002) || contains(fight["sounds"], 7003))
        << "the hero's blows land or miss";

    for (const char* shot : {"walk-1-square.png", "walk-2-elder.png", "walk-3-wolf.png", "walk-4-fight.png"})
        EXPECT_GT(fs::file_size(dir.path / shot), 1000u) << shot;
}
