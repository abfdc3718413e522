#pragma once
// The crash soak: copies of the game saving over and over (a headless script: a step, "Save", and
// every fifth time back to the main menu and "Continue", which reads the save), killed at random
// moments, alone or several on one save folder. After every kill the save file left must be a
// whole save that loads into the village, never an empty or a cut one.

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct CrashOptions {
    std::string game;         // the game's executable
    int runs = 10;            // kill rounds
    int copies = 1;           // copies started together on one save folder
    int earliestKillMs = 150; // each copy is killed this long after it starts ...
    int latestKillMs = 600;   // ... at the latest
    std::uint64_t seed = 1;
};

struct CrashReport {
    int runs = 0;
    int kills = 0;                  // copies killed while they ran
    int savesChecked = 0;           // times a save file was there to check after a kill
    int broken = 0;                 // of those, saves that did not load whole
    int complaints = 0;             // lines the copies printed on stderr: failed saves, refused loads
    std::vector<std::string> notes; // the first few broken saves, with when, and what was said
};

// The village as a continued game binds it, to load a save into: empty when the file is a whole
// save, else what is wrong with it.
std::string saveProblem(const std::string& file);

// Runs the rounds in a fresh folder of its own. False with a message when a copy cannot start.
bool runCrashSoak(const CrashOptions& options, CrashReport& report, std::string* error);

std::string crashTable(const CrashOptions& options, const CrashReport& report);

} // namespace soak
