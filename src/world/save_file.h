#pragma once
// The save file: one per hero class in the user's documents folder, an image of signed 16-bit
// values written high byte first. Value 1 is the version (101), value 2 the levels unlocked,
// value 3 the level saved on, value 4 the column count; the player's row, inventory, projectile
// templates, quest log and respawn marker follow.

#include "world/game_world.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The path buffer holds this many bytes, terminator included.
constexpr std::int32_t kSavePathCapacity = 256;
// Where the files go: the documents folder followed by this and the class digit.
constexpr const char* kSaveFileName = "/quillmoor.dat";

// The save file of a hero class (0 to 3) as 8-bit text: the documents folder (each character
// narrowed to its low byte), "/quillmoor.dat", then the digit of the class. False, with an empty
// buffer, for a class outside 0 to 3 or a path that would not fit the buffer (a cut path would
// name another file).
bool saveFilePath(std::int32_t heroClass, char* path, std::int32_t capacity);
inline bool saveFilePath(std::int32_t heroClass, char (&path)[kSavePathCapacity]) {
    return saveFilePath(heroClass, path, kSavePathCapacity);
}

// One 16-bit value at the cursor, high byte first when bigEndian is set, else in the machine's own
// order; the cursor moves by 2. False (cursor unchanged) when fewer than two bytes are left.
bool get16(std::uint8_t bigEndian, std::span<const std::uint8_t> image, std::size_t& cursor,
           std::int16_t& value);

// How many levels a save offers: value 2 of the image, or 0 when value 1 (the version) is newer
// than the world's saveVersion or the image is too short to hold both values.
std::int16_t readSaveProgress(const GameWorld& world, std::span<const std::uint8_t> image);
