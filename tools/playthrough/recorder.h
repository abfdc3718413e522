#pragma once
// Writes every input the playthrough sends as a headless script that `quillmoor --headless
// --script` replays, the ticks between inputs as `tick N`.

#include "shell/headless_script.h"

#include <string>

namespace pt {

struct Recorder {
    ScriptWriter writer;
};

// Opens the file and writes the header, lines of comment; false (error says why) when it cannot be
// written.
bool openRecorder(Recorder& r, const std::string& path, const std::string& header, std::string* error);
void record(Recorder& r, const ScriptCommand& command);
// Writes the last ticks; false when something could not be written.
bool closeRecorder(Recorder& r);

} // namespace pt
