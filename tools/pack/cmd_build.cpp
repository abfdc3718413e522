// quillmoor-pack build: compiles the resources folder into a resource pack.
#include "commands.h"
#include "pack_builder.h"

#include <cstdio>

namespace {

// Reads the command line, has packbuild::buildPack compile the folder into bytes, writes them to
// the output file and prints a count by resource type. Messages collect in the Build object and
// are printed here, warnings even when the build succeeds. The output is touched only after a
// successful build, so bad resources leave an earlier pack as it was.
int runBuild(const std::vector<std::string>& args) {
    std::string root, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A second -o, or one with nothing after it, matches neither this branch nor the next and
        // is reported as unexpected.
        if (args[i] == "-o" && i + 1 < args.size() && output.empty()) {
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] != '-' && root.empty()) {
            root = args[i];
        } else {
            std::fprintf(stderr, "quillmoor-pack build: unexpected argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (root.empty() || output.empty()) {
        std::fprintf(stderr, "usage: quillmoor-pack build RESOURCES_DIR -o PACK\n");
        return 2;
    }

    packbuild::Build build;
    build.root = root;
    std::vector<std::uint8_t> pack;
    const bool built = packbuild::buildPack(build, pack);
    for (const std::string& w : build.warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    if (!built) {
        for (const std::string& e : build.errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::string error;
    if (!packbuild::writeFileReplacing(output, pack, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int counts[5] = {};
    // The remainder keeps the index inside the five counters.
    for (auto& r : build.resources)
        ++counts[static_cast<int>(r.type) % 5];
    std::printf("%s: %zu resources (%d pictures and levels, %d sounds, %d texts, %d icons), %zu bytes\n",
                output.c_str(), build.resources.size(), counts[static_cast<int>(platform::ResourceType::Bin)],
                counts[static_cast<int>(platform::ResourceType::Wave)],
                counts[static_cast<int>(platform::ResourceType::String)],
                counts[static_cast<int>(platform::ResourceType::Icon)], pack.size());
    return 0;
}

// Constructing this object registers the command, which happens before main runs.
const CommandRegistration reg{"build", "build RESOURCES_DIR -o PACK",
                              "compile the resources folder into a resource pack", runBuild};

} // namespace
