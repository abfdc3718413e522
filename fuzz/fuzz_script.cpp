// Headless scripts from outside: the parser takes or refuses any text, says where it refuses, and
// every command it gives is one the runner can send as it stands, and one a recording writes back
// as a line that parses to the same command.
#include "shell/headless_script.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(text, "script", commands, &error)) {
        if (error.rfind("script:", 0) != 0) std::abort(); // names the script and the line
        return 0;
    }
    using Op = ScriptCommand::Op;
    for (const ScriptCommand& c : commands) {
        switch (c.op) {
        case Op::Tick:
            if (c.a < 1 || c.a > 1000000) std::abort();
            break;
        case Op::Wait:
            if (c.a < 0) std::abort();
            break;
        case Op::KeyDown:
        case Op::KeyUp:
        case Op::Key:
            if (c.a <= 0 || c.a > 255) std::abort();
            break;
        case Op::StylusDown:
        case Op::StylusMove:
        case Op::StylusUp:
        case Op::Tap:
        case Op::Hover:
            if (c.a < -32768 || c.a > 32767 || c.b < -32768 || c.b > 32767) std::abort();
            break;
        case Op::Screenshot:
        case Op::State:
            if (c.path.empty()) std::abort();
            break;
        case Op::SaveFile:
            if (c.path.rfind("quillmoor.dat", 0) != 0 || c.data.size() > (16u << 20)) std::abort();
            break;
        case Op::Check:
            if (c.data.empty()) std::abort();
            break;
        case Op::Close:
        case Op::Paint:
        case Op::Clock:
        case Op::NoSaveFiles:
            break;
        }
        if (c.line < 1) std::abort();
        // Written back as a recording writes it, the line means the same.
        std::vector<ScriptCommand> again;
        if (!parseScript(scriptLine(c) + "\n", "line", again, &error) || again.size() != 1) std::abort();
        const ScriptCommand& d = again[0];
        if (d.op != c.op || d.a != c.a || d.b != c.b || d.path != c.path || d.data != c.data) std::abort();
    }
    return 0;
}
