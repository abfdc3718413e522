#include "render/level_map.h"

#include "base/geometry.h"
#include "model/entity.h"
#include "model/game_world.h"
#include "model/level_data.h"
#include "render/map_view.h"
#include "render/pictures.h"
#include "render/render_util.h"

#include <algorithm>
#include <array>
#include <cstring>

using render_detail::entityRow;
using render_detail::openBuffer;

namespace {

constexpr std::int32_t kTile = geometry::kTilePixels;
constexpr std::int32_t kMargin = 6;    // black around the map, inside the screen's edges
constexpr std::int32_t kSamples = 3;   // per screen pixel and axis: the map is shrunk 8 to 10 times
constexpr std::int32_t kMaxSide = 512; // screen pixels the map may take along a side

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kFrame{140, 120, 70};
constexpr Colour kMarkOutline{0, 0, 0};
constexpr Colour kMarkRing{255, 255, 255};
constexpr Colour kMarkCentre{255, 48, 48};

// The pixel of a tile-sized picture at (x, y) of its 48 x 48 cell, or null where it is not
// opaque (the colour key) or there is no picture.
const std::uint8_t* cellPixel(const Image* picture, std::int32_t x, std::int32_t y) {
    if (!picture || !picture->pixels || picture->width <= 0 || picture->height <= 0) return nullptr;
    // Tiles are 48 x 48 once loaded; any other size is scaled to the cell.
    const std::int32_t px = picture->width == kTile ? x : x * picture->width / kTile;
    const std::int32_t py = picture->height == kTile ? y : y * picture->height / kTile;
    const std::uint8_t* p = picture->pixels.get() + (std::size_t(py) * picture->width + px) * 4;
    return p[3] == 255 ? p : nullptr;
}

// What the map layers show at one pixel of the whole map drawn at 48 pixels a cell: the overlay
// where it is opaque, else the tile, else black. The pictures of the last cell asked for are kept,
// since neighbouring samples mostly fall in the same cell.
struct Layers {
    const Scene& scene;
    const GameWorld& world;
    const LevelData* overlays; // null: no overlay layer drawn
    std::int32_t column = -1, row = -1;
    const Image* tile = nullptr;
    const Image* overlay = nullptr;

    void add(std::int32_t mx, std::int32_t my, std::uint32_t sum[3]) {
        const std::int32_t c = mx / kTile, r = my / kTile;
        if (c != column || r != row) {
            column = c, row = r;
            tile = tilePicture(*scene.pictures, world.mapCells[r][2 * c]);
            overlay = nullptr;
            if (overlays && r < overlays->overlayCells.rowCount && c < overlays->overlayCells.columnCount)
                if (const std::int16_t code = overlays->overlayCells[r][c]; code != 0)
                    overlay = overlayPicture(scene, *overlays, code);
        }
        const std::int32_t x = mx % kTile, y = my % kTile;
        const std::uint8_t* p = cellPixel(overlay, x, y);
        if (!p) p = cellPixel(tile, x, y);
        if (!p) return;
        sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
    }
};

void fill(BackBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Colour c) {
    buffer.fillRect(x, y, w, h, c.r, c.g, c.b);
}

// The hero's mark: a white ring with a red centre, outlined in black so that it shows on any
// ground.
void drawMark(BackBuffer& buffer, std::int32_t x, std::int32_t y) {
    fill(buffer, x - 3, y - 3, 7, 7, kMarkOutline);
    fill(buffer, x - 2, y - 2, 5, 5, kMarkRing);
    fill(buffer, x - 1, y - 1, 3, 3, kMarkCentre);
}

} // namespace

LevelMapPlace levelMapPlace(std::int32_t mapWidth, std::int32_t mapHeight, std::int32_t screenWidth,
                            std::int32_t screenHeight) {
    LevelMapPlace place;
    const std::int64_t w = screenWidth - 2 * kMargin, h = screenHeight - 2 * kMargin;
    if (mapWidth <= 0 || mapHeight <= 0 || w <= 0 || h <= 0) return place;
    // The side that limits takes the whole room; the other follows the map's shape.
    if (w * mapHeight <= h * mapWidth) {
        place.width = static_cast<std::int32_t>(w);
        place.height = static_cast<std::int32_t>(std::max<std::int64_t>(1, w * mapHeight / mapWidth));
    } else {
        place.height = static_cast<std::int32_t>(h);
        place.width = static_cast<std::int32_t>(std::max<std::int64_t>(1, h * mapWidth / mapHeight));
    }
    place.x = (screenWidth - place.width) / 2;
    place.y = (screenHeight - place.height) / 2;
    return place;
}

void LevelMapCache::reset(std::int32_t screenWidth, std::int32_t screenHeight) {
    kept_ = false;
    if (screenWidth > 0 && screenHeight > 0) pixels_.resize(std::size_t(screenWidth) * screenHeight * 4);
}

