// The port's settings file: its defaults, reading it with toml11, and where it and screenshots live.
#include "platform/sdl/sdl_settings.h"

#include "platform/files.h"
#include "platform/platform.h"

#include <SDL.h>
#include <toml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace platform::sdl {

namespace {

// Two tables of defaults, one for keys and one for controller buttons, feed the list of game keys,
// the built-in bindings and the text of the default file, so the three agree. Loading reads the
// file's bytes and hands them to parseSettings, which lays each TOML table over a fresh copy of
// the defaults. The readers for the single tables don't stop at a fault but collect it in a shared
// Faults, and one fault is enough to throw the whole result away. The paths come from the
// environment, and the screenshot folder may also come from the desktop's own user-dirs file.
struct DefaultKey {
    GameKey key;
    std::vector<const char*> keys; // SDL's key names
    const char* what;              // the comment in the default file
};

// Built on the first call and kept for the whole run, so references to it and the name pointers
// copied out of it stay valid. gameKeys() and defaultBindings() are built from it, so it must not
// call either of them.
const std::vector<DefaultKey>& defaultKeys() {
    static const std::vector<DefaultKey> table = [] {
        std::vector<DefaultKey> t = {
            {{"up", VK_UP}, {"Up"}, "walk north; menu cursor up"},
            {{"down", VK_DOWN}, {"Down"}, "walk south; menu cursor down"},
            {{"left", VK_LEFT}, {"Left"}, "walk west; back in a menu"},
            {{"right", VK_RIGHT}, {"Right"}, "walk east; choose in a menu"},
            {{"start", VK_RETURN}, {"Return", "Space", "Keypad Enter"}, "attack; choose; close a text"},
            {{"a", 'Z'}, {"Z"}, "next quick-use item"},
            {{"b", 'X'}, {"X"}, "use the quick-use item"},
            {{"c", 'C'}, {"C"}, "sound on / off"},
            {{"esc", VK_ESCAPE}, {"Escape"}, "close menus and texts"},
            {{"m", VK_M}, {"M"}, "the game menu"},
            {{"i", VK_I}, {"I"}, "closes the game's menus"},
            {{"q", VK_Q}, {"Q"}, "closes the game's menus"},
            {{"t", VK_T}, {"T"}, "closes the game's menus"},
            {{"tab", VK_TAB}, {"Tab"}, "the map of the whole place (any key closes it)"},
        };
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* pads[] = {"kp0", "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7", "kp8", "kp9"};
        static const char* padKeys[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
                                        "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
        static const char* digitUse[] = {"the game menu", "walk up-left",  "walk north", "walk up-right",
                                         "walk west",     "attack",        "walk east",  "walk down-left",
                                         "walk south",    "walk down-right"};
        // Relies on the digit codes being consecutive: d = 5 gives the name "5", the code VK_0 + 5
        // and the use "attack". The keypad loop below shares digitUse, so kp5 attacks too.
        for (int d = 0; d < 10; ++d)
            t.push_back({{digits[d], VK_0 + d}, {digits[d]}, digitUse[d]});
        for (int d = 0; d < 10; ++d)
            t.push_back({{pads[d], VK_NUMPAD0 + d}, {padKeys[d]}, digitUse[d]});
        return t;
    }();
    return table;
}

struct DefaultButton {
    SDL_GameControllerButton button;
    const char* key; // the game key's name
};
// The game keys are given by name and looked up through gameKeyCode. A name that is not in
// defaultKeys() would turn into 0 and quietly leave its button without a key.
constexpr DefaultButton kDefaultButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_A, "start"}, // south
    {SDL_CONTROLLER_BUTTON_X, "a"},     // west
    {SDL_CONTROLLER_BUTTON_Y, "b"},     // north
    {SDL_CONTROLLER_BUTTON_B, "esc"},   // east
    {SDL_CONTROLLER_BUTTON_START, "m"}, {SDL_CONTROLLER_BUTTON_BACK, "tab"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "c"},
};
// Bindings::buttons is indexed by SDL's button number, but its size is a plain number because the
// header has no SDL types. An SDL with more buttons stops the build here instead of writing past
// the array.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= kControllerButtons);

