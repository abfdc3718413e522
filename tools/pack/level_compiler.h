#pragma once
// The level compiler: one description of a place (a Tiled map and its definitions) becomes the
// four level resources of that place, one per hero class. It assigns every entity row, fills the
// 31 columns by name, builds the texts, tile types, animation sheets and kinds, computes the
// trailer, checks everything the game relies on and encodes the resources; only the class-0
// resource carries the map layers, the others take them from it.
//
// Its parts: level_compiler.cpp drives them; level_names and level_resolve read the names and the
// definitions as each class sees them; level_settings the settings; level_map the map every class
// shares; level_variants one class variant, with level_values (field values), level_kinds (sheets
// and kinds), level_rows (row blocks), entity_fields and entity_row (entity rows), level_quests
// (quest rows), level_validation (the rows as the rules follow them) and level_encode (the
// resource).
//
// Row layout of every variant (the same rows in all four, up to the map objects, because the map
// layers name them):
//   0                 the player
//   1 ...             the projectile pool, the template block (the projectile templates of carried
//                     weapons when a save is applied), the spare rows (item stacks dropped on the
//                     map), the hero's inventory slots, the hero's quest log
//   then              the objects of the map, the spawn marker first
//   then, per class   everything the objects refer to, in the order it is first needed: shop stock,
//                     quest templates, loot templates, projectile templates, the items that quests
//                     and doors ask for and monsters fight with (one row each), quest rewards (one
//                     row per quest)
// Row 0 is referred to only as the owner of the hero's own items: the rules take a reference of 0
// as none.
//
// Texts: 0 is empty (what "no text" points at), 1 the introduction, then the name slots that a
// loaded game fills with the names of carried items, then every other text in order of first use.
// Column 0 of a tile type and of an animation sheet is not read by the game; it holds the low
// byte of the picture number, for the eye.

#include "level_sources.h"
#include "model/level_data.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace levelc {

constexpr int kClassCount = 4;
// The hero classes in their order, as the definitions name them: warrior, rogue, huntress, enchantress.
extern const char* const kClassNames[kClassCount];
// As the messages name them: Warrior, Rogue, Huntress, Enchantress.
extern const char* const kClassTitles[kClassCount];

// The limits the game's lists and buffers set on level data.
constexpr int kMaxInventorySlots = 24;
constexpr int kMaxQuestLogRows = 8;
constexpr int kMaxTextLength = 546;
constexpr int kMaxItemNameLength = 30;   // "15x" + name + "*" in a 35-character list line
constexpr int kMaxQuestTitleLength = 28; // title + "(done)" in a 35-character list line
constexpr int kFirstOverlayPicture = 6056;
constexpr int kLastOverlayPicture = 6499;

struct PictureInfo {
    std::int32_t width = 0, height = 0;
};
// The pictures of the pack being built, by number.
using PictureSizes = std::map<std::uint32_t, PictureInfo>;

struct CompiledVariant {
    LevelData level;
    std::vector<std::uint16_t> pictureIds;
    std::vector<std::uint8_t> bytes;      // the resource
    std::vector<std::string> sharedKinds; // the kinds numbered 4 and up alike in every level
    // Items and projectiles the level file defines itself ("file:line: kind 'name'"): fine in a
    // pack of one level, refused in a pack of several, where the hero carries them between levels.
    std::vector<std::string> localTravelling;
    std::vector<std::string> warnings; // "file:line: warning: ...": reported, the build goes on
};

struct CompiledLevel {
    std::string source; // the level file
    int levelNumber = 0;
    std::array<CompiledVariant, kClassCount> variants;
    // Each variant's warnings once, ending "(for the Rogue)" when not every class has it.
    std::vector<std::string> warnings;
};

// Resource 6000 + class x 5 + level - 1.
constexpr std::uint32_t levelResourceNumber(int heroClass, int levelNumber) {
    return static_cast<std::uint32_t>(6000 + heroClass * 5 + levelNumber - 1);
}

// Compiles one level file. On failure errors holds one `file:line: what is wrong` per problem (a
// problem found only in some class variants names them) and out is not to be used.
bool compileLevel(const fs::path& levelFile, const ArtCatalogue& art, const PictureSizes& pictures,
                  CompiledLevel& out, std::vector<std::string>& errors);

// The width and height stored at the start of a picture resource; false when it is too short.
bool pictureSize(const std::vector<std::uint8_t>& bytes, PictureInfo& info);

} // namespace levelc
