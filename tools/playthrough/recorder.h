#pragma once
// Writes every input the playthrough sends as a headless script that `quillmoor --headless
// --script` replays: key codes by number, and the ticks between inputs as `tick N`.

#include "shell/headless_script.h"

#include <cstdio>
#include <string>

namespace pt {

struct Recorder {
    std::FILE* file = nullptr;
    long pendingTicks = 0;
};

// Opens the file and writes the header comment; false when it cannot be written.
bool openRecorder(Recorder& r, const std::string& path, const std::string& header);
void record(Recorder& r, const ScriptCommand& command);
// Writes the last ticks; false when something could not be written.
bool closeRecorder(Recorder& r);

} // namespace pt
