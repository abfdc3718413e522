#pragma once
// The save file: one per hero class in the user's documents folder, an image of signed 16-bit
// values written high byte first. Value 1 is the version (101), value 2 the levels unlocked,
// value 3 the level saved on, value 4 the column count; the player's row, inventory, projectile
// templates, quest log and respawn marker follow.
//
// Layout after the four header values (N columns a row, F the player's first inventory row):
//   the player's row (N values; the quick-use item stored relative to F, -1 kept as it is);
//   each inventory slot's N values, its first projectile template replaced by a running index
//   from 1, and for a kind above 0 its name as a text record;
//   the projectile templates of the carried weapons, slot by slot, N values a row;
//   the quest-log rows, N values each;
//   the respawn marker's destination columns (PortalDestX, PortalDestY).
// A text record is a 16-bit count L and then L 16-bit values, each holding the low byte of one
// character, so a name takes two bytes for its count and two for each character.

#include "model/game_world.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

// ---- values and texts -------------------------------------------------------------------------

// One 16-bit value at the cursor, high byte first when bigEndian is set, else in the machine's own
// order; the cursor moves by 2. False (cursor unchanged) when fewer than two bytes are left.
bool get16(std::uint8_t bigEndian, std::span<const std::uint8_t> image, std::size_t& cursor,
           std::int16_t& value);
bool put16(std::uint8_t bigEndian, std::span<std::uint8_t> image, std::size_t& cursor, std::int16_t value);

// A text record: the character count, then the low byte of each character. A text longer than a
// 16-bit count can say is cut to 32767 characters. False (cursor unchanged) when it does not fit.
bool putText(std::uint8_t bigEndian, std::span<std::uint8_t> image, std::size_t& cursor,
             const char16_t* text);
// Bytes a text record of that text takes.
std::size_t textRecordSize(const char16_t* text);
// A newly allocated, terminated text, one character (0 to 255) a byte. Null (cursor unchanged)
// when the count is negative or the record runs past the end of the image.
std::unique_ptr<char16_t[]> getText(std::uint8_t bigEndian, std::span<const std::uint8_t> image,
                                    std::size_t& cursor);

// ---- the image ----------------------------------------------------------------------------------

// How many levels a save offers: value 2 of the image, or 0 when value 1 (the version) is newer
// than the world's saveVersion or the image is too short to hold both values.
std::int16_t readSaveProgress(const GameWorld& world, std::span<const std::uint8_t> image);

// The save of the bound world, built at its exact size. False (image empty, error says why) when
// the world's rows the save names (player, inventory, templates of carried weapons, quest log,
// respawn marker) do not lie inside its entity table.
bool buildSaveImage(const GameWorld& world, std::vector<std::uint8_t>& image, std::string* error = nullptr);

enum class SaveApplied {
    Whole,   // the save is the world's now
    Stopped, // no name slot was left for an inventory slot: the slots before it are loaded, the
             // rest of the save is not (problem says where)
    Newer,   // written by a newer game: nothing changed
    Refused, // not a save that fits this level (problem says what): nothing changed
};

// Restores the player's progress from a save image into the world just bound. The whole image is
// checked before anything changes: the column count must be the world's, the slot count, quest-log
// size and template counts must fit the level's regions and the image must hold exactly what its
// counts say. The hero ends one tile above the respawn marker (or on a free cell beside that tile;
// where the level put him when there is none) with full HP and MP.
SaveApplied applySaveImage(GameWorld& world, std::span<const std::uint8_t> image,
                           std::string* problem = nullptr);
