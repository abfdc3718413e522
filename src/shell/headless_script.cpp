#include "shell/headless_script.h"

#include "base/png.h"
#include "platform/files.h"
#include "shell/game_app.h"

#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

namespace {

bool toInt(const std::string& s, std::int32_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

int scriptKeyCode(const std::string& word, const platform::GXKeyList& keys) {
    std::string w;
    for (char c : word)
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, int> fixed = {
        {"esc", platform::VK_ESCAPE}, {"m", platform::VK_M}, {"i", platform::VK_I},
        {"q", platform::VK_Q},        {"t", platform::VK_T},        {"tab", platform::VK_TAB},
    };
    if (w == "up") return keys.vkUp.code;
    if (w == "down") return keys.vkDown.code;
    if (w == "left") return keys.vkLeft.code;
    if (w == "right") return keys.vkRight.code;
    if (w == "start") return keys.vkStart.code;
    if (w == "a") return keys.vkA.code;
    if (w == "b") return keys.vkB.code;
    if (w == "c") return keys.vkC.code;
    if (auto it = fixed.find(w); it != fixed.end()) return it->second;
    if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') return platform::VK_0 + (w[0] - '0');
    if (w.size() == 3 && w.rfind("kp", 0) == 0 && w[2] >= '0' && w[2] <= '9')
        return platform::VK_NUMPAD0 + (w[2] - '0');
    std::int32_t code = 0;
    if (toInt(word, code) && code > 0 && code < 256) return code;
    return -1;
}

bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string* error) {
    using Op = ScriptCommand::Op;
    static const platform::GXKeyList defaults = [] {
        platform::GXKeyList k;
        k.vkUp.code = platform::VK_UP, k.vkDown.code = platform::VK_DOWN;
        k.vkLeft.code = platform::VK_LEFT, k.vkRight.code = platform::VK_RIGHT;
        k.vkStart.code = platform::VK_RETURN, k.vkA.code = 'Z', k.vkB.code = 'X', k.vkC.code = 'C';
        return k;
    }();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& message) {
        if (error) *error = name + ":" + std::to_string(lineNo) + ": " + message;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& verb = w[0];
        auto want = [&](std::size_t n) { return w.size() == n + 1; };
        if (verb == "tick") {
            c.op = Op::Tick;
            c.a = 1;
            if (w.size() > 2 || (w.size() == 2 && (!toInt(w[1], c.a) || c.a < 1 || c.a > 1000000)))
                return fail("tick takes an optional count from 1 to 1000000");
        } else if (verb == "wait") {
            c.op = Op::Wait;
            if (!want(1) || !toInt(w[1], c.a) || c.a < 0) return fail("wait takes a number of milliseconds");
        } else if (verb == "keydown" || verb == "keyup" || verb == "key") {
            c.op = verb == "keydown" ? Op::KeyDown : verb == "keyup" ? Op::KeyUp : Op::Key;
            if (!want(1)) return fail(verb + " takes one key");
            c.a = scriptKeyCode(w[1], defaults);
            if (c.a < 0) return fail("unknown key '" + w[1] + "'");
        } else if (verb == "stylusdown" || verb == "stylusmove" || verb == "stylusup" || verb == "tap") {
            c.op = verb == "stylusdown"   ? Op::StylusDown
                   : verb == "stylusmove" ? Op::StylusMove
                   : verb == "stylusup"   ? Op::StylusUp
                                          : Op::Tap;
            if (!want(2) || !toInt(w[1], c.a) || !toInt(w[2], c.b) || c.a < -32768 || c.a > 32767 ||
                c.b < -32768 || c.b > 32767)
                return fail(verb + " takes two coordinates X Y");
        } else if (verb == "screenshot" || verb == "state") {
            c.op = verb == "screenshot" ? Op::Screenshot : Op::State;
            if (!want(1)) return fail(verb + " takes one file name");
            c.path = w[1];
        } else if (verb == "close") {
            c.op = Op::Close;
            if (!want(0)) return fail("close takes nothing");
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.push_back(std::move(c));
    }
    return true;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName,
                           platform::HeadlessBackend& backend, GameApp& app)
    : commands_(std::move(commands)), scriptName_(std::move(scriptName)), backend_(backend), app_(app) {}

bool sendInput(platform::HeadlessBackend& backend, platform::WindowHandle window, const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    auto post = [&](std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
        backend.postMessage(window, message, wparam, lparam);
    };
    const auto point = static_cast<std::intptr_t>((static_cast<std::uint32_t>(c.a) & 0xFFFF) |
                                                  ((static_cast<std::uint32_t>(c.b) & 0xFFFF) << 16));
    switch (c.op) {
    case Op::Tick:
        backend.advance(66);
        backend.deliverTimers();
        return true;
    case Op::Wait:
        backend.advance(static_cast<std::uint32_t>(c.a));
        return true;
    case Op::KeyDown:
        post(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(c.a), 0);
        return true;
    case Op::KeyUp:
        post(platform::WM_KEYUP, static_cast<std::uintptr_t>(c.a), 0);
        return true;
    case Op::Key:
        post(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(c.a), 0);
        post(platform::WM_KEYUP, static_cast<std::uintptr_t>(c.a), 0);
        return true;
    case Op::StylusDown:
        post(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
        return true;
    case Op::StylusMove:
        post(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, point);
        return true;
    case Op::StylusUp:
        post(platform::WM_LBUTTONUP, 0, point);
        return true;
    case Op::Tap:
        post(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
        post(platform::WM_LBUTTONUP, 0, point);
        return true;
    case Op::Close:
        post(platform::WM_CLOSE, 0, 0);
        return true;
    case Op::Screenshot:
    case Op::State:
        return false;
    }
    return false;
}

bool ScriptRunner::step() {
    using Op = ScriptCommand::Op;
    static const ScriptCommand oneTick;
    if (ticksLeft_ > 0) {
        --ticksLeft_;
        sendInput(backend_, app_.window, oneTick);
        return true;
    }
    if (next_ >= commands_.size()) return false;
    const ScriptCommand& c = commands_[next_++];
    auto note = [&](const std::string& message) {
        if (error_.empty()) error_ = scriptName_ + ":" + std::to_string(c.line) + ": " + message;
    };
    std::string err;
    switch (c.op) {
    case Op::Tick:
        ticksLeft_ = c.a - 1;
        sendInput(backend_, app_.window, oneTick);
        break;
    case Op::Screenshot:
        if (!writeScreenshot(backend_, c.path, &err)) note(err);
        break;
    case Op::State:
        if (!writeGameState(app_, backend_, c.path, &err)) note(err);
        break;
    default:
        sendInput(backend_, app_.window, c);
        break;
    }
    return true;
}

bool writeScreenshot(const platform::HeadlessBackend& backend, const std::string& path, std::string* error) {
    RgbaPicture picture;
    picture.width = static_cast<std::int32_t>(backend.displayConfig().width);
    picture.height = static_cast<std::int32_t>(backend.displayConfig().height);
    picture.pixels = backend.displayRgba();
    std::vector<std::uint8_t> bytes;
    return encodePng(picture, path, bytes, error) && platform::writeWholeFile(path, bytes, error);
}
