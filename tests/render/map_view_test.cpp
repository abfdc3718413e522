// The map view: where the view stands around the hero, the tile and overlay layers, the edges of
// the map, and the actors and projectiles drawn over them.
#include "model/entity.h"
#include "render/map_view.h"
#include "render/sprites.h"
#include "render_test.h"

using namespace qmtest;
using namespace render_test;

namespace {

class MapViewTest : public RenderTest {};

TEST_F(MapViewTest, HeroAt2520By2400PutsColumn8AtTheLeftEdgeAndRow7EightPixelsAboveTheTop) {
    // The hero at the fixture's start: tile column (2520 + 120) / 240 = 11 (five columns, odd),
    // tile row 2400 / 240 = 10 (six rows, even).
    f.world().mapCells[7][2 * 8] = 1;
    const MapView view = mapView(f.world(), f.app.screen, false);
    EXPECT_EQ(view.firstColumn, 8);
    EXPECT_EQ(view.firstRow, 7);
    EXPECT_EQ(view.offsetX, 384);
    EXPECT_EQ(view.offsetY, 344);

    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_TRUE(f.all(0, 0, 48, 40, tileColour(1))) << "cell (8, 7) covers x 0..47 and y -8..39";
    EXPECT_EQ(f.pixel(0, 40), tileColour(0));
    EXPECT_EQ(f.pixel(48, 0), tileColour(0));
    // Six columns and seven rows cover the playfield wholly, even while scrolling.
    EXPECT_FALSE(f.any(0, 0, 240, 272, kGrey));
}

TEST_F(MapViewTest, OddAndEvenViewSizesRoundTheHeroTileDifferently) {
    struct Case {
        std::int32_t columns, rows;
        std::int16_t hx, hy;
        std::int32_t firstColumn, firstRow;
    } cases[] = {
        {5, 6, 2520, 2400, 8, 7}, // the handheld
        {5, 6, 2500, 2500, 7, 7}, // odd: (2500 + 120) / 240 = 10; even: 2500 / 240 = 10
        {4, 6, 2500, 2500, 8, 7}, // even columns: 2500 / 240 = 10, less 2
        {5, 7, 2500, 2500, 7, 6}, // odd rows: (2500 + 120) / 240 = 10, less 4
        {5, 6, 2519, 2639, 7, 7}, // just left of a half tile and just below a whole one
        {5, 6, 2520, 2640, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " at " << c.hx << ", " << c.hy);
        f.app.screen.screenColumns = c.columns;
        f.app.screen.screenRows = c.rows;
        f.moveHero(c.hx, c.hy);
        const MapView view = mapView(f.world(), f.app.screen, false);
        EXPECT_EQ(view.firstColumn, c.firstColumn);
        EXPECT_EQ(view.firstRow, c.firstRow);
        EXPECT_EQ(view.offsetX, c.hx / 5 - 120);
        EXPECT_EQ(view.offsetY, c.hy / 5 - 136);
    }

    // With four columns the first one drawn starts at x 4, so the strip left of it stays as it was.
    f.app.screen.screenColumns = 4;
    f.app.screen.screenRows = 6;
    f.moveHero(2500, 2400);
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_TRUE(f.all(0, 0, 4, 272, kGrey));
    EXPECT_EQ(f.pixel(4, 0), tileColour(0));
}

TEST_F(MapViewTest, CellsBeyondTheMapAreBlackAndActorsStartAtTheFirstCell) {
    // Near the top-left corner: first column -2 at x 0, first row -3 at y -32.
    f.moveHero(120, 120);
    f.placeActor(3, kMonsterKind, 360, 120);
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_TRUE(f.all(0, 0, 96, 304, kBlack)) << "two columns left of the map";
    EXPECT_TRUE(f.all(96, 0, 144, 112, kBlack)) << "three rows above the map";
    EXPECT_EQ(f.pixel(96, 112), tileColour(0)) << "map cell (0, 0)";
    EXPECT_EQ(f.pixel(239, 303), tileColour(0));

    drawMapActors(f.scene());
    EXPECT_EQ(f.pixel(120, 136), sheetColour(kHeroSheet, 0))
        << "the hero stays in the middle of the playfield";
    EXPECT_EQ(f.pixel(168, 136), sheetColour(kMonsterSheet, 0)) << "one tile to the right";

    // At the bottom-right corner the black squares are right of and below the map.
    f.moveHero(20 * 240 - 120, 16 * 240 - 120);
    f.fill(kGrey);
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_EQ(f.pixel(100, 100), tileColour(0));
    EXPECT_TRUE(f.all(144, 0, 96, 272, kBlack));
    EXPECT_TRUE(f.all(0, 160, 240, 112, kBlack));
}

TEST_F(MapViewTest, OverlayCodesPickAGroupAndAPictureInIt) {
    f.addOverlayLayer();
    ASSERT_EQ(f.world().animations[kOverlaySheet][2], 4) << "four pictures a group";
    struct Case {
        std::int16_t code;
        std::int32_t picture; // -1: the tile shows
    } cases[] = {
        {0x23, 10}, {0x2B, 10},               // bit 3 does not count
        {0x01, 0},  {0x14, 7},    {0x34, 15}, // the last picture
        {0x35, -1},                           // one past the last
        {0x20, -1}, {0x28, -1},               // low bits 0 would name the picture before the group
        {0x00, -1}, {0x7FF7, -1}, {static_cast<std::int16_t>(0xFFF1), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << std::hex << c.code);
        f.level().overlayCells[7][8] = c.code;
        f.fill(kGrey);
        drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
        EXPECT_EQ(f.pixel(0, 0), c.picture < 0 ? tileColour(0) : overlayColour(c.picture));
        EXPECT_EQ(f.pixel(48, 0), tileColour(0)) << "only that cell carries the code";
    }

    f.level().overlayCells[7][8] = 0x23;
    f.app.drawOverlayLayer = 0;
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_EQ(f.pixel(0, 0), tileColour(0)) << "the overlay layer switched off";
    f.app.drawOverlayLayer = 1;
    f.level().hasOverlay = 0;
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    EXPECT_EQ(f.pixel(0, 0), tileColour(0)) << "a level without overlay layer";
}

TEST_F(MapViewTest, TileTypesWithoutPicturesLeaveTheCellAsItWas) {
    f.world().mapCells[7][2 * 8] = 2;
    f.world().mapCells[7][2 * 9] = 99; // no such tile type
    f.world().mapCells[7][2 * 10] = -5;
    f.app.pictures.tileImages[2].clear();    // a type whose list is empty
    f.app.pictures.tileImages[1][0].reset(); // an empty slot
    f.world().mapCells[7][2 * 11] = 1;
    drawMapTiles(f.scene(), f.app.level.get(), f.app.drawOverlayLayer != 0);
    for (std::int32_t x : {0, 48, 96, 144})
        EXPECT_EQ(f.pixel(x + 10, 10), kGrey) << "x " << x;
    EXPECT_EQ(f.pixel(192 + 10, 10), tileColour(0));
}

TEST_F(MapViewTest, ActorsAreDrawnInMapOrderSoTheLowerCoversTheHigher) {
    // Tall sheets, so that actors in two rows of the same column overlap.
    f.setSheet(kMonsterSheet, stripImage(32, 120, {sheetColour(kMonsterSheet, 0)}));
    f.setSheet(kItemSheet, stripImage(32, 120, {sheetColour(kItemSheet, 0)}));
    f.placeActor(3, kVillagerKind, 2760, 2400); // column 11, row 10: centre (168, 136)
    f.placeActor(4, kMonsterKind, 2760, 2160);  // column 11, row 9: centre (168, 88)
    drawMapActors(f.scene());
    EXPECT_EQ(f.pixel(168, 40), sheetColour(kMonsterSheet, 0));
    EXPECT_EQ(f.pixel(168, 100), sheetColour(kItemSheet, 0)) << "the lower actor is drawn last";
    EXPECT_EQ(f.pixel(168, 190), sheetColour(kItemSheet, 0));

    // Only the cell registry counts: a row standing nowhere in it is not drawn.
    f.row(5)[col::Kind] = kMonsterKind;
    f.row(5)[col::X] = 2040;
    f.row(5)[col::Y] = 2400;
    f.fill(kGrey);
    drawMapActors(f.scene());
    EXPECT_EQ(f.pixel(24, 136), kGrey);
}

TEST_F(MapViewTest, ProjectilesDrawWithoutLabelsAndOnlyWhileThePoolIsActive) {
    const Rgba kProjectile = sheetColour(kItemSheet, 0);
    std::int16_t* shot = f.row(8);
    shot[col::Kind] = kPotionKind;
    shot[col::X] = 2520 + 240; // one tile right of the hero: centre (168, 136)
    shot[col::Y] = 2400;
    shot[col::Action] = action::Flying;
    shot[col::Flags] = flag::NameShown;
    f.row(9)[col::Kind] = -1; // a free pool row

    drawProjectiles(f.scene());
    EXPECT_EQ(f.pixel(168, 136), kGrey) << "the pool is not active";

    f.world().projectileActive = 1;
    drawProjectiles(f.scene());
    EXPECT_EQ(f.pixel(168, 136), kProjectile);
    EXPECT_FALSE(f.any(0, 0, 240, 320, kCyan)) << "no name label for a projectile";

    // A pool that reaches past the entity table stops at its end.
    f.world().projectileFirstRow = 10;
    f.world().projectileRowCount = 500;
    f.fill(kGrey);
    drawProjectiles(f.scene());
    EXPECT_FALSE(f.any(0, 0, 240, 320, kProjectile));
}

} // namespace