// A key name as SDL writes it ("Z", "Return", "Keypad 5"), any case. False for no such key.
bool keyBinding(const std::string& name, int code, KeyBinding& out) {
    // Clears what an earlier use left, so that a successful result has either a letter or a
    // scancode and the other is 0. The clash test in readKeys compares both fields and depends on
    // this.
    out = {};
    out.code = code;
    // A single letter never reaches SDL's lookup: "Z" and "z" both give letter 'z' with scancode
    // 0. A digit such as "5" is no letter and goes on to be a scancode.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        out.letter = std::tolower(static_cast<unsigned char>(name[0]));
        return true;
    }
    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    out.scancode = sc;
    return true;
}

// The backend keeps F11, F12 and Alt+Enter for itself.
bool backendKey(const KeyBinding& b) {
    // Letters have scancode 0 and so never match. Alt+Enter can't be tested here, as a binding
    // holds no modifiers; plain Return stays free to bind.
    return b.scancode == SDL_SCANCODE_F11 || b.scancode == SDL_SCANCODE_F12;
}

// The way back from keyBinding, for messages: letter 'z' is shown as "Z", other keys by SDL's
// name.
std::string keyName(const KeyBinding& b) {
    if (b.letter) return std::string(1, static_cast<char>(std::toupper(b.letter)));
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(b.scancode));
}

const char* gameKeyName(int code) {
    for (const GameKey& k : gameKeys())
        if (k.code == code) return k.name;
    return "?";
}

// The first fault of a file by line, so that the one reported is the first a reader meets.
struct Faults {
    int line = 0;
    std::string what;
    void add(const toml::value& at, std::string text) {
        int l = static_cast<int>(at.location().line());
        if (what.empty() || l < line) {
            line = l;
            what = std::move(text);
        }
    }
};

using Table = toml::value::table_type;

void readWindow(const toml::value& window, PortSettings& out, Faults& faults) {
    for (const auto& [key, v] : window.as_table()) {
        if (key == "scale") {
            // The type is tested first because as_integer throws on any other type, so 2.0 is a
            // fault and not an exception. The range is tested on the wide integer, before the cast
            // to int could cut it down.
            if (!v.is_integer() || v.as_integer() < 1 || v.as_integer() > 8)
                faults.add(v, "scale takes a whole number from 1 to 8");
            else
                out.scale = static_cast<int>(v.as_integer());
        } else if (key == "fullscreen") {
            if (!v.is_boolean())
                faults.add(v, "fullscreen takes true or false");
            else
                out.fullscreen = v.as_boolean();
        } else {
            faults.add(v, "unknown setting '" + key + "' in [window] (scale, fullscreen)");
        }
    }
}

// Works in passes: collect the lists, drop the defaults they replace, add the new keys, then look
// for clashes. Clashes can only be judged at the end, since a key may have been freed by another
// entry of the same file.
void readKeys(const toml::value& keys, Bindings& out, Faults& faults) {
    std::map<int, const toml::value*> rebound; // game key code -> its list
    for (const auto& [key, v] : keys.as_table()) {
        int code = gameKeyCode(key);
        if (code == 0) {
            faults.add(v, "unknown game key '" + key + "' in [keys]");
            continue;
        }
        if (!v.is_array()) {
            faults.add(v, key + " takes a list of key names, like [\"Z\"]");
            continue;
        }
        // Points into the parsed tree, which the caller keeps alive; the clash check needs the
        // list again for its line.
        rebound[code] = &v;
    }
    // A game key given in the file loses its default keys; the others keep theirs.
    std::erase_if(out.keys, [&](const KeyBinding& b) { return rebound.count(b.code) != 0; });
    // With start = ["Space"], the erase above has removed Return, Space and Keypad Enter, and this
    // loop adds Space alone. An empty list adds nothing, which leaves the game key without a
    // keyboard key.
    for (const auto& [code, list] : rebound) {
        for (const toml::value& name : list->as_array()) {
            KeyBinding b;
            if (!name.is_string() || !keyBinding(name.as_string().str, code, b)) {
                std::string shown = name.is_string() ? "'" + name.as_string().str + "'" : "a non-text";
                faults.add(name, shown + " is no key name (names as SDL gives them: \"Z\", \"Return\", "
                                          "\"Keypad 5\", \"Left Shift\")");
                continue;
            }
            if (backendKey(b)) {
                faults.add(name, keyName(b) + " is kept for fullscreen and screenshots");
                continue;
            }
            out.keys.push_back(b);
        }
    }
    // One key stands for one game key.
    for (std::size_t i = 0; i < out.keys.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const KeyBinding &a = out.keys[i], &b = out.keys[j];
            // Both fields must match, so a letter and a scancode key never clash. The same key
            // twice in one list does count as a clash.
            if (a.letter != b.letter || a.scancode != b.scancode) continue;
            // Keys from the file are appended after the surviving defaults, and no two defaults
            // share a key, so a clashing pair has at least one side in rebound. With a = ["X"]
            // while b keeps its default X, the fault points at a's list. Default keys must stay
            // distinct, or the lookup could yield a null pointer here.
            const toml::value* at = rebound.count(a.code) ? rebound[a.code] : rebound[b.code];
            faults.add(*at, keyName(a) + " stands for both " + gameKeyName(b.code) + " and " +
                                gameKeyName(a.code));
        }
}

