// render-map and contact-sheet: pictures of a level and of a pack for designers, drawn the way the
// game draws them.
#include "../../tools/pack/commands.h"
#include "../../tools/pack/level_render.h"
#include "content_support.h"

#include <gtest/gtest.h>

using namespace contenttest;

namespace {

// Pixels lie row by row, four bytes each: in a picture 384 wide, (1, 24) starts at byte (24 * 384
// + 1) * 4 = 36868. x and y must lie inside the picture.
std::array<int, 4> pixel(const RgbaPicture& p, int x, int y) {
    const std::uint8_t* q = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {q[0], q[1], q[2], q[3]};
}

// Runs the tool in this process and returns its exit code. args is taken by value because argv
// points into its strings, which must be writable and live until the call returns.
int runTool(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("quillmoor-pack")};
    for (auto& a : args)
        argv.push_back(a.data());
    return runPackTool(static_cast<int>(argv.size()), argv.data());
}

class MeadowPictures : public ::testing::Test {
  protected:
    // The sources must be on disk before the build reads them. A failed ASSERT here makes
    // GoogleTest skip the test body, so the tests can rely on a complete pack.
    void SetUp() override {
        fixture.write(dir.path);
        buildResources(dir.path, built);
        ASSERT_TRUE(built.ok) << joined(built.errors);
    }
    Fixture fixture;
    TempDir dir;
    BuiltPack built;
};

TEST_F(MeadowPictures, TheWholeMapAtFortyEightPixelsACell) {
    for (const char* what : {"6000", "6015"}) {
        SCOPED_TRACE(what);
        levelc::RenderableLevel level;
        std::string error;
        ASSERT_TRUE(levelc::loadRenderableLevel(built.pack, what, level, &error)) << error;
        RgbaPicture picture;
        std::vector<std::uint32_t> missing;
        ASSERT_TRUE(levelc::renderLevel(built.pack, level, picture, &missing, &error)) << error;
        EXPECT_TRUE(missing.empty());
        EXPECT_EQ(picture.width, 8 * 48);
        EXPECT_EQ(picture.height, 6 * 48);
        // Cell (5, 3) is sampled two pixels in from its corner, at (242, 146), and the rock cell
        // (7, 0) at its centre, (360, 24).
        EXPECT_EQ(pixel(picture, 5 * 48 + 2, 3 * 48 + 2), (std::array<int, 4>{40, 160, 40, 255})) << "grass";
        EXPECT_EQ(pixel(picture, 7 * 48 + 24, 0 * 48 + 24), (std::array<int, 4>{120, 120, 120, 255}))
            << "rock";
        // The overlay at (0, 0) is keyed (its magenta border stays grass) and scaled to the cell.
        EXPECT_EQ(pixel(picture, 24, 24), (std::array<int, 4>{250, 200, 0, 255}));
        EXPECT_EQ(pixel(picture, 1, 24), (std::array<int, 4>{40, 160, 40, 255}));
        // The hero stands centred on his cell, his sheet doubled: 48 x 48 over (1, 1).
        EXPECT_EQ(pixel(picture, 48 + 24, 48 + 24), (std::array<int, 4>{200, 40, 40, 255}));
        // The trader shows its name over its head, in cyan.
        bool label = false;
        // Searches the 12 rows just above row 1 of the map, from the left edge of column 3. One
        // cyan pixel is enough, so the shapes of the letters are not pinned down.
        for (int y = 48 - 12; y < 48; ++y)
            for (int x = 3 * 48; x < 3 * 48 + 60; ++x)
                label = label || pixel(picture, x, y) == std::array<int, 4>{0, 255, 255, 255};
        EXPECT_TRUE(label);
    }
}

