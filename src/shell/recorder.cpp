#include "shell/recorder.h"

#include "platform/files.h"
#include "shell/game_app.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kTickMs = 66; // what a script's `tick` moves the clock
constexpr std::size_t kMaxSaveBytes = 16u << 20;

ScriptCommand command(ScriptCommand::Op op, std::int32_t a = 0, std::int32_t b = 0, std::string data = {}) {
    ScriptCommand c;
    c.op = op;
    c.a = a;
    c.b = b;
    c.data = std::move(data);
    return c;
}
} // namespace

bool Recorder::open(const std::string& path, const std::string& saveDir, std::string* error) {
    using Op = ScriptCommand::Op;
    for (int h = 0; h < 4; ++h) {
        const std::string file = saveDir + "/" + saveFileName(h);
        std::vector<std::uint8_t> bytes;
        std::string why;
        switch (platform::readWholeFile(file, kMaxSaveBytes, bytes, &why, platform::Links::Refuse)) {
        case platform::FileRead::Missing:
            break;
        case platform::FileRead::Refused:
            if (error) *error = "cannot record: " + why;
            return false;
        case platform::FileRead::Read: {
            ScriptCommand c;
            c.op = Op::SaveFile;
            c.path = saveFileName(h);
            c.data.assign(bytes.begin(), bytes.end());
            opening_.push_back(std::move(c));
            break;
        }
        }
    }
    if (opening_.empty()) opening_.push_back(command(Op::NoSaveFiles));
    if (!out_.open(path, error)) return false;
    out_.comment("Quillmoor, recorded in the window. Replay: quillmoor --headless --script FILE --save-dir "
                 "EMPTY_FOLDER");
    return true;
}

std::uint32_t Recorder::startClock(std::uint32_t now) {
    clock_ = std::max<std::uint32_t>(now, 1); // a running system's clock is never 0
    out_.write(command(ScriptCommand::Op::Clock, static_cast<std::int32_t>(clock_)));
    for (const ScriptCommand& saved : opening_)
        out_.write(saved);
    return clock_;
}

void Recorder::checkpoint(const platform::Message& m) {
    auto* app = static_cast<GameApp*>(platform::windowUserData(m.window));
    if (!app || !app->worldInitialised) return;
    savesSeen_ = app->savesWritten;
    out_.write(command(ScriptCommand::Op::Check, 0, 0, checkpointText(*app)));
}

std::uint32_t Recorder::message(const platform::Message& m, std::uint32_t due, bool ownPost) {
    using Op = ScriptCommand::Op;
    // The message before this one saved the game: the state it left is a checkpoint.
    if (auto* app = static_cast<GameApp*>(platform::windowUserData(m.window));
        app && app->savesWritten != savesSeen_)
        checkpoint(m);
    const std::int32_t x = static_cast<std::int16_t>(m.lparam & 0xFFFF);
    const std::int32_t y = static_cast<std::int16_t>((m.lparam >> 16) & 0xFFFF);
    auto input = [&](Op op, std::int32_t a = 0, std::int32_t b = 0) { out_.write(command(op, a, b)); };
    switch (m.message) {
    case platform::WM_TIMER: {
        // The tick's own 66 ms at least; more when the timer dropped ticks behind a slow frame.
        std::uint32_t next = clock_ + kTickMs;
        if (static_cast<std::int32_t>(due - next) > 0) next = due;
        if (next - kTickMs != clock_) input(Op::Wait, static_cast<std::int32_t>(next - kTickMs - clock_));
        input(Op::Tick, 1);
        clock_ = next;
        break;
    }
    case platform::WM_KEYDOWN:
        input(Op::KeyDown, static_cast<std::int32_t>(m.wparam));
        break;
    case platform::WM_KEYUP:
        input(Op::KeyUp, static_cast<std::int32_t>(m.wparam));
        break;
    case platform::WM_LBUTTONDOWN:
        input(Op::StylusDown, x, y);
        break;
    case platform::WM_MOUSEMOVE:
        input((m.wparam & platform::MK_LBUTTON) ? Op::StylusMove : Op::Hover, x, y);
        break;
    case platform::WM_LBUTTONUP:
        input(Op::StylusUp, x, y);
        break;
    case platform::WM_PAINT:
        input(Op::Paint);
        break;
    case platform::WM_CLOSE:
        // The end: what the game came to, then the window closes (unless the game closed it
        // itself, as its "Quit Game" does, which a replay repeats on its own).
        checkpoint(m);
        if (!ownPost) input(Op::Close);
        break;
    default:
        break; // nothing the game acts on
    }
    return clock_;
}

bool Recorder::close(std::string* error) {
    return out_.close(error);
}
