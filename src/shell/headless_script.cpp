/*
 * Turns the text of a headless script into commands, plays them into the running game, and writes
 * commands back as script text. parseScript builds the command list and stops at the first bad
 * line; prepareStart applies the opening lines (clock and save files) and has to run before the
 * game starts; ScriptRunner::step then plays the rest. Input goes through sendInput as window
 * messages or clock moves, while step carries out screenshots, state files and checks itself. In
 * the other direction ScriptWriter puts out the lines scriptLine forms, holding back ticks until
 * another command, a comment or the close comes.
 */
#include "shell/headless_script.h"

#include "base/png.h"
#include "platform/files.h"
#include "rules/save_file.h"
#include "shell/game_app.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

// The number must fill the whole word: for "12x" from_chars stops at the x, so p is not the end
// and the word is refused. A value beyond 32 bits fails through ec. A minus sign is accepted, so
// callers check the range themselves.
bool toInt(const std::string& s, std::int32_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// No save file of ours is larger (the game refuses larger ones too).
constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

// Two digits make one byte: "4a" gives 4 * 16 + 10 = 74. The size limit is tested before anything
// is decoded. When a bad digit turns up halfway, out keeps the bytes decoded so far, so it is of
// use only when the result is true.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxSaveFileBytes) return false;
    auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A check's game state nests two deep; far deeper is no recording of ours, and a value nested
// a hundred thousand deep would run the stack out when the message of a failed check prints it.
// The level sources' reader stops at the same depth.
constexpr int kMaxCheckNesting = 128;

// Whether the lists and objects of a JSON text nest at most that deep (strings skipped; whether
// the text is JSON at all is the parser's to say).
bool nestsWithin(const std::string& json, int levels) {
    // With levels at 1, "[[1]]" fails at the second bracket. The count looks at no more than the
    // text, so it needs no stack however deep the nesting goes.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > levels) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are read as unsigned: where char is signed, a byte such as 0xF0 would be negative
    // and index before the start of digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One fixed key layout for scripts, built on first use. parseScript and keyWord both go through
// it, so a name such as "a" stands for the same code whether it is read or written.
const platform::GXKeyList& scriptKeys() {
    static const platform::GXKeyList defaults = [] {
        platform::GXKeyList k;
        k.vkUp.code = platform::VK_UP, k.vkDown.code = platform::VK_DOWN;
        k.vkLeft.code = platform::VK_LEFT, k.vkRight.code = platform::VK_RIGHT;
        k.vkStart.code = platform::VK_RETURN, k.vkA.code = 'Z', k.vkB.code = 'X', k.vkC.code = 'C';
        return k;
    }();
    return defaults;
}

// The key's script name, or its number when it has none.
std::string keyWord(std::int32_t code) {
    static const char* names[] = {"up",  "down", "left", "right", "start", "a",   "b",   "c",   "esc",
                                  "m",   "i",    "q",    "t",     "0",     "1",   "2",   "3",   "4",
                                  "5",   "6",    "7",    "8",     "9",     "kp0", "kp1", "kp2", "kp3",
                                  "kp4", "kp5",  "kp6",  "kp7",   "kp8",   "kp9"};
    // Each name is looked up through scriptKeyCode, so there is no second table of codes to keep
    // in step. If two names gave the same code, the earlier in the list would be written.
    for (const char* n : names)
        if (scriptKeyCode(n, scriptKeys()) == code) return n;
    return std::to_string(code);
}

} // namespace

std::string saveFileName(int heroClass) {
    // The first character of kSaveFileName is dropped and the class number added as one digit,
    // which holds for 0 to 9; the callers here pass 0 to 3.
    return std::string(kSaveFileName + 1) + static_cast<char>('0' + heroClass);
}

int scriptKeyCode(const std::string& word, const platform::GXKeyList& keys) {
    std::string w;
    // Names match in any case. The cast to unsigned char is needed because tolower is undefined
    // for negative values other than EOF.
    for (char c : word)
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, int> fixed = {
        {"esc", platform::VK_ESCAPE}, {"m", platform::VK_M}, {"i", platform::VK_I},
        {"q", platform::VK_Q},        {"t", platform::VK_T}, {"tab", platform::VK_TAB},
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
    // A single digit is taken as the digit key before numbers are tried: "5" gives VK_0 + 5, not
    // code 5.
    if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') return platform::VK_0 + (w[0] - '0');
    if (w.size() == 3 && w.rfind("kp", 0) == 0 && w[2] >= '0' && w[2] <= '9')
        return platform::VK_NUMPAD0 + (w[2] - '0');
    // What is left may be a plain key code from 1 to 255, so "65" gives 65. Zero and negative
    // numbers are refused, which keeps -1 free to mean unknown.
    std::int32_t code = 0;
    if (toInt(word, code) && code > 0 && code < 256) return code;
    return -1;
}

bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string* error) {
    using Op = ScriptCommand::Op;
    const platform::GXKeyList& defaults = scriptKeys();
    std::istringstream in(text);
    bool started = false; // a command other than the recording's opening ones came
    bool saveFilesNamed = false;
    std::set<std::string> saveFiles;
    std::string raw;
    int lineNo = 0;
    // Gives false back so that each error can be reported and returned in one statement. It reads
    // lineNo at the time of the call, which is the line being parsed.
    auto fail = [&](const std::string& message) {
        if (error) *error = name + ":" + std::to_string(lineNo) + ": " + message;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        ScriptCommand c;
        c.line = lineNo;
        // A checkpoint's JSON is the rest of its line, '#' and all.
        if (std::size_t at = raw.find_first_not_of(" \t");
            at != std::string::npos && raw.compare(at, 6, "check ") == 0) {
            c.op = Op::Check;
            c.data = raw.substr(at + 6);
            // The depth is measured on the raw text, before a value is built from it.
            if (!nestsWithin(c.data, kMaxCheckNesting))
                return fail("check's game state nests deeper than " + std::to_string(kMaxCheckNesting) +
                            " levels");
            // The parsed value serves only to refuse bad JSON here, with its line number; the
            // command keeps the text, and compareCheckpoint parses it again when the check is
            // reached.
            auto parsed = nlohmann::json::parse(c.data, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                return fail("check takes the game state as one JSON object");
            started = true;
            out.push_back(std::move(c));
            continue;
        }
        // The cut is made wherever '#' stands and the rest is split at white space, so no
        // argument, file names included, can hold a '#' or a space.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // Blank and comment lines give no command, yet they were counted above, so line numbers in
        // messages match the script.
        if (w.empty()) continue;
        const std::string& verb = w[0];
        auto want = [&](std::size_t n) { return w.size() == n + 1; };
        // These three describe the state the game starts from, so any other command, a check
        // included, closes the door on them by setting started.
        const bool opening = verb == "clock" || verb == "savefile" || verb == "savefiles";
        if (opening && started) return fail(verb + " belongs before the first tick or input");
        if (!opening) started = true;
        if (verb == "clock") {
            c.op = Op::Clock;
            std::uint32_t ms = 0;
            // With a wrong number of words there is no w[1] to read; the made-up error result lets
            // the test below fail on ec before it touches w[1].
            auto [p, ec] = want(1) ? std::from_chars(w[1].data(), w[1].data() + w[1].size(), ms)
                                   : std::from_chars_result{nullptr, std::errc::invalid_argument};
            if (ec != std::errc() || p != w[1].data() + w[1].size())
                return fail("clock takes the milliseconds start-up sees, 0 to 4294967295");
            // This relies on the caller passing out empty, since commands are appended to it.
            if (!out.empty()) return fail("clock must be the first command");
            // The full unsigned range is kept as bits: 4294967295 is stored as -1, and
            // prepareStart and scriptLine cast it back.
            c.a = static_cast<std::int32_t>(ms);
        } else if (verb == "savefile") {
            c.op = Op::SaveFile;
            if (!want(2)) return fail("savefile takes a save file's name and its bytes in hexadecimal");
            bool known = false;
            for (int h = 0; h < 4; ++h)
                known = known || w[1] == saveFileName(h);
            if (!known)
                return fail("savefile names " + saveFileName(0) + " to " + saveFileName(3) + ", not '" +
                            w[1] + "'");
            if (!fromHex(w[2], c.data))
                return fail("savefile's bytes must be pairs of hexadecimal digits, at most 16 MiB");
            // insert reports false for a name already seen. After "savefiles none" any savefile
            // line is refused as well, and the branch below refuses the reverse order, so the two
            // forms cannot be mixed.
            if (saveFilesNamed || !saveFiles.insert(w[1]).second)
                return fail("the save file " + w[1] + " is given twice");
            c.path = w[1];
        } else if (verb == "savefiles") {
            c.op = Op::NoSaveFiles;
            if (!want(1) || w[1] != "none") return fail("savefiles takes only 'none'");
            if (saveFilesNamed || !saveFiles.empty()) return fail("savefiles none, yet save files are given");
            saveFilesNamed = true;
        } else if (verb == "tick") {
            c.op = Op::Tick;
            c.a = 1;
            // toInt overwrites the default of 1 only when a count is given. ScriptWriter keeps its
            // lines within the same upper limit.
            if (w.size() > 2 || (w.size() == 2 && (!toInt(w[1], c.a) || c.a < 1 || c.a > 1000000)))
                return fail("tick takes an optional count from 1 to 1000000");
        } else if (verb == "wait") {
            c.op = Op::Wait;
            // Negative times are refused because sendInput casts the value to unsigned, which
            // would turn -1 into a huge step forward.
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
            // Coordinates are held to 16 bits because sendInput packs both into one message
            // parameter; anything larger would lose its upper bits there.
            if (!want(2) || !toInt(w[1], c.a) || !toInt(w[2], c.b) || c.a < -32768 || c.a > 32767 ||
                c.b < -32768 || c.b > 32767)
                return fail(verb + " takes two coordinates X Y");
        } else if (verb == "screenshot" || verb == "state") {
            c.op = verb == "screenshot" ? Op::Screenshot : Op::State;
            if (!want(1)) return fail(verb + " takes one file name");
            c.path = w[1];
        } else if (verb == "hover") {
            c.op = Op::Hover;
            if (!want(2) || !toInt(w[1], c.a) || !toInt(w[2], c.b) || c.a < -32768 || c.a > 32767 ||
                c.b < -32768 || c.b > 32767)
                return fail("hover takes two coordinates X Y");
        } else if (verb == "paint" || verb == "close") {
            c.op = verb == "paint" ? Op::Paint : Op::Close;
            if (!want(0)) return fail(verb + " takes nothing");
        } else {
            return fail("unknown command '" + verb + "'");
        }
        // Commands go out as they are parsed, so after a failure out still holds those before the
        // bad line.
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
    // X goes into the low 16 bits and Y into the next 16, as mouse messages carry them. The masks
    // keep a negative X from spilling into Y: -1 and 2 give 0xFFFF | 0x20000 = 0x2FFFF.
    const auto point = static_cast<std::intptr_t>((static_cast<std::uint32_t>(c.a) & 0xFFFF) |
                                                  ((static_cast<std::uint32_t>(c.b) & 0xFFFF) << 16));
    switch (c.op) {
    case Op::Tick:
        // The clock moves first, so the timers are delivered at the new time. The command's count
        // is not looked at: a Tick sent here is one tick, and step does the repeating.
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
        // The button flag is what tells a drag from Hover, which sends the same message with no
        // flag.
        post(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, point);
        return true;
    case Op::StylusUp:
        post(platform::WM_LBUTTONUP, 0, point);
        return true;
    case Op::Tap:
        post(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, point);
        post(platform::WM_LBUTTONUP, 0, point);
        return true;
    case Op::Hover:
        post(platform::WM_MOUSEMOVE, 0, point);
        return true;
    case Op::Paint:
        post(platform::WM_PAINT, 0, 0);
        return true;
    case Op::Close:
        post(platform::WM_CLOSE, 0, 0);
        return true;
    // These are no input; false tells the caller that nothing was sent. They are listed one by one
    // instead of under a default, so a compiler that warns about unhandled values can point here
    // when an Op is added.
    case Op::Screenshot:
    case Op::State:
    case Op::Clock:
    case Op::SaveFile:
    case Op::NoSaveFiles:
    case Op::Check:
        return false;
    }
    return false;
}

// Each call runs one command, or one tick of a longer tick command, and returns true even when
// that command queued no message, as with wait. For "tick 3" the first call sends one tick and
// sets ticksLeft_ to 2, and the next two calls send the others, so the caller gets control back
// between ticks.
bool ScriptRunner::step() {
    using Op = ScriptCommand::Op;
    // A default-constructed command is a Tick, which is all sendInput needs.
    static const ScriptCommand oneTick;
    // Ticks still owed come before the next command, so a screenshot after "tick 3" is taken only
    // once all three were sent.
    if (ticksLeft_ > 0) {
        --ticksLeft_;
        ++ticks_;
        sendInput(backend_, app_.window, oneTick);
        return true;
    }
    // Once a check has failed, each later call ends here too, whatever commands are left.
    if (diverged_ || next_ >= commands_.size()) return false;
    const ScriptCommand& c = commands_[next_++];
    // Keeps the first failure only; later ones leave it in place. A failed check below does not
    // use this and replaces an earlier screenshot or state error, since it is what ended the run.
    auto note = [&](const std::string& message) {
        if (error_.empty()) error_ = scriptName_ + ":" + std::to_string(c.line) + ": " + message;
    };
    std::string err;
    switch (c.op) {
    case Op::Tick:
        ticksLeft_ = c.a - 1;
        ++ticks_;
        sendInput(backend_, app_.window, oneTick);
        break;
    case Op::Check:
        if (std::string differs = compareCheckpoint(app_, c.data); !differs.empty()) {
            // What follows would only repeat the difference: the run ends here.
            error_ = scriptName_ + ":" + std::to_string(c.line) + ": after tick " + std::to_string(ticks_) +
                     " the replay left the recording: " + differs;
            diverged_ = true;
            return false;
        }
        break;
    case Op::Clock:
    case Op::SaveFile:
    case Op::NoSaveFiles:
        break; // applied before start-up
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
    // The picture is encoded in memory first, so a failed encoding leaves the file at path
    // untouched.
    return encodePng(picture, path, bytes, error) && platform::writeFileNoFollow(path, bytes, error);
}

// The words here have to stay in step with the verbs parseScript accepts: a new Op needs a branch
// in both.
std::string scriptLine(const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    auto xy = [&](const char* verb) {
        return std::string(verb) + " " + std::to_string(c.a) + " " + std::to_string(c.b);
    };
    switch (c.op) {
    case Op::Tick:
        return c.a > 1 ? "tick " + std::to_string(c.a) : "tick";
    case Op::Wait:
        return "wait " + std::to_string(c.a);
    case Op::KeyDown:
        return "keydown " + keyWord(c.a);
    case Op::KeyUp:
        return "keyup " + keyWord(c.a);
    case Op::Key:
        return "key " + keyWord(c.a);
    case Op::StylusDown:
        return xy("stylusdown");
    case Op::StylusMove:
        return xy("stylusmove");
    case Op::StylusUp:
        return xy("stylusup");
    case Op::Tap:
        return xy("tap");
    case Op::Hover:
        return xy("hover");
    case Op::Paint:
        return "paint";
    case Op::Screenshot:
        return "screenshot " + c.path;
    case Op::State:
        return "state " + c.path;
    case Op::Close:
        return "close";
    case Op::Clock:
        // The cast undoes the one in parseScript: a stored -1 is written as 4294967295, where a
        // plain -1 would be refused on reading.
        return "clock " + std::to_string(static_cast<std::uint32_t>(c.a));
    case Op::SaveFile:
        return "savefile " + c.path + " " + toHex(c.data);
    case Op::NoSaveFiles:
        return "savefiles none";
    case Op::Check:
        // The text goes out as it is, so it must hold no line break; checkpointText gives it in
        // that form.
        return "check " + c.data;
    }
    return {};
}

// Only releases the file. Ticks still pending are not written and errors are not told, so a
// finished script needs close().
ScriptWriter::~ScriptWriter() {
    if (file_) std::fclose(file_);
}

// When opening fails file_ is null, and comment, write and close then do nothing.
bool ScriptWriter::open(const std::string& path, std::string* error) {
    file_ = platform::openFileNoFollow(path, "w", error);
    path_ = path;
    pendingTicks_ = 0;
    return file_ != nullptr;
}

// Has to run before anything else is written, or the ticks would land after a command they came
// before.
void ScriptWriter::flushTicks() {
    if (file_ && pendingTicks_ > 0)
        std::fprintf(file_, pendingTicks_ > 1 ? "tick %ld\n" : "tick\n", pendingTicks_);
    pendingTicks_ = 0;
}

// The text must be a single line, as only its start gets the '#'. A comment also splits a row of
// ticks in two, because those pending are written ahead of it.
void ScriptWriter::comment(const std::string& text) {
    if (!file_) return;
    flushTicks();
    std::fprintf(file_, "# %s\n", text.c_str());
}

void ScriptWriter::write(const ScriptCommand& c) {
    if (!file_) return;
    if (c.op == ScriptCommand::Op::Tick) {
        const long n = std::max<long>(c.a, 1);         // a tick sent as input (sendInput) is one
        // The limit is the largest count parseScript accepts. With 999999 pending and 2 more to
        // come, "tick 999999" is written first and the 2 start a new row.
        if (pendingTicks_ + n > 1000000) flushTicks(); // one line holds at most a million ticks
        pendingTicks_ += n;
        return;
    }
    flushTicks();
    std::fputs((scriptLine(c) + "\n").c_str(), file_);
    // A recording cut short by a crash still replays up to its last check.
    if (c.op == ScriptCommand::Op::Check) std::fflush(file_);
}

// Closing again, or without an open file, does nothing and returns true.
bool ScriptWriter::close(std::string* error) {
    if (!file_) return true;
    flushTicks();
    // The error flag stays set after any earlier failed write, so it covers the whole script; it
    // has to be read before fclose ends the stream. fclose is tested as well because buffered text
    // may fail only then.
    const bool ok = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared even after a failure, so the destructor does not close the same stream twice.
    file_ = nullptr;
    if ((!ok || !closed) && error) *error = path_ + ": not written whole";
    return ok && closed;
}

bool prepareStart(const std::vector<ScriptCommand>& commands, const std::string& name,
                  platform::HeadlessBackend& backend, const std::string& saveDir, std::string* error) {
    using Op = ScriptCommand::Op;
    // Script lines count from 1, so 0 can stand for no such line.
    int namedAt = 0; // the line that says which save files the run starts from
    // The pointers lead into commands, which stays unchanged during the call.
    std::map<std::string, const ScriptCommand*> given;
    for (const ScriptCommand& c : commands) {
        if (c.op == Op::Clock) backend.setClock(static_cast<std::uint32_t>(c.a));
        if (c.op == Op::SaveFile) given[c.path] = &c;
        if ((c.op == Op::SaveFile || c.op == Op::NoSaveFiles) && namedAt == 0) namedAt = c.line;
    }
    if (namedAt == 0) return true; // a hand-written script plays with the folder as it is
    auto fail = [&](int line, const std::string& message) {
        if (error) *error = name + ":" + std::to_string(line) + ": " + message;
        return false;
    };
    // All four names are looked at, not just those given, because a save file the recording did
    // not have would change the run as well.
    for (int h = 0; h < 4; ++h) {
        const std::string file = saveFileName(h);
        const std::string path = saveDir + "/" + file;
        std::vector<std::uint8_t> there;
        std::string why;
        const platform::FileRead read =
            platform::readWholeFile(path, kMaxSaveFileBytes, there, &why, platform::Links::Refuse);
        auto it = given.find(file);
        // A message points at the file's own savefile line, or, for a file the script does not
        // give, at the first line that speaks of save files.
        const int line = it == given.end() ? namedAt : it->second->line;
        if (read == platform::FileRead::Refused) return fail(line, why);
        // Refused was dealt with above; any result other than Read counts as no file there.
        const bool present = read == platform::FileRead::Read;
        const std::string advice = ": replay with --save-dir and an empty folder";
        if (it == given.end()) {
            if (present)
                return fail(line, "the recording started without " + path + ", which is there" + advice);
            continue;
        }
        const std::string& bytes = it->second->data;
        // A file with the same bytes is accepted as it is. This lets a second try go on when an
        // earlier one wrote some of the files and then failed at another.
        if (present) {
            if (std::string(there.begin(), there.end()) != bytes)
                return fail(line, path + " is not the save file the recording started from" + advice);
            continue;
        }
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, creating the file
        // below fails and gives the reason.
        std::filesystem::create_directories(saveDir, ec);
        // Created here or not at all: a save that appeared since the look above is not replaced.
        if (platform::createNewFile(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                    &why) != platform::FileWrite::Written)
            return fail(line, why);
    }
    return true;
}
