#pragma once
// The "levels" stage of `quillmoor-pack build`, and what the inspection commands share with it.

#include "level_compiler.h"
#include "pack_builder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace levelc {

// A place is described by resources/levels/**/<name>.level.jsonc; other .jsonc files there are
// only read when a level file includes them.
constexpr const char* kLevelFileSuffix = ".level.jsonc";
// The art catalogue, in resources/art/.
constexpr const char* kArtCatalogueName = "sheets.json";

// The level files under a folder, sorted; none when the folder does not exist.
std::vector<fs::path> findLevelFiles(const fs::path& levelsDir, std::vector<std::string>& errors);

// The sizes of the pictures among resources (the levels are not pictures).
PictureSizes picturesOfBuild(const std::vector<platform::PackInput>& resources);

// The stage: compiles every level file under build.root/levels and adds its four resources.
void addLevels(packbuild::Build& build);

} // namespace levelc