TEST_F(MeadowPictures, ALevelFileTakesItsMapFromTheClassZeroResource) {
    const fs::path file = dir.path / "6010.bin";
    const auto bytes = built.pack.find(platform::ResourceType::Bin, 6010);
    // Building the string from a pair of iterators keeps zero bytes, so the file holds the
    // resource exactly.
    writeText(file, std::string(bytes.begin(), bytes.end()));
    const fs::path pack = dir.path / "meadow.pack";
    writeText(pack, std::string(built.bytes.begin(), built.bytes.end()));
    const fs::path out = dir.path / "map.png";
    // Here the level is named by a path, not a number, and --pack says where the rest is to be
    // found.
    EXPECT_EQ(runTool({"render-map", file.string(), out.string(), "--pack", pack.string()}), 0);
    RgbaPicture picture;
    std::string error;
    ASSERT_TRUE(readPng(out.string(), picture, &error)) << error;
    EXPECT_EQ(picture.width, 8 * 48);
}

TEST_F(MeadowPictures, RefusesWhatIsNotALevel) {
    levelc::RenderableLevel level;
    std::string error;
    // 6020 is the first number past the range, while 6001 below is within it but has no resource,
    // so the two must fail with different messages.
    EXPECT_FALSE(levelc::loadRenderableLevel(built.pack, "6020", level, &error));
    EXPECT_NE(error.find("6000 to 6019"), std::string::npos) << error;
    EXPECT_FALSE(levelc::loadRenderableLevel(built.pack, "6001", level, &error));
    EXPECT_NE(error.find("not in the pack"), std::string::npos) << error;
    const fs::path picture = dir.path / "art/5001-grass.png";
    EXPECT_FALSE(levelc::loadRenderableLevel(built.pack, picture.string(), level, &error));
    EXPECT_NE(error.find("not a level resource"), std::string::npos) << error;
    // Exit code 2 means the arguments are incomplete, here with no output path; 1 means they were
    // complete but the work failed, here for want of a pack.
    EXPECT_EQ(runTool({"render-map", "6000"}), 2);
    EXPECT_EQ(runTool({"render-map", "6000", (dir.path / "x.png").string(), "--pack",
                       (dir.path / "none").string()}),
              1);
}

TEST_F(MeadowPictures, ContactSheetShowsEveryPictureNumbered) {
    RgbaPicture sheet;
    std::string error;
    // The 400 is less than the widest picture needs, 24 * 16 * 2 = 768 pixels, so the sheet has to
    // grow beyond the width asked for.
    ASSERT_TRUE(levelc::renderContactSheet(built.pack, sheet, &error, 400)) << error;
    EXPECT_GE(sheet.width, 24 * 16 * 2) << "the widest picture at twice its size";
    // 34 pictures at 2x with a label each need several rows at this width.
    EXPECT_GT(sheet.height, 200);
    // The hero sheet's red, doubled, appears somewhere.
    bool red = false;
    // Where a picture lands depends on the layout, so the whole sheet is searched, and both loops
    // stop at the first match.
    for (int y = 0; y < sheet.height && !red; ++y)
        for (int x = 0; x < sheet.width && !red; ++x)
            red = pixel(sheet, x, y) == std::array<int, 4>{200, 40, 40, 255};
    EXPECT_TRUE(red);

    // The tool reads its pack from a file, so the one built in memory is written out first.
    const fs::path pack = dir.path / "meadow.pack";
    writeText(pack, std::string(built.bytes.begin(), built.bytes.end()));
    EXPECT_EQ(runTool({"contact-sheet", (dir.path / "sheet.png").string(), pack.string()}), 0);
    EXPECT_TRUE(fs::exists(dir.path / "sheet.png"));
    EXPECT_EQ(runTool({"contact-sheet"}), 2);
    // The argument count is right this time, but a picture stands where the pack belongs, so the
    // result is 1, not 2.
    EXPECT_EQ(
        runTool({"contact-sheet", (dir.path / "s.png").string(), (dir.path / "art/5001-grass.png").string()}),
        1);
}

} // namespace
