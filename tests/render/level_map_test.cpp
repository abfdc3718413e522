// The map of the whole place: where it stands on the screen, the layers it shows, the hero's mark.
#include "model/entity.h"
#include "render/frame.h"
#include "render/level_map.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

constexpr Rgba kMarkCentre{255, 48, 48, 255};
constexpr Rgba kFrame{140, 120, 70, 255};

class LevelMapTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameWorld& w = f.world();
        for (std::int32_t y = 0; y < w.mapHeight; ++y)
            for (std::int32_t x = 0; x < w.mapWidth; ++x)
                w.mapCells[y][2 * x] = static_cast<std::int16_t>((x + 2 * y) % 3);
        f.app.mapShown = 1;
    }
    // The screen pixel at the centre of a map cell.
    std::pair<std::int32_t, std::int32_t> centreOf(std::int32_t column, std::int32_t row) {
        const LevelMapPlace p = levelMapPlace(f.world().mapWidth, f.world().mapHeight, 240, 320);
        return {p.x + (column * 48 + 24) * p.width / (f.world().mapWidth * 48),
                p.y + (row * 48 + 24) * p.height / (f.world().mapHeight * 48)};
    }
};

TEST_F(LevelMapTest, TheMapTakesTheLargestPlaceOfItsShapeInsideTheMargin) {
    struct Case {
        std::int32_t mapWidth, mapHeight;
        LevelMapPlace want;
    } cases[] = {
        {20, 16, {6, 69, 228, 182}}, // wider than the screen: the width limits
        {40, 40, {6, 46, 228, 228}}, // square
        {30, 66, {50, 6, 140, 308}}, // tall, as the village: the height limits
        {1, 1000, {119, 6, 1, 308}}, // never narrower than a pixel
        {0, 16, {0, 0, 0, 0}},       // no cells: nothing
        {20, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const LevelMapPlace p = levelMapPlace(c.mapWidth, c.mapHeight, 240, 320);
        EXPECT_EQ(p.x, c.want.x) << c.mapWidth << " x " << c.mapHeight;
        EXPECT_EQ(p.y, c.want.y) << c.mapWidth << " x " << c.mapHeight;
        EXPECT_EQ(p.width, c.want.width) << c.mapWidth << " x " << c.mapHeight;
        EXPECT_EQ(p.height, c.want.height) << c.mapWidth << " x " << c.mapHeight;
    }
}

TEST_F(LevelMapTest, EveryCellShowsItsTileInItsPlaceFramedOnBlack) {
    f.moveHero(240 * 19 + 120, 240 * 15 + 120); // out of the way, in the far corner
    EXPECT_TRUE(drawFrame(f.frame()));
    const GameWorld& w = f.world();
    for (std::int32_t y = 0; y < w.mapHeight; ++y)
        for (std::int32_t x = 0; x < w.mapWidth - 1; ++x) {
            auto [sx, sy] = centreOf(x, y);
            EXPECT_EQ(f.pixel(sx, sy), tileColour((x + 2 * y) % 3)) << "cell " << x << "," << y;
        }
    EXPECT_TRUE(f.all(0, 0, 240, 66, kBlack)) << "above the map";
    EXPECT_TRUE(f.all(0, 69 + 182 + 3, 240, 320 - 69 - 182 - 3, kBlack)) << "below it, the HUD band too";
    EXPECT_EQ(f.pixel(4, 120), kFrame);
    EXPECT_EQ(f.pixel(120, 67), kFrame);
    EXPECT_EQ(f.pixel(235, 120), kFrame);
    EXPECT_EQ(f.pixel(120, 69 + 182 + 1), kFrame);
    EXPECT_EQ(f.pixel(5, 120), kBlack) << "a gap between the frame and the map";
}

TEST_F(LevelMapTest, OpaqueOverlayPixelsCoverTheTileUnlessTheOverlayLayerIsOff) {
    f.addOverlayLayer();
    f.level().overlayCells[3][4] = 0x12; // group 1, picture 2: overlay picture 5
    f.level().overlayCells[3][6] = 0x12;
    // The second one's picture is keyed out on its left half.
    auto keyed = solidImage(48, 48, overlayColour(6));
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 24; ++x)
            setPixel(*keyed, x, y, kClear);
    f.level().overlayCells[3][6] = 0x13;
    f.app.pictures.overlayImages[6] = std::move(keyed);
    drawFrame(f.frame());
    auto [ax, ay] = centreOf(4, 3);
    EXPECT_EQ(f.pixel(ax, ay), overlayColour(5));
    auto [bx, by] = centreOf(6, 3);
    EXPECT_EQ(f.pixel(bx - 3, by), tileColour((6 + 6) % 3)) << "the tile shows where the overlay is keyed";
    EXPECT_EQ(f.pixel(bx + 3, by), overlayColour(6));

    f.app.drawOverlayLayer = 0;
    drawFrame(f.frame());
    EXPECT_EQ(f.pixel(ax, ay), tileColour((4 + 6) % 3));
}

