#pragma once
// Writes every resource of a pack as a file, for modders and for checking what the game carries:
//   DIR/BIN/<number>.bin     pictures and levels, as stored
//   DIR/WAVE/<number>.wav    sounds, as stored
//   DIR/strings.txt          the string table, in the source syntax the pack compiler reads
//   DIR/icon.png             the window icon (ICON 135); any other icon goes to DIR/ICON/<number>.png

#include "platform/resource_pack.h"

#include <string>

namespace platform {

// Creates the folders as needed and overwrites files already there, but writes nothing through a
// link inside DIR (DIR itself may be one). False with a message naming the file on the first failure.
bool exportPack(const ResourcePack& pack, const std::string& dir, std::string* error);

} // namespace platform
