#pragma once
// quillmoor-pack commands. Each command lives in its own file and registers itself:
//   static const CommandRegistration reg{"list", "list PACK", "what it does", runList};
// A command returns the process exit code: 0 success, 1 the input is bad, 2 bad usage.

#include <string>
#include <vector>

using CommandFunction = int (*)(const std::vector<std::string>& args);

// Runs the command named by argv[1]; --help lists them.
int runPackTool(int argc, char** argv);

struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, const char* summary, CommandFunction run);
};
