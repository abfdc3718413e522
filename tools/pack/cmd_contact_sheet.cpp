// quillmoor-pack contact-sheet: every picture of a pack on one page, at twice its size, numbered.
#include "commands.h"
#include "level_render.h"
#include "pack_builder.h"
#include "platform/files.h"

#include <cstdio>

namespace {

// Gets the bytes of a pack, from the file given or by building ./resources in memory, opens them
// as a ResourcePack, draws all its pictures on one page and writes that as PNG. Each step runs
// only if the one before it worked; a failure prints its message and ends with 1, wrong arguments
// with 2.
constexpr const char* kUsage =
    "usage: quillmoor-pack contact-sheet OUT.png [PACK]\n"
    "  PACK: the resource pack to show; by default the pack built from ./resources\n";

int runContactSheet(const std::vector<std::string>& args) {
    // Options are looked for before the arguments are counted, so a mistyped option is named and
    // not just answered with the usage.
    for (const auto& a : args)
        if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "contact-sheet: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    // Serves both as the place to read or build from and as the name in later messages.
    std::string error, packPath = args.size() == 2 ? args[1] : "resources";
    if (args.size() == 2) {
        if (!packbuild::readFile(packPath, bytes, &error)) {
            std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
            return 1;
        }
    } else if (!levelc::buildPackInMemory(packPath, bytes, &error)) {
        std::fprintf(stderr, "contact-sheet: no pack given, and building ./resources failed:\n%s\n",
                     error.c_str());
        return 1;
    }
    platform::ResourcePack pack;
    if (!pack.open(bytes, &error)) {
        std::fprintf(stderr, "contact-sheet: %s: %s\n", packPath.c_str(), error.c_str());
        return 1;
    }
    RgbaPicture picture;
    // Nothing is written until the page is complete, so a pack that cannot be drawn creates no
    // PNG.
    if (!levelc::renderContactSheet(pack, picture, &error)) {
        std::fprintf(stderr, "contact-sheet: %s: %s\n", packPath.c_str(), error.c_str());
        return 1;
    }
    if (!platform::writePng(args[0], picture, &error)) {
        std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d x %d pixels\n", args[0].c_str(), picture.width, picture.height);
    return 0;
}

const CommandRegistration reg{"contact-sheet", "contact-sheet OUT.png [PACK]",
                              "every picture of a pack at 2x with its number, on one page", runContactSheet};

} // namespace
