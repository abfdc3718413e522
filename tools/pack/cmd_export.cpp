// quillmoor-pack export: writes every resource of a pack as a file, as `quillmoor --export-resources` does.
#include "commands.h"
#include "pack_builder.h"

#include "platform/resource_export.h"

#include <cstdio>

namespace {

// Writes the contents of a pack file out into a folder: openPackFile loads the file and opens the
// pack, then exportPack does the writing. There are no options, so an argument starting with '-'
// is refused like a wrong count, with the usage text and 2. A pack that does not open, or an
// export that fails, gives 1.
int runExport(const std::vector<std::string>& args) {
    if (args.size() != 2 || (!args[0].empty() && args[0][0] == '-') ||
        (!args[1].empty() && args[1][0] == '-')) {
        std::fprintf(stderr, "usage: quillmoor-pack export PACK DIR\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    platform::ResourcePack pack;
    if (!packbuild::openPackFile(args[0], bytes, pack, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!platform::exportPack(pack, args[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistration reg{"export", "export PACK DIR",
                              "write every resource as a file: BIN/, WAVE/, strings.txt, icon.png",
                              runExport};

} // namespace
