// The registry of quillmoor-pack commands and their dispatch.
#include "commands.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

namespace {
struct Command {
    const char* usage;
    const char* summary;
    CommandFunction run;
};
// The map lives inside the function so that it is built on first use: a CommandRegistration that
// is a static object in another file may run before main, in whatever order the files initialise.
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: quillmoor-pack COMMAND ...\n\ncommands:\n");
    for (auto& [name, c] : registry())
        std::fprintf(out, "  %-44s %s\n", c.usage, c.summary);
}
} // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage, const char* summary,
                                         CommandFunction run) {
    // Registering a name again replaces the earlier entry. The map keeps names sorted, which is
    // also the order of the usage list.
    registry()[name] = Command{usage, summary, run};
}

int runPackTool(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        // Asked-for help goes to stdout with code 0; a call with no command gets the same text on
        // stderr and code 2.
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    auto it = registry().find(argv[1]);
    if (it == registry().end()) {
        std::fprintf(stderr, "quillmoor-pack: unknown command '%s' (try --help)\n", argv[1]);
        return 2;
    }
    // The command sees just its own arguments, without the program name or the command name.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Whatever goes wrong ends with a message and an exit code, never with an escaping exception.
    try {
        return it->second.run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmoor-pack: %s: %s\n", argv[1], e.what());
    } catch (...) {
        std::fprintf(stderr, "quillmoor-pack: %s: an unknown error ended the command\n", argv[1]);
    }
    return 2;
}