TEST_F(LevelMapTest, TheHeroIsMarkedWhereHeStands) {
    struct Case {
        std::int16_t x, y;
    } cases[] = {{2520, 2400}, {120, 120}, {4680, 3720}, {-500, 30000}};
    for (const auto& c : cases) {
        f.moveHero(c.x, c.y);
        drawFrame(f.frame());
        // Map pixels at 48 a cell, on a map of 960 x 768 drawn 228 x 182, held inside the map.
        const std::int32_t mx = std::clamp(c.x / 5, 0, 959), my = std::clamp(c.y / 5, 0, 767);
        const std::int32_t sx = 6 + mx * 228 / 960, sy = 69 + my * 182 / 768;
        EXPECT_EQ(f.pixel(sx, sy), kMarkCentre) << c.x << "," << c.y;
        EXPECT_EQ(f.pixel(sx + 2, sy), kWhite);
        EXPECT_EQ(f.pixel(sx, sy - 3), kBlack);
        EXPECT_FALSE(f.any(0, 0, 240, 320, sheetColour(kHeroSheet, 0))) << "the map draws no actors";
    }
}

// While the map is open its picture is kept and copied, the hero's mark drawn on it every frame:
// what the screen shows is exactly what drawing the map afresh would show.
TEST_F(LevelMapTest, AKeptPictureShowsWhatDrawingAfreshWould) {
    f.addOverlayLayer();
    f.level().overlayCells[3][4] = 0x12;
    f.app.mapPicture.reset(240, 320);
    auto screen = [&] {
        return std::vector<std::uint8_t>(f.buffer().pixels, f.buffer().pixels + 240 * 320 * 4);
    };
    struct Case {
        const char* what;
        std::int16_t x, y;
        bool overlays;
    } cases[] = {
        {"the hero where he stands", 2520, 2400, true},
        {"the hero elsewhere", 120, 120, true},
        {"the overlay layer off", 120, 120, false},
        {"and on again", 4680, 3720, true},
    };
    for (const auto& c : cases) {
        f.moveHero(c.x, c.y);
        f.app.drawOverlayLayer = c.overlays;
        FrameState fresh = f.frame();
        fresh.mapPicture = nullptr;
        drawFrame(fresh);
        const auto want = screen();
        for (int frame = 0; frame < 2; ++frame) {
            f.fill(kGrey);
            drawFrame(f.frame());
            EXPECT_TRUE(screen() == want) << c.what << ", frame " << frame;
        }
    }

    // The kept picture no longer reads the level; forgotten, the map is drawn from it again.
    auto [sx, sy] = centreOf(0, 0);
    f.world().mapCells[0][0] = 2;
    drawFrame(f.frame());
    EXPECT_EQ(f.pixel(sx, sy), tileColour(0)) << "copied from the kept picture";
    f.app.mapPicture.forget();
    drawFrame(f.frame());
    EXPECT_EQ(f.pixel(sx, sy), tileColour(2));
    // Without room for the screen nothing is kept.
    f.app.mapPicture.reset(120, 160);
    f.world().mapCells[0][0] = 1;
    drawFrame(f.frame());
    f.world().mapCells[0][0] = 0;
    drawFrame(f.frame());
    EXPECT_EQ(f.pixel(sx, sy), tileColour(0));
}

TEST_F(LevelMapTest, ItShowsOnlyInALoadedLevel) {
    f.app.levelLoaded = 0;
    openMenu(f.world(), &f.world().mainMenu);
    drawFrame(f.frame());
    EXPECT_EQ(f.text((240 - 8 * 10) / 2, 50, {0, 15, 255, 255}), u"Continue");
}

} // namespace
