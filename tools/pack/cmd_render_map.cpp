// quillmoor-pack render-map: a whole level as one picture, drawn as the game draws its map, for
// designers to look at.
#include "commands.h"
#include "level_render.h"
#include "pack_builder.h"
#include "platform/files.h"

#include <cstdio>

namespace {

// Draws one level to a PNG. The pack comes from --pack or is built from ./resources in memory;
// loadRenderableLevel then finds the level, renderLevel draws it with the pack's pictures, and
// writePng stores the page. The pack is needed even when the level is a file, since the pictures
// come from it. Any failed step prints its reason and returns 1, wrong arguments return 2.
constexpr const char* kUsage =
    "usage: quillmoor-pack render-map RESOURCE OUT.png [--pack PACK]\n"
    "  RESOURCE: a level resource number 6000 to 6019 of the pack, or a level file\n"
    "  PACK: the resource pack to draw from; by default the pack built from ./resources\n";

int runRenderMap(const std::vector<std::string>& args) {
    std::vector<std::string> plain;
    std::string packPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --pack without a value, or a second one, falls through to the next branch and is
        // reported as an unknown option.
        if (args[i] == "--pack" && i + 1 < args.size() && packPath.empty()) {
            packPath = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            std::fprintf(stderr, "render-map: unknown option '%s'\n%s", args[i].c_str(), kUsage);
            return 2;
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // An empty path stands for no --pack at all.
    if (packPath.empty()) {
        if (!levelc::buildPackInMemory("resources", bytes, &error)) {
            std::fprintf(stderr, "render-map: no pack given, and building ./resources failed:\n%s\n",
                         error.c_str());
            return 1;
        }
        // Set only now, for the messages that follow.
        packPath = "resources";
    } else if (!packbuild::readFile(packPath, bytes, &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    platform::ResourcePack pack;
    if (!pack.open(bytes, &error)) {
        std::fprintf(stderr, "render-map: %s: %s\n", packPath.c_str(), error.c_str());
        return 1;
    }
    levelc::RenderableLevel level;
    // The first argument goes in as it was typed; telling a resource number from a file path is
    // left to the loader.
    if (!levelc::loadRenderableLevel(pack, plain[0], level, &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    RgbaPicture picture;
    std::vector<std::uint32_t> missing;
    if (!levelc::renderLevel(pack, level, picture, &missing, &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    // A missing picture is a warning and not a failure: the PNG is still written and the exit code
    // stays 0, so a half-finished level can be looked at.
    for (std::uint32_t n : missing)
        std::fprintf(stderr, "render-map: %s names picture %u, which the pack lacks; left empty\n",
                     level.name.c_str(), n);
    if (!platform::writePng(plain[1], picture, &error)) {
        std::fprintf(stderr, "render-map: %s\n", error.c_str());
        return 1;
    }
    // A map row holds two values for each cell, so 12 values are reported as 6 cells.
    std::printf("%s: %s, %d x %d cells, %d x %d pixels\n", plain[1].c_str(), level.name.c_str(),
                level.level.mapValuesPerRow / 2, level.level.mapRows, picture.width, picture.height);
    return 0;
}

const CommandRegistration reg{"render-map", "render-map RESOURCE OUT.png [--pack PACK]",
                              "draw a whole level (48 px a cell) as the game draws it, for designers",
                              runRenderMap};

} // namespace
