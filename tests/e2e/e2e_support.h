#pragma once
// Running the real binaries from tests: temporary folders, processes with their output and exit code.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
};

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs a program with arguments (no shell), in the given folder, and collects what it printed.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& cwd = {});
// Writes the script into dir and runs `quillmoor --headless --script` on it there, saves in dir.
RunResult runGame(const TempDir& dir, const std::string& script,
                  const std::vector<std::string>& extraArgs = {});

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
