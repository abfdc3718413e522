#pragma once
// Pictures of levels and packs for designers: a whole level drawn as the game draws its map view
// (tiles, overlays, actors in map order, name labels, status icons), and a contact sheet of every
// picture of a pack. Both draw into a plain RGBA picture of any size, with the game's own
// picture decoding, colour key and scaling.

#include "base/png.h"
#include "model/level_data.h"
#include "platform/resource_pack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levelc {

// A level with its map layers, the pictures it names, and where it came from.
struct RenderableLevel {
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    std::string name; // for messages: "resource 6005" or a file name
};

// Reads the level to draw: `what` is a level resource number 6000 to 6019 of the pack or a level
// file. A resource without map layers (a class other than 0) takes them from the class-0 resource
// of the same level in the pack. False with a one-line message.
bool loadRenderableLevel(const platform::ResourcePack& pack, const std::string& what, RenderableLevel& out,
                         std::string* error);

// Draws the whole map, 48 pixels a cell, as the game would with the view over every cell: tiles,
// then overlays, then the occupant of each cell (rows top down, cells left to right). Pictures the
// pack lacks are left out, as the game leaves their slots empty; `missing` lists their numbers.
bool renderLevel(const platform::ResourcePack& pack, const RenderableLevel& level, RgbaPicture& out,
                 std::vector<std::uint32_t>* missing, std::string* error);

// Every picture of the pack (levels left out) at twice its size, colour key applied over a
// checkerboard, each with its number under it, in rows of at most `rowWidth` pixels.
bool renderContactSheet(const platform::ResourcePack& pack, RgbaPicture& out, std::string* error,
                        int rowWidth = 1600);

// Builds the pack of a resources folder in memory (as `quillmoor-pack build` does, without
// writing it). False with the build's errors, one a line.
bool buildPackInMemory(const std::string& resourcesDir, std::vector<std::uint8_t>& pack, std::string* error);

} // namespace levelc
