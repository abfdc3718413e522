#pragma once
// The map of the whole place: the level's tile and overlay layers shrunk to fit the screen, with
// the hero's position marked. Shown over the paused game when the player asks for it.

#include "render/frame_state.h"

#include <cstdint>

struct LevelData;

// Where the map stands on a screen of the given size: the largest picture of the map's shape that
// fits inside the margin, centred. Empty (width 0) for a map without cells.
struct LevelMapPlace {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
LevelMapPlace levelMapPlace(std::int32_t mapWidth, std::int32_t mapHeight, std::int32_t screenWidth,
                            std::int32_t screenHeight);

// Clears the whole screen and draws the map there: every screen pixel the mean of the tile (and
// overlay) pixels it covers, a frame around it and a mark on the hero. Allocates nothing.
void drawLevelMap(const Scene& scene, const LevelData* level, bool drawOverlayLayer);
