// The real game binary, run headless as a player's script would run it.
#include "e2e_support.h"

#include "base/png.h"
#include "gfx/image.h"
#include "platform/resource_pack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The pack the build embedded, read from the build folder.
struct EmbeddedPack {
    // Declared ahead of pack, so it is destroyed after it: the data stays alive for as long as the
    // pack is in use.
    std::vector<std::uint8_t> bytes;
    platform::ResourcePack pack;
    // A constructor cannot use ASSERT, which returns from a void function, so a pack that does not
    // open is recorded as a failure and the test goes on.
    EmbeddedPack() {
        bytes = readFile(fs::path(QM_BINARY_DIR) / "quillmoor.pack");
        std::string error;
        EXPECT_TRUE(pack.open(bytes, &error)) << error;
    }
    // Returns the image even when decoding failed, with the failure noted under its number; a
    // caller that indexes pixels by a fixed width should assert the size first.
    Image picture(int number) {
        Image image;
        EXPECT_TRUE(decodePicture(image, pack.find(platform::ResourceType::Bin, number))) << number;
        return image;
    }
};

// What the 565 display shows for a back-buffer colour, expanded again to 8 bits.
std::array<int, 3> shown(int r, int g, int b) {
    // All three channels drop to 5 bits, green too, which is then doubled to fill its 6 bits.
    // Integer division rounds down at each step: 128 becomes 15 and comes back as 123 in red and
    // blue, as 121 in green. White is therefore {255, 250, 255}, not three times 255.
    int r5 = r * 31 / 255, g5 = g * 31 / 255, b5 = b * 31 / 255;
    return {r5 * 255 / 31, (g5 << 1) * 255 / 63, b5 * 255 / 31};
}

// Four bytes a pixel, row by row, the fourth left out. In a picture 240 wide, (2, 1) starts at
// byte (240 + 2) * 4 = 968. The point must lie inside the picture, as nothing here checks it.
std::array<int, 3> at(const RgbaPicture& p, int x, int y) {
    const auto* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
    return {px[0], px[1], px[2]};
}

} // namespace

TEST(Startup, SplashShowsTheLogoAndPleaseWaitWhereTheGamePutsThem) {
    TempDir dir;
    // No tick in the script: the picture is what stands on the screen before the first one.
    auto run = runGame(dir, "screenshot splash.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbaPicture shot;
    std::string error;
    ASSERT_TRUE(readPng((dir.path / "splash.png").string(), shot, &error)) << error;
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);

    EmbeddedPack data;
    Image logo = data.picture(108);
    ASSERT_EQ(logo.width, 160);
    ASSERT_EQ(logo.height, 28);
    // The logo is centred at the top: x 40, y 0; everything else on its rows is black.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 240; ++x) {
            std::array<int, 3> want = {0, 0, 0};
            if (x >= 40 && x < 200) {
                // The logo's own columns start at 0, so screen column 40 reads its column 0 and
                // 199 its column 159; the 160 here is the width asserted above.
                const auto* px = &logo.pixels[(std::size_t(y) * 160 + (x - 40)) * 4];
                want = shown(px[0], px[1], px[2]);
            }
            // ASSERT stops at the first wrong pixel, where EXPECT could print thousands of
            // failures.
            ASSERT_EQ(at(shot, x, y), want) << "at " << x << "," << y;
        }

    // "Please wait..." at y = 28 + 5: each glyph's cell columns 1 to 9 land at the pen, 10 apart.
    Image font = data.picture(109);
    // The loop below takes ink from the alpha channel, so the magenta background has to be keyed
    // out before it runs.
    applyColorKey(font, 255, 0, 255);
    const std::string text = "Please wait...";
    const auto white = shown(255, 255, 255);
    const auto black = shown(0, 0, 0);
    // Runs to the bottom of the screen, so anything drawn besides the text fails as well.
    for (int y = 28; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            bool ink = false;
            // The font sheet has 16 cells of 10 pixels in a row. At x 73, y 35 the letter is
            // text[7], 'w', code 119: cell column 7, cell row 7, and col is 4, so the sheet is
            // read at 74, 72. At x 79 col would be 10, outside the drawn columns, so the pixel
            // must be black.
            int i = x / 10, col = x % 10 + 1;
            if (y >= 33 && y < 43 && i < int(text.size()) && col <= 9) {
                int code = static_cast<unsigned char>(text[i]);
                int sx = (code % 16) * 10 + col, sy = (code / 16) * 10 + (y - 33);
                // A space must leave no ink, whatever its cell in the sheet holds.
                ink = code != ' ' && font.pixels[(std::size_t(sy) * 160 + sx) * 4 + 3] != 0;
            }
            ASSERT_EQ(at(shot, x, y), ink ? white : black) << "at " << x << "," << y;
        }
}

