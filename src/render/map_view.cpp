/*
 * Turns the hero's position into a placement of the map and paints the playfield by it. Each pass
 * calls mapView afresh, so the hero's row must not change between passes or the layers drift
 * apart. The tile pass paints over whole cells, so it has to run before the actor and projectile
 * passes, which hand entity rows to drawActor. A map cell is a pair of numbers: the tile type,
 * then the entity row standing there or -1.
 */
#include "render/map_view.h"

#include "base/geometry.h"
#include "gfx/blit.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "render/pictures.h"
#include "render/render_util.h"
#include "render/sprites.h"

using render_detail::entityRow;
using render_detail::halfUp;
using render_detail::openBuffer;
using render_detail::toScreen;

namespace {

constexpr std::int32_t kTile = geometry::kTilePixels;
// World units of a tile and of a pixel, unsigned: positions are divided as unsigned numbers.
constexpr auto kTileUnits = static_cast<std::uint32_t>(geometry::kUnitsPerTile);
constexpr auto kPixelUnits = static_cast<std::uint32_t>(geometry::kUnitsPerPixel);

// The hero's tile along one axis: with an odd number of tiles across the view the hero's tile is
// the one his centre lies in, with an even number the one whose left or top half he is in.
std::int64_t heroTile(std::int16_t position, std::int32_t tilesAcross) {
    // With 7 tiles across, position 1150 gives (1150 + 120) / 240 = 5; with 8 across it gives 1150
    // / 240 = 4.
    const std::uint32_t units =
        static_cast<std::uint32_t>(std::int32_t(position) + (tilesAcross % 2 ? geometry::kHalfTile : 0));
    return units / kTileUnits;
}

std::int64_t scrollOffset(std::int16_t position, std::int32_t half) {
    // Position 1200 is pixel 240; less a half of 160, the map is shifted by 80. Dividing unsigned
    // here as in heroTile keeps cell and offset in step even for a negative position.
    return std::int64_t(static_cast<std::uint32_t>(std::int32_t(position)) / kPixelUnits) - half;
}

// The screen centre of an entity row at its own position.
void actorCentre(const MapView& view, const std::int16_t* entity, std::int32_t& x, std::int32_t& y) {
    // The offset holds the hero's own pixel less half the view, so he lands on that half: 240 - 80
    // = 160.
    x = toScreen(std::int64_t(entity[col::X] / geometry::kUnitsPerPixel) - view.offsetX);
    y = toScreen(std::int64_t(entity[col::Y] / geometry::kUnitsPerPixel) - view.offsetY);
}

} // namespace

MapView mapView(const GameWorld& world, const ScreenMeasures& screen, bool forActors) {
    MapView view;
    const std::int16_t* hero = entityRow(world, world.playerRow);
    // Without a hero row valid stays false, and each pass below stops on that before using the
    // other fields.
    if (!hero) return view;
    const std::int16_t hx = hero[col::X], hy = hero[col::Y];
    const std::int32_t columns = screen.screenColumns, rows = screen.screenRows;

    // With 7 columns, a screen 320 wide and the hero at 1200, this is 5 - 4 = 1. That column is
    // drawn at 48 - 80 = -32, so the screen's left edge is covered.
    std::int64_t firstColumn = heroTile(hx, columns) - halfUp(columns);
    std::int64_t firstRow = heroTile(hy, rows) - halfUp(rows);
    // On an odd width such as 321 the actor passes use 161 and the tile pass 160, so actors stand
    // one pixel further right over the tiles.
    const std::int32_t halfWidth = forActors ? halfUp(screen.screenWidth) : screen.screenWidth / 2;
    const std::int32_t halfHeight = forActors ? halfUp(screen.playfieldHeight) : screen.playfieldHeight / 2;
    if (forActors) {
        // drawMapActors indexes the map from here and tests only the upper bounds, so a negative
        // start must not get through. The offsets stay as they are: only cells that do not exist
        // are skipped.
        if (firstColumn < 0) firstColumn = 0;
        if (firstRow < 0) firstRow = 0;
    }
    view.valid = true;
    view.firstColumn = static_cast<std::int32_t>(firstColumn);
    view.firstRow = static_cast<std::int32_t>(firstRow);
    view.offsetX = scrollOffset(hx, halfWidth);
    view.offsetY = scrollOffset(hy, halfHeight);
    return view;
}

const Image* tilePicture(const Pictures& pictures, std::int32_t tileType) {
    if (tileType < 0 || static_cast<std::size_t>(tileType) >= pictures.tileImages.size()) return nullptr;
    const ImageSet& slots = pictures.tileImages[static_cast<std::size_t>(tileType)];
    // The map only ever shows the first picture of a tile type.
    return slots.empty() ? nullptr : slots[0].get();
}

void drawTile(const Pictures& pictures, std::int32_t tileType, std::int32_t x, std::int32_t y) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    if (const Image* picture = tilePicture(pictures, tileType)) blitOpaque(*buffer, picture, nullptr, x, y);
}