void readController(const toml::value& controller, Bindings& out, Faults& faults) {
    for (const auto& [key, v] : controller.as_table()) {
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(key.c_str());
        // The invalid button is -1, so it has to be caught before it is used as an index below.
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            faults.add(v, "unknown controller button '" + key +
                              "' (a b x y back start leftshoulder rightshoulder dpup dpdown ...)");
            continue;
        }
        int code = v.is_string() ? gameKeyCode(v.as_string().str) : 0;
        // Code 0 comes back both for an unknown name and for "", so the text itself decides: "" is
        // stored as 0 for none, anything else without a code is a fault.
        if (!v.is_string() || (code == 0 && !v.as_string().str.empty())) {
            faults.add(v, key + " takes a game key's name (up, start, a, m, ...) or \"\" for none");
            continue;
        }
        // Buttons the file doesn't name keep their defaults. Unlike keyboard keys, several buttons
        // may stand for one game key, so there is no clash check.
        out.buttons[button] = code;
    }
}

} // namespace

const std::vector<GameKey>& gameKeys() {
    static const std::vector<GameKey> keys = [] {
        std::vector<GameKey> k;
        for (const DefaultKey& d : defaultKeys())
            k.push_back(d.key);
        return k;
    }();
    return keys;
}

// The comparison is exact, so "Up" gives 0 although "up" is a game key; SDL's key names are the
// ones taken in any case.
int gameKeyCode(std::string_view name) {
    for (const GameKey& k : gameKeys())
        if (name == k.name) return k.code;
    return 0;
}

const Bindings& defaultBindings() {
    static const Bindings bindings = [] {
        Bindings b;
        for (const DefaultKey& d : defaultKeys())
            for (const char* name : d.keys) {
                KeyBinding k;
                // A default name that SDL doesn't know is left out without a message.
                if (keyBinding(name, d.key.code, k)) b.keys.push_back(k);
            }
        for (const DefaultButton& d : kDefaultButtons)
            b.buttons[d.button] = gameKeyCode(d.key);
        return b;
    }();
    return bindings;
}