TEST(Startup, FirstTickShowsTheTitleAndTheStateTellsWhereWeAre) {
    TempDir dir;
    // Picture and state are taken with no tick between them, so both describe the same moment.
    auto run = runGame(dir, "tick\nscreenshot title.png\nstate state.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto state = nlohmann::json::parse(readText(dir.path / "state.json"));
    EXPECT_EQ(state["onTitle"], true);
    // None of the four classes, which are numbered from 0.
    EXPECT_EQ(state["heroClass"], -1);
    EXPECT_EQ(state["levelActive"], false);
    EXPECT_EQ(state["menu"], "Main Menu");
    EXPECT_EQ(state["menuEntries"], nlohmann::json({"Main Menu", "Continue", "New", "Quit Game", "Options"}));
    EXPECT_TRUE(state["player"].is_null());
    EXPECT_TRUE(state["savePath"].is_null());

    // The title picture without a highlighted hero, stretched over the whole screen.
    EmbeddedPack data;
    Image title = data.picture(129);
    resizeImage(title, 240, 320);
    RgbaPicture shot;
    std::string error;
    ASSERT_TRUE(readPng((dir.path / "title.png").string(), shot, &error)) << error;
    // A grid of 46 rows by 48 columns, 2208 points, stands for the whole picture.
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 240; x += 5) {
            const auto* px = &title.pixels[(std::size_t(y) * 240 + x) * 4];
            ASSERT_EQ(at(shot, x, y), shown(px[0], px[1], px[2])) << "at " << x << "," << y;
        }
}

TEST(Startup, BadInputIsRefusedWithOneLineAndExitCode2) {
    TempDir dir;
    // args go to the game beside the script; message need only occur somewhere in the error
    // output.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        std::string message;
    };
    fs::path garbage = dir.path / "garbage.pack";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(garbage) << "not a pack at all";
    const Case cases[] = {
        {"unknown command", {}, "tick\nfly away\n", "script.txt:2: unknown command 'fly'"},
        {"bad key", {}, "key banana\n", "script.txt:1: unknown key 'banana'"},
        {"tick count", {}, "tick 0\n", "script.txt:1: tick takes"},
        {"bad pack", {"--resources", garbage.string()}, "tick\n", garbage.string() + ": "},
        {"unknown flag", {"--wings"}, "tick\n", "unknown option '--wings'"},
    };
    for (const auto& c : cases) {
        auto run = runGame(dir, c.script, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // Counting line ends catches a second message that the search above would let through.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    }
}

TEST(Startup, ExportWritesEveryResourceAndAnExportedPackRoundTrips) {
    TempDir dir;
    auto out = dir.path / "exported";
    auto run = runProgram(QM_GAME, {"--export-resources", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(out / "BIN" / "108.bin"));
    EXPECT_TRUE(fs::exists(out / "BIN" / "109.bin"));
    std::string strings = readText(out / "strings.txt");
    EXPECT_NE(strings.find("64 Verolith"), std::string::npos);
    EXPECT_NE(strings.find("7017 Quillmoor Pocket PC"), std::string::npos);

    EmbeddedPack data;
    auto bytes = readFile(out / "BIN" / "108.bin");
    auto stored = data.pack.find(platform::ResourceType::Bin, 108);
    // The form with both ends compares the lengths too, so an export cut short fails.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), stored.begin(), stored.end()));
}
