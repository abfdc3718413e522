#pragma once
// The map view: the tile and overlay layers, the actors standing in the map cells and the flying
// projectiles, scrolled so that the hero stays in the middle of the playfield.

#include "render/frame_state.h"

#include <cstdint>

struct GameWorld;
struct LevelData;
struct Pictures;
struct Image;

// Where the view stands: the first map cell drawn and the screen offset of the map. Cell (col, row)
// is drawn at (col x 48 - offsetX, row x 48 - offsetY); an actor at world position (ex, ey) is centred
// at (ex / 5 - offsetX, ey / 5 - offsetY). `valid` is false when there is no hero to follow.
struct MapView {
    bool valid = false;
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int64_t offsetX = 0;
    std::int64_t offsetY = 0;
};

// The placement of the tile pass; forActors gives that of the actor passes (first cell raised to 0
// and the screen halves rounded up).
MapView mapView(const GameWorld& world, const ScreenMeasures& screen, bool forActors);

// The tile layer of the visible cells, black squares beyond the map's edges, and the level's
// overlay layer over it when there is one and drawOverlayLayer is set.
void drawMapTiles(const Scene& scene, const LevelData* level, bool drawOverlayLayer);
// The first picture of the tile type's list at (x, y); nothing for a type without pictures.
void drawTile(const Pictures& pictures, std::int32_t tileType, std::int32_t x, std::int32_t y);
// The picture drawTile draws for the type, or null.
const Image* tilePicture(const Pictures& pictures, std::int32_t tileType);
// The picture drawOverlay draws for the code, or null.
const Image* overlayPicture(const Scene& scene, const LevelData& level, std::int16_t code);
// The overlay picture of the code at (x, y): bits 4 and up pick a group of pictures, bits 0 to 2
// (1 to 7) the picture in it. A code that addresses no picture draws nothing.
void drawOverlay(const Scene& scene, const LevelData& level, std::int16_t code, std::int32_t x,
                 std::int32_t y);
// The occupants of the visible cells, in map order, with their labels.
void drawMapActors(const Scene& scene);
// The live rows of the projectile pool, without labels.
void drawProjectiles(const Scene& scene);
