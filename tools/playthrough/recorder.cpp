#include "recorder.h"

#include <sstream>

namespace pt {

bool openRecorder(Recorder& r, const std::string& path, const std::string& header, std::string* error) {
    if (!r.writer.open(path, error)) return false;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);)
        r.writer.comment(line.rfind("# ", 0) == 0 ? line.substr(2) : line);
    return true;
}

void record(Recorder& r, const ScriptCommand& c) {
    // What the playthrough looks at is its own business; the replay needs only the input.
    if (c.op == ScriptCommand::Op::Screenshot || c.op == ScriptCommand::Op::State) return;
    r.writer.write(c);
}

bool closeRecorder(Recorder& r) {
    return r.writer.close(nullptr);
}

} // namespace pt
