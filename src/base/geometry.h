#pragma once
// The handheld's screen and the world's units: one home for the measures that the world, the
// renderer and the input mapping all rely on. The world copies the unit measures when it is
// configured (configureWorld), so rules read them from the world record; code without a world
// (input, drawing before a level binds) reads them here.

#include <cstdint>

namespace geometry {

constexpr std::int32_t kScreenWidth = 240;
constexpr std::int32_t kScreenHeight = 320;
constexpr std::int32_t kHudBand = 48;                               // the band below the playfield
constexpr std::int32_t kPlayfieldHeight = kScreenHeight - kHudBand; // 272

constexpr std::int32_t kTilePixels = 48;                             // a map cell on the screen
constexpr std::int32_t kUnitsPerPixel = 5;                           // world units in a screen pixel
constexpr std::int32_t kUnitsPerTile = kTilePixels * kUnitsPerPixel; // 240
constexpr std::int32_t kHalfTile = kUnitsPerTile / 2;                // 120

} // namespace geometry