bool parseSettings(const std::string& text, const std::string& name, PortSettings& out, std::string* error) {
    out = PortSettings{};
    // Puts the defaults back and returns false, so that each error path can simply return its
    // result. The caller may pass no error string.
    auto fail = [&](int line, const std::string& what) {
        out = PortSettings{};
        if (error) *error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    toml::value root;
    try {
        std::istringstream in(text);
        root = toml::parse(in, name);
    } catch (const toml::syntax_error& e) {
        // toml11's message is a framed excerpt; its first line says what is wrong.
        std::string what = e.what();
        what = what.substr(0, what.find('\n'));
        if (what.rfind("[error] ", 0) == 0) what.erase(0, 8);
        // Cuts a leading function name: "[error] toml::f: bad value." has lost its first 8
        // characters above, loses "toml::f: " here and its full stop below, leaving "bad value".
        if (auto colon = what.find(": "); what.rfind("toml::", 0) == 0 && colon != std::string::npos)
            what.erase(0, colon + 2);
        if (!what.empty() && what.back() == '.') what.pop_back(); // it goes on after a ';'
        return fail(static_cast<int>(e.location().line()), what);
    }
    Faults faults;
    PortSettings read;
    for (const auto& [key, v] : root.as_table()) {
        // Catches a setting written outside any table, such as a bare scale = 2. It also makes
        // sure the readers below get a table, since as_table throws on anything else.
        if (!v.is_table()) {
            faults.add(v, "'" + key + "' belongs in a table: [window], [keys] or [controller]");
        } else if (key == "window") {
            readWindow(v, read, faults);
        } else if (key == "keys") {
            readKeys(v, read.bindings, faults);
        } else if (key == "controller") {
            readController(v, read.bindings, faults);
        } else {
            faults.add(v, "unknown table [" + key + "] (window, keys, controller)");
        }
    }
    // Tested only after every table was read, because a table visited later may hold the fault on
    // the earlier line.
    if (!faults.what.empty()) return fail(faults.line, faults.what);
    out = read;
    return true;
}

bool loadSettings(const std::string& path, PortSettings& out, std::string* error) {
    out = PortSettings{};
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (readWholeFile(path, 1u << 20, bytes, &why)) {
    case FileRead::Missing:
        // Counts as success: out already holds the defaults and error is left alone.
        return true;
    case FileRead::Refused:
        if (error) *error = why;
        return false;
    case FileRead::Read:
        break;
    }
    return parseSettings(std::string(bytes.begin(), bytes.end()), path, out, error);
}

// The key and button rows come from the tables, but the [window] lines are plain text and must be
// kept equal to the initial values in PortSettings.
std::string defaultSettingsText() {
    std::string t =
        "# Quillmoor's own settings: what belongs to playing on this computer, not to the game.\n"
        "# (The game's sound switch, the C key, is not kept between games, as the game intends.)\n"
        "# Command-line flags win over this file. Delete a line to have its default back.\n"
        "\n"
        "[window]\n"
        "scale = 2           # the window shows the 240 x 320 screen N times its size, 1 to 8\n"
        "fullscreen = false  # F11 or Alt+Enter toggles while playing\n"
        "\n"
        "# The handheld's keys and the keyboard keys that stand for them, by SDL's key names\n"
        "# (\"Z\", \"Return\", \"Keypad 5\", \"Left Shift\", \"Page Up\"). Letters follow the keyboard\n"
        "# layout; all other keys go by their place on the keyboard. A key stands for one game key;\n"
        "# [] leaves a game key without a keyboard key. F11 and F12 are kept for fullscreen and\n"
        "# screenshots.\n"
        "[keys]\n";
    for (const DefaultKey& d : defaultKeys()) {
        // Names that start with a digit are written in quotes, "5" but kp5. TOML reads a quoted
        // and a bare key as the same name.
        std::string line = (std::isdigit(static_cast<unsigned char>(d.key.name[0])) ? "\"" + std::string(d.key.name) + "\""
                                                                                   : std::string(d.key.name)) +
                           " = [";
        for (std::size_t i = 0; i < d.keys.size(); ++i)
            line += (i ? ", \"" : "\"") + std::string(d.keys[i]) + "\"";
        line += "]";
        // Pads to 44 characters so the comments line up, with at least one blank before them. The
        // row for up has 11 characters and grows to 44; the row for start has 43 and just fits.
        line.resize(std::max<std::size_t>(line.size() + 1, 44), ' ');
        t += line + "# " + d.what + "\n";
    }
    t += "\n"
         "# Game controller buttons (SDL's names: a b x y back guide start leftstick rightstick\n"
         "# leftshoulder rightshoulder dpup dpdown dpleft dpright) and the game key each stands for;\n"
         "# \"\" for none. The left stick always walks.\n"
         "[controller]\n";
    for (const DefaultButton& d : kDefaultButtons)
        t += std::string(SDL_GameControllerGetStringForButton(d.button)) + " = \"" + d.key + "\"\n";
    return t;
}

std::string settingsPath() {
    // A relative XDG_CONFIG_HOME is passed over as if it were not set, and an empty HOME likewise.
    // With neither, the file is a hidden one in the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/quillmoor/settings.toml";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.config/quillmoor/settings.toml";
    return ".quillmoor-settings.toml";
}

std::string picturesFolderIn(std::string_view userDirs, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR";
    std::string found;
    while (!userDirs.empty()) {
        // The min turns "no newline found" into the full length, so a last line without a newline
        // is read too. The one two lines down keeps the removal within the text, and each round
        // still takes something away, so the loop ends.
        const std::size_t end = std::min(userDirs.find('\n'), userDirs.size());
        std::string_view line = userDirs.substr(0, end);
        userDirs.remove_prefix(std::min(end + 1, userDirs.size()));
        auto skipBlanks = [&] {
            while (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
                line.remove_prefix(1);
        };
        skipBlanks();
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        skipBlanks();
        // Also turns away longer names that merely begin with the key, as these have another
        // character where the '=' belongs.
        if (line.empty() || line[0] != '=') continue;
        line.remove_prefix(1);
        skipBlanks();
        if (line.empty() || line[0] != '"') continue;
        line.remove_prefix(1);
        std::string value;
        // "$HOME" must be the whole name: "$HOMEWORK/x" fails here and then fails the test for a
        // leading slash too.
        if (line.substr(0, 5) == "$HOME" && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
            // Without a home, "$HOME/Pictures" would become "/Pictures", so the line is skipped.
            if (home.empty()) continue;
            value = home;
            line.remove_prefix(5);
        } else if (line.empty() || line[0] != '/') {
            continue; // neither under $HOME nor absolute
        }
        bool closed = false;
        // Appends the rest to what value holds: with home "/home/me", the remaining /Pictures"
        // gives "/home/me/Pictures". A backslash before a quote adds the quote instead of ending
        // the value, and text after the closing quote is ignored.
        for (std::size_t i = 0; i < line.size() && !closed; ++i) {
            if (line[i] == '"')
                closed = true;
            else if (line[i] == '\\' && i + 1 < line.size())
                value += line[++i];
            else
                value += line[i];
        }
        // An unfinished value is dropped, and a folder found on an earlier line stands.
        if (!closed) continue;
        // Trailing slashes go, but a lone "/" is kept.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        found = value;
    }
    return found;
}

std::string screenshotFolder(const std::string& saveFolder) {
    // Taken as it stands, with no expansion of $HOME and no test for an absolute path, unlike the
    // values read from user-dirs.dirs.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && pictures[0]) return pictures;
    const char* home = std::getenv("HOME");
    std::string userDirs;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        userDirs = std::string(xdg) + "/user-dirs.dirs";
    else if (home && home[0])
        userDirs = std::string(home) + "/.config/user-dirs.dirs";
    if (!userDirs.empty()) {
        constexpr std::size_t kMaxUserDirsBytes = 64u << 10; // a few lines of folder names
        std::vector<std::uint8_t> bytes;
        std::string error;
        switch (readWholeFile(userDirs, kMaxUserDirsBytes, bytes, &error)) {
        case FileRead::Read: {
            const std::string text(bytes.begin(), bytes.end());
            // A string can't be built from a null pointer, so an unset HOME is passed as empty;
            // lines with $HOME are then skipped while absolute ones still count.
            if (std::string folder = picturesFolderIn(text, home ? home : ""); !folder.empty()) return folder;
            break;
        }
        case FileRead::Refused:
            // Only a file that is there but refused is worth a message. A missing one, or one that
            // names no folder, leads to the save folder silently.
            std::fprintf(stderr, "quillmoor: %s; screenshots go to the save folder\n", error.c_str());
            break;
        case FileRead::Missing:
            break;
        }
    }
    return saveFolder + "/screenshots";
}

} // namespace platform::sdl
