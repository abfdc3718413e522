#pragma once
// The parts of a level every class variant shares: the tile types the terrain uses, the map's
// cells and overlay codes, and which entity row each map object gets.

#include "level_compiler.h"
#include "level_resolve.h"
#include "level_settings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace levelc {

struct SharedMap {
    // tile types, in the order of the definitions, only those the map uses
    std::vector<std::array<std::int16_t, 4>> tileRows;
    std::vector<std::uint16_t> tilePictures;
    std::vector<std::int16_t> cellTile;    // per cell: row of tileRows
    std::vector<std::int16_t> overlayCode; // per cell
    std::vector<bool> passable;            // per cell
    // objects: index into map.objects, in row order (spawn marker first); the player apart
    int playerObject = -1;
    int spawnObject = -1;
    std::vector<int> objectOrder;
    std::vector<int> objectRow; // per map object: its entity row
    std::vector<int> occupant;  // per cell: entity row, -1
};

// Builds the shared parts; which object is the player and which the spawn marker is read as class
// 0 sees them (every class must agree, which the variants check).
bool buildSharedMap(const Definitions& defs, const TiledMap& map, const ArtCatalogue& art,
                    const PictureSizes& pictures, const Settings& settings, SharedMap& shared,
                    ErrorSink& errors);

} // namespace levelc