const std::uint8_t* LevelMapCache::picture(std::int32_t width, std::int32_t height, bool overlays) const {
    if (!kept_ || width != width_ || height != height_ || overlays != overlays_) return nullptr;
    return pixels_.data();
}

bool LevelMapCache::keep(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, bool overlays) {
    kept_ = false;
    if (width <= 0 || height <= 0 || pixels_.size() != std::size_t(width) * height * 4) return false;
    std::memcpy(pixels_.data(), pixels, pixels_.size());
    width_ = width, height_ = height, overlays_ = overlays;
    kept_ = true;
    return true;
}

namespace {

// The map itself, shrunk, and the frame around it.
void drawShrunkMap(BackBuffer& buffer, const Scene& scene, const GameWorld& world, const LevelData* level,
                   bool overlays, const LevelMapPlace& place) {
    Layers layers{scene, world, overlays ? level : nullptr};
    const std::int64_t across = std::int64_t(world.mapWidth) * kTile,
                       down = std::int64_t(world.mapHeight) * kTile;
    // Each screen pixel is the mean of kSamples x kSamples points spread evenly over the part of
    // the map it covers; the points' map columns and rows are worked out once per frame.
    std::array<std::int32_t, kMaxSide * kSamples> xs, ys;
    const std::int32_t width = std::min(place.width, kMaxSide), height = std::min(place.height, kMaxSide);
    const std::int64_t n2 = 2 * kSamples;
    for (std::int32_t k = 0; k < width * kSamples; ++k)
        xs[k] = static_cast<std::int32_t>(across * (2 * k + 1) / (n2 * place.width));
    for (std::int32_t k = 0; k < height * kSamples; ++k)
        ys[k] = static_cast<std::int32_t>(down * (2 * k + 1) / (n2 * place.height));
    for (std::int32_t py = 0; py < height; ++py) {
        std::uint8_t* out = buffer.pixelAt(place.x, place.y + py);
        for (std::int32_t px = 0; px < width; ++px, out += 4) {
            std::uint32_t sum[3] = {0, 0, 0};
            for (std::int32_t j = 0; j < kSamples; ++j)
                for (std::int32_t i = 0; i < kSamples; ++i)
                    layers.add(xs[px * kSamples + i], ys[py * kSamples + j], sum);
            constexpr std::uint32_t kCount = kSamples * kSamples;
            out[0] = static_cast<std::uint8_t>(sum[0] / kCount);
            out[1] = static_cast<std::uint8_t>(sum[1] / kCount);
            out[2] = static_cast<std::uint8_t>(sum[2] / kCount);
            out[3] = 255;
        }
    }

    // A thin frame just outside the map.
    fill(buffer, place.x - 2, place.y - 2, place.width + 4, 1, kFrame);
    fill(buffer, place.x - 2, place.y + place.height + 1, place.width + 4, 1, kFrame);
    fill(buffer, place.x - 2, place.y - 2, 1, place.height + 4, kFrame);
    fill(buffer, place.x + place.width + 1, place.y - 2, 1, place.height + 4, kFrame);
}

} // namespace

void drawLevelMap(const Scene& scene, const LevelData* level, bool drawOverlayLayer, LevelMapCache* cache) {
    BackBuffer* buffer = openBuffer();
    if (!buffer) return;
    const std::int32_t w = buffer->width(), h = buffer->height();
    const bool cells = scene.world && scene.world->mapCells;
    const LevelMapPlace place =
        cells ? levelMapPlace(scene.world->mapWidth, scene.world->mapHeight, w, h) : LevelMapPlace{};
    if (place.width <= 0) {
        buffer->clear(0, 0, 0, 255);
        return;
    }
    const GameWorld& world = *scene.world;

    const bool overlays = drawOverlayLayer && level && level->hasOverlay && !level->overlayCells.empty();
    if (const std::uint8_t* kept = cache ? cache->picture(w, h, overlays) : nullptr) {
        std::memcpy(buffer->pixels, kept, std::size_t(w) * h * 4);
    } else {
        buffer->clear(0, 0, 0, 255);
        drawShrunkMap(*buffer, scene, world, level, overlays, place);
        if (cache) cache->keep(buffer->pixels, w, h, overlays);
    }

    const std::int64_t across = std::int64_t(world.mapWidth) * kTile,
                       down = std::int64_t(world.mapHeight) * kTile;
    if (const std::int16_t* hero = entityRow(world, world.playerRow)) {
        const std::int64_t hx =
            std::clamp<std::int64_t>(hero[col::X] / geometry::kUnitsPerPixel, 0, across - 1);
        const std::int64_t hy =
            std::clamp<std::int64_t>(hero[col::Y] / geometry::kUnitsPerPixel, 0, down - 1);
        drawMark(*buffer, place.x + static_cast<std::int32_t>(hx * place.width / across),
                 place.y + static_cast<std::int32_t>(hy * place.height / down));
    }
}
