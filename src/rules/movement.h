#pragma once
// Map occupancy and movement. Creatures move in world units (5 a pixel, 240 a tile), and every
// entity that stands on the map is also the occupant of exactly one cell: the one under its
// position. Collision, bumping, drops, the visible-area update and the map view all go by that
// registry. A row taken off the map keeps its position but is no cell's occupant, so nothing finds,
// draws or updates it any more.
//
// Level data is used as it comes: a cell, tile type, kind or sheet outside its table reads as
// "nothing there" (no occupant, impassable, no frames) instead of being read past the table's end.

#include "model/game_world.h"

#include <cstdint>

// The probe ahead of a step, in pixels: a creature stops this far short of what blocks it.
constexpr std::int32_t kProbePixels = 8;

// ---- cells ------------------------------------------------------------------------------------------

// A cell as findFreeCell returns it: (y << 16) | x; -1 for none.
constexpr std::int32_t kNoCell = -1;
constexpr std::int32_t packCell(std::int32_t tx, std::int32_t ty) {
    return (ty << 16) | tx;
}
constexpr std::int32_t cellX(std::int32_t cell) {
    return cell & 0xFFFF;
}
constexpr std::int32_t cellY(std::int32_t cell) {
    return cell >> 16;
}

bool insideMap(const GameWorld& world, std::int32_t tx, std::int32_t ty);
// The tile of a coordinate in world units (truncating), -1 before the world knows its tile size.
std::int32_t tileOf(const GameWorld& world, std::int32_t units);
// The occupant row of a cell, -1 for none and outside the map.
std::int16_t cellOccupant(const GameWorld& world, std::int32_t tx, std::int32_t ty);
// Whether the cell's tile type lets creatures through; outside the map nothing does.
bool cellPassable(const GameWorld& world, std::int32_t tx, std::int32_t ty);
// The speed bonus of the cell's tile type (may be negative), 0 outside the map.
std::int16_t cellSpeedBonus(const GameWorld& world, std::int32_t tx, std::int32_t ty);
// The cell under a position, or kNoCell when the position lies outside the map.
std::int32_t cellUnder(const GameWorld& world, std::int32_t x, std::int32_t y);

// The first free passable cell of the 3 x 3 block around (tx, ty), rows top down, cells left to
// right; the centre comes fifth. The block is clipped at the map's edges: a low bound below 0
// becomes 0, a high bound on or past the far edge becomes tx (or ty) itself.
std::int32_t findFreeCell(const GameWorld& world, std::int32_t tx, std::int32_t ty);

// ---- placement --------------------------------------------------------------------------------------

// Takes row off the map: its cell forgets it if it is the occupant there.
void leaveCell(GameWorld& world, std::int16_t row);

// Moves row to (x, y) and makes it the occupant of the cell there, replacing whatever was
// registered in that cell. A position outside the map is stored but registers nowhere.
void placeAt(GameWorld& world, std::int16_t row, std::int32_t x, std::int32_t y);

// Puts row on the centre of tile (tx, ty); when another row stands there (or the tile is outside
// the map), on the first free cell around it instead. When there is no free cell and the tile
// belongs to another row, nothing moves and the result is false: the other row keeps its cell, and
// row stays where it was.
bool placeOnTile(GameWorld& world, std::int16_t row, std::int32_t tx, std::int32_t ty);
// The same for a cell as findFreeCell returns it; false for kNoCell.
bool placeOnTile(GameWorld& world, std::int16_t row, std::int32_t cell);

// Puts the hero back on the centre of his tile.
void snapToTile(GameWorld& world);

// ---- actions and animation --------------------------------------------------------------------------

// Changes the row's action and restarts its animation; the same action again leaves it running.
void setAction(GameWorld& world, std::int16_t row, std::int16_t action);

// Frames of the sheet the row's kind uses for an action (2 idle, 3 moving, 4 attacking); 0 when
// there is none.
std::int16_t sheetFrames(const GameWorld& world, std::int16_t row, std::int16_t action);

// Clock units a frame of the row's current action stays up, 1 to 10: 6 idle, 10 / SPD moving,
// 2 (hero) or 3 attacking, 1 otherwise.
std::int16_t frameDelay(const GameWorld& world, std::int16_t row);

// Advances the row's frame once more than frameDelay clock units have passed since the last one.
void animate(GameWorld& world, std::int16_t row);

// The hero as he arrives after a respawn or a teleport: idle, facing east, no target, his weapon
// ready and auto-attack off.
void settleHero(GameWorld& world);

// ---- stepping ---------------------------------------------------------------------------------------

// One movement step of row by its speed (plus the bonus of the tile it steps from) in the
// direction (dx, dy), each -1, 0 or +1. Refused at the map's edges, when the tile 8 pixels ahead is
// impassable or taken, and when the cell it would enter is taken; a refused step turns the row
// idle and names in blockedBy whoever stood in the way (-1: nobody). A row without speed does not
// even turn. Returns whether it moved. The hero's own step, which bumps, is heroStep.
bool step(GameWorld& world, std::int16_t row, std::int32_t dx, std::int32_t dy,
          std::int16_t* blockedBy = nullptr);