const Image* overlayPicture(const Scene& scene, const LevelData& level, std::int16_t code) {
    if (!scene.world) return nullptr;
    const GameWorld& world = *scene.world;
    const ImageSet& overlays = scene.pictures->overlayImages;
    const std::int32_t sheetRow = level.overlaySheetRow;
    if (!world.animations || sheetRow < 0 || sheetRow >= world.animationCount) return nullptr;
    const std::int32_t perGroup = world.animations[sheetRow][sheetCol::Directions];
    // Bit 3 is not part of the code; low bits of 0 would name the picture before the group.
    const std::int32_t inGroup = code & 7;
    if (inGroup == 0) return nullptr;
    // Code 35 is group 2, picture 3; with 4 pictures per group that is 2 * 4 + 3 - 1 = 10. The
    // test below turns away an index outside the set on either side.
    const std::int64_t index = std::int64_t(code >> 4) * perGroup + inGroup - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(overlays.size())) return nullptr;
    return overlays[static_cast<std::size_t>(index)].get();
}

void drawOverlay(const Scene& scene, const LevelData& level, std::int16_t code, std::int32_t x,
                 std::int32_t y) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    if (const Image* picture = overlayPicture(scene, level, code))
        blitOpaque(*buffer, picture, nullptr, x, y);
}

void drawMapTiles(const Scene& scene, const LevelData* level, bool drawOverlayLayer) {
    BackBuffer* buffer = openBuffer();
    if (!buffer || !scene.world) return;
    const GameWorld& world = *scene.world;
    const MapView view = mapView(world, scene.screen, false);
    if (!view.valid) return;
    const bool overlays = drawOverlayLayer && level && level->hasOverlay && !level->overlayCells.empty();

    // One row and one column more than the view holds are drawn, since scrolling by part of a tile
    // leaves cut cells at both edges.
    for (std::int32_t i = 0; i <= scene.screen.screenRows; ++i) {
        const std::int64_t row = std::int64_t(view.firstRow) + i;
        const std::int32_t y = toScreen(row * kTile - view.offsetY);
        for (std::int32_t k = 0; k <= scene.screen.screenColumns; ++k) {
            const std::int64_t column = std::int64_t(view.firstColumn) + k;
            const std::int32_t x = toScreen(column * kTile - view.offsetX);
            if (row < 0 || column < 0 || row >= world.mapHeight || column >= world.mapWidth ||
                !world.mapCells) {
                // This pass does not clear the buffer, so without the black square a cell off the
                // map would keep its old pixels.
                buffer->fillRect(x, y, kTile, kTile, 0, 0, 0);
                continue;
            }
            const auto r = static_cast<std::int32_t>(row), c = static_cast<std::int32_t>(column);
            drawTile(*scene.pictures, world.mapCells[r][2 * c], x, y);
            if (overlays && r < level->overlayCells.rowCount && c < level->overlayCells.columnCount) {
                const std::int16_t code = level->overlayCells[r][c];
                if (code != 0) drawOverlay(scene, *level, code, x, y);
            }
        }
    }
}

void drawMapActors(const Scene& scene) {
    if (!openBuffer() || !scene.world) return;
    const GameWorld& world = *scene.world;
    const MapView view = mapView(world, scene.screen, true);
    if (!view.valid || !world.mapCells) return;
    // Rows go from top to bottom, so an actor lower on the map is drawn later and covers one above
    // him.
    for (std::int32_t i = 0; i <= scene.screen.screenRows; ++i) {
        const std::int64_t row = std::int64_t(view.firstRow) + i;
        for (std::int32_t k = 0; k <= scene.screen.screenColumns; ++k) {
            const std::int64_t column = std::int64_t(view.firstColumn) + k;
            if (column >= world.mapWidth || row >= world.mapHeight)
                break; // the rest of this row is off the map
            const std::int16_t occupant =
                world.mapCells[static_cast<std::int32_t>(row)][2 * static_cast<std::int32_t>(column) + 1];
            if (occupant == -1) continue;
            const std::int16_t* entity = entityRow(world, occupant);
            if (!entity) continue;
            std::int32_t x, y;
            actorCentre(view, entity, x, y);
            drawActor(scene, occupant, x, y, true);
        }
    }
}

void drawProjectiles(const Scene& scene) {
    if (!openBuffer() || !scene.world || scene.world->projectileActive == 0) return;
    const GameWorld& world = *scene.world;
    const MapView view = mapView(world, scene.screen, true);
    if (!view.valid) return;
    const std::int32_t first = world.projectileFirstRow;
    const std::int32_t end = first + world.projectileRowCount;
    // The end is counted from the unclamped first row: a first row of -2 with 5 rows draws rows 0
    // to 2. The pool is walked directly, not through the map cells.
    for (std::int32_t r = first < 0 ? 0 : first; r < end && r < world.entityCount; ++r) {
        const std::int16_t* entity = entityRow(world, r);
        if (!entity || entity[col::Kind] == -1) continue;
        std::int32_t x, y;
        actorCentre(view, entity, x, y);
        drawActor(scene, r, x, y, false);
    }
}
