#pragma once
// The command line of the game.

#include <string>

struct CommandLine {
    // Window flags left out (0, false) take the settings file's values.
    int scale = 0;
    bool fullscreen = false;
    bool windowed = false;
    bool mute = false;
    std::string renderer = "auto"; // how frames reach the window: auto, surface or gpu
    std::string saveDir;
    std::string resources;
    bool headless = false;
    std::string script;
    std::string exportDir;
    std::string record;    // windowed play written down as a headless script
    bool timedemo = false; // headless, and say how many ticks a second the script ran at
    bool writeSettings = false;
    bool help = false;
    bool version = false;
};

// False with a one-line message for an unknown flag, a missing value or a bad combination.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string* error);
const char* commandLineHelp();
// $XDG_DATA_HOME/quillmoor, else ~/.local/share/quillmoor (created when first needed).
std::string defaultSaveFolder();
