/*
 * Turns the program's arguments into a CommandLine in two passes: a loop reads the options with
 * their values, then a chain of checks refuses combinations that cannot work together. Parsing
 * stops at the first problem, with false and a one-line message if the caller gave a place for it.
 * The checks depend on their order, since a timed demo is turned into a headless run partway
 * through and the later checks see it as one. The help text and the default save folder stand
 * apart from the parser.
 */
#include "shell/command_line.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {
// Fetches the argument after option argv[i] and moves i onto it, so the caller's loop goes on
// behind the value. A missing or empty value fails and leaves both i and out as they were, which
// lets callers pass a CommandLine field directly.
bool value(int argc, const char* const* argv, int& i, std::string& out, std::string* error) {
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        if (error) *error = std::string(argv[i]) + " needs a value";
        return false;
    }
    out = argv[++i];
    return true;
}
} // namespace

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error) {
    // Starting from the defaults keeps nothing of an earlier call; after a failure, out may hold
    // the options read so far.
    out = CommandLine{};
    // Remembers that a window option was given at all. The fields cannot tell: --renderer auto
    // leaves the same text as no option.
    bool windowFlags = false;
    // --script and --timedemo both write out.script, so only this flag shows that --script itself
    // was used.
    bool scriptFlag = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = windowFlags = true;
        } else if (a == "--windowed") {
            out.windowed = windowFlags = true;
        } else if (a == "--write-settings") {
            out.writeSettings = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--scale") {
            if (!value(argc, argv, i, v, error)) return false;
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that is no digit, so "2x" leaves p short of
            // the end; "abc" and numbers too large for int are reported in ec, and "0" or "9" fail
            // the range.
            if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 8) {
                if (error) *error = "--scale takes a whole number from 1 to 8, not '" + v + "'";
                return false;
            }
            out.scale = n;
            windowFlags = true;
        } else if (a == "--renderer") {
            if (!value(argc, argv, i, v, error)) return false;
            if (v != "auto" && v != "surface" && v != "gpu") {
                if (error) *error = "--renderer takes auto, surface or gpu, not '" + v + "'";
                return false;
            }
            out.renderer = v;
            windowFlags = true;
        } else if (a == "--save-dir") {
            if (!value(argc, argv, i, out.saveDir, error)) return false;
        } else if (a == "--resources") {
            if (!value(argc, argv, i, out.resources, error)) return false;
        } else if (a == "--script") {
            if (!value(argc, argv, i, out.script, error)) return false;
            scriptFlag = true;
        } else if (a == "--record") {
            if (!value(argc, argv, i, out.record, error)) return false;
        } else if (a == "--timedemo") {
            if (!value(argc, argv, i, out.script, error)) return false;
            out.timedemo = true;
        } else if (a == "--export-resources") {
            if (!value(argc, argv, i, out.exportDir, error)) return false;
        } else {
            if (error) *error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Help and version win over bad combinations, but an unknown option or a missing value has
    // already failed in the loop, even after --help.
    if (out.help || out.version) return true;
    if (out.timedemo && (out.headless || scriptFlag)) {
        if (error) *error = "--timedemo FILE runs headless on its own: no --headless or --script";
        return false;
    }
    // Set only after the check above, which would otherwise take it for a --headless given by the
    // user.
    if (out.timedemo) out.headless = true;
    if (!out.record.empty() && (out.headless || !out.exportDir.empty() || out.writeSettings)) {
        if (error)
            *error = "--record is for playing in the window, not with --headless, --timedemo, "
                     "--export-resources or --write-settings";
        return false;
    }
    if (out.headless && out.script.empty()) {
        if (error) *error = "--headless needs --script FILE";
        return false;
    }
    if (!out.script.empty() && !out.headless) {
        if (error) *error = "--script is only for --headless runs";
        return false;
    }
    if (out.headless && windowFlags) {
        if (error)
            *error = std::string("--scale, --fullscreen, --windowed and --renderer have no meaning with ") +
                     (out.timedemo ? "--timedemo" : "--headless");
        return false;
    }
    if (out.fullscreen && out.windowed) {
        if (error) *error = "--fullscreen and --windowed contradict each other";
        return false;
    }
    if (out.writeSettings && (out.headless || windowFlags || !out.exportDir.empty())) {
        if (error) *error = "--write-settings runs on its own";
        return false;
    }
    if (!out.exportDir.empty() && (out.headless || windowFlags)) {
        if (error) *error = "--export-resources runs on its own";
        return false;
    }
    return true;
}

// Returns a string literal, so the caller frees nothing. The scale range and renderer names are
// repeated from parseCommandLine and have to change with it.
const char* commandLineHelp() {
    return "usage:\n"
           "  quillmoor [--scale N] [--fullscreen | --windowed] [--mute] [--renderer R] [--record FILE]\n"
           "            [--save-dir DIR] [--resources PACK]\n"
           "  quillmoor --headless --script FILE [--save-dir DIR] [--resources PACK]\n"
           "  quillmoor --timedemo FILE [--save-dir DIR] [--resources PACK]\n"
           "  quillmoor --export-resources DIR [--resources PACK]\n"
           "  quillmoor --write-settings\n"
           "  quillmoor --help | --version\n"
           "\n"
           "  --scale N              window size as a whole multiple of 240 x 320 (1 to 8, default 2)\n"
           "  --fullscreen           start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --windowed             start in a window, whatever the settings file says\n"
           "  --mute                 play no sounds\n"
           "  --renderer R           how frames reach the window: auto (default), surface or gpu\n"
           "  --save-dir DIR         keep the save files in DIR\n"
           "  --resources PACK       play with another resource pack (checked before use)\n"
           "  --record FILE          write what you play as a script that --headless replays\n"
           "  --headless --script F  run a script without a window, then exit\n"
           "  --timedemo FILE        replay a script as fast as it goes and print ticks per second\n"
           "  --export-resources DIR write every resource of the pack as a file\n"
           "  --write-settings       write the commented default settings file and exit\n"
           "\n"
           "Settings (window, keys, controller): $XDG_CONFIG_HOME/quillmoor/settings.toml\n"
           "(default ~/.config/quillmoor/settings.toml); the flags above win over it.\n";
}

// Only builds the path and creates nothing. A relative or empty XDG_DATA_HOME is passed over, as
// the XDG rules ask; without HOME too, the folder is relative to the working directory.
std::string defaultSaveFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/quillmoor";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.local/share/quillmoor";
    return ".quillmoor";
}
