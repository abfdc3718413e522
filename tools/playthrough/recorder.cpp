#include "recorder.h"

namespace pt {

namespace {
void flushTicks(Recorder& r) {
    if (r.file && r.pendingTicks > 0) std::fprintf(r.file, "tick %ld\n", r.pendingTicks);
    r.pendingTicks = 0;
}
} // namespace

bool openRecorder(Recorder& r, const std::string& path, const std::string& header) {
    r.file = std::fopen(path.c_str(), "w");
    if (!r.file) return false;
    std::fputs(header.c_str(), r.file);
    return true;
}

void record(Recorder& r, const ScriptCommand& c) {
    if (!r.file) return;
    using Op = ScriptCommand::Op;
    if (c.op == Op::Tick) {
        // One script line holds at most a million ticks.
        if (++r.pendingTicks == 1000000) flushTicks(r);
        return;
    }
    flushTicks(r);
    switch (c.op) {
    case Op::KeyDown:
        std::fprintf(r.file, "keydown %d\n", c.a);
        break;
    case Op::KeyUp:
        std::fprintf(r.file, "keyup %d\n", c.a);
        break;
    case Op::Key:
        std::fprintf(r.file, "key %d\n", c.a);
        break;
    case Op::Tap:
        std::fprintf(r.file, "tap %d %d\n", c.a, c.b);
        break;
    case Op::Wait:
        std::fprintf(r.file, "wait %d\n", c.a);
        break;
    default:
        break;
    }
}

bool closeRecorder(Recorder& r) {
    if (!r.file) return true;
    flushTicks(r);
    const bool ok = std::ferror(r.file) == 0;
    return std::fclose(r.file) == 0 && ok;
}

} // namespace pt
