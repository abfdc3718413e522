// Headless scripts from outside: the parser takes or refuses any text, says where it refuses, and
// every command it gives is one the runner can send as it stands.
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
            if (c.a < -32768 || c.a > 32767 || c.b < -32768 || c.b > 32767) std::abort();
            break;
        case Op::Screenshot:
        case Op::State:
            if (c.path.empty()) std::abort();
            break;
        case Op::Close:
            break;
        }
        if (c.line < 1) std::abort();
    }
    return 0;
}
